/*
 * Keeps this object at the position of a followed object and turned by its heading. followObject
 * chooses the target and sets the scale from a table; Update then copies the pose each frame.
 */
#include "cameras/follow_script.h"

#include <array>

#include "core/pref_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

namespace {
// One table row; the row index is the stored "SelectedVehicle" number, so the row order must match
// it.
struct ShadowSize {
    engine::Vector3 own;
    engine::Vector3 trailer;
};
// Sizes per vehicle, tuned by eye against each model; the trailer column only differs where a vehicle
// pulls a trailer of another length.
constexpr std::array<ShadowSize, FollowScript::kVehicleCount> kShadowSizes{{
    {{10, 1e-6f, 4.4f}, {10, 1e-6f, 4.4f}},
    {{7, 1e-6f, 4}, {15, 1e-6f, 4}},
    {{15, 1e-7f, 5.5f}, {10, 1e-7f, 4}},
    {{8.5f, 1e-6f, 3.5f}, {8.5f, 1e-6f, 3.5f}},
    {{11.5f, 1e-6f, 5.5f}, {11.5f, 1e-6f, 5.5f}},
    {{10, 1e-7f, 5}, {10, 1e-7f, 5}},
    {{9, 1e-6f, 4}, {9, 1e-6f, 4}},
    {{9, 1e-6f, 4}, {9, 1e-6f, 4}},
}};
}  // namespace

// On false, out is left untouched. Vehicle 1 gives a length of 7 for itself and 15 for its
// trailer.
bool FollowScript::shadowScale(int vehicle, bool isTrailer, engine::Vector3& out) {
    if (vehicle < 0 || vehicle >= kVehicleCount) return false;
    out = isTrailer ? kShadowSizes[vehicle].trailer : kShadowSizes[vehicle].own;
    return true;
}

void FollowScript::followObject(engine::Transform* toFollow, bool isTrailer) {
    // A null target empties the reference, but the scale below is still set.
    followTransform = toFollow ? engine::Ref<engine::GameObject>(&toFollow->gameObject()) : engine::Ref<engine::GameObject>();
    engine::Vector3 scale;
    if (!shadowScale(prefs().getInt(keys::kSelectedVehicle), isTrailer, scale)) {
        log().info("Error");
        return;
    }
    transform().setLocalScale(scale);
}

void FollowScript::Update() {
    NEED_IF_SET(followTransform);  // none until followObject
    engine::GameObject* followed = followTransform.get();
    transform().setPosition(followed->transform().position());
    // Only the heading is taken, so the target's pitch and roll don't tilt the shadow; a heading
    // of 30 becomes 120.
    transform().setEulerAngles({0, followed->transform().eulerAngles().y + 90.0f, 0});
}

KICKSTAND_COMPONENT(FollowScript) { c.field("followTransform", &FollowScript::followTransform); }
