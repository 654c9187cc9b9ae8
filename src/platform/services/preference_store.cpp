#include "platform/services/preference_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// "KICK": lets us tell our own file apart from any other SQLite database at the same path.
constexpr int32_t kApplicationId = 0x4B49434B;
constexpr int kSchemaVersion = 1;
// Opening may wait a little for another process; a commit must not stall the frame for long,
// and a commit that gives up loses nothing (the keys stay dirty and go out with the next one).
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kCommitBusyTimeoutMs = 50;
// The last commit (quit, `prefs set`) has no next frame to retry in: it waits longer for a lock.
constexpr int kFinalBusyTimeoutMs = 1000;
// Rows per multi-row upsert. Most of a row's cost in SQLite is per statement, so batching roughly
// halves the cost of a large commit; the remainder goes through the one-row statement.
constexpr int kBatchRows = 16;

bool isMemoryPath(const std::string& path) { return path.empty() || path == ":memory:"; }

// Errors that mean "the bytes in this file are not a usable database", as opposed to the
// environment failing us (locks, I/O, permissions), which must never cause a file to be moved.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string hex(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(v));
    return buf;
}

// A path written as a URI's path: only the characters a URI gives a meaning are escaped.
std::string uriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Raised while looking at an existing file that turns out not to be a store we can use.
struct NotOurs {
    std::string reason;
};

}  // namespace

struct PreferenceStore::Db {
    std::string path;
    sqlite3* conn = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* upsertBatch = nullptr;  // kBatchRows rows
    sqlite3_stmt* checkpoint = nullptr;
    // The last commit failure reported; a failing disk would otherwise log a line every frame.
    std::string reportedError;
    // Where warnings go: the store's log.
    std::function<void(const std::string&)> warn = [](const std::string&) {};

    // Why nothing may be written to this file (a newer version's store); empty when it is ours to write.
    std::string readOnlyReason;

    /// `readOnly` opens without write access; `immutable` also tells SQLite that nobody changes the file,
    /// so it needs no shared-memory file beside it (a read-only folder cannot hold one).
    explicit Db(std::string p, bool readOnly = false, bool immutable = false) : path(std::move(p)) {
        const std::string name = immutable ? "file:" + uriPath(path) + "?immutable=1" : path;
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                          SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &conn, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
            sqlite3_close(conn);
            conn = nullptr;
            throw std::runtime_error("cannot open preference store " + path + ": " + why);
        }
        sqlite3_extended_result_codes(conn, 1);
        sqlite3_busy_timeout(conn, kOpenBusyTimeoutMs);
        // Until we know the file is ours, closing it must leave it (and its log) exactly as found.
        sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    ~Db() {
        for (sqlite3_stmt* s : {begin, commit, rollback, upsert, upsertBatch, checkpoint})
            sqlite3_finalize(s);
        sqlite3_close(conn);
    }

    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    std::string error() const { return sqlite3_errmsg(conn); }

    // Prepare failures on a file that claims to be ours mean its layout is not what we wrote.
    sqlite3_stmt* prepare(const char* sql, bool damageIfFails) {
        sqlite3_stmt* s = nullptr;
        const int rc = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc == SQLITE_OK) return s;
        if (damageIfFails && ((rc & 0xff) == SQLITE_ERROR || isDamage(rc)))
            throw NotOurs{"its prefs table has a layout we do not know (" + error() + ")"};
        throw std::runtime_error("preference store " + path + ": cannot prepare \"" + sql + "\": " + error());
    }

    // Runs a statement to completion, handing each row to `row`. Damage becomes NotOurs.
    template <class RowFn>
    void query(const char* sql, RowFn&& row) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(conn, sql, -1, &s, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) row(s);
        }
        const std::string why = error();
        sqlite3_finalize(s);
        if (rc == SQLITE_DONE) return;
        if (isDamage(rc)) throw NotOurs{"it is not a SQLite database or is damaged (" + why + ")"};
        throw std::runtime_error("preference store " + path + ": \"" + sql + "\" failed: " + why);
    }

    void exec(const char* sql) {
        query(sql, [](sqlite3_stmt*) {});
    }

    std::string textOf(const char* sql) {
        std::string out;
        query(sql, [&](sqlite3_stmt* s) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (out.empty() && text) out = text;
        });
        return out;
    }

    // Decides whether the file is ours, empty, or someone else's. Returns true when it needs our schema.
    bool inspect() {
        int32_t appId = 0;
        query("PRAGMA application_id", [&](sqlite3_stmt* s) { appId = sqlite3_column_int(s, 0); });
        std::vector<std::string> tables;
        query("SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* s) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        });
        if (appId == 0 && tables.empty()) return true;  // a new (or zero-length) file
        if (appId == kApplicationId && std::find(tables.begin(), tables.end(), "prefs") == tables.end())
            throw NotOurs{"it carries our marker but has no prefs table"};
        if (appId != kApplicationId) {
            if (appId != 0)
                throw NotOurs{"it is a SQLite database of another program (application id " + hex(appId) +
                              ")"};
            std::string names;
            for (const auto& t : tables) names += (names.empty() ? "" : ", ") + t;
            throw NotOurs{"it is a SQLite database of another program (tables: " + names + ")"};
        }
        const std::string check = textOf("PRAGMA quick_check");
        if (check != "ok") throw NotOurs{"it failed its consistency check (" + check + ")"};
        int version = 0;
        query("PRAGMA user_version", [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
        // Ours, but a later format: reading it is safe, writing might break what that version relies on.
        if (version > kSchemaVersion)
            readOnlyReason = "it was written by a newer version of the game (format " + std::to_string(version) +
                             "; this version writes format " + std::to_string(kSchemaVersion) + ")";
        return false;
    }

    void configure() {
        // WAL + NORMAL: a commit costs no fsync, yet a crashed process never loses a committed frame.
        // Only a power cut can take the last commits; sync() (quit, background) closes that gap.
        const std::string mode = textOf("PRAGMA journal_mode = WAL");
        if (mode != "wal")
            warn("preference store " + path + ": write-ahead log unavailable, using " + mode + " journal");
        exec("PRAGMA synchronous = NORMAL");
    }

    void createSchema() {
        // One transaction, so a file that has our table always carries our marker as well.
        exec("BEGIN IMMEDIATE");
        // WITHOUT ROWID: the key is the only index, so a change rewrites one b-tree, not two.
        exec(
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT "
            "ROWID");
        exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        exec("COMMIT");
    }

    void prepareAll(bool existingFile) {
        const std::string onConflict = " ON CONFLICT(key) DO UPDATE SET value = excluded.value";
        upsert = prepare(("INSERT INTO prefs(key, value) VALUES (?, ?)" + onConflict).c_str(), existingFile);
        std::string batch = "INSERT INTO prefs(key, value) VALUES (?, ?)";
        for (int i = 1; i < kBatchRows; ++i) batch += ", (?, ?)";
        upsertBatch = prepare((batch + onConflict).c_str(), existingFile);
        begin = prepare("BEGIN IMMEDIATE", false);
        commit = prepare("COMMIT", false);
        rollback = prepare("ROLLBACK", false);
        checkpoint = prepare("PRAGMA wal_checkpoint(TRUNCATE)", false);
    }

    // Rows we could not have written (a key that is not text, a value that is not a 32-bit integer)
    // are skipped one by one; the rest of the file is still good.
    void load(PreferenceStore::ValueMap& into) {
        query("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
            // Types first: reading a column as text or number converts it and hides what was stored.
            const bool textKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;
            const bool intValue = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
            const int64_t v = sqlite3_column_int64(s, 1);
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key = k ? std::string(k, sqlite3_column_bytes(s, 0)) : std::string("(null)");
            if (textKey && intValue && v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                into[std::move(key)] = static_cast<int32_t>(v);
                return;
            }
            const char* shown = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const std::string why =
                !textKey ? "the key is not text"
                         : "value \"" + std::string(shown ? shown : "") + "\" is not a 32-bit integer";
            warn("preference store " + path + ": skipped key \"" + key + "\": " + why);
        });
    }

    // Takes over the file if it is ours or new; throws NotOurs otherwise, having changed nothing. A file
    // opened read-only, or of a newer format, is only read.
    void adopt(PreferenceStore::ValueMap& into) {
        const bool fresh = inspect();
        if (readOnlyReason.empty() && sqlite3_db_readonly(conn, "main") == 1)
            readOnlyReason = "the file cannot be written";
        if (!readOnlyReason.empty()) {
            if (!fresh) load(into);
            return;
        }
        if (fresh) {
            configure();
            createSchema();
        }
        prepareAll(!fresh);
        if (!fresh) {
            load(into);
            configure();
        }
        sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(conn, kCommitBusyTimeoutMs);
    }

    // Steps a prepared statement and rewinds it for reuse; on failure sets `why` (if still empty).
    bool step(sqlite3_stmt* s, std::string& why) {
        const int rc = sqlite3_step(s);
        const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok && why.empty()) why = error();
        sqlite3_reset(s);
        return ok;
    }

    // Writes every dirty key in one transaction; on any error nothing is written and the reason returned.
    std::string write(const std::unordered_set<std::string>& keys, const PreferenceStore::ValueMap& values) {
        // The keys outlive the steps, so SQLite need not copy them.
        const auto bindRow = [&](sqlite3_stmt* s, int row, const std::string& key) {
            sqlite3_bind_text(s, 2 * row + 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 2 * row + 2, values.at(key));
        };
        std::string why;
        bool ok = step(begin, why);
        auto it = keys.begin();
        for (size_t left = keys.size(); ok && left >= kBatchRows; left -= kBatchRows) {
            for (int row = 0; row < kBatchRows; ++row, ++it) bindRow(upsertBatch, row, *it);
            ok = step(upsertBatch, why);
        }
        for (; ok && it != keys.end(); ++it) {
            bindRow(upsert, 0, *it);
            ok = step(upsert, why);
        }
        sqlite3_clear_bindings(upsert);
        sqlite3_clear_bindings(upsertBatch);
        ok = ok && step(commit, why);
        if (ok) return "";
        std::string ignored;
        if (!sqlite3_get_autocommit(conn)) step(rollback, ignored);
        return why.empty() ? "unknown error" : why;
    }

    // Deletes the keys in one transaction; false (and nothing deleted) on any error.
    bool remove(const std::unordered_set<std::string>& keys) {
        sqlite3_stmt* del = nullptr;
        std::string why;
        bool ok = sqlite3_prepare_v2(conn, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
        if (!ok) why = error();
        ok = ok && step(begin, why);
        for (auto it = keys.begin(); ok && it != keys.end(); ++it) {
            sqlite3_bind_text(del, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
            ok = step(del, why);
        }
        sqlite3_finalize(del);
        ok = ok && step(commit, why);
        if (ok) return true;
        std::string ignored;
        if (!sqlite3_get_autocommit(conn)) step(rollback, ignored);
        report(why);
        return false;
    }

    void report(const std::string& why) {
        if (why.empty()) {
            reportedError.clear();
            return;
        }
        if (why == reportedError) return;
        reportedError = why;
        warn("preferences not saved to " + path + " (" + why + "); will retry");
    }
};

namespace {

bool anyExists(const std::string& base) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        if (fs::exists(base + suffix, ec)) return true;
    return false;
}

// Renames the file and its companions (write-ahead log, shared memory, rollback journal) so they stay a
// readable set. Never overwrites an earlier broken file. The companions go first: SQLite deletes a log
// it finds beside an empty database, so the main file must never leave without its log. Throws rather
// than start a new store next to a log that could not be moved.
std::string moveAside(const std::string& path) {
    const std::string stem = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = stem;
    for (int n = 2; anyExists(aside); ++n) aside = stem + "-" + std::to_string(n);
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        std::error_code ec;
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + suffix, ec);
        if (ec)
            throw std::runtime_error("preference store " + path + " is unusable and could not be moved to " +
                                     aside + suffix + ": " + ec.message());
    }
    return aside;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    // The last frame's changes may not have been committed yet. Quietly: a failure here has either
    // been said by flush() already, or has no one left to tell.
    if (!dirty_.empty() && readOnlyReason_.empty() && db_) (void)db_->write(dirty_, values_);
}

namespace {

bool nonEmptyFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

// Why the process may not write the store at `file` in `folder`, or empty. Root passes every check.
std::string whyNotWritable(const fs::path& file, const fs::path& folder, bool exists) {
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is not writable (it must be writable to keep the saved data)";
    if (exists && ::access(file.c_str(), W_OK) != 0) return "the file is read-only";
    return "";
}

}  // namespace

Status PreferenceStore::open(const std::string& path) {
    commit();  // whatever the old store still owes its file
    db_.reset();
    values_.clear();
    dirty_.clear();
    removed_.clear();
    readOnlyReason_.clear();
    path_ = path;
    if (isMemoryPath(path)) return {};

    const fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            throw std::runtime_error("cannot create the folder for preference store " + path + ": " +
                                     ec.message());
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");

    std::string notice;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto status = fs::status(file, ec);
        if (ec && status.type() != fs::file_type::not_found)
            throw std::runtime_error("cannot open preference store " + path + ": " + ec.message());
        if (fs::exists(status) && !fs::is_regular_file(status))
            throw std::runtime_error("cannot open preference store " + path + ": it is not a regular file");
        const bool exists = fs::exists(status);
        if (std::string why = whyNotWritable(file, folder, exists); !why.empty()) return openReadOnly(exists, why);
        // A log or journal without its database holds the only copy of what it logged, and SQLite
        // would throw it away on creating a new database here: keep it, as any file that is not ours.
        if (!nonEmptyFile(path) && (nonEmptyFile(path + "-wal") || nonEmptyFile(path + "-journal"))) {
            const std::string aside = moveAside(path);
            notice = "preference store " + path + " is missing but its log was found; moved the log to " + aside +
                     (fs::exists(aside + "-wal") ? "-wal" : "-journal") + " and started an empty store";
        }
        auto db = std::make_unique<Db>(path);
        db->warn = [this](const std::string& line) { warn(line); };
        PreferenceStore::ValueMap loaded;
        try {
            db->adopt(loaded);
        } catch (const NotOurs& e) {
            if (attempt > 0) throw std::runtime_error("cannot start a new preference store at " + path);
            db.reset();  // closed before renaming, and left exactly as it was
            const std::string aside = moveAside(path);
            notice = "preference store " + path + " was not usable: " + e.reason + "; moved it to " + aside +
                     " and started an empty store";
            continue;
        }
        if (!db->readOnlyReason.empty()) {
            readOnlyReason_ = db->readOnlyReason;
            notice = "preference store " + path + " opened read-only: " + readOnlyReason_ +
                     "; its values were read, and changes are kept in memory only";
        }
        db_ = std::move(db);
        values_ = std::move(loaded);
        break;
    }
    if (!notice.empty()) return fail(notice);
    return {};
}

Status PreferenceStore::openReadOnly(bool exists, const std::string& why) {
    readOnlyReason_ = why;
    if (!exists)
        return fail("preference store " + path_ + " cannot be created: " + why +
                    "; playing from memory, nothing will be saved");
    std::string failure;
    // A plain read-only open needs the log's shared-memory file, which a read-only folder cannot hold;
    // then the file is read as it stands (a cleanly closed store has everything in it).
    for (bool immutable : {false, true}) {
        try {
            auto db = std::make_unique<Db>(path_, /*readOnly=*/true, immutable);
            db->warn = [this](const std::string& line) { warn(line); };
            PreferenceStore::ValueMap loaded;
            db->adopt(loaded);
            db_ = std::move(db);
            values_ = std::move(loaded);
            return fail("preference store " + path_ + " opened read-only: " + why +
                        "; its values were read, and changes are kept in memory only");
        } catch (const NotOurs& e) {
            failure = e.reason;
            break;  // not ours: left where it is, as nothing here may be moved
        } catch (const std::runtime_error& e) {
            failure = e.what();
        }
    }
    return fail("preference store " + path_ + " cannot be read (" + failure + ") and " + why +
                "; playing from memory, nothing will be saved");
}

std::string PreferenceStore::defaultPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/kickstand/prefs.db";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/kickstand/prefs.db";
}

int32_t PreferenceStore::getInt(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void PreferenceStore::setInt(const std::string& key, int32_t value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;  // games write the same value every frame; that is not a change
        it->second = value;
    }
    dirty_.insert(key);
    if (!removed_.empty()) removed_.erase(key);
}

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    dirty_.erase(key);
    removed_.insert(key);
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::map<std::string, int32_t> PreferenceStore::all() const { return {values_.begin(), values_.end()}; }

void PreferenceStore::commit() {
    if (!readOnlyReason_.empty()) return;  // read-only: the changes stay in memory
    if (!removed_.empty()) {
        if (db_ && !db_->remove(removed_)) return;  // kept for the next commit, like a failed write
        removed_.clear();
    }
    if (dirty_.empty()) return;
    if (db_) {
        const std::string why = db_->write(dirty_, values_);
        db_->report(why);
        if (!why.empty()) return;  // keys stay dirty: the next commit retries them
    }
    dirty_.clear();
}

Status PreferenceStore::flush() {
    if ((!dirty_.empty() || !removed_.empty()) && !readOnlyReason_.empty())
        return fail("preferences not saved to " + path_ + ": " + readOnlyReason_);
    if (!removed_.empty() && db_) {
        sqlite3_busy_timeout(db_->conn, kFinalBusyTimeoutMs);
        const bool removed = db_->remove(removed_);
        sqlite3_busy_timeout(db_->conn, kCommitBusyTimeoutMs);
        if (!removed) return fail("preferences not saved to " + path_ + ": deleted keys could not be written");
        removed_.clear();
    }
    if (!dirty_.empty() && db_) {
        sqlite3_busy_timeout(db_->conn, kFinalBusyTimeoutMs);
        const std::string why = db_->write(dirty_, values_);
        sqlite3_busy_timeout(db_->conn, kCommitBusyTimeoutMs);
        if (!why.empty()) return fail("preferences not saved to " + path_ + ": " + why);
        db_->report("");
    }
    dirty_.clear();
    sync();
    return {};
}

void PreferenceStore::sync() {
    commit();
    if (!db_ || !readOnlyReason_.empty()) return;
    const int rc = sqlite3_step(db_->checkpoint);
    const bool blocked = rc == SQLITE_ROW && sqlite3_column_int(db_->checkpoint, 0) != 0;
    if (rc != SQLITE_ROW || blocked)
        warn("preference store " + path_ + ": checkpoint incomplete (" +
             (blocked ? std::string("another reader is active") : db_->error()) + ")");
    sqlite3_reset(db_->checkpoint);
}

void PreferenceStore::warn(const std::string& line) { log_->write(LogLevel::Warning, line, kLogChannel); }

void PreferenceStore::setLog(Log* log) {
    Log* next = log ? log : &ownLog_;
    if (next == log_) return;
    // What was reported before a log was attached is handed on, so no line is lost.
    if (log_ == &ownLog_)
        for (const LogLine& l : ownLog_.lines()) next->write(l.level, l.text, l.channel);
    ownLog_.clear();
    log_ = next;
}

}  // namespace engine
