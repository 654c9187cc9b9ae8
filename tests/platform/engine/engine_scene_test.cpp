// Scene loads: replacing the scene with kept objects, additive loads, completion timing, held loads,
// bad indices and bad files (which leave the running scene untouched).

#include <gtest/gtest.h>

#include "platform/engine/async_operation.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::fixturePath;
using testsupport::journal;
using Lines = std::vector<std::string>;

// fixtures/engine/menu_scene.json: Keep (KeptChild), Drop (Anchor) and Gone, each with a TestRecorder.
class SceneTest : public EngineTest {
protected:
    // Prepares the state the tests start from: the menu scene loaded as index 0, one frame already
    // run, and an empty log and journal. The build list has seven entries and the tests pick files
    // by position, so its order matters: 1 is the good small scene, 2 to 6 are the bad files, and
    // 7 is the first index out of range.
    void SetUp() override {
        eng.setBuildList({"unused-menu.json", fixturePath("engine/small_scene.json"),
                          fixturePath("engine/broken_reference.json"), fixturePath("engine/truncated.json"),
                          fixturePath("engine/no_such_file.json"), fixturePath("engine/huge_number.json"),
                          fixturePath("engine")});
        // A fatal assertion here ends SetUp, and gtest then skips the test body, so no test runs
        // against a half-loaded scene.
        ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(fixturePath("engine/menu_scene.json"), 0)));
        EXPECT_FALSE(eng.loadSceneNow("", 0, true).ok());  // a failed call must not disturb anything either
        eng.log().clear();
        // The journal is cleared after this frame, not before it, so that the menu objects' own
        // Awake and first-frame lines do not count in the tests. The frame counter therefore
        // stands at 1 when a test begins.
        frames(1);
        journal().clear();
    }
    /// Frames until `op` is done (at most 20); the count, or -1.
    int framesUntilDone(const std::shared_ptr<engine::AsyncOperation>& op) {
        // A frame runs before the first check, so the result is at least 1 even for an operation
        // that was done already. A load that never ends gives -1, which fails the checks for a
        // count of 1 or more.
        for (int i = 1; i <= 20; ++i) {
            frames(1);
            if (op->isDone()) return i;
        }
        return -1;
    }
};

TEST_F(SceneTest, ASingleLoadReplacesTheSceneButKeepsMarkedObjects) {
    eng.dontDestroyOnLoad(&obj("Keep"));
    eng.dontDestroyOnLoad(&obj("Drop/Anchor"));  // marks the root: Drop is kept too
    eng.destroy(&obj("Gone"), 5.0f);             // pending when the scene goes
    auto op = eng.loadSceneAsync(1);
    // Asking for a load changes nothing yet; the swap happens inside a later frame.
    EXPECT_FALSE(op->isDone());
    EXPECT_GE(framesUntilDone(op), 1);
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(eng.activeSceneIndex(), 1);
    EXPECT_EQ(op->sceneIndex(), 1);
    for (const char* kept : {"Keep", "KeptChild", "Drop", "Anchor"}) {
        EXPECT_NE(eng.find(kept), nullptr) << kept;
        EXPECT_EQ(journal().count(std::string(kept) + ".OnDestroy"), 0) << kept;
        // A kept object leaves its scene and reports -1, and so do the children kept along with
        // their root.
        EXPECT_EQ(obj(kept).sceneIndex(), -1) << kept;
    }
    EXPECT_EQ(eng.find("Gone"), nullptr);
    // The filter is by event, not by object, so this also proves that no kept object was disabled
    // or destroyed on the way.
    EXPECT_EQ(journal().only({"OnDisable", "OnDestroy"}), (Lines{"Gone.OnDisable", "Gone.OnDestroy"}));
    EXPECT_NE(eng.find("Loaded/Child"), nullptr);
    EXPECT_EQ(obj("Loaded").sceneIndex(), 1);
    frames(30);  // the delayed destroy of an unloaded object must not come back
    EXPECT_EQ(journal().count("Gone.OnDestroy"), 1);
}

TEST_F(SceneTest, UnmarkedObjectsGetTheirEndCallbacksBeforeTheNewSceneAwakes) {
    auto op = eng.loadSceneAsync(1);
    framesUntilDone(op);
    Lines order = journal().only({"OnDestroy", "Awake"});
    // Seven is five OnDestroy lines from the menu scene plus two Awake lines from the small one.
    // The check is fatal because the next one takes an iterator six places in, which needs at
    // least six entries.
    ASSERT_EQ(order.size(), 7u);
    // Roots go in scene order, each parent ahead of its child, and the first Awake comes only
    // after the last OnDestroy. New objects therefore never wake up beside old ones that are about
    // to go.
    EXPECT_EQ(Lines(order.begin(), order.begin() + 6),
              (Lines{"Keep.OnDestroy", "KeptChild.OnDestroy", "Drop.OnDestroy", "Anchor.OnDestroy", "Gone.OnDestroy",
                     "Loaded.Awake"}));
    EXPECT_EQ(eng.objects().size(), 3u);
}

TEST_F(SceneTest, AnAdditiveLoadKeepsTheOpenSceneAndTheActiveIndex) {
    auto op = eng.loadSceneAsync(1, true);
    EXPECT_TRUE(op->additive());
    framesUntilDone(op);
    EXPECT_EQ(eng.activeSceneIndex(), 0);
    EXPECT_NE(eng.find("Keep"), nullptr);
    EXPECT_NE(eng.find("Loaded"), nullptr);
    EXPECT_EQ(obj("Loaded").sceneIndex(), 1);
    EXPECT_EQ(obj("Keep").sceneIndex(), 0);
    // A new object joins the active scene, which is still 0, and not the scene that was loaded
    // last.
    EXPECT_EQ(eng.createObject("Later")->sceneIndex(), 0);
    EXPECT_TRUE(journal().only({"OnDestroy"}).empty());
    // A later single load unloads both scenes.
    framesUntilDone(eng.loadSceneAsync(1));
    EXPECT_EQ(eng.find("Keep"), nullptr);
    // Each load of the small scene brings two recorders, so a copy left over from the additive
    // load would make this four.
    EXPECT_EQ(eng.findObjectsOfType<TestRecorder>().size(), 2u);
}

class LoadFramesTest : public SceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LoadFramesTest, IsDoneAfterTheConfiguredNumberOfFrames) {
    // The parameter is the number of frames a load is set to take; zero is allowed.
    eng.setLoadFrames(GetParam());
    auto op = eng.loadSceneAsync(1);
    float last = op->progress();
    EXPECT_GE(last, 0.0f);
    int n = 0;
    // The limit of 20 keeps a load that never completes from hanging the test; the count check
    // after the loop then fails instead.
    while (!op->isDone() && n < 20) {
        frames(1);
        ++n;
        // Only a load still pending is held to the 0.9 ceiling. The frame that completes it moves
        // progress to 1.0, so checking without this condition would fail on the last pass.
        if (!op->isDone()) {
            EXPECT_GE(op->progress(), last);
            EXPECT_LE(op->progress(), 0.9f);
            last = op->progress();
        }
    }
    // The frames the load takes pass first; it completes at the start of the frame after them.
    EXPECT_EQ(n, GetParam() + 1);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Frames, LoadFramesTest, ::testing::Values(0, 1, 2, 5));

TEST_F(SceneTest, ProgressStaysInRangeWhenTheFrameCountChangesDuringALoad) {
    eng.setLoadFrames(4);
    auto op = eng.loadSceneAsync(1);
    // The setting drops from 4 to 0 while the load is under way. Progress worked out as frames
    // passed over frames set would then divide by zero or go past 1, which the range checks below
    // would catch.
    eng.setLoadFrames(0);
    // The frame counter is already 1 after SetUp, so this allows up to 19 more frames.
    while (!op->isDone() && eng.time().frameCount() < 20) {
        frames(1);
        EXPECT_GE(op->progress(), 0.0f);
        EXPECT_LE(op->progress(), 1.0f);
    }
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, AHeldLoadWaitsAtNinetyPercentUntilReleased) {
    eng.setLoadFrames(1);
    eng.holdSceneLoads(true);
    auto op = eng.loadSceneAsync(1);
    // Without the hold, a load set to one frame is done after two, so after ten frames only the
    // hold can be keeping it pending.
    frames(10);
    EXPECT_TRUE(eng.sceneLoadsHeld());
    EXPECT_TRUE(eng.sceneLoadPending());
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // The old scene stays in place for as long as the load is held.
    EXPECT_NE(eng.find("Keep"), nullptr);
    eng.holdSceneLoads(false);
    // Releasing does not complete the load on the spot. It takes two more frames, as many as a
    // load with this setting needs when it was not held.
    EXPECT_EQ(framesUntilDone(op), 2);
    EXPECT_FALSE(eng.sceneLoadPending());
    EXPECT_EQ(eng.activeSceneIndex(), 1);
}

TEST_F(SceneTest, LoadsAskedForTogetherCompleteInOrder) {
    // With no frames to wait, both loads can complete in the one frame that follows.
    eng.setLoadFrames(0);
    auto first = eng.loadSceneAsync(1, true);
    auto second = eng.loadSceneAsync(1, true);
    frames(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    // Both loads bring in the same file, so two markers show that its contents were added twice
    // and neither load replaced the other.
    EXPECT_EQ(eng.findObjectsOfType<TestMarker>().size(), 2u);
}

class BadIndexTest : public SceneTest, public ::testing::WithParamInterface<int> {};

// An index outside the list is refused during the call itself. The caller still gets an operation,
// already done and failed, so code that polls it needs no null check and does not wait forever.
TEST_P(BadIndexTest, LogsOneLineAndReturnsAFailedOperation) {
    auto op = eng.loadSceneAsync(GetParam());
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    // Nothing was queued, so the frames run below have no load to carry out.
    EXPECT_FALSE(eng.sceneLoadPending());
    EXPECT_EQ(logCount(engine::LogLevel::Error, "build index " + std::to_string(GetParam())), 1);
    frames(5);
    EXPECT_EQ(eng.activeSceneIndex(), 0);
    EXPECT_NE(eng.find("Keep"), nullptr);
}

// The values lie below the list, exactly one past its last entry (6), and far beyond it.
INSTANTIATE_TEST_SUITE_P(Indices, BadIndexTest, ::testing::Values(-1, 7, 1000));

// One unusable file: its position in the build list set in SetUp, and a piece of the error text it
// must produce.
struct BadFileCase {
    const char* name;
    int index;
    const char* problem;
};

class BadFileTest : public SceneTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, FailsAndLeavesTheRunningSceneUntouched) {
    const BadFileCase& c = GetParam();
    // Counted before the load, so that an object added or lost by a failed load shows up as a
    // difference.
    size_t before = eng.objects().size();
    auto op = eng.loadSceneAsync(c.index);
    EXPECT_GE(framesUntilDone(op), 1);
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(eng.activeSceneIndex(), 0);
    // A file is taken whole or not at all. In the dangling reference case the fault lies in object
    // 1, and object 0 before it must not be left behind.
    EXPECT_EQ(eng.objects().size(), before);
    EXPECT_EQ(eng.findIncludingInactive("Fine"), nullptr);
    EXPECT_TRUE(journal().only({"OnDisable", "OnDestroy", "Awake"}).empty());
    // If this fails, the last log line is printed to help. The empty check comes first because
    // back() on an empty vector is undefined.
    EXPECT_EQ(logCount(engine::LogLevel::Error, c.problem), 1) << (eng.log().lines().empty() ? "" : eng.log().lines().back().text);
    // The error must also give the path from the build list, so that the log tells which file was
    // at fault.
    EXPECT_EQ(logCount(engine::LogLevel::Error, eng.buildList()[static_cast<size_t>(c.index)]), 1);
}

// The problem texts that begin with a slash give the place in the file: /objects/0/position/1 is
// the second number of the first object's position. 1e400 is well-formed JSON but larger than a
// double can hold, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFileCase{"dangling_reference", 2, "/objects/1/components/0/target: reference to nothing"},
                                           BadFileCase{"not_json", 3, "not valid JSON"},
                                           BadFileCase{"missing", 4, "cannot be read"},
                                           BadFileCase{"number_too_large_for_a_double", 5,
                                                       "/objects/0/position/1: number 1e400 is out of range"},
                                           BadFileCase{"a_folder", 6, "it is a folder"}),
                         testsupport::CaseName());

TEST(SceneCommitTest, TheFirstSceneCommittedIsTheActiveOneAndLaterOnesAreAdded) {
    testsupport::JournalReset reset;
    engine::Engine e;
    EXPECT_EQ(e.activeSceneIndex(), -1);
    // Each pass parses and commits the same one-object document, with no frames in between. The
    // first commit moves the active index from -1 to 3; the second, with 5, only adds its object.
    for (int index : {3, 5}) {
        auto parsed = engine::SceneLoader::parse(nlohmann::json::parse(R"({"objects": [{"name": "X"}]})"), "x.json", e);
        engine::SceneLoader::commit(parsed.value(), e, index);
    }
    EXPECT_EQ(e.activeSceneIndex(), 3);
    EXPECT_EQ(e.objects().size(), 2u);
    EXPECT_EQ(e.createObject("New")->sceneIndex(), 3);
}

// Only marked objects survive: one made before any scene was loaded belongs to no scene but goes
// with the first single load like the rest, and a copy made under a kept parent stays with it.
TEST(SceneKeepTest, OnlyMarkedObjectsSurviveEvenThoseMadeBeforeAnyScene) {
    testsupport::JournalReset reset;
    engine::Engine e;
    e.createObject("Early");
    engine::GameObject* kept = e.createObject("Kept");
    e.dontDestroyOnLoad(kept);
    // The original Part stays an unmarked root while its copy goes under Kept, which was marked
    // earlier. One load therefore shows both outcomes: the original goes, and the copy stays
    // because of its parent.
    e.instantiate(e.createObject("Part"), &kept->transform());
    ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(fixturePath("engine/small_scene.json"), 1)));
    EXPECT_EQ(e.find("Early"), nullptr);
    EXPECT_EQ(e.find("Part"), nullptr);
    EXPECT_NE(e.find("Kept"), nullptr);
    EXPECT_NE(e.find("Kept/Part(Clone)"), nullptr);
    EXPECT_TRUE(e.find("Kept/Part(Clone)")->keptAcrossScenes());
    EXPECT_NE(e.find("Loaded"), nullptr);
}

TEST_F(SceneTest, LoadSceneNowReportsTheErrorText) {
    // This call takes a path, so the index need not be in the build list. It is only the number
    // the scene will carry, as the successful load below shows when the active index becomes 7.
    const engine::Status failed = eng.loadSceneNow(fixturePath("engine/broken_reference.json"), 7);
    ASSERT_FALSE(failed.ok());
    // The error is the line the load logged, word for word.
    EXPECT_EQ(failed.error().rfind("Scene load failed: ", 0), 0u) << failed.error();
    EXPECT_NE(failed.error().find("broken_reference.json: /objects/1/components/0/target"), std::string::npos)
        << failed.error();
    ASSERT_FALSE(eng.log().lines().empty());
    EXPECT_EQ(eng.log().lines().back().text, failed.error());
    EXPECT_EQ(eng.activeSceneIndex(), 0);
    EXPECT_TRUE(testsupport::succeeded(eng.loadSceneNow(fixturePath("engine/small_scene.json"), 7)));
    EXPECT_EQ(eng.activeSceneIndex(), 7);
    EXPECT_EQ(eng.find("Keep"), nullptr);
}

}  // namespace
