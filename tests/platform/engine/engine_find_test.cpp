// Finds: by tag, name, path and component class; first in scene-file order, then creation order;
// inactive objects only when asked for.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;

// Lookups are checked by number: the markers are numbered 1 to 8 in file order, depth first, so an
// expected id names one exact object even where names and tags repeat. There are two Canvas roots
// and, under the first, two Panels each with a Button; the first Panel is inactive, which makes
// searches with and without inactive objects give different answers. Tests run a query, turn the
// result into its id and compare, and one test adds and destroys objects to see the order shift.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "tag": "UI", "components": [{"class": "TestMarker", "id": 1}],
   "children": [{"name": "Panel", "tag": "UI", "active": false, "components": [{"class": "TestMarker", "id": 2}],
                 "children": [{"name": "Button", "tag": "Hidden", "components": [{"class": "TestMarker", "id": 3}]}]},
                {"name": "Panel", "tag": "UI2", "components": [{"class": "TestMarker", "id": 4}],
                 "children": [{"name": "Button", "components": [{"class": "TestMarker", "id": 5},
                                                                {"class": "TestRecorderChild"}]}]}]},
  {"name": "Canvas", "tag": "UI", "components": [{"class": "TestMarker", "id": 6}],
   "children": [{"name": "Only", "components": [{"class": "TestMarker", "id": 7}]}]},
  {"name": "Off", "tag": "Off", "active": false, "components": [{"class": "TestMarker", "id": 8}]}]})";

// Gives 0 for no object and -1 for an object without a marker, so finding the wrong thing is not
// mistaken for finding nothing.
int idOf(engine::GameObject* g) {
    if (!g) return 0;
    TestMarker* m = g->getComponent<TestMarker>();
    return m ? m->id : -1;
}

class FindTest : public EngineTest {
protected:
    void SetUp() override { load(kScene); }
};

struct FindCase {
    const char* query;
    int active;    // id of the first active match, 0 = none
    int anyState;  // id of the first match including inactive ones
};

// A lone name matches at any depth, but a path starts at a root, with or without the leading
// slash; so "Button" is found and "Panel/Button" is not. For "Canvas/Panel" the first match, 2, is
// inactive, and the search must go on to its sibling 4 instead of giving up.
TEST_F(FindTest, ByNameOrPathFirstInFileOrder) {
    const std::vector<FindCase> cases{
        {"Canvas", 1, 1},          {"Panel", 4, 2},           {"Button", 5, 3},      {"Off", 0, 8},
        {"Canvas/Panel", 4, 2},    {"/Canvas/Panel", 4, 2},   {"Canvas/Only", 7, 7}, {"Canvas/Panel/Button", 5, 3},
        {"Panel/Button", 0, 0},    {"Nobody", 0, 0},          {"Canvas/", 0, 0},     {"/", 0, 0},
        {"", 0, 0},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(idOf(eng.find(c.query)), c.active) << c.query;
        EXPECT_EQ(idOf(eng.findIncludingInactive(c.query)), c.anyState) << c.query;
    }
}

// A name may hold a slash ("Engine ON/OFF"): it is found by its name, by paths through it, and scene
// references reach it.
TEST(FindSlashedName, ByNamePathAndSceneReference) {
    // This test builds its own engine without the fixture, so it handles the shared journal
    // itself. Declared before the engine, this object is destroyed after it.
    testsupport::JournalReset reset;
    engine::Engine e;
    auto parsed = engine::SceneLoader::parse(nlohmann::json::parse(R"({"objects": [
      {"name": "Canvas", "children": [{"name": "Engine ON", "components": [{"class": "TestMarker", "id": 1}]},
                                      {"name": "Engine ON/OFF", "components": [{"class": "TestMarker", "id": 2}],
                                       "children": [{"name": "Icon", "components": [{"class": "TestMarker", "id": 3}]}]}]},
      {"name": "A/B", "components": [{"class": "TestMarker", "id": 4}]},
      {"name": "Holder", "components": [{"class": "TestRecorder", "targets": ["/Canvas/Engine ON/OFF", "/Canvas/Engine ON/OFF/Icon", "/A/B"]}]}]})"),
                                             "inline.json", e);
    // value() may be used only after a successful parse, so the test stops here on failure and
    // prints the reason. Until the commit below, the finds have no scene to look in.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    engine::SceneLoader::commit(parsed.value(), e, 0);
    // A path cannot simply be cut at its slashes. "Canvas/Engine ON/OFF" first meets the sibling
    // "Engine ON", which has no child "OFF", and the search must still reach the object with the
    // longer name. A part of a name, as in "Canvas/Engine", matches nothing.
    const std::vector<std::pair<const char*, int>> cases{
        {"Engine ON/OFF", 2}, {"Canvas/Engine ON/OFF", 2}, {"/Canvas/Engine ON/OFF/Icon", 3}, {"Canvas/Engine ON", 1},
        {"A/B", 4},           {"/A/B", 4},                 {"Canvas/Engine", 0},               {"Engine ON/OFF/Icon", 0}};
    for (auto& [query, id] : cases) EXPECT_EQ(idOf(e.find(query)), id) << query;
    TestRecorder* holder = e.find("Holder")->getComponent<TestRecorder>();
    // The size is asserted first because the lines below index the list; its order is that of the
    // file.
    ASSERT_EQ(holder->targets.size(), 3u);
    EXPECT_EQ(idOf(holder->targets[0].get()), 2);
    EXPECT_EQ(idOf(holder->targets[1].get()), 3);
    EXPECT_EQ(idOf(holder->targets[2].get()), 4);
}

TEST_F(FindTest, ByTagSkipsInactiveObjects) {
    // "Hidden" gives 0 although that Button's own flag is on: its Panel is inactive, and the state
    // in the hierarchy decides.
    const std::vector<std::pair<const char*, int>> cases{{"UI", 1}, {"UI2", 4}, {"Hidden", 0}, {"Off", 0}, {"None", 0}};
    for (auto& [tag, id] : cases) EXPECT_EQ(idOf(eng.findWithTag(tag)), id) << tag;
    std::vector<int> ui;
    for (auto* g : eng.findGameObjectsWithTag("UI")) ui.push_back(idOf(g));
    // Panel 2 also has the tag "UI" but is inactive, so it is left out between the two Canvas
    // objects.
    EXPECT_EQ(ui, (std::vector<int>{1, 6}));
}

TEST_F(FindTest, ByClassFirstInFileOrderThenCreationOrder) {
    EXPECT_EQ(eng.findObjectOfType<TestMarker>()->id, 1);
    EXPECT_EQ(eng.findObjectOfType<TestRecorderChild>(), eng.find("Canvas/Panel/Button")->getComponent<TestRecorderChild>());
    // The scene has no plain TestRecorder, so the search for the base class must return the
    // derived component.
    EXPECT_EQ(eng.findObjectOfType<TestRecorder>(), eng.findObjectOfType<TestRecorderChild>());  // by base class
    std::vector<int> active, all;
    for (auto* m : eng.findObjectsOfType<TestMarker>()) active.push_back(m->id);
    for (auto* m : eng.findObjectsOfType<TestMarker>(true)) all.push_back(m->id);
    EXPECT_EQ(active, (std::vector<int>{1, 4, 5, 6, 7}));
    // Passing true adds 2 and 3 from the inactive Panel and 8 from Off, each at its place in file
    // order rather than at the end.
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    engine::GameObject* late = eng.createObject("Late");
    late->addComponent<TestMarker>()->id = 9;
    // A third object with the name Canvas, made last: its marker comes at the end of the list and
    // the name still finds the first one from the file.
    engine::GameObject* later = eng.createObject("Canvas");
    later->addComponent<TestMarker>()->id = 10;
    EXPECT_EQ(eng.findObjectsOfType<TestMarker>().back()->id, 10);
    EXPECT_EQ(idOf(eng.find("Canvas")), 1);
    // This takes ids 1 to 5 with it, including the one recorder. The next match is 6 from the
    // file, ahead of the later 9 and 10.
    eng.destroy(&obj("Canvas"));
    frames(1);
    EXPECT_EQ(idOf(eng.find("Canvas")), 6);
    EXPECT_EQ(eng.findObjectOfType<TestMarker>()->id, 6);
    EXPECT_EQ(eng.findObjectOfType<TestRecorder>(), nullptr);
}

TEST_F(FindTest, OnAnObjectItsChildrenAndItsParents) {
    engine::GameObject& canvas = obj("Canvas");
    engine::GameObject& button = *eng.find("Canvas/Panel/Button");
    // Canvas has no recorder itself, so the search goes down two levels, past the inactive Panel.
    EXPECT_EQ(canvas.getComponentInChildren<TestRecorder>(), button.getComponent<TestRecorder>());
    std::vector<int> active, all;
    for (auto* m : canvas.getComponentsInChildren<TestMarker>()) active.push_back(m->id);
    for (auto* m : canvas.getComponentsInChildren<TestMarker>(true)) all.push_back(m->id);
    // The object itself counts as part of the search, hence the leading 1.
    EXPECT_EQ(active, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));
    engine::GameObject& hidden = *eng.findIncludingInactive("Canvas/Panel/Button");
    // The object's own marker is skipped too, since the object is inactive through its Panel. The
    // upward search below has no such filter and begins at the object itself, so it returns 3.
    EXPECT_EQ(hidden.getComponentInChildren<TestMarker>(), nullptr);
    EXPECT_EQ(hidden.getComponentInChildren<TestMarker>(true)->id, 3);
    EXPECT_EQ(hidden.getComponentInParent<TestMarker>()->id, 3);
    // The way up leads through Panel 2 and Canvas, neither with a recorder. The one in the scene
    // sits in the neighbouring branch and must not be found.
    EXPECT_EQ(hidden.getComponentInParent<TestRecorder>(), nullptr);
    EXPECT_EQ(button.getComponentInParent<TestRecorder>(), button.getComponent<TestRecorder>());
    EXPECT_EQ(button.getComponentInParent<TestMarker>()->id, 5);
    // Both Buttons have this same path, so a path does not identify an object uniquely.
    EXPECT_EQ(hidden.path(), "Canvas/Panel/Button");
}

}  // namespace
