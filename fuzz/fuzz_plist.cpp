// Property-list reader on arbitrary bytes: it must never crash, and a failed parse must give an
// empty result with an error, a successful one no error.

#include "engine/base/PlistReader.h"
#include "fuzz_check.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::ValueMap map = engine::PlistReader::readMap(data, size, &error);
    FUZZ_CHECK(error.empty() || map.empty());
    std::string vectorError;
    engine::ValueVector vector = engine::PlistReader::readVector(data, size, &vectorError);
    FUZZ_CHECK(vectorError.empty() || vector.empty());
    // A document is a dictionary or an array, never both.
    FUZZ_CHECK(error.empty() + vectorError.empty() <= 1 || (map.empty() && vector.empty()));
    return 0;
}
