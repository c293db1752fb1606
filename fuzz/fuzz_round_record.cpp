// Round files given on the command line: any bytes either read as a recorded round or are
// refused with a message, without reading beyond them. A round that reads writes a text that
// reads back to the same round.

#include "fuzz_check.h"
#include "game/replay/RoundRecord.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RoundRecord record;
    std::string error;
    if (!RoundRecord::read(text, record, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // Decimals are written rounded, so the first text written is the fixed point.
    const std::string written = record.write();
    RoundRecord again;
    FUZZ_CHECK(RoundRecord::read(written, again, &error));
    FUZZ_CHECK(again.write() == written);
    return 0;
}
