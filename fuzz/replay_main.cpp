// Runs every file of the given corpus folders (or single files) through a fuzz target once, so
// the seed corpora run as ordinary tests in every build, sanitizers or not.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    runFile(entry.path());
                    ++files;
                }
            }
        } else if (std::filesystem::is_regular_file(path)) {
            runFile(path);
            ++files;
        } else {
            std::fprintf(stderr, "replay: %s not found\n", argv[i]);
            return 2;
        }
    }
    LLVMFuzzerTestOneInput(nullptr, 0);  // the empty input, always
    std::printf("replay: %d inputs passed\n", files + 1);
    return files > 0 ? 0 : 2;
}
