#pragma once
// The host the framework falls back on before an application installs its own: it answers
// every query with an empty value, has no interstitial to show, and logs each dialog, link and
// share it is asked for, so a missing host is seen in the log instead of doing anything on
// the machine. The desktop and headless hosts install QvDesktopHost (hosts/common), Android
// its JNI host.

#include "qvos/core/QvHost.h"

#include <string>

class QvNullHost : public QvHost {
public:
    std::string getAppID() override { return ""; }
    std::string getDeviceID() override { return ""; }
    std::string getAppVersionName() override { return ""; }
    std::string getAppTitle() override { return ""; }
    std::string getAndroidOSType() override { return ""; }
    std::string getAndroidOSVersion() override { return ""; }
    std::string getAndroidModelType() override { return ""; }
    std::string getExeFile() override { return ""; }
    std::string getLanguage() override { return ""; }
    std::string getCountry() override { return ""; }
    std::string getTimezoneInMinute() override { return ""; }
    std::string getLocaleDate() override { return ""; }
    std::string getLocaleTime() override { return ""; }
    std::string getLocaleWeekDay() override { return ""; }
    std::string getManufacturer() override { return ""; }
    std::string getSDCardPath() override { return ""; }
    bool hasSDCard() override { return false; }

    bool isShowingCBGL() override { return false; }
    bool isShowingAdmobGL() override { return false; }
    bool canShowCBGL() override { return false; }
    bool canShowAdmobGL() override { return false; }
    void doShowCBGL() override;
    void doShowAdmobGL() override;

    void doMsgBoxOnGL(const std::string& title, const std::string& text) override;
    void doConfirmURLOnGL(const std::string& title, const std::string& text, const std::string& url,
                          const std::string& yes, const std::string& no) override;
    void doRateOnGL(const std::string& name, const std::string& url) override;
    void doShowMoreAppsGL(const std::string& url) override;
    void doShareScreenGL(const std::string& text, const std::string& path) override;
};
