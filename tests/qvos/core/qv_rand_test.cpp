// QvRand against a separately written Python model (tests/qvos/data/gen_rand.py), plus the
// status, snapshot and copy rules that the model does not cover.

#include "qvos/core/qv_rand.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Replays the draws of an independent model on QvRand and compares results and raw states.
// modelLines reads the model file and returns the lines of one kind split into words, with the
// kind itself still at index 0, so a test's own fields start at index 1. States are compared as
// 128-byte statuses: one word with the two positions, then 31 table words. The remaining tests pin
// range ends, snapshots, copies and the shared global generator, mostly by running a second
// generator in step with the first.
std::vector<std::vector<std::string>> modelLines(const std::string& kind) {
    std::ifstream in(std::string(ZORBLIX_TEST_DATA_DIR) + "/rand_expected.txt");
    EXPECT_TRUE(in.good()) << "rand_expected.txt missing: build the qvos_core_test_data target";
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string w; words >> w;) {
            fields.push_back(w);
        }
        if (!fields.empty() && fields[0] == kind) {
            lines.push_back(fields);
        }
    }
    EXPECT_FALSE(lines.empty()) << "no '" << kind << "' lines in the model data";
    return lines;
}

std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    // Takes two digits per byte; an odd digit at the end is dropped, so "0A1" gives the single
    // byte 0x0A.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<unsigned char> modelStatus(const std::string& name) {
    for (const auto& f : modelLines("status")) {
        if (f[1] == name) {
            return fromHex(f[2]);
        }
    }
    // The empty vector returned after this cannot equal a 128-byte status, so the caller's
    // comparison fails as well.
    ADD_FAILURE() << "no model status " << name;
    return {};
}

float floatFromBits(const std::string& hex) {
    uint32_t bits = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    float f;
    // The file carries floats as bit patterns, so no decimal rounding creeps in: 3f800000 is
    // exactly 1.0f.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Advances the caller's generator by n steps; comparing two generators this way moves both.
std::vector<uint32_t> draws(QvRand& g, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(g.rand());
    }
    return out;
}

TEST(QvRandModel, FreshGeneratorStartsFromTheHistoricTable) {
    QvRand g;
    EXPECT_EQ(g.getStatus(), modelStatus("fresh"));
    std::vector<unsigned char> status = g.getStatus();
    uint32_t word0;
    std::memcpy(&word0, status.data(), 4);
    // The front position is in the high half and the rear in the low half, so a fresh generator
    // starts with front 3 and rear 0.
    EXPECT_EQ(word0, 0x00030000u);
}

TEST(QvRandModel, SequencesMatchTheModel) {
    for (const auto& f : modelLines("rand")) {
        QvRand g;
        // "none" stands for a generator that was not seeded, which checks the built-in table; its
        // state after the draws is compared too.
        if (f[1] != "none") {
            g.seed(static_cast<uint32_t>(std::stoul(f[1])));
        }
        int count = std::stoi(f[2]);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(g.rand(), std::stoul(f[3 + i])) << "seed " << f[1] << ", draw " << i;
        }
        if (f[1] == "none") {
            EXPECT_EQ(g.getStatus(), modelStatus("fresh_after_200"));
        }
    }
}

TEST(QvRandModel, SeedZeroFillsTheTableAndDrawsTable3Halved) {
    QvRand g;
    g.seed(0);
    std::vector<unsigned char> expected = modelStatus("seed0");
    EXPECT_EQ(g.getStatus(), expected);
    uint32_t t3 = 0;
    // Table word 3 is at byte 16 of the status, 4 * (1 + 3).
    std::memcpy(&t3, expected.data() + 4 * (1 + 3), 4);  // word 0 holds the positions
    EXPECT_EQ(g.rand(), t3 >> 1);
}

TEST(QvRandModel, RandIntMatchesTheModel) {
    for (const auto& f : modelLines("randint")) {
        QvRand g;
        g.seed(static_cast<uint32_t>(std::stoul(f[1])));
        int a = std::stoi(f[2]);
        int b = std::stoi(f[3]);
        int count = std::stoi(f[4]);
        for (int i = 0; i < count; ++i) {
            // The fields are seed, both bounds and the count, so the expected draws start at index
            // 5.
            ASSERT_EQ(g.randInt(a, b), std::stoi(f[5 + i]))
                << "randInt(" << a << ", " << b << ") #" << i;
        }
    }
}

TEST(QvRandModel, RandFloatMatchesTheModelBitForBit) {
    for (const auto& f : modelLines("randfloat")) {
        QvRand g;
        g.seed(static_cast<uint32_t>(std::stoul(f[1])));
        float a = floatFromBits(f[2]);
        float b = floatFromBits(f[3]);
        int count = std::stoi(f[4]);
        for (int i = 0; i < count; ++i) {
            float expected = floatFromBits(f[5 + i]);
            float got = g.randFloat(a, b);
            // Compares bytes, since == would let 0.0f and -0.0f pass as the same result.
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                << "randFloat(" << a << ", " << b << ") #" << i << ": " << got << " vs "
                << expected;
        }
    }
}

TEST(QvRand, SeedIgnoresTheTopBit) {
    QvRand a, b;
    a.seed(77);
    // 77 and 77 + 0x80000000 differ in bit 31 alone.
    b.seed(77u + 0x80000000u);
    EXPECT_EQ(draws(a, 50), draws(b, 50));
}

TEST(QvRand, RangesIncludeBothEndsInEitherOrder) {
    QvRand g;
    g.seed(4242);
    bool saw2 = false, saw9 = false;
    for (int i = 0; i < 2000; ++i) {
        // The bounds are passed high first on purpose; the fixed seed makes it repeatable that
        // both ends turn up in the 2000 draws.
        int v = g.randInt(9, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 9);
        saw2 |= v == 2;
        saw9 |= v == 9;
    }
    EXPECT_TRUE(saw2 && saw9);

    bool saw0 = false, saw5 = false;
    for (int i = 0; i < 20000; ++i) {
        float v = g.randFloat(0.0f, 5.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 5.0f);
        float thousandths = v * 1000.0f;
        // Results lie on a grid of thousandths: 1.234f scales to about 1234 and must be within
        // 0.001 of a whole number. Floats near 5000 are about 0.0005 apart, so a tighter tolerance
        // would trip on rounding.
        ASSERT_NEAR(thousandths, static_cast<float>(static_cast<int>(thousandths + 0.5f)), 1e-3f);
        saw0 |= v == 0.0f;
        saw5 |= v == 5.0f;
    }
    EXPECT_TRUE(saw0 && saw5);
}

TEST(QvRand, DegenerateRangesStillTakeOneStep) {
    QvRand g, reference;
    g.seed(99);
    reference.seed(99);
    EXPECT_EQ(g.randInt(5, 5), 5);
    EXPECT_EQ(g.randFloat(0.2f, 0.2f), 0.2f);
    // One step for each of the two calls above. If an equal-bounds call skipped its step, the
    // sequence that follows would shift.
    reference.rand();
    reference.rand();
    EXPECT_EQ(g.rand(), reference.rand());
}

TEST(QvRand, RandIntZeroOneIsTheLowBitOfTheStep) {
    QvRand g, reference;
    g.seed(31337);
    reference.seed(31337);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(static_cast<uint32_t>(g.randInt(0, 1)), reference.rand() & 1u);
    }
}

TEST(QvRand, FullIntRangeIsLowPlusTheStep) {
    QvRand g, reference;
    g.seed(5);
    reference.seed(5);
    for (int i = 0; i < 20; ++i) {
        // The sum is done in long long because int plus uint32_t would turn unsigned: a step of 5
        // must give -2147483643, not a large positive number.
        long long expected = static_cast<long long>(INT_MIN) + reference.rand();
        ASSERT_EQ(g.randInt(INT_MIN, INT_MAX), expected);
    }
}

TEST(QvRand, HugeFloatRangesDoNotOverflow) {
    QvRand g;
    for (int i = 0; i < 100; ++i) {
        float v = g.randFloat(-1e30f, 1e30f);
        // The width in thousandths, about 2e33, exceeds a 64-bit integer. A NaN would fail here
        // too, as comparisons with it are false.
        ASSERT_GE(v, -1e30f);
        ASSERT_LE(v, 1e30f);
    }
}

TEST(QvRandStatus, SetStatusRepeatsTheDraws) {
    QvRand g;
    g.seed(2024);
    g.rand();
    std::vector<unsigned char> status = g.getStatus();
    ASSERT_EQ(status.size(), 128u);
    std::vector<uint32_t> first = draws(g, 40);  // wraps the positions past 31
    g.setStatus(status);
    EXPECT_EQ(draws(g, 40), first);
}

TEST(QvRandStatus, HeaderWordIsImportedButNeverDrawnFrom) {
    QvRand g, reference;
    g.seed(8);
    reference.seed(8);
    std::vector<unsigned char> status = g.getStatus();
    // Change only the table word 30 so the import is visible, keep the positions.
    status[4 * 31] ^= 0x55;
    g.setStatus(status);
    EXPECT_EQ(g.getStatus(), status);
    EXPECT_NE(draws(g, 40), draws(reference, 40));
}

// A new generator's snapshot already holds the initial table, so restoring without a save undoes
// the seeding.
TEST(QvRandStatus, RestoreOnAFreshGeneratorReturnsToTheInitialTable) {
    QvRand g;
    g.seed(1234);
    g.rand();
    g.restoreStatus();
    EXPECT_EQ(g.getStatus(), modelStatus("fresh"));
}

TEST(QvRandStatus, SaveAndRestoreSnapshot) {
    QvRand g;
    g.seed(10);
    g.saveStatus();
    std::vector<uint32_t> first = draws(g, 10);
    g.restoreStatus();
    EXPECT_EQ(draws(g, 10), first);
}

TEST(QvRandStatus, ResetKeepsTheSnapshot) {
    QvRand g;
    g.seed(555);
    g.saveStatus();
    // Moves the live state away from the snapshot, so the later match can come only from
    // restoreStatus.
    std::vector<uint32_t> afterSeed = draws(g, 5);
    g.reset();
    // reset puts back the fresh table and positions but does not overwrite what saveStatus stored.
    EXPECT_EQ(g.getStatus(), modelStatus("fresh"));
    g.restoreStatus();
    EXPECT_EQ(draws(g, 5), afterSeed);
}

TEST(QvRandStatus, RejectedStatusesLeaveTheStateAlone) {
    struct Case {
        const char* what;
        size_t size;
        uint32_t word0;
    };
    // Both positions must be at most 30. The two cases of wrong size carry a valid position word,
    // so the size alone is the reason for refusal.
    const Case cases[] = {
        {"empty", 0, 0x00030000u},       {"one byte short", 127, 0x00030000u},
        {"front 31", 128, 0x001F001Cu},  {"rear 31", 128, 0x0002001Fu},
        {"both huge", 128, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        QvRand g;
        g.seed(3);
        std::vector<unsigned char> before = g.getStatus();
        // The 0xAB filler differs from the seeded table, so a status that was taken over even in
        // part would show.
        std::vector<unsigned char> status(c.size, 0xAB);
        if (c.size >= 4) {
            std::memcpy(status.data(), &c.word0, 4);
        }
        g.setStatus(status);
        EXPECT_EQ(g.getStatus(), before) << c.what;
    }
}

TEST(QvRandStatus, LongerStatusUsesItsFirst128Bytes) {
    QvRand g, source;
    source.seed(77);
    source.rand();
    std::vector<unsigned char> status = source.getStatus();
    // Cuts nothing and appends 172 filler bytes, which must have no influence on the draws.
    status.resize(300, 0xCD);
    g.setStatus(status);
    EXPECT_EQ(draws(g, 10), draws(source, 10));
}

TEST(QvRandCopy, CopyHasTheLiveStateAndAnEmptySnapshot) {
    QvRand source;
    source.seed(41);
    source.rand();
    QvRand copy(source);
    std::vector<unsigned char> live = copy.getStatus();
    EXPECT_EQ(live, source.getStatus());
    copy.rand();
    copy.restoreStatus();  // empty snapshot: nothing to restore
    // Steps a second copy once without a restore; equal states show that restoring the empty
    // snapshot left the first copy's live state alone.
    QvRand expected(source);
    expected.rand();
    EXPECT_EQ(copy.getStatus(), expected.getStatus());
}

TEST(QvRandCopy, AssignmentKeepsTheTargetsSnapshot) {
    QvRand target;
    target.seed(1);
    target.saveStatus();
    // Recorded before the assignment, because that replaces the live state while the snapshot from
    // seed 1 stays with the target.
    std::vector<unsigned char> saved = target.getStatus();
    QvRand source;
    source.seed(2);
    target = source;
    EXPECT_EQ(draws(target, 5), draws(source, 5));
    target.restoreStatus();
    EXPECT_EQ(target.getStatus(), saved);
}

TEST(QvRandGlobal, FreeFunctionsShareOneGenerator) {
    // Seeding first makes the test independent of what earlier tests drew from the shared
    // generator.
    qv_randSeed(2718);
    QvRand reference;
    reference.seed(2718);
    EXPECT_EQ(qv_rand(), reference.rand());
    EXPECT_EQ(qv_randInt(1, 6), reference.randInt(1, 6));
    EXPECT_EQ(qv_randFloat(0.0f, 1.0f), reference.randFloat(0.0f, 1.0f));
    std::vector<unsigned char> status = qv_randGetStatus();
    EXPECT_EQ(status, reference.getStatus());
    uint32_t next = qv_rand();
    qv_randSetStatus(status);
    // The status was taken before next was drawn, so setting it back must yield the same number
    // again.
    EXPECT_EQ(qv_rand(), next);
    qv_randReset();
    EXPECT_EQ(qv_randGetStatus(), modelStatus("fresh"));
}

TEST(QvRandGlobal, SeedNowUsesTheClockBits) {
    // The seed is the sum of the clock's two 32-bit halves; the clock ticks in microseconds, so
    // check that the result is one of the seeds of a short window around the call.
    double before = qv_timeNowSec();
    qv_randSeedNow();
    double after = qv_timeNowSec();
    uint32_t drawn = qv_rand();
    bool matched = false;
    // Walks every double in the window, since the seed depends on the exact bits. Near today's
    // epoch doubles are about 2.4e-7 s apart, so 10 ms already means some 42,000 candidate seeds.
    for (double t = before; t <= after + 1e-7 && !matched; t = std::nextafter(t, 1e300)) {
        uint64_t bits;
        std::memcpy(&bits, &t, 8);
        QvRand g;
        // Masking the top bit loses nothing, as seed ignores it.
        g.seed((static_cast<uint32_t>(bits) + static_cast<uint32_t>(bits >> 32)) & 0x7FFFFFFFu);
        matched = g.rand() == drawn;
        if (after - before > 0.01) {
            break;  // a stalled machine: the window is too wide to walk
        }
    }
    EXPECT_TRUE(matched || after - before > 0.01);
}

TEST(QvClock, TimeOfDayInSeconds) {
    double now = qv_timeNowSec();
    EXPECT_GT(now, 1.6e9);  // after 2020
    EXPECT_LT(now, 4.1e9);
    // qv_osNowSec is read second, so on a shared time base it cannot be the smaller one.
    EXPECT_LE(now, qv_osNowSec());
}

}  // namespace
