#pragma once
// A push zone: every physics step the bike stays inside, it is pushed along its own forward axis.

#include "platform/engine/component.h"

class Dreskel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Car;  ///< the object tagged "Player", 1 s after Start
    int speed = 0;                        ///< force magnitude, newtons

    void Start() override;
    void Findcar();
    void OnTriggerStay(engine::Collider& other) override;
};
