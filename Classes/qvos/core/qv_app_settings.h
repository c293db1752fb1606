#pragma once
// The application settings the game hands to the framework: app name, store link and the
// interstitial network's app id and signature. The game writes qv_callback(), which calls the
// setters; the framework runs it once, the first time any getter needs the settings.
//
// Texts are GBK. The getters may run on the Android UI thread (the host's ad-id queries) as
// well as on the main thread; the run-once guard is atomic, the store itself is written only
// by qv_callback before the first getter returns.

#include <string>

// Written by the game; expected to call qv_set_share_url_android and qv_set_android_admob.
// A program that does not define it gets an empty one (and the "need qv_callback" box).
void qv_callback();

// Stores name and link unless the link lacks "details?id=": then shows an error box instead.
void qv_set_share_url_android(const char* name, const char* link);
// Stores the interstitial app id and signature as given (the framework's scrambled text form).
void qv_set_android_admob(const char* id, const char* signature);
// Other platforms' settings: nothing on this platform.
void qv_set_share_url_iphone(const char* name, const char* link);
void qv_set_iphone_admob(const char* id, const char* signature);

// On the first call only: builds the more-apps address, runs qv_callback(), and complains
// when no interstitial app id was set. Calls made while it runs return at once.
void qv_call_callback();

// Forgets the stored settings and the run-once flag, as at process start. Tests only.
void qv_appSettingsReset();

// Each getter calls qv_call_callback() first.
std::string qv_get_app_name();  // the stored name, or "游戏名称" while none is stored
std::string qv_get_app_url();   // the stored link, or "游戏网址"
std::string qv_get_cb_key();    // possibly empty
std::string qv_get_cb_sign();   // possibly empty
// The banner network's app id, compiled in (scrambled text form, first base64 variant).
std::string qv_get_admob_key();
