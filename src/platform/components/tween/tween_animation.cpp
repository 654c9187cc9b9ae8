/*
 * Drives one scene-configured tween from two shared values: `progress_`, the uneased position from
 * 0 to 1, and `direction_`, which Update follows until an end is reached. The play methods only
 * set the direction, while Rewind and Restart also reset the progress and pose the object at once.
 * Poses are computed from the start pose taken in Awake, so that must run before anything is
 * applied.
 */
#include "platform/components/tween/tween_animation.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine::tween {

KICKSTAND_COMPONENT(TweenAnimation) {
    c.field("animationType", &TweenAnimation::animationType)
        .field("endValueV3", &TweenAnimation::endValueV3)
        .field("isRelative", &TweenAnimation::isRelative)
        .field("duration", &TweenAnimation::duration)
        .field("easeType", &TweenAnimation::easeType)
        .field("autoPlay", &TweenAnimation::autoPlay)
        .property<bool>("isPlaying", [](const TweenAnimation& t) { return t.isPlaying(); }, [](TweenAnimation&, bool) {})
        .property<float>("progress", [](const TweenAnimation& t) { return t.progress(); }, [](TweenAnimation&, float) {})
        .op("PlayForward", &TweenAnimation::PlayForward)
        .op("PlayBackwards", &TweenAnimation::PlayBackwards)
        .op("Rewind", &TweenAnimation::Rewind)
        .op("Restart", &TweenAnimation::Restart);
}

void TweenAnimation::Awake() {
    startPosition_ = transform().localPosition;
    startRotation_ = transform().localRotation;
    startScale_ = transform().localScale;
}

void TweenAnimation::Start() {
    if (autoPlay) PlayForward();
}

void TweenAnimation::PlayForward() {
    // Progress is kept, so a call in the middle of a backward run turns it around from where it
    // stands.
    if (progress_ < 1) direction_ = 1;
}

void TweenAnimation::PlayBackwards() {
    if (progress_ > 0) direction_ = -1;
}

void TweenAnimation::Rewind() {
    direction_ = 0;
    progress_ = 0;
    apply();
}

void TweenAnimation::Restart() {
    progress_ = 0;
    direction_ = 1;
    apply();
}

void TweenAnimation::apply() {
    // The range test relies on InOutQuad being the last enumerator; a value outside it uses the
    // default easing.
    const Ease ease = easeType >= 0 && easeType <= static_cast<int>(Ease::InOutQuad) ? static_cast<Ease>(easeType)
                                                                                     : kDefaultEase;
    const float k = evaluate(ease, progress_);
    Transform& t = transform();
    switch (animationType) {
    case kLocalMove: {
        // Starting at y 1 with a relative end of y 4, the end is y 5; OutQuad at progress 0.5
        // gives k 0.75, so y is 4.
        const Vector3 end = isRelative ? startPosition_ + endValueV3 : endValueV3;
        t.setLocalPosition(Vector3::lerp(startPosition_, end, k));
        break;
    }
    case kLocalRotate: {
        // Euler angles swept degree by degree, so a relative 360 is a whole turn.
        const Vector3 from = startRotation_.eulerAngles();
        // An absolute turn interpolates the angles themselves and need not take the short way:
        // from 350 to 10 it passes through 180 at k 0.5.
        t.setLocalRotation(isRelative ? startRotation_ * Quaternion::euler(endValueV3 * k)
                                      : Quaternion::euler(from + (endValueV3 - from) * k));
        break;
    }
    case kScale: {
        const Vector3 end = isRelative ? startScale_ + endValueV3 : endValueV3;
        t.setLocalScale(Vector3::lerp(startScale_, end, k));
        break;
    }
    default: break;  // an unknown type plays nothing
    }
}

void TweenAnimation::Update() {
    if (direction_ == 0) return;
    // At 0.02 s a frame, a duration of 0.5 adds 0.04 per frame; a duration of 0 or less finishes
    // in one step.
    const float step = duration > 0 ? engine().time().deltaTime() / duration : 1.0f;
    progress_ = mathf::clamp01(progress_ + step * static_cast<float>(direction_));
    apply();
    // Clamping makes the ends exact, so these tests hold once an end is reached, after its pose
    // has been set.
    if (progress_ >= 1 || progress_ <= 0) direction_ = 0;
}

}  // namespace engine::tween
