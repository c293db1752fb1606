/*
 * Keeps the player's refusal to rate as a stored flag and passes the app's name and link to the
 * host's prompt.
 */
#include "qvos/ui/qv_rate.h"

#include "engine/platform/UserDefault.h"
#include "qvos/core/QvHost.h"
#include "qvos/core/qv_app_settings.h"
#include "qvos/core/qv_string.h"

std::string qv_rateNeverRateKey() {
    return qv_hostGet().getAppVersionName() + "NeverRate";
}

bool qv_isNeedRate() {
    // A key that was never stored reads as false, so the player is asked by default.
    return !engine::UserDefault::getInstance()->getBoolForKey(qv_rateNeverRateKey(), false);
}

void qv_setNeverRate() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(qv_rateNeverRateKey(), true);
    store->flush();
}

void qv_osShowRate() {
    const std::string name = qv_gbkToUtf8(qv_get_app_name());
    const std::string link = qv_gbkToUtf8(qv_get_app_url());
    qv_hostGet().doRateOnGL(name, link);
}
