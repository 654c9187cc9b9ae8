// The unit-test program: registers what the game registers, then the classes only tests use, then
// runs the tests.

#include <gtest/gtest.h>

#include "platform/engine/registry.h"
#include "registration.h"

KICKSTAND_DECLARE_COMPONENT(TestRecorder);
KICKSTAND_DECLARE_COMPONENT(TestRecorderChild);
KICKSTAND_DECLARE_COMPONENT(TestMarker);
KICKSTAND_DECLARE_COMPONENT(RunnerProbe);    // app/scenario_runner_test.cpp
KICKSTAND_DECLARE_COMPONENT(PlainService);   // core/singleton_test.cpp
KICKSTAND_DECLARE_COMPONENT(PrefabService);  // core/singleton_test.cpp

int main(int argc, char** argv) {
    registerKickstand();
    engine::Registry& registry = engine::Registry::global();
    KICKSTAND_ADD_COMPONENT(registry, TestRecorder);
    KICKSTAND_ADD_COMPONENT(registry, TestRecorderChild);
    KICKSTAND_ADD_COMPONENT(registry, TestMarker);
    KICKSTAND_ADD_COMPONENT(registry, RunnerProbe);
    KICKSTAND_ADD_COMPONENT(registry, PlainService);
    KICKSTAND_ADD_COMPONENT(registry, PrefabService);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
