/*
 * Registers the class by name, with no fields or operations.
 */
#include "menu/fake_scroll_bar.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(fakeScrollBar) {}
