// Destroying objects and components: deferred to the end of the frame, delayed on scaled time, the
// callbacks it runs, handles that read empty afterwards, and missing references caught by the loop.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;
using Lines = std::vector<std::string>;

// Destruction is a request first and a removal later: destroy marks its target, and the end step
// of a following frame runs the callbacks and empties the handles. Tests make the request directly
// or from a hook inside a callback, run frames, then compare the journal, the finds and the Ref
// handles. B, C and D form a chain for checks on whole trees, A holds a reference to B from the
// file, and E stands apart and comes last in file order.
const char* kFamily = R"({"objects": [
  {"name": "A", "components": [{"class": "TestRecorder", "label": "A", "target": "/B"}]},
  {"name": "B", "components": [{"class": "TestRecorder", "label": "B"}, {"class": "TestMarker", "id": 7}],
   "children": [{"name": "C", "components": [{"class": "TestRecorder", "label": "C"}],
                 "children": [{"name": "D", "components": [{"class": "TestRecorder", "label": "D"}]}]}]},
  {"name": "E", "components": [{"class": "TestRecorder", "label": "E"}]}]})";

class DestroyTest : public EngineTest {
protected:
    void SetUp() override {
        load(kFamily);
        // This frame uses up the Start callbacks, and the clear below drops the load lines, so
        // each test's journal begins with what the test itself causes.
        frames(1);
        journal().clear();
    }
};

TEST_F(DestroyTest, TakesEffectAtTheEndOfTheFrameAndTheObjectWorksUntilThen) {
    // A Ref does not keep its object alive; it reads null once the object is gone, which a raw
    // pointer could not show.
    engine::Ref<engine::GameObject> b(&obj("B"));
    bool seenDuringFrame = false;
    rec("A").hooks["Update"] = [&](TestRecorder& self) {
        self.hooks.erase("Update");
        eng.destroy(self.target.get());
        EXPECT_TRUE(self.target.get()->isPendingDestroy());
    };
    // E's LateUpdate comes after the request made in A's Update, so it sees the frame in its
    // pending state: the tree can still be found and the handle still resolves.
    rec("E").hooks["LateUpdate"] = [&](TestRecorder&) {
        seenDuringFrame = eng.find("B") != nullptr && eng.find("B/C/D") != nullptr && b.get() != nullptr;
    };
    frames(1);
    EXPECT_TRUE(seenDuringFrame);
    // A updates before B, so B.Update ran after the request. A pending destroy does not cut short
    // the callbacks of the current frame, for B or for its descendant D.
    EXPECT_EQ(journal().count("B.Update"), 1);
    EXPECT_EQ(journal().count("B.LateUpdate"), 1);
    EXPECT_EQ(journal().count("D.OnGUI"), 1);
    EXPECT_EQ(eng.find("B"), nullptr);
    EXPECT_EQ(eng.findIncludingInactive("D"), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    // The reference that was filled from the scene file reads empty as well, not just handles made
    // in code.
    EXPECT_FALSE(rec("A").target);
}

// Two passes over the tree: by the time the first OnDestroy runs, the whole tree has had its
// OnDisable.
TEST_F(DestroyTest, RunsOnDisableForTheWholeTreeThenOnDestroyParentsFirst) {
    eng.destroy(&obj("B"));
    frames(1);
    EXPECT_EQ(journal().only({"OnDisable", "OnDestroy"}),
              (Lines{"B.OnDisable", "C.OnDisable", "D.OnDisable", "B.OnDestroy", "C.OnDestroy", "D.OnDestroy"}));
}

TEST_F(DestroyTest, AChildDestroyedAloneLeavesItsParent) {
    engine::GameObject& b = obj("B");
    eng.destroy(&obj("C"));
    frames(1);
    // The parent's child list must shrink with the removal, and an index past its end gives null.
    // D goes with C, while B keeps updating.
    EXPECT_EQ(b.transform().childCount(), 0);
    EXPECT_EQ(b.transform().getChild(0), nullptr);
    EXPECT_EQ(eng.find("B/C"), nullptr);
    EXPECT_EQ(journal().count("D.OnDestroy"), 1);
    EXPECT_EQ(journal().count("B.OnDestroy"), 0);
    EXPECT_EQ(journal().count("B.Update"), 1);
}

TEST_F(DestroyTest, ParentAndChildDestroyedInOneFrameDieOnce) {
    // The requests overlap on purpose: C and D are each asked for directly and also lie inside B's
    // tree, and the child D is requested before its ancestors. One OnDestroy each must result.
    eng.destroy(&obj("D"));
    eng.destroy(&obj("B"));
    eng.destroy(&obj("C"));
    frames(1);
    for (const char* who : {"B", "C", "D"}) EXPECT_EQ(journal().count(std::string(who) + ".OnDestroy"), 1) << who;
}

TEST_F(DestroyTest, DestroyingTwiceOrNothingIsHarmless) {
    engine::GameObject& e = obj("E");
    eng.destroy(&e);
    eng.destroy(&e);
    // A delayed request on an object already pending neither postpones the earlier one nor adds a
    // second death.
    eng.destroy(&e, 1.0f);
    // The casts choose between the object and component overloads; a bare nullptr would fit both
    // and not compile.
    eng.destroy(static_cast<engine::GameObject*>(nullptr));
    eng.destroy(static_cast<engine::Component*>(nullptr));
    frames(1);
    // The object is gone by now, so find returns null and this is one more destroy of nothing. The
    // frames after it must leave both counts at one.
    eng.destroy(eng.find("E"));
    frames(80);
    EXPECT_EQ(journal().count("E.OnDestroy"), 1);
    EXPECT_EQ(journal().count("E.OnDisable"), 1);
}

struct DelayCase {
    const char* name;
    float delay;
    float timeScale;
    int framesAlive;  // frames of 0.25 s after which it is still there; -1: survives the whole run
};

// Built on EngineTest rather than DestroyTest, so no family scene is loaded and no frame has run
// before the case begins.
class DelayedDestroyTest : public EngineTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, WaitsForTheDelayOnScaledTime) {
    const DelayCase& c = GetParam();
    engine::Ref<engine::GameObject> g(&spawn("G").gameObject());
    eng.time().timeScale = c.timeScale;
    eng.destroy(g.get(), c.delay);
    int alive = 0;
    // The loop ends as soon as the handle reads empty. Twelve frames cap the "frozen" case, whose
    // clock stands still, and a framesAlive of -1 is compared with that cap.
    for (int i = 0; i < 12 && g; ++i) {
        frames(1, 0.25f);
        if (g) ++alive;
    }
    EXPECT_EQ(alive, c.framesAlive < 0 ? 12 : c.framesAlive);
}

// Each frame adds 0.25 times the time scale, and the object goes in the frame that reaches the
// delay. With 0.5 s that is frame 2, so 1 frame alive; 0.6 s is passed at 0.75, so 2; at half
// speed a frame adds 0.125 and 0.5 is reached in frame 4, so 3. Without a delay the clock does not
// matter, even at scale 0.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         ::testing::Values(DelayCase{"none", 0, 1, 0}, DelayCase{"negative", -2, 1, 0},
                                           DelayCase{"on_a_frame", 0.5f, 1, 1}, DelayCase{"between_frames", 0.6f, 1, 2},
                                           DelayCase{"slow_motion", 0.5f, 0.5f, 3}, DelayCase{"frozen", 0.5f, 0, -1},
                                           DelayCase{"frozen_without_delay", 0, 0, 0}),
                         testsupport::CaseName());

TEST_F(DestroyTest, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
    engine::GameObject& b = obj("B");
    engine::Ref<TestRecorder> recRef(&rec("B"));
    engine::Ref<TestMarker> markerRef(b.getComponent<TestMarker>());
    eng.destroy(recRef.get());
    frames(1);
    // The component finishes its frame before OnDisable and OnDestroy run in the end step.
    EXPECT_EQ(journal().of("B"), (Lines{"B.Update", "B.LateUpdate", "B.OnGUI", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(recRef);
    EXPECT_EQ(b.getComponent<TestRecorder>(), nullptr);
    EXPECT_EQ(b.components().size(), 1u);
    EXPECT_TRUE(markerRef);
    EXPECT_EQ(eng.find("B"), &b);
    frames(1);
    // The journal was not cleared, so still five lines means the removed component got nothing in
    // the second frame.
    EXPECT_TRUE(journal().of("B").size() == 5u);
}

TEST_F(DestroyTest, AnObjectThatNeverAwokeGetsNoOnDestroy) {
    load(R"({"objects": [{"name": "Off", "active": false, "components": [{"class": "TestRecorder"}]}]})");
    eng.destroy(&obj("Off"));
    frames(1);
    EXPECT_TRUE(journal().of("Off").empty());
    // The inactive search is needed here: a plain find skips inactive objects and would return
    // null even if the object were still there.
    EXPECT_EQ(eng.findIncludingInactive("Off"), nullptr);
}

TEST_F(DestroyTest, ADestroyAskedForInOnDestroyHappensInTheSameEndStep) {
    // This request arrives while the end step is already running. The step must go on until no
    // request is left, or A would live through another frame.
    rec("E").hooks["OnDestroy"] = [this](TestRecorder&) { eng.destroy(eng.find("A")); };
    eng.destroy(&obj("E"));
    frames(1);
    EXPECT_EQ(journal().only({"OnDestroy"}), (Lines{"E.OnDestroy", "A.OnDestroy"}));
    EXPECT_EQ(eng.find("A"), nullptr);
}

TEST_F(DestroyTest, HandlesStillResolveInsideOnDisableAndOnDestroy) {
    bool resolved = false;
    // B's OnDestroy has already run when C's does, yet C still has its parent and a fresh handle
    // resolves. Objects may therefore be taken apart only after the callbacks. The flag starts
    // false, so a hook that did not run would also fail the test.
    rec("C").hooks["OnDestroy"] = [&](TestRecorder& self) {
        resolved = engine::Ref<engine::GameObject>(&self.gameObject()).get() != nullptr &&
                   self.gameObject().transform().parent() != nullptr;
    };
    eng.destroy(&obj("B"));
    frames(1);
    EXPECT_TRUE(resolved);
}

struct RefCase {
    const char* name;
    bool component;  // a handle to the component, or to the object
    bool destroyObject;
};

// Deriving from DestroyTest brings its SetUp along, so each case starts with the family scene
// loaded and started.
class RefAfterDestroyTest : public DestroyTest, public ::testing::WithParamInterface<RefCase> {};

TEST_P(RefAfterDestroyTest, ReadsEmptyAndThrowsOnUse) {
    const RefCase& c = GetParam();
    engine::Ref<engine::GameObject> objRef(&obj("C"));
    engine::Ref<TestRecorder> compRef(&rec("C"));
    if (c.destroyObject)
        eng.destroy(objRef.get());
    else
        eng.destroy(compRef.get());
    frames(1);
    if (c.component) {
        // A dead handle is empty by get(), as a condition and in a comparison with nullptr, but
        // using it through -> throws instead of reading freed memory.
        EXPECT_EQ(compRef.get(), nullptr);
        EXPECT_FALSE(compRef);
        EXPECT_TRUE(compRef == nullptr);
        EXPECT_THROW((void)compRef->number, engine::MissingReferenceError);
    } else {
        // Destroying just the component leaves the object handle working, so it must be empty
        // exactly when the object was the target.
        EXPECT_EQ(objRef.get() == nullptr, c.destroyObject);
        if (c.destroyObject) {
            EXPECT_THROW((void)objRef->name, engine::MissingReferenceError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Handles, RefAfterDestroyTest,
                         ::testing::Values(RefCase{"object_handle_object_destroyed", false, true},
                                           RefCase{"component_handle_object_destroyed", true, true},
                                           RefCase{"component_handle_component_destroyed", true, false},
                                           RefCase{"object_handle_component_destroyed", false, false}),
                         testsupport::CaseName());

TEST_F(DestroyTest, AMissingReferenceInUpdateIsLoggedOnceAndTheFrameGoesOn) {
    // This hook stays in place. While B lives it notes the name of B's child, C; once B is gone,
    // self.target-> throws in each Update.
    rec("A").hooks["Update"] = [](TestRecorder& self) {
        self.note("Reads", self.target->transform().getChild(0)->gameObject().name);
    };
    frames(1);
    EXPECT_EQ(journal().count("A.Reads:C"), 1);
    eng.destroy(&obj("B"));
    // B is still there during this frame's Update and goes at its end, so the errors begin with
    // the next frame. Both logs are cleared so that the counts cover the two frames after it.
    frames(1);
    journal().clear();
    eng.log().clear();
    frames(2);
    EXPECT_EQ(logCount(engine::LogLevel::Error, "TestRecorder.Update on A"), 2);
    // Two lines in total for two frames: the exception is logged once per call and nothing else
    // complains.
    EXPECT_EQ(eng.log().lines().size(), 2u);
    // A.Update is written although its hook threw, and E still updates after it. The throw does
    // not switch A off either, as its two LateUpdates show.
    EXPECT_EQ(journal().only({"Update"}), (Lines{"A.Update", "E.Update", "A.Update", "E.Update"}));
    EXPECT_EQ(journal().count("A.LateUpdate"), 2);
}

TEST_F(DestroyTest, AMissingReferenceInOtherCallbacksIsCaughtToo) {
    engine::Ref<engine::GameObject> gone(&obj("E"));
    eng.destroy(gone.get());
    frames(1);
    for (const char* cb : {"LateUpdate", "OnGUI", "FixedUpdate", "Ping"})
        rec("A").hooks[cb] = [gone](TestRecorder&) { (void)gone->name; };
    rec("A").Invoke("Ping", 0);
    // Step and frame length are both 0.02, so a fixed step falls due in the single frame below.
    // The check compares error lines with journal lines and so does not depend on how many steps
    // run.
    eng.time().fixedDeltaTime = 0.02f;
    eng.log().clear();
    journal().clear();
    frames(1, 0.02f);
    for (const char* cb : {"LateUpdate", "OnGUI", "FixedUpdate", "Ping"}) {
        // one error line per call, and every callback ran at least once
        EXPECT_EQ(logCount(engine::LogLevel::Error, std::string("TestRecorder.") + cb + " on A"),
                  journal().count(std::string("A.") + cb))
            << cb;
        // Without this check, a callback that did not run would pass above as 0 == 0.
        EXPECT_GE(journal().count(std::string("A.") + cb), 1) << cb;
    }
}

}  // namespace
