// Loading an INI file from the resource directory, enciphered or not: the first byte picks
// whether the rest is stored enciphered (as the packaging does) or as raw bytes (which may
// carry the signature by chance). Every value the file holds must then be found by lookup,
// with no box, exactly as parsing the plain text gives it; a reload of other content must keep
// references taken before it readable.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "fuzz_check.h"
#include "fuzz_ini_host.h"
#include "fuzz_ini_model.h"
#include "qvos/core/qv_cipher.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_ini.h"

namespace {

std::filesystem::path& resourceDir() {
    static std::filesystem::path dir;
    return dir;
}

void removeResourceDir() {
    std::error_code ec;
    std::filesystem::remove_all(resourceDir(), ec);
}

void writeResource(const std::string& name, const std::string& bytes) {
    std::ofstream out(resourceDir() / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The cipher written out on its own: enciphered byte = 255 - ((plain + key) mod 256).
std::string modelEncipher(const std::string& plain) {
    std::string out(QV_CIPHER_SIGNATURE.begin(), QV_CIPHER_SIGNATURE.end());
    for (size_t i = 0; i < plain.size(); ++i) {
        const unsigned s = (static_cast<unsigned char>(plain[i]) + QV_CIPHER_KEY[i % 8]) % 256;
        out += static_cast<char>(255 - s);
    }
    return out;
}

std::string modelDecipher(const std::string& file) {
    std::string out;
    for (size_t i = 4; i < file.size(); ++i) {
        const int t = 255 - static_cast<unsigned char>(file[i]);
        out += static_cast<char>((t - QV_CIPHER_KEY[(i - 4) % 8] + 256) % 256);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzIniHost* const host = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzzini-XXXXXX").string();
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        resourceDir() = pattern;
        std::atexit(removeResourceDir);
        engine::FileUtils::getInstance()->setSearchPaths({pattern});
        qv_fileResetCachedDirs();
        auto* h = new FuzzIniHost();
        qv_hostSet(h);
        return h;
    }();
    host->titles.clear();
    if (size == 0) {
        return 0;
    }
    const bool encipher = (data[0] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string stored = encipher ? modelEncipher(rest) : rest;
    const bool signed_ = stored.size() >= 4 && stored.compare(0, 4, "qvq!") == 0;
    const std::string plain = signed_ ? modelDecipher(stored) : stored;
    const IniModelResult model = iniModelParse(plain);

    writeResource("f.ini", stored);
    FUZZ_CHECK(qv_iniReload("f.ini"));
    FUZZ_CHECK(host->titles.size() == (model.errorTitle.empty() ? 0u : 1u));
    host->titles.clear();

    const std::string* kept = nullptr;
    std::string keptValue;
    for (const auto& [section, keys] : model.sections) {
        for (const auto& [key, value] : keys) {
            const std::string& found = qv_iniCacheLoad("f.ini", section, key);
            FUZZ_CHECK(found == value);
            kept = &found;
            keptValue = value;
        }
    }
    FUZZ_CHECK(host->titles.empty());
    if (model.sections.empty()) {
        // A failed parse leaves the file loaded but without any section.
        qv_iniCacheLoad("f.ini", "", "k");
        FUZZ_CHECK(host->titles.size() == 1 && host->titles[0] == "找不到节section");
    }

    // Other content under the same name: the earlier reference still reads its old value.
    writeResource("f.ini", modelEncipher("other=1\n"));
    FUZZ_CHECK(qv_iniReload("f.ini"));
    FUZZ_CHECK(qv_iniCacheLoad("f.ini", "", "other") == "1");
    if (kept != nullptr) {
        FUZZ_CHECK(*kept == keptValue);
    }
    // Reloads keep replaced content alive; free it so a long fuzzing run stays small.
    qv_iniResetForTests();
    return 0;
}
