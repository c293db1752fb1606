#pragma once
// The desktop window's overlay hook for the host's dialogs (QvDesktopHost::setOverlayHook):
// each dialog that wants an answer is printed with its choices and waits, without stopping the
// frame loop, until the player answers the oldest one with Y (yes) or N (no); a simulated
// interstitial closes by itself after kInterstitialSeconds, as its player would close it.
// Message boxes need no answer and are acknowledged at once (the host has logged them).
// Main thread only; keep it alive as long as the host it is installed in.

#include <deque>
#include <functional>
#include <string>

#include "hosts/common/QvDesktopHost.h"

class DesktopDialogs {
public:
    static constexpr float kInterstitialSeconds = 2.f;

    void installIn(QvDesktopHost& host);

    // The player's answer to the oldest open dialog; false when none is open.
    bool answer(bool yes);
    // Advances the simulated interstitials by `dt` seconds of the frame loop.
    void update(float dt);
    size_t openDialogs() const { return open_.size(); }

    // Opens `dialog` (the hook installIn sets calls it; a host-side view that draws the dialogs
    // calls it in its own hook). `answer` is called once.
    void show(const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer);

private:
    struct Open {
        QvDesktopHost::Dialog dialog;
        std::function<void(bool)> answer;
        float shownFor = 0.f;
    };

    std::deque<Open> open_;
};
