/*
 * Checks that an engine without a scene can run one frame.
 */
#include <gtest/gtest.h>
#include "platform/engine/engine.h"
TEST(Smoke, Builds) { engine::Engine e; e.frame(0.016f); }
