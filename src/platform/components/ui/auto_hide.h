#pragma once
// A message that hides itself: each time its object is shown, it counts game time and deactivates the
// object after `seconds`. A paused game (time scale 0) holds it; a panel above it hidden and shown again
// carries the count on rather than starting it afresh.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace engine {

class AutoHide : public Component {
public:
    float seconds = 2.5f;

    void OnEnable() override {
        if (!hiddenByParent_) shownFor_ = 0;
        hiddenByParent_ = false;
    }
    void OnDisable() override { hiddenByParent_ = gameObject().activeSelf(); }
    void Update() override;

private:
    float shownFor_ = 0;
    bool hiddenByParent_ = false;
};

}  // namespace engine
