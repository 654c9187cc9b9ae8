#pragma once
// A tween set up in the scene: moves, turns or scales its own object from the local pose it woke with
// to an end value over `duration`, when asked to play (or from the first frame with `autoPlay`).
// Playing forward runs towards the end and stops there; playing backwards runs towards the start.

#include "platform/components/tween/ease.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine::tween {

class TweenAnimation : public Component {
public:
    /// Values of animationType (an int in scene files).
    static constexpr int kLocalMove = 0, kLocalRotate = 1, kScale = 2;

    int animationType = kLocalMove;
    /// The end: a local position, local Euler angles or a scale; an offset from the start when isRelative.
    Vector3 endValueV3{};
    bool isRelative = true;
    float duration = 1;  ///< seconds
    int easeType = static_cast<int>(kDefaultEase);
    bool autoPlay = false;

    /// Runs towards the end from where the tween stands now; nothing once it is there.
    void PlayForward();
    /// Runs back towards the start.
    void PlayBackwards();
    /// Back to the start at once, stopped.
    void Rewind();
    /// From the start towards the end again.
    void Restart();

    bool isPlaying() const { return direction_ != 0; }
    /// 0 at the start .. 1 at the end.
    float progress() const { return progress_; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void apply();
    int direction_ = 0;  // +1 forward, -1 backwards, 0 stopped
    float progress_ = 0;
    Vector3 startPosition_{}, startScale_{1, 1, 1};
    Quaternion startRotation_{};
};

}  // namespace engine::tween
