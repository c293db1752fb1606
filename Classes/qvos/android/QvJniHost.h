#pragma once
// The host of Android builds: every QvHost call becomes a call of the same-named method of the
// Java host object (QvUtil) through the JNI bridge. Installed by nativeInitOnGL.

#include "qvos/core/QvHost.h"

// Forwards each host call to QvUtil by method name; texts cross as exact UTF-8.
class QvJniHost : public QvHost {
public:
    // The process-wide instance nativeInitOnGL installs.
    static QvJniHost& instance();

    std::string getAppID() override;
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
    std::string getSDCardPath() override;
    bool hasSDCard() override;

    bool isShowingCBGL() override;
    bool isShowingAdmobGL() override;
    bool canShowCBGL() override;
    bool canShowAdmobGL() override;
    void doShowCBGL() override;
    void doShowAdmobGL() override;

    void doMsgBoxOnGL(const std::string& title, const std::string& text) override;
    void doConfirmURLOnGL(const std::string& title, const std::string& text, const std::string& url,
                          const std::string& yes, const std::string& no) override;
    void doRateOnGL(const std::string& name, const std::string& url) override;
    void doShowMoreAppsGL(const std::string& url) override;
    void doShareScreenGL(const std::string& text, const std::string& path) override;
};
