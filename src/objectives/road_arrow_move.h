#pragma once
// A road arrow whose texture scrolls along the road: the material's main texture offset runs back by
// `scrollspeed` texture widths per second of game time.

#include "platform/engine/component.h"
#include "platform/engine/engine_fwd.h"

class RoadArrowMove : public engine::Component {
public:
    float scrollspeed = 0.5f;
    /// The renderer on this object: its first component with a "material" field, taken in Start.
    engine::Ref<engine::Component> rend;

    void Start() override;
    void Update() override;

private:
    engine::MaterialRef material_;  // the renderer's material, resolved in Start
};
