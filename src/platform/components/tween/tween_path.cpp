/*
 * Moves an object in world space along straight legs from its waking position through the way
 * points. Update steps `progress_` in the direction set by the play methods, and apply eases it
 * and asks pointAt for the matching place. Measuring by length, not by way point, keeps the speed
 * even over long and short legs.
 */
#include "platform/components/tween/tween_path.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine::tween {

KICKSTAND_COMPONENT(TweenPath) {
    c.field("wayPoints", &TweenPath::wayPoints)
        .field("duration", &TweenPath::duration)
        .field("easeType", &TweenPath::easeType)
        .field("orientToPath", &TweenPath::orientToPath)
        .field("autoPlay", &TweenPath::autoPlay)
        .property<bool>("isPlaying", [](const TweenPath& t) { return t.isPlaying(); }, [](TweenPath&, bool) {})
        .property<float>("progress", [](const TweenPath& t) { return t.progress(); }, [](TweenPath&, float) {})
        .op("PlayForward", &TweenPath::PlayForward)
        .op("PlayBackwards", &TweenPath::PlayBackwards)
        .op("Rewind", &TweenPath::Rewind);
}

void TweenPath::Awake() { start_ = transform().position(); }

void TweenPath::Start() {
    if (autoPlay) PlayForward();
}

void TweenPath::PlayForward() {
    // An empty path never starts, so the object isn't held at its start.
    if (progress_ < 1 && !wayPoints.empty()) direction_ = 1;
}

void TweenPath::PlayBackwards() {
    if (progress_ > 0) direction_ = -1;
}

void TweenPath::Rewind() {
    direction_ = 0;
    progress_ = 0;
    apply();
}

// The first pass sums the legs, the second walks them until the distance is used up. With legs of
// 3 and 1, share 0.5 leaves 2 to go, which is two thirds along the first leg.
Vector3 TweenPath::pointAt(float share) const {
    if (wayPoints.empty()) return start_;
    float total = 0;
    Vector3 prev = start_;
    for (const Vector3& p : wayPoints) {
        total += Vector3::distance(prev, p);
        prev = p;
    }
    // Every way point coincides with the start, so there is no length to share out.
    if (total <= 0) return wayPoints.back();
    float left = mathf::clamp01(share) * total;
    prev = start_;
    for (const Vector3& p : wayPoints) {
        const float leg = Vector3::distance(prev, p);
        // Legs of zero length, from repeated points, are skipped to avoid dividing by zero.
        if (left <= leg && leg > 0) return Vector3::lerp(prev, p, left / leg);
        left -= leg;
        prev = p;
    }
    // Reached when rounding leaves a tiny remainder after the last leg.
    return wayPoints.back();
}

void TweenPath::apply() {
    const Ease ease = easeType >= 0 && easeType <= static_cast<int>(Ease::InOutQuad) ? static_cast<Ease>(easeType)
                                                                                     : Ease::Linear;
    const Vector3 before = transform().position();
    const Vector3 at = pointAt(evaluate(ease, progress_));
    transform().setPosition(at);
    // Negated when running backwards, so the object keeps facing the path's forward direction and
    // backs up along it.
    const Vector3 heading = (at - before) * static_cast<float>(direction_ < 0 ? -1 : 1);
    // With almost no movement there is no direction to face, so the rotation is left alone.
    if (orientToPath && heading.sqrMagnitude() > 1e-12f) transform().setRotation(Quaternion::lookRotation(heading));
}

void TweenPath::Update() {
    if (direction_ == 0) return;
    const float step = duration > 0 ? engine().time().deltaTime() / duration : 1.0f;
    progress_ = mathf::clamp01(progress_ + step * static_cast<float>(direction_));
    apply();
    if (progress_ >= 1 || progress_ <= 0) direction_ = 0;
}

}  // namespace engine::tween
