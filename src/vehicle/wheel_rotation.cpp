/*
 * Spins the child wheels by a speed that a repeating call copies from a navigation agent on this
 * object or above it. Update only reads the cached value, so the search through the parents does
 * not run each frame.
 */
#include "vehicle/wheel_rotation.h"

#include "platform/engine/engine.h"
#include "platform/engine/speed_setting_source.h"

void WheelRotation::Start() { InvokeRepeating("UpdateSpeed", kRefreshSeconds, kRefreshSeconds); }

void WheelRotation::UpdateSpeed() {
    // The search starts at this object and stops at the first live agent, so the nearest one wins.
    // If none is found, speed keeps its last value.
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* agent = dynamic_cast<const engine::SpeedSettingSource*>(c.get()); agent && !c->isDestroyed()) {
                speed = agent->speedSetting();
                return;
            }
    log().debug("WheelRotation: no navigation agent above " + gameObject().path());
}

void WheelRotation::Update() {
    if (speed == 0) return;
    for (engine::Transform* wheel : transform().children()) wheel->rotate({speed, 0, 0}, false);
}

KICKSTAND_COMPONENT(WheelRotation) {
    c.field("speed", &WheelRotation::speed).op("UpdateSpeed", &WheelRotation::UpdateSpeed);
}
