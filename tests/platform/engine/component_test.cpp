// The lifecycle of components: Awake/OnEnable order at load, Start before the first Update, objects
// made during a frame, inactive objects, switching objects and components on and off, components
// added at run time, and the background notice.

#include "platform/engine/component.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;
using Lines = std::vector<std::string>;

// A small scene tree drives the engine here, and its recorders write each callback to the shared
// journal as "label.Callback". Read depth first, the order is A1, A2, the child's AC1, then B1,
// and the expected lists follow it. Tests load or spawn, step the loop with frames(n), and compare
// the journal; clearing it between steps keeps earlier lines out of the next list. Where the
// timing inside a frame matters, a hook placed on a recorder runs test code from within that
// callback.
const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"class": "TestRecorder", "label": "A1"}, {"class": "TestRecorder", "label": "A2"}],
   "children": [{"name": "AC", "components": [{"class": "TestRecorder", "label": "AC1"}]}]},
  {"name": "B", "components": [{"class": "TestRecorder", "label": "B1"}]}]})";

class LifecycleTest : public EngineTest {};

// Awake and OnEnable come as a pair per component, not in two passes: A1.OnEnable precedes
// A2.Awake. Code in an Awake therefore cannot count on later components having awoken. No frame is
// run, so load alone causes these calls.
TEST_F(LifecycleTest, LoadRunsAwakeThenOnEnablePerComponentInFileOrder) {
    load(kTwoObjects);
    EXPECT_EQ(journal().all(), (Lines{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "AC1.Awake",
                                      "AC1.OnEnable", "B1.Awake", "B1.OnEnable"}));
}

TEST_F(LifecycleTest, TheFirstFrameRunsEveryStartBeforeAnyUpdate) {
    load(kTwoObjects);
    journal().clear();
    frames(1);
    EXPECT_EQ(journal().only({"Start", "Update"}), (Lines{"A1.Start", "A2.Start", "AC1.Start", "B1.Start", "A1.Update",
                                                          "A2.Update", "AC1.Update", "B1.Update"}));
    // Without this clear the Start lines of the first frame would still be in the journal, and the
    // check that the second frame repeats none of the one-time callbacks would fail.
    journal().clear();
    frames(1);
    EXPECT_TRUE(journal().only({"Start", "Awake", "OnEnable"}).empty());
}

TEST_F(LifecycleTest, AnObjectMadeDuringUpdateStartsInTheNextFrame) {
    load(kTwoObjects);
    rec("A").hooks["Update"] = [this](TestRecorder& self) {
        // The hook takes itself off, so the second frame does not spawn another "New" and the
        // lists below describe a single object.
        self.hooks.erase("Update");
        spawn("New");
    };
    frames(1);
    // Awake and OnEnable ran inside spawn, but the rest of that frame passes the new object by,
    // LateUpdate and OnGUI included.
    Lines first = journal().of("New");
    EXPECT_EQ(first, (Lines{"New.Awake", "New.OnEnable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal().of("New"), (Lines{"New.Start", "New.Update", "New.LateUpdate", "New.OnGUI"}));
    // and it runs after the objects that were there before
    EXPECT_EQ(journal().only({"Update"}).back(), "New.Update");
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateToALiveObjectAwakesAtOnce) {
    load(kTwoObjects);
    rec("B").hooks["Update"] = [](TestRecorder& self) {
        self.hooks.erase("Update");
        self.gameObject().addComponent<TestRecorder>()->label = "";  // label after Awake: name "B"
    };
    // The first frame gives the added component Awake and OnEnable, the second gives it Start and
    // one round of updates. The scene's own recorder on B is labelled B1, so its lines stay out of
    // this list.
    frames(2);
    EXPECT_EQ(journal().of("B"), (Lines{"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate", "B.OnGUI"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnlyWhenTheyBecomeActive) {
    // Two ways to be inactive: Off by its own flag, with Kid below it inactive through the parent,
    // and Sleeper by its own flag under an active parent.
    load(R"({"objects": [
      {"name": "Off", "active": false, "components": [{"class": "TestRecorder"}],
       "children": [{"name": "Kid", "components": [{"class": "TestRecorder"}]}]},
      {"name": "OffKid", "children": [{"name": "Sleeper", "active": false, "components": [{"class": "TestRecorder"}]}]}]})");
    frames(3);
    EXPECT_TRUE(journal().all().empty());
    // Kid's own flag is still true; activeInHierarchy also needs its ancestors to be active. That
    // is why switching Off on is enough to wake Kid.
    EXPECT_FALSE(obj("Kid").activeInHierarchy());
    EXPECT_TRUE(obj("Kid").activeSelf());

    // Activation runs Awake and OnEnable inside the call, parent before child, while Start waits
    // for the next frame.
    obj("Off").setActive(true);
    EXPECT_EQ(journal().all(), (Lines{"Off.Awake", "Off.OnEnable", "Kid.Awake", "Kid.OnEnable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal().only({"Start"}), (Lines{"Off.Start", "Kid.Start"}));
    EXPECT_TRUE(journal().of("Sleeper").empty());
}

TEST_F(LifecycleTest, SwitchingAnObjectOffAndOnRunsOnlyOnDisableAndOnEnable) {
    load(kTwoObjects);
    frames(1);
    journal().clear();
    // OnDisable runs inside the call and reaches down to AC1. B is outside the tree and adds no
    // line.
    obj("A").setActive(false);
    EXPECT_EQ(journal().all(), (Lines{"A1.OnDisable", "A2.OnDisable", "AC1.OnDisable"}));
    journal().clear();
    frames(2);
    EXPECT_TRUE(journal().of("A1").empty());
    EXPECT_TRUE(journal().of("AC1").empty());
    obj("A").setActive(false);  // already off: nothing
    obj("A").setActive(true);
    // Awake and Start belong to a component's first activation. Coming back brings OnEnable alone,
    // and the frame after it goes straight to Update.
    EXPECT_EQ(journal().only({"OnEnable", "Awake", "Start"}), (Lines{"A1.OnEnable", "A2.OnEnable", "AC1.OnEnable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal().only({"Start"}), Lines{});
    EXPECT_EQ(journal().count("A1.Update"), 1);
}

TEST_F(LifecycleTest, AChildSwitchedOffStaysOffWhenItsParentComesBack) {
    load(kTwoObjects);
    // Order matters: AC's own flag is cleared before its parent goes off. Reactivating A must not
    // write to the flags of its children, or this choice would be lost.
    obj("AC").setActive(false);
    obj("A").setActive(false);
    journal().clear();
    obj("A").setActive(true);
    EXPECT_TRUE(journal().of("AC1").empty());
    EXPECT_FALSE(obj("AC").activeInHierarchy());
}

TEST_F(LifecycleTest, AnOnEnableThatSwitchesItsObjectOffLeavesTheChildrenOff) {
    load(R"({"objects": [{"name": "P", "active": false, "components": [{"class": "TestRecorder"}],
                          "children": [{"name": "C", "components": [{"class": "TestRecorder"}]}]}]})");
    // The hook runs in the middle of P's activation, before the walk has reached C. The walk has
    // to notice that P is off again; otherwise C would awake under an inactive parent.
    rec("P").hooks["OnEnable"] = [](TestRecorder& self) { self.gameObject().setActive(false); };
    obj("P").setActive(true);
    EXPECT_FALSE(obj("P").activeInHierarchy());
    EXPECT_FALSE(obj("C").activeInHierarchy());
    EXPECT_TRUE(journal().of("C").empty());
}

TEST_F(LifecycleTest, SetEnabledTogglesOnEnableAndOnDisableAndTheUpdates) {
    TestRecorder& r = spawn("R");
    // One frame gets Start out of the way, so a Start after re-enabling would show up as an extra
    // line below.
    frames(1);
    journal().clear();
    r.setEnabled(false);
    // A repeated call with the same value is no change, hence one OnDisable for two calls.
    r.setEnabled(false);
    EXPECT_EQ(journal().all(), Lines{"R.OnDisable"});
    EXPECT_FALSE(r.isActiveAndEnabled());
    frames(2);
    EXPECT_EQ(journal().all(), Lines{"R.OnDisable"});
    r.setEnabled(true);
    frames(1);
    // The journal was not cleared since the switch-off, so this is the whole history: the leading
    // OnDisable is the old one, and no second Awake or Start appears.
    EXPECT_EQ(journal().all(), (Lines{"R.OnDisable", "R.OnEnable", "R.Update", "R.LateUpdate", "R.OnGUI"}));
}

TEST_F(LifecycleTest, AComponentDisabledInTheFileAwakesButStartsOnlyOnceEnabled) {
    load(R"({"objects": [{"name": "D", "components": [{"class": "TestRecorder", "enabled": false}]}]})");
    frames(2);
    // A disabled component on an active object still awakes; OnEnable, Start and the updates are
    // what wait. On an inactive object even Awake waits.
    EXPECT_EQ(journal().all(), Lines{"D.Awake"});
    rec("D").setEnabled(true);
    frames(1);
    EXPECT_EQ(journal().all(), (Lines{"D.Awake", "D.OnEnable", "D.Start", "D.Update", "D.LateUpdate", "D.OnGUI"}));
}

TEST_F(LifecycleTest, SetEnabledOnAnInactiveObjectWaitsForActivation) {
    load(R"({"objects": [{"name": "Off", "active": false, "components": [{"class": "TestRecorder", "enabled": false}]}]})");
    // While the object is inactive, this just changes the stored flag. The OnEnable after
    // activation shows the new value was kept, since the file had it as false.
    rec("Off").setEnabled(true);
    EXPECT_TRUE(journal().all().empty());
    obj("Off").setActive(true);
    EXPECT_EQ(journal().all(), (Lines{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, AComponentAddedToAnInactiveObjectWaits) {
    engine::GameObject* g = eng.createObject("G");
    // Switched off before the component is added, because addComponent on an active live object
    // runs Awake at once.
    g->setActive(false);
    g->addComponent<TestRecorder>();
    frames(1);
    EXPECT_TRUE(journal().all().empty());
    g->setActive(true);
    frames(1);
    EXPECT_EQ(journal().of("G"), (Lines{"G.Awake", "G.OnEnable", "G.Start", "G.Update", "G.LateUpdate", "G.OnGUI"}));
}

TEST_F(LifecycleTest, AStartThatAddsAComponentLetsTheNewOneStartNextFrame) {
    TestRecorder& r = spawn("R");
    // The component is added while the start pass is running, and the pass must not pick it up.
    // Update depends on Start, so both counts stay at 0 for this frame and become 1 in the next.
    r.hooks["Start"] = [](TestRecorder& self) { self.gameObject().addComponent<TestRecorder>()->label = "Late"; };
    frames(1);
    EXPECT_EQ(journal().count("Late.Start"), 0);
    EXPECT_EQ(journal().count("Late.Update"), 0);
    frames(1);
    EXPECT_EQ(journal().count("Late.Start"), 1);
    EXPECT_EQ(journal().count("Late.Update"), 1);
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedOnceAndTheOthersGoOn) {
    load(kTwoObjects);
    // A plain std::runtime_error, not one of the engine's own types: the loop has to catch
    // ordinary exceptions too, log their text and carry on with the remaining components.
    rec("A").hooks["Start"] = [](TestRecorder&) { throw std::runtime_error("start failed"); };
    frames(1);
    EXPECT_EQ(logCount(engine::LogLevel::Error, "start failed"), 1);
    EXPECT_EQ(journal().count("B1.Update"), 1);
    EXPECT_EQ(journal().count("A1.Update"), 1);  // started, even though its Start threw
}

class BackgroundTest : public EngineTest {};

TEST_F(BackgroundTest, NotifiesActiveEnabledComponentsOnlyAndOnlyOnAChange) {
    // One object that should hear the notice and three that should not: component disabled, object
    // inactive, and object inactive through its parent.
    load(R"({"objects": [
      {"name": "On", "components": [{"class": "TestRecorder"}]},
      {"name": "Disabled", "components": [{"class": "TestRecorder", "enabled": false}]},
      {"name": "Off", "active": false, "components": [{"class": "TestRecorder"}]},
      {"name": "Parent", "active": false, "children": [{"name": "Kid", "components": [{"class": "TestRecorder"}]}]}]})");
    frames(1);
    journal().clear();
    eng.setBackground(true);
    // The state is already true, so this second call sends nothing; the list holds one ":1" for
    // entering the background and one ":0" for leaving it.
    eng.setBackground(true);
    EXPECT_TRUE(eng.application().inBackground());
    eng.setBackground(false);
    EXPECT_FALSE(eng.application().inBackground());
    EXPECT_EQ(journal().only({"OnApplicationPause"}), (Lines{"On.OnApplicationPause:1", "On.OnApplicationPause:0"}));
}

}  // namespace
