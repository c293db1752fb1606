#pragma once
// The rating request: the host's rating prompt, and the per-version flag by which the player
// declines it for good. The flag lives in the engine's key-value store under the app's version
// text followed by "NeverRate", so a new app version asks again. Main thread only.

#include <string>

// True while the never-rate flag of this app version is not set.
bool qv_isNeedRate();
// Sets the never-rate flag and flushes the store; the host calls it (doNeverRateGL) when the
// player declines for good.
void qv_setNeverRate();
// The host's rating prompt with the app name and the store link of the app settings.
void qv_osShowRate();

// The store key of the never-rate flag for this app version.
std::string qv_rateNeverRateKey();
