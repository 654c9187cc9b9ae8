#pragma once
// A nitro effect shown with its sound for a given time (started by the scene's effect triggers).

#include "platform/services/audio_clip.h"
#include "platform/engine/component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

class NosEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> nosEffect;
    engine::Ref<engine::AudioSource> nosSoundSource;
    engine::AudioClipRef nosSoundClip;

    /// Shows the effect, plays the clip and hides the effect after `timeReq` seconds of game time.
    void StartEffect(float timeReq);
    /// Hides the effect (the sound plays on).
    void EndEffect();
};
