#pragma once
// Runs scenario scripts: each file is a fresh launch (new engine, saved data in memory unless the
// file starts with `save PATH`), its lines run in order through a command table. The whole file (with
// the files it includes) is read and checked before its first line runs; at the end, every error-level
// log line the script did not expect counts as a failed check.

#include <iosfwd>
#include <istream>
#include <string>

#include "game_session.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"

struct ScenarioResult {
    int passed = 0;
    /// Failed checks plus errors (a script error ends its file and counts as one failure).
    int failed = 0;
    int errors = 0;

    ScenarioResult& operator+=(const ScenarioResult& o) {
        passed += o.passed;
        failed += o.failed;
        errors += o.errors;
        return *this;
    }
    bool ok() const { return failed == 0 && errors == 0; }
};

class ScenarioRunner {
public:
    /// Reports go to `out`; `base` gives the content folder and frame time of every launch; lines are
    /// read with `commands` (kept by reference).
    explicit ScenarioRunner(std::ostream& out, SessionOptions base = {},
                            const ScenarioCommands& commands = standardScenarioCommands());

    /// Runs one script file as a fresh launch.
    ScenarioResult runFile(const std::string& path);
    /// Runs script text as a fresh launch; `label` names it in messages (its folder is the base for
    /// relative paths).
    ScenarioResult runText(const std::string& text, const std::string& label);

    /// Runs one line in `ctx` (blank and comment lines do nothing; `include FILE` runs that file's
    /// lines). Returns false on a script error.
    static bool runLine(ScenarioContext& ctx, const std::string& text, int lineNumber);

private:
    std::ostream& out_;
    SessionOptions base_;
    const ScenarioCommands& commands_;
};
