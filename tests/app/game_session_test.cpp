/*
 * Checks how a GameSession starts, loads scenes, runs frames, relaunches and keeps saved data. The
 * tests build their own sessions, with default options unless SessionOptions has to point at
 * another content folder or save file. Load failures come back as an engine::Status whose text is
 * compared, so the wording is part of the contract. Setup hooks are shared by the whole process:
 * one added in a test also runs for sessions built later.
 */
#include "game_session.h"
#include "support/result_assert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

namespace fs = std::filesystem;

namespace {

TEST(GameSession, ReadsTheBuildListAndLoadsSceneZero) {
    GameSession s;
    EXPECT_EQ(s.buildListError(), "");
    EXPECT_EQ(s.engine().buildList().size(), 21u);
    EXPECT_TRUE(testsupport::succeeded(s.loadScene(0)));
    EXPECT_EQ(s.engine().activeSceneIndex(), 0);
    // With 21 scenes the valid indices are 0 to 20, so 21 is the first one past the end.
    const engine::Status outside = s.loadScene(21);
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error(), "scene 21 is not in the build list (it has 21 scenes)");
    EXPECT_FALSE(s.loadScene(-1).ok());
    // A refused load must leave the scene that was active before it in place.
    EXPECT_EQ(s.engine().activeSceneIndex(), 0);
}

TEST(GameSession, ReportsAMissingBuildList) {
    SessionOptions o;
    o.contentDir = fs::temp_directory_path() / "kickstand_no_content_here";
    GameSession s(o);
    EXPECT_NE(s.buildListError().find("build.json: cannot be read"), std::string::npos);
    // The constructor does not throw on a missing list; the stored error comes back from the later
    // load.
    const engine::Status loaded = s.loadScene(0);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), s.buildListError());
}

TEST(GameSession, RunsSetupHooksForEveryEngine) {
    // The hook stays for the rest of the program; it only counts, and records which engine it saw.
    auto runs = std::make_shared<int>(0);
    // The hook outlives this test, so it shares ownership of its counters; references to locals
    // would dangle.
    auto seen = std::make_shared<const engine::Engine*>(nullptr);
    GameSession::addSetupHook([runs, seen](GameSession& s) {
        ++*runs;
        *seen = &s.engine();
    });
    GameSession s;
    EXPECT_EQ(*runs, 1);
    EXPECT_EQ(*seen, &s.engine());
    s.relaunch();
    EXPECT_EQ(*runs, 2);
    EXPECT_EQ(*seen, &s.engine());
}

TEST(GameSession, FramesStopOnceTheGameQuits) {
    GameSession s;
    EXPECT_EQ(s.runFrames(3), 3);
    s.engine().application().quit();
    EXPECT_EQ(s.runFrames(3), 0);
}

TEST(GameSession, FramesForCoversTheTimeAndNeverOverflows) {
    GameSession s;
    s.setFrameTime(0.02);
    EXPECT_EQ(s.framesFor(1.0), 50);
    // 0.03 / 0.02 is 1.5 frames, rounded up to 2 so that the whole time is covered.
    EXPECT_EQ(s.framesFor(0.03), 2);
    EXPECT_EQ(s.framesFor(0), 0);
    EXPECT_EQ(s.framesFor(std::numeric_limits<double>::quiet_NaN()), 0);
    // Casting a double beyond the int range is undefined in C++, so the result has to be clamped
    // first.
    EXPECT_EQ(s.framesFor(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(s.framesFor(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
}

TEST(GameSession, SavedDataOutlivesTheSession) {
    const fs::path db = fs::temp_directory_path() / ("kickstand_session_" + std::to_string(::getpid()) + ".db");
    fs::remove(db);
    {
        SessionOptions o;
        o.savePath = db.string();
        GameSession s(o);
        s.engine().prefs().setInt("Cash", 1234);
    }  // the session's end syncs the last writes
    {
        SessionOptions o;
        o.savePath = db.string();
        GameSession s(o);
        EXPECT_EQ(s.prefs().getInt("Cash"), 1234);
    }
    // The suffixes are those of the side files SQLite keeps next to a database in write-ahead
    // mode.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db.string() + suffix);
}

TEST(GameSession, SaysWhenAForeignFileIsMovedAside) {
    const fs::path dir = fs::temp_directory_path() / ("kickstand_foreign_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.db") << "this is not a store of ours, just some text that is long enough";
    SessionOptions o;
    o.savePath = (dir / "prefs.db").string();
    // Capturing has to start before the session is built, because the message is expected on
    // stderr by the time the session has ended.
    testing::internal::CaptureStderr();
    std::string message;
    {
        GameSession s(o);
        message = s.openMessage();
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("moved it to"), std::string::npos) << message;
    EXPECT_NE(err.find(message), std::string::npos) << err;
    fs::remove_all(dir);
}

}  // namespace
