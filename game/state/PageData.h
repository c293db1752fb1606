#pragma once

#include "engine/base/Ref.h"
#include "game/state/SaveRecord.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The one player-state object: the save record (its fields are PageData's own, so screens
// read and write `coins`, `levelStars` and the rest directly) plus the values that pass between
// screens during one run, and the small panel, button and click-sound helpers the screens
// share. Created on first use and kept for the life of the process; main thread only.
class PageData : public engine::Ref, public SaveRecord {
public:
    // On the first call builds the object and reads the newest good save record (SaveSlots:
    // "data", else its backup, else the copy file beside the store); with none, the start
    // values (not saved until the next save()). A record read is used with each field brought
    // into its range (SaveRecord::clampToRange).
    static PageData* getInstance();
    // Cancels a pending save and deletes the object; the next getInstance() reads the store
    // again. Tests only.
    static void destroyInstance();

    // Fills the record with the start values. Does not save.
    void reset();
    // Writes the record at the next frame (SaveSlots::save); further calls before then
    // add nothing, and the values written are those of the moment the write runs.
    void save();

    // Panel animation: mode 1 slides the layer in from the left while it grows (0.7 s),
    // mode 2 pulses it and slides it out to the right while it shrinks (0.6 s).
    static void layerAction(engine::Node* layer, int mode);
    // After `delay` seconds the button breathes: a slow squash and stretch, 2 s a cycle, for
    // (practically) ever.
    static void menuAction(engine::Node* button, float delay);
    // The click sound "music/menu.wav", once.
    static void menuMusic();
    // Loops `sprite` through the pictures "p<page>-<b>.png1" for b = first .. first + count - 1
    // (two digits), `interval` seconds each, for ever. Each picture is also added to the
    // sprite's parent as a hidden copy, which loads its sheet and keeps it in use while the
    // screen lives. Pictures that cannot be found are left out; with none, nothing runs.
    static void frameAction(int page, int count, int first, engine::Sprite* sprite, float interval);

    // [SECTION] Run-time state (not saved)
    // Level from which prop i can be bought; all 1 when the INI key "开始全部解锁道具" is not 0.
    int propUnlockLevel[kPropCount] = {4, 10, 17, 26, 36, 47, 59};
    int curLevel = 1;          // level being played or chosen, 1..200
    int dailyOffer = 0;        // reward day (0..6) the daily screen offers today
    bool bagView = true;       // the level screen opens on its bag overview (false: in curBag)
    int curBag = 0;            // bag (0..9) of the level screen
    int curScreen = 0;         // the screen now shown, one of the values below; 0 none yet
    bool lastWin = true;       // the last round was won
    int lastStars = 0;         // stars of the last won round
    int lastScore = 0;         // score carried into and out of a round
    float continueTime = 0.f;  // round time of a continued round (s); 0 for a fresh round
    int propTaken[kPropCount] = {};  // 1 when prop i goes into the coming round
    bool finalLossShown = false;     // the result screen has shown its final loss panel
    bool menuMusicOn = false;        // the menu music is playing
    bool dailyShown = false;         // the daily screen was closed since the program started
    unsigned char endReason = 0;     // reason of the last loss: 1 time ran out, 0 board full
    int newBag = 0;                  // bag whose opening the level screen is to play; 0 none
    bool savePending = false;        // a save is scheduled for the next frame

    // The values of curScreen.
    static constexpr int kLevelSelectionScreen = 1;
    static constexpr int kDailyScreen = 3;
    static constexpr int kLevelEntryScreen = 4;
    static constexpr int kResultScreen = 5;
    static constexpr int kPauseScreen = 6;

private:
    PageData();
    ~PageData() override;

    void load();
    void writeNow();
};
