/*
 * Offers one reward per calendar day from a row of day buttons and pays it in diamonds.
 * judgeDailyReward decides whether the panel is due and stores the offered day in PageData; it has
 * to run before openOver, because addDay reads that value to enable a button. A press goes to
 * onMenuClick, which books and saves the reward at once and then starts a flying diamond. When the
 * diamond lands, flyDaimond refreshes the counter and leaves for the level bag scene; backMenu
 * leaves the same way without paying.
 */
#include "game/screens/PageDaily.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions/ActionCall.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionRepeat.h"
#include "engine/actions/ActionScale.h"
#include "engine/actions/ActionSequence.h"
#include "game/app/PageFlow.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageLevelBag.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_localtime.h"
#include "qvos/core/qv_log.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvPlayer.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Vec2;

constexpr const char* kPanelPicture = "p3-01.png1";
constexpr const char* kClosePicture = "p3-10.png1";
constexpr const char* kCheckPicture = "p3-09.png1";
constexpr const char* kDecorationPicture = "p3-11.png1";
constexpr const char* kHintPicture = "p17-06.png";
constexpr const char* kDiamondPicture = "p2-03-01.png";
constexpr const char* kDiamondParticle = "particle/daimond.plist";
constexpr const char* kAmountFont = "fonts/j-32.fnt";
constexpr const char* kClaimSound = "music/gold.wav";

// Drawing order inside the panel.
constexpr int kButtonZOrder = 2;
// The amount and the hint share one level above the buttons, and the check mark lies over both.
constexpr int kAmountZOrder = 3;
constexpr int kHintZOrder = 3;
constexpr int kCheckZOrder = 4;
// The flying diamond in the screen layer, above the panel.
constexpr int kDiamondZOrder = 1;

const engine::Color4B kDimColour{125, 125, 125, 125};
// Where the check mark and the amount sit, from the day button's centre.
const Vec2 kCheckOffset{10.f, -8.f};
const Vec2 kAmountOffset{10.f, -15.f};
// The diamond lands left of the counter, over the bar's diamond picture.
constexpr float kLandingLeftOfLabel = 50.f;

// Held in a function so that it is constructed on first use, whatever the start-up order of other
// statics. today and setClock share it through the returned reference.
std::function<DailyDay()>& clockSlot() {
    static std::function<DailyDay()> clock;
    return clock;
}

// The look of a day button: the open picture for a claimed or offered day, the muted one
// for the others.
std::string dayPicture(int day, bool open) {
    // Picture numbers run one ahead of the days: day 3 gives p3-04.png1 when open and
    // p3-04-01.png1 when muted.
    return qv_format(open ? "p3-%02d.png1" : "p3-%02d-01.png1", day + 1);
}

bool isClaimed(const PageData* data, int index) {
    return data->dailyClaimed[index] == 1;
}

// The hint's pulse: it pops up, beats twice and vanishes, over and over.
engine::Action* hintPulse() {
    using engine::ScaleTo;
    // One round lasts 1.7 s and ends at scale 0, the scale addHint starts from, so the loop has no
    // jump.
    return engine::RepeatForever::create(engine::Sequence::create(
        ScaleTo::create(0.35f, 1.2f), ScaleTo::create(0.25f, 1.f), ScaleTo::create(0.25f, 1.2f),
        ScaleTo::create(0.25f, 1.f), ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.35f, 0.f)));
}

}  // namespace

DailyDay PageDaily::today() {
    if (clockSlot()) {
        return clockSlot()();
    }
    const QvTimeLocal now = qv_timeGetLocal(false);
    return DailyDay{now.year, now.month, now.day};
}

// Passing an empty function brings back the device's local date, since today tests the slot before
// calling it.
void PageDaily::setClock(std::function<DailyDay()> clock) {
    clockSlot() = std::move(clock);
}

bool PageDaily::judgeDailyReward() {
    PageData* data = PageData::getInstance();
    if (data->dailyShown) {
        return false;
    }
    const DailyDay now = today();
    // The date is only compared for equality, so skipped days do not break the cycle: after
    // claiming days 1 to 3 and staying away a week, the player is offered day 4.
    if (data->dailyYear == now.year && data->dailyMonth == now.month &&
        data->dailyDate == now.day) {
        return false;
    }
    // Counts the claimed days at the start of the week, which is also the zero-based index of the
    // next one. Flags 1, 1, 1, 0 give 3, which offers day 4; the counts 0 and kDayCount fall
    // through to the restart.
    int firstOpen = 0;
    while (firstOpen < kDayCount && isClaimed(data, firstOpen)) {
        ++firstOpen;
    }
    if (firstOpen > 0 && firstOpen < kDayCount) {
        data->dailyOffer = firstOpen;
        return true;
    }
    // A finished week, or a cycle whose first day is still open, starts again from day 1.
    std::fill(std::begin(data->dailyClaimed), std::end(data->dailyClaimed), 0);
    // Saved now, so the restarted week holds even if the player closes the panel without claiming.
    data->save();
    data->dailyOffer = 0;
    return true;
}

void PageDaily::openOver(QvScene* scene) {
    if (!scene) {
        return;
    }
    PageDaily* daily = create();
    if (!daily) {
        return;
    }
    scene->addChild(daily, kOverlayZOrder);
    touchLayer* catcher = touchLayer::create();
    if (catcher) {
        // The catcher passes its touches to the panel's layer, whose touchBegin accepts each one.
        catcher->setDelegator(daily);
        scene->addChild(catcher, kTouchLayerZOrder);
    }
}

PageDaily* PageDaily::create() {
    auto* daily = new PageDaily();
    return engine::autoreleaseIfInitialised(daily, daily->init());
}

bool PageDaily::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The amounts must be in place before addPanel runs, because addDay prints them on the
    // buttons.
    std::copy(std::begin(kRewards), std::end(kRewards), std::begin(reward));
    // Set before the bar is created, since BoardLayer reads curScreen to choose its slide delay.
    PageData::getInstance()->curScreen = PageData::kDailyScreen;
    currencyBar = BoardLayer::create();
    if (currencyBar) {
        addChild(currencyBar);
    }
    addDecoration();
    addPanel();
    return true;
}

void PageDaily::addDecoration() {
    engine::LayerColor* dim = engine::LayerColor::create(kDimColour);
    if (!dim) {
        return;
    }
    // Placed below the bar and the panel; the decoration is a child of the dimming layer and so
    // stays behind them too.
    addChild(dim, -1);
    QvSprite* decoration = QvSprite::create(kDecorationPicture);
    // The sprite's own position is its resting place; it is remembered before the sprite is moved
    // above the visible top, and the drop ends there.
    const Vec2 place = decoration->getPosition();
    decoration->setPosition(place.x,
                            qv_vsY() + qv_vsHeight() + decoration->getContentSize().height / 2.f);
    decoration->runAction(engine::Sequence::create(engine::DelayTime::create(kDecorationDelay),
                                                   engine::MoveTo::create(kDecorationDrop, place)));
    dim->addChild(decoration);
}

void PageDaily::addPanel() {
    panel = engine::Layer::create();
    addChild(panel);
    QvSprite* picture = QvSprite::create(kPanelPicture);
    panel->addChild(picture);

    closeButton_ = QvMenu::createWithImage(kClosePicture, "", "");
    if (closeButton_) {
        qv_gatePositionRelateTo(kPanelPicture, picture, kClosePicture, closeButton_);
        // The shift is applied on top of the position the layout call has just set, so it must
        // follow that call.
        if (qv_vsHeight() / qv_vsWidth() > kTallScreenRatio) {
            closeButton_->setPositionX(closeButton_->getPositionX() - kTallScreenCloseShift);
        }
        closeButton_->setMenuCallback([this](QvMenu* pressed) { backMenu(pressed); });
        panel->addChild(closeButton_, kButtonZOrder);
        PageData::menuAction(closeButton_, 0.f);
    }
    for (int day = 1; day <= kDayCount; ++day) {
        addDay(picture, day);
    }
    // The hint comes after the day buttons because addHint looks up the button of day 1 by its
    // tag.
    if (PageData::getInstance()->dailyTipPending) {
        addHint();
    }
    PageData::layerAction(panel, 1);
}

// A claimed day gets the open picture and a check mark, the offered day the open picture and an
// enabled button, and other days a muted, disabled one. With days 1 to 3 claimed and dailyOffer 3,
// only day 4 can be pressed. The amount is printed in all three cases.
void PageDaily::addDay(engine::Node* panelPicture, int day) {
    const PageData* data = PageData::getInstance();
    const int index = day - 1;
    const bool claimed = isClaimed(data, index);
    const bool offered = !claimed && index == data->dailyOffer;
    const std::string name = dayPicture(day, claimed || offered);
    QvMenu* button = QvMenu::createWithImage(name, "", "");
    if (!button) {
        return;
    }
    const Vec2 place = qv_gatePositionRelateTo(kPanelPicture, panelPicture, name, button);
    button->setTag(day);
    button->setMenuCallback([this](QvMenu* pressed) { onMenuClick(pressed); });
    button->setEnabled(offered);
    panel->addChild(button, kButtonZOrder);
    if (claimed) {
        QvSprite* check = QvSprite::create(kCheckPicture);
        check->setPosition(place + kCheckOffset);
        panel->addChild(check, kCheckZOrder);
    } else if (offered) {
        PageData::menuAction(button, 0.f);
    }
    QvLabel* amount = QvLabel::createWithBMFont(kAmountFont, std::to_string(reward[index]));
    if (amount) {
        amount->setPosition(place + kAmountOffset);
        panel->addChild(amount, kAmountZOrder);
    }
}

void PageDaily::addHint() {
    engine::Node* firstDay = panel->getChildByTag(1);
    hintSprite = QvSprite::create(kHintPicture);
    // Anchored at its top left corner, so the hint grows down and to the right from the centre of
    // the first day's button.
    hintSprite->setAnchorPoint(Vec2{0.f, 1.f});
    hintSprite->setPosition(firstDay ? firstDay->getPosition() : qv_vsCenter());
    hintSprite->setScale(0.f);
    hintSprite->runAction(hintPulse());
    panel->addChild(hintSprite, kHintZOrder);
}

void PageDaily::onMenuClick(QvMenu* button) {
    const int day = button->getTag();
    PageData* data = PageData::getInstance();
    // A day is paid once per cycle, whoever calls.
    if (day < 1 || day > kDayCount || isClaimed(data, day - 1)) {
        return;
    }
    QvPlayer::getInstance()->playEffect(kClaimSound, false);
    if (data->dailyTipPending) {
        data->dailyTipPending = 0;
        if (hintSprite) {
            hintSprite->removeFromParent();
            hintSprite = nullptr;
        }
    }

    // Blocks a second press while the diamond is still flying.
    button->setEnabled(false);
    const DailyDay now = today();
    // Storing the date makes judgeDailyReward return false for the rest of this day.
    data->dailyYear = now.year;
    data->dailyMonth = now.month;
    data->dailyDate = now.day;
    data->dailyClaimed[day - 1] = 1;
    // The balance stays within what the record keeps, however many weeks are claimed.
    data->diamonds =
        std::min(data->diamonds, SaveRecord::kMaxBalance - reward[day - 1]) + reward[day - 1];
    // Saved before the animation starts, so the reward is kept even if the flight never finishes.
    // The counter shows the old balance until flyDaimond updates it.
    data->save();

    // The flight starts where the button is seen (the panel may still be settling) and ends
    // just left of the currency bar's diamond counter.
    const Vec2 start =
        convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
    // Without a counter to aim at, the diamond stays where it started, but its sequence still runs
    // to the end and the screen still changes.
    Vec2 target = start;
    if (currencyBar && currencyBar->diamondLabel && currencyBar->diamondLabel->getParent()) {
        QvLabel* label = currencyBar->diamondLabel;
        const Vec2 onScreen = label->getParent()->convertToWorldSpace(label->getPosition());
        target = convertToNodeSpace(Vec2{onScreen.x - kLandingLeftOfLabel, onScreen.y});
    }

    QvSprite* diamond = QvSprite::create(kDiamondPicture);
    diamond->setPosition(start);
    diamond->setScale(0.f);
    // The tag carries the day to flyDaimond, which needs it to look up the amount.
    diamond->setTag(day);
    addChild(diamond, kDiamondZOrder);
    diamond->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kDiamondGrow, 1.f), engine::MoveTo::create(kDiamondFlight, target),
        engine::CallFuncN::create([this](engine::Node* flown) { flyDaimond(flown); })));

    if (flyParticle) {
        flyParticle->removeFromParent();
    }
    flyParticle = QvParticle::create(kDiamondParticle);
    if (flyParticle) {
        flyParticle->setPosition(start);
        addChild(flyParticle);
        // The particle waits while the diamond grows, then both move together over the same time
        // and path.
        flyParticle->runAction(
            engine::Sequence::create(engine::DelayTime::create(kDiamondGrow),
                                     engine::MoveTo::create(kDiamondFlight, target)));
    }
}

void PageDaily::flyDaimond(engine::Node* sprite) {
    // Read before the sprite is removed, because removal may release it.
    const int day = sprite->getTag();
    sprite->removeFromParent();
    if (flyParticle) {
        flyParticle->removeFromParent();
        flyParticle = nullptr;
    }
    if (currencyBar && currencyBar->diamondLabel) {
        // The new text is set before the word floats up, as setFlowWord places the word by the
        // label's current width.
        currencyBar->diamondLabel->setString(std::to_string(PageData::getInstance()->diamonds));
        if (day >= 1 && day <= kDayCount) {
            currencyBar->setFlowWord(currencyBar->diamondLabel,
                                     "+" + std::to_string(reward[day - 1]));
        }
    }
    PageFlow::replaceAfterPanel(this, panel, &PageLevelBag::createScene);
}

void PageDaily::backMenu(QvMenu*) {
    PageData* data = PageData::getInstance();
    // The first reward must be claimed before the panel closes. A record that still asks for
    // the hint while day 1 cannot be claimed here would otherwise keep the panel up for good.
    const bool firstRewardOnOffer = !isClaimed(data, 0) && data->dailyOffer == 0;
    if (data->dailyTipPending && firstRewardOnOffer) {
        return;
    }
    // Closing stores no claim date, so this flag is what keeps judgeDailyReward from offering an
    // unclaimed day again.
    data->dailyShown = true;
    PageFlow::replaceAfterPanel(this, panel, &PageLevelBag::createScene);
}

bool PageDaily::touchBegin(engine::Touch*) {
    return true;
}

// A release does nothing, so tapping beside the buttons does not close the panel.
void PageDaily::touchEnd(engine::Touch*) {}
