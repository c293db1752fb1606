// Scoring: the value of an event as the round goes on, the prop bonuses, the label count-up,
// and the goal with its celebration, bonus and win, on a timeline of frames at 1/60 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoundRecorder.h"
#include "game/board/RoundRules.h"
#include "qvos/core/qv_rand.h"

using board_test::fillLane;
using board_test::RoundRecorder;
using board_test::runFrames;
using board_test::runUntil;
using board_test::setupFor;

// Checks what scoring events are worth and what reaching the goal sets off. Events are fed in
// through addScore or by firing props, and the outcome is read from the board's score and from the
// recorder's text lines. An event is worth 11 at first and 11 more after every twelve events, and
// some prop kinds add a bonus. Once the score reaches the goal, the celebration, the bonus props,
// the win and the result follow by frame count, so those tests fix the random seed and step frames
// to known moments.
TEST(RoundScore, EventValueGrowsEveryTwelveEvents) {
    struct Case {
        int event;  // 1-based within the round
        int gain;
    };
    const Case cases[] = {{1, 11}, {12, 11}, {13, 22}, {24, 22}, {25, 33}, {37, 44}};
    RoundRules round(setupFor(200), nullptr);
    // The event number carries over from case to case, so the cases must stay in ascending order.
    int event = 0;
    for (const Case& c : cases) {
        int before = 0;
        // When the loop stops, the saved score is the one just before the event under test. Event
        // 13 is the first of the second dozen and gains 22; event 37 opens the fourth and gains
        // 44.
        while (event < c.event) {
            before = round.board().score;
            round.addScore(0);
            ++event;
        }
        EXPECT_EQ(round.board().score - before, c.gain) << "event " << c.event;
    }
    EXPECT_EQ(round.board().scoreEvents, 37);
}

TEST(RoundScore, FiredPropsEarnTheirBonus) {
    struct Case {
        int kind;
        int firstEventScore;
    };
    // 11 for the event plus 18, 21, 24, 27, 30, 33 for kinds 24..29; nothing more for the
    // clock stop or a line.
    const Case cases[] = {{0, 11},  {24, 29}, {25, 32}, {26, 35},
                          {27, 38}, {28, 41}, {29, 44}, {30, 11}};
    // Each kind gets a new round so that its event is the first one, worth 11. Kind 29 then gives
    // 11 + 33 = 44.
    for (const Case& c : cases) {
        RoundRules round(setupFor(200), nullptr);
        round.addScore(c.kind);
        EXPECT_EQ(round.board().score, c.firstEventScore) << "kind " << c.kind;
    }
}

TEST(RoundScore, MovedPropScoresEvenWhenItRemovesNothingElse) {
    RoundRecorder recorder;
    RoundRules round(setupFor(200), &recorder);
    fillLane(round.board(), 2, {27});
    EXPECT_FALSE(round.fireMovedProp(0)) << "an empty lane has no prop to fire";
    EXPECT_TRUE(round.fireMovedProp(2));
    // The first event's 11 plus 27 for kind 27. The prop leaves the board too, although there was
    // nothing else to remove.
    EXPECT_EQ(round.board().score, 38) << "a bomb as the first event";
    EXPECT_TRUE(round.board().candies().empty());

    fillLane(round.board(), 1, {14});
    EXPECT_FALSE(round.fireMovedProp(1)) << "a colour does not fire";
    EXPECT_EQ(round.board().score, 38);
}

TEST(RoundScore, LabelCountsUpInSixStepsAndShowsTheGain) {
    RoundRecorder recorder;
    RoundSetup setup = setupFor(200);
    // The count-up starts from the carried score, so the label runs from 100 to 129.
    setup.carriedScore = 100;
    RoundRules round(setup, &recorder);
    round.addScore(24);  // gain 29, step 5
    EXPECT_EQ(recorder.only("word"), (std::vector<std::string>{"word +29"}));
    // The bar jumps to the new score at once, while the label needs several steps to get there.
    EXPECT_FLOAT_EQ(recorder.scoreBar, 129.f / 700.f * 100.f);
    const std::vector<std::string> labels = {"label 105", "label 110", "label 115",
                                             "label 120", "label 125", "label 129"};
    // The first label appears within addScore, before any frame has run, and the others follow 6
    // frames apart. Five steps of 5 reach 125, and the sixth stops at 129 instead of overshooting
    // to 130.
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(recorder.only("label").size(), i + 1) << "after " << 6 * i << " frames";
        EXPECT_EQ(recorder.only("label").back(), labels[i]);
        runFrames(round, 6);
    }
    // Six more frames have run since the last label, so a seventh step would show up here.
    EXPECT_EQ(recorder.only("label"), labels);
}

TEST(RoundScore, GoalStartsOnceAndTheBonusEndsTheRoundAsAWin) {
    qv_randSeed(11);
    RoundRecorder recorder;
    RoundRules round(setupFor(6), &recorder);  // goal 220
    CandyBoard& board = round.board();
    fillLane(board, 0, {14, 15, 16});
    fillLane(board, 1, {15, 16});
    fillLane(board, 2, {16, 14, 15, 14});
    // The shield has to be up beforehand, or there would be nothing for the bonus to lower in the
    // timeline below.
    board.setCandyShieldVisible(true);
    round.timeLeft = 40.f;  // 50 s of 90 used: 3 stars
    board.score = 209;
    // Drops the lines written during setup so that the counts below start at the goal.
    recorder.events.clear();

    round.addScore(0);  // exactly 220
    EXPECT_EQ(recorder.only("goal").size(), 1u);
    EXPECT_EQ(recorder.only("sound music/scoreOk.wav").size(), 1u);
    EXPECT_EQ(recorder.only("lights").size(), 1u);
    EXPECT_TRUE(board.halted);
    round.addScore(0);
    EXPECT_EQ(recorder.only("goal").size(), 1u) << "a later event cannot start it twice";
    const int scoreBeforeBonus = board.score;

    struct Mark {
        const char* event;
        int frame;  // frames after the goal
    };
    // The frames add up: 48 for the picture plus 132 for the banner make 180. The last prop at
    // 11.5 s is frame 690, the win follows 60 frames later, and the result 138 after that.
    const Mark marks[] = {
        {"banner p8-19.png", 48},  // the goal picture grows for 0.8 s
        {"jumpers", 180},          // the banner plays 2.2 s
        {"shield off", 180},       // the bonus lowers the shield first
        {"end win", 750},          // five bonus props 2 s apart, the last at 11.5 s, +1 s
        {"banner p8-16.png", 750}, {"result", 888},  // 2.3 s later
    };
    int frame = 0;
    for (const Mark& m : marks) {
        const std::string prefix = m.event;
        // The condition is tested before a frame is run, so a mark that falls on the same frame as
        // the previous one adds 0 to the total.
        frame += runUntil(
            round, [&] { return recorder.count(prefix) > 0; }, 2000);
        EXPECT_EQ(frame, m.frame) << m.event;
    }

    const std::vector<std::string> bonus = recorder.only("bonus");
    ASSERT_EQ(bonus.size(), 5u);
    for (size_t i = 0; i < bonus.size(); ++i) {
        // Skips the six characters of "bonus "; the number parser then stops at the @ before the
        // tag.
        const int kind = std::stoi(bonus[i].substr(6));
        EXPECT_GE(kind, 24) << bonus[i];
        // The first four props come from kinds 24 to 26; the fifth may be any kind up to 29.
        EXPECT_LE(kind, i < 4 ? 26 : 29) << bonus[i];
    }
    // The two direct addScore calls count as well, hence 2 + 5.
    EXPECT_GE(board.scoreEvents, 2 + 5) << "each bonus prop is a scoring event";
    EXPECT_GT(board.score, scoreBeforeBonus);
    ASSERT_TRUE(round.hasEnded());
    EXPECT_TRUE(round.hasLeft());
    EXPECT_TRUE(round.result().win);
    EXPECT_EQ(round.result().stars, 3);
    EXPECT_EQ(round.result().score, board.score);
    // A win that runs through the whole bonus has no end reason, unlike a win cut short by a full
    // board.
    EXPECT_FALSE(round.result().endReason.has_value());
    EXPECT_EQ(recorder.only("end").size(), 1u);
    EXPECT_EQ(recorder.only("goal").size(), 1u);
}

TEST(RoundScore, BonusAnswersALaneAboutToOverflowWithARowClearOrCross) {
    // The answer may be either of two kinds, so several seeds are tried.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        qv_randSeed(seed);
        RoundRecorder recorder;
        RoundRules round(setupFor(6), &recorder);
        fillLane(round.board(), 0, {14, 15, 16, 14, 15, 16, 14, 15, 16});  // front in row 8
        round.board().score = 219;
        round.addScore(0);
        // The bonus starts at frame 180, so 181 frames show its first prop and stop well before
        // the second, 2 s later.
        runFrames(round, 181);
        const std::vector<std::string> bonus = recorder.only("bonus");
        ASSERT_EQ(bonus.size(), 1u) << "seed " << seed;
        // Tag 25 is row 8 of lane 0. The prop takes the front candy's own cell, since the lane has
        // no free cell ahead of it.
        EXPECT_TRUE(bonus[0] == "bonus 25@25" || bonus[0] == "bonus 26@25") << bonus[0];
        // Brings the total to 1181 frames, past the win at frame 750.
        runFrames(round, 1000);
        EXPECT_EQ(recorder.only("end win").size(), 1u) << "seed " << seed;
    }
}

TEST(RoundScore, BoardFillingUpAfterTheGoalEndsTheRoundOnceAsAWin) {
    // The advance button still works while the celebration runs; an advance that finds a
    // candy in the near row then ends the round as a win, and nothing of the bonus follows.
    const int framesAfterGoal[] = {10, 181, 215};  // before the bonus, in step 0, after its prop
    for (int frames : framesAfterGoal) {
        qv_randSeed(5);
        RoundRecorder recorder;
        RoundRules round(setupFor(6), &recorder);
        round.board().score = 219;
        round.addScore(0);
        fillLane(round.board(), 1, {14});
        runFrames(round, frames);
        // Fills lane 2 from row 0 to row 8, so the advance below finds a candy in the near row.
        for (int row = 0; row < 9; ++row) {
            round.board().putCandy(board_cell::tagOf(row, 2), 14 + row % 3);
        }
        // Remembers the length of the log, so that what the advance causes can be told apart from
        // the celebration before it.
        const size_t atEnd = recorder.events.size();
        round.board().createAnotherCandy();
        // Long enough for any celebration or bonus step still pending to show itself, as a full
        // run needs 888 frames.
        runFrames(round, 2000);

        std::vector<std::string> after(recorder.events.begin() + static_cast<long>(atEnd),
                                       recorder.events.end());
        ASSERT_EQ(recorder.only("end").size(), 1u) << frames;
        EXPECT_EQ(after.front(), recorder.only("end")[0]) << frames << ": ends at once";
        // The goal event makes 219 + 11 = 230. At 215 frames the first bonus prop has fired and
        // added its own gain, so the board's score is used. It is read after the 2000 frames, so a
        // match with the end line means nothing was scored after the end.
        const int score = frames < 210 ? 230 : round.board().score;  // step 0 fires at 210
        EXPECT_EQ(recorder.only("end")[0], "end win " + std::to_string(score) + " 3 0") << frames;
        EXPECT_EQ(round.board().score, score) << frames;
        EXPECT_EQ(recorder.only("result").size(), 1u) << frames;
        for (const std::string& e : after) {
            // Compares just the start of each line, because bonus and word lines go on with their
            // own values.
            EXPECT_NE(e.compare(0, 5, "bonus"), 0) << frames << ": " << e;
            EXPECT_NE(e.compare(0, 7, "jumpers"), 0) << frames << ": " << e;
            EXPECT_NE(e.compare(0, 4, "word"), 0) << frames << ": " << e;
        }
    }
}
