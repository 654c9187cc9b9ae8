/*
 * Switches an effect object on together with its sound and lets a delayed call switch it off
 * again. The sound is not tied to that delay, so a clip longer than the given time is heard after
 * the effect is gone.
 */
#include "vehicle/nos_effect.h"

#include <cmath>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/guard.h"

void NosEffect::StartEffect(float timeReq) {
    SET_ACTIVE_OPTIONAL(nosEffect, true);
    if (engine::AudioSource* src = nosSoundSource.get()) {
        src->Stop();
        src->clip = nosSoundClip;
        src->Play();
    }
    // A NaN or infinite time becomes 0, so the effect still gets a scheduled end.
    Invoke("EndEffect", std::isfinite(timeReq) ? timeReq : 0.0f);
}

void NosEffect::EndEffect() {
    SET_ACTIVE_OPTIONAL(nosEffect, false);
}

KICKSTAND_COMPONENT(NosEffect) {
    c.field("nosEffect", &NosEffect::nosEffect)
        .field("nosSoundSource", &NosEffect::nosSoundSource)
        .field("nosSoundClip", &NosEffect::nosSoundClip)
        .op("StartEffect", &NosEffect::StartEffect)
        .op("EndEffect", &NosEffect::EndEffect);
}
