/*
 * Plays one named clip at a time on its own object. Play stores an index into `clips` and resets
 * the clock; Update advances that clock and has the clip pose the transform from the base pose
 * taken in Awake. Since that base stays fixed, replaying a clip doesn't make the object drift.
 */
#include "platform/components/tween/animation.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine::tween {

// `speed` acts on the playing clip, or on the one named by `clip` when nothing plays. Writing
// `isPlaying` or `playingClip` has no effect, as their setters are empty.
KICKSTAND_COMPONENT(Animation) {
    c.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .property<bool>("isPlaying", [](const Animation& a) { return a.isPlaying(); }, [](Animation&, bool) {})
        .property<std::string>(
            "playingClip", [](const Animation& a) { return a.playingClip(); }, [](Animation&, std::string) {})
        .property<float>(
            "speed", [](const Animation& a) { return a.speedOf(a.playingClip().empty() ? a.clip : a.playingClip()); },
            [](Animation& a, float s) { a.setSpeed(a.playingClip().empty() ? a.clip : a.playingClip(), s); })
        .opFn("Play", OpArgType::String, [](Animation& a, const OpArg& arg) { a.Play(std::get<std::string>(arg)); })
        .op("Stop", &Animation::Stop);
}

int Animation::indexOf(const std::string& name) const {
    // With duplicate names the first clip wins.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animation::Awake() {
    basePosition_ = transform().localPosition;
    baseRotation_ = transform().localRotation;
}

void Animation::Start() {
    // A clip that was started before Start ran is kept.
    if (playAutomatically && !clip.empty() && playing_ < 0) Play(clip);
}

bool Animation::Play(const std::string& name) {
    const int i = indexOf(name);
    if (i < 0) {
        log().debug("Animation on " + gameObject().path() + ": no clip \"" + name + "\"");
        return false;
    }
    playing_ = i;
    time_ = 0;
    return true;
}

void Animation::Stop() { playing_ = -1; }

void Animation::setSpeed(const std::string& name, float speed) {
    if (indexOf(name) < 0) {
        log().debug("Animation on " + gameObject().path() + ": no clip \"" + name + "\" to set the speed of");
        return;
    }
    speeds_[name] = speed;
}

float Animation::speedOf(const std::string& name) const {
    auto it = speeds_.find(name);
    return it == speeds_.end() ? 1.0f : it->second;
}

std::string Animation::playingClip() const {
    return playing_ >= 0 && playing_ < static_cast<int>(clips.size()) ? clips[playing_].name : std::string();
}

void Animation::Update() {
    // `clips` is public and may shrink while an index is held, so the index is checked again
    // before use.
    if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) return;
    const AnimationClipData& c = clips[playing_];
    // Speed scales the clock: a 2 s clip at speed 0.5 takes 4 s.
    time_ += static_cast<double>(engine().time().deltaTime()) * speedOf(c.name);
    c.apply(transform(), basePosition_, baseRotation_, c.phaseAt(time_));
    // Tested after the pose is set, so a clip that runs out still shows its final pose.
    if (c.endedAt(time_)) playing_ = -1;
}

}  // namespace engine::tween
