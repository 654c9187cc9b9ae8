// Scenario commands for the physics world and the bike's drive (docs/scenarios.md, "Physics").

#include <cmath>
#include <ostream>
#include <sstream>

#include "game_session.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/engine/engine.h"
#include "scenario_commands.h"

namespace {

using Args = std::vector<std::string>;

std::string number(double v) {
    std::ostringstream s;
    s.precision(6);
    s << v;
    return s.str();
}

std::string where(const engine::Vector3& p) { return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")"; }

[[maybe_unused]] const bool kRegistered = [] {
    ScenarioCommands::add(
        "checksum",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 0, 0, "checksum")) return;
            engine::PhysicsWorld& w = engine::PhysicsWorld::of(ctx.engine());
            ctx.out() << line.where() << ": checksum " << w.checksumText() << " after " << w.stepCount() << " steps\n";
        },
        "checksum                    print the physics world's checksum and step count");

    ScenarioCommands::add(
        "expect checksum",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 1, 1, "expect checksum HEX")) return;
            const std::string actual = engine::PhysicsWorld::of(ctx.engine()).checksumText();
            ctx.check(line, actual == a[0], "checksum " + a[0], actual);
        },
        "expect checksum HEX         the physics world's checksum (16 hex digits, as `checksum` prints)");

    ScenarioCommands::add(
        "expect near",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 5, 5, "expect near PATH X Y Z TOL")) return;
            auto x = ctx.number(line, a[1]);
            auto y = x ? ctx.number(line, a[2]) : std::nullopt;
            auto z = y ? ctx.number(line, a[3]) : std::nullopt;
            auto tol = z ? ctx.number(line, a[4]) : std::nullopt;
            if (!tol) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            if (!go) return;
            const engine::Vector3 p = go->transform().position();
            const engine::Vector3 want{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
            const float d = engine::Vector3::distance(p, want);
            ctx.check(line, d <= *tol, a[0] + " within " + a[4] + " of " + where(want),
                      where(p) + ", " + number(d) + " away");
        },
        "expect near PATH X Y Z TOL  the object's world position within TOL metres of (X, Y, Z)");

    ScenarioCommands::add(
        "expect speed",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 3, 3, "expect speed PATH V TOL")) return;
            auto v = ctx.number(line, a[1]);
            auto tol = v ? ctx.number(line, a[2]) : std::nullopt;
            if (!tol) return;
            engine::GameObject* go = ctx.object(line, a[0]);
            if (!go) return;
            auto* body = go->getComponentInParent<engine::Rigidbody>();
            if (!body) return ctx.failText(line, a[0] + " has no Rigidbody");
            const float s = body->velocity().magnitude();
            ctx.check(line, std::fabs(s - *v) <= *tol, a[0] + " at " + a[1] + " ± " + a[2] + " m/s", number(s) + " m/s");
        },
        "expect speed PATH V TOL     the speed of the object's body, in m/s, within TOL of V");

    ScenarioCommands::add(
        "expect contact",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 3, 3, "expect contact A B true|false")) return;
            auto want = ctx.boolean(line, a[2]);
            if (!want) return;
            engine::GameObject* x = ctx.object(line, a[0]);
            engine::GameObject* y = x ? ctx.object(line, a[1]) : nullptr;
            if (!y) return;
            const bool actual = engine::PhysicsWorld::of(ctx.engine()).touching(*x, *y);
            ctx.check(line, actual == *want, a[0] + (*want ? " touching " : " not touching ") + a[1],
                      actual ? "touching" : "not touching");
        },
        "expect contact A B BOOL     whether colliders of A and B (children included) touched in the last step");

    ScenarioCommands::add(
        "ride",
        [](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
            if (!ctx.wantArgs(line, a, 4, 5, "ride THROTTLE BRAKE STEER SECONDS [LEAN]")) return;
            std::optional<double> v[5];
            for (size_t i = 0; i < a.size(); ++i)
                if (!(v[i] = ctx.number(line, a[i]))) return;
            if (*v[3] < 0) return ctx.error(line, "ride needs 0 or more seconds");
            BikeDriveInput in;
            in.throttle = static_cast<float>(*v[0]);
            in.brake = static_cast<float>(*v[1]);
            in.steer = static_cast<float>(*v[2]);
            in.lean = a.size() > 4 ? static_cast<float>(*v[4]) : 0.0f;
            auto bikes = ctx.engine().findObjectsOfType<BikeController>();
            if (bikes.empty()) return ctx.failText(line, "no bike to ride");
            for (BikeController* b : bikes) b->ride(in, static_cast<float>(*v[3]));
            const double scale = ctx.engine().time().timeScale > 0 ? ctx.engine().time().timeScale : 1.0;
            GameSession& s = ctx.session();
            // Run until every ride is over (whole fixed steps), then one frame for the readings.
            const int most = s.framesFor(*v[3] / scale) + 2;
            for (int i = 0; i < most * 4 && !s.quitRequested(); ++i) {
                bool any = false;
                for (BikeController* b : ctx.engine().findObjectsOfType<BikeController>()) any = any || b->riding();
                if (!any && i >= most - 2) break;
                s.runFrames(1);
            }
        },
        "ride T B S SECONDS [LEAN]   ride every bike with throttle T, brake B, steer S (and lean) for SECONDS");
    return true;
}();

}  // namespace
