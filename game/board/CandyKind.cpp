/*
 * Formats picture names with a two-digit number: kind 14 in lane 0 gives "p10-01-01.png"; lanes
 * other than 0 and 2 get the unsuffixed name.
 */
#include "game/board/CandyKind.h"

#include <cstdio>

namespace candy_kind {

std::string getChar(int kind, int lane) {
    char name[32];
    const int n = kind - 13;
    if (lane == 0) {
        std::snprintf(name, sizeof name, "p10-%02d-01.png", n);
    } else if (lane == 2) {
        std::snprintf(name, sizeof name, "p10-%02d-02.png", n);
    } else {
        std::snprintf(name, sizeof name, "p10-%02d.png", n);
    }
    return name;
}

}  // namespace candy_kind
