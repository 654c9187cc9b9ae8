#pragma once
// The scenario command registry and the context every command runs in (the language: docs/scenarios.md).
//
// A command name is one or two words ("frames", "expect pref"); a line is matched against the two-word
// name first. The handler receives the arguments after the name:
//
//   ScenarioCommands::add("ads fill", [](ScenarioContext& ctx, const std::vector<std::string>& args,
//                                        const SourceLine& line) {
//       if (!ctx.wantArgs(line, args, 1, 1, "ads fill on|off")) return;
//       auto on = ctx.onOff(line, args[0]);
//       if (!on) return;
//       ...
//       ctx.check(line, ok, "what was expected", "what was found");
//   });
//
// A handler records each check with pass()/fail()/check(); a script mistake (bad argument, unknown
// name) is error(), which ends the file. Register from a static initialiser in the subsystem's own
// app/scenario_<area>.cpp.

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario_tokenizer.h"

class GameSession;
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
    /// How many tokens the command name took (1 or 2).
    size_t nameTokens = 1;

    /// "FILE:LINE".
    std::string where() const;
    /// Whether argument `i` (after the command name) was written in double quotes.
    bool quoted(size_t i) const;
};

class ScenarioContext {
public:
    /// Commands act on `session`; reports go to `out`. `file` names the script (its folder is the base
    /// for relative paths).
    ScenarioContext(GameSession& session, std::string file, std::ostream& out);
    ~ScenarioContext();

    GameSession& session() { return session_; }
    engine::Engine& engine();
    std::ostream& out() { return out_; }
    const std::string& file() const { return file_; }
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

    // ---- argument helpers: on a bad argument they report error() and return empty ----
    bool wantArgs(const SourceLine& line, const std::vector<std::string>& args, size_t min, size_t max,
                  const std::string& usage);
    std::optional<long long> integer(const SourceLine& line, const std::string& arg);
    std::optional<int> int32(const SourceLine& line, const std::string& arg);
    std::optional<double> number(const SourceLine& line, const std::string& arg);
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

private:
    GameSession& session_;
    std::string file_;
    std::ostream& out_;
    int passed_ = 0, failed_ = 0, errors_ = 0;
    bool aborted_ = false;
    bool stopRequested_ = false;
    std::map<const engine::ClassInfo*, std::shared_ptr<engine::Component>> handles_;
};

using ScenarioHandler =
    std::function<void(ScenarioContext& ctx, const std::vector<std::string>& args, const SourceLine& line)>;

class ScenarioCommands {
public:
    struct Entry {
        std::string name;
        ScenarioHandler handler;
        std::string usage;  // one line for help and error messages
    };

    /// Registers (or replaces) the command `name` (one or two words).
    static void add(const std::string& name, ScenarioHandler handler, std::string usage = "");
    /// The command a line starts with; `nameTokens` tells how many tokens its name took. nullptr if none.
    static const Entry* find(const std::vector<ScenarioToken>& tokens, size_t& nameTokens);
    /// Every command, sorted by name.
    static std::vector<const Entry*> all();

private:
    static std::map<std::string, Entry>& table();
    static void ensureBuiltins();
};

/// Registers the built-in commands (scenario_builtin_commands.cpp); called once by the registry.
void registerBuiltinScenarioCommands();

/// Numbers compare within 1e-4 (or one part in a million of the expected value); everything else exactly.
bool jsonNear(const nlohmann::json& expected, const nlohmann::json& actual);
/// JSON text with floats shortened to 7 significant digits (for messages).
std::string jsonText(const nlohmann::json& j);
