#include "LayoutCheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureScreens.h"
#include "ContactSheet.h"
#include "GameRun.h"
#include "HeadlessCommandLine.h"
#include "ScreenCaptureCommand.h"
#include "ScreenLayoutCheck.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "qvos/core/qv_safe_area.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// After a screen is shown: entrances, slides and fades are over.
constexpr int kSettleFrames = 150;

struct Shape {
    int width;
    int height;
    std::string label() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// 16:9 (the design), 4:3, 16:10, 19.5:9, 21:9, and a 3:2 tablet.
const std::vector<Shape> kShapes = {{1280, 720},  {960, 720},  {1920, 1200},
                                    {2340, 1080}, {2520, 1080}, {2160, 1440}};

// The part of the design area on screen and outside the inset, from the GL view alone.
Rect usableRect(const GLView& view, const QvSafeInset& inset) {
    const Rect visible = view.getVisibleRect();
    const float sx = view.getScaleX(), sy = view.getScaleY();
    return Rect{visible.getMinX() + inset.left / sx, visible.getMinY() + inset.bottom / sy,
                visible.size.width - (inset.left + inset.right) / sx,
                visible.size.height - (inset.top + inset.bottom) / sy};
}

enum class Outcome { kPassed, kFailed, kNotShown };

// One screen on one shape, in a game run of its own: the framework keeps process-wide state
// (its picture registry, the loaded sheets) that a second game in the same process would
// find stale, so every run is a child process. It prints its faults, saves the frame and
// exits with 0 (passed), 1 (faults found) or 2 (not shown). Returns the child, or -1.
pid_t startRun(const HeadlessOptions& o, const Shape& shape, const CaptureScreen& screen,
               const std::string& file) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child != 0) {
        if (child < 0) {
            std::fprintf(stderr, "layout check: cannot start a run: %s\n", std::strerror(errno));
        }
        return child;
    }
    int status = 2;
    std::string error;
    GameRun::Settings settings;
    settings.name = "layout";
    settings.width = shape.width;
    settings.height = shape.height;
    settings.resources = o.resources;
    std::unique_ptr<GameRun> run = GameRun::open(settings, &error);
    if (!run) {
        std::fprintf(stderr, "layout check: no headless EGL context: %s\n", error.c_str());
        std::fflush(nullptr);
        _exit(status);
    }
    qv_safeInsetSet(o.inset);
    Director& director = run->director();
    auto app = std::make_unique<AppDelegate>();
    if (app->finishLaunching()) {
        director.mainLoop(kFrameDt);
        // Only the last frame of each stretch is drawn: the screens' entrances and the
        // rounds before a panel run all the same, and a panel's still picture (read from the
        // frame last drawn) and the saved screenshot show what a player sees.
        auto step = [&director](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                Scene* running = director.getRunningScene();
                const bool draw = frame == frames - 1 || !running;
                if (!draw) {
                    running->retain();  // a scene change in this frame may release it
                    running->setVisible(false);
                }
                director.mainLoop(kFrameDt);
                if (!draw) {
                    running->setVisible(true);
                    running->release();
                }
            }
        };
        screen.show(step);
        step(kSettleFrames);
        const std::vector<std::string> faults =
            ScreenLayoutCheck(usableRect(*run->view(), o.inset)).run(director.getRunningScene());
        for (const std::string& fault : faults) {
            std::printf("%-9s %-10s FAIL %s\n", shape.label().c_str(), screen.name.c_str(),
                        fault.c_str());
        }
        Image image;
        if (director.getRenderer().readPixels(image) && image.saveToFile(file)) {
            status = faults.empty() ? 0 : 1;
        } else {
            std::fprintf(stderr, "layout check: cannot write %s\n", file.c_str());
        }
    } else {
        std::fprintf(stderr, "layout check: the game did not start\n");
    }
    app.reset();
    run->close();
    std::fflush(nullptr);
    _exit(status);
}

Outcome finishRun(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return Outcome::kNotShown;
    }
    return WEXITSTATUS(status) == 0   ? Outcome::kPassed
           : WEXITSTATUS(status) == 1 ? Outcome::kFailed
                                      : Outcome::kNotShown;
}

}  // namespace

int runLayoutCheck(const HeadlessOptions& given) {
    HeadlessOptions o = given;
    std::vector<Shape> shapes = kShapes;
    if (!o.shapes.empty()) {
        shapes.clear();
        for (const FrameShape& f : o.shapes) {
            shapes.push_back({f.width, f.height});
        }
    }
    if (o.screens.empty()) {
        for (const CaptureScreen& screen : captureScreens()) {
            o.screens.push_back(screen.name);
        }
    }
    for (const std::string& name : o.screens) {
        if (!findCaptureScreen(name)) {
            std::fprintf(stderr, "zorblix_headless: no screen \"%s\"\n", name.c_str());
            printCaptureScreens();
            return 2;
        }
    }
    const size_t jobs = static_cast<size_t>(o.jobs > 0 ? o.jobs : 2);
    std::error_code ignored;
    std::filesystem::create_directories(o.out, ignored);

    // results[screen][shape]
    std::vector<std::vector<const char*>> results(o.screens.size());
    bool allPassed = true;
    for (const Shape& shape : shapes) {
        ContactSheet sheet(shape.width, shape.height);
        std::vector<pid_t> runs(o.screens.size(), -1);
        auto fileOf = [&](size_t s) {
            return o.out + "/" + o.screens[s] + "-" + shape.label() + ".png";
        };
        // Up to `jobs` runs at once; results are taken in screen order.
        size_t started = 0;
        for (size_t s = 0; s < o.screens.size(); ++s) {
            while (started < o.screens.size() && started < s + jobs) {
                runs[started] = startRun(o, shape, *findCaptureScreen(o.screens[started]),
                                         fileOf(started));
                ++started;
            }
            const Outcome outcome = finishRun(runs[s]);
            Image image;
            if (outcome != Outcome::kNotShown && image.initWithImageFile(fileOf(s))) {
                sheet.add(image, o.screens[s], outcome == Outcome::kPassed);
            }
            results[s].push_back(outcome == Outcome::kPassed   ? "pass"
                                 : outcome == Outcome::kFailed ? "FAIL"
                                                               : "ERROR");
            allPassed = allPassed && outcome == Outcome::kPassed;
        }
        const std::string file = o.out + "/sheet-" + shape.label() + ".png";
        if (!sheet.save(file)) {
            std::fprintf(stderr, "layout check: cannot write %s\n", file.c_str());
            allPassed = false;
        }
    }

    std::printf("\nlayout check (inset %d,%d,%d,%d frame pixels)\n| screen |", o.inset.left,
                o.inset.top, o.inset.right, o.inset.bottom);
    for (const Shape& shape : shapes) {
        std::printf(" %s |", shape.label().c_str());
    }
    std::printf("\n|---|");
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::printf("---|");
    }
    std::printf("\n");
    for (size_t s = 0; s < o.screens.size(); ++s) {
        std::printf("| %s |", o.screens[s].c_str());
        for (const char* result : results[s]) {
            std::printf(" %s |", result);
        }
        std::printf("\n");
    }
    std::printf("layout check: %s\n", allPassed ? "every screen passed on every shape" : "FAILED");
    return allPassed ? 0 : 1;
}
