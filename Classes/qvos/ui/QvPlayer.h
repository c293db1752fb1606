#pragma once

#include <functional>
#include <string>

// The one door through which the game plays music and sound effects. It keeps no sound
// settings of its own: before every play it asks the two queries the application installs,
// and once per frame it watches them so that switching sound or music off anywhere silences
// what is already playing. Main thread only.
class QvPlayer {
public:
    using EnableFunc = std::function<bool()>;

    // Builds the instance on the first call and then registers checkUpdate with the director's
    // scheduler under "__qvplayer_key" (every frame, not paused, for ever).
    static QvPlayer* getInstance();
    // Unregisters the check and deletes the instance; the next getInstance() starts over with
    // both queries answering false. Tests only.
    static void destroyInstance();

    QvPlayer(const QvPlayer&) = delete;
    QvPlayer& operator=(const QvPlayer&) = delete;

    // An empty callable installs the default query (always false), so a cleared query
    // silences the player instead of failing every later play and check.
    void setSoundEnableFunc(EnableFunc fn);
    void setMusicEnableFunc(EnableFunc fn);
    bool isSoundEnable() const;
    bool isMusicEnable() const;

    // Plays at pitch 1, pan 0 and gain 1 when sound is enabled; returns the effect id, or 0
    // when nothing was played.
    unsigned playEffect(const std::string& file, bool loop = false);
    // Plays the file as background music when music is enabled; otherwise does nothing.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Stops the music and releases its data.
    void stopBackgroundMusic();
    void stopAllMusicAndEffects();

    // The per-frame check. Only a change from on to off acts: it stops all effects or the
    // music; turning a query on again restarts nothing. dt is not used.
    void checkUpdate(float dt);

private:
    QvPlayer() = default;

    EnableFunc soundEnableFunc_ = [] { return false; };
    EnableFunc musicEnableFunc_ = [] { return false; };
    bool scheduled_ = false;
    bool lastSoundState_ = false;
    bool lastMusicState_ = false;
    bool firstCheckDone_ = false;
};
