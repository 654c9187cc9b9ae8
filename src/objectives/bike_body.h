#pragma once
// The one place where the objective components touch a bike's rigid body: velocity, constraints,
// kinematic flag, forces and the body's pose after a teleport or a tweened turn. A bike without a body
// (the kinematic drive) keeps its motion in the bike controller, which stands in for the body here.

#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace objectives {

class BikeBody {
public:
    /// Linear velocity to zero; the angular velocity is kept.
    static void stopLinear(engine::GameObject& bike);
    /// The transform was moved or turned directly: the body takes the new pose.
    static void teleported(engine::GameObject& bike);
    /// Only the rotation about x frozen, every other constraint cleared.
    static void freezeRotationXOnly(engine::GameObject& bike);
    /// No constraints at all.
    static void clearConstraints(engine::GameObject& bike);
    static void makeKinematic(engine::GameObject& bike);
    /// A continuous force for this physics step (newtons, world axes).
    static void addForce(engine::GameObject& bike, const engine::Vector3& force);
    /// The bike has a rigid body (else the kinematic drive moves it).
    static bool hasBody(engine::GameObject& bike);
};

}  // namespace objectives
