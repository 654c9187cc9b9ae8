/*
 * Moves an object towards a destination, either through NavWorld or, while that is not enabled, in
 * a straight line by its own means. SetDestination records the goal and passes it to an enabled
 * world; Update then runs the world's frame or driveStraight. remainingDistance and path ask the
 * world when the agent has a crowd index and otherwise work from the straight line to target_.
 * hasPath_ governs all of this: without it the agent has no distance left, no path and no
 * straight-line movement.
 */
#include "platform/components/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/components/nav/nav_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
// Drops the height, so distances and directions are measured over the ground.
Vector3 flat(const Vector3& v) { return {v.x, 0, v.z}; }
}  // namespace

// Copies the settings and the goal but not crowdIndex_, targetSent_ or the current motion, which
// belong to the original's own place in the crowd.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      SpeedSettingSource(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      baseOffset(other.baseOffset),
      destination_(other.destination_),
      target_(other.target_),
      hasPath_(other.hasPath_) {}

void NavMeshAgent::OnEnable() { NavWorld::of(engine()).agentEnabled(*this); }

void NavMeshAgent::OnDisable() {
    // Looks the module up without requiring it; if there is none, there is nothing to leave.
    if (NavWorld* w = engine().findModule<NavWorld>()) w->agentDisabled(*this);
}

void NavMeshAgent::SetDestination(const Vector3& target) {
    // The same destination again (a chaser whose target stands still) keeps the path it has.
    if (hasPath_ && targetSent_ && Vector3::distance(target, destination_) < 1e-4f) return;
    destination_ = target;
    target_ = target;
    hasPath_ = true;
    // While this is false, the same destination given again is not skipped by the test above.
    targetSent_ = false;
    stopped_ = false;
    NavWorld& world = NavWorld::of(engine());
    // With the world not enabled nothing is sent, and driveStraight steers by target_ instead.
    if (world.enabled()) world.requestDestination(*this);
}

// destination_ and target_ keep their values; clearing hasPath_ is what makes them count for
// nothing.
void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    targetSent_ = false;
    currentSpeed_ = 0;
    velocity_ = {};
    if (NavWorld* w = engine().findModule<NavWorld>()) w->halt(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    if (NavWorld* w = engine().findModule<NavWorld>(); w && crowdIndex_ >= 0) return w->remainingDistance(*this);
    // Height is left out: a target 3 m across, 4 m along and 10 m up is 5 m away.
    return flat(target_ - transform().position()).magnitude();
}

std::vector<Vector3> NavMeshAgent::path() const {
    if (!hasPath_) return {};
    if (NavWorld* w = engine().findModule<NavWorld>(); w && crowdIndex_ >= 0) return w->pathCorners(*this);
    return {transform().position(), target_};
}

// An enabled world moves its agents in frame(), which each updating agent calls, so driveStraight
// must not run as well.
void NavMeshAgent::Update() {
    NavWorld& world = NavWorld::of(engine());
    if (world.enabled()) {
        world.frame();
        return;
    }
    driveStraight();
}

// Ignores obstacles and the mesh: it speeds up, brakes and turns along the straight line to
// target_, keeping the object's height.
void NavMeshAgent::driveStraight() {
    // Cleared first, so that each early return below reports an agent at rest.
    velocity_ = {};
    if (!hasPath_) return;
    const float dt = engine().time().deltaTime();
    if (dt <= 0) return;
    Transform& t = transform();
    const Vector3 pos = t.position();
    const Vector3 toTarget = flat(target_ - pos);
    const float distance = toTarget.magnitude();
    const float accel = std::max(acceleration, 0.0f);
    const float left = distance - std::max(stoppingDistance, 0.0f);
    // Also protects the division by `distance` below, which is above 1e-4 once this test is
    // passed.
    if (left <= 1e-4f) {
        currentSpeed_ = 0;
        return;
    }
    // The fastest speed from which the agent can still brake to rest at the stopping distance.
    const float brake = std::sqrt(2 * accel * left);
    // With an acceleration of 8 and 1 m left, brake is sqrt(2 * 8 * 1) = 4, so a speed setting of
    // 6 is held to 4.
    const float wanted = std::min(std::max(speed, 0.0f), brake);
    currentSpeed_ = mathf::moveTowards(currentSpeed_, wanted, accel * dt);
    const Vector3 dir = toTarget / distance;
    // Limited to what is left, so a long frame cannot overshoot: at speed 4 with dt 0.5 and 1 m
    // left, the step is 1 m, not 2.
    const float step = std::min(currentSpeed_ * dt, left);
    t.setPosition(pos + dir * step);
    // Taken from the step really made, so in that example it is 2 m/s rather than 4.
    velocity_ = dir * (step / dt);

    // Heading: turn about the vertical toward the direction of travel.
    const Vector3 fwd = flat(t.forward());
    // An object facing straight up or down has no heading to turn from, so its rotation is left
    // alone.
    if (fwd.sqrMagnitude() > 1e-8f) {
        const float yaw = std::atan2(fwd.x, fwd.z) * mathf::kRad2Deg;
        const float goal = std::atan2(dir.x, dir.z) * mathf::kRad2Deg;
        // Turns by at most angularSpeed * dt: from 0 towards 90 degrees at 120 a second with dt
        // 0.1, this frame adds 12. angularSpeed must not be negative, as std::clamp needs its
        // lower limit first.
        const float turned = yaw + std::clamp(mathf::deltaAngle(yaw, goal), -angularSpeed * dt, angularSpeed * dt);
        // Only the yaw is replaced; the other two angles stay as they were.
        const Vector3 e = t.eulerAngles();
        t.setEulerAngles({e.x, turned, e.z});
    }
}

}  // namespace engine

using engine::NavMeshAgent;

// Writing "destination" goes through SetDestination, so setting the property starts a path instead
// of just storing a value.
KICKSTAND_COMPONENT(NavMeshAgent) {
    c.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .property<engine::Vector3>(
            "destination", [](const NavMeshAgent& a) { return a.destination(); },
            [](NavMeshAgent& a, engine::Vector3 v) { a.SetDestination(v); })
        // Read back only: a value written to these is ignored.
        .property<float>(
            "remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); },
            [](NavMeshAgent&, float) {})
        .property<engine::Vector3>(
            "velocity", [](const NavMeshAgent& a) { return a.velocity(); }, [](NavMeshAgent&, engine::Vector3) {})
        .property<engine::Vector3>(
            "steeringTarget", [](const NavMeshAgent& a) { return a.steeringTarget(); },
            [](NavMeshAgent&, engine::Vector3) {})
        .property<bool>(
            "isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); }, [](NavMeshAgent&, bool) {})
        .property<std::vector<engine::Vector3>>(
            "path", [](const NavMeshAgent& a) { return a.path(); }, [](NavMeshAgent&, std::vector<engine::Vector3>) {})
        .op("ResetPath", &NavMeshAgent::ResetPath);
}
