/*
 * Plays one seed's range of levels and reports a row for each level's first attempt.
 * runBalanceSeed opens the run, starts the application, sets the player's data to the first level
 * and then loops: the watch looks at the running scene, the bot acts, the director plays a frame.
 * The watch tells round and result screens apart by their type and reads the outcome from the
 * shared PageData. It also writes to that data after a final loss, to move the game on to the next
 * level.
 */
#include "BalanceRun.h"

#include <cstdio>
#include <memory>

#include "GameBot.h"
#include "GameRun.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/board/Levels.h"
#include "game/round/PageGame.h"
#include "game/screens/PageOver.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_rand.h"
#include "qvos/ui/QvScene.h"

namespace {

using namespace engine;

constexpr float kFrameDt = 1.f / 60.f;
// Game time one level may take, continue and menus included, before the run counts as stuck.
constexpr int kFramesPerLevel = 60 * 60 * 8;

// Returns the first direct child of the scene that has the wanted type, or null; deeper nodes are
// not searched.
template <class T>
T* screenOf(Node* scene) {
    if (!scene) {
        return nullptr;
    }
    for (Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Watches the screens the bot passes and turns each level's first attempt into a row.
class AttemptWatch {
public:
    AttemptWatch(std::uint32_t seed, std::function<void(const BalanceRow&)> report)
        : seed_(seed), report_(std::move(report)) {}

    // Before each frame. Returns true when a row was reported in it.
    bool look(Node* scene) {
        PageData* data = PageData::getInstance();
        if (PageGame* round = screenOf<PageGame>(scene)) {
            if (!inRound_) {
                startRound(*round, *data);
            }
            const float used =
                usedBefore_ + static_cast<float>(round->round().fullTime) - round->round().timeLeft;
            // The negative start value marks a goal not yet reached, so the first frame at or
            // above the goal fixes the time and later frames leave it alone.
            if (row_.secondsToGoal < 0.f && round->board().score >= row_.goal) {
                row_.secondsToGoal = used;
            }
            usedNow_ = used;
            return false;
        }
        PageOver* over = screenOf<PageOver>(scene);
        if (!over) {
            return false;
        }
        // Leaving the round banks its clock seconds, so a continued round counts on from there.
        // With 60 s banked, a round with fullTime 30 and timeLeft 20 stands at 60 + 30 - 20 = 70.
        if (inRound_) {
            inRound_ = false;
            usedBefore_ = usedNow_;
        }
        // The result screen can stay up for many frames, but an attempt gives one row. A result
        // screen seen before any round gives none.
        if (reported_ || !attempt_) {
            return false;
        }
        if (data->lastWin) {
            finish(*data, true);
            return true;
        }
        // Until finalLossShown is set a continue can still carry the attempt on, so a loss is not
        // reported earlier.
        if (data->finalLossShown) {
            finish(*data, false);
            // On to the next level as if this one had been won: the bot's retry opens the
            // level entry of the current level.
            const int level = row_.level;
            if (level < levels::kLevelCount) {
                // levelUnlocked counts from 0 and curLevel from 1: after a loss on level 7, index
                // 7 opens level 8 and curLevel becomes 8. The last level has no successor and is
                // left as it is.
                data->levelUnlocked[level] = 1;
                data->curLevel = level + 1;
            }
            return true;
        }
        return false;
    }

    int lastLevel() const { return reported_ ? row_.level : 0; }

private:
    void startRound(PageGame& round, const PageData& data) {
        inRound_ = true;
        // A nonzero continueTime during an unreported attempt means that the same attempt goes on,
        // so the row, its goal time and the banked seconds are kept. Anything else starts a new
        // row.
        if (data.continueTime != 0.f && attempt_ && !reported_) {
            ++row_.continues;
            return;
        }
        attempt_ = true;
        reported_ = false;
        row_ = BalanceRow{};
        row_.level = data.curLevel;
        row_.seed = seed_;
        row_.goal = round.board().goalScore;
        for (int i = 0; i < PageData::kPropCount; ++i) {
            row_.propsUsed += data.propTaken[i] != 0 ? 1 : 0;
        }
        usedBefore_ = 0.f;
        usedNow_ = 0.f;
    }

    void finish(const PageData& data, bool won) {
        reported_ = true;
        row_.won = won;
        row_.stars = won ? data.lastStars : 0;
        row_.score = data.lastScore;
        row_.coins = data.coins;
        report_(row_);
    }

    std::uint32_t seed_;
    std::function<void(const BalanceRow&)> report_;
    BalanceRow row_;
    bool inRound_ = false;
    bool attempt_ = false;    // a level's attempt has started
    bool reported_ = false;   // and its row is out
    float usedBefore_ = 0.f;  // clock seconds of the attempt's earlier rounds
    float usedNow_ = 0.f;
};

}  // namespace

const char* BalanceRow::csvHeader() {
    return "level,seed,won,stars,score,goal,seconds_to_goal,props_used,continues,coins";
}

std::string BalanceRow::csv() const {
    char line[160];
    std::snprintf(line, sizeof line, "%d,%u,%d,%d,%d,%d,%.2f,%d,%d,%d", level,
                  static_cast<unsigned>(seed), won ? 1 : 0, stars, score, goal,
                  static_cast<double>(secondsToGoal), propsUsed, continues, coins);
    return line;
}

// The %c after the last number catches trailing text: an exact line converts 10 items, one with a
// tail 11, a short one fewer. The row may be partly filled even when the result is false, so
// callers must not use it then.
bool BalanceRow::fromCsv(const std::string& line, BalanceRow& row) {
    unsigned seed = 0;
    int won = 0;
    char tail = 0;
    if (std::sscanf(line.c_str(), "%d,%u,%d,%d,%d,%d,%f,%d,%d,%d%c", &row.level, &seed, &won,
                    &row.stars, &row.score, &row.goal, &row.secondsToGoal, &row.propsUsed,
                    &row.continues, &row.coins, &tail) != 10) {
        return false;
    }
    row.seed = seed;
    row.won = won != 0;
    return levels::isLevel(row.level);
}

BalanceRunOutcome runBalanceSeed(const BalanceRunSettings& settings,
                                 const std::function<void(const BalanceRow&)>& row) {
    BalanceRunOutcome outcome;
    GameRun::Settings runSettings;
    runSettings.name = "balance-" + std::to_string(settings.seed);
    runSettings.resources = settings.resources;
    runSettings.nullRenderer = true;
    runSettings.readsFrames = false;
    std::unique_ptr<GameRun> run = GameRun::open(runSettings, &outcome.failure);
    if (!run) {
        return outcome;
    }
    Director& director = run->director();

    GameBot::Settings botSettings;
    botSettings.levels = 1 << 30;  // the run ends at the range's last level, not by count
    botSettings.seed = settings.seed;
    GameBot bot(run->view(), director.getRenderer(), botSettings);
    bot.attendTo(run->host());

    auto app = std::make_unique<AppDelegate>();
    if (!app->finishLaunching()) {
        outcome.failure = "the game did not start";
    } else {
        // Seeded after the launch, so draws made during start-up do not change what a seed plays.
        qv_randSeed(settings.seed);
        // A range that starts later opens with the levels before it won.
        PageData* data = PageData::getInstance();
        // A start at level 41 sets entries 0 to 40, which includes the starting level itself.
        for (int level = 1; level <= settings.first; ++level) {
            data->levelUnlocked[level - 1] = 1;
        }
        data->curLevel = settings.first;
        data->curBag = levels::groupOf(settings.first) - 1;
        if (settings.first > 1) {
            data->advanceTipPending = 0;
        }
        AttemptWatch watch(settings.seed, row);
        long long levelStart = 0;
        while (!bot.failed()) {
            // The look comes before the bot's step, so a result is read before the bot can tap its
            // screen away. Each reported row also restarts the level's frame budget, 28800 frames
            // or 8 minutes.
            if (watch.look(director.getRunningScene())) {
                levelStart = bot.frame();
                if (watch.lastLevel() >= settings.last) {
                    outcome.ok = true;
                    break;
                }
            }
            if (bot.frame() - levelStart > kFramesPerLevel) {
                bot.fail("a level took more than " + std::to_string(kFramesPerLevel / 3600) +
                         " minutes of game time");
                break;
            }
            bot.step();
            director.mainLoop(kFrameDt);
        }
        if (!outcome.ok) {
            outcome.failure = bot.failure().empty() ? "the bot stopped" : bot.failure();
        }
        outcome.frames = bot.frame();
    }
    // The application is destroyed while the run it was started in is still open.
    app.reset();
    run->close();
    return outcome;
}
