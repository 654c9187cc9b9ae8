/*
 * Registers a component with an empty field list, having no data.
 */
#include "menu/test_compression.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(TestCompression) {}
