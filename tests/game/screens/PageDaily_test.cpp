// The daily reward panel over a running scene, on the real "p2-", "p3-" and "p17-" pictures,
// stepped at fixed dt with a clock the tests set: the daily check's rules, the panel's build
// for each state of the cycle, the new player's hint, claiming (balance, date and flags in the
// store, the flight to the currency bar, the scene change), closing, the touch catcher, and
// records whose date cannot exist.

#include "game/screens/PageDaily.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MenuScreenFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/app/TouchLayer.h"
#include "game/round/FlowWord.h"
#include "game/screens/BoardLayer.h"
#include "game/screens/PageLevelBag.h"
#include "game/state/PageData.h"
#include "qvos/core/qv_data.h"
#include "qvos/ui/QvLabel.h"
#include "qvos/ui/QvMenu.h"
#include "qvos/ui/QvParticle.h"
#include "qvos/ui/QvScene.h"
#include "qvos/ui/QvSprite.h"
#include "qvos/ui/qv_gate.h"
#include "qvos/ui/qv_screen.h"

namespace {

using engine::Vec2;
using Kind = engine::NullAudioBackend::Call::Kind;
using Flags = std::vector<int>;

// Diamonds paid for days 1 to 7, indexed by day minus one: day 4 pays kAmounts[3] = 15. A whole
// cycle pays 98.
const int kAmounts[7] = {3, 7, 11, 15, 17, 20, 25};

// Gives each test a settable date, direct control of the claim state in PageData, and a host scene
// to open the panel over. The panel is built from PageData as it stands, so the state, including
// dailyOffer, has to be in place before openPanel().
class PageDailyTest : public MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        for (const char* sheet : {"p2.plist", "p3.plist", "p4.plist", "p17-2.plist"}) {
            qv_gateParsePlist(sheet);
        }
        // The lambda reads today_ on each call, so a later setToday() takes effect without
        // installing the clock again.
        PageDaily::setClock([this] { return today_; });
    }
    void TearDown() override {
        // The installed lambda holds a pointer to this fixture, so it is replaced by an empty
        // function before the fixture goes away.
        PageDaily::setClock({});
        MenuScreenFixture::TearDown();
    }

    void setToday(int year, int month, int day) { today_ = DailyDay{year, month, day}; }

    // Changes PageData in memory only: a test that needs the state in the store calls save()
    // itself. dailyOffer and dailyShown stay as they were. `claimed` must hold seven entries, as
    // at() throws on a shorter list.
    static void setState(const Flags& claimed, DailyDay last) {
        PageData* data = PageData::getInstance();
        for (int i = 0; i < 7; ++i) {
            data->dailyClaimed[i] = claimed.at(i);
        }
        data->dailyYear = last.year;
        data->dailyMonth = last.month;
        data->dailyDate = last.day;
    }

    // Copies the array into a vector so that a whole week can be compared, and printed on failure,
    // as one value.
    static Flags claimedFlags(const SaveRecord& record) {
        return Flags(std::begin(record.dailyClaimed), std::end(record.dailyClaimed));
    }

    // A running scene standing in for the level selection, newest for the buttons, with
    // the panel opened over it after the frame that lets it enter.
    PageDaily* openPanel() {
        QvScene* scene = QvScene::create();
        scene->setSceneName("Host");
        scene->addChild(engine::Layer::create());
        // The host scene runs and is the newest before the panel is opened over it, the same order
        // as when a player opens it from a screen.
        harness().runScene(scene);
        qv_setNewestSceneForMenu(scene);
        // A plain pointer that keeps nothing alive: it is good only until another scene replaces
        // this one.
        host_scene = scene;
        PageDaily::openOver(scene);
        // This frame already counts towards the panel's timings; tests that check exact times
        // subtract it.
        harness().step();
        return screenOf<PageDaily>(scene);
    }

    // Day buttons carry their day number, 1 to 7, as tag inside `panel`. The result is null when
    // there is no such child or it is not a QvMenu.
    static QvMenu* dayButton(PageDaily* daily, int day) {
        return dynamic_cast<QvMenu*>(daily->panel->getChildByTag(day));
    }

    // Whether the button's look is the sheet frame `name`.
    static bool shows(QvMenu* button, const std::string& name) {
        // Pictures of one sheet share a texture, so the same texture alone proves nothing: the
        // rectangle inside it must match too.
        auto* look = dynamic_cast<engine::Sprite*>(button->getNormalNode());
        QvSprite* picture = QvSprite::create(name);
        return look && picture->getTexture() && look->getTexture() == picture->getTexture() &&
               look->getTextureRect() == picture->getTextureRect();
    }

    // Where the panel puts a picture: the panel picture's place on screen, plus the distance
    // between the two on the artists' canvas (the panel keeps its shape on wide screens).
    static Vec2 onPanel(const std::string& picture) {
        // Only the panel picture is placed by the screen rules; the others keep their canvas
        // distance from it. A picture 100 units left of the panel picture on the canvas is
        // expected 100 units left of it on screen.
        return qv_gateGetPositionOfPng1InScreen("p3-01.png1") + qv_positionOfPng1InPack(picture) -
               qv_positionOfPng1InPack("p3-01.png1");
    }

    // Where a claimed diamond lands: left of the bar's diamond counter, on screen.
    static Vec2 landing(PageDaily* daily) {
        QvLabel* label = daily->currencyBar->diamondLabel;
        // The label's position is relative to its holder in the bar, hence the conversion. The
        // result is right only once the bar has stopped sliding, so callers wait for that first.
        const Vec2 onScreen = label->getParent()->convertToWorldSpace(label->getPosition());
        return onScreen - Vec2{50.f, 0.f};
    }

    // The panel has settled and the currency bar has arrived.
    void waitForPanel() { stepSeconds(1.f); }

    // Claims the offered day with a tap and lets the flight and the scene change run.
    void claimOffered(PageDaily* daily) {
        waitForPanel();
        // dailyOffer counts from 0 and the button tags from 1. The offer must still stand when
        // this is read, so it is looked up before the tap.
        QvMenu* button = dayButton(daily, PageData::getInstance()->dailyOffer + 1);
        // An ASSERT in a helper leaves only the helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_NE(button, nullptr);
        // Once at rest the panel sits at the origin at full scale, so a button's position in the
        // panel is also its place on screen.
        harness().tap(button->getPosition());
        // 0.9 s for the flight and 0.85 s for the scene change, which comes 0.8 s after the
        // arrival. The panel's scene has then been replaced, so `daily` must not be used after
        // this call.
        stepSeconds(0.9f + 0.85f);
    }

    // The date the clock gives until a test calls setToday().
    DailyDay today_{2026, 3, 1};
    QvScene* host_scene = nullptr;
};

TEST_F(PageDailyTest, TheDailyCheckFollowsTheCycleAndTheDateOfTheLastClaim) {
    struct Case {
        const char* label;
        bool dailyShown;
        Flags claimed;
        DailyDay last;
        DailyDay today;
        bool opens;
        int offer;           // when it opens
        Flags claimedAfter;  // as stored afterwards (all 0 when the cycle restarts)
        bool restartsCycle;  // and saves
    };
    const Flags none{0, 0, 0, 0, 0, 0, 0};
    const Flags two{1, 1, 0, 0, 0, 0, 0};
    const Flags all{1, 1, 1, 1, 1, 1, 1};
    const Flags gap{0, 1, 1, 0, 0, 0, 0};
    // The order of the rules shows in the rows: a closed panel stays closed whatever the date,
    // then a claim dated today blocks, and any other date opens, even an earlier one. The offer is
    // the first unclaimed day: flags 1, 1, 0 give index 2, the third day. A full week, or an
    // unclaimed first day, clears all flags and offers index 0.
    const Case cases[] = {
        {"closed since the start", true, two, {2026, 3, 1}, {2026, 3, 2}, false, 0, two, false},
        {"claimed today", false, two, {2026, 3, 2}, {2026, 3, 2}, false, 0, two, false},
        {"next day", false, two, {2026, 3, 1}, {2026, 3, 2}, true, 2, two, false},
        {"days missed", false, two, {2026, 3, 1}, {2026, 3, 9}, true, 2, two, false},
        {"same day, other month", false, two, {2026, 2, 2}, {2026, 3, 2}, true, 2, two, false},
        {"same day, other year", false, two, {2025, 3, 2}, {2026, 3, 2}, true, 2, two, false},
        {"clock moved back a day", false, two, {2026, 3, 5}, {2026, 3, 4}, true, 2, two, false},
        {"week complete", false, all, {2026, 3, 7}, {2026, 3, 8}, true, 0, none, true},
        {"first day open, later ones set",
         false,
         gap,
         {2026, 3, 7},
         {2026, 3, 8},
         true,
         0,
         none,
         true},
        {"new player", false, none, {0, 0, 0}, {2026, 3, 1}, true, 0, none, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a freshly loaded PageData, so no flag or pending save from the
        // case before leaks in.
        PageData::destroyInstance();
        PageData* data = PageData::getInstance();
        setState(c.claimed, c.last);
        data->dailyShown = c.dailyShown;
        // No case offers index 6, so finding 6 afterwards proves that a refused check left the
        // offer alone.
        data->dailyOffer = 6;
        data->save();
        // Lets the save requested above finish. Were it still pending, savePending below would be
        // true in every case and say nothing about the check itself.
        harness().step();
        setToday(c.today.year, c.today.month, c.today.day);

        EXPECT_EQ(PageDaily::judgeDailyReward(), c.opens);
        EXPECT_EQ(data->dailyOffer, c.opens ? c.offer : 6);
        // A save is expected only when the cycle restarts. That includes the new player, whose
        // flags were all 0 to begin with.
        EXPECT_EQ(data->savePending, c.restartsCycle);
        EXPECT_EQ(claimedFlags(storedRecord()), c.claimedAfter);
    }
}

TEST_F(PageDailyTest, ClaimsOnFollowingDatesWalkTheCycleAndTheEighthStartsItAgain) {
    // No claim on 3, 4 or 8 March: missed days do not reset the cycle.
    const DailyDay dates[] = {{2026, 3, 1}, {2026, 3, 2}, {2026, 3, 5},  {2026, 3, 6},
                              {2026, 3, 7}, {2026, 3, 9}, {2026, 3, 10}, {2026, 3, 11}};
    // The running total starts from the new player's balance, so the test does not depend on what
    // that is.
    int diamonds = PageData::getInstance()->diamonds;
    for (int k = 0; k < 8; ++k) {
        const DailyDay& date = dates[k];
        SCOPED_TRACE("claim on " + std::to_string(date.day) + " March");
        setToday(date.year, date.month, date.day);
        // The check has to run for each date: it sets the dailyOffer from which the panel is
        // built.
        ASSERT_TRUE(PageDaily::judgeDailyReward());
        PageData* data = PageData::getInstance();
        // Wraps after seven claims: k = 6 gives day 7 and k = 7 gives day 1 again.
        const int day = k % 7 + 1;
        EXPECT_EQ(data->dailyOffer, day - 1);
        claimOffered(openPanel());
        EXPECT_STREQ(runningSceneName(), "PageLevelBag");

        // The eighth claim pays day 1's 3 diamonds once more, so the eight claims together add 98
        // + 3 = 101.
        diamonds += kAmounts[day - 1];
        const SaveRecord stored = storedRecord();
        EXPECT_EQ(stored.diamonds, diamonds);
        EXPECT_EQ(stored.dailyClaimed[day - 1], 1);
        EXPECT_EQ(stored.dailyDate, date.day);
        // Claimed today: the next entry the same day shows nothing.
        EXPECT_FALSE(PageDaily::judgeDailyReward());
    }
    const SaveRecord stored = storedRecord();
    // The eighth check cleared the full week before its claim, so only day 1 is set and not eight
    // claims' worth of flags.
    EXPECT_EQ(claimedFlags(stored), (Flags{1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PageDailyTest, ThePanelTicksClaimedDaysOffersOneAndMutesTheRest) {
    struct Case {
        const char* label;
        Flags claimed;
        int offer;
        int enabledDay;  // 0: none
    };
    // An offer alone does not enable a day; its flag must still be 0. In the third case the offer
    // is index 2, but day 3 is already claimed, so no button is enabled.
    const Case cases[] = {
        {"third day on offer", {1, 1, 0, 0, 0, 0, 0}, 2, 3},
        {"first day on offer", {0, 0, 0, 0, 0, 0, 0}, 0, 1},
        // Opened with the daily button after today's claim: nothing left to claim.
        {"claimed today", {1, 1, 1, 0, 0, 0, 0}, 2, 0},
        {"week complete", {1, 1, 1, 1, 1, 1, 1}, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PageData* data = PageData::getInstance();
        // Keeps the new player's hint out of the panel, which is another test's subject.
        data->dailyTipPending = 0;
        setState(c.claimed, {2026, 3, 1});
        data->dailyOffer = c.offer;
        PageDaily* daily = openPanel();
        ASSERT_NE(daily, nullptr);
        std::vector<QvSprite*> checks;
        for (QvSprite* sprite : childrenOf<QvSprite>(daily->panel)) {
            // Check marks have no tag; their z order of 4 tells them from the panel's other
            // sprites.
            if (sprite->getLocalZOrder() == 4) {
                checks.push_back(sprite);
            }
        }
        // The amount labels have no tag either and are matched to the days by their order among
        // the children, so the count must be exactly seven.
        std::vector<QvLabel*> amounts = childrenOf<QvLabel>(daily->panel);
        ASSERT_EQ(amounts.size(), 7u);
        size_t tick = 0;
        for (int day = 1; day <= 7; ++day) {
            SCOPED_TRACE("day " + std::to_string(day));
            QvMenu* button = dayButton(daily, day);
            ASSERT_NE(button, nullptr);
            const bool claimed = c.claimed[day - 1] == 1;
            // A claimed day keeps its full picture although its button is disabled; only days
            // still to come are muted. Day 3 shows "p3-04.png1" when open and "p3-04-01.png1" when
            // muted.
            const bool open = claimed || day == c.enabledDay;
            const std::string picture =
                "p3-0" + std::to_string(day + 1) + (open ? "" : "-01") + ".png1";
            EXPECT_TRUE(shows(button, picture)) << picture;
            EXPECT_EQ(button->getPosition(), onPanel(picture));
            EXPECT_EQ(button->getLocalZOrder(), 2);
            EXPECT_EQ(button->isEnabled(), day == c.enabledDay);
            const Vec2 place = button->getPosition();
            if (claimed) {
                // Check marks are expected in day order, one for each claimed day. Stopping here
                // when they run out keeps the next line from reading past the end.
                ASSERT_LT(tick, checks.size());
                EXPECT_EQ(checks[tick]->getPosition(), place + Vec2(10.f, -8.f));
                ++tick;
            }
            QvLabel* amount = amounts[day - 1];
            EXPECT_EQ(amount->getString(), std::to_string(kAmounts[day - 1]));
            EXPECT_EQ(amount->getPosition(), place + Vec2(10.f, -15.f));
            EXPECT_EQ(amount->getLocalZOrder(), 3);
            EXPECT_EQ(daily->reward[day - 1], kAmounts[day - 1]);
        }
        // The loop catches a missing mark; this catches one too many.
        EXPECT_EQ(tick, checks.size()) << "a check mark on a day not claimed";
        // Only the offered day breathes: squashed to (1.07, 0.93) a second after the build.
        harness().step(59);
        // The frame run by openPanel() and the 59 above make 60, which is one second.
        for (int day = 1; day <= 7; ++day) {
            const bool breathes = day == c.enabledDay;
            EXPECT_NEAR(dayButton(daily, day)->getScaleX(), breathes ? 1.07f : 1.f, 1e-3f)
                << "day " << day;
        }
        // The close button breathes in step with the offered day, and does so even when no day can
        // be claimed.
        EXPECT_NEAR(daily->getCloseButton()->getScaleY(), 0.93f, 1e-3f);
        EXPECT_TRUE(host.calls.empty()) << "a picture of the panel could not be found";
    }
}

TEST_F(PageDailyTest, TheOverlayDimsTheSceneBringsTheBarAndDropsTheDecoration) {
    PageDaily* daily = openPanel();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->getLocalZOrder(), 2);
    std::vector<touchLayer*> catchers = childrenOf<touchLayer>(host_scene);
    // Exactly one touch catcher, placed in the scene beside the panel and below it, and reporting
    // to the panel.
    ASSERT_EQ(catchers.size(), 1u);
    EXPECT_EQ(catchers[0]->getLocalZOrder(), 0);
    EXPECT_EQ(catchers[0]->getDelegator(), static_cast<touchDelegate*>(daily));
    EXPECT_EQ(PageData::getInstance()->curScreen, 3);
    ASSERT_NE(daily->currencyBar, nullptr);
    EXPECT_EQ(daily->currencyBar->getParent(), daily);

    engine::LayerColor* dim = nullptr;
    for (engine::Node* child : daily->getChildren()) {
        // Keeps the first LayerColor found: once `dim` is set, later children no longer replace
        // it.
        dim = dim ? dim : dynamic_cast<engine::LayerColor*>(child);
    }
    ASSERT_NE(dim, nullptr);
    // The negative order draws the dimming behind the panel's other children while it still covers
    // the scene, as the panel itself is above that scene's layers.
    EXPECT_EQ(dim->getLocalZOrder(), -1);
    EXPECT_EQ(dim->getColor(), (engine::Color3B{125, 125, 125}));
    EXPECT_EQ(dim->getOpacity(), 125);
    std::vector<QvSprite*> decorations = childrenOf<QvSprite>(dim);
    ASSERT_EQ(decorations.size(), 1u);
    QvSprite* decoration = decorations[0];
    const Vec2 place = qv_gateGetPositionOfPng1InScreen("p3-11.png1");
    // Just out of sight: half the decoration's height above the visible top edge.
    const float above = qv_vsY() + qv_vsHeight() + decoration->getContentSize().height / 2.f;
    EXPECT_FLOAT_EQ(decoration->getPositionX(), place.x);
    EXPECT_FLOAT_EQ(decoration->getPositionY(), above);
    // The drop is caught in three moments after openPanel()'s frame: still waiting at 0.55 s,
    // under way at 0.70 s, in place at 0.90 s.
    stepSeconds(0.55f);
    EXPECT_FLOAT_EQ(decoration->getPositionY(), above);
    stepSeconds(0.15f);
    EXPECT_LT(decoration->getPositionY(), above);
    // More than one unit short of its place, so a decoration that jumped there at once would fail.
    EXPECT_GT(decoration->getPositionY(), place.y + 1.f);
    stepSeconds(0.2f);
    EXPECT_NEAR(decoration->getPositionY(), place.y, 1e-3f);

    // The panel has slid in: at rest, full size.
    EXPECT_EQ(daily->panel->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(daily->panel->getScale(), 1.f);
}

TEST_F(PageDailyTest, TheCloseButtonMovesLeftOnTallScreens) {
    struct Case {
        float frameWidth, frameHeight;
        float shift;
    };
    // 1280 x 720 shows 1280 x 720 (0.5625); 1024 x 768 shows 960 x 720 (0.75).
    const Case cases[] = {{1280.f, 720.f, 0.f}, {1024.f, 768.f, 15.f}, {1280.f, 941.f, 0.f}};
    // The third case sits just under the limit: 1280 x 941 is scaled to a visible height of 720,
    // which leaves a width of about 979 and a ratio of about 0.735, so the button does not move.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameWidth) + " x " + std::to_string(c.frameHeight));
        harness().view().setFrameSize(c.frameWidth, c.frameHeight);
        // Set again after the frame size so that the visible area is worked out anew. NO_BORDER
        // takes the larger scale: for 1024 x 768 that is 768 / 720, and 1024 divided by it leaves
        // 960 visible units.
        harness().view().setDesignResolutionSize(1280.f, 720.f,
                                                 engine::ResolutionPolicy::NO_BORDER);
        const bool tall = qv_vsHeight() / qv_vsWidth() > 0.74f;
        // Checks the table itself: a shift may be expected only where the visible area really
        // passes the limit.
        EXPECT_EQ(tall, c.shift > 0.f) << qv_vsHeight() << " / " << qv_vsWidth();
        PageDaily* daily = openPanel();
        QvMenu* close = daily->getCloseButton();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->getParent(), daily->panel);
        EXPECT_EQ(close->getLocalZOrder(), 2);
        EXPECT_TRUE(shows(close, "p3-10.png1"));
        EXPECT_EQ(close->getPosition(), onPanel("p3-10.png1") - Vec2(c.shift, 0.f));
    }
}

TEST_F(PageDailyTest, ANewPlayerIsPointedAtDayOneAndCannotCloseBeforeClaiming) {
    PageData* data = PageData::getInstance();
    // A new record starts with the hint pending and 9 diamonds; the balance of 12 checked below
    // rests on this.
    ASSERT_EQ(data->dailyTipPending, 1);
    ASSERT_EQ(data->diamonds, 9);
    setToday(2026, 3, 1);
    ASSERT_TRUE(PageDaily::judgeDailyReward());
    PageDaily* daily = openPanel();
    ASSERT_NE(daily, nullptr);
    QvSprite* hint = daily->hintSprite;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getParent(), daily->panel);
    EXPECT_EQ(hint->getLocalZOrder(), 3);
    // Anchored at its top left corner, so that corner and not the hint's centre lies on the middle
    // of day 1.
    EXPECT_EQ(hint->getAnchorPoint(), Vec2(0.f, 1.f));
    EXPECT_EQ(hint->getPosition(), dayButton(daily, 1)->getPosition());
    EXPECT_TRUE(dayButton(daily, 1)->isEnabled());
    // Its beat, a second frame after the build: 0.35 s up, four 0.25 s beats, 0.35 s away.
    struct Step {
        float at;
        float scale;
    };
    // Times are counted from the start of the beat: 0.35 s, then steps of 0.25 s up to 1.35 s,
    // then 0.35 s down to nothing at 1.7 s. The last entry, 0.35 s later, shows that the beat
    // repeats.
    const Step beat[] = {{0.35f, 1.2f}, {0.6f, 1.f}, {0.85f, 1.2f}, {1.1f, 1.f},
                         {1.35f, 1.2f}, {1.7f, 0.f}, {2.05f, 1.2f}};
    // The beat started with the frame openPanel ran after the build.
    EXPECT_NEAR(hint->getScale(), 1.2f / 60.f / 0.35f, 1e-4f);
    // One frame of the beat has already passed, so only the remainder is stepped to reach the
    // first time.
    float now = 1.f / 60.f;
    for (const Step& s : beat) {
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        stepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(hint->getScale(), s.scale, 1e-3f);
    }

    // Close does nothing while the first reward waits.
    harness().tap(daily->getCloseButton()->getPosition());
    // Longer than the 0.8 s or so that a close needs to change the scene, so a close that had gone
    // through would show here.
    stepSeconds(1.f);
    EXPECT_FALSE(data->dailyShown);
    EXPECT_STREQ(runningSceneName(), "Host");
    EXPECT_FLOAT_EQ(daily->panel->getScale(), 1.f);

    // Marks the end of the audio log so that only sounds caused by the tap are counted.
    const size_t before = audio().calls().size();
    harness().tap(dayButton(daily, 1)->getPosition());
    EXPECT_EQ(audioCalls(Kind::PlayEffect, "music/gold.wav", before), 1);
    EXPECT_EQ(daily->hintSprite, nullptr);
    // Makes sure the loop below has something to look at; with no sprites it would pass without
    // checking anything.
    EXPECT_TRUE(childrenOf<QvSprite>(daily->panel).size() > 0);
    for (QvSprite* sprite : childrenOf<QvSprite>(daily->panel)) {
        // `hint` is only compared as an address here, never read, since the sprite may be gone
        // after the claim.
        EXPECT_NE(sprite, hint) << "the hint stays after the claim";
    }
    const SaveRecord stored = storedRecord();
    // 9 diamonds at the start and 3 for day 1.
    EXPECT_EQ(stored.diamonds, 12);
    EXPECT_EQ(stored.dailyTipPending, 0);
    EXPECT_EQ(stored.dailyClaimed[0], 1);
    EXPECT_EQ(stored.dailyYear, 2026);
    EXPECT_EQ(stored.dailyMonth, 3);
    EXPECT_EQ(stored.dailyDate, 1);
}

TEST_F(PageDailyTest, AHintLeftOverFromADamagedRecordDoesNotKeepThePanelUp) {
    // The hint still asked for, though day 1 was claimed today: no day can be claimed.
    PageData* data = PageData::getInstance();
    ASSERT_EQ(data->dailyTipPending, 1);
    // Day 1 is both the offered day and already claimed, so no button can be enabled, while the
    // hint is still pending. If the pending hint alone blocked closing, the player could neither
    // claim nor leave.
    setState({1, 0, 0, 0, 0, 0, 0}, {2026, 3, 1});
    setToday(2026, 3, 1);
    data->dailyOffer = 0;
    PageDaily* daily = openPanel();
    ASSERT_NE(daily, nullptr);
    for (int day = 1; day <= 7; ++day) {
        EXPECT_FALSE(dayButton(daily, day)->isEnabled()) << "day " << day;
    }
    waitForPanel();
    harness().tap(daily->getCloseButton()->getPosition());
    // The close is accepted at the tap; the scene change follows about 0.8 s later.
    EXPECT_TRUE(data->dailyShown);
    stepSeconds(0.85f);
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");
}

TEST_F(PageDailyTest, AClaimedDiamondFliesToTheCounterWhichThenShowsTheNewBalance) {
    PageData* data = PageData::getInstance();
    data->dailyTipPending = 0;
    data->diamonds = 100;
    // Three days claimed make day 4 the offer, worth 15, so the balance goes from 100 to 115.
    setState({1, 1, 1, 0, 0, 0, 0}, {2026, 3, 4});
    setToday(2026, 3, 5);
    ASSERT_TRUE(PageDaily::judgeDailyReward());
    PageDaily* daily = openPanel();
    waitForPanel();
    QvMenu* button = dayButton(daily, 4);
    const Vec2 start = button->getPosition();
    // Taken after waitForPanel(), because the counter is still moving with its holder before that.
    const Vec2 target = landing(daily);
    // The checks on the flight are fractions of this distance, so they mean something only if the
    // path is long.
    ASSERT_GT(start.distance(target), 100.f);

    // Pressed and released by hand so that no frame passes between the release and the checks: the
    // diamond must be seen before it starts to grow.
    harness().press(start);
    harness().step();
    harness().release(start);
    EXPECT_FALSE(button->isEnabled());
    // The balance is paid at once, while the counter keeps the old number until the diamond
    // arrives. PageData and the label therefore disagree on purpose during the flight.
    EXPECT_EQ(data->diamonds, 115);
    EXPECT_EQ(daily->currencyBar->diamondLabel->getString(), "100") << "shown on arrival";
    // The day is paid once, even if its button is reached again.
    daily->onMenuClick(button);
    // The direct call goes round the disabled button, so this shows that the handler itself
    // refuses a day already claimed.
    EXPECT_EQ(data->diamonds, 115);
    // The flying diamond carries the day as its tag too, but it is a child of `daily`, not of
    // `panel`, so it cannot be mistaken for the button with tag 4.
    auto* diamond = dynamic_cast<QvSprite*>(daily->getChildByTag(4));
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(diamond->getLocalZOrder(), 1);
    EXPECT_EQ(diamond->getPosition(), start);
    EXPECT_FLOAT_EQ(diamond->getScale(), 0.f);
    QvParticle* trail = daily->flyParticle;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getParent(), daily);
    EXPECT_EQ(trail->getPosition(), start);

    // Grown in place, then on the way with its trail.
    stepSeconds(0.3f);
    EXPECT_NEAR(diamond->getScale(), 1.f, 1e-3f);
    EXPECT_LT(diamond->getPosition().distance(start), 0.5f);
    EXPECT_LT(trail->getPosition().distance(start), 0.5f);
    // 0.85 s after the claim: close to the target but not there, so the counter must still show
    // the old number.
    stepSeconds(0.55f);
    EXPECT_LT(diamond->getPosition().distance(target), start.distance(target) * 0.15f);
    EXPECT_LT(trail->getPosition().distance(target), start.distance(target) * 0.15f);
    EXPECT_EQ(daily->currencyBar->diamondLabel->getString(), "100");

    // Arrived: both gone, the new balance shown, "+15" floating over the counter.
    stepSeconds(0.1f);
    // 0.95 s after the claim. With the check at 0.85 s this brackets the arrival, for which
    // claimOffered() allows 0.9 s.
    EXPECT_EQ(daily->getChildByTag(4), nullptr);
    EXPECT_EQ(daily->flyParticle, nullptr);
    EXPECT_TRUE(childrenOf<QvParticle>(daily).empty());
    EXPECT_EQ(daily->currencyBar->diamondLabel->getString(), "115");
    std::vector<FlowWord*> words = childrenOf<FlowWord>(daily->currencyBar);
    ASSERT_EQ(words.size(), 1u);
    ASSERT_NE(words[0]->getLabel(), nullptr);
    EXPECT_EQ(words[0]->getLabel()->getString(), "+15");

    // The panel hides; 0.8 s after the arrival a new level selection runs.
    EXPECT_STREQ(runningSceneName(), "Host");
    // 1.65 s after the claim the host scene still runs, and 0.1 s later the new one does: the
    // change falls near 0.9 + 0.8 = 1.7 s.
    stepSeconds(0.7f);
    EXPECT_STREQ(runningSceneName(), "Host");
    EXPECT_NEAR(daily->panel->getScale(), 0.f, 1e-3f);
    stepSeconds(0.1f);
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");
}

TEST_F(PageDailyTest, ClosingKeepsTheCheckSilentUntilTheProgramStartsAgain) {
    PageData* data = PageData::getInstance();
    data->dailyTipPending = 0;
    setState({1, 1, 0, 0, 0, 0, 0}, {2026, 3, 1});
    data->save();
    // Finishes the save first, so that savePending below can only be true if closing asked for
    // another one.
    harness().step();
    setToday(2026, 3, 2);
    ASSERT_TRUE(PageDaily::judgeDailyReward());
    PageDaily* daily = openPanel();
    waitForPanel();
    harness().tap(daily->getCloseButton()->getPosition());
    EXPECT_TRUE(data->dailyShown);
    EXPECT_FALSE(data->savePending) << "closing is not saved";
    // 0.75 s and then 0.85 s bracket the scene change, which comes 0.8 s after the close.
    stepSeconds(0.75f);
    EXPECT_STREQ(runningSceneName(), "Host");
    stepSeconds(0.1f);
    EXPECT_STREQ(runningSceneName(), "PageLevelBag");
    EXPECT_FALSE(PageDaily::judgeDailyReward());
    EXPECT_EQ(claimedFlags(storedRecord()), (Flags{1, 1, 0, 0, 0, 0, 0}));

    // The daily button still opens it with the day on offer.
    daily = openPanel();
    // The refused check did not touch dailyOffer, so it still names index 2 and the panel enables
    // day 3.
    EXPECT_TRUE(dayButton(daily, 3)->isEnabled());

    // A new start of the program the same day offers it again.
    PageData::destroyInstance();
    // Dropping the instance loses dailyShown, which is held in memory only, while the claims and
    // their date come back from the store. The check therefore opens again and finds the same day.
    EXPECT_TRUE(PageDaily::judgeDailyReward());
    EXPECT_EQ(PageData::getInstance()->dailyOffer, 2);
}

TEST_F(PageDailyTest, TheLevelSelectionOpensThePanelOnEntryUntilTodaysClaim) {
    for (const char* sheet : {"p1-bg.plist", "p5.plist"}) {
        qv_gateParsePlist(sheet);
    }
    setToday(2026, 3, 1);
    QvScene* scene = PageLevelBag::createScene();
    show<PageLevelBag>(scene);
    // The panel is added to the scene beside the level selection's layer, so it is looked for
    // among the scene's children and not inside the page.
    PageDaily* daily = screenOf<PageDaily>(scene);
    ASSERT_NE(daily, nullptr) << "a new player is offered the first reward";
    EXPECT_EQ(daily->getLocalZOrder(), 2);
    EXPECT_TRUE(dayButton(daily, 1)->isEnabled());
    // Works without a call to judgeDailyReward() here, as entering the level selection has already
    // run the check and set the offer.
    claimOffered(daily);
    ASSERT_STREQ(runningSceneName(), "PageLevelBag");
    // The claim replaced the scene, so the running one is fetched again instead of using `scene`.
    auto* again = dynamic_cast<QvScene*>(engine::Director::getInstance().getRunningScene());
    EXPECT_EQ(screenOf<PageDaily>(again), nullptr) << "claimed today: no panel";
    // The starting 9 and day 1's 3.
    EXPECT_EQ(PageData::getInstance()->diamonds, 12);
}

TEST_F(PageDailyTest, TouchesOutsideThePanelsButtonsReachNothingBelow) {
    PageData::getInstance()->dailyTipPending = 0;
    // The run without the panel proves that the button can be reached at this spot; only then does
    // a count of zero with the panel open show that the panel holds the touch back.
    for (bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel ? "panel open" : "no panel");
        QvScene* scene = QvScene::create();
        scene->setSceneName("Host");
        int presses = 0;
        QvMenu* below = QvMenu::createWithImage("p3-11.png1", "", "");
        ASSERT_NE(below, nullptr);
        below->setMenuCallback([&presses](QvMenu*) { ++presses; });
        // Bottom left: clear of the panel and of the currency bar.
        below->setPosition(qv_vsAt(0.06f, 0.1f));
        engine::Layer* screen = engine::Layer::create();
        screen->addChild(below);
        scene->addChild(screen);
        harness().runScene(scene);
        qv_setNewestSceneForMenu(scene);
        if (withPanel) {
            PageDaily::openOver(scene);
        }
        stepSeconds(1.f);
        harness().tap(below->getPosition());
        harness().step();
        EXPECT_EQ(presses, withPanel ? 0 : 1);
        // The tap outside must not close the panel either, which would have started a scene
        // change.
        EXPECT_STREQ(runningSceneName(), "Host");
    }
}

TEST_F(PageDailyTest, ARecordDatedOnADayThatCannotExistStillOffersADay) {
    struct Case {
        DailyDay stored;
    };
    // Values out of range in each part: a day past the end of February, a thirteenth month, a
    // negative year with month 0, and day 0.
    const Case cases[] = {{{2026, 2, 30}}, {{2026, 13, 1}}, {{-5, 0, 99}}, {{2026, 3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.year) + "-" + std::to_string(c.stored.month) + "-" +
                     std::to_string(c.stored.day));
        SaveRecord record;
        record.diamonds = 40;
        record.dailyClaimed[0] = 1;
        record.dailyClaimed[1] = 1;
        record.dailyYear = c.stored.year;
        record.dailyMonth = c.stored.month;
        record.dailyDate = c.stored.day;
        const SaveRecord::Bytes bytes = record.toBytes();
        // Written straight to the store, past PageData, and followed by dropping the instance so
        // that the next access has to load these bytes.
        qv_dataSave("data", bytes.data(), SaveRecord::kSize);
        PageData::destroyInstance();
        // Today as the damaged record would have it, had it been kept.
        setToday(c.stored.year, c.stored.month, c.stored.day);

        // The clock shows the very date in the record. Had loading kept that date, the check would
        // take the day as already claimed and return false, so opening proves that it was dropped.
        ASSERT_TRUE(PageDaily::judgeDailyReward());
        // The claims survive although the date does not: two flags set still lead to the third
        // day.
        EXPECT_EQ(PageData::getInstance()->dailyOffer, 2);
        PageDaily* daily = openPanel();
        ASSERT_NE(daily, nullptr);
        EXPECT_TRUE(dayButton(daily, 3)->isEnabled());
        // A real date is set before the claim, because the claim stores the clock's date.
        setToday(2026, 3, 1);
        claimOffered(daily);
        const SaveRecord stored = storedRecord();
        // 40 diamonds from the record and 11 for day 3.
        EXPECT_EQ(stored.diamonds, 51);
        EXPECT_EQ(stored.dailyDate, 1);
    }
}

}  // namespace
