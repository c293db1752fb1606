// A heartbeat answer from a hostile or broken server: any bytes up to the client's size limit
// are parsed, checked for a halt order and applied to the ad settings, as the completion does.
// There is at most one field per line, the promotion list must hold only complete entries that the
// answer itself carries, and the record must survive its saved form.

#include "engine/platform/UserDefault.h"
#include "fuzz_check.h"
#include "qvos/core/QV_AD_INFO.h"
#include "qvos/core/QvManagerInfo.h"
#include "qvos/core/qv_heartbeat_halt.h"
#include "qvos/core/qv_http_answer.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        // An SQLite in-memory database: nothing reaches the disk.
        engine::UserDefault::setStoreFilePath(":memory:");
        return true;
    }();
    (void)ready;
    if (size > QV_HTTP_MAX_ANSWER_BYTES) {
        return 0;
    }
    const QvHttpFields answer = qv_httpParseAnswer(reinterpret_cast<const char*>(data), size);
    // At most one field per line. (Keys and values may hold any byte after conversion: the
    // UTF-8 decoder accepts over-long forms, so C0 8A becomes a line feed.)
    size_t lines = 1;
    for (size_t i = 0; i < size; ++i) {
        lines += data[i] == '\n' ? 1 : 0;
    }
    FUZZ_CHECK(answer.size() <= lines);
    if (qv_heartbeatIsHaltOrder(answer)) {
        return 0;
    }

    QV_AD_INFO* info = QV_AD_INFO::getInstance();
    const bool keep = info->applyServerAnswer(answer);
    const std::vector<QvManagerInfo>& infos = qv_adPromoteInfos();
    const auto serverAd = answer.find("server_ad");
    const bool enabled = serverAd != answer.end() && serverAd->second == "true";
    FUZZ_CHECK(info->adsEnabled == enabled);
    FUZZ_CHECK(enabled || (!keep && infos.empty()));
    FUZZ_CHECK(infos.size() * 6 <= answer.size());
    for (const QvManagerInfo& entry : infos) {
        FUZZ_CHECK(!entry.appid.empty() && !entry.yesbtn.empty() && !entry.nobtn.empty() &&
                   !entry.title.empty() && !entry.text.empty() && !entry.url.empty());
        FUZZ_CHECK(!entry.shown);
    }

    const std::vector<unsigned char> record = info->toRecord();
    FUZZ_CHECK(record.size() == QV_AD_INFO::kRecordSize);
    const int32_t seconds = info->secBetweenAd;
    const int32_t grace = info->bootHappyTime;
    info->resetToDefaults();
    FUZZ_CHECK(info->fromRecord(record.data(), record.size()));
    FUZZ_CHECK(info->adsEnabled == enabled && info->secBetweenAd == seconds &&
               info->bootHappyTime == grace);
    return 0;
}
