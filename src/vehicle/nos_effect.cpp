#include "vehicle/nos_effect.h"

#include <cmath>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"

void NosEffect::StartEffect(float timeReq) {
    if (engine::GameObject* fx = nosEffect.get()) fx->setActive(true);
    if (engine::AudioSource* src = nosSoundSource.get()) {
        src->Stop();
        src->clip = nosSoundClip;
        src->Play();
    }
    Invoke("EndEffect", std::isfinite(timeReq) ? timeReq : 0.0f);
}

void NosEffect::EndEffect() {
    if (engine::GameObject* fx = nosEffect.get()) fx->setActive(false);
}

KICKSTAND_COMPONENT(NosEffect) {
    c.field("nosEffect", &NosEffect::nosEffect)
        .field("nosSoundSource", &NosEffect::nosSoundSource)
        .field("nosSoundClip", &NosEffect::nosSoundClip)
        .op("StartEffect", &NosEffect::StartEffect)
        .op("EndEffect", &NosEffect::EndEffect);
}
