#pragma once

#include <map>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace engine {

// The persistent key-value store: string, boolean and integer values by key, kept in one SQLite
// file. Sets stay in memory until flush(), which commits all of them as one transaction, so a
// process killed at any instant leaves every key with either its old or its new value.
//
// A store file that cannot be opened or is not a usable database is renamed aside to
// "<store>.<timestamp>.corrupt" (never deleted) and a fresh store is started. If no store can be
// opened at all, values live in memory only for the rest of the process. Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Flushes pending sets and closes the store; the next getInstance() opens it again.
    static void destroyInstance();

    // The store file the next instance opens. Defaults to "UserDefault.sqlite" in the
    // writable directory of FileUtils; an empty path restores that default. Destroys (and so
    // flushes) the current instance, so the change takes effect at the next getInstance().
    static void setStoreFilePath(const std::string& path);
    static std::string getStoreFilePath();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // A key that is absent, or holds a value that is not of the asked type, gives the default.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;

    // Values are kept byte for byte (embedded zero bytes included).
    void setStringForKey(const std::string& key, const std::string& value);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void deleteValueForKey(const std::string& key);

    // Commits every set and delete since the last flush as one transaction. Returns false when
    // the commit failed (the changes stay pending and are retried by the next flush) or when the
    // store runs in memory only.
    bool flush();

    // True when values reach a store file; false when the store fell back to memory only.
    bool isPersistent() const { return db_ != nullptr; }

private:
    explicit UserDefault(std::string path);
    ~UserDefault();

    void open();
    bool tryOpen(int* errorCode);
    void close();
    void setValue(const std::string& key, std::string value);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::string> values_;
    // Keys changed since the last flush: true = write the value in values_, false = delete.
    std::map<std::string, bool> pending_;
};

}  // namespace engine
