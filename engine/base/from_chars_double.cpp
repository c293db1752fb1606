#include "engine/base/from_chars_double.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

std::from_chars_result fromCharsDoubleByStrtod(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p < last && *p == '-') {
        ++p;
    }
    // What from_chars refuses outright: nothing, blanks, a sign of its own, a dot alone.
    const bool startsNumber =
        p < last && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                     *p == 'I' || *p == 'n' || *p == 'N');
    if (!startsNumber) {
        return {first, std::errc::invalid_argument};
    }
    // strtod would read "0x..." as hex; the general format stops after the 0.
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = first < p ? -0.0 : 0.0;
        return {p + 1, std::errc()};
    }
    const std::string copy(first, last);  // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = parsed;
    return {stop, std::errc()};
}

std::from_chars_result fromCharsDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    return fromCharsDoubleByStrtod(first, last, value);
#endif
}

}  // namespace engine
