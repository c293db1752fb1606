#include "GameAssetNames.h"

#include <cstdio>

namespace pack {
namespace {

class Table {
public:
    void add(const std::string& name, const std::string& screens) {
        names_.push_back(GameAssetName{name, screens});
    }
    // One name per value of n in [first, last], formatted with `pattern` (one integer).
    void range(const char* pattern, int first, int last, const std::string& screens) {
        for (int n = first; n <= last; ++n)
            add(format(pattern, n), screens);
    }
    static std::string format(const char* pattern, int a, int b = 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, pattern, a, b);
        return buffer;
    }
    std::vector<GameAssetName> names_;
};

std::vector<GameAssetName> build() {
    Table t;
    // The background every screen layer puts behind itself, also the round's warning look.
    t.add("p1-01.png", "main,bag,entry,result,pause,help,round");

    // Main menu.
    t.range("p1-01-%02d.png1", 1, 4, "main");  // textures of the four falling-sparkle emitters
    t.range("p1-%02d.png1", 2, 7, "main");     // title, tap hint, four buttons
    t.add("p1-04-01.png1", "main");
    t.add("particle/main.plist", "main");

    // Currency bar of the menu screens, back button of level selection.
    t.range("p2-%02d.png1", 2, 3, "bag,daily,entry,result,pause");
    t.add("p2-01.png1", "bag");

    // Level selection: bag buttons, lock, decorations, level grid.
    t.range("p4-%02d.png1", 1, 10, "bag");
    t.add("p4-11.png", "bag");
    const int decorations[10] = {3, 4, 4, 2, 6, 2, 4, 3, 6, 4};
    for (int bag = 0; bag < 10; ++bag) {
        for (int d = 0; d < decorations[bag]; ++d) {
            t.add(Table::format("p4-%02d-%02d.png1", bag + 1, d + 1), "bag");
        }
    }
    t.range("p5-%02d.png1", 1, 6, "bag");
    t.add("p3-11.png1", "bag,daily");
    t.add("particle/levelOpen.plist", "bag,entry");

    // Daily reward.
    t.range("p3-%02d.png1", 1, 10, "daily");
    t.range("p3-%02d-01.png1", 2, 8, "daily");
    t.add("p17-06.png", "daily,round");
    t.add("p2-03-01.png", "daily");
    t.add("particle/daimond.plist", "daily,entry");
    t.add("music/gold.wav", "daily");

    // Level entry.
    t.range("p6-%02d.png1", 1, 11, "entry");
    t.range("p6-%02d-01.png1", 4, 10, "entry");
    t.range("p6-%02d-02.png1", 4, 10, "entry");
    t.add("p6-11-01.png", "entry");
    t.add("p6-13.png", "entry");
    t.add("p6-14.png", "entry");

    // Result and pause share the panel and close button of level entry.
    t.add("p6-01.png1", "result,pause");
    t.add("p6-02.png1", "result,pause");
    t.range("p13-%02d.png1", 1, 7, "result");
    t.add("p14-01.png1", "result");
    t.add("p14-01-01.png1", "result");
    t.range("p14-%02d.png1", 2, 5, "result");
    t.add("particle/star.plist", "result");
    t.range("music/Star%d.wav", 1, 3, "result");
    t.add("music/win.wav", "result");
    t.add("music/lose.wav", "result");
    t.add("music/realOver.wav", "result");
    t.range("p12-%02d.png1", 1, 6, "pause");

    // Help.
    t.add("p16-01.png", "help");
    t.add("p16-02.png1", "help");
    t.add("p16-03.png1", "help");

    // Round: control strip and clock.
    t.range("p7-%02d.png1", 1, 7, "round");
    t.range("p7-03-%02d.png1", 1, 4, "round");
    t.range("p7-%02d.png", 8, 17, "round");     // edge animation
    t.range("p7-%02d-01.png", 8, 16, "round");  // its celebration frames
    // Road, scenery, banners, warning frames.
    t.add("p8-01.png", "round");
    t.range("p8-02-%02d.png1", 1, 9, "round");
    t.add("p8-08.png1", "round");
    t.range("p8-08-%02d.png1", 1, 4, "round");
    t.range("p8-%02d.png", 9, 10, "round");
    for (int a = 9; a <= 10; ++a) {
        for (int b = 1; b <= 4; ++b)
            t.add(Table::format("p8-%02d-%02d.png", a, b), "round");
    }
    t.range("p8-%02d.png1", 11, 13, "round");
    t.add("p8-14.png", "round");
    t.add("p8-15.png1", "round");
    t.add("p8-16.png", "round");
    t.add("p8-17.png", "round");
    t.add("p8-19.png", "round");
    t.range("p8-%02d.png1", 20, 21, "round");
    // Level-group layouts and their scenery movers.
    const int variants[10] = {5, 4, 5, 6, 6, 4, 8, 5, 6, 9};
    for (int g = 1; g <= 10; ++g) {
        t.add(Table::format("p9-%02d.png1", g), "round");
        for (int v = 1; v <= variants[g - 1]; ++v) {
            t.add(Table::format("p9-%02d-%02d.png1", g, v), "round");
        }
    }
    // Candies and props per lane: n = kind - 13 for the kinds 14..30.
    t.range("p10-%02d-01.png", 1, 17, "round");
    t.range("p10-%02d.png", 1, 17, "round");
    t.range("p10-%02d-02.png", 1, 17, "round");
    // Cell markers and road corners.
    t.range("%d.png1", 1, 27, "round");
    t.range("%d.png1", 100, 103, "round");
    // Countdown, tips, clock stop, celebration jumpers.
    t.range("p17-%02d.png", 1, 4, "round");
    t.add("p6-12.png1", "round");
    t.range("p36-%02d.png", 1, 8, "round");

    // Round effects and sounds.
    for (const char* p :
         {"removeCandy", "bomb", "fly", "remove", "progress", "scoreOk", "firework"}) {
        t.add(std::string("particle/") + p + ".plist", "round");
    }
    for (const char* s :
         {"123", "go", "select", "notSelect", "remove", "rowAndColumn", "bomb", "sameBomb",
          "allBomb", "timeProp", "sevenLine", "scoreOk", "firework", "click"}) {
        t.add(std::string("music/") + s + ".wav", "round");
    }
    t.add("music/gameBg.mp3", "round");

    // Shared by the menus.
    t.add("music/bg.mp3", "main,bag,help");
    t.add("music/menu.wav", "main,bag,entry,result,pause,help,round");
    t.add("fonts/j-32.fnt", "bag,daily,entry,round");
    t.add("fonts/j-64.fnt", "entry,result");
    t.add("fonts/j-128.fnt", "result");

    // Start-up.
    t.add("nothing2play.wav", "start");
    t.add("qv.ini", "start");
    t.add("qvfiles.dat", "start");
    return t.names_;
}

}  // namespace

const std::vector<GameAssetName>& gameAssetNames() {
    static const std::vector<GameAssetName> names = build();
    return names;
}

bool isPictureName(const std::string& name) {
    auto ends = [&name](const std::string& suffix) {
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return ends(".png") || ends(".png1");
}

}  // namespace pack
