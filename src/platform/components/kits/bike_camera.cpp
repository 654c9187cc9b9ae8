/*
 * After the frame's updates, moves the camera toward the current view's anchor and turns it to the
 * rider; the rider's-eye view copies the anchor's pose instead. ChangeView and SetView just pick
 * the index, so the move and HudFlag follow at the next LateUpdate.
 */
#include "platform/components/kits/bike_camera.h"

#include <cmath>

#include "platform/engine/engine.h"

bool BikeCamera::HudFlag = false;

void BikeCamera::ChangeView() {
    if (cameraSwitchView.empty()) return;
    // With three anchors, view 2 goes to (2 + 1) % 3 = 0.
    SetView((currentView + 1) % static_cast<int>(cameraSwitchView.size()));
}

void BikeCamera::SetView(int view) {
    if (view < 0 || view >= static_cast<int>(cameraSwitchView.size())) {
        log().debug("BikeCamera: no view " + std::to_string(view));
        return;
    }
    currentView = view;
}

void BikeCamera::LateUpdate() {
    // Set before the target check, so the flag is right even while no bike is bound.
    HudFlag = currentView == kRiderView;
    engine::GameObject* followed = target.get();
    if (!followed) return;
    engine::GameObject* lookedAt = biker.get() ? biker.get() : followed;

    if (!isInFlip && currentView >= 0 && currentView < static_cast<int>(cameraSwitchView.size())) {
        if (engine::GameObject* anchor = cameraSwitchView[currentView].get()) {
            // Exponential approach: frame-rate independent, and the rider's-eye view snaps because it
            // rides with the bike.
            const float dt = engine().time().deltaTime();
            // At sharpness 8 and 1/60 s, t is 1 - exp(-0.133), so about 12% of the remaining
            // distance is covered in the frame.
            const float t = currentView == kRiderView ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
            transform().setPosition(engine::Vector3::lerp(transform().position(), anchor->transform().position(), t));
            if (currentView == kRiderView) {
                transform().setRotation(anchor->transform().rotation());
                return;
            }
        }
    }
    const engine::Vector3 toRider = lookedAt->transform().position() - transform().position();
    // Within a millimetre of the rider there is no usable direction to look along, so the rotation
    // is kept.
    if (toRider.sqrMagnitude() > 1e-6f) transform().lookAt(lookedAt->transform().position());
}

KICKSTAND_COMPONENT(BikeCamera) {
    c.field("target", &BikeCamera::target)
        .field("biker", &BikeCamera::biker)
        .field("cameraSwitchView", &BikeCamera::cameraSwitchView)
        .field("currentView", &BikeCamera::currentView)
        .field("followSharpness", &BikeCamera::followSharpness)
        .field("isInFlip", &BikeCamera::isInFlip)
        .staticField("HudFlag", &BikeCamera::HudFlag)
        .atLaunch([] { BikeCamera::HudFlag = false; })
        .op("ChangeView", &BikeCamera::ChangeView)
        .op("SetView", &BikeCamera::SetView);
}
