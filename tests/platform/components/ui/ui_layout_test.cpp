// The rectangle layout of UI objects, the canvas fit on any window shape, and pointer presses.

#include <gtest/gtest.h>

#include "platform/components/ui/rect_transform.h"
#include "platform/components/ui/ui_layout.h"
#include "platform/components/ui/ui_pointer.h"
#include "platform/components/ui/button.h"
#include "support/engine_fixture.h"

namespace {

using engine::CanvasFit;
using engine::LayoutRect;
using engine::RectTransform;

// Anchors are fractions of the parent, while position and size are in canvas units. The size is
// added to the span between the anchors, so with equal anchors it is the whole size and with
// stretched ones a negative value is an inset.
struct PlaceCase {
    const char* name;
    engine::Vector2 anchorMin, anchorMax, pivot, position, size;
    LayoutRect expected;  // inside a 1000 x 500 parent at (100, 50), canvas units, y up
};

class RectPlace : public ::testing::TestWithParam<PlaceCase> {};

// For StretchedWithInsets the width is 1000 - 140 = 860. The pivot point lies at 100 + 500 - 60 =
// 540, and taking off half the width gives x = 110.
TEST_P(RectPlace, PlacesInsideTheParent) {
    const PlaceCase& c = GetParam();
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    const LayoutRect r = rt.place({100, 50, 1000, 500});
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// NegativeSizeIsEmpty also fixes the order of steps: the size is raised to zero before the pivot
// offset is taken. With the raw width of -50, x would come out as 625 and not 600.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlace,
    ::testing::Values(
        PlaceCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 250, 200, 100}},
        PlaceCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-40, -30}, {300, 80}, {760, 440, 300, 80}},
        PlaceCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {40, 40}, {300, 130}, {140, 90, 300, 130}},
        PlaceCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 1000, 500}},
        PlaceCase{"StretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, 0}, {-140, -20}, {110, 60, 860, 480}},
        PlaceCase{"BottomBand", {0, 0}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 1000, 150}},
        PlaceCase{"NegativeSizeIsEmpty", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-50, -10}, {600, 300, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CanvasFitTest, KeepsTheReferenceAreaWholeOnEveryShape) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1920, 1080}, Shape{1280, 720}, Shape{3000, 300}, Shape{300, 3000}, Shape{1, 1}, Shape{0, 0},
                    Shape{-5, 40}}) {
        // The tighter side sets the scale. For 3000 x 300 that is 300 / 1080, about 0.278, which
        // makes the canvas 10800 units wide. Sizes below one pixel count as one, so the scale
        // stays above zero.
        const CanvasFit fit = CanvasFit::forScreen(s.w, s.h);
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        EXPECT_GT(fit.scale, 0);
        EXPECT_GE(fit.width, CanvasFit::kReferenceWidth - 0.01f);
        EXPECT_GE(fit.height, CanvasFit::kReferenceHeight - 0.01f);
        // The canvas covers the screen exactly.
        EXPECT_NEAR(fit.width * fit.scale, std::max(1, s.w), 0.01);
        EXPECT_NEAR(fit.height * fit.scale, std::max(1, s.h), 0.01);
    }
}

// World has a button but stands outside the canvas, so it must be left out of the layout. Label
// has no rectangle of its own and fills Play. Cover comes last among its siblings, which puts it
// in front once it is switched on.
const char* kScreen = R"({"objects": [
  {"name": "World", "components": [{"class": "Button"}]},
  {"name": "Canvas", "layer": "UI", "children": [
    {"name": "Panel", "components": [{"class": "Image"}], "children": [
      {"name": "Play", "components": [
        {"class": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 200]},
        {"class": "Image", "sprite": "button"},
        {"class": "Button", "onClick": [{"target": "/Canvas/Panel", "call": "SetActive", "arg": false}]}],
       "children": [{"name": "Label", "components": [{"class": "Text", "text": "PLAY"}]}]},
      {"name": "Corner", "components": [
        {"class": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 100]},
        {"class": "Image"}, {"class": "Button", "interactable": false}]},
      {"name": "Cover", "active": false, "components": [
        {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"class": "Image"}]}
    ]}
  ]}
]})";

class UiLayoutTest : public testsupport::EngineTest {
protected:
    void SetUp() override { load(kScreen); }
    // Computes a new layout from the scene as it is now. After an object is switched on or off the
    // test has to call this again, since an earlier result keeps its old rectangles.
    engine::UiLayout layoutAt(int w, int h) {
        engine::UiLayout l;
        l.compute(eng, w, h);
        return l;
    }
    engine::Button* buttonOf(const std::string& path) { return obj(path).getComponent<engine::Button>(); }
};

TEST_F(UiLayoutTest, OnlyCanvasObjectsAreLaidOutParentsFirst) {
    auto l = layoutAt(1920, 1080);
    std::vector<std::string> names;
    for (auto& e : l.elements()) names.push_back(e.object->name);
    // World is missing because it is not under the canvas, and Cover because it is inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Panel", "Play", "Label", "Corner"}));
}

TEST_F(UiLayoutTest, RectanglesFollowTheScreenShape) {
    // 960 x 540 is half the reference: everything halves. A very wide screen keeps the centre button
    // its size in the middle and the corner button in the corner.
    auto half = layoutAt(960, 540);
    // Play's 400 x 200 becomes 200 x 100 around the screen centre (480, 270), so its corner is at
    // (380, 220).
    EXPECT_EQ(*half.rectOf(&obj("Canvas/Panel/Play")), (LayoutRect{380, 220, 200, 100}));
    EXPECT_EQ(*half.rectOf(&obj("Canvas/Panel/Play/Label")), (LayoutRect{380, 220, 200, 100}));
    auto wide = layoutAt(4000, 540);
    EXPECT_EQ(*wide.rectOf(&obj("Canvas/Panel/Play")), (LayoutRect{1900, 220, 200, 100}));
    // The top right corner has y = 0: results are in pixels counted down from the top, although
    // anchors count upwards.
    EXPECT_EQ(*wide.rectOf(&obj("Canvas/Panel/Corner")), (LayoutRect{3900, 0, 100, 50}));
    auto tiny = layoutAt(2, 1);
    const LayoutRect r = *tiny.rectOf(&obj("Canvas/Panel/Play"));
    // At this scale Play is about 0.37 pixels wide. Rounding to whole pixels would make it vanish.
    EXPECT_GT(r.width, 0);
    EXPECT_TRUE(std::isfinite(r.x));
}

TEST_F(UiLayoutTest, ThePointerReachesTheTopmostButton) {
    auto l = layoutAt(1920, 1080);
    EXPECT_EQ(l.buttonAt(960, 540), buttonOf("Canvas/Panel/Play"));  // through its label
    EXPECT_EQ(l.buttonAt(100, 100), nullptr);                         // the panel's image has no button
    EXPECT_EQ(l.buttonAt(1900, 10), nullptr);                         // not interactable
    obj("Canvas/Panel/Cover").setActive(true);
    // The layout is computed again because the one in l was made before Cover became active.
    EXPECT_EQ(layoutAt(1920, 1080).buttonAt(960, 540), nullptr);     // a cover in front blocks it
}

TEST_F(UiLayoutTest, AClickNeedsTheSameButtonUnderDownAndUp) {
    engine::UiPointer pointer;
    // The hook holds a reference to the local pointer, so frames may run only while this test body
    // is active.
    eng.frameHooks.push_back([&] { pointer.update(eng); });
    eng.input().pointerDown(960, 540);
    frames(1);
    EXPECT_TRUE(buttonOf("Canvas/Panel/Play")->held());
    // Letting go elsewhere ends the hold but runs no binding, which is why Panel is still active
    // below.
    eng.input().pointerUp(10, 10);  // slid off
    frames(1);
    EXPECT_FALSE(buttonOf("Canvas/Panel/Play")->held());
    EXPECT_TRUE(obj("Canvas/Panel").activeSelf());
    eng.input().pointerDown(960, 540);
    // Press and release arrive within one frame and must be handled in that order, or a quick tap
    // would be lost. The one-pixel move stays on the same button and still counts as a click.
    eng.input().pointerUp(961, 541);
    frames(1);
    EXPECT_FALSE(obj("Canvas/Panel").activeSelf());
}

// With clickOnPress the onClick list runs as soon as the pointer goes down, and onRelease undoes
// it. Pad's active state therefore shows whether the control is being held.
const char* kHold = R"({"objects": [
  {"name": "Pad", "components": [{"class": "TestRecorder", "label": "pad"}]},
  {"name": "Canvas", "layer": 5, "children": [
    {"name": "Gas", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 300]},
      {"class": "Button", "clickOnPress": true,
       "onClick": [{"target": "/Pad", "call": "SetActive", "arg": false}],
       "onRelease": [{"target": "/Pad", "call": "SetActive", "arg": true}]}]}
  ]}
]})";

TEST_F(UiLayoutTest, AHoldControlActsWhileHeldAndLetsGoAnywhere) {
    load(kHold);
    engine::UiPointer pointer;
    eng.frameHooks.push_back([&] { pointer.update(eng); });
    // Gas fills the bottom left 300 x 300 units, which on a 1920 x 1080 screen is y from 780 to
    // 1080, so this point lies on it.
    eng.input().pointerDown(100, 1000, 3);
    frames(1);
    EXPECT_FALSE(obj("Pad").activeSelf());
    frames(5);
    EXPECT_FALSE(obj("Pad").activeSelf());
    // Far outside the button. An ordinary click would be dropped here, but a held control must
    // still get its release or it would stay on.
    eng.input().pointerUp(1500, 100, 3);
    frames(1);
    EXPECT_TRUE(obj("Pad").activeSelf());
}

// In canvas units from the bottom left, Touching spans x 400 to 700 and y 100 to 300, and Over
// starts at (690, 250), so they share a strip of 10 x 50. Ok lies wholly inside A's area but
// belongs to Dialog, which is drawn later and covers everything up to (1000, 600).
const char* kCrowded = R"({"objects": [
  {"name": "Canvas", "layer": "UI", "children": [
    {"name": "A", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [300, 200]},
      {"class": "Button"}],
     "children": [{"name": "Inner", "components": [
      {"class": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 50]},
      {"class": "Button"}]}]},
    {"name": "Touching", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [400, 100], "sizeDelta": [300, 200]},
      {"class": "Button"}]},
    {"name": "Over", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [690, 250], "sizeDelta": [200, 200]},
      {"class": "Button"}]},
    {"name": "Grey", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [150, 150], "sizeDelta": [100, 100]},
      {"class": "Button", "interactable": false}]},
    {"name": "Edge", "components": [
      {"class": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [60, 0], "sizeDelta": [200, 100]},
      {"class": "Button"}]},
    {"name": "Dialog", "active": false, "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [1000, 600]},
      {"class": "Image"}],
     "children": [{"name": "Ok", "components": [
      {"class": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [120, 120], "sizeDelta": [200, 100]},
      {"class": "Button"}]}]}
  ]}
]})";

class ButtonsApartTest : public testsupport::EngineTest {
protected:
    void SetUp() override { load(kCrowded); }
    engine::UiLayout layoutAt(int w, int h) {
        engine::UiLayout l;
        l.compute(eng, w, h);
        return l;
    }
};

TEST_F(ButtonsApartTest, FindsButtonsThatOverlapOrLeaveTheScreen) {
    // Joins each pair as "first+second". The expected strings also fix the order within a pair:
    // the button that comes earlier in the scene is named first.
    const auto names = [](const engine::UiLayout& l) {
        std::vector<std::string> out;
        for (const auto& [a, b] : l.overlappingButtons()) out.push_back(a->gameObject().name + "+" + b->gameObject().name);
        return out;
    };
    // Inner sits inside A, Touching only meets A's edge, Grey cannot be pressed: only Over crosses
    // Touching. Edge pokes 60 units past the right-hand side.
    auto l = layoutAt(1920, 1080);
    EXPECT_EQ(names(l), (std::vector<std::string>{"Touching+Over"}));
    ASSERT_EQ(l.buttonsOffScreen().size(), 1u);
    EXPECT_EQ(l.buttonsOffScreen()[0]->gameObject().name, "Edge");
    // A dialog's box in front hides what lies under it, but its own button crossing A is still seen
    // where the pointer reaches that button.
    obj("Canvas/Dialog").setActive(true);
    l = layoutAt(1920, 1080);
    // Touching and Over still cross, but the dialog covers the strip they share, so that pair is
    // no longer reported.
    EXPECT_EQ(names(l), (std::vector<std::string>{"A+Ok"}));
    // The same on a very wide and on a tiny screen: the left-anchored group keeps its shape.
    obj("Canvas/Dialog").setActive(false);
    // The height limits the scale to 1 here, so the extra width changes nothing for objects
    // anchored on the left.
    EXPECT_EQ(names(layoutAt(5000, 1080)), (std::vector<std::string>{"Touching+Over"}));
    // At a scale of 1 / 1080 the shared strip is less than a hundredth of a pixel wide, and an
    // overlap that thin must not be reported.
    EXPECT_EQ(names(layoutAt(2, 1)), (std::vector<std::string>{}));
}

}  // namespace
