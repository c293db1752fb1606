#pragma once

#include <string>

#include "game/state/SaveRecord.h"

// Keeps the save record recoverable when its store is damaged. The newest record stays under
// its own key "data" (so older builds still read it); beside it the store holds the record's
// CRC-32 and the one-before-last good record with its CRC, and a plain file beside the store
// holds a copy of the newest record for when the store itself is lost. Knows where the copies
// live and which one to trust; what the bytes mean is SaveRecord's business. Main thread only.
class SaveSlots {
public:
    static constexpr const char* kRecordKey = "data";
    static constexpr const char* kRecordCrcKey = "data_crc";
    static constexpr const char* kBackupKey = "data_backup";
    static constexpr const char* kBackupCrcKey = "data_backup_crc";

    // Where a loaded record came from, in the order they are tried.
    enum class Source {
        Record,        // "data", its CRC matching
        LegacyRecord,  // "data" stored without a CRC (saved before the CRC was kept)
        Backup,        // the one-before-last good record
        CopyFile,      // the plain file beside the store
        None,          // nothing usable: the caller starts from its defaults
    };
    static const char* sourceName(Source source);

    struct Loaded {
        Source source = Source::None;
        SaveRecord::Bytes bytes{};
    };

    // The newest usable record: "data" when its CRC matches (or it has none yet), else the
    // backup, else the copy file. A fallback is logged with the reason.
    static Loaded load();

    // Stores `bytes` as the newest record: the record now under "data" moves to the backup
    // when it is good, "data" and its CRC take the new record, the store is flushed (one
    // transaction, so a kill leaves the old or the new set of keys), and then the copy file is
    // replaced atomically. Returns false when the store or the file could not be written.
    static bool save(const SaveRecord::Bytes& bytes);

    // The copy file: the store's file name with ".data" added, in the store's folder.
    static std::string copyFilePath();
};
