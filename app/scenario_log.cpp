// Scenario commands of the log: lines by fragment, exact lines, lines in order, marks, and the
// error-level lines a script expects (any other error line fails the scenario; see ScenarioRunner).

#include "platform/engine/engine.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_support.h"

using namespace scenario;

namespace {

/// Which lines a log check looks at and how it matches them.
struct LogQuery {
    std::string text;
    bool exact = false;
    size_t from = 0;  // first line index (a mark)
    // Empty without a mark; otherwise it starts with a space, so messages can append it as it is.
    std::string sinceText;
};

// Case-sensitive in both modes. An empty fragment is found in every line, whereas an exact empty
// text equals only an empty line.
bool matches(const LogQuery& q, const std::string& text, const std::string& lineText) {
    return q.exact ? lineText == text : lineText.find(text) != std::string::npos;
}

/// Lines at info level or above from the query's start that match `text`.
int countLines(ScenarioContext& ctx, const LogQuery& q, const std::string& text) {
    const auto& lines = ctx.engine().log().lines();
    int n = 0;
    for (size_t i = q.from; i < lines.size(); ++i)
        if (lines[i].level != engine::LogLevel::Debug && matches(q, text, lines[i].text)) ++n;
    return n;
}

/// Reads a trailing `since NAME` off `args` (the mark's log position goes into the query). False after error().
bool readSince(ScenarioContext& ctx, const SourceLine& line, Args& args, LogQuery& q) {
    // Only an unquoted `since` in the second to last place counts, so a quoted "since" remains
    // text to search for. The index fits both `args` and `line` because nothing has been removed
    // from the front.
    if (args.size() < 2 || args[args.size() - 2] != "since" || line.quoted(args.size() - 2)) return true;
    const std::string name = args.back();
    auto it = ctx.logMarks.find(name);
    if (it == ctx.logMarks.end()) {
        ctx.error(line, "no mark called \"" + name + "\" (set one with `mark " + name + "`)");
        return false;
    }
    // A mark past the end of the current log gives an empty range. With a mark at 12 and 20 lines,
    // the checks look at indexes 12 to 19.
    q.from = std::min(it->second, ctx.engine().log().lines().size());
    q.sinceText = " since mark " + name;
    // Both words are dropped so that callers can judge their own form by size: "Saved" count 2
    // since start leaves three arguments.
    args.resize(args.size() - 2);
    return true;
}

/// A passing positive check on a line also says the script expected it, should it be an error line.
void absolve(ScenarioContext& ctx, const SourceLine& line, const LogQuery& q, const std::string& text) {
    // Collecting comes first because only recorded lines can be marked, and the matching line may
    // have been written since the last collection. Marking goes by text alone; the query's start
    // plays no part in it.
    ctx.collectLoggedErrors(&line);
    ctx.expectLoggedErrors(text, q.exact);
}

/// expect log [exact] "TEXT" [count N] [since NAME].
ScenarioHandler expectLog(bool exact) {
    return [exact](ScenarioContext& ctx, const Args& all, const SourceLine& line) {
        const std::string usage = std::string("expect log ") + (exact ? "exact \"LINE\"" : "\"FRAGMENT\"") +
                                  " [count N] [since MARK]";
        // A copy, since readSince shortens the list.
        Args a = all;
        LogQuery q;
        q.exact = exact;
        if (!readSince(ctx, line, a, q)) return;
        const std::string what = exact ? "log lines equal to " : "log lines with ";
        const int n = countLines(ctx, q, a[0]);
        if (a.size() == 1) {
            // One matching line is enough here. Error lines are marked as expected only after the
            // check passed, which also matters under `until`, where this handler may run once per
            // frame.
            if (ctx.check(line, n > 0, std::string(exact ? "a log line equal to " : "a log line with ") + quote(a[0]) +
                                           q.sinceText,
                          "none"))
                absolve(ctx, line, q, a[0]);
            return;
        }
        // The table lets through up to five arguments, so the shape is checked here: a lone
        // `count` without a number leaves two and ends as a usage error.
        if (a.size() != 3 || a[1] != "count") return ctx.error(line, "usage: " + usage);
        auto want = ctx.int32(line, a[2]);
        if (!want) return;
        // The count must be equal, not merely reached. `count 0` can pass with n at 0, and then
        // nothing may be marked: with a `since`, that would excuse an error line written before
        // the mark.
        if (ctx.check(line, n == *want, std::to_string(*want) + " " + what + quote(a[0]) + q.sinceText,
                      std::to_string(n)) &&
            n > 0)
            absolve(ctx, line, q, a[0]);
    };
}

// Matches by fragment, as `exact` keeps its default. Debug lines are not counted, so the text may
// still appear there.
void expectNoLog(ScenarioContext& ctx, const Args& all, const SourceLine& line) {
    Args a = all;
    LogQuery q;
    if (!readSince(ctx, line, a, q)) return;
    if (a.size() != 1) return ctx.error(line, "usage: expect nolog \"FRAGMENT\" [since MARK]");
    const int n = countLines(ctx, q, a[0]);
    ctx.check(line, n == 0, "no log line with " + quote(a[0]) + q.sinceText, std::to_string(n));
}

// One forward pass: each text takes the earliest line that matches after the previous text's line,
// which leaves the most lines for the texts still to come.
void expectLogOrder(ScenarioContext& ctx, const Args& all, const SourceLine& line) {
    Args a = all;
    LogQuery q;
    if (!readSince(ctx, line, a, q)) return;
    if (a.size() < 2) return ctx.error(line, "usage: expect log order \"A\" \"B\"... [since MARK]");
    const auto& lines = ctx.engine().log().lines();
    size_t at = q.from;
    for (size_t k = 0; k < a.size(); ++k) {
        bool found = false;
        // `at` still moves on after a match, so the next text starts one line later and no line
        // serves twice: "A" "A" needs two lines.
        for (; at < lines.size() && !found; ++at)
            found = lines[at].level != engine::LogLevel::Debug && matches(q, a[k], lines[at].text);
        if (found) continue;
        const std::string expected = "log lines with " + quote(a[0]) + " ... " + quote(a.back()) + " in order" + q.sinceText;
        if (k == 0) return ctx.fail(line, expected, "no line with " + quote(a[0]));
        // Tells a wrong order from a missing line. If the log holds B and then A, looking for A, B
        // finds A, runs out of lines, and reports that B is not after A.
        const bool anywhere = countLines(ctx, q, a[k]) > 0;
        return ctx.fail(line, expected,
                        "no line with " + quote(a[k]) + (anywhere ? " after the one with " : " at all, nor after ") +
                            quote(a[k - 1]));
    }
    ctx.pass();
    for (auto& text : a) absolve(ctx, line, q, text);
}

void mark(ScenarioContext& ctx, const Args& a, const SourceLine&) {
    // The line count is the index of the next line to be written, so `since` leaves out everything
    // logged so far. Reusing a name moves its mark.
    ctx.logMarks[a.empty() ? std::string("mark") : a[0]] = ctx.engine().log().lines().size();
}

void expectError(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // Brings the record up to date, so errors logged just before this command are counted.
    ctx.collectLoggedErrors(&line);
    int n = 0;
    // Lines already marked as expected count as well, so two `expect error` commands can match the
    // same line.
    for (const LoggedError& e : ctx.loggedErrors()) n += e.text.find(a[0]) != std::string::npos;
    if (a.size() == 1) {
        if (ctx.check(line, n > 0, "an error line with " + quote(a[0]), "none")) ctx.expectLoggedErrors(a[0]);
        return;
    }
    if (a.size() != 3 || a[1] != "count") return ctx.error(line, "usage: expect error \"FRAGMENT\" [count N]");
    auto want = ctx.int32(line, a[2]);
    // Needs no guard for `count 0`: the count and the marking use the same record, so with n at 0
    // there is nothing to mark.
    if (want && ctx.check(line, n == *want, std::to_string(*want) + " error lines with " + quote(a[0]), std::to_string(n)))
        ctx.expectLoggedErrors(a[0]);
}

}  // namespace

// `expect log exact` and `expect log order` begin with the words of `expect log` and reach their
// own handlers because the longest name is matched first. The maximum of 5 is the text, `count`,
// N, `since` and the mark.
void registerLogScenarioCommands(ScenarioCommands& commands) {
    constexpr size_t kAny = ScenarioCommand::kAny;
    commands.add({
        {"expect log", 1, 5, "expect log \"FRAGMENT\" [count N] [since MARK]",
         "log lines (info or above) containing the text", expectLog(false)},
        {"expect log exact", 1, 5, "expect log exact \"LINE\" [count N] [since MARK]",
         "log lines (info or above) that are exactly the text", expectLog(true)},
        {"expect log order", 2, kAny, "expect log order \"A\" \"B\"... [since MARK]",
         "log lines containing A, then B, ... in that order", expectLogOrder},
        {"expect nolog", 1, 3, "expect nolog \"FRAGMENT\" [since MARK]", "no log line contains the text", expectNoLog},
        {"mark", 0, 1, "mark [NAME]", "remember the end of the log as NAME (default \"mark\") for `since`", mark},
        {"expect error", 1, 3, "expect error \"FRAGMENT\" [count N]",
         "error-level lines containing the text were logged, and the script expects them", expectError},
    });
}
