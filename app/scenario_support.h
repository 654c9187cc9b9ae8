#pragma once
// Helpers shared by the scenario command areas: names, fields, files, comparisons.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario_commands.h"

namespace engine {
struct FieldInfo;
}

namespace scenario {

using Args = ScenarioArgs;
using nlohmann::json;

inline std::string boolText(bool b) { return b ? "true" : "false"; }
/// Text in JSON quotes, for messages.
inline std::string quote(const std::string& s) { return json(s).dump(); }

/// "Class.member" split at the first dot; error() when there is none.
bool splitMember(ScenarioContext& ctx, const SourceLine& line, const std::string& s, std::string& cls,
                 std::string& member);
/// The registered class, or nullptr after error().
const engine::ClassInfo* classNamed(ScenarioContext& ctx, const SourceLine& line, const std::string& cls);

/// A registered field Class.field and the component it is read from (a detached one for a class-wide field).
struct FieldTarget {
    const engine::FieldInfo* field = nullptr;
    engine::Component* component = nullptr;
};
/// The field of the first component of that class on the object at `path`; empty after error() or a failed check.
std::optional<FieldTarget> objectField(ScenarioContext& ctx, const SourceLine& line, const std::string& path,
                                       const std::string& classDotField);
/// A class-wide field; empty after error().
std::optional<FieldTarget> staticField(ScenarioContext& ctx, const SourceLine& line, const std::string& classDotField);

/// A scene file path relative to the script's folder, else to the content scenes folder.
std::string resolveScenePath(ScenarioContext& ctx, const std::string& path);

/// How an expected value is compared with the actual one.
enum class Compare { Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual };
/// "==", "!=", ">", "<", ">=", "<="; empty for any other word.
std::optional<Compare> compareFromWord(const std::string& word);
const char* compareWord(Compare c);

/// The tail of a comparing check: `[OP] VALUE [TOL]`, read from args[first...].
struct Expectation {
    Compare op = Compare::Equal;
    json value;
    /// < 0: the default rule of jsonNear.
    double tolerance = -1;
};
/// Reads `[OP] JSON [TOL]` from args[first..]; an ordering needs a number. Empty after error().
std::optional<Expectation> readExpectation(ScenarioContext& ctx, const SourceLine& line, const Args& args, size_t first);
/// Whether `actual` satisfies the expectation (orderings fail for a value that is not a number).
bool satisfies(const Expectation& e, const json& actual);
/// "3", "> 3", "!= [1,2]", for messages.
std::string describe(const Expectation& e);

/// A trailing tolerance argument: args[index] when present, else `fallback`. Empty after error().
std::optional<double> optionalTolerance(ScenarioContext& ctx, const SourceLine& line, const Args& args, size_t index,
                                        double fallback);

/// Read-time check that a row's arguments `[OP] VALUE [TOL]` start at `first` and are well formed in
/// number (the values themselves are read when the line runs).
engine::Status validateExpectationArgs(const SourceLine& line, size_t first);

}  // namespace scenario
