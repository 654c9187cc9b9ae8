#pragma once
// A message volume: the rider's first entry shows the text, the second hides it, and so on.

#include "platform/engine/component.h"

class textActivate : public engine::Component {
public:
    engine::Ref<engine::GameObject> text;
    bool activate = true;  ///< what the next entry does: show (true) or hide

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
