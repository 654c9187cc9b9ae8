#pragma once
// Makes the navigation agent on this object chase `target`, re-aiming every frame.

#include "platform/components/components_fwd.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class DummyAgent : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;    ///< what to chase, set in the scene
    engine::Ref<engine::NavMeshAgent> agent;  ///< the agent on this object, taken on the first frame

    void Start() override;
    void Update() override;
};
