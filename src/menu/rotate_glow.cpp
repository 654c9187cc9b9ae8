/*
 * Adds a small step to a texture offset on each update and writes it to the material, if one is
 * set. Start resets rates and offset, so scene values for them do not last.
 */
#include "menu/rotate_glow.h"

#include "platform/engine/engine.h"
#include "platform/engine/material.h"
#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(RotateGlow) {
    c.field("mat", &RotateGlow::mat)
        .field("rate_x", &RotateGlow::rate_x)
        .field("rate_y", &RotateGlow::rate_y)
        .field("val_x", &RotateGlow::val_x)
        .field("val_y", &RotateGlow::val_y);
}

void RotateGlow::Start() {
    // The scene's rates are replaced: every glow drifts at the same speed.
    rate_x = 1;
    rate_y = 1;
    val_x = 0;
    val_y = 0;
    if (!mat) log().debug("RotateGlow on " + gameObject().path() + ": no material; the offset is kept but not shown");
}

void RotateGlow::Update() {
    const float dt = engine().time().deltaTime();
    // Scaling by frame time keeps the speed independent of frame rate: a 0.02 s frame adds 0.002.
    val_x += rate_x * dt * 0.1f;
    val_y += rate_y * dt * 0.1f;
    if (mat) mat->mainTextureOffset = {val_x, val_y};
}
