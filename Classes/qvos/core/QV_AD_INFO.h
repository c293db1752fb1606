#pragma once
// The ad and promotion settings the publisher's server sends with the heartbeat answer, as the
// ad policy reads them. A successful answer with promoted apps is saved in the data store, so
// the last good settings also apply after a restart before the first answer arrives.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "qvos/core/qv_http_answer.h"

class QV_AD_INFO : public engine::Ref {
public:
    // Key of the saved record in the data store, and its exact size.
    static constexpr const char* kRecordKey = "_manager_data_";
    static constexpr size_t kRecordSize = 32;

    // The record, created with the defaults and then loaded from the data store on first use.
    // Main thread only.
    static QV_AD_INFO* getInstance();
    // Drops the instance, so the next getInstance() loads the store again. Tests only.
    static void destroyInstance();

    bool adsEnabled = true;            // "server_ad" is exactly "true"
    int32_t secBetweenAd = 40;         // least seconds between two ad attempts
    int32_t promoteAlert = 1;          // stored, not read
    int32_t chartboostPercent = 1000;  // stored, not read
    int32_t chartboostEnable = 1;      // stored, not read
    int32_t admobPercent = 1000;       // stored, not read
    int32_t admobEnable = 1;           // stored, not read
    int32_t bootHappyTime = 300;       // seconds after the first ad attempt without an ad

    void resetToDefaults();

    // Applies a successful heartbeat answer: the defaults, then the answer's values, and the
    // promotion list rebuilt from it. Returns true when the answer is one to keep, i.e. ads are
    // on and it names a non-zero number of promoted apps; the caller then saves the record.
    bool applyServerAnswer(const QvHttpFields& answer);

    // The 32-byte little-endian saved form: the enabled byte, 3 filler bytes, then the seven
    // integers in field order.
    std::vector<unsigned char> toRecord() const;
    // Takes the fields from a saved form; anything but exactly 32 bytes is ignored (false).
    bool fromRecord(const unsigned char* bytes, size_t length);
    // Writes the saved form under kRecordKey and flushes the store.
    void save() const;

private:
    QV_AD_INFO() = default;

    unsigned char filler_[3] = {0, 0, 0};  // as loaded; zero after a reset
};
