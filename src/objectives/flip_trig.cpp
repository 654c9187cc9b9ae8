/*
 * Runs one flip of the bike from entry to landing. A Player collider entering switches the
 * controller off, starts the tween on the body and plays the jump sound; the tween's completion
 * callback then calls MakeRigidBodyKinematic, which undoes what the entry set on the bike and the
 * camera. The references used on the way come from the level controller through FindPlayer, so an
 * entry while bikeBody is still empty is ignored.
 */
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
    // The method is looked up by name, so this string has to match the op registered at the end of
    // the file.
    Invoke("FindPlayer", 0.2f);
}

void FlipTrig::FindPlayer() {
    NEED(gameControllerScript);
    GameControllerScript* level = gameControllerScript.get();
    engine::GameObject* player = level->playerRef.get();
    bike = player ? player->getComponent<BikeController>() : nullptr;
    if (engine::GameObject* rig = level->cameraObj.get()) bikeCam = rig->getComponentInChildren<BikeCamera>(true);
    bikeBody = bike ? &bike->gameObject() : nullptr;
    jumpAudioSouce = player ? player->getComponent<engine::AudioSource>() : nullptr;
}

engine::Vector3 FlipTrig::turnToAdd() const {
    // flipsCounts = 2 gives (720, 0, 0), and -1 gives one turn the other way; with isV3 the count
    // is not used.
    return isV3 ? flipDim : engine::Vector3{static_cast<float>(flipsCounts) * 360.0f, 0, 0};
}

void FlipTrig::OnTriggerEnter(engine::Collider& other) {
    if (!objectives::hasTag(other, "Player")) return;
    // Tested before the action camera is shown, so an ignored entry leaves the view alone.
    NEED_OPTIONAL(bikeBody);  // the bike is not known yet
    if (isCameraActionRequired) SET_ACTIVE(CameraAction, true);
    NEED(bike);
    bike->isActive = false;
    engine::GameObject* body = bikeBody.get();
    engine::tween::Options options;
    options.onComplete = [self = engine::Ref<FlipTrig>(this)] {
        // The ramp may be gone by the time the flip ends.
        if (FlipTrig* trig = self.get()) trig->MakeRigidBodyKinematic();
    };
    // speedOfFlips is passed as a duration: 2 makes the flip slower than 1.
    animat = engine::tween::rotateBodyBy(*body, turnToAdd(), speedOfFlips, std::move(options));
    NEED(bikeCam);
    bikeCam->isInFlip = true;
    playAudio();
}

void FlipTrig::MakeRigidBodyKinematic() {
    NEED(bike);
    // Control returns before the camera is checked, so a missing camera cannot leave the rider
    // locked out.
    bike->isActive = true;
    NEED(bikeCam);
    bikeCam->isInFlip = false;
    NEED(bikeBody);
    objectives::BikeBody::freezeRotationXOnly(*bikeBody.get());
}

void FlipTrig::playAudio() {
    // A second entry within the second would store the emptied clip as oldAudioClip and lose the
    // bike's own sound.
    if (callOnce) return;
    NEED(jumpAudioSouce);
    NEED_AT(jumpClips, 0);
    engine::AudioSource* source = jumpAudioSouce.get();
    // Set only once the source and the clip are known to exist, so a failed check does not block a
    // later attempt.
    callOnce = true;
    oldAudioClip = source->clip;
    source->clip = nullptr;
    source->PlayOneShot(jumpClips[0]);
    Invoke("enableSound", 1);
}

void FlipTrig::enableSound() {
    callOnce = false;
    NEED(jumpAudioSouce);
    // The clip must be back before Play, which would otherwise start with none.
    jumpAudioSouce->clip = oldAudioClip;
    jumpAudioSouce->Play();
}

void FlipTrig::invokeEvent() { objectives::raise(*this, jumpEvent); }

// animat is exposed as a bool that tells whether the tween runs; writes to it are dropped.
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
