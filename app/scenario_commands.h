#pragma once
// The scenario command table and the context every command runs in (the language: docs/scenarios.md).
//
// A command is one row: its name (one to three words: "frames", "expect pref", "expect local position"),
// how many arguments it takes, its usage, a one-line summary and the handler. The runner matches a line
// against the longest name first and checks the argument count before the handler runs, so a handler
// only reads its arguments:
//
//   void registerPhysicsScenarioCommands(ScenarioCommands& commands) {
//       commands.add({
//           {"expect speed", 2, 3, "expect speed PATH V [TOL]", "the object's speed",
//            [](ScenarioContext& ctx, const ScenarioArgs& a, const SourceLine& line) {
//                auto want = ctx.number(line, a[1]);
//                ...
//                ctx.check(line, ok, "what was expected", "what was found");
//            }},
//       });
//   }
//
// A handler records each check with pass()/fail()/check(); a script mistake (bad argument, unknown
// name) is error(), which ends the file. Each area's register function is called from the one list in
// scenario_command_list.cpp.

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario_tokenizer.h"

class GameSession;
class ScenarioCommands;
namespace engine {
class Engine;
class GameObject;
class Component;
struct ClassInfo;
}  // namespace engine

/// Where a command came from, for messages ("tests/scenarios/menu/play.scn:12").
struct SourceLine {
    std::string file;
    int line = 0;
    std::string text;
    /// Every token of the line, the command name included.
    std::vector<ScenarioToken> tokens;
    /// How many tokens the command name took (1 to 3).
    size_t nameTokens = 1;

    /// "FILE:LINE".
    std::string where() const;
    /// Whether argument `i` (after the command name) was written in double quotes.
    bool quoted(size_t i) const;
    /// The arguments after the command name.
    std::vector<std::string> args() const;
};

/// An error-level log line met while a script ran, and whether the script said it expected it.
struct LoggedError {
    std::string text;
    /// The command during which it was written (line 0 before the first command).
    std::string where;
    bool expected = false;
};

class ScenarioContext {
public:
    /// Commands act on `session`; reports go to `out`. `file` names the script (its folder is the base
    /// for relative paths); `commands` is the table the script's lines are read with.
    ScenarioContext(GameSession& session, std::string file, std::ostream& out, const ScenarioCommands& commands);
    ~ScenarioContext();

    GameSession& session() { return session_; }
    engine::Engine& engine();
    std::ostream& out() { return *out_; }
    const std::string& file() const { return file_; }
    const ScenarioCommands& commands() const { return commands_; }
    /// The folder of the script file ("" for stdin).
    std::string baseDir() const;

    // ---- outcomes ----
    void pass() { ++passed_; }
    /// Prints "FILE:LINE: expected X, actual Y" and counts a failed check.
    void fail(const SourceLine& line, const std::string& expected, const std::string& actual);
    /// Prints "FILE:LINE: message" and counts a failed check.
    void failText(const SourceLine& line, const std::string& message);
    /// pass() when ok, else fail(); returns ok.
    bool check(const SourceLine& line, bool ok, const std::string& expected, const std::string& actual);
    /// A mistake in the script: prints "FILE:LINE: error: message" and ends the file.
    void error(const SourceLine& line, const std::string& message);
    bool aborted() const { return aborted_; }
    /// Clears the abort flag (the interactive player goes on after a mistake).
    void clearAbort() { aborted_ = false; }
    /// Set by `quit`: the script stops here (not a failure).
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    int passed() const { return passed_; }
    int failed() const { return failed_; }
    int errors() const { return errors_; }

    /// Runs `check` without reporting it: returns whether it passed, and leaves the counts as they were.
    /// What it would have printed is kept in `report`. Script mistakes are reported as usual.
    bool probe(const std::function<void()>& check, std::string& report);
    /// Counts one failed check whose message is already written out in full.
    void failReport(const std::string& report);

    // ---- argument helpers: on a bad argument they report error() and return empty ----
    /// For a command with several forms: error() unless min <= args <= max.
    bool wantArgs(const SourceLine& line, const std::vector<std::string>& args, size_t min, size_t max,
                  const std::string& usage);
    std::optional<long long> integer(const SourceLine& line, const std::string& arg);
    std::optional<int> int32(const SourceLine& line, const std::string& arg);
    std::optional<double> number(const SourceLine& line, const std::string& arg);
    /// A tolerance: a number of 0 or more.
    std::optional<double> tolerance(const SourceLine& line, const std::string& arg);
    /// true/false.
    std::optional<bool> boolean(const SourceLine& line, const std::string& arg);
    /// on/off.
    std::optional<bool> onOff(const SourceLine& line, const std::string& arg);
    /// Argument `index` as JSON: a quoted argument is a string, anything else is parsed as JSON.
    std::optional<nlohmann::json> json(const SourceLine& line, const std::vector<std::string>& args, size_t index);

    // ---- world helpers ----
    /// The object at `path` (inactive ones included), or nullptr after a failed check "no object at PATH".
    engine::GameObject* object(const SourceLine& line, const std::string& path);
    /// The first component of class `className` on `go`, or nullptr after a failed check.
    engine::Component* component(const SourceLine& line, engine::GameObject& go, const std::string& className);
    /// A detached component of the class for reaching class-wide fields (made once per context).
    engine::Component& classWideHandle(const engine::ClassInfo& info);
    /// Log lines already shown to the player (for "new log lines").
    size_t logCursor = 0;

    // ---- the log as the script sees it ----
    /// Records the error-level lines written since the last call, as written during `line`.
    void collectLoggedErrors(const SourceLine* line);
    /// Marks the recorded error lines containing `fragment` (exactly equal with `exact`) as expected;
    /// returns how many lines matched.
    int expectLoggedErrors(const std::string& fragment, bool exact = false);
    /// Error-level lines recorded so far (expected or not).
    const std::vector<LoggedError>& loggedErrors() const { return loggedErrors_; }
    /// Reports every recorded error line the script did not expect as a failed check, once.
    void reportUnexpectedErrors();
    /// The engine is about to be replaced (relaunch): record what its log holds, restart the cursors.
    void beforeRelaunch(const SourceLine& line);
    void afterRelaunch();
    /// Named places in the log (`mark`); a mark set before a relaunch stands at the start of the new log.
    std::map<std::string, size_t> logMarks;

private:
    void keepWholeLog();

    GameSession& session_;
    std::string file_;
    std::ostream* out_;
    std::ostream* realOut_ = nullptr;  // while probing: where script mistakes still go
    const ScenarioCommands& commands_;
    int passed_ = 0, failed_ = 0, errors_ = 0;
    bool aborted_ = false;
    bool stopRequested_ = false;
    std::map<const engine::ClassInfo*, std::shared_ptr<engine::Component>> handles_;
    std::vector<LoggedError> loggedErrors_;
    size_t errorCursor_ = 0;
    size_t reportedErrors_ = 0;
};

using ScenarioArgs = std::vector<std::string>;
using ScenarioHandler = std::function<void(ScenarioContext& ctx, const ScenarioArgs& args, const SourceLine& line)>;

/// Read-time check of a line: fails with the message for a mistake.
using ScenarioValidator = std::function<engine::Status(const SourceLine& line, const ScenarioCommands& commands)>;

/// One command of the language: {name, min args, max args, usage, summary, handler[, validator]}.
struct ScenarioCommand {
    static constexpr size_t kAny = std::numeric_limits<size_t>::max();

    ScenarioCommand(std::string name_, size_t minArgs_, size_t maxArgs_, std::string usage_, std::string summary_,
                    ScenarioHandler run_, ScenarioValidator validate_ = {})
        : name(std::move(name_)),
          minArgs(minArgs_),
          maxArgs(maxArgs_),
          usage(std::move(usage_)),
          summary(std::move(summary_)),
          run(std::move(run_)),
          validate(std::move(validate_)) {}

    /// One to three words.
    std::string name;
    /// The argument counts the runner accepts before calling `run` (maxArgs kAny: no upper bound).
    size_t minArgs;
    size_t maxArgs;
    /// The command as written, for error messages: "frames N".
    std::string usage;
    /// One line for `help` and the command list.
    std::string summary;
    ScenarioHandler run;
    /// Optional: checks the line when the script is read, before anything runs (after the argument
    /// count).
    ScenarioValidator validate;
};

/// A table of commands. The game's language is standardScenarioCommands() (scenario_command_list.h);
/// tests may copy it and add their own rows.
class ScenarioCommands {
public:
    /// Adds one row. A name that is already taken, an empty name or a row without a handler is a
    /// programming mistake: std::logic_error.
    void add(ScenarioCommand row);
    void add(std::initializer_list<ScenarioCommand> rows);

    /// The command a line starts with (longest name first); `nameTokens` tells how many tokens its
    /// name took. nullptr if none.
    const ScenarioCommand* find(const std::vector<ScenarioToken>& tokens, size_t& nameTokens) const;
    const ScenarioCommand* find(const std::string& name) const;
    /// Every command, sorted by name.
    std::vector<const ScenarioCommand*> all() const;

    /// Finds the command of a tokenised line and checks its argument count and its own validation.
    /// Sets `line.nameTokens`; gives the command (nullptr for a blank line), or fails with what is wrong.
    engine::Result<const ScenarioCommand*> resolve(SourceLine& line) const;

private:
    std::map<std::string, ScenarioCommand> rows_;
};

/// Numbers compare within 1e-4 (or one part in a million of the expected value); everything else exactly.
bool jsonNear(const nlohmann::json& expected, const nlohmann::json& actual);
/// Numbers (and the numbers inside lists and objects) compare within `tolerance`, integers included.
bool jsonNear(const nlohmann::json& expected, const nlohmann::json& actual, double tolerance);
/// JSON text with floats shortened to 7 significant digits (for messages).
std::string jsonText(const nlohmann::json& j);
/// A number with 6 significant digits (for messages).
std::string numberText(double v);
