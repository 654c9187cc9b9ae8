/*
 * Registers the class by name, with no fields or operations.
 */
#include "menu/cs_animation_play.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(csAnimationPlay) {}
