// GBK -> wide on arbitrary bytes, and back: every unit the decoder produces has a code that
// decodes to it again, so the second trip is exact.

#include "fuzz_check.h"
#include "qvos/core/qv_string.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string gbk(reinterpret_cast<const char*>(data), size);
    std::wstring wide = qv_gbkToWchar(gbk);
    FUZZ_CHECK(wide.size() <= size);
    for (wchar_t u : wide) {
        FUZZ_CHECK(static_cast<uint32_t>(u) <= 0xFFFF);
    }
    std::string encoded = qv_wcharToGbk(wide);
    std::wstring again = qv_gbkToWchar(encoded);
    // Zero bytes decode to the zero unit, which has no code: it comes back as "?".
    FUZZ_CHECK(again.size() == wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        FUZZ_CHECK(again[i] == (wide[i] == 0 ? L'?' : wide[i]));
    }
    return 0;
}
