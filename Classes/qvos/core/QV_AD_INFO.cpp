/*
 * Holds the advert settings in one shared object, created on first use from a saved fixed-size
 * record. A server answer resets the settings, overwrites them field by field and rebuilds the
 * separate promotion list. Neither step writes to storage: save has to be called to keep the new
 * settings. The promotion list is not part of the record, so after a restart it is empty until an
 * answer fills it.
 */
#include "qvos/core/QV_AD_INFO.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/platform/UserDefault.h"
#include "qvos/core/QvManagerInfo.h"
#include "qvos/core/qv_data.h"

namespace {

QV_AD_INFO* gInstance = nullptr;

const std::string& valueOf(const QvHttpFields& answer, const std::string& key) {
    // Static because a reference is returned; a local string would be gone by the time the caller
    // read it.
    static const std::string kEmpty;
    const auto found = answer.find(key);
    return found == answer.end() ? kEmpty : found->second;
}

// Decimal parsing as atoi reads it (leading blanks, sign, digits up to the first other byte, 0
// when there are none), with values beyond 32 bits held at the nearest limit instead of
// wrapping.
int32_t intOf(const QvHttpFields& answer, const char* key) {
    const std::string& text = valueOf(answer, key);
    // strtoll itself stops at the 64-bit limits, so even longer digit runs end at an INT32 limit:
    // "99999999999" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// The index i of a key "promote_<i>_appid" written with "%d" (no sign, no padding) when
// 0 <= i < count; -1 for any other key.
long long promoteIndexOf(const std::string& key, int32_t count) {
    static const std::string kPrefix = "promote_";
    static const std::string kSuffix = "_appid";
    // At least one character must remain between prefix and suffix; this also keeps the length
    // subtraction below from going under zero.
    if (key.size() <= kPrefix.size() + kSuffix.size() ||
        key.compare(0, kPrefix.size(), kPrefix) != 0 ||
        key.compare(key.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return -1;
    }
    const std::string digits =
        key.substr(kPrefix.size(), key.size() - kPrefix.size() - kSuffix.size());
    // Ten digits cover every 32-bit count and cannot overflow the 64-bit index. A leading zero is
    // refused, so "promote_01_appid" does not pass for index 1.
    if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) {
        return -1;
    }
    long long index = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        index = index * 10 + (c - '0');
    }
    // With a zero or negative count no index passes.
    return index < count ? index : -1;
}

// The complete entries among promote_0 .. promote_<count-1>, in index order. Equivalent to
// probing every index, but the work is bounded by the answer's size, not by the count the
// server claims.
std::vector<QvManagerInfo> promoteEntries(const QvHttpFields& answer, int32_t count) {
    // The map sorts by number whatever order the fields come in; as text, "promote_10" would
    // precede "promote_2".
    std::map<long long, QvManagerInfo> byIndex;
    for (const auto& field : answer) {
        const long long index = promoteIndexOf(field.first, count);
        if (index < 0) {
            continue;
        }
        const std::string prefix = "promote_" + std::to_string(index);
        QvManagerInfo info;
        info.appid = field.second;
        info.yesbtn = valueOf(answer, prefix + "_yesbtn");
        info.nobtn = valueOf(answer, prefix + "_nobtn");
        info.title = valueOf(answer, prefix + "_title");
        info.text = valueOf(answer, prefix + "_text");
        info.url = valueOf(answer, prefix + "_url");
        // One empty or absent part drops the entry, and the rest close up: if only 0 and 2 are
        // complete, they end up at positions 0 and 1.
        if (!info.appid.empty() && !info.yesbtn.empty() && !info.nobtn.empty() &&
            !info.title.empty() && !info.text.empty() && !info.url.empty()) {
            byIndex.emplace(index, std::move(info));
        }
    }
    std::vector<QvManagerInfo> entries;
    entries.reserve(byIndex.size());
    for (auto& entry : byIndex) {
        entries.push_back(std::move(entry.second));
    }
    return entries;
}

void putLittleEndian(std::vector<unsigned char>& out, size_t offset, int32_t value) {
    // Shifting is done on the unsigned bits, so negative values are stored predictably; 300
    // becomes 2C 01 00 00 on any machine.
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
    }
}

int32_t getLittleEndian(const unsigned char* bytes, size_t offset) {
    uint32_t bits = 0;
    // Runs from the highest byte down to 0; testing before the decrement avoids an endless loop
    // with the unsigned index.
    for (size_t i = 4; i-- > 0;) {
        bits = (bits << 8) | bytes[offset + i];
    }
    return static_cast<int32_t>(bits);
}

}  // namespace

std::vector<QvManagerInfo>& qv_adPromoteInfos() {
    static std::vector<QvManagerInfo> infos;
    return infos;
}

QV_AD_INFO* QV_AD_INFO::getInstance() {
    if (gInstance == nullptr) {
        gInstance = new QV_AD_INFO();
        unsigned char record[kRecordSize];
        // A record is used only when its size is exact; otherwise the freshly constructed values
        // stand.
        if (qv_dataLoad(kRecordKey, record, static_cast<int>(kRecordSize)) ==
            static_cast<int>(kRecordSize)) {
            gInstance->fromRecord(record, kRecordSize);
        }
    }
    return gInstance;
}

void QV_AD_INFO::destroyInstance() {
    if (gInstance != nullptr) {
        QV_AD_INFO* old = gInstance;
        // Cleared before release, so no later getInstance can return the old object; the next one
        // loads the saved record again.
        gInstance = nullptr;
        old->release();
    }
}

void QV_AD_INFO::resetToDefaults() {
    adsEnabled = true;
    secBetweenAd = 40;
    promoteAlert = 1;
    chartboostPercent = 1000;
    chartboostEnable = 1;
    admobPercent = 1000;
    admobEnable = 1;
    bootHappyTime = 300;
    filler_[0] = filler_[1] = filler_[2] = 0;
}

bool QV_AD_INFO::applyServerAnswer(const QvHttpFields& answer) {
    // Leaves default values when adverts are switched off. With adverts on, a missing number
    // becomes 0, not its default: no "sec_between_ad" gives 0 instead of 40.
    resetToDefaults();
    std::vector<QvManagerInfo>& infos = qv_adPromoteInfos();
    // Only the exact text "true" counts; a missing field, "True" or "1" switches adverts off and
    // empties the list.
    if (valueOf(answer, "server_ad") != "true") {
        adsEnabled = false;
        infos.clear();
        return false;
    }
    promoteAlert = intOf(answer, "promote_alert");
    secBetweenAd = intOf(answer, "sec_between_ad");
    chartboostPercent = intOf(answer, "v2_chartboost_percent");
    chartboostEnable = intOf(answer, "v2_chartboost_enable");
    admobPercent = intOf(answer, "v2_admob_percent");
    admobEnable = intOf(answer, "v2_admob_enable");
    bootHappyTime = intOf(answer, "boothappytime");

    const int32_t count = intOf(answer, "promote_infos_size");
    infos.clear();
    if (count == 0) {
        return false;
    }
    infos = promoteEntries(answer, count);
    // True says that the server announced a non-zero count, not that a complete entry was found.
    return true;
}

std::vector<unsigned char> QV_AD_INFO::toRecord() const {
    std::vector<unsigned char> record(kRecordSize, 0);
    record[0] = adsEnabled ? 1 : 0;
    // The filler bytes are carried through, so loading and saving keeps them unchanged.
    record[1] = filler_[0];
    record[2] = filler_[1];
    record[3] = filler_[2];
    // This order is the stored format and must match the one in fromRecord. Value i sits at 4 + 4
    // * i: secBetweenAd at byte 4, bootHappyTime at byte 28.
    const int32_t values[] = {secBetweenAd, promoteAlert, chartboostPercent, chartboostEnable,
                              admobPercent, admobEnable,  bootHappyTime};
    for (size_t i = 0; i < 7; ++i) {
        putLittleEndian(record, 4 + 4 * i, values[i]);
    }
    return record;
}

bool QV_AD_INFO::fromRecord(const unsigned char* bytes, size_t length) {
    // Tested before any field is written, so a rejected record leaves the object as it was.
    if (bytes == nullptr || length != kRecordSize) {
        return false;
    }
    adsEnabled = bytes[0] != 0;
    filler_[0] = bytes[1];
    filler_[1] = bytes[2];
    filler_[2] = bytes[3];
    int32_t* const fields[] = {&secBetweenAd, &promoteAlert, &chartboostPercent, &chartboostEnable,
                               &admobPercent, &admobEnable,  &bootHappyTime};
    for (size_t i = 0; i < 7; ++i) {
        *fields[i] = getLittleEndian(bytes, 4 + 4 * i);
    }
    return true;
}

void QV_AD_INFO::save() const {
    const std::vector<unsigned char> record = toRecord();
    qv_dataSave(kRecordKey, record.data(), static_cast<int>(record.size()));
    // Flushes straight after the write so the record does not wait for a later flush.
    engine::UserDefault::getInstance()->flush();
}
