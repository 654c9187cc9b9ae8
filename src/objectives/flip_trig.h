#pragma once
// A flip ramp: when the bike rides in, the rider's control is suspended and the bike's body is turned
// through whole flips (or any given turn) by a tween; when the tween ends, control comes back and the
// body's rotation about x stays frozen. A jump sound plays over the bike's own sound for a second, and
// an action camera may show the flip.

#include <vector>

#include "platform/components/tween/tweener.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/services/audio_clip.h"
#include "platform/components/ui/button.h"

namespace engine {
class AudioSource;
}
class BikeController;
class BikeCamera;
class GameControllerScript;

class FlipTrig : public engine::Component {
public:
    engine::Ref<BikeController> bike;           ///< on the level controller's playerRef, 0.2 s after Start
    engine::Ref<engine::GameObject> bikeBody;   ///< the object of the bike's rigid body
    engine::Ref<BikeCamera> bikeCam;            ///< on the level controller's cameraObj
    bool isCameraActionRequired = false;
    engine::Ref<engine::GameObject> CameraAction;  ///< the action camera, shown when a flip starts
    engine::tween::TweenHandle animat;          ///< the running flip (not saved in scenes)
    float speedOfFlips = 1;                     ///< seconds of the flip
    int flipsCounts = 1;                        ///< whole turns about x, unless isV3
    bool isV3 = false;
    engine::Vector3 flipDim{};                  ///< degrees to add about x, y, z when isV3
    engine::Ref<engine::AudioSource> jumpAudioSouce;  ///< the bike's audio source
    std::vector<engine::AudioClipRef> jumpClips;      ///< element 0 is the jump sound
    bool callOnce = false;                      ///< the jump sound is playing (1 s)
    engine::AudioClipRef oldAudioClip;          ///< the bike's own clip, put back after the jump sound
    std::vector<engine::ButtonBinding> jumpEvent;
    engine::Ref<GameControllerScript> gameControllerScript;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void FindPlayer();
    /// The end of the flip: control back, the camera follows again, rotation about x frozen.
    void MakeRigidBodyKinematic();
    void playAudio();
    void enableSound();
    void invokeEvent();

    /// The turn a flip adds: flipDim with isV3, else flipsCounts whole turns about x.
    engine::Vector3 turnToAdd() const;

};
