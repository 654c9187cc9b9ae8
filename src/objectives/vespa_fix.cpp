/*
 * Start looks up both wheel objects by name and passes each to lift, which sets the collider's
 * centre; a missing object or collider gives a debug line and the other wheel is still set.
 */
#include "objectives/vespa_fix.h"

#include "platform/components/physics/wheel_collider.h"
#include "platform/engine/engine.h"

namespace {
void lift(engine::Component& owner, engine::GameObject* wheel, const char* name) {
    engine::WheelCollider* collider = wheel ? wheel->getComponent<engine::WheelCollider>() : nullptr;
    if (!collider) {
        owner.log().debug(std::string("VespaFix: no wheel collider on an object named ") + name);
        return;
    }
    // Set, not added, so repeating it changes nothing.
    collider->center = {0, 0.1f, 0};
}
}  // namespace

void VespaFix::Start() {
    a = engine().find("Wheel_FWheelCollider");
    b = engine().find("Wheel_BWheelCollider");
    lift(*this, a.get(), "Wheel_FWheelCollider");
    lift(*this, b.get(), "Wheel_BWheelCollider");
}

KICKSTAND_COMPONENT(VespaFix) { c.field("a", &VespaFix::a).field("b", &VespaFix::b); }
