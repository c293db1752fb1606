#include "qvos/core/qv_app_settings.h"

#include "qvos/core/qv_gbk_text.h"
#include "qvos/core/qv_log.h"

#include <atomic>
#include <cstring>

// The game's settings callback. Weak so that programs without a game (tools, tests of other
// modules) still link; the game's own definition replaces this one.
__attribute__((weak)) void qv_callback() {}

// Builds the more-apps address from the app id; defined by the ads and promotion module. Weak
// for the same reason as qv_callback: programs that link no ads module build no address.
void qv_osCreateMoreAppsURL();
__attribute__((weak)) void qv_osCreateMoreAppsURL() {}

namespace {

struct Settings {
    bool hasShareUrl = false;
    std::string appName;
    std::string appUrl;
    std::string cbKey;
    std::string cbSign;
};

Settings& settings() {
    static Settings instance;
    return instance;
}

std::atomic<bool> gCallbackCalled{false};

// "ca-app-pub-3940256099942544~3347511713", the network's public test app id, scrambled.
constexpr const char* kAdmobKey = "gIVYk6mwdL7KvpCdqqyvuMLKy9vi6evw+gEIWRUcJC4zNj1KS1Q=";

}  // namespace

void qv_set_share_url_android(const char* name, const char* link) {
    const std::string url = link != nullptr ? link : "";
    if (url.find("details?id=") == std::string::npos) {
        qv_msgBox("ERROR", "Need Google Play URL. Invalid URL: %s", url.c_str());
        return;
    }
    settings().hasShareUrl = true;
    settings().appName = name != nullptr ? name : "";
    settings().appUrl = url;
}

void qv_set_android_admob(const char* id, const char* signature) {
    settings().cbKey = id != nullptr ? id : "";
    settings().cbSign = signature != nullptr ? signature : "";
}

void qv_appSettingsReset() {
    settings() = Settings();
    gCallbackCalled = false;
}

void qv_set_share_url_iphone(const char*, const char*) {}

void qv_set_iphone_admob(const char*, const char*) {}

void qv_call_callback() {
    // Set before anything runs, so getters called from inside qv_callback return at once.
    if (gCallbackCalled.exchange(true))
        return;
    qv_osCreateMoreAppsURL();
    qv_callback();
    if (settings().cbKey.empty()) {
        qv_msgBox(QV_GBKC("需要创建有内容的qv_callback()函数 4"), "%s",
                  QV_GBKC("需要创建有内容的qv_callback()函数"));
    }
}

std::string qv_get_app_name() {
    qv_call_callback();
    return settings().hasShareUrl ? settings().appName : QV_GBK("游戏名称");
}

std::string qv_get_app_url() {
    qv_call_callback();
    return settings().hasShareUrl ? settings().appUrl : QV_GBK("游戏网址");
}

std::string qv_get_cb_key() {
    qv_call_callback();
    return settings().cbKey;
}

std::string qv_get_cb_sign() {
    qv_call_callback();
    return settings().cbSign;
}

std::string qv_get_admob_key() {
    qv_call_callback();
    return kAdmobKey;
}
