#pragma once
// A path movement set up in the scene: from where its object woke, through the way points in order,
// over `duration`, at an even speed along the path (eased), when asked to play.

#include <vector>

#include "platform/components/tween/ease.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine::tween {

class TweenPath : public Component {
public:
    std::vector<Vector3> wayPoints;  ///< world positions after the start
    float duration = 1;              ///< seconds for the whole path
    int easeType = static_cast<int>(Ease::Linear);
    bool orientToPath = false;       ///< face along the path while moving
    bool autoPlay = false;

    void PlayForward();
    void PlayBackwards();
    void Rewind();

    bool isPlaying() const { return direction_ != 0; }
    float progress() const { return progress_; }
    /// The point at `share` (0..1) of the path's length.
    Vector3 pointAt(float share) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void apply();
    int direction_ = 0;
    float progress_ = 0;
    Vector3 start_{};
};

}  // namespace engine::tween
