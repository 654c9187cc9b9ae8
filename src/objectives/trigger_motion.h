#pragma once
// A scripted movement: the rider riding through plays a scene tween or a path movement forward.

#include "platform/engine/component.h"

namespace engine::tween {
class TweenAnimation;
class TweenPath;
}  // namespace engine::tween

/// Which of the two a TriggerMotion plays. A fixed int type: a scene value outside the two plays nothing.
enum TypeOfMotion : int { MotionAnim = 0, MotionPath = 1 };

class TriggerMotion : public engine::Component {
public:
    TypeOfMotion _thisType = MotionAnim;
    engine::Ref<engine::tween::TweenAnimation> _animation;
    engine::Ref<engine::tween::TweenPath> _path;

    void OnTriggerEnter(engine::Collider& other) override;
};
