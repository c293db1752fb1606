#include "GameBot.h"

#include "ChildOf.h"
#include "Taps.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "game/round/PageGame.h"
#include "game/screens/PageDaily.h"
#include "game/screens/PageEnterGame.h"
#include "game/screens/PageLevelBag.h"
#include "game/screens/PageMain.h"
#include "game/screens/PageOver.h"
#include "game/screens/PagePause.h"
#include "game/state/PageData.h"
#include "hosts/common/QvDesktopHost.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvPageView.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Node;
using engine::Vec2;

// A screen counts as settled when the button to press has not moved for this many frames,
// and no sooner than 1.5 s after the screen came up: by then its entrance is over (the
// balance bar of the level entry blinks in last, by 1.45 s).
constexpr int kRestingFrames = 12;
constexpr int kMinViewFrames = 90;
// A screen whose button has not come to rest after this long never will.
constexpr int kSettleLimit = 60 * 20;
// A press that changed nothing is repeated after this long, a few times, then the run fails.
constexpr int kPressRetryFrames = 60 * 4;
constexpr int kPressRetries = 3;
// The round: the mid-round screenshot this long into play; the one pause a run makes comes
// a little later.
constexpr int kRoundShotFrames = 60 * 2;
constexpr int kPauseFrames = 60 * 3;
// Wait between buying a prop and pressing start, so the purchase shows.
constexpr int kAfterPurchaseFrames = 30;

// The first button with `tag` below `root`, depth first.
QvMenu* findButton(Node* root, int tag) {
    if (!root) {
        return nullptr;
    }
    for (Node* child : root->getChildren()) {
        if (auto* button = dynamic_cast<QvMenu*>(child); button && button->getTag() == tag) {
            return button;
        }
        if (QvMenu* found = findButton(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

bool shownOnScreen(Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

const char* sceneName(Node* scene) {
    auto* qv = dynamic_cast<QvScene*>(scene);
    return qv ? qv->getSceneName() : "";
}

// The result screen's three panels, told apart by their buttons.
std::string resultView(PageOver* over) {
    if (!over || !over->panel) {
        return "";
    }
    if (PageData::getInstance()->lastWin) {
        return "PageOver-won";
    }
    if (over->panel->getChildByTag(PageOver::kContinueTag)) {
        return "PageOver-lost";
    }
    return PageData::getInstance()->finalLossShown ? "PageOver-gameover" : "";
}

}  // namespace

GameBot::GameBot(engine::GLView* view, engine::Renderer& renderer, Settings settings)
    : view_(view), renderer_(renderer), settings_(std::move(settings)), random_(settings_.seed) {}

void GameBot::attendTo(QvDesktopHost& host) {
    host.setOverlayHook(
        [this](const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer) {
            if (dialog.kind == QvDesktopHost::DialogKind::MessageBox) {
                fail("message box \"" + dialog.title + "\": " + dialog.text);
            }
            answer(false);
        });
    host.setAdsAvailable(false, false);
}

void GameBot::fail(const std::string& why) {
    if (failure_.empty()) {
        failure_ = why;
        std::printf("frame %d: FAILED: %s\n", frame_, why.c_str());
    }
}

void GameBot::step() {
    if (finished_ || failed()) {
        return;
    }
    ++frame_;
    Node* scene = engine::Director::getInstance().getRunningScene();
    std::string name = sceneName(scene);
    // Screens that share a scene are told apart by what it holds.
    if (name == "PageLevelBag") {
        auto* levels = childOf<PageLevelBag>(scene);
        if (childOf<PageDaily>(scene)) {
            name = "PageDaily";
        } else if (levels && levels->levelLayer) {
            name = "PageLevelBag-grid";
        } else if (!levels || !levels->pageView) {
            name.clear();
        }
    } else if (name == "PageOver") {
        name = resultView(childOf<PageOver>(scene));
    }
    if (scene != viewScene_ || name != viewName_) {
        enterView(scene, name);
    }
    ++viewFrames_;
    if (name.empty()) {
        // A transition or a screen between panels: nothing to press.
        if (viewFrames_ > kSettleLimit) {
            fail("no screen came up for " + std::to_string(kSettleLimit / 60) + " s");
        }
        return;
    }
    if (name == "PageMain") {
        pressWhenSettled(findButton(childOf<PageMain>(scene), PageMain::kHelpTag));
    } else if (name == "PageDaily" || name == "PageLevelBag" || name == "PageLevelBag-grid") {
        actOnLevels(scene);
    } else if (name == "PageEnterGame") {
        actOnEntry(scene);
    } else if (name == "PageGame") {
        playRound(scene);
    } else if (name == "PagePause") {
        auto* pause = childOf<PagePause>(scene);
        pressWhenSettled(pause ? pause->getButton(PagePause::kResumeTag) : nullptr);
    } else {
        actOnResult(scene);
    }
}

void GameBot::enterView(Node* scene, const std::string& name) {
    if (name == "PageGame" && viewName_ != "PagePause") {
        roundShot_ = false;
        roundFrames_ = 0;
    }
    viewScene_ = scene;
    viewName_ = name;
    viewFrames_ = 0;
    viewShot_ = false;
    pressedAt_ = -1;
    presses_ = 0;
    purchaseAt_ = -1;
    watched_ = nullptr;
    restingFrames_ = 0;
}

bool GameBot::settled(Node* target) {
    if (!target || !shownOnScreen(target)) {
        watched_ = nullptr;
        restingFrames_ = 0;
        return false;
    }
    // A button that grows in place (from scale 0) keeps its anchor still while it is not yet
    // there to press, and one that breathes for ever never stops changing size, its centre
    // moving when the anchor is at an edge. So it is the anchor that has to rest, while the
    // button is at least half its size.
    const engine::Size& size = target->getContentSize();
    const Vec2 anchor = target->getAnchorPoint();
    const Vec2 centre = target->getNodeToWorldTransform().apply(
        Vec2{anchor.x * size.width, anchor.y * size.height});
    const bool growing =
        std::fabs(target->getScaleX()) < 0.5f || std::fabs(target->getScaleY()) < 0.5f;
    if (target != watched_ || growing || std::fabs(centre.x - lastCentre_.x) > 0.5f ||
        std::fabs(centre.y - lastCentre_.y) > 0.5f) {
        watched_ = target;
        lastCentre_ = centre;
        restingFrames_ = 0;
        return false;
    }
    ++restingFrames_;
    // The main menu's buttons come in one after another; the help button is not the last.
    const int minFrames = viewName_ == "PageMain"
                              ? static_cast<int>(PageMain::kButtonsArrive * 60.f)
                              : kMinViewFrames;
    return restingFrames_ >= kRestingFrames && viewFrames_ >= minFrames;
}

bool GameBot::waitSettled(Node* target) {
    if (settled(target)) {
        return true;
    }
    if (viewFrames_ > kSettleLimit) {
        fail(viewName_ + " never settled");
    }
    return false;
}

namespace {

// The first label under `node` that has a bitmap font named but none loaded: its text is not
// on the screen.
const engine::Label* labelWithoutFont(const Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) {
        if (!label->getBMFontFilePath().empty() && label->getFontAtlas() == nullptr) {
            return label;
        }
    }
    for (const Node* child : node->getChildren()) {
        if (const engine::Label* found = labelWithoutFont(child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void GameBot::screenshot(const std::string& name) {
    if (Node* scene = engine::Director::getInstance().getRunningScene()) {
        if (const engine::Label* label = labelWithoutFont(scene)) {
            fail("the label \"" + label->getString() + "\" on " + name + " is not shown: its font " +
                 label->getBMFontFilePath() + " did not load");
        }
    }
    if (settings_.outDir.empty()) {
        return;
    }
    char file[64];
    std::snprintf(file, sizeof file, "%02d-%s.png", shots_ + 1, name.c_str());
    const std::string path = settings_.outDir + "/" + file;
    engine::Image image;
    if (!renderer_.readPixels(image) || !image.saveToFile(path)) {
        fail("cannot write the screenshot " + path);
        return;
    }
    ++shots_;
    std::printf("frame %d: screenshot %s\n", frame_, file);
}

bool GameBot::pressWhenSettled(Node* target) {
    if (pressedAt_ >= 0) {
        // Pressed already: the screen is on its way out, unless the press was lost.
        if (viewFrames_ - pressedAt_ < kPressRetryFrames) {
            return false;
        }
        if (presses_ > kPressRetries) {
            fail("pressing on " + viewName_ + " changes nothing");
            return false;
        }
    }
    if (!waitSettled(target)) {
        return false;
    }
    if (!viewShot_) {
        viewShot_ = true;
        screenshot(viewName_);
        if (failed()) {
            return false;
        }
    }
    // The main menu goes on with a tap anywhere off its buttons.
    pressAt(viewName_ == "PageMain" ? qv_vsAt(0.5f, 0.5f) : worldCentre(target));
    return true;
}

void GameBot::pressAt(const Vec2& design) {
    tapAt(view_, design);
    pressedAt_ = viewFrames_;
    ++presses_;
}

void GameBot::actOnLevels(Node* scene) {
    auto* levels = childOf<PageLevelBag>(scene);
    PageData* data = PageData::getInstance();
    if (viewName_ == "PageDaily") {
        auto* daily = childOf<PageDaily>(scene);
        Node* day =
            daily && daily->panel ? daily->panel->getChildByTag(data->dailyOffer + 1) : nullptr;
        if (pressWhenSettled(day)) {
            std::printf("daily reward: day %d claimed, %d diamonds\n", data->dailyOffer + 1,
                        PageDaily::kRewards[data->dailyOffer]);
        }
    } else if (viewName_ == "PageLevelBag") {
        pressWhenSettled(
            findButton(levels->pageView->getPage(levels->currentPage), levels->currentPage + 1));
    } else {
        // The next level: the last one open in the bag on show.
        const int first = PageLevelBag::kLevelsPerBag * levels->currentPage;
        int next = 1;
        for (int k = 1; k <= PageLevelBag::kLevelsPerBag; ++k) {
            if (data->levelUnlocked[first + k - 1] == 1) {
                next = k;
            }
        }
        if (pressWhenSettled(findButton(levels->levelLayer, next))) {
            std::printf("level %d chosen\n", first + next);
        }
    }
}

void GameBot::actOnEntry(Node* scene) {
    auto* entry = childOf<PageEnterGame>(scene);
    Node* start = entry && entry->inputEnabled ? entry->getStartButton() : nullptr;
    PageData* data = PageData::getInstance();
    if (!viewShot_) {
        if (!waitSettled(start)) {
            return;
        }
        viewShot_ = true;
        screenshot(viewName_);
        // Now and then one prop, when the player can afford it: the first four cost coins,
        // the others diamonds, of which enough stay for a continue.
        if (random_() % 2 == 0) {
            const int first = static_cast<int>(random_() % PageEnterGame::kPropCount);
            for (int k = 0; k < PageEnterGame::kPropCount; ++k) {
                const int i = (first + k) % PageEnterGame::kPropCount;
                QvMenu* prop = entry->getPropButton(i);
                const bool diamonds = i >= PageEnterGame::kCoinProps;
                const int spare =
                    diamonds ? data->diamonds - PageOver::kContinuePrice : data->coins;
                if (prop && prop->getTag() == i + 1 && entry->propPrice[i] <= spare) {
                    std::printf("level %d: prop %d bought for %d %s\n", data->curLevel, i + 1,
                                entry->propPrice[i], diamonds ? "diamond(s)" : "coins");
                    tapAt(view_, worldCentre(prop));
                    purchaseAt_ = viewFrames_;
                    return;
                }
            }
        }
    }
    if (purchaseAt_ >= 0 && viewFrames_ - purchaseAt_ < kAfterPurchaseFrames) {
        return;
    }
    const bool first = pressedAt_ < 0;
    if (pressWhenSettled(start) && first) {
        std::printf("level %d: start\n", data->curLevel);
    }
}

void GameBot::playRound(Node* scene) {
    auto* round = childOf<PageGame>(scene);
    if (!round) {
        return;
    }
    player_.play(view_, round, frame_);
    roundScore_ = round->board().score;
    // Counted while the board runs: past the countdown, before the end.
    if (round->board().halted || round->round().hasEnded()) {
        return;
    }
    ++roundFrames_;
    if (!roundShot_ && roundFrames_ >= kRoundShotFrames) {
        roundShot_ = true;
        screenshot("PageGame");
    }
    if (!paused_ && roundFrames_ >= kPauseFrames && !round->board().tutorial &&
        !round->touchRules().advanceTipPending()) {
        paused_ = true;
        std::printf("level %d: paused\n", PageData::getInstance()->curLevel);
        tapAt(view_, worldCentre(round->getButton(1)));
    }
}

void GameBot::actOnResult(Node* scene) {
    auto* over = childOf<PageOver>(scene);
    PageData* data = PageData::getInstance();
    if (viewName_ == "PageOver-won") {
        Node* next = over->panel->getChildByTag(PageOver::kNextTag);
        if (!viewShot_) {
            if (!waitSettled(next)) {
                return;
            }
            ++wins_;
            std::printf("level %d: won, %d star%s, score %d\n", data->curLevel, data->lastStars,
                        data->lastStars == 1 ? "" : "s", data->lastScore);
            viewShot_ = true;
            screenshot(viewName_);
            if (results() >= settings_.levels) {
                finished_ = true;
                return;
            }
        }
        pressWhenSettled(next);
    } else if (viewName_ == "PageOver-lost") {
        const bool buy = !continueBought_ && data->diamonds >= PageOver::kContinuePrice;
        Node* button =
            over->panel->getChildByTag(buy ? PageOver::kContinueTag : PageOver::kGiveUpTag);
        const bool first = pressedAt_ < 0;
        if (pressWhenSettled(button) && first) {
            std::printf("level %d: lost, score %d (%s)\n", data->curLevel, roundScore_,
                        data->endReason == 1 ? "time ran out" : "board full");
            if (buy) {
                continueBought_ = true;
                std::printf("level %d: continue bought for %d diamonds\n", data->curLevel,
                            PageOver::kContinuePrice);
            } else {
                std::printf("level %d: continue declined\n", data->curLevel);
            }
        }
    } else {
        Node* retry = over->panel->getChildByTag(PageOver::kGameOverRetryTag);
        if (!viewShot_) {
            if (!waitSettled(retry)) {
                return;
            }
            ++losses_;
            std::printf("level %d: game over\n", data->curLevel);
            viewShot_ = true;
            screenshot(viewName_);
            if (results() >= settings_.levels) {
                finished_ = true;
                return;
            }
        }
        pressWhenSettled(retry);
    }
}
