#include "ConfigWriter.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "qvos/core/qv_cipher.h"
#include "qvos/core/qv_string.h"
#include "qvos/core/qv_zlib.h"

namespace pack {

const std::vector<std::pair<std::string, std::string>>& gameIniEntries() {
    // Font records: size, x offset, y offset, red, green, blue of a label in the 32-point font
    // (64-point for the level-entry number).
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"Game分数fnt", "26,0,2,255,255,255"},
        {"Game等级fnt", "30,4,0,255,236,120"},
        {"Enter等级fnt", "56,6,0,255,255,255"},
        {"Enter锁fnt", "24,0,0,255,250,230"},
        {"Enter锁offs", "22,30"},
        {"开始全部解锁道具", "0"},
        {"Data关卡", "0"},
        // Coins a won round earns: per star, and once per level for its first win.
        {"Over每星金币", "10"},
        {"Over首胜金币", "20"},
    };
    return entries;
}

void writeGameIni(ResourceWriter& out) {
    std::string text =
        "; Zorblix settings: label styles (size,x,y,r,g,b), coin rewards and test switches\r\n";
    for (const auto& [key, value] : gameIniEntries())
        text += key + "=" + value + "\r\n";
    const std::string gbk = qv_utf8ToGbk(text);
    if (gbk.empty()) {
        std::fprintf(stderr, "pack: qv.ini does not convert to GBK\n");
        std::exit(1);
    }
    std::vector<unsigned char> file = qv_cipherEncryptC(gbk.data(), gbk.size());
    out.write("qv.ini", std::string(file.begin(), file.end()));
}

void writeFileList(ResourceWriter& out) {
    std::set<std::string> files = out.files();
    // The list has to name itself, and this call has not written it yet. The set keeps the name
    // single if it is already there.
    files.insert("qvfiles.dat");
    std::string text;
    for (const std::string& f : files)
        text += f + "\n";
    out.write("qvfiles.dat", qv_compress(text.data(), text.size()));
}

}  // namespace pack
