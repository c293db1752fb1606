/*
 * Takes the place of the platform for code that reaches its host through the global one. Creating
 * the object installs it and destroying it uninstalls it, so a test needs only a local variable.
 * The commands append to one list in the order they are made, which the test reads afterwards.
 * Showing an ad is recorded but changes no answer: the ad queries stay false.
 */
#pragma once
// A host for tests that records each dialog call with its UTF-8 texts and answers every query
// with a fixed value. Installed with qv_hostSet for the lifetime of one test.

#include "qvos/core/QvHost.h"

#include <string>
#include <vector>

class RecordingHost : public QvHost {
public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
        // Lets a test compare the whole list, or one entry, with expected calls in a single check.
        bool operator==(const Call& other) const {
            return method == other.method && args == other.args;
        }
    };
    std::vector<Call> calls;

    // The global host points at this object from here on, so it must outlive the code that uses
    // it. With two alive, the later one is in use, and the end of either sets the host to null.
    RecordingHost() { qv_hostSet(this); }
    ~RecordingHost() override { qv_hostSet(nullptr); }
    // A copy would not be installed, yet its destructor would still uninstall the original.
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    std::string getAppID() override { return "com.zorblix.test"; }
    std::string getDeviceID() override { return "device"; }
    std::string getAppVersionName() override { return "1.0"; }
    std::string getAppTitle() override { return "Test"; }
    std::string getAndroidOSType() override { return "Android"; }
    std::string getAndroidOSVersion() override { return "14"; }
    std::string getAndroidModelType() override { return "model"; }
    std::string getExeFile() override { return "exe"; }
    std::string getLanguage() override { return "en"; }
    std::string getCountry() override { return "US"; }
    std::string getTimezoneInMinute() override { return "0"; }
    std::string getLocaleDate() override { return "2024-01-01"; }
    std::string getLocaleTime() override { return "00:00:00"; }
    std::string getLocaleWeekDay() override { return "Monday"; }
    std::string getManufacturer() override { return "maker"; }
    std::string getSDCardPath() override { return "/sdcard"; }
    bool hasSDCard() override { return true; }
    bool isShowingCBGL() override { return false; }
    bool isShowingAdmobGL() override { return false; }
    bool canShowCBGL() override { return false; }
    bool canShowAdmobGL() override { return false; }
    void doShowCBGL() override { calls.push_back({"doShowCBGL", {}}); }
    void doShowAdmobGL() override { calls.push_back({"doShowAdmobGL", {}}); }
    void doMsgBoxOnGL(const std::string& title, const std::string& text) override {
        calls.push_back({"doMsgBoxOnGL", {title, text}});
    }
    void doConfirmURLOnGL(const std::string& title, const std::string& text, const std::string& url,
                          const std::string& yes, const std::string& no) override {
        // The arguments are stored in parameter order, which expected calls have to follow.
        calls.push_back({"doConfirmURLOnGL", {title, text, url, yes, no}});
    }
    void doRateOnGL(const std::string& name, const std::string& url) override {
        calls.push_back({"doRateOnGL", {name, url}});
    }
    void doShowMoreAppsGL(const std::string& url) override {
        calls.push_back({"doShowMoreAppsGL", {url}});
    }
    void doShareScreenGL(const std::string& text, const std::string& path) override {
        calls.push_back({"doShareScreenGL", {text, path}});
    }
};
