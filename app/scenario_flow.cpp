// Scenario commands that shape the script: shared lines (`include`), waiting for a check (`until`),
// the person's `show` and `quit`, and `save`, which the runner reads before the launch.

#include "game_session.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_support.h"
#include "screen_summary.h"

using namespace scenario;

namespace {

constexpr int kDefaultUntilFrames = 600;

/// The parts of `until CHECK [max N frames]`: the check as a line of its own, and the frame limit.
struct UntilParts {
    SourceLine check;
    std::string maxText;  // empty: the default
};

UntilParts splitUntil(const SourceLine& line, const ScenarioCommands& commands) {
    UntilParts p;
    p.check = line;
    std::vector<ScenarioToken> tokens(line.tokens.begin() + static_cast<long>(line.nameTokens), line.tokens.end());
    const size_t n = tokens.size();
    if (n >= 3 && !tokens[n - 3].quoted && tokens[n - 3].text == "max" && !tokens[n - 1].quoted &&
        tokens[n - 1].text == "frames") {
        p.maxText = tokens[n - 2].text;
        tokens.resize(n - 3);
    }
    // `until text PATH "Go"` reads as `until expect text PATH "Go"` (unless it names another command).
    size_t words = 0;
    if (!tokens.empty() && (tokens[0].quoted || tokens[0].text != "expect") && !commands.find(tokens, words))
        tokens.insert(tokens.begin(), {"expect", false});
    p.check.tokens = std::move(tokens);
    p.check.nameTokens = 1;
    return p;
}

engine::Status validateUntil(const SourceLine& line, const ScenarioCommands& commands) {
    UntilParts p = splitUntil(line, commands);
    if (p.check.tokens.empty()) return engine::fail("usage: until CHECK [max N frames]");
    auto check = commands.resolve(p.check);
    if (!check) return engine::fail("until: " + check.error());
    const ScenarioCommand* c = *check;
    if (c->name.rfind("expect ", 0) != 0 || c->name == "expect error")
        return engine::fail("until takes a check (an expect line), found \"" + c->name + "\"");
    return engine::okStatus();
}

void until(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    UntilParts p = splitUntil(line, ctx.commands());
    int limit = kDefaultUntilFrames;
    if (!p.maxText.empty()) {
        auto n = ctx.int32(line, p.maxText);
        if (!n) return;
        if (*n < 0) return ctx.error(line, "until: max needs 0 frames or more");
        limit = *n;
    }
    auto check = ctx.commands().resolve(p.check);
    if (!check) return ctx.error(line, "until: " + check.error());
    const ScenarioCommand* c = *check;
    if (!c) return ctx.error(line, "usage: until CHECK [max N frames]");
    const Args args = p.check.args();
    GameSession& s = ctx.session();
    std::string report;
    for (int frame = 0;; ++frame) {
        if (ctx.probe([&] { c->run(ctx, args, p.check); }, report)) return ctx.pass();
        if (ctx.aborted()) return;
        if (frame == limit || s.quitRequested()) break;
        s.runFrames(1);
    }
    // The check's own message, with how long it was waited for.
    const std::string waited = " (after " + std::to_string(limit) + " frames)";
    if (auto nl = report.find('\n'); nl != std::string::npos)
        report.insert(nl, waited);
    else
        report = line.where() + ": the check never passed" + waited;
    ctx.failReport(report);
}

void show(ScenarioContext& ctx, const Args&, const SourceLine&) {
    ScreenSummary::writeNewLog(ctx.engine(), ctx.out(), ctx.logCursor);
    ScreenSummary::writeScreen(ctx.engine(), ctx.out());
}

void quit(ScenarioContext& ctx, const Args&, const SourceLine&) { ctx.requestStop(); }

void save(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    ctx.error(line, "save PATH must be the first command of a scenario file");
}

void include(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    // The runner puts the included lines in place of this one when it reads the script.
    ctx.error(line, "include is read with the script; it cannot run on its own");
}

}  // namespace

void registerFlowScenarioCommands(ScenarioCommands& commands) {
    constexpr size_t kAny = ScenarioCommand::kAny;
    commands.add({
        {"include", 1, 1, "include FILE", "the lines of FILE (next to this script) in place of this one", include},
        {"until", 1, kAny, "until CHECK [max N frames]", "run frames until the check passes (default max 600)", until,
         validateUntil},
        {"show", 0, 0, "show", "print the screen and the new log lines", show},
        {"quit", 0, 0, "quit", "stop here", quit},
        {"save", 1, 1, "save PATH", "(first line only) keep saved data in this file", save},
    });
}
