#pragma once
// The heartbeat: a post of the device's and the app's description to the publisher's server,
// whose answer sets QV_AD_INFO and the promotion list, or orders the app to close. Sent at
// start-up and again by the ad and promotion checks; main thread only.

#include <functional>
#include <string>

#include "qvos/core/qv_http_answer.h"

// Tag of the heartbeat post.
constexpr const char QV_HEARTBEAT_TAG[] = "HEART_BEAT";
// Scheduler key of the pending close ordered by an answer.
constexpr const char QV_HEARTBEAT_HALT_SCHEDULE_KEY[] = "__halt_s__";

// Posts the heartbeat fields with the tag "HEART_BEAT"; returns at once.
void qv_httpSendHeartBeat();

// The request fields: the host's device and app values in GBK, and the framework version.
QvHttpFields qv_httpHeartBeatFields();

// The heartbeat's completion. A failure changes nothing. A halt order closes the app 5 to 10 s
// later and applies nothing else. Otherwise the answer replaces the ad settings and the
// promotion list, and an answer worth keeping is saved.
void qv_httpOnHeartBeat(const std::string& tag, const std::string& address, bool success, long code,
                        float elapsed, const QvHttpFields& request, const QvHttpFields& response);

// The endpoint the heartbeat goes to (scrambled form): QV_HEARTBEAT_ADDRESS unless set here, as
// a staging build or a test points it at another server. An empty text returns to the default.
void qv_httpSetHeartBeatAddress(const std::string& scrambledAddress);
const std::string& qv_httpHeartBeatAddress();

// What the ad and promotion rules take from outside: the clock (seconds, as qv_timeNowSec) and
// the heartbeat post. By default qv_timeNowSec and qv_httpSendHeartBeat; tests put a fixed
// clock and a recorder in their place. Both rules refresh the heartbeat through it.
struct QvAdEnvironment {
    std::function<double()> now;
    std::function<void()> sendHeartBeat;
};
void qv_adSetEnvironment(const QvAdEnvironment& environment);
double qv_adNow();
void qv_adSendHeartBeat();
// Seeds the process-wide generator from the ad clock, folding its bits the way qv_randSeedNow
// folds the time of day, so a fixed clock gives a fixed draw.
void qv_adSeedRandomFromClock();
// Back to the default environment. Tests only (through qv_adResetForTests).
void qv_adResetEnvironmentForTests();
