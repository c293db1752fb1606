// The packed-image registry: taking the records of 40 sheets of 60 frames each at start-up
// (parse only) against compiling the same sheets (reading them again, decoding and uploading
// each page, registering 2 × 60 frames). Start-up parses every sheet and loads none, so the
// figure says how much start-up time loading on first use saves.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FigureReporter.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/ui/qv_gate.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSheets = 40;
constexpr int kFramesPerSheet = 60;
constexpr int kPageSize = 1024;  // pixels per side: a typical packer page

std::string sheetName(int i) {
    return "sheets/s" + std::to_string(i) + ".plist";
}

// A format 2 sheet whose frames tile the page in a 10 × 6 grid.
std::string sheetText(int sheet) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>\n";
    for (int f = 0; f < kFramesPerSheet; ++f) {
        int x = (f % 10) * 100;
        int y = (f / 10) * 160;
        out += "<key>p" + std::to_string(sheet) + "-" + std::to_string(f) + ".png</key><dict>" +
               "<key>frame</key><string>{{" + std::to_string(x) + "," + std::to_string(y) +
               "},{96,150}}</string><key>offset</key><string>{" + std::to_string(f - 30) + "," +
               std::to_string(30 - f) + "}</string><key>rotated</key>" +
               (f % 3 ? "<false/>" : "<true/>") +
               "<key>sourceSize</key><string>{1280,720}</string></dict>\n";
    }
    return out +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "</dict></dict></plist>\n";
}

// Writes the sheets and their pages once; pages carry varied pixels, as real art does, so the
// PNG decoder has real work.
class SheetSet {
public:
    SheetSet() {
        std::string pattern = (fs::temp_directory_path() / "bench-sheets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            return;
        }
        root_ = pattern;
        fs::create_directories(root_ / "sheets");
        std::vector<unsigned char> rgba(static_cast<size_t>(kPageSize) * kPageSize * 4);
        uint32_t seed = 12345;
        for (size_t p = 0; p < rgba.size(); p += 4) {
            seed = seed * 1664525u + 1013904223u;
            size_t pixel = p / 4;
            rgba[p] = static_cast<unsigned char>(pixel % 251);
            rgba[p + 1] = static_cast<unsigned char>((pixel / kPageSize) * 3);
            rgba[p + 2] = static_cast<unsigned char>(seed >> 24);
            rgba[p + 3] = static_cast<unsigned char>((seed >> 16) & 0x80 ? 255 : 0);
        }
        // One page encoded once and copied: each copy is still its own file, decoded and
        // cached on its own.
        const fs::path firstPage = root_ / "sheets/s0.png";
        engine::Image* image = new engine::Image();
        image->initWithRawData(rgba.data(), kPageSize, kPageSize);
        image->saveToFile(firstPage.string(), false);
        image->release();
        for (int i = 0; i < kSheets; ++i) {
            std::ofstream(root_ / sheetName(i), std::ios::binary) << sheetText(i);
            if (i > 0) {
                fs::copy_file(firstPage, root_ / ("sheets/s" + std::to_string(i) + ".png"));
            }
        }
    }
    ~SheetSet() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

const SheetSet& sheets() {
    static SheetSet set;
    return set;
}

// Back to an empty registry and empty engine caches.
void forgetEverything() {
    qv_gateResetForTests();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::Director::getInstance().getTextureCache()->removeAllTextures();
}

void BM_ParseSheets(benchmark::State& state) {
    engine::testing::EngineHarness harness;
    engine::FileUtils::getInstance()->setSearchPaths({sheets().root().string()});
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        state.ResumeTiming();
        for (int i = 0; i < kSheets; ++i) {
            qv_gateParsePlist(sheetName(i));
        }
    }
    if (engine::Director::getInstance().getTextureCache()->getTextures().size() != 0) {
        state.SkipWithError("parsing loaded a texture");
    }
}
BENCHMARK(BM_ParseSheets)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CompileSheets(benchmark::State& state) {
    engine::testing::EngineHarness harness;
    engine::FileUtils::getInstance()->setSearchPaths({sheets().root().string()});
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA4444);
    for (auto _ : state) {
        state.PauseTiming();
        forgetEverything();
        harness.step();  // lets the last round's frames and textures go
        state.ResumeTiming();
        for (int i = 0; i < kSheets; ++i) {
            qv_gateCompilePlist(sheetName(i));
        }
    }
    if (engine::Director::getInstance().getTextureCache()->getTextures().size() != kSheets) {
        state.SkipWithError("not every page was loaded");
    }
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
}
BENCHMARK(BM_CompileSheets)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    sheets();  // written before any timing
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double parse = reporter.seconds("BM_ParseSheets");
    double load = reporter.seconds("BM_CompileSheets");
    if (parse > 0 && load > 0) {
        printFigure("sheet_load_over_parse", load / parse, "ratio");
    }
    benchmark::Shutdown();
    return 0;
}
