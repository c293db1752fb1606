#pragma once

#include <string>
#include <vector>

// Decodes ahead what the next screens will show: each time a screen has settled (the screen
// it replaced and the sheets only that one used are gone), the sheets and font pages of the
// screens it may lead to, and of the pictures it shows only later (the round's pause, banners,
// warning and celebration), are decoded on a worker thread and uploaded a little per frame,
// so that building the next screen or showing a late picture never waits for a PNG.
class ScreenPrefetch {
public:
    // Installs the hook that runs after every settled screen change, and runs it for the
    // first screen. Called once at start-up, after the first scene was given to the director.
    static void install();
    // What the named screen starts decoding once it has settled; public for tests.
    struct Wanted {
        std::vector<std::string> pictures;  // one picture of each sheet, as the screens name them
        std::vector<std::string> files;     // font pages and other stand-alone files
    };
    struct Plan {
        Wanted ahead;  // the likely next screen: uploaded a little per frame as decoded
        Wanted later;  // what may follow: kept decoded, uploaded when first used
    };
    static Plan planAfter(const std::string& sceneName);
    // The round has its result and its banner runs for a while before the result screen
    // comes: that screen's pictures, kept decoded during the round, go up meanwhile.
    static void roundEnded();
};
