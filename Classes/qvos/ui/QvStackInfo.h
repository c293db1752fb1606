#pragma once

#include <string>

// Whether this build records creation sites. The phone build has no symbol information to
// resolve addresses with, so it records none and makes no rect hints; development builds
// (desktop, headless, tests) find file and line through the unwinder and the DWARF line
// tables of the running program.
#ifndef QV_CREATION_SITES
#if defined(__ANDROID__) || defined(ANDROID)
#define QV_CREATION_SITES 0
#else
#define QV_CREATION_SITES 1
#endif
#endif

// Where a piece of code was called from: a source file name and line. Widgets and scenes ask
// for their creator's record so that development builds can point at it. A build without
// creation sites, or code without line information, gives the empty record (file "", line 0).
//
// Look-ups read the program's debug information on first use and remember every address they
// resolved, so asking again from the same place costs one stack walk. Main thread only.
class QvStackInfo {
public:
    std::string file;
    int line = 0;

    // The return addresses a record is found from, taken by a stack walk alone: no debug
    // information is read until resolve() is called. Widgets keep one from their creation, so
    // that making hundreds of them costs no look-up and the creator is still named later.
    class Capture {
    public:
        // The record asked for when the capture was taken (empty for an empty capture).
        QvStackInfo resolve() const;
        bool empty() const { return count_ == 0; }

    private:
        friend class QvStackInfo;
        // Enough for the levels the widgets ask for; deeper levels capture nothing.
        static constexpr int kMaxFrames = 8;
        const void* frames_[kMaxFrames] = {};
        int count_ = 0;
        int level_ = 0;
    };

    // The record of the code `level` calls up the stack: level 0 is the line in the function
    // that asks, level 1 the line that called that function, and so on. Functions the compiler
    // inlined count as calls of their own, so levels mean the same in every build type; a
    // call the compiler turned into a jump (a tail call) leaves no frame, so it is skipped.
    static QvStackInfo getInfoByStackLevel(int level);
    // What getInfoByStackLevel(level) would answer here, kept for later (levels 0 to 6).
    static Capture captureStackLevel(int level);
    // Address look-ups made so far, answered from the table or not; lets tests see that
    // capturing reads nothing.
    static long lookupCount();
    // Main-thread CPU seconds spent reading debug information so far: what a development
    // build pays for its creation sites and the phone build does not (benchmarks leave it out).
    static double lookupCpuSeconds();
    // The record of the call that returns to `address` (a return address taken from a stack).
    static QvStackInfo getInfoByAddr(const void* address);
};
