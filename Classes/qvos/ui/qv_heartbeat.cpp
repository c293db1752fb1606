#include "qvos/ui/qv_heartbeat.h"

#include <cstdint>
#include <cstring>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "qvos/core/QV_AD_INFO.h"
#include "qvos/core/QvHost.h"
#include "qvos/core/qv_heartbeat_halt.h"
#include "qvos/core/qv_heartbeat_settings.h"
#include "qvos/core/qv_log.h"
#include "qvos/core/qv_rand.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/QvHttpClient.h"
#include "qvos/ui/qv_version.h"

namespace {

QvAdEnvironment defaultEnvironment() {
    return {[] { return qv_timeNowSec(); }, [] { qv_httpSendHeartBeat(); }};
}

QvAdEnvironment& environment() {
    static QvAdEnvironment instance = defaultEnvironment();
    return instance;
}

// Empty means that no override is set.
std::string& addressOverride() {
    static std::string address;
    return address;
}

// The wait is 5 s plus a random 0 to 5 s, so a draw of 2.5 closes the app after 7.5 s. Zero
// interval and zero repeats make it a single run.
void scheduleHalt() {
    const float delay = 5.f + qv_randFloat(0.f, 5.f);
    engine::Director::getInstance().getScheduler()->schedule(
        [](float) { engine::Director::getInstance().end(); }, QvHttpClient::getInstance(), 0.f, 0,
        delay, false, QV_HEARTBEAT_HALT_SCHEDULE_KEY);
}

// A host value in GBK. Always through wide text: the ASCII shortcut of qv_utf8ToGbk stops
// looking at the first zero byte and would pass whatever UTF-8 follows it on as GBK; here a
// zero unit becomes "?" like any other unit GBK cannot hold.
std::string hostText(const std::string& utf8) {
    return qv_wcharToGbk(qv_utf8ToWchar(utf8));
}

}  // namespace

QvHttpFields qv_httpHeartBeatFields() {
    QvHost& host = qv_hostGet();
    return {
        {"app_id", hostText(host.getAppID())},
        {"device_id", hostText(host.getDeviceID())},
        {"device_manufacturer", hostText(host.getManufacturer())},
        {"device_model", hostText(host.getAndroidModelType())},
        {"exe_file", hostText(host.getExeFile())},
        {"app_title", hostText(host.getAppTitle())},
        {"app_version", hostText(host.getAppVersionName())},
        {"os_type", hostText(host.getAndroidOSType())},
        {"os_version", hostText(host.getAndroidOSVersion())},
        {"os_lang", hostText(host.getLanguage())},
        {"os_country", hostText(host.getCountry())},
        {"os_timezone", hostText(host.getTimezoneInMinute())},
        {"os_localedate", hostText(host.getLocaleDate())},
        {"os_localetime", hostText(host.getLocaleTime())},
        {"os_localeweekday", hostText(host.getLocaleWeekDay())},
        {"qv_major", std::to_string(QV_VERSION_MAJOR)},
        {"qv_minor", std::to_string(QV_VERSION_MINOR)},
    };
}

void qv_httpOnHeartBeat(const std::string& /*tag*/, const std::string& /*address*/, bool success,
                        long /*code*/, float /*elapsed*/, const QvHttpFields& /*request*/,
                        const QvHttpFields& response) {
    if (!success) {
        return;
    }
    // Tested before anything is applied, so an answer that carries both a halt order and settings
    // leaves the current settings untouched.
    if (qv_heartbeatIsHaltOrder(response)) {
        scheduleHalt();
        return;
    }
    __QVLOG2("\nReceived http %d\n", static_cast<int>(response.size()));
    QV_AD_INFO* info = QV_AD_INFO::getInstance();
    // Settings are written to storage only when applyServerAnswer returns true.
    if (info->applyServerAnswer(response)) {
        info->save();
    }
}

void qv_httpSetHeartBeatAddress(const std::string& scrambledAddress) {
    addressOverride() = scrambledAddress;
}

const std::string& qv_httpHeartBeatAddress() {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kDefault = QV_HEARTBEAT_ADDRESS;
    return addressOverride().empty() ? kDefault : addressOverride();
}

void qv_httpSendHeartBeat() {
    const QvHttpFields fields = qv_httpHeartBeatFields();
    QvHttpClient::getInstance()->doPost(QV_HEARTBEAT_TAG, qv_httpHeartBeatAddress(), fields,
                                        qv_httpOnHeartBeat);
}

// The ad and promotion rules' clock and heartbeat.

void qv_adSetEnvironment(const QvAdEnvironment& env) {
    environment() = env;
}

double qv_adNow() {
    return environment().now ? environment().now() : qv_timeNowSec();
}

void qv_adSendHeartBeat() {
    if (environment().sendHeartBeat) {
        environment().sendHeartBeat();
    }
}

void qv_adSeedRandomFromClock() {
    const double now = qv_adNow();
    uint64_t bits;
    std::memcpy(&bits, &now, sizeof bits);
    const uint32_t sum = static_cast<uint32_t>(bits) + static_cast<uint32_t>(bits >> 32);
    qv_randSeed(sum & 0x7FFFFFFFu);
}

void qv_adResetEnvironmentForTests() {
    environment() = defaultEnvironment();
}
