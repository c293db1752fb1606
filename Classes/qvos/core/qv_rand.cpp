// QvRand, the process-wide generator behind the qv_rand* functions, and the framework clock.

#include "qvos/core/qv_rand.h"

#include <sys/time.h>

#include <climits>
#include <cstring>

namespace {

constexpr uint32_t kInitialHeader = 3;  // the generator type of the historic state block
constexpr int kInitialFront = 3;
constexpr int kInitialRear = 0;
constexpr uint32_t kSeedMultiplier = 1103515145u;  // 0x41C64E09, one digit off the usual LCG
constexpr uint32_t kSeedIncrement = 12345u;

// The 4.3BSD random() type 3 table: its state after srandom(1), which is what the library
// shipped as its initial table. Sequences drawn without seeding depend on it.
constexpr uint32_t kInitialTable[31] = {
    0x9A319039, 0x32D9C024, 0x9B663182, 0x5DA1F342, 0xDE3B81E0, 0xDF0A6FB5, 0xF103BC02, 0x48F340FB,
    0x7449E56B, 0xBEB1DBB0, 0xAB5C5918, 0x946554FD, 0x8C2E680F, 0xEB3D799F, 0xB11EE0B7, 0x2D436B86,
    0xDA672E2A, 0x1588CA88, 0xE369735D, 0x904F35F7, 0xD7158FD6, 0x6FA6F051, 0x616E6B96, 0xAC94EFDC,
    0x36413F93, 0xC622C298, 0xF5A42AB8, 0x8A88D77B, 0xF5AD9D0E, 0x8999220B, 0x27FB47B9,
};

// Float -> int truncating toward zero, saturated where the plain conversion is undefined.
int truncateToInt(float value) {
    // Only NaN differs from itself, and it becomes 0.
    if (!(value == value)) {
        return 0;
    }
    // The limit is 2^31 because a float cannot hold INT_MAX exactly; 2^31 itself is already out of
    // int's range.
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Copies the bits unchanged, so 0xFFFFFFFF becomes -1 without depending on how a cast treats
// values out of range.
int32_t asSigned(uint32_t value) {
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

}  // namespace

QvRand::QvRand() : block_{}, front_(kInitialFront), rear_(kInitialRear) {
    // The state must be filled before it is saved, or the snapshot would hold the zeroed block.
    reset();
    saveStatus();
}

QvRand::QvRand(const QvRand& other) : snapshot_(), front_(other.front_), rear_(other.rear_) {
    std::memcpy(block_, other.block_, sizeof block_);
}

QvRand& QvRand::operator=(const QvRand& other) {
    // getStatus returns a separate copy, so assigning a generator to itself is harmless.
    setStatus(other.getStatus());
    return *this;
}

void QvRand::reset() {
    block_[0] = kInitialHeader;
    std::memcpy(table(), kInitialTable, sizeof kInitialTable);
    front_ = kInitialFront;
    rear_ = kInitialRear;
}

// The products wrap modulo 2^32. Seed 1 gives t[0] = 1 and t[1] = 1103515145 + 12345 = 1103527490.
// No steps are discarded afterwards, so the first draw already uses t[3] + t[0].
void QvRand::seed(uint32_t s) {
    uint32_t* t = table();
    t[0] = s & 0x7FFFFFFFu;
    for (int i = 1; i < kDegree; ++i) {
        t[i] = t[i - 1] * kSeedMultiplier + kSeedIncrement;
    }
    front_ = kSeparation;
    rear_ = 0;
}

void QvRand::seedNow() {
    double now = qv_timeNowSec();
    uint64_t bits;
    std::memcpy(&bits, &now, sizeof bits);
    // Adds both halves of the double, so the fast-changing low bits of the time and its high bits
    // both affect the seed.
    uint32_t sum = static_cast<uint32_t>(bits) + static_cast<uint32_t>(bits >> 32);
    seed(sum & 0x7FFFFFFFu);
}

// Adds the rear word to the front word in place, modulo 2^32, and returns the sum without its
// lowest bit. After reset() or seed() front runs three places ahead of rear around the table, so
// the two never wrap on the same step: when front goes from 30 to 0, rear goes from 27 to 28.
uint32_t QvRand::rand() {
    uint32_t* t = table();
    t[front_] += t[rear_];
    uint32_t result = t[front_] >> 1;
    if (++front_ >= kDegree) {
        front_ = 0;
        ++rear_;
    } else if (++rear_ >= kDegree) {
        rear_ = 0;
    }
    return result;
}

int QvRand::randInt(int a, int b) {
    int lo = a < b ? a : b;
    int hi = a < b ? b : a;
    // Unsigned arithmetic keeps wide ranges from overflowing int. For -2 and 3 the span is 6; a
    // draw of 10 gives offset 4 and the result 2. A draw is made even when a equals b, so the
    // sequence advances equally for any range.
    uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    uint32_t r = rand();
    uint32_t offset = span == 0 ? r : r % span;  // span 0: the whole 32-bit range
    return asSigned(static_cast<uint32_t>(lo) + offset);
}

float QvRand::randFloat(float a, float b) {
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    // One operation per statement: a fused multiply-add would round differently on some targets,
    // and the sequence must be the same everywhere.
    float scaledLo = lo * 1000.0f;
    float scaledHi = hi * 1000.0f;
    float roundedLo = scaledLo + 0.5f;
    float roundedHi = scaledHi + 0.5f;
    int r = randInt(truncateToInt(roundedLo), truncateToInt(roundedHi));
    float f = static_cast<float>(r) / 1000.0f;
    // Rounding to thousandths can leave the range. With lo = 0.0004, 0.4 + 0.5 truncates to 0, and
    // a draw of 0 is raised back to 0.0004.
    if (f < lo) {
        f = lo;
    }
    if (f > hi) {
        f = hi;
    }
    return f;
}

std::vector<unsigned char> QvRand::getStatus() const {
    std::vector<unsigned char> status(kStatusSize);
    std::memcpy(status.data(), block_, kStatusSize);
    uint32_t positions =
        static_cast<uint32_t>(front_) << 16 | (static_cast<uint32_t>(rear_) & 0xFFFF);
    // Replaces the copied header word in the exported bytes only. Front 3 and rear 0 give
    // 0x00030000.
    std::memcpy(status.data(), &positions, sizeof positions);
    return status;
}

void QvRand::setStatus(const std::vector<unsigned char>& status) {
    static_assert(sizeof(block_) == kStatusSize, "the status maps onto the state block");
    // Both checks come before any write, so a refused status changes nothing. Bytes beyond the
    // first 128 are ignored.
    if (status.size() < static_cast<size_t>(kStatusSize)) {
        return;
    }
    uint32_t positions;
    std::memcpy(&positions, status.data(), sizeof positions);
    uint32_t front = positions >> 16;
    uint32_t rear = positions & 0xFFFF;
    if (front >= static_cast<uint32_t>(kDegree) || rear >= static_cast<uint32_t>(kDegree)) {
        return;
    }
    // This leaves the position word in block_[0], which does no harm: rand() works from front_ and
    // rear_, and getStatus() writes that word afresh.
    std::memcpy(block_, status.data(), kStatusSize);
    front_ = static_cast<int>(front);
    rear_ = static_cast<int>(rear);
}

void QvRand::saveStatus() {
    snapshot_ = getStatus();
}

void QvRand::restoreStatus() {
    setStatus(snapshot_);
}

double qv_timeNowSec() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1000000.0;
}

double qv_osNowSec() {
    return qv_timeNowSec();
}

QvRand& qv_randInstance() {
    // Built on the first call and shared by all the qv_rand functions below, so a draw through one
    // moves the sequence for the others.
    static QvRand instance;
    return instance;
}

void qv_randSeed(unsigned seed) {
    qv_randInstance().seed(seed);
}
uint32_t qv_rand() {
    return qv_randInstance().rand();
}
void qv_randSeedNow() {
    qv_randInstance().seedNow();
}
int qv_randInt(int a, int b) {
    return qv_randInstance().randInt(a, b);
}
float qv_randFloat(float a, float b) {
    return qv_randInstance().randFloat(a, b);
}
std::vector<unsigned char> qv_randGetStatus() {
    return qv_randInstance().getStatus();
}
void qv_randSetStatus(const std::vector<unsigned char>& status) {
    qv_randInstance().setStatus(status);
}
void qv_randReset() {
    // The assignment passes through getStatus and setStatus, neither of which touches snapshot_,
    // so a state saved earlier can still be restored.
    qv_randInstance() = QvRand();
}
