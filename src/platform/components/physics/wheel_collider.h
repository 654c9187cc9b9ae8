#pragma once
// A wheel of a vehicle: a suspension ray from the wheel's centre down its object's -y, a spring and
// damper that carry the body, and tyre friction along and across the wheel. The wheel belongs to the
// nearest Rigidbody up its hierarchy; it has no collision volume of its own. The ray skips trigger
// volumes and its own body, so a zone under a wheel never lifts it off the ground.
//
// Each fixed step, before the world moves: the ray, the spring force, then the tyre forces from
// motorTorque, brakeTorque and steerAngle, limited by the friction curves times the load.

#include "platform/components/physics/physics_types.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace engine {

class PhysicsCollider;
class PhysicsWorld;

/// Tyre grip against slip: rises to `extremumValue` at `extremumSlip`, falls to `asymptoteValue` at
/// `asymptoteSlip` and stays there; the whole curve is multiplied by `stiffness`. Values are
/// coefficients of the load.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
    /// Grip at `slip` (its absolute value).
    float evaluate(float slip) const;
};

/// Spring (N/m) and damper (N·s/m) of a suspension; `targetPosition` 0..1 is where along the travel the
/// spring rests (0 fully extended).
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
};

/// The ground under a wheel in the last step.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;         ///< N the suspension pushes with
    float forwardSlip = 0;   ///< (wheel surface speed - ground speed) / max(1, |ground speed|)
    float sidewaysSlip = 0;  ///< sideways speed / max(1, |forward speed|)
    PhysicsCollider* collider = nullptr;
};

template <>
struct FieldCodec<WheelFrictionCurve> {
    static std::string typeName() { return "friction curve"; }
    static Status read(const nlohmann::json& j, WheelFrictionCurve& v, LoadContext&);
    static nlohmann::json write(const WheelFrictionCurve& v);
    static void remap(WheelFrictionCurve&, const RemapTable&) {}
};
template <>
struct FieldCodec<JointSpring> {
    static std::string typeName() { return "spring"; }
    static Status read(const nlohmann::json& j, JointSpring& v, LoadContext&);
    static nlohmann::json write(const JointSpring& v);
    static void remap(JointSpring&, const RemapTable&) {}
};

class WheelCollider : public Component {
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);

    Vector3 center;                   ///< wheel centre in the object's space
    float radius = 0.35f;             ///< metres, above 0
    float suspensionDistance = 0.2f;  ///< metres of travel, not negative
    float mass = 20;                  ///< kg, for the wheel's spin; above 0
    float wheelDampingRate = 0.25f;   ///< spin lost per second while free
    /// 0..1: share of its closing speed the end of the travel takes away when the suspension bottoms
    /// out (a hard landing that should not bounce back); 0 leaves only the tyre's spring.
    float bottomOutDamping = 0;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    int layerMask = -1;  ///< layers the suspension ray may hit (bit per layer; -1 every layer)

    float motorTorque = 0;  ///< N·m, positive drives forward
    float brakeTorque = 0;  ///< N·m, not negative
    float steerAngle = 0;   ///< degrees about the object's y, positive turns right

    /// Revolutions per minute, negative rolling backwards.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    /// The ground hit of the last step; false (hit unchanged) in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// Where the wheel's centre is and how it is turned (steering and spin), for drawing.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    /// Compression of the suspension, 0 (extended or in the air) .. suspensionDistance.
    float compression() const { return compression_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void* body_ = nullptr;  // the world's record of the body the wheel drives; null until attached
    bool pending_ = false;
    bool grounded_ = false;
    WheelHit hit_;
    float rpm_ = 0;
    float spin_ = 0;          // rad/s
    float spinAngle_ = 0;     // radians, for drawing
    float compression_ = 0;
    float appliedBrake_ = 0, appliedSteer_ = 0;  // as the last step saw them: a change wakes the body
};

}  // namespace engine
