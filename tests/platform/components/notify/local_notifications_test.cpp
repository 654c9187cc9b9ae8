// The local-notification package: scheduled notifications kept in a readable file in the save
// directory, one per id, and a log line per scheduling.

#include "platform/components/notify/local_notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/services/preference_store.h"

namespace {

namespace fs = std::filesystem;
using notify::LocalNotifications;
using notify::RepeatingNotification;

// Gives a test a directory of its own and removes it with all its contents at the end of the
// scope, so no test finds the notification file or save data of another.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the unique name over the X characters in place, so the template must be a
        // mutable string, and path_ is taken only after the call has succeeded.
        std::string tmpl = (fs::temp_directory_path() / "kickstand-notify-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// Everything but the id and the title is fixed, so a comparison between two reminders in these
// tests turns on those two values.
RepeatingNotification reminder(int id, const std::string& title) {
    return RepeatingNotification{id, 60, 3600, title, "Come back and ride", {255, 68, 68, 255}, true, false, true,
                                 "notify_icon_big"};
}

TEST(LocalNotifications, KeepsOneNotificationPerIdInAFileThatReadsBack) {
    TempDir dir;
    const std::string file = dir.file("notifications.json");
    EXPECT_TRUE(LocalNotifications::read(file).empty());
    ASSERT_TRUE(LocalNotifications::schedule(file, reminder(1, "first")).ok());
    ASSERT_TRUE(LocalNotifications::schedule(file, reminder(2, "other")).ok());
    ASSERT_TRUE(LocalNotifications::schedule(file, reminder(1, "again")).ok());
    auto all = LocalNotifications::read(file);
    ASSERT_EQ(all.size(), 2u);
    // Scheduling an id again drops its earlier entry and puts the new one at the end: after ids 1,
    // 2, 1 the file holds 2, then 1 with the title "again".
    EXPECT_EQ(all[0], reminder(2, "other"));
    EXPECT_EQ(all[1], reminder(1, "again"));
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST(LocalNotifications, AnUnreadableFileIsMovedAsideNotWrittenOver) {
    TempDir dir;
    const std::string file = dir.file("notifications.json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before read()
    // opens the file.
    std::ofstream(file) << "this is not ours";
    std::string error;
    EXPECT_TRUE(LocalNotifications::read(file, &error).empty());
    EXPECT_NE(error, "");
    std::string aside;
    // Damaged content does not fail the call: schedule() reports through its last argument where
    // the old content went, and the new file starts with this one reminder.
    ASSERT_TRUE(LocalNotifications::schedule(file, reminder(1, "t"), &aside).ok());
    EXPECT_EQ(aside, file + ".unreadable");
    std::ifstream kept(aside);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "this is not ours");
    EXPECT_EQ(LocalNotifications::read(file), std::vector<RepeatingNotification>{reminder(1, "t")});
}

TEST(LocalNotifications, EachUnreadableFileKeepsItsOwnNumberedCopy) {
    TempDir dir;
    const std::string file = dir.file("notifications.json");
    std::vector<std::string> asides;
    for (const char* text : {"first damaged file", "second damaged file", "third damaged file"}) {
        // This replaces the good file that the previous pass left, so schedule() meets damage
        // again while the earlier copies still occupy their names.
        std::ofstream(file) << text;
        std::string aside;
        ASSERT_TRUE(LocalNotifications::schedule(file, reminder(1, "t"), &aside).ok());
        asides.push_back(aside);
    }
    // The first copy gets the bare suffix and the numbering starts at 2 for the next one.
    EXPECT_EQ(asides, (std::vector<std::string>{file + ".unreadable", file + ".unreadable-2", file + ".unreadable-3"}));
    for (size_t i = 0; i < asides.size(); ++i) {
        std::ifstream kept(asides[i]);
        std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, std::vector<std::string>({"first damaged file", "second damaged file", "third damaged file"})[i]);
    }
}

// A folder where the file should be is the player's: it stays, the notification is still scheduled (and
// logged), and the log says why it was not kept.
TEST(LocalNotifications, AFolderOfTheFilesNameIsReportedAndTheNotificationStillScheduled) {
    TempDir dir;
    engine::PreferenceStore store;
    ASSERT_TRUE(store.open(dir.file("save.db")).ok());
    fs::create_directory(dir.file("notifications.json"));
    // A file inside makes the folder non-empty, so the later check shows that the folder was
    // neither replaced nor emptied.
    std::ofstream(dir.file("notifications.json") + "/mine.txt") << "keep me";
    engine::Engine eng(&store);
    LocalNotifications::sendRepeatingNotification(eng, 1, 60, 3600, "Ride", "Come back", {255, 68, 68, 255}, true,
                                                  false, true, "notify_icon_big");
    EXPECT_TRUE(fs::is_regular_file(dir.file("notifications.json") + "/mine.txt"));
    EXPECT_FALSE(fs::exists(dir.file("notifications.json.unreadable")));
    EXPECT_EQ(eng.log().count("Notification 1 scheduled"), 1);
    EXPECT_EQ(eng.log().count("notifications.json: is a folder, not a notification file"), 1);
}

// The id, delay and red values are raw JSON fragments pasted into the file text, which lets a case
// hold a fraction, a number out of range or a quoted string.
struct BadEntryCase {
    const char* name;
    const char* id;
    const char* delay;
    const char* red;
};
// googletest prints a parameter through this operator; without it a failing case would be shown as
// the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadEntryCase& c) { return os << c.name; }

class LocalNotificationsBadEntry : public ::testing::TestWithParam<BadEntryCase> {};

// A player may edit the file: a value that does not fit its field makes the entry unreadable, never a
// wrapped or undefined number.
TEST_P(LocalNotificationsBadEntry, IsNotReadAndSaysWhy) {
    const BadEntryCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.file("notifications.json");
    // Each case departs from plain values in one field, so the error can be laid to that field.
    // FractionalDelay, for example, gives "id": 1, "delay": 1.5 and a red of 255.
    std::ofstream(file) << R"({"notifications": [{"id": )" << c.id << R"(, "delay": )" << c.delay
                        << R"(, "timeout": 2, "title": "a", "message": "b", "color": [)" << c.red
                        << R"(, 68, 68, 255], "sound": true, "vibration": false, "lights": true, "largeIcon": "i"}]})";
    std::string error;
    EXPECT_TRUE(LocalNotifications::read(file, &error).empty());
    EXPECT_NE(error, "");
}

// The 32-bit range is -2147483648 to 2147483647, so 5000000000 misses it on either side. 1e300 is
// a whole number in value, yet still no usable id.
INSTANTIATE_TEST_SUITE_P(Values, LocalNotificationsBadEntry,
                         ::testing::Values(BadEntryCase{"ColourAbove255", "1", "1", "300"},
                                           BadEntryCase{"HugeFloatId", "1e300", "1", "255"},
                                           BadEntryCase{"FractionalDelay", "1", "1.5", "255"},
                                           BadEntryCase{"DelayAboveInt32", "1", "5000000000", "255"},
                                           BadEntryCase{"IdBelowInt32", "-5000000000", "1", "255"},
                                           BadEntryCase{"TextId", "\"one\"", "1", "255"}),
                         [](const ::testing::TestParamInfo<BadEntryCase>& i) { return std::string(i.param.name); });

TEST(LocalNotifications, SendingWritesNextToTheSavedDataAndLogsTheScheduling) {
    TempDir dir;
    engine::PreferenceStore store;
    ASSERT_TRUE(store.open(dir.file("save.db")).ok());
    engine::Engine eng(&store);
    LocalNotifications::sendRepeatingNotification(eng, 1, 60, 3600, "Ride", "Come back", {255, 68, 68, 255}, true,
                                                  false, true, "notify_icon_big");
    // The path follows the store's own file: save.db in the temporary directory leads to
    // notifications.json beside it.
    EXPECT_EQ(LocalNotifications::fileFor(store), dir.file("notifications.json"));
    auto all = LocalNotifications::read(dir.file("notifications.json"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].title, "Ride");
    EXPECT_EQ(eng.log().count("Notification 1 scheduled"), 1);
}

TEST(LocalNotifications, AMemoryOnlyStoreKeepsNoFileButStillLogs) {
    // An engine made without a store has preferences with no file behind them, so there is no
    // directory to write next to and fileFor() gives an empty path.
    engine::Engine eng;
    EXPECT_EQ(LocalNotifications::fileFor(eng.prefs()), "");
    LocalNotifications::sendRepeatingNotification(eng, 1, 1, 2, "t", "m", {}, true, false, true, "i");
    EXPECT_EQ(eng.log().count("Notification 1 scheduled"), 1);
}

}  // namespace
