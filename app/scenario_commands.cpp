/*
 * Matches tokenized script lines to rows of a command table and gives their handlers argument
 * parsing, object lookup, check counting and value comparison. resolve() comes first for a line,
 * because it stores how many tokens form the command name, and args() and quoted() count from
 * there. A failed check only adds to failed_, while a script error also sets aborted_. Errors in
 * the engine log take a separate path: they are collected with the script line that caused them,
 * marked as expected, and whatever is left unmarked is reported as failures.
 */
#include "scenario_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "game_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

// ---------------------------------------------------------------- SourceLine

std::string SourceLine::where() const { return file + ":" + std::to_string(line); }

// Here i counts arguments, not tokens: after a two-word name, quoted(0) looks at token 2. An index
// past the end gives false.
bool SourceLine::quoted(size_t i) const {
    size_t k = i + nameTokens;
    return k < tokens.size() && tokens[k].quoted;
}

std::vector<std::string> SourceLine::args() const {
    std::vector<std::string> out;
    for (size_t i = nameTokens; i < tokens.size(); ++i) out.push_back(tokens[i].text);
    return out;
}

// ---------------------------------------------------------------- ScenarioContext

ScenarioContext::ScenarioContext(GameSession& session, std::string file, std::ostream& out,
                                 const ScenarioCommands& commands)
    : session_(session), file_(std::move(file)), out_(&out), commands_(commands) {
    keepWholeLog();
}

// The log checks count lines and keep marks by position from the first line on: a scenario's log keeps
// every line (a script is finite), where a play session's is a bounded ring.
void ScenarioContext::keepWholeLog() { engine().log().setCapacity(engine::Log::kUnbounded); }

ScenarioContext::~ScenarioContext() = default;

engine::Engine& ScenarioContext::engine() { return session_.engine(); }

// Gives an empty string for stdin and for a bare file name, so relative paths then start at the
// working directory; "a/b.txt" gives "a".
std::string ScenarioContext::baseDir() const {
    if (file_.empty() || file_ == "stdin") return "";
    return std::filesystem::path(file_).parent_path().string();
}

void ScenarioContext::fail(const SourceLine& line, const std::string& expected, const std::string& actual) {
    ++failed_;
    *out_ << line.where() << ": expected " << expected << ", actual " << actual << "\n";
}

void ScenarioContext::failText(const SourceLine& line, const std::string& message) {
    ++failed_;
    *out_ << line.where() << ": " << message << "\n";
}

// Hands ok back so that a handler can count the check and branch on it in one call.
bool ScenarioContext::check(const SourceLine& line, bool ok, const std::string& expected, const std::string& actual) {
    if (ok)
        pass();
    else
        fail(line, expected, actual);
    return ok;
}

void ScenarioContext::error(const SourceLine& line, const std::string& message) {
    ++errors_;
    aborted_ = true;
    // While probe() runs, out_ points at its private buffer, so an error goes to the real stream
    // instead of vanishing into the report.
    std::ostream& to = realOut_ ? *realOut_ : *out_;
    to << line.where() << ": error: " << message << "\n";
}

// Runs a check as a trial: its failure text lands in report and the pass and fail counts are put
// back, so a caller can try repeatedly and count the outcome once. errors_ and aborted_ are not
// put back, so a script error inside the trial lasts and makes the result false.
bool ScenarioContext::probe(const std::function<void()>& check, std::string& report) {
    std::ostringstream quiet;
    const int passedBefore = passed_, failedBefore = failed_;
    std::ostream* saved = out_;
    realOut_ = saved;
    out_ = &quiet;
    try {
        check();
    } catch (...) {
        // out_ must leave the local buffer before the exception destroys it, or later output would
        // go through a dangling pointer.
        out_ = saved;
        realOut_ = nullptr;
        throw;
    }
    out_ = saved;
    realOut_ = nullptr;
    // Must be computed before the counters are restored, since it compares the new failure count
    // with the old one.
    const bool ok = failed_ == failedBefore && !aborted_;
    passed_ = passedBefore;
    failed_ = failedBefore;
    report = quiet.str();
    return ok;
}

// Counts one failure however many lines the report holds, matching a probe whose own failures were
// taken back.
void ScenarioContext::failReport(const std::string& report) {
    ++failed_;
    *out_ << report;
    if (!report.empty() && report.back() != '\n') *out_ << "\n";
}

bool ScenarioContext::wantArgs(const SourceLine& line, const std::vector<std::string>& args, size_t min, size_t max,
                               const std::string& usage) {
    if (args.size() >= min && args.size() <= max) return true;
    error(line, "wrong number of arguments (" + std::to_string(args.size()) + "); usage: " + usage);
    return false;
}

std::optional<long long> ScenarioContext::integer(const SourceLine& line, const std::string& arg) {
    long long v = 0;
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 and only the end
    // check rejects it. Overflow arrives through ec. Leading spaces and a plus sign are refused
    // too.
    if (ec != std::errc() || p != arg.data() + arg.size() || arg.empty()) {
        error(line, "expected an integer, found \"" + arg + "\"");
        return std::nullopt;
    }
    return v;
}

std::optional<int> ScenarioContext::int32(const SourceLine& line, const std::string& arg) {
    auto v = integer(line, arg);
    if (!v) return std::nullopt;
    // The value is parsed as 64 bits first, so 2147483648 gets this far and is refused here rather
    // than wrapping in the cast.
    if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        error(line, "\"" + arg + "\" does not fit a 32-bit integer");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<double> ScenarioContext::number(const SourceLine& line, const std::string& arg) {
    char* end = nullptr;
    double v = arg.empty() ? 0 : std::strtod(arg.c_str(), &end);
    // strtod accepts "inf" and "nan" and turns 1e999 into infinity; isfinite refuses all three.
    // The end check refuses trailing text such as "1.5m".
    if (arg.empty() || !end || *end != '\0' || !std::isfinite(v)) {
        error(line, "expected a number, found \"" + arg + "\"");
        return std::nullopt;
    }
    return v;
}

std::optional<double> ScenarioContext::tolerance(const SourceLine& line, const std::string& arg) {
    auto v = number(line, arg);
    // number() has already refused NaN, so this one comparison covers the bad values. A missing
    // value passes through with its error already reported.
    if (v && *v < 0) {
        error(line, "a tolerance must be 0 or more, found \"" + arg + "\"");
        return std::nullopt;
    }
    return v;
}

std::optional<bool> ScenarioContext::boolean(const SourceLine& line, const std::string& arg) {
    if (arg == "true") return true;
    if (arg == "false") return false;
    error(line, "expected true or false, found \"" + arg + "\"");
    return std::nullopt;
}

std::optional<bool> ScenarioContext::onOff(const SourceLine& line, const std::string& arg) {
    if (arg == "on") return true;
    if (arg == "off") return false;
    error(line, "expected on or off, found \"" + arg + "\"");
    return std::nullopt;
}

std::optional<nlohmann::json> ScenarioContext::json(const SourceLine& line, const std::vector<std::string>& args,
                                                    size_t index) {
    if (index >= args.size()) {
        error(line, "missing JSON value");
        return std::nullopt;
    }
    // Quoting decides the type: "5" in quotes becomes a JSON string, a bare 5 a number. args must
    // be the line's own argument list, because quoted() looks up the same index in the line.
    if (line.quoted(index)) return nlohmann::json(args[index]);
    try {
        return nlohmann::json::parse(args[index]);
    } catch (const nlohmann::json::exception&) {
        error(line, "bad JSON value " + args[index] + " (write text in double quotes)");
        return std::nullopt;
    }
}

// A missing object is a failed check, not a script error: it adds to failed_ and leaves aborted_
// alone. Callers must test for null.
engine::GameObject* ScenarioContext::object(const SourceLine& line, const std::string& path) {
    engine::GameObject* go = engine().findIncludingInactive(path);
    if (!go) failText(line, "no object at " + path);
    return go;
}

// Returns the first live component whose class name matches exactly. Destroyed ones can still be
// in the list and are skipped. The object keeps ownership of the result.
engine::Component* ScenarioContext::component(const SourceLine& line, engine::GameObject& go,
                                              const std::string& className) {
    for (auto& c : go.components())
        if (!c->isDestroyed() && engine::detail::classNameOf(*c) == className) return c.get();
    failText(line, "no " + className + " on " + go.path());
    return nullptr;
}

engine::Component& ScenarioContext::classWideHandle(const engine::ClassInfo& info) {
    // Keyed by the address of the ClassInfo, so repeated calls for one class return the same
    // instance, created on first request.
    auto& h = handles_[&info];
    if (!h) h = info.create();
    return *h;
}

// ---------------------------------------------------------------- error lines in the log

void ScenarioContext::collectLoggedErrors(const SourceLine* line) {
    const auto& lines = engine().log().lines();
    // A log shorter than the cursor has been emptied since the last pass, so reading starts again
    // from its first line.
    if (errorCursor_ > lines.size()) errorCursor_ = 0;
    for (; errorCursor_ < lines.size(); ++errorCursor_) {
        const engine::LogLine& l = lines[errorCursor_];
        if (l.level != engine::LogLevel::Error) continue;
        loggedErrors_.push_back({l.text, line ? line->where() : file_ + ":0", false});
    }
}

// Marks every match, not just the first, and returns how many there were, including those marked
// by an earlier call. It sees only what collectLoggedErrors() has already gathered.
int ScenarioContext::expectLoggedErrors(const std::string& fragment, bool exact) {
    int n = 0;
    for (auto& e : loggedErrors_) {
        if (exact ? e.text != fragment : e.text.find(fragment) == std::string::npos) continue;
        e.expected = true;
        ++n;
    }
    return n;
}

// The cursor moves past expected and unexpected entries alike, so none is reported twice. Marking
// an entry after this has passed it changes nothing, so expectations must be applied first.
void ScenarioContext::reportUnexpectedErrors() {
    for (; reportedErrors_ < loggedErrors_.size(); ++reportedErrors_) {
        const LoggedError& e = loggedErrors_[reportedErrors_];
        if (e.expected) continue;
        ++failed_;
        *out_ << e.where << ": an error was logged that the script does not expect (expect error \"...\"): "
              << nlohmann::json(e.text).dump() << "\n";
    }
}

// Gathers the remaining errors while the old log can still be read; afterRelaunch() then resets
// the read position.
void ScenarioContext::beforeRelaunch(const SourceLine& line) { collectLoggedErrors(&line); }

void ScenarioContext::afterRelaunch() {
    keepWholeLog();
    // Positions from the previous log mean nothing in the new one: a cursor left at 40 would skip
    // its first 40 lines. Errors already collected are kept.
    errorCursor_ = 0;
    logCursor = 0;
    for (auto& [_, at] : logMarks) at = 0;
}

// ---------------------------------------------------------------- the command table

void ScenarioCommands::add(ScenarioCommand row) {
    if (row.name.empty() || !row.run) throw std::logic_error("a scenario command needs a name and a handler");
    if (row.minArgs > row.maxArgs) throw std::logic_error("scenario command " + row.name + ": min args above max");
    // Words are counted by spaces. The limit of three matches find(), which joins at most three
    // tokens and could never reach a longer name.
    const int words = 1 + static_cast<int>(std::count(row.name.begin(), row.name.end(), ' '));
    if (words > 3) throw std::logic_error("scenario command " + row.name + ": a name has at most three words");
    if (row.usage.empty()) row.usage = row.name;
    // The row is moved into the table in the next statement, so the duplicate message needs its
    // own copy of the name.
    std::string name = row.name;
    if (!rows_.emplace(name, std::move(row)).second)
        throw std::logic_error("scenario command " + name + " is declared twice");
}

void ScenarioCommands::add(std::initializer_list<ScenarioCommand> rows) {
    for (const auto& r : rows) add(r);
}

// The longest name wins: with rows "a" and "a b", the line "a b c" picks "a b" and sets nameTokens
// to 2. The loop goes on after a match or a miss, so "a b" is found even without a row "a". A
// quoted token ends the search, so quoted text is always an argument. Without a match nameTokens
// is left unchanged.
const ScenarioCommand* ScenarioCommands::find(const std::vector<ScenarioToken>& tokens, size_t& nameTokens) const {
    std::string name;
    const ScenarioCommand* best = nullptr;
    for (size_t i = 0; i < tokens.size() && i < 3 && !tokens[i].quoted; ++i) {
        name += (i ? " " : "") + tokens[i].text;
        if (auto it = rows_.find(name); it != rows_.end()) {
            best = &it->second;
            nameTokens = i + 1;
        }
    }
    return best;
}

const ScenarioCommand* ScenarioCommands::find(const std::string& name) const {
    auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : &it->second;
}

std::vector<const ScenarioCommand*> ScenarioCommands::all() const {
    std::vector<const ScenarioCommand*> out;
    for (auto& [_, e] : rows_) out.push_back(&e);
    return out;
}

engine::Result<const ScenarioCommand*> ScenarioCommands::resolve(SourceLine& line) const {
    // A line without tokens succeeds with a null command, so callers must test the pointer as well
    // as the result.
    if (line.tokens.empty()) return static_cast<const ScenarioCommand*>(nullptr);
    const ScenarioCommand* c = find(line.tokens, line.nameTokens);
    if (!c) {
        std::string name = line.tokens[0].text;
        if (line.tokens.size() > 1) name += " " + line.tokens[1].text;
        return engine::fail("unknown command \"" + name + "\" (see docs/scenarios.md)");
    }
    const size_t n = line.tokens.size() - line.nameTokens;
    // Both limits are inclusive. This runs before validate, which can therefore rely on the
    // argument count.
    if (n < c->minArgs || n > c->maxArgs)
        return engine::fail("wrong number of arguments (" + std::to_string(n) + "); usage: " + c->usage);
    if (c->validate)
        if (auto valid = c->validate(line, *this); !valid) return engine::fail(valid.error());
    return c;
}

// ---------------------------------------------------------------- JSON comparison

namespace {

/// tolerance < 0: the default rule (1e-4 or one part in a million for floats, integers exact).
bool near(const nlohmann::json& expected, const nlohmann::json& actual, double tolerance) {
    if (expected.is_number() && actual.is_number()) {
        if (tolerance >= 0) return std::fabs(expected.get<double>() - actual.get<double>()) <= tolerance;
        // One float on either side is enough for the tolerant rule. The relative part takes over
        // above 100: near 5 the slack is 0.0001, near 1000000 it is 1.
        if (expected.is_number_float() || actual.is_number_float()) {
            double e = expected.get<double>(), a = actual.get<double>();
            return std::fabs(e - a) <= std::max(1e-4, 1e-6 * std::fabs(e));
        }
        return expected == actual;  // integers: exact (mixed signed/unsigned compare by value)
    }
    // Numbers were handled above, so an integer and a float holding the same value never reach
    // this type test.
    if (expected.type() != actual.type()) return false;
    if (expected.is_array()) {
        if (expected.size() != actual.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!near(expected[i], actual[i], tolerance)) return false;
        return true;
    }
    if (expected.is_object()) {
        // Equal sizes plus every expected key being present means that an extra key in actual also
        // fails.
        if (expected.size() != actual.size()) return false;
        for (auto& [k, v] : expected.items())
            if (!actual.contains(k) || !near(v, actual[k], tolerance)) return false;
        return true;
    }
    return expected == actual;
}

}  // namespace

bool jsonNear(const nlohmann::json& expected, const nlohmann::json& actual) { return near(expected, actual, -1); }

bool jsonNear(const nlohmann::json& expected, const nlohmann::json& actual, double tolerance) {
    // A negative tolerance would select the default rule in near(), so it is raised to 0, which
    // means exact equality.
    return near(expected, actual, tolerance < 0 ? 0 : tolerance);
}

// Like dump(), but with floats cut to seven significant digits: a float 0.1 widened to double
// prints as 0.1, not 0.10000000149011612. Arrays and objects are walked here so that nested floats
// are shortened too.
std::string jsonText(const nlohmann::json& j) {
    if (j.is_number_float()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", j.get<double>());
        return buf;
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) s += ",";
            s += jsonText(j[i]);
        }
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [k, v] : j.items()) {
            if (!first) s += ",";
            // dump() adds the quotes and escapes special characters in the key.
            s += nlohmann::json(k).dump();
            s += ":";
            s += jsonText(v);
            first = false;
        }
        return s + "}";
    }
    return j.dump();
}

// Six significant digits, with an exponent for large values: 1234567 becomes 1.23457e+06.
std::string numberText(double v) {
    std::ostringstream s;
    s.precision(6);
    s << v;
    return s.str();
}
