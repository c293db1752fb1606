#pragma once
// The host services of the desktop and headless programs, standing in for the Android Java
// host: dialogs go to an overlay hook the program installs (and to the log), ads and the
// rating prompt are simulated, and device queries are answered from this machine. A program
// makes one, installs it with qv_hostSet before the game starts and uninstalls it after the
// director is gone. Main thread only.

#include "qvos/core/QvHost.h"

#include <functional>
#include <string>
#include <utility>

// Answers the host queries from the machine and routes dialogs to an overlay hook.
class QvDesktopHost : public QvHost {
public:
    enum class DialogKind { MessageBox, ConfirmUrl, Rate, Interstitial };

    // What the overlay is asked to show. Unused texts are empty.
    struct Dialog {
        DialogKind kind = DialogKind::MessageBox;
        std::string title;
        std::string text;
        std::string url;
        std::string yes;
        std::string no;
    };

    // Called with each dialog and the function the overlay calls once with the player's answer
    // (true for yes / accept). The answer may come later, from the overlay's own input handling;
    // the host must then still be alive. Without a hook dialogs are only logged (and an
    // interstitial closes at once).
    using OverlayHook = std::function<void(const Dialog& dialog, std::function<void(bool)> answer)>;
    // Opens an http(s) address. The default starts xdg-open directly (no shell in between).
    using LinkOpener = std::function<void(const std::string& url)>;

    QvDesktopHost();

    void setOverlayHook(OverlayHook hook) { overlayHook_ = std::move(hook); }
    void setLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }
    // Called when the player accepts the rating prompt, so it is not offered again.
    void setNeverRateHandler(std::function<void()> handler) { neverRate_ = std::move(handler); }
    // Whether each simulated network has an interstitial ready (both true at start).
    void setAdsAvailable(bool chartboost, bool admob);
    // Where the per-install files live; the engine's writable directory unless set.
    void setWritableDirectory(const std::string& directory) { writableDirectory_ = directory; }

    // Opens url only when it is an http:// or https:// address; returns whether it was opened.
    bool openLink(const std::string& url);

    std::string getAppID() override;  // ZORBLIX_PACKAGE_ID, default "com.zorblix.game"
    // A random identifier made once per install and kept in the writable directory.
    std::string getDeviceID() override;
    std::string getAppVersionName() override;
    std::string getAppTitle() override;
    std::string getAndroidOSType() override;
    std::string getAndroidOSVersion() override;
    std::string getAndroidModelType() override;
    std::string getExeFile() override;
    std::string getLanguage() override;
    std::string getCountry() override;
    std::string getTimezoneInMinute() override;
    std::string getLocaleDate() override;
    std::string getLocaleTime() override;
    std::string getLocaleWeekDay() override;
    std::string getManufacturer() override;
    // A "sdcard" folder inside the writable directory, created on demand.
    std::string getSDCardPath() override;
    bool hasSDCard() override;

    bool isShowingCBGL() override { return showingChartboost_; }
    bool isShowingAdmobGL() override { return showingAdmob_; }
    bool canShowCBGL() override { return chartboostReady_ && !showingChartboost_; }
    bool canShowAdmobGL() override { return admobReady_ && !showingAdmob_; }
    void doShowCBGL() override;
    void doShowAdmobGL() override;

    void doMsgBoxOnGL(const std::string& title, const std::string& text) override;
    void doConfirmURLOnGL(const std::string& title, const std::string& text, const std::string& url,
                          const std::string& yes, const std::string& no) override;
    void doRateOnGL(const std::string& name, const std::string& url) override;
    void doShowMoreAppsGL(const std::string& url) override;
    void doShareScreenGL(const std::string& text, const std::string& path) override;

private:
    std::string writableDirectory();
    void show(const Dialog& dialog, std::function<void(bool)> answer);
    void showInterstitial(const char* network, bool& showing);

    OverlayHook overlayHook_;
    LinkOpener linkOpener_;
    std::function<void()> neverRate_;
    std::string writableDirectory_;
    std::string deviceId_;
    bool chartboostReady_ = true;
    bool admobReady_ = true;
    bool showingChartboost_ = false;
    bool showingAdmob_ = false;
};
