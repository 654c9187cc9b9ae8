// Runs the built `kickstand` binary as a person or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "platform/services/preference_store.h"

namespace fs = std::filesystem;

namespace {

// Starts the built program in a shell for each case and checks its exit code and printed text, so
// argument parsing, the save file and the output are exercised together. Most tests go through one
// helper that returns a CliRun. Across the cases, exit code 2 means the arguments were refused, 1
// that the work itself failed, and 0 success. Tests that need files create them in the temporary
// folder and remove them at the end.
struct CliRun {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// The arguments are pasted into a shell command as they stand, so callers must quote paths
// themselves and can use shell syntax such as $(printf ...). Standard input is /dev/null, so a
// command that reads it sees the end at once instead of waiting.
CliRun kickstand(const std::string& args) {
    const std::string cmd = std::string("'") + KICKSTAND_BINARY + "' " + args + " 2>&1 </dev/null";
    CliRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    // The code stays -1 here, which no test expects, so a failed start cannot pass for a result.
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = ::pclose(p);
    // A child ended by a signal has no exit code; -1 keeps a crash apart from the codes 0, 1 and
    // 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kTests = KICKSTAND_TEST_DIR;

struct BadArgs {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    std::string args;
    std::string says;  // what the message must name
};

class KickstandRejects : public testing::TestWithParam<BadArgs> {};

// The output is passed to both checks, so a failing case shows what the program really printed.
TEST_P(KickstandRejects, WithExitCode2AndWhatWasExpected) {
    CliRun r = kickstand(GetParam().args);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

// Each row passes through the shell first: '' reaches the program as an empty argument, and the
// $(printf ...) row as a key with a real line break, which the message must print as the two
// characters \n. 2147483648 is one more than the largest 32-bit integer, so it tests the range and
// not the number format.
INSTANTIATE_TEST_SUITE_P(
    Arguments, KickstandRejects,
    testing::Values(BadArgs{"NoSubcommand", "", "subcommand"},
                    BadArgs{"UnknownSubcommand", "fly", "fly"},
                    BadArgs{"SceneNotANumber", "run --scene abc --save :memory:", "--scene"},
                    BadArgs{"SceneOutsideBuildList", "run --scene 99 --save :memory:", "expected a build index 0..20"},
                    BadArgs{"NegativeSeconds", "run --scene 0 --seconds -1", "--seconds: expected a number of seconds"},
                    BadArgs{"SecondsNotANumber", "play --seconds soon", "--seconds: expected a number of seconds"},
                    BadArgs{"SecondsInfinite", "run --scene 0 --seconds inf", "--seconds: expected a number of seconds"},
                    BadArgs{"PrefsActionMissing", "prefs --save :memory:", "expected a subcommand: dump, get or set"},
                    BadArgs{"UnknownOption", "play --speed 3", "--speed"},
                    BadArgs{"ScenarioWithoutFiles", "scenario", "FILE"},
                    BadArgs{"ScenarioFileMissing", "scenario /nonexistent/x.scn", "/nonexistent/x.scn"},
                    BadArgs{"ValidateFolderMissing", "validate /nonexistent/scenes", "/nonexistent/scenes"},
                    BadArgs{"PrefsWithoutAction", "prefs --save :memory:", "subcommand"},
                    BadArgs{"PrefsSetNotANumber", "prefs set Cash abc --save :memory:", "expected a 32-bit integer"},
                    BadArgs{"PrefsSetTooLarge", "prefs set Cash 2147483648 --save :memory:", "expected a 32-bit integer"},
                    BadArgs{"PrefsGetWithoutKey", "prefs get --save :memory:", "KEY"},
                    BadArgs{"PlaySaveEmpty", "play --save ''", "--save: expected a file path"},
                    BadArgs{"RunSaveEmpty", "run --scene 0 --save ''", "--save: expected a file path"},
                    BadArgs{"PrefsSaveEmpty", "prefs --save '' dump", "--save: expected a file path"},
                    BadArgs{"PrefsSetEmptyKey", "prefs --save :memory: set '' 5", "KEY: expected a key of visible"},
                    BadArgs{"PrefsSetKeyWithNewline", "prefs --save :memory: set \"$(printf 'Cash\\nBikes')\" 5",
                            "got \"Cash\\nBikes\""},
                    BadArgs{"PrefsGetEmptyKey", "prefs --save :memory: get ''", "KEY: expected a key of visible"},
                    BadArgs{"ContentFolderMissing", "--content /nonexistent/content validate", "/nonexistent/content"}),
    [](const testing::TestParamInfo<BadArgs>& i) { return std::string(i.param.name); });

TEST(Kickstand, HelpExitsZeroAndListsSubcommands) {
    CliRun r = kickstand("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* sub : {"play", "run", "scenario", "validate", "prefs"})
        EXPECT_NE(r.output.find(sub), std::string::npos) << sub;
    // Help works on a nested subcommand too, and is served although the required key and value are
    // absent.
    CliRun p = kickstand("prefs set --help");
    EXPECT_EQ(p.code, 0);
    EXPECT_NE(p.output.find("32-bit integer"), std::string::npos) << p.output;
}

TEST(Kickstand, ValidateShippedAndBadScenes) {
    // Without a path, the scenes checked are the program's own content.
    CliRun good = kickstand("validate");
    EXPECT_EQ(good.code, 0) << good.output;
    EXPECT_NE(good.output.find("scene files valid"), std::string::npos);
    CliRun bad = kickstand("validate '" + kTests + "/fixtures/bad_scenes'");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.output.find("unknown_class.json: /objects/0/components/0/class: unknown class"), std::string::npos)
        << bad.output;
}

TEST(Kickstand, ValidateTakesFilesAndFoldersTogether) {
    const std::string scenes = std::string(KICKSTAND_CONTENT_DIR) + "/scenes";
    CliRun one = kickstand("validate '" + scenes + "/level01.json'");
    EXPECT_EQ(one.code, 0) << one.output;
    EXPECT_NE(one.output.find("1 scene files valid"), std::string::npos) << one.output;

    // One run mixes a good file, a build folder, a bad scene and something that is not a regular
    // file. Every problem must be reported, so the first bad path may not stop the run, and the
    // good file must not be named.
    CliRun mixed = kickstand("validate '" + scenes + "/menu.json' '" + kTests + "/fixtures/bad_build' '" + kTests +
                             "/fixtures/bad_scenes/wrong_type.json' /dev/null");
    EXPECT_EQ(mixed.code, 1) << mixed.output;
    EXPECT_EQ(mixed.output.find("menu.json:"), std::string::npos) << mixed.output;
    for (const char* says : {"bad_build/build.json: /scenes/1: no scene file", "wrong_type.json: /objects/0/components/0/volume",
                             "/dev/null: cannot be read: it is not a regular file"})
        EXPECT_NE(mixed.output.find(says), std::string::npos) << says << "\n" << mixed.output;
}

TEST(Kickstand, ScenarioTotalsOverFilesAndFailsOnAnyError) {
    const std::string good = "'" + kTests + "/scenarios/engine/demo_menu_buttons.scn'";
    CliRun ok = kickstand("scenario " + good);
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_NE(ok.output.find(" passed, 0 failed\n"), std::string::npos) << ok.output;

    CliRun r = kickstand("scenario " + good + " '" + kTests + "/fixtures/bad_scenarios/unknown_command.scn' '" + kTests +
                      "/fixtures/bad_scenarios/unknown_key.scn'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("unknown_command.scn:2: error: unknown command \"fly away\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("unknown_key.scn:2: error: unknown key name \"Escpe\""), std::string::npos) << r.output;
    // The last line totals every file: the good file's checks passed, one failure per bad file.
    auto lastLine = [](const std::string& out) { return out.substr(out.rfind('\n', out.size() - 2) + 1); };
    // lastLine starts its search at the second-to-last character to step over the closing newline:
    // in "a\nb\n" it finds the break at index 1 and returns "b\n".
    const std::string okLast = lastLine(ok.output);
    // The good file's count is taken from its own run, so adding checks to that scenario does not
    // break this test.
    const std::string passed = okLast.substr(0, okLast.find(" passed"));
    EXPECT_EQ(lastLine(r.output), passed + " passed, 2 failed\n");
}

TEST(Kickstand, BadScenarioFixturesEachFail) {
    for (const char* f : {"unknown_command", "bad_argument_count", "bad_json", "unknown_key"}) {
        CliRun r = kickstand("scenario '" + kTests + "/fixtures/bad_scenarios/" + f + ".scn'");
        EXPECT_EQ(r.code, 1) << f << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string(f) + ".scn:2: error: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("0 passed, 1 failed"), std::string::npos) << r.output;
    }
}

TEST(Kickstand, RunAndPlayPrintTheScreen) {
    CliRun run = kickstand("run --file '" KICKSTAND_CONTENT_DIR "/scenes/demo.json' --seconds 0.1");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Title \"Kickstand demo\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Start \"Start\" [button]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Shop \"Shop (soon)\" [button, not interactable]"), std::string::npos) << run.output;

    CliRun play = kickstand("play --save :memory: --seconds 0.5");
    EXPECT_EQ(play.code, 0) << play.output;
    // Half a second at 60 frames a second is 30 frames.
    EXPECT_NE(play.output.find("scene 0, frame 30"), std::string::npos) << play.output;
}

TEST(Kickstand, WithoutADisplayTheWindowFallsBackToTextWithOneLine) {
    // The child inherits the driver; an unknown one fails the way a machine without a display does.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    CliRun play = kickstand("play --window --no-sound --save :memory: --seconds 0.5");
    CliRun scenario = kickstand("scenario --window '" + kTests + "/scenarios/menu/first_run_with_progress.scn'");
    // The variable belongs to the whole test process, so it is put back before the checks, and
    // removed if it was not set before.
    if (before)
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");

    EXPECT_EQ(play.code, 0) << play.output;
    EXPECT_NE(play.output.find("kickstand: no display: "), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("; playing in text mode\n"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("scene 0, frame 30"), std::string::npos) << play.output;
    EXPECT_EQ(scenario.code, 0) << scenario.output;
    EXPECT_NE(scenario.output.find("; running the scenarios headless\n"), std::string::npos) << scenario.output;
    EXPECT_NE(scenario.output.find("passed, 0 failed"), std::string::npos) << scenario.output;
}

TEST(Kickstand, PlayTakesCommandsFromStdinOrAScript) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    const fs::path script = fs::temp_directory_path() / ("kickstand_play_" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // child opens it.
    std::ofstream(script) << "load file demo.json\npress Canvas/MenuPanel/Start\nseconds 0.1\nshow\n";
    CliRun r = kickstand("play --save :memory: --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Status \"Riding\""), std::string::npos) << r.output;

    // Built by hand because the helper ties standard input to /dev/null. The doubled backslashes
    // leave \n for printf to turn into line breaks, and the shell reports the status of the last
    // command in the pipe, which is the game.
    const std::string cmd = "printf 'load file demo.json\\nfly\\npress Canvas/MenuPanel/Start\\nshow\\nquit\\n' | '" +
                            std::string(KICKSTAND_BINARY) + "' play --interactive --save :memory: 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    // "fly" is the second line. The commands after it still run, and the exit code stays 0.
    EXPECT_NE(out.find("stdin:2: error: unknown command \"fly\""), std::string::npos) << out;
    EXPECT_NE(out.find("Back \"Back\" [button]"), std::string::npos) << "a mistake does not end the game:\n" << out;
    fs::remove(script);
}

TEST(Kickstand, PrefsSetGetDump) {
    const fs::path db = fs::temp_directory_path() / ("kickstand_cli_" + std::to_string(::getpid()) + ".db");
    const std::string save = " --save '" + db.string() + "'";
    // Every call is a new process, so a value read later must have come through the file.
    EXPECT_EQ(kickstand("prefs set Cash 2500" + save).code, 0);
    // A leading minus must be read as part of the value and not as an option.
    EXPECT_EQ(kickstand("prefs set Score -7" + save).code, 0);
    CliRun get = kickstand("prefs get Cash" + save);
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.output, "2500\n");
    CliRun dump = kickstand("prefs dump" + save);
    EXPECT_EQ(dump.output, "Cash = 2500\nScore = -7\n");
    CliRun absent = kickstand("prefs get Nothing" + save);
    // An absent key is an answer and not an error, so the code is 0.
    EXPECT_EQ(absent.code, 0);
    EXPECT_NE(absent.output.find("Nothing is not set (reads 0)"), std::string::npos);
    // SQLite may leave -wal and -shm files beside the database; removing one that does not exist
    // does no harm.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db.string() + suffix);
}

// A write that never reached the file is said, in one line naming the file and why, and fails the
// command; the file keeps what it had.
TEST(Kickstand, AWriteThatCannotReachTheFileFailsTheCommand) {
    const fs::path db = fs::temp_directory_path() / ("kickstand_cli_lock_" + std::to_string(::getpid()) + ".db");
    const std::string save = " --save '" + db.string() + "'";
    ASSERT_EQ(kickstand("prefs set Cash 1" + save).code, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would hold no lock until its
    // first write and the child could still save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);  // another writer

    const std::string says = "kickstand: preferences not saved to " + db.string() + ": database is locked\n";
    CliRun set = kickstand("prefs set Cash 999" + save);
    EXPECT_EQ(set.code, 1) << set.output;
    // The whole output is compared, so the message must appear once and alone.
    EXPECT_EQ(set.output, says);
    CliRun play = kickstand("play --seconds 0.1" + save);  // the first run's writes cannot land either
    EXPECT_EQ(play.code, 1) << play.output;
    EXPECT_NE(play.output.find(says), std::string::npos) << play.output;

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is gone by now, and the file still holds the 1 stored before it, not 999.
    EXPECT_EQ(kickstand("prefs get Cash" + save).output, "1\n");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db.string() + suffix);
}

// A key that would print as more than one line, or as another key's line, is printed in quotes.
TEST(Kickstand, PrefsDumpQuotesKeysThatNeedIt) {
    const fs::path db = fs::temp_directory_path() / ("kickstand_cli_keys_" + std::to_string(::getpid()) + ".db");
    {
        // Written through the store itself, since the command line refuses an empty key or one
        // with a line break.
        engine::PreferenceStore store;
        ASSERT_TRUE(store.open(db.string()).ok());
        store.setInt("Cash\nBikes = 5", 3);
        store.setInt("", 4);
        store.setInt("rider's best", 5);
        store.setInt("Plain", 6);
        ASSERT_TRUE(store.flush().ok());
    }
    CliRun dump = kickstand("prefs dump --save '" + db.string() + "'");
    EXPECT_EQ(dump.code, 0);
    // The lines come in key order, not in the order of writing: the empty key first, and capitals
    // before small letters.
    EXPECT_EQ(dump.output, "\"\" = 4\n\"Cash\\nBikes = 5\" = 3\nPlain = 6\n\"rider's best\" = 5\n");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db.string() + suffix);
}

}  // namespace
