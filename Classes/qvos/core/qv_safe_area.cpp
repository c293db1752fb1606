/*
 * Reads four comma-separated decimal insets from text and, independently of that, holds one
 * process-wide inset that starts zeroed or default-built until it is set.
 */
#include "qvos/core/qv_safe_area.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr long kMaxInset = 4096;

QvSafeInset& current() {
    static QvSafeInset inset;
    return inset;
}

}  // namespace

bool qv_safeInsetParse(const std::string& text, QvSafeInset* inset) {
    if (!inset) {
        return false;
    }
    // Fields gather here first, so a failed parse leaves the caller's inset untouched.
    int values[4] = {};
    const char* at = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (*at < '0' || *at > '9') {
            return false;  // no sign, no space, no empty field
        }
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(at, &end, 10);
        // ERANGE catches digits too long for a long; 4096 passes, 4097 fails.
        if (errno != 0 || value > kMaxInset) {
            return false;
        }
        values[i] = static_cast<int>(value);
        if (i < 3 && *end != ',') {
            return false;
        }
        if (i == 3 && *end != '\0') {
            return false;
        }
        at = end + 1;
    }
    *inset = QvSafeInset{values[0], values[1], values[2], values[3]};
    return true;
}

void qv_safeInsetSet(const QvSafeInset& inset) {
    current() = inset;
}

// The reference shows later qv_safeInsetSet calls too; copy it to keep a snapshot.
const QvSafeInset& qv_safeInset() {
    return current();
}
