/*
 * Registers the colour list under the name TheColors.
 */
#include "menu/color_options.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(ColorOptions) { c.field("TheColors", &ColorOptions::TheColors); }
