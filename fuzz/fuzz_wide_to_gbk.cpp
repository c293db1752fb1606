// Wide -> GBK on arbitrary units (the input read as 16-bit little-endian code units): each unit
// comes back from the GBK text as itself when it has a code, and as "?" otherwise.

#include "fuzz_check.h"
#include "qvos/core/qv_string.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring wide;
    for (size_t i = 0; i + 1 < size; i += 2) {
        wide.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    }
    std::string gbk = qv_wcharToGbk(wide);
    FUZZ_CHECK(gbk.size() <= 2 * wide.size());
    std::wstring back = qv_gbkToWchar(gbk);
    FUZZ_CHECK(back.size() == wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        FUZZ_CHECK(back[i] == wide[i] || back[i] == L'?');
        // Only units without a code turn into "?": a unit that came back as "?" encodes as "?".
        if (back[i] != wide[i]) {
            FUZZ_CHECK(qv_wcharToGbk(std::wstring(1, wide[i])) == "?");
        }
    }
    return 0;
}
