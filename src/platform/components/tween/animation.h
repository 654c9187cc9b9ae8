#pragma once
// A clip player: holds named clips and plays one at a time on its own object, each clip at its own
// playback speed. The clips move the object from the local pose it had when the player woke.

#include <map>
#include <string>
#include <vector>

#include "platform/components/tween/animation_clip_data.h"
#include "platform/engine/component.h"

namespace engine::tween {

class Animation : public Component {
public:
    std::vector<AnimationClipData> clips;
    /// The clip played from the first frame, if any (by name).
    std::string clip;
    bool playAutomatically = false;

    /// Starts clip `name` from its beginning; an unknown name logs one line and changes nothing.
    /// Returns whether it started.
    bool Play(const std::string& name);
    void Stop();
    /// Playback speed of a clip (1 unless set); an unknown name logs one line.
    void setSpeed(const std::string& name, float speed);
    float speedOf(const std::string& name) const;
    bool isPlaying() const { return playing_ >= 0; }
    /// Name of the clip playing, empty when none.
    std::string playingClip() const;
    /// Seconds of clip time played (speed applied).
    double clipTime() const { return time_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int indexOf(const std::string& name) const;
    int playing_ = -1;
    double time_ = 0;
    std::map<std::string, float> speeds_;
    Vector3 basePosition_{};
    Quaternion baseRotation_{};
};

}  // namespace engine::tween
