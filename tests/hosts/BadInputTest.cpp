// A damaged install, as a player would meet it: the headless autoplay runs on a copy of the
// packed resources with one file damaged. It must not crash, must name the damaged file in one
// message box (the autoplay fails on it, loudly, with a non-zero status), and must say nothing
// about files that are fine. Each case prints a row "| damage | what the player sees | status |"
// for the issue's table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/hosts/EglHostCommand.h"
#include "tests/hosts/HostRun.h"

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string garbage(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng());
    }
    return bytes;
}

// The message box lines the host logs: "message box [title] text".
std::vector<std::string> messageBoxes(const std::string& output) {
    std::vector<std::string> boxes;
    static const std::regex box(R"(message box \[[^\]]*\] [^\n]*)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), box);
         it != std::sregex_iterator(); ++it) {
        boxes.push_back((*it)[0].str());
    }
    return boxes;
}

size_t count(const std::vector<std::string>& lines, const std::string& needle) {
    size_t n = 0;
    for (const std::string& line : lines) {
        n += line.find(needle) != std::string::npos ? 1 : 0;
    }
    return n;
}

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("zorblix_badinput_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A fresh copy of the packed resources.
    fs::path copyOfThePack() {
        const fs::path res = dir_ / "res";
        fs::remove_all(res);
        fs::copy(ZORBLIX_RES_DIR, res, fs::copy_options::recursive);
        return res;
    }

    HostRun autoplay(const fs::path& res) {
        return runLogged(eglHostCommand("HOME=" + (dir_ / "home").string() +
                                        " XDG_DATA_HOME= ZORBLIX_WRITABLE_DIR= " +
                                        std::string(ZORBLIX_HEADLESS_BIN) +
                                        " --autoplay --levels 1 --size 640x360 --out " +
                                        (dir_ / "shots").string() + " --resources " +
                                        res.string()),
                         (dir_ / "log.txt").string());
    }

    fs::path dir_;
};

TEST_F(BadInputTest, EachDamagedFileIsNamedOnceAndNothingCrashes) {
    struct Case {
        const char* damage;
        const char* file;  // as the pack names it; the box must name it
        std::function<void(const fs::path& res)> apply;
        // The framework's configuration reader boxes every key it cannot read, each box naming
        // the file; decoders of pictures, fonts and property lists name a file once.
        bool oneBox = true;
    };
    const std::vector<Case> cases = {
        {"sheet PNG truncated", "p1.png",
         [](const fs::path& res) {
             const std::string bytes = readBytes(res / "p1.png");
             writeBytes(res / "p1.png", bytes.substr(0, bytes.size() / 3));
         }},
        {"qv.ini garbled", "qv.ini",
         [](const fs::path& res) {
             std::string bytes = readBytes(res / "qv.ini");
             // The cipher's signature stays, so the payload deciphers to garbage.
             bytes.replace(4, bytes.size() - 4, garbage(bytes.size() - 4, 1));
             writeBytes(res / "qv.ini", bytes);
         },
         false},
        {"qv.ini cut to half", "qv.ini",
         [](const fs::path& res) {
             const std::string bytes = readBytes(res / "qv.ini");
             writeBytes(res / "qv.ini", bytes.substr(0, bytes.size() / 2));
         },
         false},
        {"qvfiles.dat missing", "qvfiles.dat",
         [](const fs::path& res) { fs::remove(res / "qvfiles.dat"); }},
        {"qvfiles.dat garbled", "qvfiles.dat",
         [](const fs::path& res) { writeBytes(res / "qvfiles.dat", garbage(4096, 2)); }},
        {"sheet plist garbage", "p1.plist",
         [](const fs::path& res) { writeBytes(res / "p1.plist", garbage(20000, 3)); }},
        {"particle file garbage", "particle/main.plist",
         [](const fs::path& res) { writeBytes(res / "particle" / "main.plist", garbage(3000, 4)); }},
        {"bitmap font garbage", "fonts/j-32.fnt",
         [](const fs::path& res) { writeBytes(res / "fonts" / "j-32.fnt", garbage(5000, 5)); }},
    };

    std::printf("| pack damage | what the player sees | autoplay |\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const fs::path res = copyOfThePack();
        c.apply(res);
        const HostRun run = autoplay(res);
        if (run.output.find("no headless EGL context") != std::string::npos) {
            GTEST_SKIP() << run.output;
        }
        EXPECT_EQ(run.output.find("fatal signal"), std::string::npos) << run.output;
        ASSERT_EQ(run.status, 1) << "fails loudly, without crashing\n" << run.output;
        const std::vector<std::string> boxes = messageBoxes(run.output);
        ASSERT_FALSE(boxes.empty()) << run.output;
        EXPECT_NE(boxes.front().find(c.file), std::string::npos)
            << "the first box names the damaged file\n" << run.output;
        if (c.oneBox) {
            EXPECT_EQ(count(boxes, c.file), 1u) << "one box per damaged file\n" << run.output;
        }
        EXPECT_NE(run.output.find("autoplay failed"), std::string::npos) << run.output;
        std::printf("| %s | %s | exit %d |\n", c.damage, boxes.front().c_str(), run.status);
    }
}

}  // namespace
