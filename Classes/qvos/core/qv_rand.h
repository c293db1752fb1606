#pragma once
// The framework's random numbers and clock. QvRand is an additive lagged-Fibonacci generator
// (degree 31, separation 3, the scheme of 4.3BSD random() type 3) with the framework's own
// seeding; its sequences are the same on every platform. One process-wide generator stands
// behind the qv_rand* free functions; any code may also keep private instances.

#include <cstdint>
#include <vector>

// Pseudo-random generator with a 128-byte exportable state and one snapshot slot. Holds no
// lock: the process-wide instance is for the main thread.
class QvRand {
public:
    static constexpr int kStatusSize = 128;

    // The historic initial table, front 3, rear 0; the snapshot holds that state.
    QvRand();
    // Copies the live state; the new generator's snapshot is empty.
    QvRand(const QvRand& other);
    // Copies the live state (through its status); this generator's snapshot stays as it was.
    QvRand& operator=(const QvRand& other);

    // table[0] = s with the top bit cleared, then table[i] = table[i-1] * 1103515145 + 12345.
    // The header word and the snapshot are untouched.
    void seed(uint32_t s);
    // Seeds from the bits of qv_timeNowSec().
    void seedNow();

    // One step; a value in 0..2^31-1.
    uint32_t rand();
    // Between a and b, both included, in either order; always exactly one step. For the one range
    // whose span does not fit 32 bits (INT_MIN..INT_MAX) the span counts as 2^32: lo + the step.
    int randInt(int a, int b);
    // Between a and b, both included, in either order, in steps of 0.001; one step.
    float randFloat(float a, float b);

    // The live state as 128 bytes: word 0 = (front << 16) | rear, words 1..31 = the table.
    std::vector<unsigned char> getStatus() const;
    // Imports a status as getStatus makes it (the header word included). A status shorter than
    // 128 bytes, or one with a position of 31 or above, is ignored: the live state stays as is.
    void setStatus(const std::vector<unsigned char>& status);
    void saveStatus();
    // setStatus(snapshot); does nothing while the snapshot is empty (after copy construction).
    void restoreStatus();
    // Live state := that of a freshly constructed generator; the snapshot stays as it was.
    void reset();

private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;

    // Word 0 is the header word (3 after construction, never read by the generator); words
    // 1..31 are the feedback table. Kept as one block so a status maps onto it directly.
    uint32_t block_[1 + kDegree];
    std::vector<unsigned char> snapshot_;
    int front_;
    int rear_;

    uint32_t* table() { return block_ + 1; }
    const uint32_t* table() const { return block_ + 1; }
};

// Seconds since the Unix epoch from the time of day, with a microsecond fraction.
double qv_timeNowSec();
// The same clock under its platform name.
double qv_osNowSec();

// The process-wide generator, in the initial state from program load.
QvRand& qv_randInstance();

void qv_randSeed(unsigned seed);
uint32_t qv_rand();
void qv_randSeedNow();
int qv_randInt(int a, int b);
float qv_randFloat(float a, float b);
std::vector<unsigned char> qv_randGetStatus();
void qv_randSetStatus(const std::vector<unsigned char>& status);
// Assigns a freshly constructed generator to the process-wide one; its snapshot stays.
void qv_randReset();
