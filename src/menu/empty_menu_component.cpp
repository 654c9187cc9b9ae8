/*
 * Registers the class by name, with no fields or operations.
 */
#include "menu/empty_menu_component.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(TestCompression) {}
