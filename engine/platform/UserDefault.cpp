/*
 * Keeps a key-value store in memory and mirrors it to one SQLite table named kv. Opening verifies
 * the file and loads its rows into values_, so the getters read memory alone. Setters and deletes
 * change values_ at once and mark the key in pending_; flush() later writes the marked keys in one
 * transaction. A single shared instance is created on first use, for the path in force at that
 * moment, and destroying it flushes before the database closes. When opening fails, db_ stays null
 * and only flush() behaves differently.
 */
#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <utility>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

UserDefault* sInstance = nullptr;
std::string sPathOverride;

constexpr const char* kDefaultFileName = "UserDefault.sqlite";
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void logLine(const std::string& text) {
    std::fprintf(stderr, "UserDefault: %s\n", text.c_str());
}

// Errors that mean the file is not a store we can use, as opposed to a passing condition
// (busy, out of memory, a full disk) that must leave the file alone.
bool isDamagedStoreError(int rc) {
    // SQLite may return an extended code whose low byte is the primary one, so 267 (11 + 256) is
    // masked to 11, SQLITE_CORRUPT. Codes not listed, such as SQLITE_BUSY or SQLITE_IOERR, leave
    // the file where it is.
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string quarantineName(const std::string& path) {
    char stamp[32] = "unknown-time";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    // The stamp has a resolution of one second, so a second store set aside within it would get
    // the same name. The loop then tries "-2", "-3" and so on before ".corrupt", because rename()
    // would silently replace an existing file.
    const std::string base = path + "." + stamp;
    std::string name = base + ".corrupt";
    for (int n = 2; pathExists(name); ++n) {
        name = base + "-" + std::to_string(n) + ".corrupt";
    }
    return name;
}

// Renames the store and its companion files aside; nothing is deleted. False when the store
// file itself could not be moved.
bool quarantine(const std::string& path) {
    const std::string target = quarantineName(path);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        logLine("cannot move the damaged store " + path + " aside");
        return false;
    }
    // The suffix goes after the new name, giving "<target>-wal", since SQLite finds these files by
    // appending to the database name. Left behind, an old journal could be applied to the fresh
    // store created at the same path.
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (pathExists(companion)) {
            std::rename(companion.c_str(), (target + suffix).c_str());
        }
    }
    logLine("store " + path + " could not be opened as a database; moved to " + target +
            " and started a fresh store");
    return true;
}

bool exec(sqlite3* db, const char* sql, int* rc) {
    *rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    // Finalizing a null statement does nothing, so this also holds after a failed prepare.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

    bool bindBlob(int index, const std::string& bytes) {
        // A zero-length blob is bound from a non-null pointer so it is stored as an empty
        // value, not as NULL.
        static const char kEmpty = 0;
        const char* data = bytes.empty() ? &kEmpty : bytes.data();
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the bytes must stay
        // alive and unchanged until run() has stepped the statement. Indexes start at 1.
        rc_ = sqlite3_bind_blob(stmt_, index, data, static_cast<int>(bytes.size()), SQLITE_STATIC);
        return rc_ == SQLITE_OK;
    }
    // Runs a statement that returns no rows; the statement can be bound and run again.
    bool run() {
        rc_ = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        // A reset alone keeps the bindings; clearing them drops pointers into strings that may
        // change before the next run.
        sqlite3_clear_bindings(stmt_);
        if (rc_ == SQLITE_DONE) {
            rc_ = SQLITE_OK;
        }
        return rc_ == SQLITE_OK;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    // The blob is fetched before its size, the order SQLite advises. The bytes are copied because
    // the pointer dies at the next step or finalize. NULL and zero-length values both come back as
    // an empty string.
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string defaultStorePath() {
    // No separator is added, so the writable path has to end with one.
    return FileUtils::getInstance()->getWritablePath() + kDefaultFileName;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (sInstance == nullptr) {
        sInstance = new UserDefault(getStoreFilePath());
    }
    return sInstance;
}

void UserDefault::destroyInstance() {
    // Pointers obtained earlier from getInstance() dangle after this. With no instance the delete
    // does nothing.
    delete sInstance;
    sInstance = nullptr;
}

void UserDefault::setStoreFilePath(const std::string& path) {
    destroyInstance();
    sPathOverride = path;
}

std::string UserDefault::getStoreFilePath() {
    return sPathOverride.empty() ? defaultStorePath() : sPathOverride;
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    open();
}

UserDefault::~UserDefault() {
    // flush() writes through db_, so it must come before close().
    flush();
    close();
}

void UserDefault::open() {
    int rc = SQLITE_OK;
    if (tryOpen(&rc)) {
        return;
    }
    // The order of these tests matters: the file is moved only if it exists and the error means
    // damage, and the second attempt runs only after a successful move. That attempt then finds no
    // file at path_ and creates one. If it fails too, rc holds its error for the log line.
    if (pathExists(path_) && isDamagedStoreError(rc) && quarantine(path_) && tryOpen(&rc)) {
        return;
    }
    logLine("cannot open the store " + path_ + " (" + sqlite3_errstr(rc) +
            "); values are kept in memory only");
}

bool UserDefault::tryOpen(int* errorCode) {
    values_.clear();
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool good = rc == SQLITE_OK;
    if (good) {
        // Set before the first statement, so a lock held by another connection is waited on for up
        // to 2000 ms instead of failing at once.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // A rollback journal with a full sync at every commit: after a crash the next open
        // rolls a half-written transaction back, so the file always holds one whole commit.
        good =
            exec(db, "PRAGMA journal_mode=DELETE", &rc) && exec(db, "PRAGMA synchronous=FULL", &rc);
    }
    if (good) {
        // sqlite3_open_v2 reads little or nothing of the file, so damage may surface only here. A
        // sound database yields a single row "ok".
        Statement check(db, "PRAGMA quick_check");
        good = check.ok();
        rc = check.rc();
        if (good) {
            const int step = sqlite3_step(check.get());
            const std::string verdict = step == SQLITE_ROW ? columnBytes(check.get(), 0) : "";
            if (verdict != "ok") {
                good = false;
                // A row with other text is reported as corruption and leads to quarantine. Without
                // a row the step's own code is kept, so SQLITE_BUSY does not get a good file moved
                // aside.
                rc = step == SQLITE_ROW ? SQLITE_CORRUPT : step;
            }
        }
    }
    if (good) {
        good = exec(db,
                    "CREATE TABLE IF NOT EXISTS kv(key BLOB PRIMARY KEY NOT NULL, "
                    "value BLOB NOT NULL)",
                    &rc);
    }
    if (good) {
        // An existing kv table that lacks these columns fails at prepare with SQLITE_ERROR, which
        // open() treats as damage.
        Statement select(db, "SELECT key, value FROM kv");
        good = select.ok();
        rc = select.rc();
        while (good) {
            const int step = sqlite3_step(select.get());
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                good = false;
                rc = step;
                break;
            }
            values_[columnBytes(select.get(), 0)] = columnBytes(select.get(), 1);
        }
    }
    if (!good) {
        // SQLite usually hands out a handle even when opening fails, so it is closed on this path
        // too. The statements above are already finalized by their scopes; otherwise sqlite3_close
        // would refuse. Rows loaded before the error are dropped.
        sqlite3_close(db);
        values_.clear();
        *errorCode = rc;
        return false;
    }
    db_ = db;
    return true;
}

void UserDefault::close() {
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    // Only these exact spellings count: a key set with the integer 1 holds "1" and gives the
    // default.
    if (it->second == "true") {
        return true;
    }
    if (it->second == "false") {
        return false;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const std::string& text = it->second;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int. "12" gives 12, while "12abc" stops early,
    // "99999999999" is out of range, and " 12" or "+12" fails at the first character; all of these
    // give the default.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return defaultValue;
    }
    return value;
}

void UserDefault::setValue(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    // One mark per key, so the last change before a flush wins: a set after a delete turns false
    // back into true.
    pending_[key] = true;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, value);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setValue(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setValue(key, std::to_string(value));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    values_.erase(key);
    // Marked even if the key was absent; the DELETE then matches no row.
    pending_[key] = false;
}

bool UserDefault::flush() {
    // Tested before pending_, so a memory-only store reports false even with nothing to write.
    if (db_ == nullptr) {
        return false;
    }
    if (pending_.empty()) {
        return true;
    }
    int rc = SQLITE_OK;
    // IMMEDIATE takes the write lock now, so contention shows up before anything is written.
    if (!exec(db_, "BEGIN IMMEDIATE", &rc)) {
        logLine(std::string("flush could not start a transaction: ") + sqlite3_errstr(rc));
        return false;
    }
    bool good = true;
    {
        // The inner scope finalizes both statements before the COMMIT or ROLLBACK below.
        Statement upsert(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
        Statement erase(db_, "DELETE FROM kv WHERE key = ?1");
        good = upsert.ok() && erase.ok();
        rc = upsert.ok() ? erase.rc() : upsert.rc();
        for (auto it = pending_.begin(); good && it != pending_.end(); ++it) {
            if (it->second) {
                // A true mark implies an entry in values_, so the lookup inserts nothing, and the
                // reference stays valid until run() is done.
                good = upsert.bindBlob(1, it->first) && upsert.bindBlob(2, values_[it->first]) &&
                       upsert.run();
                rc = upsert.rc();
            } else {
                good = erase.bindBlob(1, it->first) && erase.run();
                rc = erase.rc();
            }
        }
    }
    if (good) {
        good = exec(db_, "COMMIT", &rc);
    }
    if (!good) {
        // The result is dropped because SQLite may already have rolled back by itself; rc keeps
        // the original error for the log.
        int ignored = SQLITE_OK;
        exec(db_, "ROLLBACK", &ignored);
        logLine(std::string("flush failed, changes kept for the next flush: ") +
                sqlite3_errstr(rc));
        return false;
    }
    // Cleared only after a successful commit, so a failure on any path above leaves the marks for
    // a retry.
    pending_.clear();
    return true;
}

}  // namespace engine
