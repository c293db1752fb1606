#pragma once
// The services the application host offers the framework: device and app queries, dialogs,
// interstitial ads, the rating prompt, link opening and sharing. On Android the host is the
// Java class QvUtil reached through JNI (qvos_android); the desktop and headless hosts install
// QvDesktopHost (hosts/common). The framework core talks only to this interface, so it needs
// neither JNI nor anything of the machine it runs on.
//
// Every text crossing this interface is UTF-8. All calls come from the main (GL) thread.

#include <string>

class QvHost {
public:
    virtual ~QvHost() = default;

    // ---- device and app queries (never fail: an unknown value is an empty string) ----
    virtual std::string getAppID() = 0;  // the app's package identifier
    virtual std::string getDeviceID() = 0;
    virtual std::string getAppVersionName() = 0;
    virtual std::string getAppTitle() = 0;
    virtual std::string getAndroidOSType() = 0;
    virtual std::string getAndroidOSVersion() = 0;
    virtual std::string getAndroidModelType() = 0;
    virtual std::string getExeFile() = 0;
    virtual std::string getLanguage() = 0;
    virtual std::string getCountry() = 0;
    virtual std::string getTimezoneInMinute() = 0;
    virtual std::string getLocaleDate() = 0;
    virtual std::string getLocaleTime() = 0;
    virtual std::string getLocaleWeekDay() = 0;
    virtual std::string getManufacturer() = 0;
    virtual std::string getSDCardPath() = 0;  // external storage directory
    virtual bool hasSDCard() = 0;

    // ---- interstitial ads ----
    virtual bool isShowingCBGL() = 0;
    virtual bool isShowingAdmobGL() = 0;
    virtual bool canShowCBGL() = 0;
    virtual bool canShowAdmobGL() = 0;
    virtual void doShowCBGL() = 0;
    virtual void doShowAdmobGL() = 0;

    // ---- dialogs and links (each returns at once; the host shows the dialog on its own) ----
    virtual void doMsgBoxOnGL(const std::string& title, const std::string& text) = 0;
    // Opens url when the player answers yes.
    virtual void doConfirmURLOnGL(const std::string& title, const std::string& text,
                                  const std::string& url, const std::string& yes,
                                  const std::string& no) = 0;
    virtual void doRateOnGL(const std::string& name, const std::string& url) = 0;
    virtual void doShowMoreAppsGL(const std::string& url) = 0;
    virtual void doShareScreenGL(const std::string& text, const std::string& path) = 0;
};

// The process-wide host. Until a host is set this is a QvNullHost (empty answers, every dialog
// only logged); each host program installs its own at start-up.
QvHost& qv_hostGet();
// Installs `host` (not owned: it must outlive its use); nullptr returns to the default host.
void qv_hostSet(QvHost* host);
