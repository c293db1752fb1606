// The packaged resource list reader on arbitrary bytes: every name handed out is a non-empty
// line of the inflated text, in order, and together they are exactly its non-empty lines.

#include "fuzz_check.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_zlib.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks after how many names the callback stops (0 = never).
    const size_t stopAfter = size > 0 ? data[0] % 8 : 0;
    const uint8_t* list = size > 0 ? data + 1 : data;
    const size_t length = size > 0 ? size - 1 : 0;

    std::vector<std::string> names;
    const bool stopped = qv_fileEnumResourceList(list, length, [&](const std::string& name) {
        FUZZ_CHECK(!name.empty());
        FUZZ_CHECK(name.find('\n') == std::string::npos);
        names.push_back(name);
        return stopAfter != 0 && names.size() == stopAfter;
    });
    FUZZ_CHECK(stopped == (stopAfter != 0 && names.size() == stopAfter));

    // An independent split of the same inflated text.
    const std::string text = qv_uncompressWhole(list, length, 64u << 20);
    std::vector<std::string> lines;
    std::string current;
    for (char c : text) {
        if (c == '\n') {
            if (!current.empty())
                lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        lines.push_back(current);
    if (stopped) {
        lines.resize(names.size());
    }
    FUZZ_CHECK(names == lines);
    return 0;
}
