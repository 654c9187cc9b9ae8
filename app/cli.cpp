// The `kickstand` command line. Sections: play · run · scenario · validate · prefs · parsing.

#include "cli.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "ads_setup.h"
#include "game_session.h"
#include "platform/components/physics/physics_world.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_runner.h"
#include "scene_validator.h"
#include "screen_summary.h"
#include "window_front.h"

namespace {

/// A wrong argument found after parsing: said on stderr, exit code 2.
int usageError(const std::string& message) {
    std::cerr << "kickstand: " << message << "\n";
    return 2;
}

/// A session on the saved data at `savePath` and the scenes of `contentDir`; null (reported) when it cannot open.
std::unique_ptr<GameSession> openSession(const std::string& savePath, const std::string& contentDir) {
    SessionOptions opts;
    opts.savePath = savePath;
    opts.contentDir = contentDir;
    try {
        // The constructor throws when no store can be opened. An unreadable build list does not
        // throw: it is kept in the session, and the caller meets it through buildListError() or a
        // failing loadScene().
        return std::make_unique<GameSession>(opts);
    } catch (const std::exception& e) {
        std::cerr << "kickstand: " << e.what() << "\n";
        return nullptr;
    }
}

/// Ends the session; a save that failed is said in one line and turns `rc` into a failure.
int endSession(GameSession& s, int rc) {
    // The engine writes the saved data while it shuts down, so saveError() means something only
    // after this call. A failure code already in `rc` is kept; only 0 becomes 1.
    s.end();
    if (s.saveError().empty()) return rc;
    std::cerr << "kickstand: " << s.saveError() << "\n";
    return rc == 0 ? 1 : rc;
}

// The cursor belongs to the caller and marks how far the log has been written, so log lines
// already shown are not repeated by a later call with the same cursor.
void printSummary(GameSession& s, size_t& cursor) {
    ScreenSummary::writeNewLog(s.engine(), std::cout, cursor);
    ScreenSummary::writeScreen(s.engine(), std::cout);
}

// ---------------------------------------------------------------- play

struct PlayArgs {
    std::string save = engine::PreferenceStore::defaultPath();
    double seconds = 3;
    std::string script;
    bool interactive = false;
    bool window = false;
    bool headless = false;
    // Set after parsing from the option's count, because a typed `--seconds 3` has the same value
    // as the default. It stops a window from opening by default and gives an opened window its
    // time limit.
    bool secondsGiven = false;
    WindowFrontOptions front;
};

/// Commands typed by a person; a mistake is reported and the game goes on.
int playInteractive(GameSession& session, ScenarioContext& ctx) {
    std::cout << "Type scenario commands (press PATH, key tap Escape, seconds 1, show, quit; `help` lists them).\n";
    // One frame first, so the player sees the scene after its first-frame set-up, as on a device.
    session.runFrames(1);
    printSummary(session, ctx.logCursor);
    std::string line;
    // The number counts every typed line, `help` included, since `continue` still passes through
    // the increment.
    for (int number = 1;; ++number) {
        std::cout << "> " << std::flush;
        // The end of the input leaves the loop just as a stop request does.
        if (!std::getline(std::cin, line)) break;
        // Answered here, before the runner sees the line, so it works only at this prompt and not
        // in a script.
        if (line == "help") {
            for (auto* e : ctx.commands().all()) {
                std::string usage = e->usage;
                // Only shorter usages are padded to the column; resizing a longer one would cut
                // off its end.
                if (usage.size() < 44) usage.resize(44, ' ');
                std::cout << "  " << usage << " " << e->summary << "\n";
            }
            continue;
        }
        // The result is ignored on purpose, and the abort that a bad line leaves in the context is
        // cleared next, so that the following line starts afresh.
        ScenarioRunner::runLine(ctx, line, number);
        ctx.clearAbort();
        ScreenSummary::writeNewLog(session.engine(), std::cout, ctx.logCursor);
        if (ctx.stopRequested()) break;
        if (session.quitRequested()) {
            std::cout << "the game quit\n";
            break;
        }
    }
    // Mistakes typed at the prompt do not change the exit code; a failed save still does, through
    // endSession.
    return 0;
}

// Unlike the prompt, a script ends at the first line that cannot be run, without printing the
// screen. Failed checks that let runLine return true are only counted, and turn the exit code into
// 1 at the end.
int playScript(GameSession& session, ScenarioContext& ctx, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "kickstand: cannot read script " << file << "\n";
        return 1;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!ScenarioRunner::runLine(ctx, line, number)) return 1;
        if (ctx.stopRequested() || session.quitRequested()) break;
    }
    printSummary(session, ctx.logCursor);
    return ctx.failed() > 0 ? 1 : 0;
}

int play(const PlayArgs& a, const std::string& content) {
    // A window when asked, or by default when a display is there and no text-mode option was given.
    const bool wantWindow =
        !a.headless && (a.window || (displayAvailable() && a.script.empty() && !a.interactive && !a.secondsGiven));
    // The window (and the graphics driver behind it) opens while the session and the menu load on a
    // second thread: the first picture waits for both, and each takes a good part of the start-up.
    WindowFront front;
    // No session log exists yet while the window opens, so its messages are collected here and
    // copied into the engine's log once the loader has finished.
    engine::Log windowLog;
    engine::Status opened;
    // The loader thread alone writes `session`, `loaded` and `failure` until it is joined, so
    // nothing may read them before that. The session is declared after the window and is therefore
    // destroyed before it.
    std::unique_ptr<GameSession> session;
    engine::Status loaded;
    std::exception_ptr failure;
    std::thread loader([&] {
        try {
            session = openSession(a.save, content);
            if (session) loaded = session->loadScene(0);
        } catch (...) {
            // An exception that leaves a thread's function ends the process, so it is carried over
            // and thrown again on the calling thread.
            failure = std::current_exception();
        }
    });
    // The window opens on the calling thread, beside the loader, and is given the paths rather
    // than the session, which may not exist yet.
    if (wantWindow) opened = front.openFor(a.front, content, a.save, windowLog);
    loader.join();
    if (failure) std::rethrow_exception(failure);
    // A null session was already reported by openSession, so nothing more is printed. This test
    // must come before `loaded` is trusted: with no session, no scene was ever asked for.
    if (!session) return 1;
    if (!loaded) {
        std::cerr << "kickstand: cannot start: " << loaded.error() << "\n";
        return 1;
    }
    for (const engine::LogLine& line : windowLog.lines()) session->engine().log().write(line.level, line.text, line.channel);
    int rc = 0;
    if (wantWindow) {
        // The second step, which ties the window to the loaded session, runs only if the first
        // succeeded. The error of whichever step failed is printed below, and the game goes on in
        // text mode with the same session.
        if (opened) opened = front.open(*session, a.front);
        if (opened) {
            // Without `--seconds` the window gets -1 rather than the default of 3, which is meant
            // for text mode.
            front.play(*session, a.secondsGiven ? a.seconds : -1);
            session->afterFrame = nullptr;
            return 0;
        }
        std::cerr << "kickstand: " << opened.error() << "; playing in text mode\n";
    }
    // A script wins over the prompt, and the prompt over the timed run. Input from a pipe is not a
    // terminal, so without `--interactive` it is left unread and the game runs for `seconds`.
    if (!a.script.empty()) {
        ScenarioContext ctx(*session, a.script, std::cout, standardScenarioCommands());
        rc = playScript(*session, ctx, a.script);
    } else if (a.interactive || isatty(STDIN_FILENO)) {
        ScenarioContext ctx(*session, "stdin", std::cout, standardScenarioCommands());
        rc = playInteractive(*session, ctx);
    } else {
        size_t cursor = 0;
        session->runFrames(session->framesFor(a.seconds));
        printSummary(*session, cursor);
    }
    return endSession(*session, rc);
}

// ---------------------------------------------------------------- run

struct RunArgs {
    int scene = 0;
    std::string file;
    double seconds = 3;
    std::string save;
    std::string ride;
    bool checksum = false;
};

/// A line of bare numbers, "THROTTLE BRAKE STEER SECONDS [LEAN]", is a drive input held for its seconds.
bool isDriveRow(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    int count = 0;
    while (in >> word) {
        double v = 0;
        auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        // The whole word must be a number: "1x" stops before the "x", so the line is left to be a
        // scenario row.
        if (ec != std::errc() || p != word.data() + word.size()) return false;
        ++count;
    }
    // "1 0 0 2" has four numbers and "1 0 0 2 0.5" has five, so both are drive rows. "1 0 0" is
    // not, nor is an empty line, whose count is 0.
    return count >= 4 && count <= 5;
}

/// Rides the scene's bikes through the file's timed drive inputs; its other lines are scenario rows
/// (a `press` of the level's control choice, `expect` checks). False on an error or a failed check.
bool rideFile(GameSession& session, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "kickstand: cannot read ride " << file << "\n";
        return false;
    }
    ScenarioContext ctx(session, file, std::cout, standardScenarioCommands());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A drive row becomes a `ride` command: "1 0 0 2" is run as "ride 1 0 0 2". Other lines
        // pass unchanged, and the number stays that of the line in the file.
        if (!ScenarioRunner::runLine(ctx, isDriveRow(line) ? "ride " + line : line, number)) return false;
        if (ctx.stopRequested() || session.quitRequested()) break;
    }
    return ctx.failed() == 0;
}

int runScene(const RunArgs& a, const std::string& content) {
    auto session = openSession(a.save, content);
    if (!session) return 1;
    engine::Status loaded;
    // A scene file needs no build list, so neither the list's error nor its range is checked on
    // this path; `--scene` is then just the index passed along with the file.
    if (!a.file.empty()) {
        loaded = session->loadFile(a.file, a.scene);
    } else {
        // Tested before the range, so that a build list that could not be read is reported with
        // its own reason instead of as a wrong index.
        if (!session->buildListError().empty()) {
            std::cerr << "kickstand: " << session->buildListError() << "\n";
            return 1;
        }
        const int count = static_cast<int>(session->engine().buildList().size());
        // With 5 scenes the indexes 0 to 4 pass. loadScene would refuse a bad index too, but
        // checking here makes it a wrong argument with exit code 2 instead of a failure with 1.
        if (a.scene < 0 || a.scene >= count)
            return usageError("--scene: expected a build index 0.." + std::to_string(count - 1) + ", got " +
                              std::to_string(a.scene));
        loaded = session->loadScene(a.scene);
    }
    if (!loaded) {
        std::cerr << "kickstand: " << loaded.error() << "\n";
        return 1;
    }
    size_t cursor = 0;
    session->runFrames(session->framesFor(a.seconds));
    int rc = 0;
    // The ride starts from the state the timed frames left. If it fails, the screen and the
    // checksum are still printed, and only the exit code changes.
    if (!a.ride.empty() && !rideFile(*session, a.ride)) rc = 1;
    printSummary(*session, cursor);
    if (a.checksum) {
        const engine::PhysicsWorld& world = engine::PhysicsWorld::of(session->engine());
        std::cout << "checksum " << world.checksumText() << " after " << world.stepCount() << " steps\n";
    }
    return endSession(*session, rc);
}

// ---------------------------------------------------------------- scenario

int runScenarios(const std::vector<std::string>& files, const std::string& content, bool inWindow, bool lowQuality) {
    SessionOptions base;
    base.contentDir = content;
    // With a window every launch of every file draws in the same hidden window.
    static WindowFront front;
    // The hook stays registered after this function returns, so what it uses is static, like the
    // window, or captured by value. A reference to a local would dangle.
    static bool frontFailed = false;
    // The hook must be in place before the runner makes its first session, as hooks run only when
    // an engine starts.
    if (inWindow)
        GameSession::addSetupHook([lowQuality](GameSession& session) {
            // After one failure no later launch tries again, so the message appears once and the
            // remaining scenarios run headless.
            if (frontFailed) return;
            WindowFrontOptions options;
            // The reference screen, so clicks by coordinates land as they do headless.
            options.width = 1920;
            options.height = 1080;
            options.hidden = true;
            // Frames in a hidden window need not wait for the display.
            options.vsync = false;
            options.lowQuality = lowQuality;
            if (auto opened = front.open(session, options); !opened) {
                std::cerr << "kickstand: " << opened.error() << "; running the scenarios headless\n";
                frontFailed = true;
            }
        });
    ScenarioRunner runner(std::cout, base);
    ScenarioResult total;
    // Every file runs even when an earlier one failed; the totals decide the exit code.
    for (auto& f : files) total += runner.runFile(f);
    std::cout << total.passed << " passed, " << total.failed << " failed\n";
    return total.ok() ? 0 : 1;
}

// ---------------------------------------------------------------- prefs

std::optional<int32_t> parseInt32(const std::string& s) {
    // Parsing into a wider type keeps "2147483648" readable, so the range test below can refuse
    // it. A number too large even for this type is reported through `ec`, and "12a" is refused
    // because parsing stops before its end.
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(v);
}

struct PrefsArgs {
    std::string save = engine::PreferenceStore::defaultPath();
    std::string key;
    std::string value;
};

/// A key as `prefs dump` shows it: as it is, or in JSON quotes when it is empty or holds spaces, quotes,
/// "=", a backslash or control characters, so that no key can pass for another line or value.
std::string shownKey(const std::string& key) {
    bool plain = !key.empty();
    // Read as unsigned, so the bytes of non-ASCII UTF-8 text, which are negative where char is
    // signed, count as plain and such keys are shown as they are.
    for (unsigned char c : key) plain = plain && c > 0x20 && c != 0x7f && c != '"' && c != '\\' && c != '=';
    // A key `a b` is shown as `"a b"`. The replace handler matters for keys that are not valid
    // UTF-8: by default dump() would throw on them.
    return plain ? key : nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int prefs(const std::string& action, const PrefsArgs& a) {
    // `dump` takes no key, so only `get` and `set` are checked. A space inside a key is allowed
    // here, although shownKey puts such a key in quotes.
    if (action != "dump") {
        bool visible = !a.key.empty();
        for (unsigned char c : a.key) visible = visible && c >= 0x20 && c != 0x7f;
        if (!visible)
            return usageError("KEY: expected a key of visible characters, got " + shownKey(a.key));
    }
    std::optional<int32_t> value;
    // The value is checked before the store is opened, so a wrong argument never touches the saved
    // data.
    if (action == "set") {
        value = parseInt32(a.value);
        if (!value)
            return usageError("VALUE: expected a 32-bit integer (-2147483648..2147483647), got \"" + a.value + "\"");
    }
    engine::PreferenceStore store;
    // Added before open(), so that what the store logs while opening reaches the console too.
    store.log().addSink([](const engine::LogLine& l) { std::cerr << "kickstand: " << l.text << "\n"; });
    try {
        // A failed status is reported and the command goes on with the store as it is; only an
        // exception ends it.
        if (auto opened = store.open(a.save); !opened)
            std::cerr << "kickstand: saved data: " << opened.error() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "kickstand: " << e.what() << "\n";
        return 1;
    }
    if (action == "dump") {
        auto all = store.all();
        if (all.empty()) std::cout << "(no saved data in " << a.save << ")\n";
        for (auto& [k, v] : all) std::cout << shownKey(k) << " = " << v << "\n";
    } else if (action == "get") {
        // The note goes to stderr, leaving just the number on stdout for a script to read.
        if (!store.hasKey(a.key)) std::cerr << a.key << " is not set (reads 0)\n";
        std::cout << store.getInt(a.key) << "\n";
    } else {
        store.setInt(a.key, *value);
        // The new value is printed only once the flush has succeeded, so that line on stdout
        // confirms the write.
        if (auto flushed = store.flush(); !flushed) {
            std::cerr << "kickstand: " << flushed.error() << "\n";
            return 1;
        }
        std::cout << a.key << " = " << *value << "\n";
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- parsing

namespace {

/// Seconds of real time: a number, not negative. CLI11's own range check prints the largest double.
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
        double v = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars also accepts "nan" and "inf". Writing the test as `!(v >= 0)` catches NaN,
        // for which every comparison is false, and isfinite catches infinity.
        if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !(v >= 0) || !std::isfinite(v))
            return "expected a number of seconds, 0 or more, got \"" + text + "\"";
        // To CLI11 an empty string means the text is accepted; anything else is the error message.
        return "";
    },
    "SECONDS");

/// A saved-data path: an empty one would silently keep nothing.
const CLI::Validator kSavePath(
    [](std::string& text) -> std::string {
        return text.empty() ? "expected a file path (or :memory: to keep the data in memory only), got \"\"" : "";
    },
    "PATH");

/// What a command expects, for an error that CLI11 reports only as "A subcommand is required".
std::string expectedSubcommands(const CLI::App* app) {
    std::string names;
    // The empty filter returns every defined subcommand, whereas calling without an argument
    // returns those that were parsed. For `prefs` the result reads "dump, get or set".
    const auto subs = app->get_subcommands({});
    for (size_t i = 0; i < subs.size(); ++i)
        names += (i == 0 ? "" : i + 1 == subs.size() ? " or " : ", ") + subs[i]->get_name();
    return names;
}

/// Says which command went wrong and what it expected, then points at --help; exit code 2.
int parseFailure(CLI::App& app, const CLI::ParseError& e) {
    // CLI11 also reports a request for help as a ParseError, with code 0; exit() prints the help
    // and returns that code.
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    // The deepest command that was given, for the message and its help.
    const CLI::App* cmd = &app;
    // Each round steps down into a parsed subcommand and the loop ends when there is none: for
    // `prefs get` without a key, `cmd` goes from the app to `prefs` and then to `get`.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const CLI::App* sub : cmd->get_subcommands())
            if (sub->parsed()) {
                cmd = sub;
                deeper = true;
                break;
            }
    }
    std::string where;
    // Built from the inside out by putting each name in front: " get", then " prefs get". The app
    // itself is left out, as its name is added by hand afterwards.
    for (const CLI::App* c = cmd; c && c != &app; c = c->get_parent()) where = " " + c->get_name() + where;
    where = "kickstand" + where;
    std::string message = e.what();
    // A missing option or KEY is a RequiredError too, so the text is searched to tell a missing
    // subcommand from those.
    if (dynamic_cast<const CLI::RequiredError*>(&e) && message.find("subcommand") != std::string::npos)
        message = "expected a subcommand: " + expectedSubcommands(cmd);
    else if (dynamic_cast<const CLI::ConversionError*>(&e))
        message += " (expected a whole number)";
    std::cerr << where << ": " << message << "\n" << "Run `" << where << " --help` for what it takes.\n";
    return 2;
}

}  // namespace

// The options are bound to local variables that parse() fills, so these must live until the chosen
// command has run. Values that depend on what was parsed are worked out only after it.
int runCli(int argc, char** argv) {
    CLI::App app{"Kickstand: the motorbike stunt-and-parking game, headless.\n"
                 "Scenes come from the content folder (--content); saved data from --save PATH (\":memory:\" keeps "
                 "it in memory only)."};
    // Lets the app's own options follow a subcommand, as in `kickstand play --content DIR`.
    // Subcommands inherit the setting when they are created, so it must come before the first
    // add_subcommand.
    app.fallthrough();
    app.require_subcommand(1);
    std::string content = KICKSTAND_CONTENT_DIR;
    app.add_option("--content", content, "Content folder holding scenes/build.json")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    adsetup::addAdsNetworkOption(app);

    PlayArgs playArgs;
    auto* play = app.add_subcommand("play", "Play from the menu (scene 0). With a terminal (or --interactive) read "
                                            "commands from stdin; otherwise run --seconds and print the screen");
    play->add_option("--save", playArgs.save, "Saved-data file")->check(kSavePath)->capture_default_str();
    // The option is kept so that its count can be read after parsing.
    auto* secondsOption = play->add_option("--seconds", playArgs.seconds, "Seconds to run without a terminal (in a window: close it after that long)")
                              ->check(kSeconds)
                              ->capture_default_str();
    play->add_option("--script", playArgs.script, "Run the commands of this file, then print the screen")
        ->check(CLI::ExistingFile);
    play->add_flag("--interactive", playArgs.interactive, "Read commands from stdin even without a terminal");
    play->add_flag("--window", playArgs.window, "Play in a window (the default when a display is there)");
    play->add_flag("--headless", playArgs.headless, "Play in text mode even when a display is there");
    play->add_flag("--fps", playArgs.front.showFps, "Show frames per second in the window's title and on stdout, and say when the first frame is drawn");
    // The "!" makes this a negative flag: giving `--no-vsync` stores false in `vsync`, and leaving
    // it out keeps the default. The other `--no-` flags work the same way.
    play->add_flag("!--no-vsync", playArgs.front.vsync, "Draw as fast as possible instead of with the display");
    play->add_flag("!--no-shadows", playArgs.front.shadows, "Draw without shadows (faster on software rendering)");
    play->add_flag("--low-quality", playArgs.front.lowQuality,
                   "Draw the world at half resolution without shadows (for slow or software rendering)");
    playArgs.front.sound = true;
    play->add_flag("!--no-sound", playArgs.front.sound, "Play the window without sound (no audio device opened)");

    RunArgs runArgs;
    auto* run = app.add_subcommand("run", "Load one scene, run it for a while and print the screen");
    run->add_option("--scene", runArgs.scene, "Build index of the scene (or the index a --file scene reports)");
    run->add_option("--file", runArgs.file, "A scene file outside the build list")->check(CLI::ExistingFile);
    run->add_option("--seconds", runArgs.seconds, "Seconds to run")->check(kSeconds)->capture_default_str();
    run->add_option("--save", runArgs.save, "Saved-data file (default: in memory only)")->check(kSavePath);
    run->add_option("--ride", runArgs.ride,
                    "After --seconds, ride the scene's bikes through this file: a line \"THROTTLE BRAKE STEER SECONDS "
                    "[LEAN]\" holds those inputs for SECONDS of game time; other lines are scenario rows")
        ->check(CLI::ExistingFile);
    run->add_flag("--checksum", runArgs.checksum, "Print the physics world's checksum and step count at the end");

    std::vector<std::string> scenarioFiles;
    auto* scenario = app.add_subcommand("scenario", "Run scenario scripts (docs/scenarios.md), each a fresh launch; "
                                                    "prints failures and `N passed, M failed`; exit 1 on any failure");
    scenario->add_option("FILE", scenarioFiles, "Scenario files")->required()->check(CLI::ExistingFile);
    bool scenarioWindow = false;
    scenario->add_flag("--window", scenarioWindow, "Draw every frame in a hidden window: clicks, drawing and "
                                                   "screenshots as a player would see them");
    bool scenarioLowQuality = false;
    scenario->add_flag("--low-quality", scenarioLowQuality, "With --window: draw at the low quality setting (the world at "
                                                             "half resolution, no shadows)");

    std::vector<std::string> validatePaths;
    auto* validate = app.add_subcommand("validate", "Check scene files: each FILE, and every *.json but build.json "
                                                    "of each folder with its build list's entries; exit 1 on any "
                                                    "problem");
    validate->add_option("PATH", validatePaths, "Scene files and folders (default: the content scenes folder)")
        ->check(CLI::ExistingPath);

    PrefsArgs prefsArgs;
    auto* prefsCmd = app.add_subcommand("prefs", "Read or change the saved data");
    // Exactly one action is required, which is why the dispatch at the end can take `set` for
    // granted when neither `dump` nor `get` was given.
    prefsCmd->require_subcommand(1);
    prefsCmd->add_option("--save", prefsArgs.save, "Saved-data file")->check(kSavePath)->capture_default_str();
    auto* dump = prefsCmd->add_subcommand("dump", "Print every key and value");
    auto* get = prefsCmd->add_subcommand("get", "Print one value (0 when the key is not set)");
    get->add_option("KEY", prefsArgs.key, "Key")->required();
    auto* set = prefsCmd->add_subcommand("set", "Write one value");
    set->add_option("KEY", prefsArgs.key, "Key")->required();
    set->add_option("VALUE", prefsArgs.value, "A 32-bit integer")->required();

    // CLI11 would only say that a subcommand is required; name the word it did not know.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // These options take their value from the next argument, which would otherwise be mistaken
        // for a subcommand: in `--content DIR play`, DIR is skipped and `play` is tested. The form
        // `--content=DIR` is one word and is skipped by its dash. A new app option with a value
        // must be added here.
        if (word == "--content" || word == "--ads") {
            ++i;
            continue;
        }
        if (word.empty() || word[0] == '-') continue;
        bool known = false;
        for (const CLI::App* sub : app.get_subcommands({})) known = known || sub->get_name() == word;
        if (!known)
            return usageError("unknown subcommand \"" + word + "\" (expected play, run, scenario, validate or prefs; "
                              "see --help)");
        // Only the first plain word is tested; those after it are arguments of the subcommand.
        break;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parseFailure(app, e);
    }

    playArgs.secondsGiven = secondsOption->count() > 0;
    // Without this check `--headless` would silently win, as play() tests it first.
    if (playArgs.window && playArgs.headless) return usageError("play: --window and --headless exclude each other");
    // The `::` is needed because the local variable `play` hides the function. A dereferenced
    // subcommand is true when it was given on the command line.
    if (*play) return ::play(playArgs, content);
    if (*run) return runScene(runArgs, content);
    if (*scenario) return runScenarios(scenarioFiles, content, scenarioWindow, scenarioLowQuality);
    if (*validate) {
        // The default folder is filled in only now, because `--content` may have changed `content`
        // during parsing.
        if (validatePaths.empty()) validatePaths.push_back((std::filesystem::path(content) / "scenes").string());
        return SceneValidator::validate(validatePaths, std::cout).errors == 0 ? 0 : 1;
    }
    if (*prefsCmd) return prefs(*dump ? "dump" : *get ? "get" : "set", prefsArgs);
    return 2;
}
