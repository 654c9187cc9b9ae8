/*
 * Exercises a store of named 32-bit integers that works in memory and commits to an SQLite file.
 * Tests usually write through the store and then check the file through a second connection or a
 * newly opened store, so a value that lives only in memory cannot pass for a saved one. They cover
 * round trips, failing commits, damaged or foreign files, read-only places and a writer killed
 * midway. File tests work in temporary folders of their own. Some tests change the working
 * directory or environment or fork, so they must not run side by side in one process.
 */
#include "platform/services/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

/// What an open or a flush said: empty when it went through, else its one line.
std::string said(const engine::Status& s) { return s ? std::string() : s.error(); }

/// The store's reports so far (its own log, as no engine is attached), one text per line.
std::vector<std::string> reports(PreferenceStore& s) {
    std::vector<std::string> out;
    for (const auto& l : s.log().lines()) {
        // Level and channel are checked here, so every test that reads the reports also verifies
        // how they were filed.
        EXPECT_EQ(l.level, engine::LogLevel::Warning) << l.text;
        EXPECT_STREQ(l.channel, PreferenceStore::kLogChannel) << l.text;
        out.push_back(l.text);
    }
    return out;
}

// Must equal the marker the store stamps into its files. The foreign-file cases also use it to
// forge files that carry the marker but not the right table.
constexpr int32_t kOurApplicationId = 0x4B49434B;

// A fresh directory per test, removed afterwards (tests may run in parallel processes).
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "kickstand-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and the
        // finished name is read from the same string.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken write permission away, which would stop the removal. Errors go
        // into ec because a destructor must not throw.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string readFile(const fs::path& p) {
    // Binary mode matters: callers compare whole database files byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second, independent connection: what is actually in the file, not what the store believes.
class RawDb {
  public:
    explicit RawDb(const fs::path& p) {
        if (sqlite3_open(p.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("raw open failed");
        // Waits up to two seconds for a lock instead of failing at once when the store is busy
        // with the same file.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    // The object owns its connection; a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before being freed and then thrown
            // together with the statement. sqlite3_exec runs several statements separated by
            // semicolons, which the set-up scripts rely on.
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + msg);
        }
    }
    // Returns the first column of the first row, or an empty string when there is no row or the
    // value is NULL. The statement is finalised before returning, as an open one would keep the
    // connection from closing.
    std::string text(const std::string& sql) {
        std::string out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    int64_t integer(const std::string& sql) { return std::stoll(text(sql)); }
    // The key is bound with its byte length, so quotes and embedded NULs are matched as they are.
    // A missing row gives nullopt, which compares unequal to 0, so an absent key cannot pass as a
    // stored zero.
    std::optional<int64_t> value(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<int64_t> out;
        if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return out;
    }
    sqlite3* handle() { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Sets or unsets environment variables for one test and puts the old values back.
class EnvGuard {
  public:
    explicit EnvGuard(std::vector<std::string> names) {
        for (auto& n : names) {
            const char* v = std::getenv(n.c_str());
            // Keeps unset apart from set but empty, so that the destructor can call unsetenv for
            // the one and setenv for the other.
            saved_.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    ~EnvGuard() {
        for (auto& [n, v] : saved_) v ? setenv(n.c_str(), v->c_str(), 1) : unsetenv(n.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class StoreFileTest : public testing::Test {
  protected:
    TempDir dir_;
    // Has to be declared after dir_, since members are initialised in order and the path is built
    // from it. The file itself does not exist until a test creates it.
    fs::path file_ = dir_.path() / "prefs.db";

    // The files moved aside next to file_ (not their -wal/-shm companions).
    std::vector<fs::path> brokenFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            const auto endsWith = [&](const std::string& tail) {
                return name.size() >= tail.size() &&
                       name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
            };
            // SQLite's companion files share the prefix, so they are filtered out by their endings
            // and each moved database counts once.
            if (name.starts_with("prefs.db.broken-") && !endsWith("-wal") && !endsWith("-shm") &&
                !endsWith("-journal"))
                out.push_back(e.path());
        }
        // Directory iteration has no fixed order; sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// ---- Reading and writing in memory ---------------------------------------------------------------

TEST(PreferenceStoreMemory, AbsentKeyReadsZeroAndIsAbsent) {
    PreferenceStore s;
    EXPECT_EQ(s.getInt("coins"), 0);
    EXPECT_FALSE(s.hasKey("coins"));
    EXPECT_TRUE(s.all().empty());
}

TEST(PreferenceStoreMemory, WriteMakesKeyPresentEvenWhenZero) {
    PreferenceStore s;
    // Writing zero must differ from never writing: both read as 0, but only the written key is
    // present.
    s.setInt("coins", 0);
    EXPECT_TRUE(s.hasKey("coins"));
    s.setInt("coins", 17);
    EXPECT_EQ(s.getInt("coins"), 17);
    EXPECT_FALSE(s.hasKey("Coins")) << "keys are case-sensitive";
    EXPECT_EQ(s.getInt("Coins"), 0);
}

TEST(PreferenceStoreMemory, OnlyRealChangesArePending) {
    PreferenceStore s;
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.setInt("a", 3);
    // Three writes but two keys: a's second value replaces its first before anything is committed.
    EXPECT_EQ(s.pendingCount(), 2u);
    s.commit();
    EXPECT_EQ(s.pendingCount(), 0u);
    s.setInt("a", 3);  // same value again: nothing to write
    EXPECT_EQ(s.pendingCount(), 0u);
    s.setInt("c", 0);  // a new key is a change even at zero
    EXPECT_EQ(s.pendingCount(), 1u);
}

TEST(PreferenceStoreMemory, AllIsSortedByKey) {
    PreferenceStore s;
    for (const char* k : {"zeta", "Alpha", "mid", "alpha", "b"}) s.setInt(k, static_cast<int32_t>(k[0]));
    std::vector<std::string> keys;
    for (const auto& [k, v] : s.all()) keys.push_back(k);
    // The order is by bytes, so upper case comes first: "Alpha" sorts before "alpha" because 'A'
    // is 65 and 'a' is 97.
    EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "alpha", "b", "mid", "zeta"}));
}

TEST(PreferenceStoreMemory, MemoryStoresCommitWithoutFiles) {
    TempDir dir;
    const auto cwd = fs::current_path();
    fs::current_path(dir.path());  // a stray file named ":memory:" would show up here
    // Covers both ways to get a store in memory: never calling open at all, and opening the
    // special name.
    for (bool viaOpen : {false, true}) {
        PreferenceStore s;
        if (viaOpen) {
            EXPECT_EQ(said(s.open(":memory:")), "");
        }
        s.setInt("k", 5);
        s.commit();
        s.sync();
        EXPECT_EQ(s.pendingCount(), 0u);
        EXPECT_EQ(s.getInt("k"), 5);
    }
    // The working directory belongs to the whole process, so it is put back before the temporary
    // folder is removed.
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// ---- Round trips through the file ----------------------------------------------------------------

class ValueRoundTrip : public StoreFileTest, public testing::WithParamInterface<int32_t> {};

TEST_P(ValueRoundTrip, SurvivesCloseAndReopen) {
    {
        PreferenceStore s;
        ASSERT_EQ(said(s.open(file_.string())), "");
        s.setInt("v", GetParam());
        s.commit();
    }
    // The store above has closed by now. The file is read directly first, then through a new
    // store, so a failure shows whether writing or loading went wrong.
    EXPECT_EQ(RawDb(file_).value("v"), GetParam());
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    EXPECT_EQ(s.getInt("v"), GetParam());
}

// Both ends of the 32-bit range, the sign, and values that need more than one or two bytes.
INSTANTIATE_TEST_SUITE_P(Values, ValueRoundTrip,
                         testing::Values(0, 1, -1, 255, 65536, -123456789,
                                         std::numeric_limits<int32_t>::max(),
                                         std::numeric_limits<int32_t>::min()));

struct KeyCase {
    const char* name;
    // A std::string and not a char pointer, because one key contains a NUL: its explicit length of
    // 10 keeps the six letters after it.
    std::string key;
};

class KeyRoundTrip : public StoreFileTest, public testing::WithParamInterface<KeyCase> {};

// Keys that would break or inject into SQL built by pasting strings together.
TEST_P(KeyRoundTrip, StoredVerbatimBesideOtherKeys) {
    const std::string& key = GetParam().key;
    {
        PreferenceStore s;
        ASSERT_EQ(said(s.open(file_.string())), "");
        s.setInt("plain", 7);
        s.setInt(key, 42);
        s.commit();
    }
    {
        RawDb raw(file_);
        // Exactly two rows: the odd key neither replaced "plain", nor split in two, nor ran as
        // SQL.
        EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), 2);
        EXPECT_EQ(raw.value(key), 42);
    }
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    EXPECT_EQ(s.all(), (std::map<std::string, int32_t>{{"plain", 7}, {key, 42}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyRoundTrip,
                         testing::Values(KeyCase{"Empty", ""}, KeyCase{"SingleQuote", "rider's best"},
                                         KeyCase{"DoubleQuote", "say \"hi\""}, KeyCase{"Semicolon", "a;b"},
                                         KeyCase{"Injection", "x'); DROP TABLE prefs; --"},
                                         KeyCase{"Placeholder", "?1 :key @v $w"},
                                         KeyCase{"Percent", "%s%n%d"}, KeyCase{"Cyrillic", "ключ"},
                                         KeyCase{"Emoji", "\xF0\x9F\x8F\x8D wheelie"},
                                         KeyCase{"Newline", "line1\nline2"},
                                         KeyCase{"EmbeddedNul", std::string("nul\0inside", 10)},
                                         KeyCase{"Long", std::string(5000, 'k')}),
                         [](const testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// ---- Committing ----------------------------------------------------------------------------------

class CommitSize : public StoreFileTest, public testing::WithParamInterface<int> {};

// Large commits go out in multi-row batches; counts around the batch size catch a row lost or misbound.
TEST_P(CommitSize, EveryChangedKeyLandsWithItsOwnValue) {
    const int n = GetParam();
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    // A row committed beforehand that the large commit must leave alone; it is why the total below
    // is n + 1.
    s.setInt("untouched", -1);
    s.commit();
    // Each key gets a value of its own, key 2 for instance 2007, so two values bound to each
    // other's keys would be noticed and not just a missing row.
    for (int i = 0; i < n; ++i) s.setInt("key." + std::to_string(i), i * 1000 + 7);
    s.commit();
    EXPECT_EQ(s.pendingCount(), 0u);
    RawDb raw(file_);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), n + 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(raw.value("key." + std::to_string(i)), i * 1000 + 7) << i;
    EXPECT_EQ(raw.value("untouched"), -1);
}

INSTANTIATE_TEST_SUITE_P(Counts, CommitSize, testing::Values(1, 2, 15, 16, 17, 32, 33, 100, 257));

TEST_F(StoreFileTest, NothingReachesTheFileBeforeCommit) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    s.setInt("a", 1);
    s.setInt("b", -2);
    // The same second connection looks before and after the commit, so the 0 and the later 2 can
    // differ only through what the store wrote.
    RawDb raw(file_);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), 0);
    s.commit();
    EXPECT_EQ(raw.value("a"), 1);
    EXPECT_EQ(raw.value("b"), -2);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), 2);
}

TEST_F(StoreFileTest, CommitWritesOnlyChangedKeys) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.commit();
    RawDb raw(file_);
    // The store still believes a is 1. If the next commit wrote all keys it would put that 1 back;
    // the surviving 99 proves that only b went out.
    raw.exec("UPDATE prefs SET value = 99 WHERE key = 'a'");  // behind the store's back
    s.setInt("b", 3);
    s.commit();
    EXPECT_EQ(raw.value("a"), 99) << "an unchanged key was written again";
    EXPECT_EQ(raw.value("b"), 3);
}

TEST_F(StoreFileTest, DeletedKeysLeaveTheFileWithTheNextCommit) {
    {
        PreferenceStore s;
        ASSERT_EQ(said(s.open(file_.string())), "");
        s.setInt("gone", 5);
        s.setInt("kept", 6);
        s.setInt("back", 7);
        s.commit();
        s.deleteKey("gone");
        s.deleteKey("never");  // nothing to forget: no change
        s.deleteKey("back");
        s.setInt("back", 0);  // written again in the same frame: it stays, with the new value
        EXPECT_FALSE(s.hasKey("gone"));
        EXPECT_EQ(s.getInt("gone"), 0);
        // Two changes: "gone" is to be deleted and "back" is to be written as 0. "never" did not
        // exist, so deleting it adds nothing.
        EXPECT_EQ(s.pendingCount(), 2u);
        RawDb raw(file_);
        EXPECT_EQ(raw.value("gone"), 5) << "nothing reaches the file before the commit";
        s.commit();
        EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs WHERE key = 'gone'"), 0);
        EXPECT_EQ(s.pendingCount(), 0u);
    }
    PreferenceStore again;
    ASSERT_EQ(said(again.open(file_.string())), "");
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"back", 0}, {"kept", 6}}));
}

TEST_F(StoreFileTest, CommitWithNothingChangedTouchesNothing) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    s.setInt("a", 1);
    s.commit();
    // data_version reports changes made by other connections and is comparable only within one
    // connection, so the same RawDb must take both readings.
    RawDb raw(file_);
    // data_version moves whenever another connection commits a transaction.
    const auto before = raw.integer("PRAGMA data_version");
    s.commit();
    s.setInt("a", 1);
    s.commit();
    EXPECT_EQ(raw.integer("PRAGMA data_version"), before);
    // Not even an empty transaction: with another writer holding the lock, it would have to wait and fail.
    raw.exec("BEGIN IMMEDIATE");
    s.commit();
    // With the writer lock held by the other connection, even an empty transaction would have
    // failed and left a report.
    EXPECT_TRUE(reports(s).empty());
    raw.exec("ROLLBACK");
    s.setInt("a", 2);
    s.commit();
    // A control: a real change has to move the number, otherwise the equality above would prove
    // nothing.
    EXPECT_NE(raw.integer("PRAGMA data_version"), before) << "the probe itself does not work";
}

TEST_F(StoreFileTest, FileIsMarkedAsOursAndUsesTheWriteAheadLog) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    RawDb raw(file_);
    EXPECT_EQ(raw.integer("PRAGMA application_id"), kOurApplicationId);
    // The layout number of a current file. The read-only cases below set it to 2 to stand for a
    // newer format.
    EXPECT_EQ(raw.integer("PRAGMA user_version"), 1);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

TEST_F(StoreFileTest, SyncLeavesEverythingInTheMainFile) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    for (int i = 0; i < 50; ++i) s.setInt(std::string("k").append(std::to_string(i)), i);
    // No commit comes first, so sync has to write the pending keys itself before it empties the
    // log into the main file.
    s.sync();
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_EQ(fs::file_size(file_.string() + "-wal"), 0u) << "the log was not checkpointed and truncated";
    // A copy of the main file alone, without its log, must hold the data.
    TempDir other;
    fs::copy_file(file_, other.path() / "copy.db");
    RawDb raw(other.path() / "copy.db");
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), 50);
    EXPECT_EQ(raw.value("k49"), 49);
}

TEST_F(StoreFileTest, ClosingCommitsWhatIsPending) {
    {
        PreferenceStore s;
        ASSERT_EQ(said(s.open(file_.string())), "");
        // There is no commit call here; the destructor at the end of the scope has to do it.
        s.setInt("last.frame", 8);
    }
    EXPECT_EQ(RawDb(file_).value("last.frame"), 8);
}

TEST_F(StoreFileTest, OpeningAnotherFileCommitsTheOldOneFirst) {
    const fs::path second = dir_.path() / "second.db";
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    s.setInt("first", 1);
    // Opening the second file must first commit "first" to the old one and then drop it from
    // memory, or it would show up in the new store.
    ASSERT_EQ(said(s.open(second.string())), "");
    EXPECT_EQ(s.path(), second.string());
    EXPECT_FALSE(s.hasKey("first"));
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_EQ(RawDb(file_).value("first"), 1);
}

TEST_F(StoreFileTest, CreatesMissingFolders) {
    // Three levels of folders are missing, so creating just the last one would not be enough.
    const fs::path deep = dir_.path() / "a" / "b" / "c" / "prefs.db";
    PreferenceStore s;
    ASSERT_EQ(said(s.open(deep.string())), "");
    s.setInt("x", 1);
    s.commit();
    EXPECT_EQ(RawDb(deep).value("x"), 1);
}

// ---- A commit that fails loses nothing -----------------------------------------------------------

struct FailureCase {
    const char* name;
    // Both functions must be given the same RawDb: a transaction begun in the one can be rolled
    // back only on the connection that opened it.
    std::function<void(RawDb&)> break_;
    std::function<void(RawDb&)> repair;
};

class CommitFailure : public StoreFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CommitFailure, KeepsChangesInMemoryAndRetries) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    s.setInt("a", 1);
    s.commit();
    RawDb raw(file_);
    GetParam().break_(raw);

    s.setInt("a", 2);
    s.setInt("poison", 5);
    s.setInt("c", 3);
    for (int i = 0; i < 40; ++i) s.setInt("fill." + std::to_string(i), i);  // some go out in batches
    s.commit();
    const auto first = reports(s);
    ASSERT_EQ(first.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The part in
    // the brackets is the cause and differs from case to case.
    EXPECT_EQ(first[0].rfind("preferences not saved to " + file_.string() + " (", 0), 0u) << first[0];
    EXPECT_NE(first[0].find("); will retry"), std::string::npos) << first[0];
    // a, poison, c and the 40 fill keys make 43. All stay pending, including those whose rows went
    // through before the transaction failed.
    EXPECT_EQ(s.pendingCount(), 43u);
    EXPECT_EQ(s.getInt("a"), 2);
    EXPECT_EQ(s.getInt("poison"), 5);

    // The same failure every frame must not flood the console.
    s.commit();
    EXPECT_EQ(reports(s).size(), 1u);
    EXPECT_EQ(s.pendingCount(), 43u);

    // All or nothing: no part of the failed transaction is on disk.
    EXPECT_EQ(raw.value("a"), 1);
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), 1);

    GetParam().repair(raw);
    s.commit();
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_EQ(raw.value("a"), 2);
    EXPECT_EQ(raw.value("poison"), 5);
    EXPECT_EQ(raw.value("c"), 3);
    // Still 43 rows and not 44, because a was in the file before and is updated rather than added.
    EXPECT_EQ(raw.integer("SELECT count(*) FROM prefs"), 43);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CommitFailure,
    testing::Values(FailureCase{"WriterLockHeld", [](RawDb& r) { r.exec("BEGIN IMMEDIATE"); },
                                [](RawDb& r) { r.exec("ROLLBACK"); }},
                    // Fails halfway through the transaction, after other keys were already written in it.
                    FailureCase{
                        "OneRowRejected",
                        [](RawDb& r) {
                            // The trigger lets other keys through and aborts on 'poison', so the
                            // failure can hit after some rows have already been written and the
                            // rollback has something to undo.
                            r.exec(
                                "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
                        },
                        [](RawDb& r) { r.exec("DROP TRIGGER refuse"); }}),
    [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// ---- Rows we did not write -----------------------------------------------------------------------

struct BadRow {
    const char* name;
    // Pasted into the INSERT as they stand, so a case can give a blob or a real number; text
    // therefore carries its own quotes.
    const char* key;  // SQL literals
    const char* value;
};

class BadRowOnLoad : public StoreFileTest, public testing::WithParamInterface<BadRow> {};

TEST_P(BadRowOnLoad, IsSkippedAndTheRestLoads) {
    {
        // Opened and closed just to let the store create its own table; the rows are then added
        // behind its back.
        PreferenceStore s;
        (void)s.open(file_.string());
    }
    {
        RawDb raw(file_);
        // The good row is the control: it must load although its neighbour is skipped.
        raw.exec(std::string("INSERT INTO prefs(key, value) VALUES ('good', 5), (") + GetParam().key + ", " +
                 GetParam().value + ")");
    }
    PreferenceStore s;
    EXPECT_EQ(said(s.open(file_.string())), "") << "one bad row is not a broken file";
    const auto err = reports(s);
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(err[0].rfind("preference store " + file_.string() + ": skipped key ", 0), 0u) << err[0];
    EXPECT_EQ(s.all(), (std::map<std::string, int32_t>{{"good", 5}}));
    EXPECT_EQ(RawDb(file_).integer("SELECT count(*) FROM prefs"), 2) << "skipping must not delete the row";
}

// SQLite lets a column hold other types and 64-bit integers, so such rows can really occur.
// 2147483648 and -2147483649 lie one step outside the 32-bit range and catch a value that is cut
// down instead of refused.
INSTANTIATE_TEST_SUITE_P(Rows, BadRowOnLoad,
                         testing::Values(BadRow{"AboveInt32", "'big'", "2147483648"},
                                         BadRow{"BelowInt32", "'small'", "-2147483649"},
                                         BadRow{"Huge", "'huge'", "9223372036854775807"},
                                         BadRow{"Text", "'word'", "'abc'"}, BadRow{"Real", "'half'", "1.5"},
                                         BadRow{"Blob", "'bytes'", "x'0102'"},
                                         BadRow{"BlobKey", "x'6b6579'", "1"}),
                         [](const testing::TestParamInfo<BadRow>& i) { return std::string(i.param.name); });

TEST_F(StoreFileTest, SkippedRowIsReplacedWhenWrittenAgain) {
    {
        PreferenceStore s;
        (void)s.open(file_.string());
    }
    RawDb(file_).exec("INSERT INTO prefs VALUES ('big', 4294967296)");
    PreferenceStore s;
    (void)s.open(file_.string());
    EXPECT_FALSE(s.hasKey("big"));
    // To the store this is a new key, yet its row is still in the file, so the commit has to
    // replace the row; a plain INSERT would hit the primary key.
    s.setInt("big", 4);
    s.commit();
    EXPECT_EQ(RawDb(file_).value("big"), 4);
}

// ---- Files that are not our store ----------------------------------------------------------------

// A store of ours with enough rows to span many pages, fully checkpointed into the main file.
void makeLargeStore(const fs::path& p) {
    PreferenceStore s;
    (void)s.open(p.string());
    for (int i = 0; i < 3000; ++i) s.setInt("progress.level." + std::to_string(i) + ".best_time", i);
    // sync rather than commit: the cases damage the main file alone, so the rows must be there and
    // not in the log.
    s.sync();
}

// The temporary connection closes at the end of the statement, so the file is complete and
// unlocked when the store opens it.
void makeOtherAppDb(const fs::path& p, const std::string& sql) { RawDb(p).exec(sql); }

struct ForeignCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class ForeignFile : public StoreFileTest, public testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFile, IsMovedAsideAndANewStoreStarts) {
    GetParam().make(file_);
    // Taken before the store sees the file, as the copy to compare with after the move.
    const std::string original = readFile(file_);
    const fs::path wal = file_.string() + "-wal";
    const bool hadWal = fs::exists(wal);
    const std::string originalWal = hadWal ? readFile(wal) : "";

    std::string message;
    {
        PreferenceStore s;
        // The open reports a problem and still leaves a usable store, so the message is kept for
        // later while the test goes on writing.
        message = said(s.open(file_.string()));
        EXPECT_TRUE(s.all().empty());
        s.setInt("fresh", 1);
        s.commit();
    }

    const auto aside = brokenFiles();
    ASSERT_EQ(aside.size(), 1u) << message;
    EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0].string()), std::string::npos)
        << "the message must say where it went: " << message;
    EXPECT_EQ(readFile(aside[0]), original) << "the old file must be kept byte for byte";
    // Byte equality of the log also shows that the store did not fold it into the foreign database
    // before moving both.
    if (hadWal) {
        EXPECT_EQ(readFile(aside[0].string() + "-wal"), originalWal) << "its log must move with it";
    }

    PreferenceStore again;
    // The second open must find an ordinary store: no message, and still just the one file moved
    // aside.
    EXPECT_EQ(said(again.open(file_.string())), "");
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"fresh", 1}}));
    EXPECT_EQ(brokenFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignFile,
    testing::Values(
        ForeignCase{"TextFile", [](const fs::path& p) { writeFile(p, "coins=120\nbike=3\n"); }},
        ForeignCase{"RandomBytes",
                    [](const fs::path& p) {
                        // A fixed seed gives the same bytes on every run, so a failure can be
                        // repeated.
                        std::mt19937 rng(7);
                        std::string bytes(8192, '\0');
                        for (auto& c : bytes) c = static_cast<char>(rng());
                        writeFile(p, bytes);
                    }},
        ForeignCase{"OtherProgramsTables",
                    [](const fs::path& p) {
                        makeOtherAppDb(p,
                                       "CREATE TABLE players(name TEXT, score INT);"
                                       "INSERT INTO players VALUES ('ann', 3)");
                    }},
        ForeignCase{"OtherApplicationIdWithOurTable",
                    [](const fs::path& p) {
                        // The table has the right name and columns but the file carries another
                        // program's marker, so a matching table alone must not be enough.
                        makeOtherAppDb(p,
                                       "PRAGMA application_id = 305419896;"
                                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
                    }},
        ForeignCase{"OurMarkerWithoutOurTable",
                    [](const fs::path& p) {
                        // The reverse case: the marker is right and the table is missing, so the
                        // marker alone must not be enough either.
                        makeOtherAppDb(p, "PRAGMA application_id = " + std::to_string(kOurApplicationId) +
                                              "; CREATE TABLE other(x)");
                    }},
        ForeignCase{"OurMarkerWithUnknownLayout",
                    [](const fs::path& p) {
                        makeOtherAppDb(p, "PRAGMA application_id = " + std::to_string(kOurApplicationId) +
                                              "; CREATE TABLE prefs(name TEXT, n INT)");
                    }},
        ForeignCase{"OtherProgramInWalMode",
                    [](const fs::path& p) {
                        RawDb raw(p);
                        // Leave committed data in the log, as a crashed program would.
                        sqlite3_db_config(raw.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                        raw.exec(
                            "PRAGMA journal_mode = WAL; CREATE TABLE saves(slot INT);"
                            "INSERT INTO saves VALUES (1), (2)");
                    }},
        ForeignCase{"TruncatedStore",
                    [](const fs::path& p) {
                        makeLargeStore(p);
                        // Half the file is gone, and the extra 100 bytes put the cut inside a page
                        // instead of on a page boundary.
                        fs::resize_file(p, fs::file_size(p) / 2 + 100);
                    }},
        ForeignCase{"HeaderOnlyStore",
                    [](const fs::path& p) {
                        makeLargeStore(p);
                        // An SQLite header takes 100 bytes, so 60 leave even that incomplete.
                        fs::resize_file(p, 60);
                    }},
        ForeignCase{"OverwrittenPages",
                    [](const fs::path& p) {
                        makeLargeStore(p);
                        std::string bytes = readFile(p);
                        std::mt19937 rng(11);
                        // Starts at byte 4096 and so leaves the header at the front intact: the
                        // file still carries the right marker and is broken further in.
                        for (size_t i = 4096; i < bytes.size() && i < 4096 * 6; ++i)
                            bytes[i] = static_cast<char>(rng());
                        writeFile(p, bytes);
                    }},
        // Damage ordinary reads never notice; only the consistency check does.
        ForeignCase{"WrongFreelistCount",
                    [](const fs::path& p) {
                        makeLargeStore(p);
                        std::string bytes = readFile(p);
                        // The count is stored with its high byte first, so changing byte 39, the
                        // lowest, makes it 5.
                        bytes[39] = 5;  // header bytes 36..39: number of free pages, really 0
                        writeFile(p, bytes);
                    }}),
    [](const testing::TestParamInfo<ForeignCase>& i) { return std::string(i.param.name); });

TEST_F(StoreFileTest, EmptyFileIsAdoptedNotMovedAside) {
    // SQLite treats a file of zero bytes as a new, empty database, so there is nothing to preserve
    // and nothing to report.
    writeFile(file_, "");
    PreferenceStore s;
    EXPECT_EQ(said(s.open(file_.string())), "");
    EXPECT_TRUE(brokenFiles().empty());
}

TEST_F(StoreFileTest, EarlierBrokenFilesAreNeverOverwritten) {
    for (const char* text : {"first bad file", "second bad file"}) {
        writeFile(file_, text);
        PreferenceStore s;
        EXPECT_NE(said(s.open(file_.string())), "");
        fs::remove(file_.string() + "-wal");
        fs::remove(file_.string() + "-shm");
        (void)s.open(":memory:");
        // The store has switched to memory by now and no longer uses this file. Removing it lets
        // the next round start from its own bad file alone.
        fs::remove(file_);
    }
    const auto aside = brokenFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{readFile(aside[0]), readFile(aside[1])};
    // The names need not sort in the order of the moves, so the contents are compared without
    // regard to order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// ---- Paths where no store can live ---------------------------------------------------------------

struct UnusablePath {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the store path to try
    bool needsPermissions;                              // root ignores file permissions
};

class CannotOpen : public testing::TestWithParam<UnusablePath> {};

TEST_P(CannotOpen, ThrowsNamingThePathAndMovesNothing) {
    if (GetParam().needsPermissions && geteuid() == 0) GTEST_SKIP() << "running as root";
    TempDir dir;
    const fs::path target = GetParam().make(dir.path());
    // A list of everything present before the attempt, to prove afterwards that nothing was moved
    // or deleted.
    std::vector<fs::path> before;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) before.push_back(e.path());
    PreferenceStore s;
    // A place where no store can be created is an exception, unlike a damaged file, which open
    // reports through its status while it carries on. Another exception type would escape this
    // catch and fail the test as well.
    try {
        (void)s.open(target.string());
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    // SQLite may have added its own -wal/-shm beside a file it could only read; nothing may go away.
    for (const auto& p : before) EXPECT_TRUE(fs::exists(p)) << p;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find(".broken-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CannotOpen,
    testing::Values(UnusablePath{"PathIsAFolder",
                                 [](const fs::path& d) {
                                     fs::create_directory(d / "prefs.db");
                                     return d / "prefs.db";
                                 },
                                 false},
                    UnusablePath{"ParentIsAFile",
                                 [](const fs::path& d) {
                                     // An ordinary file stands where a folder is needed, so
                                     // creating the missing folders has to fail.
                                     writeFile(d / "blocker", "x");
                                     return d / "blocker" / "prefs.db";
                                 },
                                 false}),
    [](const testing::TestParamInfo<UnusablePath>& i) { return std::string(i.param.name); });

// ---- Where the file lives by default -------------------------------------------------------------

struct EnvCase {
    const char* name;
    // nullopt means the variable is unset, an empty string that it is set to nothing. Both must
    // fall back to the home folder.
    std::optional<std::string> xdg;
    std::string home;
    std::string expected;
};

class DefaultPath : public testing::TestWithParam<EnvCase> {};

TEST_P(DefaultPath, FollowsTheEnvironment) {
    // Created before the first setenv, since its constructor records the old values; its
    // destructor puts them back even if the expectation fails.
    EnvGuard guard({"XDG_DATA_HOME", "HOME"});
    const auto& c = GetParam();
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home.c_str(), 1);
    EXPECT_EQ(PreferenceStore::defaultPath(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Env, DefaultPath,
    testing::Values(EnvCase{"XdgSet", "/data/xdg", "/home/rider", "/data/xdg/kickstand/prefs.db"},
                    EnvCase{"XdgEmpty", "", "/home/rider", "/home/rider/.local/share/kickstand/prefs.db"},
                    EnvCase{"XdgUnset", std::nullopt, "/home/rider",
                            "/home/rider/.local/share/kickstand/prefs.db"}),
    [](const testing::TestParamInfo<EnvCase>& i) { return std::string(i.param.name); });

// ---- Killed mid-write ----------------------------------------------------------------------------

constexpr int kCrashKeys = 20;  // more than one multi-row batch

std::string crashKey(int i) { return "crash." + std::to_string(i); }

// The child: commit ever higher counters and tell the parent each one that is committed. Runs until
// killed; never returns into the test framework.
[[noreturn]] void crashChild(const std::string& path, int out) {
    // Leaves through _exit so that the exit handlers copied from the parent do not run. The codes
    // tell the cause: 3 open complained, 4 a commit left keys pending, 5 the pipe failed, 2 an
    // exception.
    try {
        PreferenceStore s;
        if (!said(s.open(path)).empty()) _exit(3);
        // Continues one above the stored counter, so the numbers rise across all the processes
        // that write to this file.
        for (int32_t counter = s.getInt(crashKey(0)) + 1; counter < std::numeric_limits<int32_t>::max();
             ++counter) {
            for (int i = 0; i < kCrashKeys; ++i) s.setInt(crashKey(i), counter);
            // Now and then take the checkpoint path too, as going to the background does.
            counter % 16 == 0 ? s.sync() : s.commit();
            // Keys still pending mean that the commit failed, and such a counter must not be
            // reported to the parent.
            if (s.pendingCount() != 0) _exit(4);
            // Sent after the commit, so a number that reaches the parent was in the file first. A
            // kill between the two leaves one commit that was not reported.
            if (write(out, &counter, sizeof counter) != sizeof counter) _exit(5);
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

TEST_F(StoreFileTest, CommittedValuesSurviveTheProcessBeingKilled) {
    constexpr int kRounds = 60;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int32_t floor = 0;  // highest counter known to be committed
    int roundsWithCommits = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The store and the raw connection of the previous round are already closed here; an
        // SQLite connection must not be carried across a fork.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            crashChild(file_.string(), fds[1]);
        }
        // The parent gives up its copy of the writing end. Otherwise the draining loop below would
        // never see the end of the pipe and would wait forever.
        close(fds[1]);

        int32_t reported = 0;
        bool any = false;
        // Every other round waits for a first commit, so the test always exercises killing a writer;
        // the others kill blindly, which also lands during open and schema creation.
        if (round % 2 == 0) any = read(fds[0], &reported, sizeof reported) == sizeof reported;
        // Up to 6000 microseconds, turned into nanoseconds, so the kill lands at a different point
        // of the work each round.
        const timespec delay{0, delayUs(rng) * 1000L};
        nanosleep(&delay, nullptr);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // If the child ended by itself, its exit code names the step that failed; then the round
        // proved nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // Reports sent before the kill are still in the pipe. Reading to the end leaves the last
        // and highest one.
        for (int32_t c; read(fds[0], &c, sizeof c) == sizeof c;) {
            reported = c;
            any = true;
        }
        close(fds[0]);
        if (any) {
            ASSERT_GT(reported, floor) << "counters must keep rising across rounds";
            floor = reported;
            ++roundsWithCommits;
        }

        {
            RawDb raw(file_);
            ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        }
        PreferenceStore s;
        ASSERT_EQ(said(s.open(file_.string())), "") << "a killed writer must never look like a broken file";
        // With 41 as the last report, 41 and 42 are both right: the child may have died after
        // committing 42 and before telling. 43 is impossible, because 42 would have been reported
        // first.
        const int32_t seen = s.getInt(crashKey(0));
        EXPECT_GE(seen, floor) << "a reported commit was lost";
        EXPECT_LE(seen, floor + 1) << "more was committed than the child could have written";
        for (int i = 1; i < kCrashKeys; ++i)
            ASSERT_EQ(s.getInt(crashKey(i)), seen) << "keys of one commit disagree: " << crashKey(i);
        // Moves up to what is really in the file, including an unreported commit, as the next
        // child continues from there.
        floor = seen;
    }
    // The 30 even rounds wait for a report before the kill, so at least half of the 60 must have
    // seen a commit.
    EXPECT_GE(roundsWithCommits, kRounds / 2);
    EXPECT_TRUE(brokenFiles().empty());
}

// ---- The last commit: quit and `prefs set` --------------------------------------------------------

// What stops a commit, each with the way to undo it.
const std::vector<FailureCase>& commitBlockers() {
    static const std::vector<FailureCase> all{
        {"WriterLockHeld", [](RawDb& r) { r.exec("BEGIN IMMEDIATE"); }, [](RawDb& r) { r.exec("ROLLBACK"); }},
        {"OneRowRejected",
         [](RawDb& r) {
             r.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
                    "BEGIN SELECT RAISE(ABORT, 'refused'); END");
         },
         [](RawDb& r) { r.exec("DROP TRIGGER refuse"); }}};
    return all;
}

class FinalCommit : public StoreFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FinalCommit, SaysInOneLineWhatWasNotSavedAndKeepsItForTheNextTry) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    s.setInt("Cash", 1);
    // Puts a known row in the file, so that the failed flush can be shown to have left the old
    // value 1 there.
    ASSERT_EQ(said(s.flush()), "");
    RawDb raw(file_);
    GetParam().break_(raw);
    s.setInt("Cash", 999);
    s.setInt("poison", 5);
    // written() goes on counting when old lines are dropped, so any new report would show. Unlike
    // commit, flush returns its error and must not log it too.
    const size_t before = s.log().written();
    const std::string error = said(s.flush());
    EXPECT_EQ(s.log().written(), before) << "the caller prints the one line";
    EXPECT_NE(error.find(file_.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The cause has to come through: SQLite's own words for a held lock, or the text raised by the
    // trigger. The name is compared as a std::string because comparing two char pointers would
    // compare addresses.
    EXPECT_NE(error.find(GetParam().name == std::string("WriterLockHeld") ? "locked" : "refused"), std::string::npos)
        << error;
    EXPECT_EQ(raw.value("Cash"), 1);
    EXPECT_EQ(s.getInt("Cash"), 999);
    EXPECT_EQ(s.pendingCount(), 2u);

    GetParam().repair(raw);
    EXPECT_EQ(said(s.flush()), "");
    EXPECT_EQ(raw.value("Cash"), 999);
    EXPECT_EQ(s.pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Causes, FinalCommit, testing::ValuesIn(commitBlockers()),
                         [](const testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(StoreFileTest, TheLastCommitWaitsForALockThatIsSoonLetGo) {
    PreferenceStore s;
    ASSERT_EQ(said(s.open(file_.string())), "");
    RawDb raw(file_);
    raw.exec("BEGIN IMMEDIATE");
    s.setInt("Cash", 7);
    s.commit();  // a frame's commit gives up quickly and keeps the key
    EXPECT_EQ(s.pendingCount(), 1u);
    // Lets go of the lock after 100 ms while flush is already waiting. The main thread leaves raw
    // alone until the join, so the connection is not used by two threads at once.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        raw.exec("ROLLBACK");
    });
    const std::string error = said(s.flush());
    release.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(raw.value("Cash"), 7);
}

// ---- A log without its store ---------------------------------------------------------------------

TEST_F(StoreFileTest, AnOrphanLogIsMovedAsideNotDeleted) {
    {
        // A store whose last commits are still in its log, as a crash leaves it.
        RawDb raw(file_);
        sqlite3_db_config(raw.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        raw.exec("PRAGMA journal_mode = WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT "
                 "NULL) WITHOUT ROWID; INSERT INTO prefs VALUES ('Cash', 4200)");
    }
    const fs::path wal = file_.string() + "-wal";
    ASSERT_GT(fs::file_size(wal), 0u);
    const std::string logged = readFile(wal);
    // The value 4200 was never copied into the main file, so from here on it exists in the log
    // alone and deleting the log would lose it.
    fs::remove(file_);
    fs::remove(file_.string() + "-shm");

    PreferenceStore s;
    const std::string notice = said(s.open(file_.string()));
    EXPECT_TRUE(s.all().empty());
    const auto aside = brokenFiles();
    // brokenFiles() leaves out names ending in -wal, so it finds nothing here and the moved log
    // has to be looked for separately below.
    ASSERT_EQ(aside.size(), 0u) << "only the log existed";
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        if (e.path().filename().string().starts_with("prefs.db.broken-")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u) << notice;
    EXPECT_EQ(readFile(logs[0]), logged);
    EXPECT_NE(notice.find(logs[0].string()), std::string::npos) << notice;
    // The store must work normally after the move, with a new log of its own.
    s.setInt("fresh", 1);
    EXPECT_EQ(said(s.flush()), "");
}

// ---- Stores that may only be read ----------------------------------------------------------------

// Runs `body` where file permissions hold: as root, in a child process that has become nobody. Returns
// what `body` returned (a list of problems, empty when all was as expected).
std::string withoutRoot(const std::function<std::string()>& body) {
    // An ordinary user is already bound by file permissions, so no child is needed.
    if (geteuid() != 0) return body();
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        // Test expectations that fail in the child would be lost with it, so the body returns its
        // findings as text, which goes to the parent through the pipe.
        const std::string out = body();
        if (!out.empty() && write(fds[1], out.data(), out.size()) < 0) _exit(4);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    // Reads until the child closes its end and only then waits for it. The other way round, a long
    // report could fill the pipe and leave both waiting.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Adds text when the child crashed or could not change user, so that a body that never
    // finished does not look like an empty list of problems.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "the child process failed";
    return out;
}

// A store holding Cash = 500, made by the test (as root, when it runs as root) and readable by all.
void makeStore(const fs::path& file) {
    PreferenceStore s;
    (void)s.open(file.string());
    s.setInt("Cash", 500);
    // A failed set-up throws here, so it is not mistaken for a result of the test.
    if (!said(s.flush()).empty()) throw std::runtime_error("cannot make a store");
}

// Gives an empty string on a match and otherwise a line saying what was missing, so several checks
// can be joined into one report.
std::string expectContains(const std::string& text, const std::string& part) {
    return text.find(part) == std::string::npos ? "\"" + part + "\" not in: " + text + "\n" : "";
}

struct ReadOnlyCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // the store path to open
    std::string says;                                    // what the opening notice says
    bool hasValues;                                      // a store was there to read
};

class ReadOnlyStore : public testing::TestWithParam<ReadOnlyCase> {};

// The game plays from memory with a warning; what was saved still reads, nothing is written, and the
// last commit says why not.
TEST_P(ReadOnlyStore, ReadsWhatItCanAndPlaysFromMemory) {
    TempDir dir;
    // mkdtemp makes a folder that its owner alone can enter, and the child running as another user
    // has to reach the file inside.
    fs::permissions(dir.path(), fs::perms::all);  // reachable for nobody
    const fs::path file = GetParam().make(dir.path());
    const auto before = fs::exists(file) ? readFile(file) : std::string();
    // May run in a forked child, so it collects problems as text and uses no expectations. Changes
    // to captured variables would not reach the parent either.
    const std::string problems = withoutRoot([&] {
        PreferenceStore s;
        std::string notice;
        try {
            notice = said(s.open(file.string()));
        } catch (const std::exception& e) {
            return std::string("open threw: ") + e.what();
        }
        std::string out = expectContains(notice, file.string()) + expectContains(notice, GetParam().says);
        // An empty reason would mean that the store believes it can write.
        if (s.readOnlyReason().empty()) out += "no read-only reason\n";
        if (GetParam().hasValues && s.getInt("Cash") != 500) out += "the saved value did not read\n";
        s.setInt("Cash", 1);
        if (s.getInt("Cash") != 1) out += "memory did not take the change\n";
        s.commit();
        const std::string error = said(s.flush());
        // The flush has to repeat why nothing was saved, although the game has been playing from
        // memory since the open.
        out += expectContains(error, "preferences not saved to " + file.string());
        return out;
    });
    EXPECT_EQ(problems, "");
    if (GetParam().hasValues) {
        // Read again by the parent, so this compares the file on disk and not the store's view of
        // it.
        EXPECT_EQ(readFile(file), before) << "a store that may only be read was written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyStore,
    testing::Values(ReadOnlyCase{"FolderNotWritable",
                                 [](const fs::path& d) {
                                     fs::create_directory(d / "locked");
                                     // Reading and entering are allowed but not writing, for the
                                     // owner and for others, so the case holds both for an
                                     // ordinary user and for the child of a root run.
                                     fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                                       fs::perms::others_read | fs::perms::others_exec);
                                     return d / "locked" / "prefs.db";
                                 },
                                 "is not writable (it must be writable", false},
                    ReadOnlyCase{"StoreInAFolderNotWritable",
                                 [](const fs::path& d) {
                                     fs::create_directory(d / "locked");
                                     makeStore(d / "locked" / "prefs.db");
                                     // The file itself is writable by everyone, which leaves the
                                     // folder as the one obstacle: SQLite has to create its log
                                     // files beside the database.
                                     fs::permissions(d / "locked" / "prefs.db", fs::perms::all);
                                     fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                                                       fs::perms::others_read | fs::perms::others_exec);
                                     return d / "locked" / "prefs.db";
                                 },
                                 "is not writable (it must be writable", true},
                    ReadOnlyCase{"FileReadOnly",
                                 [](const fs::path& d) {
                                     makeStore(d / "prefs.db");
                                     // The opposite case: the folder stays writable and the file
                                     // alone is locked.
                                     fs::permissions(d / "prefs.db", fs::perms::owner_read | fs::perms::others_read);
                                     return d / "prefs.db";
                                 },
                                 "opened read-only: the file is read-only", true},
                    ReadOnlyCase{"WrittenByANewerVersion",
                                 [](const fs::path& d) {
                                     makeStore(d / "prefs.db");
                                     // File and folder are both writable, so the format number is
                                     // the one thing that can make the store refuse to write. It
                                     // is set after makeStore, which leaves a file of the current
                                     // format.
                                     RawDb(d / "prefs.db").exec("PRAGMA user_version = 2");
                                     fs::permissions(d / "prefs.db", fs::perms::all);
                                     return d / "prefs.db";
                                 },
                                 "opened read-only: it was written by a newer version of the game (format 2", true}),
    [](const testing::TestParamInfo<ReadOnlyCase>& i) { return std::string(i.param.name); });

}  // namespace
