#include "engine/platform/CrashReport.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORBLIX_CRASH_REPORT_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZORBLIX_CRASH_REPORT_UNDER_ASAN 1
#endif

namespace engine {

#if defined(ZORBLIX_CRASH_REPORT_UNDER_ASAN)

void installCrashReport(const char* /*program*/) {}

#else

namespace {

constexpr int kMaxFrames = 64;

// Everything the handler touches is set up beforehand: in a crashed process the heap may be
// the thing that broke, so the handler neither allocates nor formats through stdio.
char gProgram[128] = "process";
bool gInstalled = false;
// Room to run the handler when the crash is a stack overflow.
alignas(16) char gAlternateStack[64 * 1024];

struct SignalName {
    int number;
    const char* text;
};
constexpr SignalName kSignals[] = {
    {SIGSEGV, " (SIGSEGV)"}, {SIGBUS, " (SIGBUS)"},   {SIGILL, " (SIGILL)"},
    {SIGFPE, " (SIGFPE)"},   {SIGABRT, " (SIGABRT)"},
};

void put(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<size_t>(written);
    }
}

// Signal numbers only: small and positive.
void putNumber(int value) {
    char text[12];
    int n = static_cast<int>(sizeof text) - 1;
    text[n] = '\0';
    unsigned magnitude = value > 0 ? static_cast<unsigned>(value) : 0u;
    do {
        text[--n] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && n > 0);
    put(text + n);
}

void onFatalSignal(int signal) {
    put("\n");
    put(gProgram);
    put(": fatal signal ");
    putNumber(signal);
    for (const SignalName& name : kSignals) {
        if (name.number == signal) {
            put(name.text);
        }
    }
    put("; stack of the thread that got it, innermost first:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    // The handler was reset on entry, so the signal raised here ends the process as it would
    // have ended without a report.
    raise(signal);
}

}  // namespace

void installCrashReport(const char* program) {
    if (gInstalled) {
        return;
    }
    gInstalled = true;
    if (program) {
        std::strncpy(gProgram, program, sizeof gProgram - 1);
        gProgram[sizeof gProgram - 1] = '\0';
    }
    // The first call of backtrace loads the unwinder, which allocates: do it now, not in a
    // handler running on a broken heap.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t alternate{};
    alternate.ss_sp = gAlternateStack;
    alternate.ss_size = sizeof gAlternateStack;
    sigaltstack(&alternate, nullptr);

    struct sigaction action{};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const SignalName& name : kSignals) {
        sigaction(name.number, &action, nullptr);
    }
}

#endif

}  // namespace engine
