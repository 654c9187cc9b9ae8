#include "platform/components/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {
Vector3 flat(const Vector3& v) { return {v.x, 0, v.z}; }
}  // namespace

void NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    hasPath_ = true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    currentSpeed_ = 0;
    velocity_ = {};
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    return flat(destination_ - transform().position()).magnitude();
}

void NavMeshAgent::Update() {
    velocity_ = {};
    if (!hasPath_) return;
    const float dt = engine().time().deltaTime();
    if (dt <= 0) return;
    Transform& t = transform();
    const Vector3 pos = t.position();
    const Vector3 toTarget = flat(destination_ - pos);
    const float distance = toTarget.magnitude();
    const float accel = std::max(acceleration, 0.0f);
    const float left = distance - std::max(stoppingDistance, 0.0f);
    if (left <= 1e-4f) {
        currentSpeed_ = 0;
        return;
    }
    // The fastest speed from which the agent can still brake to rest at the stopping distance.
    const float brake = std::sqrt(2 * accel * left);
    const float wanted = std::min(std::max(speed, 0.0f), brake);
    currentSpeed_ = mathf::moveTowards(currentSpeed_, wanted, accel * dt);
    const Vector3 dir = toTarget / distance;
    const float step = std::min(currentSpeed_ * dt, left);
    t.setPosition(pos + dir * step);
    velocity_ = dir * (step / dt);

    // Heading: turn about the vertical toward the direction of travel.
    const Vector3 fwd = flat(t.forward());
    if (fwd.sqrMagnitude() > 1e-8f) {
        const float yaw = std::atan2(fwd.x, fwd.z) * mathf::kRad2Deg;
        const float goal = std::atan2(dir.x, dir.z) * mathf::kRad2Deg;
        const float turned = yaw + std::clamp(mathf::deltaAngle(yaw, goal), -angularSpeed * dt, angularSpeed * dt);
        const Vector3 e = t.eulerAngles();
        t.setEulerAngles({e.x, turned, e.z});
    }
}

}  // namespace engine

using engine::NavMeshAgent;

KICKSTAND_COMPONENT(NavMeshAgent) {
    c.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .property<engine::Vector3>(
            "destination", [](const NavMeshAgent& a) { return a.destination(); },
            [](NavMeshAgent& a, engine::Vector3 v) { a.SetDestination(v); })
        // Read back only: a value written to these is ignored.
        .property<float>(
            "remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); },
            [](NavMeshAgent&, float) {})
        .property<engine::Vector3>(
            "velocity", [](const NavMeshAgent& a) { return a.velocity(); }, [](NavMeshAgent&, engine::Vector3) {})
        .op("ResetPath", &NavMeshAgent::ResetPath);
}
