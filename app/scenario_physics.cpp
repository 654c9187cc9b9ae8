// Scenario commands for the physics world and the bike's drive (docs/scenarios.md, "Physics").

#include <cmath>
#include <ostream>
#include <sstream>

#include "game_session.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/engine/engine.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"

namespace {

using Args = ScenarioArgs;

// A short local name for the shared number formatter, used in the messages below.
constexpr auto number = &numberText;

std::string where(const engine::Vector3& p) { return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")"; }

// Prints a line and checks nothing, so it cannot make a scenario fail. Its checksum text comes
// from the same call that expectChecksum compares with, so a printed value can be pasted into a
// script.
void checksum(ScenarioContext& ctx, const Args&, const SourceLine& line) {
    engine::PhysicsWorld& w = engine::PhysicsWorld::of(ctx.engine());
    ctx.out() << line.where() << ": checksum " << w.checksumText() << " after " << w.stepCount() << " steps\n";
}

void expectChecksum(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    const std::string actual = engine::PhysicsWorld::of(ctx.engine()).checksumText();
    // A plain text comparison: the script must spell the checksum exactly as it is printed,
    // including the case of its letters.
    ctx.check(line, actual == a[0], "checksum " + a[0], actual);
}

void expectNear(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // Each number is read only if the one before it was good, so the first bad one stops the chain
    // and testing tol alone covers all four.
    auto x = ctx.number(line, a[1]);
    auto y = x ? ctx.number(line, a[2]) : std::nullopt;
    auto z = y ? ctx.number(line, a[3]) : std::nullopt;
    auto tol = z ? ctx.number(line, a[4]) : std::nullopt;
    if (!tol) return;
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    const engine::Vector3 p = go->transform().position();
    const engine::Vector3 want{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
    // The straight-line distance, unlike the axis-by-axis test of "expect position". Being off by
    // 0.3 and 0.4 on two axes is 0.5 away.
    const float d = engine::Vector3::distance(p, want);
    ctx.check(line, d <= *tol, a[0] + " within " + a[4] + " of " + where(want), where(p) + ", " + number(d) + " away");
}

void expectSpeed(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto v = ctx.number(line, a[1]);
    auto tol = v ? ctx.number(line, a[2]) : std::nullopt;
    if (!tol) return;
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    // The search also goes up the ancestors, so the path may name a part whose body sits on a
    // parent object.
    auto* body = go->getComponentInParent<engine::Rigidbody>();
    if (!body) return ctx.failText(line, a[0] + " has no Rigidbody");
    const float s = body->velocity().magnitude();
    // The speed has no direction. With 10 wanted and a tolerance of 0.5, a speed of 9.6 is 0.4 off
    // and passes.
    ctx.check(line, std::fabs(s - *v) <= *tol, a[0] + " at " + a[1] + " ± " + a[2] + " m/s", number(s) + " m/s");
}

void expectContact(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[2]);
    if (!want) return;
    engine::GameObject* x = ctx.object(line, a[0]);
    engine::GameObject* y = x ? ctx.object(line, a[1]) : nullptr;
    if (!y) return;
    // Reads the contact state and compares it with the wanted flag, so "false" turns the command
    // into a check that the two objects are apart.
    const bool actual = engine::PhysicsWorld::of(ctx.engine()).touching(*x, *y);
    ctx.check(line, actual == *want, a[0] + (*want ? " touching " : " not touching ") + a[1],
              actual ? "touching" : "not touching");
}

void ride(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // Room for the four required inputs and the optional lean. The command's limit of five
    // arguments keeps the loop inside the array.
    std::optional<double> v[5];
    for (size_t i = 0; i < a.size(); ++i)
        if (!(v[i] = ctx.number(line, a[i]))) return;
    // Negative seconds are refused before a bike is given any input.
    if (*v[3] < 0) return ctx.error(line, "ride needs 0 or more seconds");
    BikeDriveInput in;
    in.throttle = static_cast<float>(*v[0]);
    in.brake = static_cast<float>(*v[1]);
    in.steer = static_cast<float>(*v[2]);
    in.lean = a.size() > 4 ? static_cast<float>(*v[4]) : 0.0f;
    auto bikes = ctx.engine().findObjectsOfType<BikeController>();
    if (bikes.empty()) return ctx.failText(line, "no bike to ride");
    for (BikeController* b : bikes) b->ride(in, static_cast<float>(*v[3]));
    // Seconds are game time, but frames are counted in unscaled time: 2 seconds at a time scale of
    // 0.5 need 4 seconds of frames. A scale of 0 would divide by zero, so 1 is used instead.
    const double scale = ctx.engine().time().timeScale > 0 ? ctx.engine().time().timeScale : 1.0;
    GameSession& s = ctx.session();
    // The ride counts whole fixed steps, so frames run until every ride is over (at least the
    // frames the seconds ask for).
    const int most = s.framesFor(*v[3] / scale);
    // The bound keeps a ride that does not finish from looping forever. If most is 60, at most 244
    // frames run; the extra 4 leave some frames even when most is 0. A quit request ends the loop
    // early.
    for (int i = 0; i < most * 4 + 4 && !s.quitRequested(); ++i) {
        bool any = false;
        // The bikes are looked up afresh before each frame, because running a frame may change
        // which ones exist.
        for (BikeController* b : ctx.engine().findObjectsOfType<BikeController>()) any = any || b->riding();
        // Both conditions are needed: rides that end early still get the full number of frames,
        // and a ride still going after them gets more.
        if (!any && i >= most) break;
        s.runFrames(1);
    }
}

}  // namespace

void registerPhysicsScenarioCommands(ScenarioCommands& commands) {
    // The argument limits here are what the handlers rely on when they index their arguments, such
    // as a[4] in "expect near".
    commands.add({
        {"checksum", 0, 0, "checksum", "print the physics world's checksum and step count", checksum},
        {"expect checksum", 1, 1, "expect checksum HEX", "the physics world's checksum (as `checksum` prints it)",
         expectChecksum},
        {"expect near", 5, 5, "expect near PATH X Y Z TOL", "the object's world position within TOL metres",
         expectNear},
        {"expect speed", 3, 3, "expect speed PATH V TOL", "the speed of the object's body in m/s, within TOL",
         expectSpeed},
        {"expect contact", 3, 3, "expect contact A B true|false",
         "whether colliders of A and B (children included) touched in the last step", expectContact},
        {"ride", 4, 5, "ride THROTTLE BRAKE STEER SECONDS [LEAN]",
         "ride every bike with these inputs for SECONDS of game time, then hand back", ride},
    });
}
