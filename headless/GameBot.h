#pragma once

// The game bot of the autoplay: plays the started game as a player would, only through taps
// on the GL view, one decision before each frame; its RoundPlayer plays the rounds. It tells
// the screens apart by the running scene's name and what that scene shows (the daily panel,
// the bag view or the level grid, the result panels), waits until the button it means to
// press has come to rest, saves one screenshot per screen it reaches and logs one line per
// event.

#include <cstdint>
#include <random>
#include <string>

#include "RoundPlayer.h"
#include "engine/base/Geometry.h"

namespace engine {
class GLView;
class Node;
class Renderer;
}  // namespace engine

// Plays the whole game, screen after screen, until enough rounds have a result.
class QvDesktopHost;

class GameBot {
public:
    struct Settings {
        std::string outDir;  // where the screenshots go; must exist; empty: none are taken
        int levels = 3;      // stop once this many rounds have a final result
        std::uint32_t seed = 1;
    };

    GameBot(engine::GLView* view, engine::Renderer& renderer, Settings settings);

    // Looks at the last frame and acts on it: a screenshot, a tap, or nothing. Call once
    // before each frame.
    void step();
    // Stops the run as failed (also used by the host, e.g. for a message box).
    void fail(const std::string& why);
    // The host's dialogs have no one to answer them: a message box (a missing picture, a
    // refused purchase) fails the run, any other dialog is declined; no ads are offered.
    void attendTo(QvDesktopHost& host);

    bool finished() const { return finished_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int results() const { return wins_ + losses_; }
    int wins() const { return wins_; }
    int losses() const { return losses_; }
    int screenshots() const { return shots_; }
    int frame() const { return frame_; }

private:
    void enterView(engine::Node* scene, const std::string& name);
    // Whether `target` is on screen and has rested long enough.
    bool settled(engine::Node* target);
    // settled(), failing the run once the screen has waited too long.
    bool waitSettled(engine::Node* target);
    void screenshot(const std::string& name);
    void playRound(engine::Node* scene);
    // One decision per screen.
    void actOnLevels(engine::Node* scene);
    void actOnEntry(engine::Node* scene);
    void actOnResult(engine::Node* scene);
    // Presses `target` once it rests, after the screen's screenshot; true when it pressed. A
    // press that changes nothing is repeated a few times before the run fails.
    bool pressWhenSettled(engine::Node* target);
    void pressAt(const engine::Vec2& design);

    engine::GLView* view_;
    engine::Renderer& renderer_;
    Settings settings_;
    std::mt19937 random_;
    RoundPlayer player_{8};

    int frame_ = 0;
    bool finished_ = false;
    std::string failure_;
    int wins_ = 0, losses_ = 0, shots_ = 0;
    bool continueBought_ = false, paused_ = false;

    // The screen in view: its scene, its name, how long it has been there, and whether it has
    // been photographed and acted on.
    engine::Node* viewScene_ = nullptr;
    std::string viewName_;
    int viewFrames_ = 0;
    bool viewShot_ = false;
    int pressedAt_ = -1;  // view frame of the last press, -1 before
    int presses_ = 0;
    int purchaseAt_ = -1;  // view frame of a prop purchase, -1 before
    // The target's anchor on screen over the last frames, for telling when it rests.
    engine::Node* watched_ = nullptr;
    engine::Vec2 lastCentre_;
    int restingFrames_ = 0;
    int roundScore_ = 0;  // the round's score as last seen
    // The mid-round screenshot, once per round (a pause does not start a new round).
    bool roundShot_ = false;
    int roundFrames_ = 0;
};
