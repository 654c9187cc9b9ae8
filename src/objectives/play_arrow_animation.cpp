/*
 * Start hands the component to playUpDown; nothing runs per frame afterwards.
 */
#include "objectives/play_arrow_animation.h"

#include "objectives/objective_util.h"
#include "platform/engine/registry.h"

void PlayArrowAnimation::Start() { objectives::playUpDown(*this); }

KICKSTAND_COMPONENT(PlayArrowAnimation) {}
