/*
 * Holds the parts of a wheel that need no physics step: the grip curve, reading and writing its
 * settings as JSON, and the pose for drawing. The codecs share one strict number reader and work
 * on a copy, so a bad document leaves the old value whole. Ground contact, compression and spin
 * are only read here; PhysicsWorld, a friend of the class, is told when the wheel is enabled or
 * disabled.
 */
#include "platform/components/physics/wheel_collider.h"

#include <cmath>

#include "platform/components/physics/physics_collider.h"
#include "platform/components/physics/physics_world.h"
#include "platform/engine/engine.h"

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    slip = std::fabs(slip);
    float v;
    // Also catches a curve without a rising part, which would otherwise divide by zero below. With
    // the default curve, slip 0.1 gives 0.3 (the floor beats 0.25), slip 0.6 gives 0.75 and slip
    // 0.8 or more gives 0.5.
    if (extremumSlip <= 0 || slip >= asymptoteSlip) {
        v = slip >= asymptoteSlip ? asymptoteValue : extremumValue;
    } else if (slip <= extremumSlip) {
        // The tyre grips from the first bit of slip (a rolling wheel holds even at rest).
        v = extremumValue * std::max(0.3f, slip / extremumSlip);
    } else {
        // The lower bound keeps the division stable when the two slips nearly coincide.
        const float t = (slip - extremumSlip) / std::max(1e-6f, asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * t;
    }
    // Negative values or stiffness set from code end as no grip, never as a push along the slip.
    return std::max(0.0f, v * stiffness);
}

namespace {

// Fills the targets while it walks the object, so a failure may leave earlier keys already
// written; callers therefore pass pointers into a scratch copy. Absent keys are accepted and leave
// their targets alone, while unknown keys are errors.
Status readNumbers(const nlohmann::json& j, const char* what,
                   std::initializer_list<std::pair<const char*, float*>> keys) {
    if (!j.is_object()) return fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
    for (auto& [k, v] : j.items()) {
        float* target = nullptr;
        for (auto& [name, ptr] : keys)
            if (k == name) target = ptr;
        if (!target) return fail("unknown key \"" + k + "\" of " + what);
        if (!isFloatNumber(v)) return fail("\"" + k + "\": expected a finite float");
        const float f = v.get<float>();
        if (f < 0) return fail("\"" + k + "\": expected 0 or more, found " + numberText(f));
        *target = f;
    }
    return {};
}

}  // namespace

Status FieldCodec<WheelFrictionCurve>::read(const nlohmann::json& j, WheelFrictionCurve& v, LoadContext&) {
    // Starting from the current value lets a partial object change just the keys it names.
    WheelFrictionCurve c = v;
    const Status read = readNumbers(
        j, "a friction curve {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness}",
        {{"extremumSlip", &c.extremumSlip},
         {"extremumValue", &c.extremumValue},
         {"asymptoteSlip", &c.asymptoteSlip},
         {"asymptoteValue", &c.asymptoteValue},
         {"stiffness", &c.stiffness}});
    if (!read) return read;
    v = c;
    return {};
}

nlohmann::json FieldCodec<WheelFrictionCurve>::write(const WheelFrictionCurve& v) {
    return {{"extremumSlip", v.extremumSlip},
            {"extremumValue", v.extremumValue},
            {"asymptoteSlip", v.asymptoteSlip},
            {"asymptoteValue", v.asymptoteValue},
            {"stiffness", v.stiffness}};
}

Status FieldCodec<JointSpring>::read(const nlohmann::json& j, JointSpring& v, LoadContext&) {
    JointSpring s = v;
    const Status read =
        readNumbers(j, "a spring {spring, damper, targetPosition}",
                    {{"spring", &s.spring}, {"damper", &s.damper}, {"targetPosition", &s.targetPosition}});
    if (!read) return read;
    // Only the upper bound is needed here, as readNumbers has already refused negatives.
    if (s.targetPosition > 1) return fail("\"targetPosition\": expected 0..1");
    v = s;
    return {};
}

nlohmann::json FieldCodec<JointSpring>::write(const JointSpring& v) {
    return {{"spring", v.spring}, {"damper", v.damper}, {"targetPosition", v.targetPosition}};
}

// Settings and driver inputs are copied, but contact, spin and the attached body are not: a copy
// starts detached, still and in the air.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Component(o), center(o.center), radius(o.radius), suspensionDistance(o.suspensionDistance), mass(o.mass),
      wheelDampingRate(o.wheelDampingRate), bottomOutDamping(o.bottomOutDamping), suspensionSpring(o.suspensionSpring), forwardFriction(o.forwardFriction),
      sidewaysFriction(o.sidewaysFriction), layerMask(o.layerMask), motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque), steerAngle(o.steerAngle) {}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    // The wheel hangs lower the less the spring is compressed: travel 0.2 with compression 0.05
    // puts it 0.15 below its centre point.
    const float drop = suspensionDistance - compression_;
    position = t.transformPoint(center) - t.up() * drop;
    // The order matters: spin is applied about the axle first, then steering, then the object's
    // rotation, so the axle turns with the steering.
    rotation = t.rotation() * Quaternion::euler(0, steerAngle, 0) *
               Quaternion::euler(spinAngle_ * mathf::kRad2Deg, 0, 0);
}

void WheelCollider::OnEnable() { PhysicsWorld::of(engine()).wheelEnabled(*this); }

void WheelCollider::OnDisable() { PhysicsWorld::of(engine()).wheelDisabled(*this); }

}  // namespace engine
