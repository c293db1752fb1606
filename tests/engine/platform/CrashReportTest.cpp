// A process that dies on a fatal signal says which one and where, and still dies of it.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <string>

#include "engine/platform/CrashReport.h"
#include "tests/engine/platform/UnderAsan.h"

namespace {

// Kept out of line so that the report has a frame of this file's own to show.
__attribute__((noinline)) void writeThroughNull() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

struct Crash {
    const char* name;
    int signal;
    void (*crash)();
};

TEST(CrashReportDeathTest, ReportsTheSignalAndTheStackThenDiesOfIt) {
    if (kUnderAsan) {
        GTEST_SKIP() << "the sanitizer reports crashes itself";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Crash crashes[] = {
        {"SIGSEGV", SIGSEGV, writeThroughNull},
        {"SIGABRT", SIGABRT, [] { std::abort(); }},
        {"SIGFPE", SIGFPE, [] { raise(SIGFPE); }},
    };
    for (const Crash& c : crashes) {
        SCOPED_TRACE(c.name);
        const std::string report = std::string("probe: fatal signal ") +
                                   std::to_string(c.signal) + " \\(" + c.name +
                                   "\\); stack of the thread that got it, innermost first:\n"
                                   ".*engine_tests\\(";
        EXPECT_EXIT(
            {
                engine::installCrashReport("probe");
                c.crash();
            },
            ::testing::KilledBySignal(c.signal), report);
    }
}

}  // namespace
