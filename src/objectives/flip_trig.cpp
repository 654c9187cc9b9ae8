#include "objectives/flip_trig.h"

#include "level/game_controller_script.h"
#include "objectives/bike_body.h"
#include "objectives/objective_util.h"
#include "platform/components/audio/audio_source.h"
#include "platform/components/kits/bike_camera.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/engine/engine.h"

void FlipTrig::Start() {
    gameControllerScript = engine().findObjectOfType<GameControllerScript>();
    Invoke("FindPlayer", 0.2f);
}

void FlipTrig::FindPlayer() {
    GameControllerScript* level = gameControllerScript.get();
    if (!level) return;
    engine::GameObject* player = level->playerRef.get();
    bike = player ? player->getComponent<BikeController>() : nullptr;
    if (engine::GameObject* rig = level->cameraObj.get()) bikeCam = rig->getComponentInChildren<BikeCamera>(true);
    bikeBody = bike ? &bike->gameObject() : nullptr;
    jumpAudioSouce = player ? player->getComponent<engine::AudioSource>() : nullptr;
}

engine::Vector3 FlipTrig::turnToAdd() const {
    return isV3 ? flipDim : engine::Vector3{static_cast<float>(flipsCounts) * 360.0f, 0, 0};
}

void FlipTrig::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    engine::GameObject* body = bikeBody.get();
    if (!body) return;  // the bike is not known yet
    if (isCameraActionRequired) objectives::setActive(CameraAction, true);
    if (BikeController* b = bike.get()) b->isActive = false;
    engine::tween::Options options;
    options.onComplete = [self = engine::Ref<FlipTrig>(this)] {
        // The ramp may be gone by the time the flip ends.
        if (FlipTrig* trig = self.get()) trig->MakeRigidBodyKinematic();
    };
    animat = engine::tween::rotateBodyBy(*body, turnToAdd(), speedOfFlips, std::move(options));
    if (BikeCamera* cam = bikeCam.get()) cam->isInFlip = true;
    playAudio();
}

void FlipTrig::MakeRigidBodyKinematic() {
    if (BikeController* b = bike.get()) b->isActive = true;
    if (BikeCamera* cam = bikeCam.get()) cam->isInFlip = false;
    if (engine::GameObject* body = bikeBody.get()) objectives::BikeBody::freezeRotationXOnly(*body);
}

void FlipTrig::playAudio() {
    if (callOnce) return;
    engine::AudioSource* source = jumpAudioSouce.get();
    if (!source) return;
    if (jumpClips.empty() || !jumpClips[0]) {
        objectives::warnOnce(*this, warnedClips_, "jumpClips has no jump sound at element 0");
        return;
    }
    callOnce = true;
    oldAudioClip = source->clip;
    source->clip = nullptr;
    source->PlayOneShot(jumpClips[0]);
    Invoke("enableSound", 1);
}

void FlipTrig::enableSound() {
    callOnce = false;
    if (engine::AudioSource* source = jumpAudioSouce.get()) {
        source->clip = oldAudioClip;
        source->Play();
    }
}

void FlipTrig::invokeEvent() { objectives::raise(*this, jumpEvent); }

KICKSTAND_COMPONENT(FlipTrig) {
    c.field("bike", &FlipTrig::bike)
        .field("bikeBody", &FlipTrig::bikeBody)
        .field("bikeCam", &FlipTrig::bikeCam)
        .field("isCameraActionRequired", &FlipTrig::isCameraActionRequired)
        .field("CameraAction", &FlipTrig::CameraAction)
        .property<bool>("animat", [](const FlipTrig& f) { return f.animat.isRunning(); }, [](FlipTrig&, bool) {})
        .field("speedOfFlips", &FlipTrig::speedOfFlips)
        .field("flipsCounts", &FlipTrig::flipsCounts)
        .field("isV3", &FlipTrig::isV3)
        .field("flipDim", &FlipTrig::flipDim)
        .field("jumpAudioSouce", &FlipTrig::jumpAudioSouce)
        .field("jumpClips", &FlipTrig::jumpClips)
        .field("callOnce", &FlipTrig::callOnce)
        .field("oldAudioClip", &FlipTrig::oldAudioClip)
        .field("jumpEvent", &FlipTrig::jumpEvent)
        .field("gameControllerScript", &FlipTrig::gameControllerScript)
        .op("FindPlayer", &FlipTrig::FindPlayer)
        .op("MakeRigidBodyKinematic", &FlipTrig::MakeRigidBodyKinematic)
        .op("playAudio", &FlipTrig::playAudio)
        .op("enableSound", &FlipTrig::enableSound)
        .op("invokeEvent", &FlipTrig::invokeEvent);
}
