#pragma once
// The preference store: 32-bit integers under case-sensitive text keys. Every read is answered from
// memory; writes land in memory at once and are committed to SQLite at the end of the frame in which
// they happened (see docs/architecture.md, "Saved data").

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/services/log.h"
#include "platform/services/result.h"

namespace engine {

class PreferenceStore {
public:
    /// A store kept only in memory (tests, `--save :memory:`).
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Opens (or creates) the store file and loads every value into memory. A file that is not a
    /// store of ours, or cannot be read, is moved aside to "<path>.broken-<time>" and a new store is
    /// started, and so is a write-ahead log found without its store; the open then fails with one line
    /// saying what happened, and the store is ready all the same. A store that may not be written (a
    /// read-only file or folder, a newer version's format) is only read: the game plays from memory and
    /// the failure says so. Throws std::runtime_error only when no store can be opened at that path at all.
    [[nodiscard]] Status open(const std::string& path);
    /// Why nothing reaches the file (see open); empty when the store writes normally.
    const std::string& readOnlyReason() const { return readOnlyReason_; }
    /// The default file: $XDG_DATA_HOME/kickstand/prefs.db, else ~/.local/share/kickstand/prefs.db.
    static std::string defaultPath();
    const std::string& path() const { return path_; }

    /// The stored value, or 0 when the key was never written. Takes the game's key constants (C strings)
    /// without building a std::string.
    int32_t getInt(std::string_view key) const;
    void setInt(const std::string& key, int32_t value);
    bool hasKey(std::string_view key) const;
    /// Forgets the key (it reads 0 and is absent again); the file loses it with the next commit.
    void deleteKey(const std::string& key);
    /// Every key and value, sorted by key.
    std::map<std::string, int32_t> all() const;

    /// Writes the keys changed since the last commit in one transaction. Called at the end of every frame.
    void commit();
    /// Commit, then checkpoint the write-ahead log and sync it to disk (going to the background).
    void sync();
    /// The last commit, at quit or after a command-line change: waits up to a second for another
    /// process's lock, then syncs. Fails with one line naming the file and why the changes were not
    /// saved (they stay in memory); succeeds when everything is on disk (or the store is memory-only).
    [[nodiscard]] Status flush();
    /// Where the store reports what went wrong with its file (a row skipped, a commit that will be retried,
    /// an incomplete checkpoint): warning lines of channel kLogChannel. The engine attaches its log; until
    /// then (and after) the store keeps them in a log of its own, and hands them on when one is attached.
    void setLog(Log* log);
    Log& log() { return *log_; }
    static constexpr const char* kLogChannel = "prefs";

    /// Number of keys changed or deleted since the last commit.
    size_t pendingCount() const { return dirty_.size() + removed_.size(); }

private:
    struct Db;
    // Transparent, so reads by string_view look up without a temporary std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    using ValueMap = std::unordered_map<std::string, int32_t, KeyHash, std::equal_to<>>;
    Log ownLog_;
    Log* log_ = &ownLog_;
    ValueMap values_;
    std::unordered_set<std::string> dirty_;
    std::unordered_set<std::string> removed_;
    std::unique_ptr<Db> db_;
    std::string path_;
    std::string readOnlyReason_;  // empty: writable

    Status openReadOnly(bool exists, const std::string& why);
    void warn(const std::string& line);
};

}  // namespace engine
