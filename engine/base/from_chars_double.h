#pragma once

#include <charconv>

namespace engine {

// std::from_chars for double (general format: no leading blanks, no '+', no hex) on every
// standard library the engine builds with. The NDK's libc++ has no floating-point from_chars
// yet; there a strtod-based reading with the same contract stands in (Android's C library
// has no locales, so its strtod always reads '.').
std::from_chars_result fromCharsDouble(const char* first, const char* last, double& value);

// The strtod-based reading itself, built everywhere so that it is tested against the
// library's own from_chars where that exists.
std::from_chars_result fromCharsDoubleByStrtod(const char* first, const char* last, double& value);

}  // namespace engine
