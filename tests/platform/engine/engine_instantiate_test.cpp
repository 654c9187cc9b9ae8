// Instantiate: deep copies of templates and live objects, with references inside the copy remapped
// to the copy and references outside left alone.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/components/ui/button.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;
using Lines = std::vector<std::string>;

// Copies are made from a template that mixes both kinds of reference: "@Bike" paths lead into the
// template itself, "/World" leads to an object in the scene. Each test calls instantiate on the
// template or on a live copy, then compares the fields, references and journal of the copy with
// those of its source. Rider and Bike refer to each other, Hat is inactive and Wheel's marker is
// disabled, so the copy has to carry over links in both directions as well as the two kinds of
// switched-off state.
const char* kScene = R"({
  "templates": [
    {"name": "Bike", "tag": "Player", "layer": 3, "scale": [2, 2, 2],
     "components": [{"class": "TestRecorder", "label": "Bike", "number": 5, "vec": [1, 2, 3],
                     "target": "@Bike/Rider", "peer": "@Bike/Rider", "targets": ["@Bike", "/World", "@Bike/Rider/Hat"]},
                    {"class": "Button", "onClick": [{"target": "@Bike/Rider:TestRecorder", "call": "Ping"},
                                                    {"target": "/World:TestRecorder", "call": "Pong"}]}],
     "children": [
       {"name": "Rider", "position": [0, 1, 0],
        "components": [{"class": "TestRecorder", "label": "Rider", "peer": "@Bike", "target": "/World"}],
        "children": [{"name": "Hat", "active": false, "components": [{"class": "TestRecorder", "label": "Hat"}]}]},
       {"name": "Wheel", "components": [{"class": "TestMarker", "id": 4, "enabled": false}]}]}],
  "objects": [{"name": "World", "components": [{"class": "TestRecorder", "label": "World"}]}]})";

class InstantiateTest : public EngineTest {
protected:
    void SetUp() override {
        load(kScene);
        // The template is fetched by name from the resources because it is not a live object of
        // the scene.
        templ = eng.resources().load("Bike");
        ASSERT_NE(templ, nullptr);
        // World gets its Start in this frame and the clear drops its lines, so a later Start or
        // Awake in the journal comes from a copy.
        frames(1);
        journal().clear();
    }
    engine::GameObject* templ = nullptr;
};

TEST_F(InstantiateTest, CopiesTheWholeTreeWithFieldValuesAtTheGivenPose) {
    engine::Quaternion rot = engine::Quaternion::euler(0, 90, 0);
    engine::GameObject* copy = eng.instantiate(templ, {10, 0, 5}, rot);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isLive());
    // The copy's name gains "(Clone)", while templateName keeps the name of the source.
    EXPECT_EQ(copy->name, "Bike(Clone)");
    EXPECT_EQ(copy->templateName(), "Bike");
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 3);
    // The given pose replaces the position and rotation of the root alone: the scale stays the
    // template's, and Rider below keeps its local position.
    EXPECT_EQ(copy->transform().position(), engine::Vector3(10, 0, 5));
    // Rotations are compared by the angle between them with a small tolerance, as floating-point
    // results need not be equal bit by bit.
    EXPECT_LT(engine::Quaternion::angle(copy->transform().rotation(), rot), 1e-3f);
    EXPECT_EQ(copy->transform().localScale, engine::Vector3(2, 2, 2));
    ASSERT_EQ(copy->transform().childCount(), 2);
    engine::GameObject& rider = copy->transform().getChild(0)->gameObject();
    EXPECT_EQ(rider.name, "Rider");
    EXPECT_EQ(rider.transform().localPosition, engine::Vector3(0, 1, 0));
    engine::Transform* hat = copy->transform().find("Rider/Hat");
    ASSERT_NE(hat, nullptr);
    // The copy keeps Hat's inactive flag, and the path search on a transform still reaches it.
    EXPECT_FALSE(hat->gameObject().activeSelf());
    TestMarker* wheel = copy->transform().find("Wheel")->gameObject().getComponent<TestMarker>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->id, 4);
    EXPECT_FALSE(wheel->enabled());
    TestRecorder* bike = copy->getComponent<TestRecorder>();
    EXPECT_EQ(bike->number, 5);
    EXPECT_EQ(bike->vec, engine::Vector3(1, 2, 3));
    EXPECT_EQ(eng.find("Bike(Clone)/Rider"), &rider);
}

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointAtTheCopyAndOthersStay) {
    engine::GameObject* copy = eng.instantiate(templ, {0, 0, 0}, engine::Quaternion::identity());
    engine::GameObject& rider = copy->transform().find("Rider")->gameObject();
    engine::GameObject& world = obj("World");
    TestRecorder* bike = copy->getComponent<TestRecorder>();
    EXPECT_EQ(bike->target.get(), &rider);
    // The file gives an object path for peer, but the field holds a component, so the copy must
    // map to the recorder on its own Rider.
    EXPECT_EQ(bike->peer.get(), rider.getComponent<TestRecorder>());
    // A single list mixes both kinds: entries 0 and 2 move to the copy, and entry 1 stays on
    // World. Remapping is decided per entry, not per field.
    ASSERT_EQ(bike->targets.size(), 3u);
    EXPECT_EQ(bike->targets[0].get(), copy);
    EXPECT_EQ(bike->targets[1].get(), &world);
    EXPECT_EQ(bike->targets[2].get(), &copy->transform().find("Rider/Hat")->gameObject());
    // Bike and Rider point at each other, so whichever is copied first refers to one that has no
    // copy yet. The remapping has to cope with links in both directions.
    EXPECT_EQ(rider.getComponent<TestRecorder>()->peer.get(), bike);
    EXPECT_EQ(rider.getComponent<TestRecorder>()->target.get(), &world);

    engine::Button* button = copy->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The click runs the calls in file order, first the one aimed inside the tree, then the one
    // aimed at World.
    ASSERT_TRUE(button->click());
    EXPECT_EQ(journal().only({"Ping", "Pong"}), (Lines{"Rider.Ping", "World.Pong"}));
}

TEST_F(InstantiateTest, TheTemplateStaysUntouched) {
    TestRecorder* tr = templ->getComponent<TestRecorder>();
    engine::GameObject* copy = eng.instantiate(templ, {1, 1, 1}, engine::Quaternion::identity());
    copy->getComponent<TestRecorder>()->number = 99;
    copy->transform().find("Rider")->gameObject().name = "Changed";
    // The changes above and this destroy are all aimed at the copy. It still goes through the
    // first of the two frames and is removed at its end, which gives exactly one Update.
    eng.destroy(copy);
    frames(2);
    EXPECT_EQ(tr->number, 5);
    EXPECT_EQ(templ->name, "Bike");
    EXPECT_FALSE(templ->isLive());
    EXPECT_NE(templ->transform().find("Rider"), nullptr);
    EXPECT_EQ(tr->target.get(), &templ->transform().find("Rider")->gameObject());
    // The template's recorder must not be drawn into the loop. It shares the label "Bike" with the
    // copy, so if it were, the counts below would exceed 1.
    EXPECT_FALSE(tr->hasStarted());
    EXPECT_EQ(templ->transform().position(), engine::Vector3(0, 0, 0));
    // Only the copy took part in the frames.
    EXPECT_EQ(journal().count("Bike.Awake"), 1);
    EXPECT_EQ(journal().count("Bike.Update"), 1);
    EXPECT_EQ(journal().count("Bike.OnDestroy"), 1);
}

TEST_F(InstantiateTest, TheCopyAwakesLikeANewObjectAndInactivePartsWait) {
    eng.instantiate(templ, {0, 0, 0}, engine::Quaternion::identity());
    // These calls happen inside instantiate, parent before child. Hat is inactive and adds no
    // line; Start waits for the next frame.
    EXPECT_EQ(journal().all(), (Lines{"Bike.Awake", "Bike.OnEnable", "Rider.Awake", "Rider.OnEnable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal().only({"Start"}), (Lines{"Bike.Start", "Rider.Start"}));
}

TEST_F(InstantiateTest, CopyingALiveObjectCopiesItsCurrentStateButNotItsLifecycle) {
    engine::GameObject* first = eng.instantiate(templ, {0, 0, 0}, engine::Quaternion::identity());
    frames(1);
    // 42 differs from the template's 5, so the check below proves that the live object was copied
    // and not the template behind it.
    first->getComponent<TestRecorder>()->number = 42;
    // The call is still pending when the copy is made. Pending calls, like the started state,
    // belong to the original and are not carried over.
    first->getComponent<TestRecorder>()->Invoke("Ping", 0.5f);
    journal().clear();
    engine::GameObject* second = eng.instantiate(first);
    ASSERT_NE(second, nullptr);
    // The suffix is added to the current name, so it appears twice, while templateName still leads
    // back to the template.
    EXPECT_EQ(second->name, "Bike(Clone)(Clone)");
    EXPECT_EQ(second->templateName(), "Bike");
    TestRecorder* r = second->getComponent<TestRecorder>();
    EXPECT_EQ(r->number, 42);
    EXPECT_FALSE(r->hasStarted());
    EXPECT_FALSE(r->IsInvoking("Ping"));
    // The target of the first copy was its own Rider; here it must be the second's, so remapping
    // works the same for live sources.
    EXPECT_EQ(r->target.get(), &second->transform().find("Rider")->gameObject());
    // The journal was cleared after the first copy awoke, so this one line is the second copy's
    // own Awake.
    EXPECT_EQ(journal().count("Bike.Awake"), 1);
}

TEST_F(InstantiateTest, UnderAParentTheCopyKeepsItsLocalPoseAndJoinsTheParentsScene) {
    engine::GameObject& world = obj("World");
    // The parent is moved away from the origin to tell local from world pose: the template's local
    // (0, 0, 0) under it gives the world position (100, 0, 0).
    world.transform().setLocalPosition({100, 0, 0});
    engine::GameObject* copy = eng.instantiate(templ, &world.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &world.transform());
    EXPECT_EQ(copy->transform().position(), engine::Vector3(100, 0, 0));
    EXPECT_EQ(copy->sceneIndex(), world.sceneIndex());
    EXPECT_EQ(eng.find("World/Bike(Clone)/Rider"), &copy->transform().find("Rider")->gameObject());
}

TEST_F(InstantiateTest, UnderAnInactiveParentTheCopyDoesNotAwake) {
    engine::GameObject& world = obj("World");
    // Activity comes from the parent as well: the copy's own flag is on, but its Awake is held
    // back until World is switched on.
    world.setActive(false);
    journal().clear();
    engine::GameObject* copy = eng.instantiate(templ, &world.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_TRUE(journal().all().empty());
    world.setActive(true);
    EXPECT_EQ(journal().count("Bike.Awake"), 1);
}

// Each of the three overloads must handle a null source by itself, returning null and logging one
// error, which makes three lines.
TEST_F(InstantiateTest, AMissingSourceLogsAndReturnsNothing) {
    EXPECT_EQ(eng.instantiate(nullptr), nullptr);
    EXPECT_EQ(eng.instantiate(nullptr, {0, 0, 0}, engine::Quaternion::identity()), nullptr);
    EXPECT_EQ(eng.instantiate(nullptr, &obj("World").transform()), nullptr);
    EXPECT_EQ(logCount(engine::LogLevel::Error, "Instantiate"), 3);
}

}  // namespace
