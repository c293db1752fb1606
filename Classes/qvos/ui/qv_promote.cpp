#include "qvos/ui/qv_promote.h"

#include <string>
#include <vector>

#include "qvos/core/QV_AD_INFO.h"
#include "qvos/core/QvHost.h"
#include "qvos/core/QvManagerInfo.h"
#include "qvos/core/qv_rand.h"
#include "qvos/core/qv_string.h"
#include "qvos/ui/qv_heartbeat.h"

namespace {

constexpr double kUnset = -9999.0;
// How soon the promotion check asks the server again: soon while it has sent no list, seldom
// once it has.
constexpr double kRefreshWhileEmptySec = 5 * 60.0;
constexpr double kRefreshWithListSec = 60 * 60.0;

double gHeartBeatAt = kUnset;

// This app's identifier in the list's text form (GBK).
std::string ownAppId() {
    return qv_utf8ToGbk(qv_hostGet().getAppID());
}

std::vector<QvManagerInfo*> otherApps(const std::string& ownId, bool unshownOnly) {
    std::vector<QvManagerInfo*> apps;
    for (QvManagerInfo& info : qv_adPromoteInfos()) {
        if (info.appid != ownId && !(unshownOnly && info.shown)) {
            apps.push_back(&info);
        }
    }
    return apps;
}

}  // namespace

bool qv_osCanShowPromote() {
    const std::vector<QvManagerInfo>& infos = qv_adPromoteInfos();
    bool result = false;
    if (QV_AD_INFO::getInstance()->adsEnabled) {
        result = infos.size() >= 2 || (infos.size() == 1 && infos.front().appid != ownAppId());
    }
    const double now = qv_adNow();
    if (gHeartBeatAt == kUnset) {
        gHeartBeatAt = now;
    }
    const double refresh = infos.empty() ? kRefreshWhileEmptySec : kRefreshWithListSec;
    if (now > gHeartBeatAt + refresh) {
        gHeartBeatAt = now;
        qv_adSendHeartBeat();
    }
    return result;
}

void qv_osShowPromote() {
    if (!QV_AD_INFO::getInstance()->adsEnabled) {
        return;
    }
    const std::string ownId = ownAppId();
    std::vector<QvManagerInfo*> candidates = otherApps(ownId, true);
    if (candidates.empty()) {
        // Every other app has been offered: a new cycle starts.
        for (QvManagerInfo& info : qv_adPromoteInfos()) {
            info.shown = false;
        }
        candidates = otherApps(ownId, false);
        if (candidates.empty()) {
            return;
        }
    }
    qv_adSeedRandomFromClock();
    const int last = static_cast<int>(candidates.size()) - 1;
    QvManagerInfo& chosen = *candidates[static_cast<size_t>(qv_randInt(0, last))];
    chosen.shown = true;
    // The link is the server's: only the host's confirmation dialog may open it.
    qv_hostGet().doConfirmURLOnGL(qv_gbkToUtf8(chosen.title), qv_gbkToUtf8(chosen.text),
                                  qv_gbkToUtf8(chosen.url), qv_gbkToUtf8(chosen.yesbtn),
                                  qv_gbkToUtf8(chosen.nobtn));
}

void qv_osResetPromoteForTests() {
    gHeartBeatAt = kUnset;
}
