// Trigger and collision events injected between two objects: who hears them, and when nothing happens.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;
using Lines = std::vector<std::string>;

// Zone carries two recorders (both must hear the event) and a trigger collider; Bike a collider.
const char* kPair = R"({"objects": [
  {"name": "Zone", "components": [{"class": "TestRecorder", "label": "Zone1"}, {"class": "TestRecorder", "label": "Zone2"},
                                  {"class": "Collider", "isTrigger": true}]},
  {"name": "Bike", "components": [{"class": "TestRecorder", "label": "Bike"}, {"class": "Collider"}]},
  {"name": "Ghost", "components": [{"class": "TestRecorder", "label": "Ghost"}]}]})";

struct EventCase {
    const char* name;
    void (*setup)(engine::Engine&);
    Lines heard;
};

class EventTest : public EngineTest, public ::testing::WithParamInterface<EventCase> {
  protected:
    void SetUp() override {
        load(kPair);
        frames(1);
        journal().clear();
    }
};

const Lines kBothSides{"Zone1.OnTriggerEnter:Bike", "Zone2.OnTriggerEnter:Bike", "Bike.OnTriggerEnter:Zone"};

TEST_P(EventTest, ReachesEveryComponentOfBothSidesOrNobody) {
    GetParam().setup(eng);
    eng.sendTrigger(obj("Zone"), obj("Bike"), 0);
    EXPECT_EQ(journal().only({"OnTriggerEnter"}), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, EventTest,
    ::testing::Values(
        EventCase{"both_colliders", [](engine::Engine&) {}, kBothSides},
        EventCase{
            "collider_disabled",
            [](engine::Engine& e) { e.find("Bike")->getComponent<engine::Collider>()->setEnabled(false); },
            {}},
        EventCase{"one_recorder_disabled",
                  [](engine::Engine& e) { e.find("Zone")->getComponent<TestRecorder>()->setEnabled(false); },
                  {"Zone2.OnTriggerEnter:Bike", "Bike.OnTriggerEnter:Zone"}},
        EventCase{"object_inactive", [](engine::Engine& e) { e.find("Bike")->setActive(false); }, {}},
        // The first side's callback removes the second side's collider: the second side still hears
        // it (the collider goes at the end of the frame), like a physics step that already found the pair.
        EventCase{"collider_destroyed_meanwhile",
                  [](engine::Engine& e) {
                      e.find("Zone")->getComponent<TestRecorder>()->hooks["OnTriggerEnter"] =
                          [](TestRecorder& self) {
                              self.engine().destroy(
                                  self.engine().find("Bike")->getComponent<engine::Collider>());
                          };
                  },
                  kBothSides}),
    testsupport::CaseName());

class InjectedEventTest : public EngineTest {};

TEST_F(InjectedEventTest, AnObjectWithoutAColliderTakesPartInNoEvent) {
    load(kPair);
    frames(1);
    eng.sendTrigger(obj("Zone"), obj("Ghost"), 0);
    eng.sendCollision(obj("Ghost"), obj("Bike"), 0);
    EXPECT_TRUE(journal().only({"OnTriggerEnter", "OnCollisionEnter"}).empty());
}

TEST_F(InjectedEventTest, CollisionsTellEachSideTheOtherObject) {
    load(kPair);
    frames(1);
    eng.sendCollision(obj("Zone"), obj("Bike"), 0);
    EXPECT_EQ(
        journal().only({"OnCollisionEnter"}),
        (Lines{"Zone1.OnCollisionEnter:Bike", "Zone2.OnCollisionEnter:Bike", "Bike.OnCollisionEnter:Zone"}));
}

}  // namespace
