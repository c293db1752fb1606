// The audio player on the recording back end, with frames stepped by the engine harness.

#include "qvos/ui/QvPlayer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/audio/NullAudioBackend.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/testing/EngineHarness.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::NullAudioBackend;
using Kind = NullAudioBackend::Call::Kind;

// Drives the player against a back end that records calls instead of sounding them: a test sets
// the two bools behind the player's queries, steps frames and reads the recorded list. Playing
// asks the query at the moment of the call, while a switch turned off takes effect through the
// check that runs with the frames. Each test starts with a new player and a new audio engine, so
// neither remembered switch states nor recorded calls carry over. harness_ is a member, so it is
// built before SetUp and outlives TearDown.
class QvPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qvplayer-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the writable string,
        // and root_ can be taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "music");
        // The recording back end never decodes; the files only have to exist.
        for (const char* name : {"music/a.wav", "music/b.wav", "music/bg.mp3"}) {
            std::ofstream(root_ / name) << "x";
        }
        engine::FileUtils::getInstance()->setSearchPaths({root_.string() + "/"});
        AudioEngine::destroyInstance();
        QvPlayer::destroyInstance();
        player_ = QvPlayer::getInstance();
        // The lambdas read the members at each call, so a test flips a switch by assigning a bool.
        // They capture the fixture, which is why TearDown destroys the player before the fixture
        // goes.
        player_->setSoundEnableFunc([this] { return sound_; });
        player_->setMusicEnableFunc([this] { return music_; });
    }
    void TearDown() override {
        QvPlayer::destroyInstance();
        AudioEngine::destroyInstance();
        engine::FileUtils::destroyInstance();
        // With an error code remove_all reports a failure instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    NullAudioBackend& audio() {
        // The cast is unchecked and holds only while the engine runs on the recording back end.
        // The engine is asked each time, so no reference is kept across destroyInstance.
        return static_cast<NullAudioBackend&>(AudioEngine::getInstance()->getBackend());
    }
    // Counts from the last clearCalls, or from the start of the test if there was none.
    int count(Kind kind) {
        const auto& calls = audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [kind](const auto& c) { return c.kind == kind; }));
    }

    engine::testing::EngineHarness harness_;
    fs::path root_;
    QvPlayer* player_ = nullptr;
    bool sound_ = true;
    bool music_ = true;
};

TEST_F(QvPlayerTest, FirstUseRegistersTheFrameCheckUnderItsKey) {
    EXPECT_TRUE(
        engine::Director::getInstance().getScheduler()->isScheduled("__qvplayer_key", player_));
    EXPECT_EQ(QvPlayer::getInstance(), player_);
}

TEST_F(QvPlayerTest, PlaysOnlyWhileItsQueryAllows) {
    const unsigned id = player_->playEffect("music/a.wav", true);
    EXPECT_NE(id, 0u);
    // Has to be fatal: back() on an empty list would be undefined.
    ASSERT_EQ(audio().calls().size(), 1u);
    // Refers into the recorded list, so it is read in full before the next play call adds an
    // entry.
    const auto& call = audio().calls().back();
    EXPECT_EQ(call.kind, Kind::PlayEffect);
    EXPECT_TRUE(call.loop);
    EXPECT_EQ(call.pitch, 1.f);
    EXPECT_EQ(call.pan, 0.f);
    EXPECT_EQ(call.gain, 1.f);
    EXPECT_EQ(call.id, id);

    player_->playBackgroundMusic("music/bg.mp3", true);
    EXPECT_TRUE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().calls().back().loop);

    audio().clearCalls();
    sound_ = false;
    music_ = false;
    // Id 0 means that nothing was started; the empty list below shows that the refusal comes
    // before the back end is reached.
    EXPECT_EQ(player_->playEffect("music/b.wav"), 0u);
    player_->playBackgroundMusic("music/bg.mp3");
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(QvPlayerTest, QueriesAreAskedAfreshAndDefaultToSilence) {
    EXPECT_TRUE(player_->isSoundEnable());
    // The same player is asked again with just the bool changed, so an answer kept from the first
    // call would fail here.
    sound_ = false;
    EXPECT_FALSE(player_->isSoundEnable());

    // A fresh player answers false until its queries are installed, and so does a cleared one.
    QvPlayer::destroyInstance();
    // player_ points at the destroyed player from here on, so the rest of the test goes through
    // fresh.
    QvPlayer* fresh = QvPlayer::getInstance();
    EXPECT_FALSE(fresh->isSoundEnable());
    EXPECT_FALSE(fresh->isMusicEnable());
    EXPECT_EQ(fresh->playEffect("music/a.wav"), 0u);
    fresh->setSoundEnableFunc([] { return true; });
    EXPECT_NE(fresh->playEffect("music/a.wav"), 0u);
    fresh->setSoundEnableFunc(nullptr);
    EXPECT_FALSE(fresh->isSoundEnable());
    EXPECT_EQ(fresh->playEffect("music/a.wav"), 0u);
    // Neither query is installed at this point, as the music one never was, so the check has to
    // cope with both being empty.
    harness_.step(2);  // the check consults the cleared query too
}

TEST_F(QvPlayerTest, StopCallsReachTheEngine) {
    const unsigned a = player_->playEffect("music/a.wav", true);
    const unsigned b = player_->playEffect("music/b.wav");
    player_->stopEffect(a);
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    player_->playBackgroundMusic("music/bg.mp3");
    audio().clearCalls();
    player_->stopAllMusicAndEffects();
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].kind, Kind::StopAllEffects);
    EXPECT_EQ(audio().calls()[1].kind, Kind::StopMusic);
    // For a StopMusic entry the loop field carries the release flag.
    EXPECT_TRUE(audio().calls()[1].loop) << "the music data is released";
    EXPECT_FALSE(audio().isEffectPlaying(b));
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(QvPlayerTest, SwitchingOffStopsAtTheNextFrameAndSwitchingOnRestartsNothing) {
    // Gives the check a frame with both switches on, so the stops below come from a change between
    // two frames and not from the first-frame rule.
    harness_.step();  // first check with both on
    const unsigned looping = player_->playEffect("music/a.wav", true);
    const unsigned once = player_->playEffect("music/b.wav");
    player_->playBackgroundMusic("music/bg.mp3", true);

    sound_ = false;
    music_ = false;
    EXPECT_TRUE(audio().isEffectPlaying(looping)) << "nothing acts before the frame";
    EXPECT_TRUE(audio().isMusicPlaying());
    harness_.step();
    EXPECT_FALSE(audio().isEffectPlaying(looping));
    EXPECT_FALSE(audio().isEffectPlaying(once));
    EXPECT_FALSE(audio().isMusicPlaying());

    // Drops the plays and stops recorded so far, so that an empty list after five frames proves
    // the check silent.
    audio().clearCalls();
    sound_ = true;
    music_ = true;
    harness_.step(5);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().calls().empty()) << "switching on neither plays nor stops anything";
}

// The switches follow a script, one value per frame; only the frames where a switch goes from
// on to off stop anything.
TEST_F(QvPlayerTest, OnlyTheChangeFromOnToOffActs) {
    struct Case {
        const char* name;
        std::vector<bool> perFrame;
        std::vector<int> stopFrames;  // frames (from 0) whose check stops
    };
    // In "off, on, off" the switch falls at frames 1 and 4, and frame 5 stays off without a second
    // stop. In "off at the first frame" frame 0 stops although no "on" was seen before it: a new
    // player counts as having been on.
    const Case cases[] = {
        {"stays on", {true, true, true}, {}},
        {"off once", {true, false, false, false}, {1}},
        {"off, on, off", {true, false, true, true, false, false}, {1, 4}},
        {"off at the first frame", {false, false, true, false}, {0, 3}},
        {"on at the first frame", {true, true, false}, {2}},
    };
    for (const Case& c : cases) {
        for (int which = 0; which < 2; ++which) {
            SCOPED_TRACE(std::string(c.name) + (which == 0 ? " (sound)" : " (music)"));
            // The player remembers the last state of each switch, so without a new one a script
            // that ends in "off" would change the first frame of the next.
            QvPlayer::destroyInstance();
            player_ = QvPlayer::getInstance();
            // The other switch stays on so that it never adds a stop of its own.
            player_->setSoundEnableFunc([this] { return sound_; });
            player_->setMusicEnableFunc([this] { return music_; });
            sound_ = true;
            music_ = true;
            const Kind stopKind = which == 0 ? Kind::StopAllEffects : Kind::StopMusic;
            for (size_t frame = 0; frame < c.perFrame.size(); ++frame) {
                (which == 0 ? sound_ : music_) = c.perFrame[frame];
                // Cleared before every step, so the counts below belong to this frame alone.
                audio().clearCalls();
                harness_.step();
                const bool expected = std::find(c.stopFrames.begin(), c.stopFrames.end(),
                                                static_cast<int>(frame)) != c.stopFrames.end();
                EXPECT_EQ(count(stopKind), expected ? 1 : 0) << "frame " << frame;
                // The sum over both kinds also catches a stop sent for the switch that stayed on.
                EXPECT_EQ(count(Kind::StopAllEffects) + count(Kind::StopMusic), expected ? 1 : 0)
                    << "frame " << frame;
            }
        }
    }
}

TEST_F(QvPlayerTest, SwitchesAlreadyOffAtTheFirstFrameSilenceOnce) {
    sound_ = false;
    music_ = false;
    // Something started before the first frame, bypassing the player.
    const unsigned id = AudioEngine::getInstance()->playEffect("music/a.wav", true);
    AudioEngine::getInstance()->playBackgroundMusic("music/bg.mp3");
    harness_.step();
    EXPECT_FALSE(audio().isEffectPlaying(id));
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(count(Kind::StopAllEffects), 1);
    EXPECT_EQ(count(Kind::StopMusic), 1);
    // The list is not cleared, so a count still at 1 after four frames means that the later three
    // added no stop.
    harness_.step(3);
    EXPECT_EQ(count(Kind::StopAllEffects), 1);
    EXPECT_EQ(count(Kind::StopMusic), 1);
}

}  // namespace
