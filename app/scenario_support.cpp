/*
 * Turns the words of a script line into things a command can use: registered fields with the
 * component to read them from, scene file paths, and expected values with an operator and
 * tolerance. Lookups go step by step from class to field to object to component, and the first
 * step that fails ends the chain with an empty result, so callers just return. Expectations are
 * checked twice with the same layout rule, first for their argument count by
 * validateExpectationArgs, then in full by readExpectation, whose result goes to satisfies and
 * describe.
 */
#include "scenario_support.h"

#include <cmath>
#include <filesystem>

#include "game_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace fs = std::filesystem;

namespace scenario {

bool splitMember(ScenarioContext& ctx, const SourceLine& line, const std::string& s, std::string& cls,
                 std::string& member) {
    auto dot = s.find('.');
    // Both sides of the dot must be non-empty, so `.x` and `A.` are refused. Only the first dot
    // splits: `A.b.c` gives class `A` and member `b.c`. On failure cls and member are left
    // untouched.
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) {
        ctx.error(line, "expected Class.name, found \"" + s + "\"");
        return false;
    }
    cls = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

const engine::ClassInfo* classNamed(ScenarioContext& ctx, const SourceLine& line, const std::string& cls) {
    const engine::ClassInfo* info = engine::Registry::global().find(cls);
    if (!info) ctx.error(line, "unknown class \"" + cls + "\"");
    return info;
}

namespace {

// On success `info` is set as well as the returned field, so callers may use it without a test
// once the field is not null.
const engine::FieldInfo* fieldNamed(ScenarioContext& ctx, const SourceLine& line, const std::string& classDotField,
                                    const engine::ClassInfo*& info) {
    std::string cls, name;
    if (!splitMember(ctx, line, classDotField, cls, name)) return nullptr;
    info = classNamed(ctx, line, cls);
    if (!info) return nullptr;
    const engine::FieldInfo* f = info->field(name);
    if (!f) ctx.error(line, "class " + cls + " has no field \"" + name + "\"");
    return f;
}

}  // namespace

// The class and field names are checked before the object is looked up, so a misspelt name is
// reported as such even when the object is missing too.
std::optional<FieldTarget> objectField(ScenarioContext& ctx, const SourceLine& line, const std::string& path,
                                       const std::string& classDotField) {
    const engine::ClassInfo* info = nullptr;
    const engine::FieldInfo* f = fieldNamed(ctx, line, classDotField, info);
    if (!f) return std::nullopt;
    engine::GameObject* go = ctx.object(line, path);
    if (!go) return std::nullopt;
    engine::Component* c = ctx.component(line, *go, info->name);
    if (!c) return std::nullopt;
    return FieldTarget{f, c};
}

std::optional<FieldTarget> staticField(ScenarioContext& ctx, const SourceLine& line, const std::string& classDotField) {
    const engine::ClassInfo* info = nullptr;
    const engine::FieldInfo* f = fieldNamed(ctx, line, classDotField, info);
    if (!f) return std::nullopt;
    // Fields of both kinds are found by the same lookup, so one that lives on an instance has to
    // be turned away here; it would need an object path.
    if (!f->isStatic) {
        ctx.error(line, classDotField + " is not a class-wide field (use set/expect field PATH ...)");
        return std::nullopt;
    }
    // The target holds a plain pointer to the handle that ctx gives out; it does not own it.
    return FieldTarget{f, &ctx.classWideHandle(*info)};
}

// An absolute path is returned as it is. If both folders hold the file, the one near the script
// wins.
std::string resolveScenePath(ScenarioContext& ctx, const std::string& p) {
    fs::path path(p);
    if (path.is_absolute()) return p;
    fs::path nearScript = fs::path(ctx.baseDir()) / path;
    if (fs::exists(nearScript)) return nearScript.string();
    fs::path inContent = fs::path(ctx.session().scenesDir()) / path;
    if (fs::exists(inContent)) return inContent.string();
    // Found in neither folder: the path near the script is returned anyway, so that the load that
    // follows reports the failure with that path.
    return nearScript.string();
}

// ---------------------------------------------------------------- comparisons

std::optional<Compare> compareFromWord(const std::string& w) {
    if (w == "==") return Compare::Equal;
    if (w == "!=") return Compare::NotEqual;
    if (w == ">") return Compare::Greater;
    if (w == "<") return Compare::Less;
    if (w == ">=") return Compare::GreaterEqual;
    if (w == "<=") return Compare::LessEqual;
    return std::nullopt;
}

const char* compareWord(Compare c) {
    switch (c) {
        case Compare::Equal: return "==";
        case Compare::NotEqual: return "!=";
        case Compare::Greater: return ">";
        case Compare::Less: return "<";
        case Compare::GreaterEqual: return ">=";
        case Compare::LessEqual: return "<=";
    }
    return "?";
}

namespace {

// Orderings need numbers on both sides, while == and != work on any JSON value.
bool isOrdering(Compare c) { return c != Compare::Equal && c != Compare::NotEqual; }

/// Where the value and tolerance of `[OP] VALUE [TOL]` sit among args[first..]: false when the count is wrong.
bool layout(const SourceLine& line, size_t count, size_t first, bool& hasOp, bool& hasTol) {
    const size_t n = count - first;
    // An operator counts only if it is unquoted and something follows it, so a lone `>` or a
    // quoted "==" is taken as the value. The arguments start after the command's name, hence the
    // nameTokens offset.
    hasOp = n >= 2 && !line.quoted(first) && compareFromWord(line.tokens[line.nameTokens + first].text).has_value();
    // `> 3 0.1` has all three parts, `> 3` has no tolerance, and `3 0.1` has a tolerance but no
    // operator. Three arguments without a leading operator are refused.
    hasTol = n == (hasOp ? 3u : 2u);
    return n >= 1 && n <= (hasOp ? 3u : 2u);
}

}  // namespace

// The test on `first` must come before layout, which subtracts it from an unsigned count and would
// wrap round.
engine::Status validateExpectationArgs(const SourceLine& line, size_t first) {
    const size_t count = line.tokens.size() - line.nameTokens;
    bool hasOp = false, hasTol = false;
    if (count < first || !layout(line, count, first, hasOp, hasTol))
        return engine::fail("expected [== != > < >= <=] VALUE [TOL] after the first " + std::to_string(first) +
                            " argument(s)");
    return engine::okStatus();
}

std::optional<Expectation> readExpectation(ScenarioContext& ctx, const SourceLine& line, const Args& args, size_t first) {
    bool hasOp = false, hasTol = false;
    if (args.size() < first || !layout(line, args.size(), first, hasOp, hasTol)) {
        ctx.error(line, "expected [== != > < >= <=] VALUE [TOL]");
        return std::nullopt;
    }
    Expectation e;
    // `at` walks over the parts that are present: for `> 3 0.1` with first = 1 it reads the
    // operator at 1, the value at 2 and the tolerance at 3.
    size_t at = first;
    if (hasOp) e.op = *compareFromWord(args[at++]);
    auto value = ctx.json(line, args, at++);
    if (!value) return std::nullopt;
    e.value = *value;
    if (hasTol) {
        auto tol = ctx.tolerance(line, args[at]);
        if (!tol) return std::nullopt;
        e.tolerance = *tol;
    }
    // satisfies reads the expected value as a double for an ordering, so this must hold before an
    // expectation is handed out.
    if (isOrdering(e.op) && !e.value.is_number()) {
        ctx.error(line, std::string(compareWord(e.op)) + " compares numbers, found " + e.value.dump());
        return std::nullopt;
    }
    return e;
}

bool satisfies(const Expectation& e, const json& actual) {
    // A negative tolerance means none was given, and jsonNear then applies its own default.
    const bool equal = e.tolerance < 0 ? jsonNear(e.value, actual) : jsonNear(e.value, actual, e.tolerance);
    switch (e.op) {
        case Compare::Equal: return equal;
        case Compare::NotEqual: return !equal;
        default: break;
    }
    if (!actual.is_number()) return false;
    const double a = actual.get<double>(), x = e.value.get<double>();
    switch (e.op) {
        // Values within the tolerance count as equal, which the strict orderings exclude and the
        // others include. With 3 and a tolerance of 0.1, an actual 3.05 fails `>` but passes both
        // `>=` and `<=`.
        case Compare::Greater: return a > x && !equal;
        case Compare::Less: return a < x && !equal;
        case Compare::GreaterEqual: return a > x || equal;
        case Compare::LessEqual: return a < x || equal;
        default: return false;
    }
}

// Equality is left unmarked and a tolerance is shown only when one was given, as in "> 3 (within
// 0.1)".
std::string describe(const Expectation& e) {
    std::string s = e.op == Compare::Equal ? "" : std::string(compareWord(e.op)) + " ";
    s += jsonText(e.value);
    if (e.tolerance >= 0) s += " (within " + jsonText(e.tolerance) + ")";
    return s;
}

std::optional<double> optionalTolerance(ScenarioContext& ctx, const SourceLine& line, const Args& args, size_t index,
                                        double fallback) {
    // Only a missing argument gives the fallback; one that is present but unreadable gives an
    // empty result.
    if (index >= args.size()) return fallback;
    return ctx.tolerance(line, args[index]);
}

}  // namespace scenario
