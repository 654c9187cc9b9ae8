// Keys: went down, held and went up, frame by frame; taps; analogue axes; key names.

#include "platform/services/input.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using testsupport::EngineTest;

// PressAndRelease puts both events before one input step, while Tap is a single call whose release
// shows up one frame later.
enum class Act { None, Press, Release, Tap, PressAndRelease };

struct Step {
    Act act;  // done before the frame's input step
    bool down, held, up;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
};

class InputSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// Each step queues its events, runs one beginFrame and then asks about the key, so the expected
// flags describe the frame that this beginFrame started.
TEST_P(InputSequenceTest, ReportsEachFrameFromTheEventsBeforeIt) {
    Input in;
    int frame = 0;
    for (const Step& s : GetParam().steps) {
        ++frame;
        // The press is sent before the release, so PressAndRelease is a quick keystroke and not a
        // release followed by a hold.
        if (s.act == Act::Press || s.act == Act::PressAndRelease) in.press(KeyCode::Escape);
        if (s.act == Act::Release || s.act == Act::PressAndRelease) in.release(KeyCode::Escape);
        if (s.act == Act::Tap) in.tap(KeyCode::Escape);
        in.beginFrame();
        EXPECT_EQ(in.getKeyDown(KeyCode::Escape), s.down) << "frame " << frame;
        EXPECT_EQ(in.getKey(KeyCode::Escape), s.held) << "frame " << frame;
        EXPECT_EQ(in.getKeyUp(KeyCode::Escape), s.up) << "frame " << frame;
        // Another key must stay up throughout, which shows that the state is kept per key.
        EXPECT_FALSE(in.getKey(KeyCode::Space));
    }
}

// The flags read down, held, up. A keystroke that begins and ends between two frames reports down
// and up together without held, so a game that looks only at held would miss it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputSequenceTest,
    ::testing::Values(
        SequenceCase{"hold_and_release",
                     {{Act::Press, true, true, false}, {Act::None, false, true, false}, {Act::None, false, true, false},
                      {Act::Release, false, false, true}, {Act::None, false, false, false}}},
        SequenceCase{"tap", {{Act::Tap, true, true, false}, {Act::None, false, false, true}, {Act::None, false, false, false}}},
        // The second tap's press follows the first one's release at the same input step: that frame
        // reports the key going up and down again, still held; the next frame it goes up.
        SequenceCase{"two_taps", {{Act::Tap, true, true, false}, {Act::Tap, true, true, true}, {Act::None, false, false, true},
                                  {Act::None, false, false, false}}},
        SequenceCase{"press_while_held", {{Act::Press, true, true, false}, {Act::Press, false, true, false}}},
        SequenceCase{"release_while_up", {{Act::Release, false, false, false}}},
        SequenceCase{"press_and_release_between_frames", {{Act::PressAndRelease, true, false, true}, {Act::None, false, false, false}}}),
    testsupport::CaseName());

class InputInFrameTest : public EngineTest {};

// Checks the order inside an engine frame: the input step has to run before Update, or the flags
// would arrive one frame late.
TEST_F(InputInFrameTest, UpdateSeesTheKeysOfItsOwnFrame) {
    TestRecorder& r = spawn("R");
    std::vector<std::string> seen;
    // Writes the three flags as one string per frame, for example "dh-" for down and held. The
    // hook refers to the local list, so the list must outlive the last frames() call.
    r.hooks["Update"] = [&seen](TestRecorder& self) {
        const engine::Input& in = self.engine().input();
        seen.push_back(std::string(in.getKeyDown(KeyCode::LeftShift) ? "d" : "-") + (in.getKey(KeyCode::LeftShift) ? "h" : "-") +
                       (in.getKeyUp(KeyCode::LeftShift) ? "u" : "-"));
    };
    eng.input().press(KeyCode::LeftShift);
    frames(2);
    eng.input().release(KeyCode::LeftShift);
    frames(2);
    eng.input().tap(KeyCode::LeftShift);
    frames(2);
    // Two frames per action: the press gives "dh-" then "-h-", the release "--u" then "---", and
    // the tap "dh-" then "--u", its release coming by itself.
    EXPECT_EQ(seen, (std::vector<std::string>{"dh-", "-h-", "--u", "---", "dh-", "--u"}));
}

TEST(InputAxisTest, AxesAreClampedAndZeroUntilSet) {
    Input in;
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0.0f);
    // Pairs of the value set and the value read back: 2 becomes 1 and -3 becomes -1, while values
    // within -1 to 1 pass unchanged.
    const std::vector<std::pair<float, float>> cases{{0.5f, 0.5f}, {2, 1}, {-3, -1}, {-0.25f, -0.25f}};
    for (auto& [v, expected] : cases) {
        in.setAxis("Vertical", v);
        EXPECT_FLOAT_EQ(in.getAxis("Vertical"), expected) << v;
    }
    // Setting one axis must not create or move another.
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
}

TEST(InputKeyNameTest, EveryKeyHasANameThatReadsBack) {
    for (KeyCode k : {KeyCode::Escape, KeyCode::F, KeyCode::C, KeyCode::LeftShift, KeyCode::W, KeyCode::A, KeyCode::S,
                      KeyCode::D, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                      KeyCode::Space, KeyCode::Return}) {
        std::string name = engine::keyName(k);
        EXPECT_NE(name, "?");
        // Has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(engine::keyFromName(name).has_value()) << name;
        EXPECT_EQ(*engine::keyFromName(name), k) << name;
    }
    // An unknown or empty name gives no key, so a caller can tell a typing mistake from a real
    // key.
    EXPECT_FALSE(engine::keyFromName("escape").has_value());
    EXPECT_FALSE(engine::keyFromName("").has_value());
}

}  // namespace
