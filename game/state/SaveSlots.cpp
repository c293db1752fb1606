/*
 * Loading tries the record, its backup and the copy file in turn and stops at the first one whose
 * length and CRC hold. Saving works the other way round: the old record goes to the backup before
 * the new one overwrites it, then the store is flushed and the copy file written. Both directions
 * share one CRC form of four bytes, kept under a key of its own in the store but appended to the
 * record in the copy file.
 */
#include "game/state/SaveSlots.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "qvos/core/qv_crc32.h"
#include "qvos/core/qv_data.h"
#include "qvos/core/qv_log.h"

namespace {

constexpr int kCrcSize = 4;
// 2512 record bytes followed by 4 CRC bytes, 2516 in all.
constexpr int kCopyFileSize = SaveRecord::kSize + kCrcSize;

// Lowest byte first whatever the machine's byte order: 0x11223344 is stored as 44 33 22 11.
void putCrc(std::uint32_t crc, unsigned char* out) {
    for (int i = 0; i < kCrcSize; ++i) {
        out[i] = static_cast<unsigned char>(crc >> (8 * i));
    }
}

std::uint32_t getCrc(const unsigned char* in) {
    std::uint32_t crc = 0;
    for (int i = 0; i < kCrcSize; ++i) {
        // The cast comes before the shift because a byte would otherwise be promoted to a signed
        // int, which a top byte of 0x80 or more does not fit after a shift by 24.
        crc |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return crc;
}

std::uint32_t crcOf(const SaveRecord::Bytes& bytes) {
    return qv_crc32(bytes.data(), bytes.size());
}

// NoCrc is a record of the right length with no CRC beside it; a wrong length of either value, or
// a CRC that does not match, is Damaged.
enum class SlotState { Good, NoCrc, Damaged, Absent };

// Reads one record and its CRC from the store.
SlotState readSlot(const char* recordKey, const char* crcKey, SaveRecord::Bytes* bytes) {
    // One byte more than a record, so that a longer value is seen as longer, not cut.
    unsigned char buffer[SaveRecord::kSize + 1];
    const int n = qv_dataLoad(recordKey, buffer, sizeof buffer);
    if (n == 0) {
        return SlotState::Absent;
    }
    if (n != SaveRecord::kSize) {
        return SlotState::Damaged;
    }
    // The caller's bytes are filled before the CRC is checked, so they mean something only when
    // the returned state is Good or NoCrc.
    std::memcpy(bytes->data(), buffer, SaveRecord::kSize);
    unsigned char crc[kCrcSize + 1];
    const int crcLength = qv_dataLoad(crcKey, crc, sizeof crc);
    if (crcLength == 0) {
        return SlotState::NoCrc;
    }
    return crcLength == kCrcSize && getCrc(crc) == crcOf(*bytes) ? SlotState::Good
                                                                 : SlotState::Damaged;
}

void writeSlot(const char* recordKey, const char* crcKey, const SaveRecord::Bytes& bytes) {
    unsigned char crc[kCrcSize];
    putCrc(crcOf(bytes), crc);
    qv_dataSave(recordKey, bytes.data(), SaveRecord::kSize);
    qv_dataSave(crcKey, crc, kCrcSize);
}

bool readCopyFile(SaveRecord::Bytes* bytes, std::string* why) {
    const std::string path = SaveSlots::copyFilePath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        *why = "no copy file";
        return false;
    }
    const engine::Data data = files->getDataFromFile(path);
    // The exact length is required before anything is copied, which keeps both the record and the
    // CRC behind it inside the data read.
    if (data.getSize() != kCopyFileSize) {
        *why = "copy file " + path + " has " + std::to_string(data.getSize()) + " bytes";
        return false;
    }
    std::memcpy(bytes->data(), data.getBytes(), SaveRecord::kSize);
    if (getCrc(data.getBytes() + SaveRecord::kSize) != crcOf(*bytes)) {
        *why = "copy file " + path + " fails its CRC";
        return false;
    }
    return true;
}

const char* stateName(SlotState state) {
    switch (state) {
        case SlotState::Good:
            return "good";
        case SlotState::NoCrc:
            return "without CRC";
        case SlotState::Damaged:
            return "damaged";
        case SlotState::Absent:
            return "absent";
    }
    return "?";
}

void logFallback(const std::string& text) {
    __QVUTF8LOG(__FILE__, __LINE__)("save record: %s", text.c_str());
}

}  // namespace

const char* SaveSlots::sourceName(Source source) {
    switch (source) {
        case Source::Record:
            return "record";
        case Source::LegacyRecord:
            return "record without CRC";
        case Source::Backup:
            return "backup record";
        case Source::CopyFile:
            return "copy file";
        case Source::None:
            return "none";
    }
    return "?";
}

std::string SaveSlots::copyFilePath() {
    return engine::UserDefault::getStoreFilePath() + ".data";
}

SaveSlots::Loaded SaveSlots::load() {
    Loaded loaded;
    const SlotState record = readSlot(kRecordKey, kRecordCrcKey, &loaded.bytes);
    if (record == SlotState::Good) {
        loaded.source = Source::Record;
        return loaded;
    }
    // With no CRC to compare, the right length alone is enough here.
    if (record == SlotState::NoCrc) {
        loaded.source = Source::LegacyRecord;
        return loaded;
    }
    // A backup must be Good: writeSlot stores a CRC with each backup, so one without a CRC is
    // passed over.
    const SlotState backup = readSlot(kBackupKey, kBackupCrcKey, &loaded.bytes);
    if (backup == SlotState::Good) {
        logFallback(std::string("\"data\" is ") + stateName(record) +
                    "; using the one-before-last record");
        loaded.source = Source::Backup;
        return loaded;
    }
    std::string why;
    if (readCopyFile(&loaded.bytes, &why)) {
        logFallback(std::string("\"data\" is ") + stateName(record) + " and the backup " +
                    stateName(backup) + "; using the copy file " + copyFilePath());
        loaded.source = Source::CopyFile;
        return loaded;
    }
    // A first start, with all three places empty, is not logged. The test compares the text set by
    // readCopyFile, so the two strings must stay the same.
    if (record != SlotState::Absent || backup != SlotState::Absent || why != "no copy file") {
        logFallback(std::string("\"data\" is ") + stateName(record) + ", the backup " +
                    stateName(backup) + ", " + why + "; starting from the start values");
    }
    // The bytes may still hold a damaged record at this point, so callers must go by the source.
    loaded.source = Source::None;
    return loaded;
}

bool SaveSlots::save(const SaveRecord::Bytes& bytes) {
    SaveRecord::Bytes current{};
    // The stored record is read back and judged before it is overwritten. A damaged one is not
    // moved, so the backup keeps the last good record.
    const SlotState record = readSlot(kRecordKey, kRecordCrcKey, &current);
    // A record without a CRC was accepted when it was read, so it is kept as good.
    if (record == SlotState::Good || record == SlotState::NoCrc) {
        // The CRC is computed anew here, which turns a record stored without one into a backup
        // that load() accepts.
        writeSlot(kBackupKey, kBackupCrcKey, current);
    }
    writeSlot(kRecordKey, kRecordCrcKey, bytes);
    const bool stored = engine::UserDefault::getInstance()->flush();

    std::string copy(static_cast<size_t>(kCopyFileSize), '\0');
    std::memcpy(copy.data(), bytes.data(), SaveRecord::kSize);
    putCrc(crcOf(bytes), reinterpret_cast<unsigned char*>(copy.data()) + SaveRecord::kSize);
    // The copy is attempted even when the flush failed, so that the new record may survive in one
    // of the two places.
    const bool copied = engine::FileUtils::getInstance()->writeStringToFile(copy, copyFilePath());
    if (!copied) {
        logFallback("cannot write the copy file " + copyFilePath());
    }
    return stored && copied;
}
