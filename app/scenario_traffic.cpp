// Scenario commands for traffic and the navigation agents (docs/scenarios.md, "Traffic").

#include <cmath>
#include <sstream>

#include "platform/components/nav/nav_world.h"
#include "platform/engine/engine.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"

namespace {

using Args = ScenarioArgs;

// A short name for numberText, used for the measured distance; ctx.number is a different function,
// which reads an argument.
constexpr auto number = &numberText;

// The last return takes whatever is left as `>=`, so the caller must have checked the operator. No
// tolerance applies: 5 is not `< 5`.
bool compare(double actual, const std::string& op, double want) {
    if (op == "<") return actual < want;
    if (op == "<=") return actual <= want;
    if (op == ">") return actual > want;
    return actual >= want;  // ">="
}

// The operator and the number are checked before the objects are looked up, so a malformed line is
// reported as such even if an object is missing.
void expectDistance(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    const std::string& op = a[2];
    if (op != "<" && op != "<=" && op != ">" && op != ">=")
        return ctx.error(line, "expected <, <=, > or >= before the distance, found \"" + op + "\"");
    auto want = ctx.number(line, a[3]);
    if (!want) return;
    engine::GameObject* x = ctx.object(line, a[0]);
    // B is looked up only when A was found, so one line reports at most one missing object.
    engine::GameObject* y = x ? ctx.object(line, a[1]) : nullptr;
    if (!y) return;
    const double d = engine::Vector3::distance(x->transform().position(), y->transform().position());
    ctx.check(line, compare(d, op, *want), a[0] + " and " + a[1] + " " + op + " " + a[3] + " m apart",
              number(d) + " m");
}

// The count must match exactly; more agents than N fail the check too.
void expectCrowd(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.integer(line, a[0]);
    if (!want) return;
    const int n = engine::NavWorld::of(ctx.engine()).crowdSize();
    ctx.check(line, n == *want, a[0] + " agents in the crowd", std::to_string(n));
}

}  // namespace

// Both rows fix the argument count, which lets the handlers index their arguments directly.
void registerTrafficScenarioCommands(ScenarioCommands& commands) {
    commands.add({
        {"expect distance", 4, 4, "expect distance A B OP METRES",
         "the distance between the world positions of A and B compared by OP (<, <=, >, >=)", expectDistance},
        {"expect crowd", 1, 1, "expect crowd N", "N navigation agents stand on the mesh in the crowd", expectCrowd},
    });
}
