// zorblix_pack: draws and writes the game's whole resource folder. Everything is generated
// from code, deterministically: the same tool gives the same bytes on every run.
//
//   zorblix_pack --out DIR [--contact-sheet FILE.png]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BitmapFontWriter.h"
#include "ConfigWriter.h"
#include "PackReport.h"
#include "ParticleWriter.h"
#include "PictureRegistry.h"
#include "ResourceWriter.h"
#include "SheetPacker.h"
#include "SoundWriter.h"
#include "art/Art.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: zorblix_pack --out DIR [--contact-sheet FILE.png]\n");
    return 2;
}

// Empties the output folder, but only one that this tool wrote before (it holds the resource
// list) or an empty one: a mistyped --out must not wipe anything else.
bool prepareOutput(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::exists(dir, ec)) {
        if (!std::filesystem::is_directory(dir, ec))
            return false;
        const bool ours = std::filesystem::exists(dir / "qvfiles.dat", ec);
        if (!ours && !std::filesystem::is_empty(dir, ec)) {
            std::fprintf(stderr, "zorblix_pack: %s is not empty and not a resource folder\n",
                         dir.string().c_str());
            return false;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            std::filesystem::remove_all(entry.path(), ec);
            if (ec)
                return false;
        }
    }
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::string contactSheet;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            contactSheet = argv[++i];
        } else {
            return usage();
        }
    }
    if (outDir.empty())
        return usage();

    pack::PictureRegistry registry;
#ifndef ZORBLIX_PACK_NO_ART
    pack::registerMenuPictures(registry);
    pack::registerLevelBagPictures(registry);
    pack::registerLevelEntryPictures(registry);
    pack::registerRoundPictures(registry);
    pack::registerCandyPictures(registry);
    pack::registerResultPictures(registry);
    pack::registerMiscPictures(registry);
#endif
    if (!registry.errors().empty()) {
        for (const std::string& e : registry.errors())
            std::fprintf(stderr, "zorblix_pack: %s\n", e.c_str());
        return 1;
    }
    if (!prepareOutput(outDir))
        return 1;

    pack::ResourceWriter out(outDir);
    pack::PackResult packed = pack::packPictures(registry, out);
    for (int size : {32, 64, 128})
        pack::writeBitmapFont(size, out);
    pack::writeParticles(out);
    pack::writeSounds(out);
    pack::writeGameIni(out);
    pack::writeFileList(out);

    pack::textureMemoryReport(packed);
    if (!contactSheet.empty() && !pack::writeContactSheet(packed, contactSheet)) {
        std::fprintf(stderr, "zorblix_pack: cannot write %s\n", contactSheet.c_str());
        return 1;
    }
    return 0;
}
