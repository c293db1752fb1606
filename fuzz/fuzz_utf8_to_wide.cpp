// UTF-8 -> wide on arbitrary bytes: only valid UTF-16 comes out, and it survives the way back
// to UTF-8 and in again unchanged.

#include "fuzz_check.h"
#include "qvos/core/qv_string.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string utf8(reinterpret_cast<const char*>(data), size);
    std::wstring wide = qv_utf8ToWchar(utf8);
    FUZZ_CHECK(wide.size() <= size);
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t u = static_cast<uint32_t>(wide[i]);
        FUZZ_CHECK(u <= 0xFFFF);
        if (u >= 0xD800 && u <= 0xDBFF) {  // a high surrogate only as the first half of a pair
            FUZZ_CHECK(i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF);
            ++i;
        } else {
            FUZZ_CHECK(u < 0xDC00 || u > 0xDFFF);
        }
    }
    std::string back = qv_wcharToUtf8(wide);
    FUZZ_CHECK(qv_utf8ToWchar(back) == wide);
    FUZZ_CHECK(qv_wcharToUtf8(qv_utf8ToWchar(back)) == back);
    qv_wcharToUrl(wide);
    return 0;
}
