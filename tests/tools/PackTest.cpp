// The generated resource pack, read back through the framework's and the engine's own code.
//
// Index of this file:
//   Determinism and the resource list
//   qv.ini
//   Fonts
//   Particles
//   Sounds
//   Sheets
//   Every name the game uses

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameAssetNames.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/font/BMFontConfiguration.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/EngineHarness.h"
#include "qvos/core/qv_cipher.h"
#include "qvos/core/qv_file.h"

namespace fs = std::filesystem;

namespace {

// Packs the game's resources with the real tool and checks the result from the outside: raw bytes
// for archives, sounds and music, and the engine's loaders for fonts, particles and sheets. The
// tests share one pack folder, made before the first of them and removed after the last, so a test
// must leave its files unchanged. Small readers turn files into strings, names or numbers and
// report bad input as an empty or short result, which the tests then reject. Tests that load
// through the engine's file service call useAsResources first, because bare names resolve only
// once the search path points at the pack.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under root, as paths relative to it with '/' separators.
std::set<std::string> listFiles(const fs::path& root) {
    // A set gives the names in sorted order, so two folders compare equal whatever order the file
    // system lists them in. Directories themselves are left out, so an empty one goes unnoticed.
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files.insert(fs::relative(e.path(), root).generic_string());
    }
    return files;
}

// Runs the pack tool into a fresh folder; the folder name is unique per run.
fs::path runPack(const std::string& tag) {
    // The process id keeps parallel runs apart, and the tag keeps apart the packs made within one
    // process.
    fs::path dir =
        fs::temp_directory_path() / ("zorblix_pack_test_" + std::to_string(::getpid()) + "_" + tag);
    // A folder left behind under the same process id would add stale files to every listing, so it
    // goes before the tool runs.
    fs::remove_all(dir);
    // The quotes keep paths with spaces whole in the shell. Only standard output is dropped, so
    // the tool's error messages still reach the test log.
    std::string cmd =
        std::string("\"") + ZORBLIX_PACK_TOOL + "\" --out \"" + dir.string() + "\" > /dev/null";
    // A fatal assertion would not compile here, because it returns without a value. The path
    // therefore comes back even when the tool fails, and the tests then run on whatever is there.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir;
}

// One pack for all tests of this file (packing takes a couple of seconds).
class Pack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = new fs::path(runPack("a")); }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    static const fs::path& dir() { return *dir_; }

    // Uses the engine's file service on the pack, as the game does.
    static void useAsResources() {
        // A new instance is made so that settings from an earlier test do not carry over. The pack
        // folder is then the search path set on it.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({dir().string() + "/"});
    }

private:
    static fs::path* dir_;
};
fs::path* Pack::dir_ = nullptr;

// Unpacks a whole zlib stream in pieces of 64 KiB. The result is empty unless the stream reaches
// its proper end, so callers can treat an empty string as failure.
std::string inflateAll(const std::string& z) {
    std::string out;
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return out;
    // The const_cast is needed because zlib declares its input pointer without const by default;
    // inflate only reads from it.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data()));
    s.avail_in = static_cast<uInt>(z.size());
    char buf[65536];
    int rc = Z_OK;
    // Z_OK means there may be more to come. A cut-off stream ends the loop too, since inflate
    // returns Z_BUF_ERROR once it can make no progress.
    while (rc == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(buf);
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        // Only the part filled in this round is kept: 100000 bytes of output arrive as 65536 and
        // then 34464.
        out.append(buf, sizeof buf - s.avail_out);
    }
    inflateEnd(&s);
    return rc == Z_STREAM_END ? out : std::string();
}

std::string gbkToUtf8(const std::string& gbk) {
    iconv_t cd = iconv_open("UTF-8", "CP936");
    // One GBK byte becomes at most three UTF-8 bytes, so three times the input is enough room for
    // the conversion in a single call.
    std::string out(gbk.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = gbk.size(), outLeft = out.size();
    char* o = out.data();
    size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // Bytes that are not valid in the code page make the whole conversion fail, and the caller
    // sees an empty string.
    if (rc == static_cast<size_t>(-1))
        return {};
    // iconv lowers outLeft by what it wrote, so the difference is the length of the text.
    out.resize(out.size() - outLeft);
    return out;
}

// The length test comes first because the unsigned subtraction would wrap around for a name
// shorter than the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "{{x,y},{w,h}}" / "{a,b}" -> numbers.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    // Braces and commas turn into spaces so that plain stream reading does the rest:
    // "{{2,3},{40,50}}" gives 2, 3, 40, 50. Reading stops at the first thing that is not a number,
    // so callers check the count.
    std::string cleaned;
    for (char c : text)
        cleaned += (c == '{' || c == '}' || c == ',') ? ' ' : c;
    std::istringstream in(cleaned);
    double v;
    while (in >> v)
        out.push_back(v);
    return out;
}

// Frame keys of every sheet in the pack: key -> (sheet, frame dictionary).
std::map<std::string, std::pair<std::string, engine::ValueMap>> sheetFrames(const fs::path& dir) {
    std::map<std::string, std::pair<std::string, engine::ValueMap>> frames;
    for (const std::string& f : listFiles(dir)) {
        // Sheets lie at the top of the pack. Property lists in subfolders, such as the particle
        // files, are no sheets.
        if (!endsWith(f, ".plist") || f.find('/') != std::string::npos)
            continue;
        // The bare file name is looked up through the search path, so useAsResources must have run
        // before.
        engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(f);
        auto it = sheet.find("frames");
        if (it == sheet.end())
            continue;
        for (const auto& [key, value] : it->second.asValueMap()) {
            // If two sheets hold the same key, the one whose file name sorts later wins.
            frames[key] = {f, value.asValueMap()};
        }
    }
    return frames;
}

// [SECTION] Determinism and the resource list

TEST_F(Pack, TwoRunsGiveTheSameBytes) {
    fs::path second = runPack("b");
    std::set<std::string> a = listFiles(dir()), b = listFiles(second);
    EXPECT_EQ(a, b);
    for (const std::string& f : a) {
        // A file missing from the second run has already been reported by the comparison of the
        // two sets.
        if (!b.count(f))
            continue;
        // The contents are compared inside EXPECT_TRUE so that a failure prints the file name and
        // not two binary files.
        EXPECT_TRUE(readFile(dir() / f) == readFile(second / f)) << f << " differs between runs";
    }
    fs::remove_all(second);
}

TEST_F(Pack, ResourceListNamesExactlyTheFilesPresent) {
    std::string z = readFile(dir() / "qvfiles.dat");
    std::string text = inflateAll(z);
    ASSERT_FALSE(text.empty()) << "qvfiles.dat is not a zlib stream";
    std::set<std::string> listed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        // The set would swallow a repeated name, so the result of the insertion is checked.
        EXPECT_TRUE(listed.insert(line).second) << "listed twice: " << line;
    }
    // The folder listing includes qvfiles.dat, so the list must name itself as well.
    EXPECT_EQ(listed, listFiles(dir()));

    // The framework's own reader sees the same list.
    std::set<std::string> seen;
    // This reader gets the compressed bytes as they are. The callback returns false for each name,
    // and the check below expects the enumeration to have reached them all.
    qv_fileEnumResourceList(z.data(), z.size(), [&seen](const std::string& name) {
        seen.insert(name);
        return false;
    });
    EXPECT_EQ(seen, listed);
}

// [SECTION] qv.ini

TEST_F(Pack, GameIniIsEncipheredAndHoldsEveryKeyTheGameReads) {
    std::string file = readFile(dir() / "qv.ini");
    std::vector<unsigned char> bytes(file.begin(), file.end());
    ASSERT_TRUE(qv_cipherIsEncrypted(bytes));
    std::vector<unsigned char> plain = qv_cipherDecryptV(bytes);
    // The keys below are UTF-8 literals, so the deciphered text has to be converted before any
    // lookup can match.
    std::string text = gbkToUtf8(std::string(plain.begin(), plain.end()));
    ASSERT_FALSE(text.empty()) << "qv.ini does not decode as GBK";

    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        // Every line that is not blank or a comment must be a key with a value; a section header
        // without '=' would fail here.
        ASSERT_NE(eq, std::string::npos) << line;
        // The first '=' splits the line, so a value may contain more of them. A repeated key keeps
        // its last value.
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // Key, number of comma-separated numbers in its value.
    const struct {
        const char* key;
        size_t fields;
    } cases[] = {{"Game分数fnt", 6}, {"Game等级fnt", 6}, {"Enter等级fnt", 6},
                 {"Enter锁fnt", 6},  {"Enter锁offs", 2}, {"开始全部解锁道具", 1},
                 {"Data关卡", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto it = values.find(c.key);
        ASSERT_NE(it, values.end());
        std::vector<std::string> parts;
        std::stringstream in(it->second);
        std::string part;
        while (std::getline(in, part, ','))
            parts.push_back(part);
        ASSERT_EQ(parts.size(), c.fields) << it->second;
        for (const std::string& p : parts) {
            char* end = nullptr;
            std::strtod(p.c_str(), &end);
            // The whole part must be consumed: "12px" stops at the 'p', and an empty part leaves
            // end at its start.
            EXPECT_TRUE(end != p.c_str() && *end == '\0') << "not a number: " << p;
        }
        if (c.fields == 6) {
            // size, x, y, r, g, b: a readable size and colour channels in range.
            int size = std::atoi(parts[0].c_str());
            EXPECT_GE(size, 12);
            EXPECT_LE(size, 128);
            for (int k = 3; k < 6; ++k) {
                int v = std::atoi(parts[static_cast<size_t>(k)].c_str());
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 255);
            }
        }
    }
    // The two test switches stay off in the shipped pack.
    EXPECT_EQ(values["开始全部解锁道具"], "0");
    EXPECT_EQ(values["Data关卡"], "0");
}

// [SECTION] Fonts

TEST_F(Pack, BitmapFontsCoverPrintableAscii) {
    useAsResources();
    for (int size : {32, 64, 128}) {
        const std::string name = "fonts/j-" + std::to_string(size) + ".fnt";
        SCOPED_TRACE(name);
        std::string error;
        // The description is passed as text, so the folder goes along with it as the prefix for
        // the page image.
        engine::BMFontConfiguration* font = engine::BMFontConfiguration::createWithString(
            readFile(dir() / name), (dir() / "fonts").string() + "/", &error);
        ASSERT_NE(font, nullptr) << error;
        EXPECT_EQ(font->getFontSize(), size);
        for (char32_t c = 32; c <= 126; ++c) {
            const engine::BMFontConfiguration::Char* ch = font->getChar(c);
            ASSERT_NE(ch, nullptr) << "missing character " << static_cast<int>(c);
            EXPECT_GT(ch->xadvance, 0) << static_cast<int>(c);
            // A space has nothing to draw and needs only its advance.
            if (c != ' ') {
                // A glyph's cell holds its outline too: wider than 1/8 em for every visible
                // character.
                EXPECT_GT(ch->width, size / 8) << static_cast<int>(c);
            }
        }
        EXPECT_TRUE(fs::exists(dir() / ("fonts/j-" + std::to_string(size) + ".png")));
        font->release();
    }
}

// [SECTION] Particles

TEST_F(Pack, EveryParticleFileLoadsWithItsTexture) {
    engine::testing::EngineHarness harness;
    useAsResources();
    const char* names[] = {"removeCandy", "bomb", "fly",       "remove",  "progress", "scoreOk",
                           "firework",    "main", "levelOpen", "daimond", "star"};
    for (const char* n : names) {
        const std::string file = std::string("particle/") + n + ".plist";
        SCOPED_TRACE(file);
        engine::ParticleSystemQuad* p = engine::ParticleSystemQuad::create(file);
        ASSERT_NE(p, nullptr);
        EXPECT_NE(p->getTexture(), nullptr);
        EXPECT_GT(p->getTotalParticles(), 0);
        if (std::string(n) == "remove") {
            // The line effect is anchored from its vertical variance: a tall, narrow column.
            EXPECT_GT(p->getPosVar().y, 100.f);
            // The height must be over four times the width: a vertical variance of 120 needs a
            // horizontal one below 30.
            EXPECT_GT(p->getPosVar().y, 4 * p->getPosVar().x);
        }
    }
}

// [SECTION] Sounds

TEST_F(Pack, SoundEffectsAreDistinctNormalisedPcm) {
    std::map<std::string, std::string> seen;  // data -> name
    for (const std::string& f : listFiles(dir())) {
        if (!endsWith(f, ".wav"))
            continue;
        SCOPED_TRACE(f);
        std::string w = readFile(dir() / f);
        // 44 bytes is the size of the plain header, so this also keeps the fixed offsets read
        // below inside the file.
        ASSERT_GT(w.size(), 44u);
        // Reads little-endian. The cast to unsigned char stops a byte above 127 from being
        // sign-extended over the other one: 0x44, 0xAC gives 0xAC44, which is 44100.
        auto u16 = [&w](size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(w[at])) |
                   static_cast<unsigned>(static_cast<unsigned char>(w[at + 1])) << 8;
        };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(w.substr(0, 4), "RIFF");
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1u);  // PCM
        EXPECT_EQ(u16(22), 1u);  // mono
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(34), 16u);
        // The data must fill the rest of the file, so no further chunk may follow the samples.
        EXPECT_EQ(u32(40), w.size() - 44);
        int peak = 0;
        for (size_t i = 44; i + 1 < w.size(); i += 2) {
            // The cast to int16_t brings the sign back. The absolute value is taken as an int, so
            // -32768 does not overflow.
            peak = std::max(peak, std::abs(static_cast<int16_t>(u16(i))));
        }
        // The silent file is exempt from the loudness and uniqueness checks and is not counted in
        // the total below.
        if (f == "nothing2play.wav") {
            EXPECT_EQ(peak, 0);
            continue;
        }
        EXPECT_GT(peak, 26000) << "not normalised";  // about -1 dBFS
        EXPECT_EQ(static_cast<int16_t>(u16(44)), 0) << "starts with a click";
        std::string data = w.substr(44);
        // The message is built only on failure, so looking up the name there does not insert an
        // entry beforehand.
        EXPECT_FALSE(seen.count(data)) << "same sound as " << seen[data];
        seen[data] = f;
    }
    EXPECT_GE(seen.size(), 22u);
}

TEST_F(Pack, MusicIsConstantBitrateMp3) {
    for (const char* f : {"music/bg.mp3", "music/gameBg.mp3"}) {
        SCOPED_TRACE(f);
        std::string m = readFile(dir() / f);
        ASSERT_GT(m.size(), 10000u);
        // Walk the MPEG-1 layer III frames: each header has the sync bits, one bitrate for all.
        static const int kBitrates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                          112, 128, 160, 192, 224, 256, 320, 0};
        size_t at = 0;
        int frames = 0, bitrate = -1;
        while (at + 4 <= m.size()) {
            const auto* h = reinterpret_cast<const unsigned char*>(m.data() + at);
            ASSERT_EQ(h[0], 0xff) << "frame " << frames;
            // The mask ignores the lowest bit, which tells whether a checksum follows, so both
            // 0xFA and 0xFB pass.
            ASSERT_EQ(h[1] & 0xfe, 0xfa) << "not MPEG-1 layer III";
            int index = h[2] >> 4;
            ASSERT_EQ((h[2] >> 2) & 3, 0) << "not 44.1 kHz";
            if (bitrate < 0)
                bitrate = index;
            ASSERT_EQ(index, bitrate) << "bitrate changes at frame " << frames;
            int padding = (h[2] >> 1) & 1;
            // The length of a frame leads to the next header: at 128 kbit/s, 144 * 128000 / 44100
            // is 417 after integer division, or 418 with the padding byte.
            at += static_cast<size_t>(144 * kBitrates[index] * 1000 / 44100 + padding);
            ++frames;
        }
        // A last frame that is cut short takes the position past the end of the file, so this
        // catches missing bytes as well as extra ones.
        EXPECT_EQ(at, m.size()) << "trailing bytes after the last frame";
        // A few bars: several seconds of music (38 frames a second).
        EXPECT_GT(frames, 38 * 4);
    }
}

// [SECTION] Sheets

TEST_F(Pack, EverySheetParsesAndItsFramesLieOnTheirPage) {
    engine::testing::EngineHarness harness;
    useAsResources();
    for (const std::string& f : listFiles(dir())) {
        if (!endsWith(f, ".plist") || f.find('/') != std::string::npos)
            continue;
        SCOPED_TRACE(f);
        engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(f);
        // Unlike sheetFrames, which skips other property lists, this demands that every one at the
        // top of the pack is a sheet.
        ASSERT_TRUE(sheet.count("frames") && sheet.count("metadata"));
        engine::ValueMap meta = sheet["metadata"].asValueMap();
        EXPECT_EQ(meta["format"].asInt(), 2);
        const std::string texture = meta["textureFileName"].asString();
        ASSERT_TRUE(fs::exists(dir() / texture)) << texture;
        std::vector<double> size = numbers(meta["size"].asString());
        ASSERT_EQ(size.size(), 2u);
        EXPECT_LE(size[0], 2048);
        EXPECT_LE(size[1], 2048);

        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        // The same sheet also goes through the engine's cache, so the raw dictionary can be
        // compared with what the game would get.
        cache->addSpriteFramesWithFile(f);
        for (const auto& [key, value] : sheet["frames"].asValueMap()) {
            SCOPED_TRACE(key);
            engine::ValueMap frame = value.asValueMap();
            std::vector<double> r = numbers(frame["frame"].asString());
            std::vector<double> src = numbers(frame["sourceColorRect"].asString());
            std::vector<double> canvas = numbers(frame["sourceSize"].asString());
            std::vector<double> offset = numbers(frame["offset"].asString());
            ASSERT_EQ(r.size(), 4u);
            ASSERT_EQ(src.size(), 4u);
            ASSERT_EQ(canvas.size(), 2u);
            ASSERT_EQ(offset.size(), 2u);
            EXPECT_LE(r[0] + r[2], size[0]);
            EXPECT_LE(r[1] + r[3], size[1]);
            EXPECT_FALSE(frame["rotated"].asBool());
            // The offset runs from the canvas centre to the centre of the visible rectangle, y up.
            EXPECT_DOUBLE_EQ(offset[0], src[0] + src[2] / 2 - canvas[0] / 2);
            // Image rows count downwards but the offset counts upwards: on a canvas 720 high, a
            // rectangle at y 100 with height 200 gives 360 - 200 = 160.
            EXPECT_DOUBLE_EQ(offset[1], canvas[1] / 2 - (src[1] + src[3] / 2));
            engine::SpriteFrame* loaded = cache->getSpriteFrameByName(key);
            ASSERT_NE(loaded, nullptr);
            EXPECT_FLOAT_EQ(loaded->getOriginalSize().width, static_cast<float>(canvas[0]));
            EXPECT_FLOAT_EQ(loaded->getRect().size.width, static_cast<float>(r[2]));
        }
    }
    // The cache is shared by the whole process, so it is dropped to keep these frames from
    // reaching later tests.
    engine::SpriteFrameCache::destroyInstance();
}

// [SECTION] Every name the game uses

TEST_F(Pack, EveryNameTheGameUsesIsInThePack) {
    useAsResources();
    const auto frames = sheetFrames(dir());
    const std::set<std::string> files = listFiles(dir());
    std::map<std::string, std::vector<std::string>> missing;  // by prefix, for a readable list
    for (const pack::GameAssetName& n : pack::gameAssetNames()) {
        bool found;
        if (endsWith(n.name, ".png1")) {
            // Needs a sheet frame: only a sheet records the picture's design position.
            found = frames.count(n.name.substr(0, n.name.size() - 1)) > 0;
        } else if (endsWith(n.name, ".png")) {
            // A plain picture may lie in a sheet or stand as a file of its own.
            found = frames.count(n.name) > 0 || files.count(n.name) > 0;
        } else {
            found = files.count(n.name) > 0;
        }
        // Missing names are grouped by the part before the first '-', '.' or '/', so "p10-03.png"
        // goes under "p10".
        if (!found)
            missing[n.name.substr(0, n.name.find_first_of("-./"))].push_back(n.name);
    }
    std::string report;
    size_t count = 0;
    for (const auto& [prefix, names] : missing) {
        report += "  " + prefix + ":";
        for (const std::string& s : names)
            report += " " + s;
        report += "\n";
        count += names.size();
    }
    // One check on the total puts all missing names into a single failure message.
    EXPECT_EQ(count, 0u) << "names the game uses that the pack lacks:\n" << report;
}

TEST_F(Pack, RoundScreenTexturesFitInSixteenMegabytesAtRgba4444) {
    useAsResources();
    const auto frames = sheetFrames(dir());
    // A set, because many pictures share a sheet and its texture must count only once.
    std::set<std::string> sheets;
    for (const pack::GameAssetName& n : pack::gameAssetNames()) {
        if (n.screens.find("round") == std::string::npos || !pack::isPictureName(n.name))
            continue;
        std::string key = endsWith(n.name, ".png1") ? n.name.substr(0, n.name.size() - 1) : n.name;
        auto it = frames.find(key);
        // Pictures found in no sheet add nothing to this sum.
        if (it != frames.end())
            sheets.insert(it->second.first);
    }
    double bytes = 0;
    for (const std::string& s : sheets) {
        engine::ValueMap sheet = engine::FileUtils::getInstance()->getValueMapFromFile(s);
        std::vector<double> size = numbers(sheet["metadata"].asValueMap()["size"].asString());
        ASSERT_EQ(size.size(), 2u) << s;
        // RGBA4444 takes two bytes a pixel, so a full 2048 x 2048 page is 8 MiB and two such pages
        // already miss the strict limit.
        bytes += size[0] * size[1] * 2;
    }
    EXPECT_LT(bytes, 16.0 * 1024 * 1024) << sheets.size() << " sheets";
}

}  // namespace
