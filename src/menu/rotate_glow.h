#pragma once
// A glow texture that drifts: the material's main texture offset moves 0.1 texture widths per second
// along both axes.

#include "platform/engine/component.h"
#include "platform/engine/engine_fwd.h"

class RotateGlow : public engine::Component {
public:
    /// The glow material. The engine has no renderer component yet, so the scene names the material the
    /// object draws with; it is shared with every other user of that material.
    engine::MaterialRef mat;
    float rate_x = 0;  ///< scroll rate per axis; set to 1 on the first frame
    float rate_y = 0;
    float val_x = 0;  ///< current texture offset (not wrapped)
    float val_y = 0;

    void Start() override;
    void Update() override;
};
