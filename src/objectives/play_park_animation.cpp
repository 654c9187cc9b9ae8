/*
 * Start passes this component to playUpDown, which works on its object.
 */
#include "objectives/play_park_animation.h"

#include "objectives/objective_util.h"
#include "platform/engine/registry.h"

void PlayParkAnimation::Start() { objectives::playUpDown(*this); }

KICKSTAND_COMPONENT(PlayParkAnimation) {}
