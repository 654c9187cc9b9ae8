#pragma once
// A gate: the rider's arrival enables the animators of both wings, which then swing open.

#include "platform/engine/component.h"

class GateOpened : public engine::Component {
public:
    engine::Ref<engine::GameObject> RightAnimator, LeftAnimator;  ///< wings with a disabled Animator each

    void OnTriggerEnter(engine::Collider& other) override;
};
