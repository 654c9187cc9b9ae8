#pragma once
// The finale zone: the finale camera takes over and four effects light up one after the other, a
// second apart, each with a sound; a second after the last the level is cleared.

#include "platform/engine/component.h"

namespace engine {
class AudioSource;
}
class GameControllerScript;

class GameCompleteFinalDestination : public engine::Component {
public:
    engine::Ref<GameControllerScript> GC;  ///< the first level controller, taken in Start
    engine::Ref<engine::GameObject> FinalCamera;
    engine::Ref<engine::GameObject> Fire1, Fire2, Fire3, Fire4;
    engine::Ref<engine::AudioSource> FireSound;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fire2On();
    void Fire3On();
    void Fire4On();
    /// Forwards to the level controller's LevelClear.
    void LevelClear();

private:
    void playSound();
};
