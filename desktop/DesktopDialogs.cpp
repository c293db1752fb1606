/*
 * Queues the host's dialogs with their answer callbacks, oldest first, while the frame loop runs
 * on. An entry leaves through answer() or, for an interstitial, when update() has counted its time
 * out; either way it is off the queue before its callback runs.
 */
#include "DesktopDialogs.h"

#include <cstdio>
#include <utility>

void DesktopDialogs::installIn(QvDesktopHost& host) {
    host.setOverlayHook([this](const QvDesktopHost::Dialog& dialog,
                               std::function<void(bool)> answer) { show(dialog, answer); });
}

void DesktopDialogs::show(const QvDesktopHost::Dialog& dialog, std::function<void(bool)> answer) {
    using Kind = QvDesktopHost::DialogKind;
    // Never queued, so a later Y or N goes to a dialog that is waiting for one.
    if (dialog.kind == Kind::MessageBox) {
        answer(true);
        return;
    }
    if (dialog.kind == Kind::Interstitial) {
        std::printf("dialog: simulated %s interstitial, closing in %.0f s (Y or N closes it now)\n",
                    dialog.title.c_str(), static_cast<double>(kInterstitialSeconds));
    } else {
        std::printf("dialog: [%s] %s %s — Y: %s, N: %s\n", dialog.title.c_str(),
                    dialog.text.c_str(), dialog.url.c_str(), dialog.yes.c_str(), dialog.no.c_str());
    }
    std::fflush(stdout);
    open_.push_back({dialog, std::move(answer), 0.f});
}

bool DesktopDialogs::answer(bool yes) {
    if (open_.empty()) {
        return false;
    }
    // Taken off the queue first: the answer may open another dialog.
    Open oldest = std::move(open_.front());
    open_.pop_front();
    oldest.answer(yes);
    return true;
}

// Interstitials age wherever they stand in the queue, even behind an unanswered dialog; at 1/60 s
// a frame, 2 s takes about 120 calls.
void DesktopDialogs::update(float dt) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->dialog.kind != QvDesktopHost::DialogKind::Interstitial) {
            continue;
        }
        it->shownFor += dt;
        if (it->shownFor >= kInterstitialSeconds) {
            // Moved out first because erase destroys the entry and invalidates `it`.
            std::function<void(bool)> close = std::move(it->answer);
            open_.erase(it);
            close(true);
            return;  // one per frame: the close may have changed the queue
        }
    }
}
