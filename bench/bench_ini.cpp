// The INI reader against the inih C library and a plain std::map.
//  - Parsing a 500-key file (ten sections of fifty GBK keys, comments, CR LF line ends) into
//    section -> key -> value maps: qv_iniParse against ini_parse_string with a handler that fills
//    the same maps. Figure ini_parse_vs_inih = inih time / our time (above 1: we are faster).
//  - A cached qv_iniInt lookup of each of the 500 keys against a std::map<std::string,
//    std::string> find of the same keys followed by the same strtol. Figure
//    ini_lookup_vs_std_map = our time / the map's time (the cost of a lookup in map lookups).
#include <benchmark/benchmark.h>
#include <ini.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FigureReporter.h"
#include "engine/platform/FileUtils.h"
#include "qvos/core/qv_cipher.h"
#include "qvos/core/qv_file.h"
#include "qvos/core/qv_ini.h"

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 50;

struct Entry {
    std::string section;
    std::string key;
};

// GBK key stems the game's files use ("Game分数fnt", "Data关卡", ...), as bytes (octal where a
// letter follows, which a hex escape would swallow).
const char* const kStems[] = {"Game\267\326\312\375fnt", "Data\xB9\xD8\xBF\xA8",
                              "Font\xD7\xD6\xCC\xE5", "Ui\xB0\xB4\xC5\xA5", "Sound"};

const std::string& benchText() {
    static const std::string text = [] {
        std::string t = "; Zorblix configuration\r\n";
        for (int s = 0; s < kSections; ++s) {
            t += "\r\n[section" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < kKeysPerSection; ++k) {
                if (k % 10 == 0) {
                    t += "# group " + std::to_string(k / 10) + "\r\n";
                }
                const std::string key = std::string(kStems[k % 5]) + std::to_string(s * 100 + k);
                std::string value;
                switch (k % 3) {
                    case 0:
                        value = std::to_string(k * 37 + s);
                        break;
                    case 1:
                        value = std::to_string(k) + ".5";
                        break;
                    default:
                        value = "fonts/j-" + std::to_string(32 << (k % 3)) + ".fnt";
                        break;
                }
                t += key + " = " + value + "\r\n";
            }
        }
        return t;
    }();
    return text;
}

const std::vector<Entry>& benchEntries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> v;
        for (const auto& [section, keys] : qv_iniParse(benchText(), "bench.ini")) {
            for (const auto& kv : keys) {
                v.push_back({section, kv.first});
            }
        }
        return v;
    }();
    return entries;
}

// [SECTION] Parsing

void BM_QvIniParse(benchmark::State& state) {
    const std::string& text = benchText();
    for (auto _ : state) {
        QvIniSections sections = qv_iniParse(text, "bench.ini");
        benchmark::DoNotOptimize(sections);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_QvIniParse)->Repetitions(5)->ReportAggregatesOnly(true);

// What an inih user writes to get the same maps: look the section up only when it changes.
struct InihSink {
    QvIniSections sections;
    std::string currentName;
    QvIniSection* current = nullptr;
};

int inihHandler(void* user, const char* section, const char* name, const char* value) {
    auto* sink = static_cast<InihSink*>(user);
    if (sink->current == nullptr || sink->currentName != section) {
        sink->currentName = section;
        sink->current = &sink->sections[sink->currentName];
    }
    sink->current->try_emplace(sink->current->end(), name, value);
    return 1;
}

void BM_InihParse(benchmark::State& state) {
    const std::string& text = benchText();
    for (auto _ : state) {
        InihSink sink;
        if (ini_parse_string(text.c_str(), inihHandler, &sink) != 0) {
            state.SkipWithError("inih rejected the file");
            break;
        }
        benchmark::DoNotOptimize(sink.sections);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_InihParse)->Repetitions(5)->ReportAggregatesOnly(true);

// [SECTION] Lookups

void BM_QvIniIntLookup(benchmark::State& state) {
    const std::vector<Entry>& entries = benchEntries();
    for (auto _ : state) {
        for (const Entry& e : entries) {
            benchmark::DoNotOptimize(qv_iniInt(e.key, e.section));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(entries.size()));
}
BENCHMARK(BM_QvIniIntLookup)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StdMapIntLookup(benchmark::State& state) {
    const std::vector<Entry>& entries = benchEntries();
    std::map<std::string, std::string> flat;
    for (const auto& [section, keys] : qv_iniParse(benchText(), "bench.ini")) {
        flat.insert(keys.begin(), keys.end());
    }
    for (auto _ : state) {
        for (const Entry& e : entries) {
            const auto it = flat.find(e.key);
            benchmark::DoNotOptimize(
                static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10)));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(entries.size()));
}
BENCHMARK(BM_StdMapIntLookup)->Repetitions(5)->ReportAggregatesOnly(true);

// The benchmark file as the packaging stores it, in a resource directory of its own, loaded
// into the cache before the lookups are timed.
class ResourceDir {
public:
    ResourceDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "benchini-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        dir_ = pattern;
        const std::string& text = benchText();
        const std::vector<unsigned char> file = qv_cipherEncryptC(text.data(), text.size());
        std::ofstream(dir_ / QV_INI_DEFAULT_FILE, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        engine::FileUtils::getInstance()->setSearchPaths({dir_.string()});
        qv_fileResetCachedDirs();
        qv_iniReload(QV_INI_DEFAULT_FILE);
    }
    ~ResourceDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ResourceDir resources;
    // Every key the lookups use must be there, or the timing would be of message boxes.
    for (const Entry& e : benchEntries()) {
        if (qv_iniChar(e.key, e.section).empty()) {
            std::fprintf(stderr, "bench_ini: key missing from the cache\n");
            return 1;
        }
    }
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.seconds("BM_QvIniParse");
    const double inih = reporter.seconds("BM_InihParse");
    if (ours > 0 && inih > 0) {
        printFigure("ini_parse_vs_inih", inih / ours, "ratio");
    }
    const double lookup = reporter.seconds("BM_QvIniIntLookup");
    const double map = reporter.seconds("BM_StdMapIntLookup");
    if (lookup > 0 && map > 0) {
        printFigure("ini_lookup_vs_std_map", lookup / map, "ratio");
    }
    benchmark::Shutdown();
    return 0;
}
