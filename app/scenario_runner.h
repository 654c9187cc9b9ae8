#pragma once
// Runs scenario scripts: each file is a fresh launch (new engine, saved data in memory unless the
// file starts with `save PATH`), its lines run in order through the command registry.

#include <iosfwd>
#include <istream>
#include <string>

#include "game_session.h"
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
    /// Reports go to `out`; `base` gives the content folder and frame time of every launch.
    explicit ScenarioRunner(std::ostream& out, SessionOptions base = {});

    /// Runs one script file as a fresh launch.
    ScenarioResult runFile(const std::string& path);
    /// Runs script text as a fresh launch; `label` names it in messages (its folder is the base for
    /// relative paths).
    ScenarioResult runText(const std::string& text, const std::string& label);

    /// Runs one line in `ctx` (blank and comment lines do nothing). Returns false on a script error.
    static bool runLine(ScenarioContext& ctx, const std::string& text, int lineNumber);

private:
    std::ostream& out_;
    SessionOptions base_;
};
