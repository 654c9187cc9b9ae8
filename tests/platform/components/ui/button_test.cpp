// Buttons run their bindings in order (operations with option codes, SetActive on objects), and only
// when they can be pressed. Images clamp their fill.

#include "platform/components/ui/button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;
using Lines = std::vector<std::string>;

// Play switches itself off before its last binding, which shows whether a press survives losing
// its own button. Close begins with the target that one test destroys, so a failure there would
// stop the bindings behind it. Panel starts inactive, so its first activation leaves lifecycle
// entries in the journal.
const char* kMenu = R"({"objects": [
  {"name": "Menu", "components": [{"class": "TestRecorder", "label": "Menu"}]},
  {"name": "Panel", "active": false, "components": [{"class": "TestRecorder", "label": "Panel"}]},
  {"name": "Canvas", "children": [
    {"name": "Play", "components": [{"class": "Button", "onClick": [
       {"target": "/Menu:TestRecorder", "call": "PingInt", "arg": 2},
       {"target": "/Panel", "call": "SetActive", "arg": true},
       {"target": "/Menu:TestRecorder", "call": "PingText", "arg": "x"},
       {"target": "/Canvas/Play", "call": "SetActive", "arg": false},
       {"target": "/Menu:TestRecorder", "call": "Ping"}]}]},
    {"name": "Close", "components": [{"class": "Button", "onClick": [
       {"target": "/Gone:TestRecorder", "call": "Ping"},
       {"target": "/Menu:TestRecorder", "call": "PingBool", "arg": false},
       {"target": "/Panel", "call": "SetActive", "arg": false}]}]}]},
  {"name": "Gone", "components": [{"class": "TestRecorder"}]}]})";

class ButtonTest : public EngineTest {
protected:
    void SetUp() override {
        load(kMenu);
        // The first frame lets the active objects go through their start-up calls. Clearing the
        // journal afterwards leaves only what a test itself causes.
        frames(1);
        journal().clear();
    }
    // The path must lead to an object that has a Button, because the result is dereferenced
    // without a check.
    engine::Button& button(const std::string& path) { return *obj(path).getComponent<engine::Button>(); }
};

TEST_F(ButtonTest, AClickRunsEveryBindingInOrder) {
    const engine::PressOutcome pressed = button("Canvas/Play").click();
    EXPECT_TRUE(pressed);
    EXPECT_STREQ(pressed.reason(), "");
    // Panel's Awake and OnEnable stand between the two pings, so SetActive takes effect inside its
    // own binding and is not put off to the next frame. Awake appears here because Panel had never
    // been active before.
    EXPECT_EQ(journal().all(), (Lines{"Menu.PingInt:2", "Panel.Awake", "Panel.OnEnable", "Menu.PingText:x", "Menu.Ping"}));
    EXPECT_TRUE(obj("Panel").activeSelf());
    // The button switched itself off part-way; the rest of the click still ran, but it cannot be pressed again.
    EXPECT_FALSE(obj("Canvas/Play").activeSelf());
    journal().clear();
    EXPECT_FALSE(button("Canvas/Play").click());
    EXPECT_TRUE(journal().all().empty());
}

TEST_F(ButtonTest, ATargetThatIsGoneIsSkippedAndTheOthersRun) {
    // Opens Panel first; otherwise the last binding of Close would have nothing to switch off and
    // no OnDisable would be recorded.
    button("Canvas/Play").click();
    eng.destroy(&obj("Gone"));
    // Destruction is given a frame to complete before the press, and both records are then emptied
    // so that the counts below belong to this one click.
    frames(1);
    journal().clear();
    eng.log().clear();
    EXPECT_TRUE(button("Canvas/Close").click());
    EXPECT_EQ(journal().only({"PingBool", "OnDisable"}), (Lines{"Menu.PingBool:0", "Panel.OnDisable"}));
    // The skipped binding leaves a single debug line that names its target as the scene wrote it.
    EXPECT_EQ(logCount(engine::LogLevel::Debug, "/Gone:TestRecorder is gone"), 1);
    EXPECT_EQ(eng.log().count(""), 0);  // nothing above debug level
}

struct BlockedCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the object they are given.
    void (*block)(engine::GameObject& button);
    const char* reason;  // what the press says; the first of inactive, disabled, not interactable
};

class ButtonBlockedTest : public ButtonTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(ButtonBlockedTest, CannotBePressed) {
    engine::GameObject& b = obj("Canvas/Play");
    GetParam().block(b);
    const engine::PressOutcome pressed = b.getComponent<engine::Button>()->click();
    EXPECT_FALSE(pressed);
    EXPECT_STREQ(pressed.reason(), GetParam().reason);
    // Fails only if the call by name reports success and something was recorded as well. A true
    // result with an empty journal is accepted, because the operation may have been found and
    // called although the press was refused.
    EXPECT_FALSE(eng.callOperation(*b.getComponent<engine::Button>(), "click") && !journal().all().empty());
    EXPECT_TRUE(journal().only({"PingInt", "Ping", "PingText"}).empty());
    EXPECT_FALSE(obj("Panel").activeSelf());
    // At least one and not exactly one, since the button has been pressed twice by now: directly
    // and by name.
    EXPECT_GE(logCount(engine::LogLevel::Debug, std::string("cannot be pressed now: ") + GetParam().reason), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Why, ButtonBlockedTest,
    ::testing::Values(
        BlockedCase{"not_interactable", [](engine::GameObject& b) { b.getComponent<engine::Button>()->interactable = false; },
                    "Button not interactable"},
        BlockedCase{"inactive", [](engine::GameObject& b) { b.setActive(false); }, "object not shown (inactive)"},
        BlockedCase{"parent_inactive", [](engine::GameObject& b) { b.transform().parent()->gameObject().setActive(false); },
                    "object not shown (inactive)"},
        BlockedCase{"disabled", [](engine::GameObject& b) { b.getComponent<engine::Button>()->setEnabled(false); },
                    "Button disabled"},
        BlockedCase{"disabled_and_not_interactable",
                    [](engine::GameObject& b) {
                        // Both reasons apply here, and the disabled state must be the one
                        // reported.
                        b.getComponent<engine::Button>()->setEnabled(false);
                        b.getComponent<engine::Button>()->interactable = false;
                    },
                    "Button disabled"},
        BlockedCase{"inactive_and_disabled",
                    [](engine::GameObject& b) {
                        // An inactive object outranks a disabled button, whichever of the two was
                        // set first.
                        b.getComponent<engine::Button>()->setEnabled(false);
                        b.setActive(false);
                    },
                    "object not shown (inactive)"}),
    testsupport::CaseName());

TEST_F(ButtonTest, ClickIsAnOperationByNameToo) {
    EXPECT_TRUE(eng.callOperation(button("Canvas/Play"), "click"));
    // Play also records Menu.PingInt:2 and Menu.PingText:x, so a count of one means whole entries
    // are matched and not their beginnings.
    EXPECT_EQ(journal().count("Menu.Ping"), 1);
}

TEST_F(ButtonTest, BindingsAreWrittenBackAsRead) {
    const engine::ClassInfo* info = button("Canvas/Close").classInfo();
    // Reads the bindings through the class's field table, which turns the live list back into
    // scene data.
    engine::Json j = info->field("onClick")->get(button("Canvas/Close"));
    EXPECT_EQ(j[1], engine::Json::parse(R"({"target": "/Menu:TestRecorder", "call": "PingBool", "arg": false})"));
    // A binding read without an argument must not gain one, not even a null, or the written scene
    // would differ from the one read.
    EXPECT_EQ(j[0].contains("arg"), false);
}

// Bindings are resolved when the scene is read; a press reaches the same component a lookup at press
// time would: the first of the class, then the next one once that is gone.
class BindingTest : public EngineTest {
protected:
    void SetUp() override {
        // Two components of one class sit on the same object. The binding's target cannot tell
        // them apart, and only their labels show in the journal which one was called.
        load(R"({"objects": [
          {"name": "Pair", "components": [{"class": "TestRecorder", "label": "First"},
                                          {"class": "TestRecorder", "label": "Second"}]},
          {"name": "Go", "components": [{"class": "Button", "onClick": [
             {"target": "/Pair:TestRecorder", "call": "PingInt", "arg": 7},
             {"target": "/Pair:TestRecorder", "call": "Pong"}]}]}]})");
        frames(1);
        journal().clear();
    }
    engine::Button& go() { return *obj("Go").getComponent<engine::Button>(); }
};

TEST_F(BindingTest, CallsTheResolvedComponentThenTheNextOfItsClass) {
    EXPECT_TRUE(go().click());
    // Removes one component and leaves the object in place, so the path in the binding still leads
    // to Pair. After the next frame the same lookup finds the second recorder.
    eng.destroy(&rec("Pair"));
    frames(1);
    EXPECT_TRUE(go().click());
    eng.destroy(&rec("Pair"));
    frames(1);
    EXPECT_TRUE(go().click());  // no component of the class left: nothing runs, nothing is logged
    EXPECT_EQ(journal().only({"PingInt", "Pong"}),
              (Lines{"First.PingInt:7", "First.Pong", "Second.PingInt:7", "Second.Pong"}));
    EXPECT_EQ(eng.log().count(""), 0);
}

TEST_F(BindingTest, AnOperationThatThrowsIsLoggedOnceAndTheNextBindingRuns) {
    // The journal still shows First.PingInt:7 below, so the call is recorded before the hook gets
    // to throw.
    rec("Pair").hooks["PingInt"] = [](TestRecorder&) { throw std::runtime_error("bad option"); };
    EXPECT_TRUE(go().click());
    EXPECT_EQ(journal().only({"PingInt", "Pong"}), (Lines{"First.PingInt:7", "First.Pong"}));
    // The message is built from class, operation and object name, followed by the exception's
    // text. The component's label has no part in it.
    EXPECT_EQ(eng.log().countExact("TestRecorder.PingInt on Pair: bad option"), 1);
}

// A press runs the list as it stood when pressed: a handler may rebind or destroy the button meanwhile.
TEST_F(BindingTest, AHandlerThatRebindsTheButtonChangesOnlyTheNextPress) {
    rec("Pair").hooks["PingInt"] = [this](TestRecorder&) {
        engine::ButtonBinding ping;  // made in code: run by name
        ping.target = engine::Ref<engine::GameObject>(&obj("Pair"));
        ping.className = "TestRecorder";
        ping.call = "Ping";
        // Replaces the list while the press is still working through it. Walking the live list
        // would lose Pong or read freed elements.
        go().onClick.edit() = {ping};
    };
    EXPECT_TRUE(go().click());
    // Pong comes from the old list and Ping is absent, so the new binding has to wait for the next
    // press.
    EXPECT_EQ(journal().only({"PingInt", "Pong", "Ping"}), (Lines{"First.PingInt:7", "First.Pong"}));
    journal().clear();
    EXPECT_TRUE(go().click());
    EXPECT_EQ(journal().only({"PingInt", "Pong", "Ping"}), (Lines{"First.Ping"}));
    EXPECT_EQ(go().onClick.size(), 1u);
}

TEST_F(BindingTest, AHandlerThatDestroysTheButtonLetsThePressFinish) {
    // The button's object is destroyed from inside its own first binding, so the rest of the press
    // must not depend on the button.
    rec("Pair").hooks["PingInt"] = [this](TestRecorder&) { eng.destroy(&obj("Go")); };
    EXPECT_TRUE(go().click());
    EXPECT_EQ(journal().only({"PingInt", "Pong"}), (Lines{"First.PingInt:7", "First.Pong"}));
    // The object is looked up only after a frame has run, when its removal must be complete.
    frames(1);
    EXPECT_EQ(eng.find("Go"), nullptr);
    EXPECT_EQ(eng.log().count(""), 0);
}

class ImageTest : public EngineTest {};

TEST_F(ImageTest, FillAmountIsClampedToZeroToOne) {
    engine::Image* img = eng.createObject("Bar")->addComponent<engine::Image>();
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    // Covers both ends, a point between them and values outside, including one just above 1 that a
    // loose comparison would let through.
    const std::vector<std::pair<float, float>> cases{{0.25f, 0.25f}, {-1, 0}, {2, 1}, {0, 0}, {1, 1}, {1.0001f, 1}};
    for (auto& [in, out] : cases) {
        img->setFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
    // The scene loader sets the field by another route than the direct setter call above, and 3
    // must still be clamped to 1.
    load(R"({"objects": [{"name": "Full", "components": [{"class": "Image", "fillAmount": 3, "sprite": "bar"},
                                                         {"class": "Text", "text": "5000", "fontSize": 20}]}]})");
    EXPECT_FLOAT_EQ(obj("Full").getComponent<engine::Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(obj("Full").getComponent<engine::Image>()->sprite, "bar");
    EXPECT_EQ(obj("Full").getComponent<engine::Text>()->text, "5000");
    EXPECT_EQ(obj("Full").getComponent<engine::Text>()->fontSize, 20);
}

}  // namespace
