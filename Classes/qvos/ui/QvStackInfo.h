#pragma once

#include <string>

// Where a piece of code was called from: a source file name and line. Widgets and scenes ask
// for their creator's record so that development builds can point at it; this build records
// no creation sites, so every record is empty (file "", line 0).
class QvStackInfo {
public:
    std::string file;
    int line = 0;

    // The record of the caller `level` frames up the call stack.
    static QvStackInfo getInfoByStackLevel(int level);
    // The record of the code at a return address.
    static QvStackInfo getInfoByAddr(const void* address);
};
