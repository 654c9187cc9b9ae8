#pragma once
// A flat shadow kept level under the engine vehicle (or its trailer), sized for the chosen vehicle.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class FollowScript : public engine::Component {
public:
    /// The object followed; empty until followObject.
    engine::Ref<engine::GameObject> followTransform;

    /// Starts following `toFollow` and sizes the shadow for "SelectedVehicle" (logs "Error" and keeps the
    /// size for a vehicle outside the table).
    void followObject(engine::Transform* toFollow, bool isTrailer);

    /// The shadow's local scale for a vehicle (x length, y thickness, z width); false outside the table.
    static bool shadowScale(int vehicle, bool isTrailer, engine::Vector3& out);
    static constexpr int kVehicleCount = 8;

    void Update() override;
};
