// The level entry on the real "p6-" sheet, fonts and INI file, stepped at fixed dt and
// tapped through the window: the panel over the still picture of the screen it came from,
// the seven props with their counts, prices and locks, buying with coins and diamonds, the
// start button taking props into the round, the unlock of a prop, the locked-prop notice,
// and the way back to the level selection.

#include "game/screens/PageEnterGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/PageFlow.h"
#include "game/round/FlowWord.h"
#include "game/round/My.h"
#include "game/screens/BoardLayer.h"
#include "qvos/core/qv_data.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Color3B;
using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;

constexpr int kProps = PageEnterGame::kPropCount;
// Tint the tests expect on the button, count and price of a locked prop. White is the untinted
// state that those nodes return to after an unlock.
const Color3B kGrey{150, 150, 150};
const Color3B kWhite{255, 255, 255};

// Puts the entry on top of a scene it can take as the previous screen, and gives the tests helpers
// that press buttons and read back what is shown. Props start unlocked, so a test that needs a
// lock calls lockProp before showEntry builds the page.
class PageEnterGameTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        // The round and the level selection are reached from here: every sheet is known.
        parseEverySheet();
        // By default every prop has been unlocked and seen; tests lock what they need.
        PageData* data = PageData::getInstance();
        // A prop counts as unlocked once its seen value is above its unlock level. Prop 0 unlocks
        // at level 4, so 5 means unlocked and already shown, while 4 means still locked or waiting
        // for its unlock animation.
        for (int i = 0; i < kProps; ++i) {
            data->propUnlockSeen[i] = data->propUnlockLevel[i] + 1;
        }
    }

    // Runs a plain scene named `from` (the screen being left, drawn once), then the entry for
    // `level` over it; the panel has settled when this returns.
    PageEnterGame* showEntry(int level, const char* from = "PageLevelBag", bool settle = true) {
        // The previous scene has to run first, because the entry uses a picture of it as
        // background and picks the fade by its name.
        QvScene* before = QvScene::create();
        before->setSceneName(from);
        harness().runScene(before);
        // The level reaches the page through PageData, so it must be set before createScene builds
        // the level label.
        PageData::getInstance()->curLevel = level;
        PageEnterGame* page = show<PageEnterGame>(PageEnterGame::createScene());
        EXPECT_NE(page, nullptr);
        // Tests that measure times from the moment of entry pass settle = false; otherwise these
        // 0.8 s would already be spent when the page is returned.
        if (settle) {
            stepSeconds(0.8f);
        }
        return page;
    }

    // Puts the seen value back to the unlock level itself, for example 36 for prop 4. The prop
    // stays locked on the page as long as the level after that one has not been opened; if it has,
    // the visit plays the unlock instead.
    static void lockProp(int i) {
        PageData* data = PageData::getInstance();
        data->propUnlockSeen[i] = data->propUnlockLevel[i];
    }

    // Presses a node where it stands on screen. Its position is in its parent's space, so the
    // parent does the conversion, which also takes in the panel's current scale and offset. The
    // extra step lets the effects of the press begin before the test looks. A null node ends this
    // helper but not the calling test.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        harness().step();
    }

    // The texts of the words floating in `node` right now.
    static std::vector<std::string> floatingWords(const engine::Node* node) {
        // Purchases and the start button create these words, and the result keeps the order
        // childrenOf gives. Words without a label are skipped.
        std::vector<std::string> words;
        for (FlowWord* word : childrenOf<FlowWord>(node)) {
            if (word->getLabel()) {
                words.push_back(word->getLabel()->getString());
            }
        }
        return words;
    }

    // Compares against the frame in the cache, so the sheet holding it must have been parsed,
    // which SetUp does.
    static bool shows(const QvSprite* sprite, const std::string& frame) {
        return sprite->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }

    // Builds the frame name of a prop's picture. Prop numbers start at 0 but the sheet's prop
    // pictures start at 04, so prop 0 with look "01" gives "p6-04-01.png1" and prop 6 with look
    // "02" gives "p6-10-02.png1".
    static std::string propPicture(int i, const char* look) {
        char name[32];
        std::snprintf(name, sizeof name, "p6-%02d-%s.png1", i + 4, look);
        return name;
    }

    // Collects the message boxes the host was asked to show, in call order, with the first two
    // arguments joined by a bar. A box with an empty first argument and the text "Out of Diamond"
    // reads "|Out of Diamond".
    static std::vector<std::string> boxes(const RecordingHost& host) {
        std::vector<std::string> texts;
        for (const auto& call : host.calls) {
            if (call.method == "doMsgBoxOnGL") {
                texts.push_back(call.args[0] + "|" + call.args[1]);
            }
        }
        return texts;
    }
};

// [SECTION] Build

TEST_F(PageEnterGameTest, PanelShowsTheLevelAndEveryPropWithCountPriceAndLook) {
    PageData* data = PageData::getInstance();
    // Covers an empty stock, a single item and a two-digit count, on locked and unlocked props
    // alike.
    const int counts[kProps] = {3, 0, 12, 0, 1, 0, 0};
    for (int i = 0; i < kProps; ++i) {
        data->propCount[i] = counts[i];
    }
    lockProp(5);
    lockProp(6);
    PageEnterGame* page = showEntry(30);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(data->curScreen, 4);
    EXPECT_TRUE(page->inputEnabled);
    ASSERT_NE(page->currencyBar, nullptr);
    EXPECT_EQ(page->currencyBar->getParent(), page);
    ASSERT_NE(page->panel, nullptr);
    EXPECT_EQ(page->panel->getParent(), page);
    // The panel has to rest at the origin with scale 1, because the same numbers then serve as
    // panel positions and as screen positions.
    EXPECT_EQ(page->panel->getPosition(), Vec2::ZERO) << "the panel has not settled";
    EXPECT_FLOAT_EQ(page->panel->getScale(), 1.f);

    // Checked up front because the expected values further down are computed from these same
    // entries, so an absent one would spoil both sides of the comparison.
    for (const char* key : {"Enter等级fnt", "Enter锁fnt", "Enter锁offs"}) {
        EXPECT_FALSE(My::istr(key).empty()) << key << " is missing from qv.ini";
    }
    // The panel picture stands at its design place; what is on it keeps its place on the
    // panel as drawn, however the visible area stretches the design.
    QvSprite* board = page->getPanelPicture();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), page->panel);
    EXPECT_EQ(board->getPosition(), qv_gateGetPositionOfPng1InScreen("p6-02.png1"));
    // Gives the place of a named picture relative to the panel picture as it really stands, not
    // its absolute design place. The two can differ when the visible area is not the design size.
    auto onPanel = [board](const std::string& name) {
        return qv_gatePositionRelateTo("p6-02.png1", board, name, nullptr);
    };
    QvMenu* close = page->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), page->panel);
    EXPECT_EQ(close->getPosition(), onPanel("p6-01.png1"));
    QvSprite* plate = page->getLevelPlate();
    EXPECT_EQ(plate->getPosition(), onPanel("p6-03.png1"));

    // The level number is written with the 64-point font, styled by its record.
    const My::FontRecord level = My::IFnt("Enter等级fnt");
    QvLabel* number = page->getLevelLabel();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "30");
    EXPECT_EQ(number->getAnchorPoint(), (Vec2{0.f, 0.5f}));
    // With the anchor at the left middle, the number grows to the right from a fixed point, so
    // one, two and three digits begin at the same place beside the plate.
    EXPECT_EQ(number->getPosition(), plate->getPosition() + Vec2(static_cast<float>(level.x),
                                                                 static_cast<float>(level.y)));
    // The record holds a wanted size and the font is drawn at 64 points, so a size of 48 would
    // give a scale of 0.75.
    EXPECT_FLOAT_EQ(number->getScale(), level.size / 64.f);
    EXPECT_EQ(number->getColor(),
              (Color3B{static_cast<uint8_t>(level.r), static_cast<uint8_t>(level.g),
                       static_cast<uint8_t>(level.b)}));

    QvMenu* start = page->getStartButton();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getTag(), PageEnterGame::kStartTag);
    EXPECT_EQ(start->getPosition(), onPanel("p6-11.png1"));

    // The button's tag carries the lock state: an unlocked prop i has tag i + 1, a locked one has
    // 100 + i. Prop 4 is therefore 5 when open, and prop 5 is 105 when locked. The factor is the
    // share of the button's width by which the count label is shifted left.
    struct Expected {
        int tag;
        const char* price;
        float factor;
        bool locked;
    };
    const Expected expected[kProps] = {{1, "100", 0.8f, false}, {2, "300", 0.8f, false},
                                       {3, "500", 0.8f, false}, {4, "700", 0.8f, false},
                                       {5, "1", 0.76f, false},  {105, "1", 0.76f, true},
                                       {106, "1", 0.76f, true}};
    const int prices[kProps] = {100, 300, 500, 700, 1, 1, 1};
    const My::FontRecord small = My::IFnt("Enter锁fnt");
    const Color3B styled{static_cast<uint8_t>(small.r), static_cast<uint8_t>(small.g),
                         static_cast<uint8_t>(small.b)};
    const std::string offsets = My::istr("Enter锁offs");
    // The entry is text of the form "x,y". The first atof stops at the comma and the second begins
    // right after it.
    const Vec2 lockOffset(std::atof(offsets.c_str()),
                          std::atof(offsets.c_str() + offsets.find(',') + 1));
    for (int i = 0; i < kProps; ++i) {
        SCOPED_TRACE("prop " + std::to_string(i));
        const Expected& e = expected[i];
        EXPECT_EQ(page->propPrice[i], prices[i]);
        QvMenu* button = page->getPropButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), e.tag);
        char name[32];
        std::snprintf(name, sizeof name, "p6-%02d.png1", i + 4);
        const Vec2 at = onPanel(name);
        EXPECT_EQ(button->getPosition(), at);
        EXPECT_EQ(button->getColor(), e.locked ? kGrey : kWhite);

        auto* count = dynamic_cast<QvLabel*>(page->panel->getChildByTag(10 + i));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count, page->getCountLabel(i));
        // A freshly built label has no space after the plus sign, while a label rewritten after a
        // purchase or a start does, as in "+ 1". The tests rely on both spellings.
        EXPECT_EQ(count->getString(), "+" + std::to_string(counts[i]));
        EXPECT_EQ(count->getLocalZOrder(), 1);
        // The count sits left of the button by a share of its width, then moves by the offset in
        // the font record. A button 100 wide at x 400 with factor 0.8 gives 320 plus small.x.
        EXPECT_EQ(
            count->getPosition(),
            (Vec2{at.x - e.factor * button->getContentSize().width + small.x, at.y + small.y}));
        EXPECT_FLOAT_EQ(count->getScale(), small.size / 32.f);
        // Grey replaces the colour from the record on a locked prop, so the styled colour is
        // expected on the open ones.
        EXPECT_EQ(count->getColor(), e.locked ? kGrey : styled);

        QvLabel* price = page->getPriceLabel(i);
        EXPECT_EQ(price->getString(), e.price);
        EXPECT_EQ(price->getPosition(), (Vec2{at.x + 10.f, at.y}));
        EXPECT_EQ(price->getLocalZOrder(), 1);
        EXPECT_EQ(price->getColor(), e.locked ? kGrey : kWhite);

        const std::string look = propPicture(i, e.locked ? "02" : "01");
        QvSprite* picture = page->getPropPicture(i);
        EXPECT_TRUE(shows(picture, look));
        EXPECT_EQ(picture->getPosition(), onPanel(look));

        QvSprite* lock = page->getLock(i);
        // An open prop has no lock node at all, so getLock returns null for it; the tests use that
        // as the sign of an unlocked prop.
        EXPECT_EQ(lock != nullptr, e.locked);
        if (lock) {
            EXPECT_EQ(lock->getParent(), page->panel);
            EXPECT_EQ(lock->getLocalZOrder(), 1);
            // The anchor is at the top middle, so the lock hangs from that point and its rotation
            // swings the lower end.
            EXPECT_EQ(lock->getAnchorPoint(), (Vec2{0.5f, 1.f}));
            EXPECT_EQ(lock->getPosition(), picture->getPosition() + lockOffset);
        }
    }
    EXPECT_TRUE(boxes(host).empty()) << "a picture or font of the screen could not be found";
}

TEST_F(PageEnterGameTest, LocksSwingAndButtonsBreathe) {
    lockProp(6);
    PageEnterGame* page = showEntry(30, "PageLevelBag", false);
    QvSprite* lock = page->getLock(6);
    ASSERT_NE(lock, nullptr);
    struct Probe {
        float at;  // seconds after the screen was entered
        float rotation;
    };
    // The swing repeats every 2 s: out to 20 degrees at 0.5 s, through upright at 1 s, to -20 at
    // 1.5 s and upright again at 2 s. The times count from entry, so the page is shown without
    // settling.
    const Probe probes[] = {{0.5f, 20.f}, {1.f, 0.f}, {1.5f, -20.f}, {2.f, 0.f}, {2.5f, 20.f}};
    float now = 0.f;
    for (const Probe& p : probes) {
        // Probe times are absolute, so the loop advances by the difference to the previous one,
        // half a second each time.
        stepSeconds(p.at - now);
        now = p.at;
        EXPECT_NEAR(lock->getRotation(), p.rotation, 1.f) << "at " << p.at << " s";
    }
    // Breathing from the start: squashed at 1 s, back at 2 s; now (2.5 s) half way again.
    for (engine::Node* button : {static_cast<engine::Node*>(page->getCloseButton()),
                                 static_cast<engine::Node*>(page->getStartButton()),
                                 static_cast<engine::Node*>(page->getPropButton(0))}) {
        // Width and height move in opposite directions by the same amount, here 3.5 percent wider
        // and 3.5 percent lower.
        EXPECT_NEAR(button->getScaleX(), 1.035f, 3e-3f);
        EXPECT_NEAR(button->getScaleY(), 0.965f, 3e-3f);
    }
}

TEST_F(PageEnterGameTest, StillPictureOfThePreviousScreenFadesOnlyOverTheLevelSelection) {
    struct Case {
        const char* from;
        int opacityAfterOneSecond;
    };
    // Coming from the level selection, the picture drops from 255 to 125 within one second. Coming
    // from another screen, here "PageOver", it keeps full opacity.
    const Case cases[] = {{"PageLevelBag", 125}, {"PageOver", 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        PageEnterGame* page = showEntry(3, c.from, false);
        EXPECT_EQ(page->getPreviousSceneName(), c.from);
        QvSprite* background = page->getBackground();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getParent(), page);
        EXPECT_EQ(background->getLocalZOrder(), -100);
        ASSERT_NE(background->getTexture(), nullptr);
        // Read back at half resolution and spread over the visible width.
        EXPECT_FLOAT_EQ(background->getScale(),
                        qv_vsWidth() / background->getTexture()->getContentSize().width);
        stepSeconds(0.5f);
        if (c.opacityAfterOneSecond != 255) {
            // Half way through the fade a steady drop gives (255 + 125) / 2 = 190, and the bounds
            // leave room for frame rounding around it.
            EXPECT_GT(background->getOpacity(), 150);
            EXPECT_LT(background->getOpacity(), 230);
        }
        // Goes slightly past one second, to 1.05 s, so the fade has certainly ended before the
        // exact value is compared.
        stepSeconds(0.55f);
        EXPECT_EQ(background->getOpacity(), c.opacityAfterOneSecond);
    }
}

// [SECTION] Buying

TEST_F(PageEnterGameTest, NineDiamondsBuyNineThenTheTenthSaysOutOfDiamond) {
    PageData* data = PageData::getInstance();
    data->diamonds = 9;
    PageEnterGame* page = showEntry(40);
    for (int press = 1; press <= 9; ++press) {
        tapNode(page->getPropButton(4));
        // Asserts rather than expects, because each press builds on the previous one and a single
        // miss would make the rest of the loop meaningless.
        ASSERT_EQ(data->diamonds, 9 - press);
        ASSERT_EQ(data->propCount[4], press);
    }
    EXPECT_TRUE(boxes(host).empty());
    EXPECT_EQ(page->currencyBar->diamondLabel->getString(), "0");
    tapNode(page->getPropButton(4));
    // The tenth press finds no diamond left. It brings up one box and changes neither the balance
    // nor the count, in memory and in the stored record.
    EXPECT_EQ(boxes(host), (std::vector<std::string>{"|Out of Diamond"}));
    EXPECT_EQ(data->diamonds, 0);
    EXPECT_EQ(data->propCount[4], 9);
    EXPECT_EQ(page->getCountLabel(4)->getString(), "+ 9");
    const SaveRecord stored = storedRecord();
    EXPECT_EQ(stored.diamonds, 0);
    EXPECT_EQ(stored.propCount[4], 9);
    // Every press clicked, the refused one too.
    EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav"), 10);
}

TEST_F(PageEnterGameTest, TooFewCoinsBuyNothingAndSayNothing) {
    PageData* data = PageData::getInstance();
    data->coins = 10;
    PageEnterGame* page = showEntry(12);
    tapNode(page->getPropButton(0));
    // Gives a late box or floating word time to appear, so that the empty lists below mean
    // something. Unlike a lack of diamonds, a lack of coins is refused without a message.
    stepSeconds(0.1f);
    EXPECT_EQ(data->coins, 10);
    EXPECT_EQ(data->propCount[0], 0);
    EXPECT_EQ(page->currencyBar->coinLabel->getString(), "10");
    EXPECT_EQ(page->getCountLabel(0)->getString(), "+0");
    EXPECT_TRUE(boxes(host).empty());
    EXPECT_TRUE(floatingWords(page->currencyBar).empty());
    EXPECT_TRUE(floatingWords(page).empty());
}

TEST_F(PageEnterGameTest, ACoinPurchaseShowsBothChangesAndIsSavedAtOnce) {
    PageData* data = PageData::getInstance();
    data->coins = 150;
    PageEnterGame* page = showEntry(12);
    QvLabel* count = page->getCountLabel(0);
    EXPECT_EQ(count->getString(), "+0");
    tapNode(page->getPropButton(0));
    EXPECT_EQ(data->coins, 50);
    EXPECT_EQ(data->propCount[0], 1);
    EXPECT_EQ(page->currencyBar->coinLabel->getString(), "50");
    // The two changes float in different parents: the price paid belongs to the currency bar, the
    // gained prop to the page.
    EXPECT_EQ(floatingWords(page->currencyBar), (std::vector<std::string>{"-100"}));
    EXPECT_EQ(count->getString(), "+ 1");
    EXPECT_EQ(floatingWords(page), (std::vector<std::string>{"+1"}));
    // The word starts at the count label's place on screen.
    const std::vector<FlowWord*> words = childrenOf<FlowWord>(page);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0]->getLocalZOrder(), 10);
    // The count label lives in the panel's space and the word in that of its FlowWord, so both are
    // brought to world space before they are compared.
    const Vec2 label = page->panel->convertToWorldSpace(count->getPosition());
    const Vec2 word = words[0]->convertToWorldSpace(words[0]->getLabel()->getPosition());
    EXPECT_NEAR(word.x, label.x, 1e-3f);
    EXPECT_NEAR(word.y, label.y, 1.f);  // has risen for one frame

    harness().step();             // the save is written
    // Dropping both singletons makes the check read what was really stored instead of values still
    // held in memory. The data pointer must not be used after this line.
    PageData::destroyInstance();  // what a new start of the game would find
    engine::UserDefault::destroyInstance();
    const SaveRecord stored = storedRecord();
    EXPECT_EQ(stored.coins, 50);
    EXPECT_EQ(stored.propCount[0], 1);
}

// [SECTION] Start

TEST_F(PageEnterGameTest, StartTakesOneOfEachOwnedPropThenTheRoundFollows) {
    PageData* data = PageData::getInstance();
    // Owned props lose one each and become taken, so 2 turns into 1 and 1 into 0. Every taken flag
    // starts at 1 to show that the start also clears the flag of a prop with no stock.
    const int before[kProps] = {2, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < kProps; ++i) {
        data->propCount[i] = before[i];
        data->propTaken[i] = 1;  // left from an earlier round
    }
    // Leftovers of an earlier round, which must be back at zero once the new round is running.
    data->lastScore = 900;
    data->continueTime = 42.f;
    PageEnterGame* page = showEntry(20);
    tapNode(page->getStartButton());  // one frame after the press
    const int after[kProps] = {1, 0, 0, 0, 0, 0, 0};
    const int taken[kProps] = {1, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < kProps; ++i) {
        EXPECT_EQ(data->propCount[i], after[i]) << "prop " << i;
        EXPECT_EQ(data->propTaken[i], taken[i]) << "prop " << i;
    }
    EXPECT_EQ(page->getCountLabel(0)->getString(), "+ 1");
    EXPECT_EQ(page->getCountLabel(2)->getString(), "+ 0");
    EXPECT_EQ(floatingWords(page), (std::vector<std::string>{"-1", "-1"}));
    // One sparkle per prop taken, flying from beside its button to the start button.
    const std::vector<QvParticle*> sparks = childrenOf<QvParticle>(page);
    ASSERT_EQ(sparks.size(), 2u);
    QvMenu* first = page->getPropButton(0);
    // The flight begins left of the button and ends at the start button, so one frame after the
    // press the sparkle must lie strictly between the two.
    EXPECT_GT(sparks[0]->getPositionX(),
              first->getPositionX() - 1.37f * first->getContentSize().width);
    EXPECT_LT(sparks[0]->getPositionX(), page->getStartButton()->getPositionX());

    stepSeconds(0.4f);  // 25 frames after the press
    EXPECT_EQ(childrenOf<QvParticle>(page).size(), 2u);
    EXPECT_FALSE(PageFlow::isChangePending(page));
    // Six more frames lead from 25 to 31, just past the 30 frames, or 0.5 s, that the sparkles
    // need. The change of screen is requested when they land, not at the press.
    stepSeconds(0.1f);  // 31: the sparkles have landed, the panel hides
    EXPECT_TRUE(childrenOf<QvParticle>(page).empty());
    EXPECT_TRUE(PageFlow::isChangePending(page));

    // A second press while the panel hides takes nothing more.
    tapNode(page->getStartButton());  // 33
    EXPECT_EQ(data->propCount[0], 1);
    const SaveRecord stored = storedRecord();  // 34
    EXPECT_EQ(stored.propCount[0], 1);
    EXPECT_EQ(stored.propCount[2], 0);

    // The round 0.5 s + 0.8 s (78 frames) after the press, fresh.
    stepSeconds(0.7f);  // 76
    EXPECT_STREQ(runningSceneName(), "PageEnterGame");
    stepSeconds(0.1f);  // 82
    EXPECT_STREQ(runningSceneName(), "PageGame");
    EXPECT_EQ(data->lastScore, 0);
    EXPECT_EQ(data->continueTime, 0.f);
}

TEST_F(PageEnterGameTest, StartWithoutPropsHidesAtOnceAndRoundFollowsAfterThePanel) {
    PageData* data = PageData::getInstance();
    data->propTaken[3] = 1;
    PageEnterGame* page = showEntry(20);
    // No prop is owned, so there is no sparkle flight to wait for and the change is already
    // pending one frame after the press.
    tapNode(page->getStartButton());
    EXPECT_TRUE(PageFlow::isChangePending(page));
    EXPECT_TRUE(childrenOf<QvParticle>(page).empty());
    EXPECT_EQ(data->propTaken[3], 0);
    // The hide starts by swelling the panel, so a scale above 1 this early shows that it is
    // running.
    EXPECT_GT(page->panel->getScale(), 1.f) << "the panel's hide has not begun";
    // The hide lasts 0.8 s, or 48 frames. The press has used one frame, so this step ends at 43,
    // before the change, and the next one at 49, after it.
    stepSeconds(0.7f);
    EXPECT_STREQ(runningSceneName(), "PageEnterGame");
    stepSeconds(0.1f);
    EXPECT_STREQ(runningSceneName(), "PageGame");
}

// [SECTION] Unlocks and locked props

TEST_F(PageEnterGameTest, FirstVisitAfterTheLevelIsPassedUnlocksThePropOnce) {
    PageData* data = PageData::getInstance();
    for (int i = 0; i < kProps; ++i) {
        lockProp(i);
    }
    for (int level = 1; level <= 5; ++level) {
        // The array is indexed from 0, so level 5 is entry 4. A prop unlocks when the level after
        // its unlock level is open, which for prop 0, with unlock level 4, is level 5.
        data->levelUnlocked[level - 1] = 1;  // level 4 won: level 5 opened
    }
    PageEnterGame* page = showEntry(5, "PageLevelBag", false);
    QvMenu* button = page->getPropButton(0);
    EXPECT_EQ(button->getTag(), 100);
    // Input is off from the first frame although the overlay comes a second later. Otherwise the
    // player could leave or buy in that gap.
    EXPECT_FALSE(page->inputEnabled);
    ASSERT_NE(page->getLock(0), nullptr);
    EXPECT_TRUE(childrenOf<engine::LayerColor>(page).empty());

    // Close does nothing while the unlock is due or running.
    stepSeconds(0.9f);
    tapNode(page->getCloseButton());
    EXPECT_FALSE(PageFlow::isChangePending(page));

    stepSeconds(0.15f);  // 1 s: the overlay with its notice and the prop
    const std::vector<engine::LayerColor*> overlays = childrenOf<engine::LayerColor>(page);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]->getLocalZOrder(), 200);
    EXPECT_EQ(overlays[0]->getColor(), (Color3B{125, 125, 125}));
    EXPECT_EQ(overlays[0]->getOpacity(), 125);
    // The notice is the first child and the prop's picture the second; the checks below depend on
    // that order.
    const std::vector<QvSprite*> pieces = childrenOf<QvSprite>(overlays[0]);
    ASSERT_EQ(pieces.size(), 2u);
    const Vec2 centre = qv_vsCenter();
    EXPECT_EQ(pieces[0]->getPosition(), (Vec2{centre.x + 50.f, centre.y}));
    EXPECT_TRUE(shows(pieces[1], propPicture(0, "01")));
    // The picture stands left of the notice with a gap of 10. With the centre at 480, a notice 400
    // wide and a picture 100 wide, its x is 530 - 200 - 50 - 10 = 270.
    EXPECT_FLOAT_EQ(pieces[1]->getPositionX(), centre.x + 50.f -
                                                   pieces[0]->getContentSize().width / 2.f -
                                                   pieces[1]->getContentSize().width / 2.f - 10.f);
    stepSeconds(1.1f);  // 2.2 s: blinking
    EXPECT_LT(pieces[0]->getOpacity(), 255);
    stepSeconds(0.72f);  // 2.92 s: leaving, not yet seen
    // The seen value changes after the overlay has gone, not when the animation begins, so until
    // then the unlock still counts as due.
    EXPECT_EQ(data->propUnlockSeen[0], 4);
    EXPECT_LT(pieces[0]->getPositionY(), centre.y);
    stepSeconds(0.15f);  // 3.07 s: the overlay is gone and the unlock is saved
    EXPECT_TRUE(childrenOf<engine::LayerColor>(page).empty());
    EXPECT_EQ(data->propUnlockSeen[0], 5);
    EXPECT_EQ(storedRecord().propUnlockSeen[0], 5);
    EXPECT_FALSE(page->inputEnabled);

    stepSeconds(0.3f);  // 3.35 s: the burst over the prop
    const std::vector<QvParticle*> bursts = childrenOf<QvParticle>(page->panel);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 3);
    EXPECT_EQ(bursts[0]->getPosition(), page->getPropPicture(0)->getPosition());
    stepSeconds(0.75f);  // 4.1 s: the lock bursts
    ASSERT_NE(page->getLock(0), nullptr);
    // The lock swells before it is removed, and getLock keeps returning it until then.
    EXPECT_GT(page->getLock(0)->getScale(), 1.f);
    stepSeconds(0.25f);  // 4.35 s: the lock is gone, the prop is back
    // Removing the lock, switching the tag from 100 to 1 and enabling input belong together: from
    // here on a tap on the prop is a purchase.
    EXPECT_EQ(page->getLock(0), nullptr);
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_TRUE(page->inputEnabled);
    EXPECT_TRUE(shows(page->getPropPicture(0), propPicture(0, "01")));
    // The picture has already changed to its open look but is still dark, and is brightening
    // towards white.
    EXPECT_LT(page->getPropPicture(0)->getColor().r, 200);
    stepSeconds(0.85f);
    // The list mixes a menu, a sprite and a label, so the casts give its elements one common type.
    for (engine::Node* node :
         {static_cast<engine::Node*>(button), static_cast<engine::Node*>(page->getPropPicture(0)),
          static_cast<engine::Node*>(page->getPriceLabel(0))}) {
        EXPECT_EQ(node->getColor(), kWhite);
    }
    // Only prop 0's level was passed.
    for (int i = 1; i < kProps; ++i) {
        EXPECT_EQ(page->getPropButton(i)->getTag(), 100 + i);
        EXPECT_EQ(data->propUnlockSeen[i], data->propUnlockLevel[i]);
    }

    // The next visit shows it unlocked, without animation.
    page = showEntry(5, "PageLevelBag", false);
    EXPECT_TRUE(page->inputEnabled);
    EXPECT_EQ(page->getPropButton(0)->getTag(), 1);
    EXPECT_EQ(page->getLock(0), nullptr);
    // Waits beyond the one second after which an unlock overlay would appear.
    stepSeconds(1.5f);
    EXPECT_TRUE(childrenOf<engine::LayerColor>(page).empty());
}

TEST_F(PageEnterGameTest, SeveralPropsUnlockOnOneVisit) {
    PageData* data = PageData::getInstance();
    for (int i = 0; i < kProps; ++i) {
        lockProp(i);
    }
    for (int level = 1; level <= 18; ++level) {
        data->levelUnlocked[level - 1] = 1;  // past the levels of props 0, 1 and 2
    }
    PageEnterGame* page = showEntry(18, "PageLevelBag", false);
    stepSeconds(1.05f);
    // The unlocks run side by side, one overlay per prop, so three props take no longer than one.
    EXPECT_EQ(childrenOf<engine::LayerColor>(page).size(), 3u);
    stepSeconds(3.5f);
    EXPECT_TRUE(page->inputEnabled);
    // The first three values are one above their unlock levels 4, 10 and 17. The others still
    // equal their unlock levels; prop 3, for example, needs level 27 to be open, and the levels
    // here end at 18.
    const int seen[kProps] = {5, 11, 18, 26, 36, 47, 59};
    const SaveRecord stored = storedRecord();
    for (int i = 0; i < kProps; ++i) {
        SCOPED_TRACE("prop " + std::to_string(i));
        const bool unlocked = i < 3;
        EXPECT_EQ(data->propUnlockSeen[i], seen[i]);
        EXPECT_EQ(stored.propUnlockSeen[i], seen[i]);
        EXPECT_EQ(page->getPropButton(i)->getTag(), unlocked ? i + 1 : i + 100);
        EXPECT_EQ(page->getLock(i) == nullptr, unlocked);
    }
}

TEST_F(PageEnterGameTest, LockedPropShowsOneNoticeThatComesAndGoes) {
    PageData* data = PageData::getInstance();
    // Five diamonds would cover the price of 1, so when nothing is bought it is because of the
    // lock and not for lack of money.
    data->diamonds = 5;
    lockProp(4);
    PageEnterGame* page = showEntry(30);
    // Counts by tag, because getChildByTag returns a single match and would hide a second notice.
    auto notices = [page] {
        int n = 0;
        for (engine::Node* child : page->panel->getChildren()) {
            n += child->getTag() == PageEnterGame::kLockNoticeTag;
        }
        return n;
    };
    tapNode(page->getPropButton(4));
    auto* notice = dynamic_cast<QvSprite*>(page->panel->getChildByTag(50));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLocalZOrder(), 10);
    const Vec2 centre = qv_vsCenter();
    const float height = notice->getContentSize().height;
    // One frame after the tap the notice is still almost invisible and well above the centre, from
    // where it drops into place.
    EXPECT_LT(notice->getOpacity(), 30);
    EXPECT_GT(notice->getPositionY(), centre.y + 2.5f * height);
    tapNode(page->getPropButton(4));
    EXPECT_EQ(notices(), 1);
    // Fetched again because the second tap may have put a new notice in place of the first, which
    // would leave the old pointer stale.
    notice = dynamic_cast<QvSprite*>(page->panel->getChildByTag(50));
    stepSeconds(0.3f);
    EXPECT_EQ(notice->getPosition(), centre);
    EXPECT_EQ(notice->getOpacity(), 255);
    stepSeconds(1.2f);  // blinking
    EXPECT_LT(notice->getOpacity(), 255);
    // This brings the time since the second tap to about 2.35 s, by when the notice has removed
    // itself.
    stepSeconds(0.85f);
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(data->diamonds, 5);
    EXPECT_EQ(data->propCount[4], 0);
    EXPECT_TRUE(boxes(host).empty());
}

// [SECTION] Leaving

TEST_F(PageEnterGameTest, CloseReturnsToTheLevelSelectionAfterThePanel) {
    PageEnterGame* page = showEntry(7);
    tapNode(page->getCloseButton());
    EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/menu.wav"), 1);
    // Nothing is bought once the screen is leaving.
    PageData::getInstance()->coins = 1000;
    tapNode(page->getPropButton(0));
    EXPECT_EQ(PageData::getInstance()->propCount[0], 0);
    // Both taps and this step together stay just under the 0.8 s the panel needs to hide, and the
    // next 0.1 s goes past it.
    stepSeconds(0.7f);
    EXPECT_STREQ(runningSceneName(), "PageEnterGame");
    stepSeconds(0.1f);
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");
}

}  // namespace
