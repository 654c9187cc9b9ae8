/*
 * Drives ScenarioRunner with short script texts and compares the pass and fail counts and the
 * printed report. The fixture gives its tests a temporary folder with small scenes; run() clears
 * the report, hands the script to a new runner under a label inside that folder and returns the
 * result, after which output() holds the text. Script behaviour is mostly written as RunCase rows
 * that share one parameterised body, while tests that need several files, several runs or added
 * commands stand on their own. RunnerProbe turns engine activity into fields, log lines, sounds
 * and opened addresses that scripts can check.
 */
#include "scenario_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/components/ads_sdk/ads_sdk.h"
#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace fs = std::filesystem;

// A component only these tests use: a field, a class-wide field, operations and an update counter.
class RunnerProbe : public engine::Component {
public:
    // Belongs to the class and not to an object, so loading another scene does not reset it. The
    // atLaunch hook in the registration below does, which is how tests tell a fresh launch from
    // leftover state.
    static int counter;
    // Scripts count from this starting value: after "Add 4" they expect 7. Changing it breaks the
    // expected numbers in the tables below.
    int value = 3;
    // Goes up by one per Update, so for an active object it tells a script how many frames have
    // run since the scene was loaded.
    int updates = 0;
    void Update() override { ++updates; }
    void Add(int n) { value += n; }
    void Shout() { log().info("probe says hi"); }
    // Needs an AudioSource on the same object, which is why probe.json puts one on Probe beside
    // this component.
    void Ding() { GetComponent<engine::AudioSource>()->PlayOneShot(engine().audio().clip("ding")); }
    // The exception does not end the script. It turns up as the logged error line
    // "RunnerProbe.Fail on Probe: probe broke", and the commands after it still run. That makes
    // this the way to test how logged errors are counted.
    void Fail() { throw std::runtime_error("probe broke"); }
    // Logs text chosen by the script, which the exact and order checks need: "Cash 20" is also a
    // part of "Cash 200", so a plain log check counts two lines where an exact one counts one.
    void Say(const std::string& text) { log().info(text); }
    void Open(const std::string& url) { engine().application().openUrl(url); }
};
int RunnerProbe::counter = 0;

// Scripts reach the members by the strings given here, not by their C++ names, so renaming a
// string means changing the scripts too. A member that is not registered is reported as an unknown
// field or operation.
KICKSTAND_COMPONENT(RunnerProbe) {
    c.field("value", &RunnerProbe::value)
        .field("updates", &RunnerProbe::updates)
        .staticField("counter", &RunnerProbe::counter)
        .atLaunch([] { RunnerProbe::counter = 0; })
        .op("Add", &RunnerProbe::Add)
        .op("Shout", &RunnerProbe::Shout)
        .op("Ding", &RunnerProbe::Ding)
        .op("Fail", &RunnerProbe::Fail)
        .op("Say", &RunnerProbe::Say)
        .op("Open", &RunnerProbe::Open);
}

namespace {

// Gives a test its own folder and report buffer. GoogleTest builds a new fixture object for each
// test, so neither is carried over from one test to the next.
class ScenarioRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // separates tests within one process. For parameterised tests that name holds a slash, as
        // in "ReportAsExpected/BadInteger", so the path gains a level; create_directories makes
        // both levels where create_directory would fail.
        dir_ = fs::temp_directory_path() / ("kickstand_runner_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a run that was cut short may have left a folder of
        // the same name with old files in it.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Probe is the active object that the scripts call. Off is inactive and has no
        // RunnerProbe, so calling the probe on it tests the missing component message. Its Button
        // must stay the only one mentioned there and not move to Probe without checking the
        // scripts that name these objects.
        std::ofstream(dir_ / "probe.json")
            << R"({"objects": [{"name": "Probe", "components": [{"class": "RunnerProbe"}, {"class": "AudioSource"}]},
                               {"name": "Off", "active": false, "components": [{"class": "Button"}]}]})";
        // The World cases read this scene. By their checks Rig stands at [1,2,3], doubled in size
        // and turned 90 degrees about y. Arm has local position [1,0,0]: scaling makes that 2
        // long, the turn points it along -z, and adding Rig's position gives [1,2,1]. With local
        // [0,0.5,0] the offset is 1 upwards, hence [1,3,3].
        fs::copy_file(fs::path(KICKSTAND_TEST_DIR) / "scenarios/engine/poses.json", dir_ / "poses.json");
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs `text` as the file "<tmp>/inline.scn".
    ScenarioResult run(const std::string& text) {
        // Without this a second run() in the same test would add to the first report, and a search
        // could match a line from the earlier script.
        out_.str("");
        // The runner lives for one script only, so what a later run() sees of an earlier one can
        // come only from files, such as a store named by the save command.
        ScenarioRunner runner(out_);
        return runner.runText(text, label());
    }
    // No file of this name is written; the text goes to the runner directly. The label still
    // matters twice: reports start with it, and its folder is where names such as "include
    // more.inc" are looked up.
    std::string label() const { return (dir_ / "inline.scn").string(); }
    std::string output() const { return out_.str(); }

    fs::path dir_;
    // Holds the report of the last run(). Tests that build their own runner on it skip the
    // clearing, so there the text of several runs adds up.
    std::ostringstream out_;
};

struct RunCase {
    // Becomes the last part of the test's name through the lambda that closes each table.
    // GoogleTest accepts letters, digits and underscores there, and the name must be unique within
    // its table.
    const char* name;
    std::string script;
    // Counts checks, not commands: a load, a set and two expects give 2. A press counts as a check
    // as well, since it verifies that the button can be pressed, and so does an until, which
    // counts once however many frames it waits.
    int passed;
    // Adds up failed checks, after which the script goes on, and script mistakes, which end it and
    // count once. Logged errors that no check names are added when the script has run through. So
    // one Fail call followed by expect error "something else" gives 2: the check that found
    // nothing and the error nobody expected.
    int failed;
    std::string output;  // a fragment the report must hold ("@" stands for the script's file name)
};

// Joins the fixture with a row of a table, so that each row gets a fresh folder and shows up as a
// test of its own. The four tables further down share the single body below and differ just in
// subject.
class ScenarioRunnerCases : public ScenarioRunnerTest, public testing::WithParamInterface<RunCase> {};

// The counts and the text are checked separately on purpose. A matching fragment alone would not
// reveal a further failure elsewhere in the script, and the counts alone would not show that the
// right line was blamed.
TEST_P(ScenarioRunnerCases, ReportAsExpected) {
    const RunCase& c = GetParam();
    ScenarioResult r = run(c.script);
    EXPECT_EQ(r.passed, c.passed) << output();
    EXPECT_EQ(r.failed, c.failed) << output();
    // Works on a copy because the row is const. Just the first "@" is replaced by the label, so a
    // row can hold one such mark; rows without it leave open where in the report the message
    // stands.
    std::string want = c.output;
    if (auto at = want.find('@'); at != std::string::npos) want.replace(at, 1, label());
    // An empty fragment means that nothing at all may be printed. It needs its own branch, because
    // searching for an empty string succeeds in any text and would let a noisy report through.
    if (want.empty())
        EXPECT_EQ(output(), "");
    else
        EXPECT_NE(output().find(want), std::string::npos) << output();
}

// Some mistakes are found while the script is read, before its first line runs. In "expect scene
// -1\nexpect scene 0 1" the first check would hold, as no scene is loaded, yet passed stays 0.
// Others appear on reaching the line, so earlier checks still count. Seconds become whole frames,
// rounded up: 0.1 at 0.02 is 5 frames, one more makes 6, and 0.05 at 0.0166667 is 2.999994, so 3
// more give 9. Colour #80 is 128 / 255, printed as 0.5019608.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScenarioRunnerCases,
    testing::Values(
        RunCase{"PassingChecksPrintNothing",
                "load file demo.json\nexpect text Canvas/Title \"Kickstand demo\"\nexpect scene 0\n", 2, 0, ""},
        RunCase{"FailedCheckNamesFileLineExpectedActual",
                "load file demo.json\n\n# a comment\nexpect text Canvas/Title \"Other\"\n", 0, 1,
                "@:4: expected \"Other\", actual \"Kickstand demo\""},
        RunCase{"FailedChecksDoNotStopTheFile",
                "load file demo.json\nexpect scene 3\nexpect text Canvas/Title \"Kickstand demo\"\n", 1, 1,
                "@:2: expected scene 3, actual scene 0"},
        RunCase{"MissingObjectIsAFailedCheck", "load file demo.json\nexpect active Canvas/Nope true\n", 0, 1,
                "@:2: no object at Canvas/Nope"},
        RunCase{"UnknownCommandStopsBeforeAnythingRuns", "load file demo.json\nexpect scene 0\nfly away\n", 0, 1,
                "@:3: error: unknown command \"fly away\""},
        RunCase{"UnknownSubcommand", "expect everything\n", 0, 1, "@:1: error: unknown command \"expect everything\""},
        RunCase{"TokenizerErrorNamesTheLine", "frames 1\nexpect text Canvas/Title \"open\n", 0, 1,
                "@:2: error: unterminated string"},
        RunCase{"WrongArgumentCount", "load file demo.json\nframes\n", 0, 1, "@:2: error: wrong number of arguments (0); usage: frames N"},
        RunCase{"BadInteger", "frames ten\n", 0, 1, "@:1: error: expected an integer, found \"ten\""},
        RunCase{"BadJsonValue", "load file demo.json\nexpect field Canvas/Title Text.fontSize {bad}\n", 0, 1,
                "@:2: error: bad JSON value {bad}"},
        RunCase{"BareWordIsNotJson", "load file demo.json\nset field Canvas/Title Text.text hello\n", 0, 1,
                "bad JSON value hello (write text in double quotes)"},
        RunCase{"UnknownKeyName", "key tap Escpe\n", 0, 1, "@:1: error: unknown key name \"Escpe\""},
        RunCase{"UnknownClass", "load file demo.json\nexpect field Canvas/Title Txt.text \"x\"\n", 0, 1,
                "error: unknown class \"Txt\""},
        RunCase{"UnknownField", "load file demo.json\nexpect field Canvas/Title Text.size 3\n", 0, 1,
                "error: class Text has no field \"size\""},
        RunCase{"ErrorEndsTheFile", "load file demo.json\nframes x\nexpect scene 5\n", 0, 1, "@:2: error:"},
        RunCase{"LoadOutsideBuildListIsAnError", "load 99\n", 0, 1, "@:1: error: load 99 failed"},
        RunCase{"MissingSceneFileIsAnError", "load file nowhere.json\n", 0, 1, "@:1: error: load file nowhere.json failed"},
        RunCase{"FloatWithinTolerance",
                "load file demo.json\nset field Canvas/PlayPanel/Bar Image.fillAmount 0.3\n"
                "expect field Canvas/PlayPanel/Bar Image.fillAmount 0.30005\nexpect fill Canvas/PlayPanel/Bar 0.3\n",
                2, 0, ""},
        RunCase{"FloatOutsideTolerance",
                "load file demo.json\nexpect field Canvas/PlayPanel/Bar Image.fillAmount 0.5003\n", 0, 1,
                "expected Image.fillAmount 0.5003, actual 0.5"},
        RunCase{"ListsCompareItemByItem",
                "load file demo.json\nexpect field Canvas/Title Text.color [1, 1, 1.00001, 1]\n"
                "expect field Canvas/Title Text.color [1, 1, 1]\n",
                1, 1, "actual [1,1,1,1]"},
        RunCase{"StringIsNotANumber", "load file demo.json\nexpect field Canvas/Title Text.fontSize \"32\"\n", 0, 1,
                "expected Text.fontSize \"32\", actual 32"},
        RunCase{"FloatExpectationOnIntegerField", "load file demo.json\nexpect field Canvas/Title Text.fontSize 32.00001\n", 1, 0, ""},
        RunCase{"ColourByHexOrList",
                "load file demo.json\nexpect color Canvas/MenuPanel/Shop \"#808080FF\"\nexpect color Canvas/MenuPanel/Shop [1, 1, 1]\n",
                1, 1, "expected [1,1,1], actual [0.5019608,0.5019608,0.5019608]"},
        RunCase{"PressNotInteractable", "load file demo.json\npress Canvas/MenuPanel/Shop\n", 0, 1,
                "expected a pressable button at Canvas/MenuPanel/Shop, actual Button not interactable"},
        RunCase{"PressInactive", "load file demo.json\npress Canvas/PlayPanel/Back\n", 0, 1, "actual object not shown (inactive)"},
        RunCase{"PressWithoutButton", "load file demo.json\npress Canvas/Title\n", 0, 1, "@:2: no Button on Canvas/Title"},
        RunCase{"PressCounts", "load file demo.json\npress Canvas/MenuPanel/Start\nexpect active Canvas/PlayPanel true\n", 2, 0, ""},
        RunCase{"LogCounts",
                "load file probe.json\ncall Probe RunnerProbe.Shout\ncall Probe RunnerProbe.Shout\n"
                "expect log \"probe says\"\nexpect log \"probe says\" count 2\nexpect log \"probe says\" count 1\n"
                "expect nolog \"probe says\"\n",
                2, 2, "@:6: expected 1 log lines with \"probe says\", actual 2"},
        RunCase{"CallWithArgument", "load file probe.json\ncall Probe RunnerProbe.Add 4\nexpect field Probe RunnerProbe.value 7\n", 1, 0, ""},
        RunCase{"CallWithWrongArgument", "load file probe.json\ncall Probe RunnerProbe.Add \"four\"\n", 0, 1,
                "error: RunnerProbe.Add takes an int, found \"four\""},
        RunCase{"CallUnknownOperation", "load file probe.json\ncall Probe RunnerProbe.Jump\n", 0, 1,
                "error: class RunnerProbe has no operation \"Jump\""},
        RunCase{"ComponentMissingOnObject", "load file probe.json\ncall Off RunnerProbe.Shout\n", 0, 1, "@:2: no RunnerProbe on Off"},
        RunCase{"ClassWideFields",
                "set static RunnerProbe.counter 5\nexpect static RunnerProbe.counter 5\nexpect static RunnerProbe.counter 6\n",
                1, 1, "@:3: expected RunnerProbe.counter 6, actual 5"},
        RunCase{"ObjectFieldIsNotClassWide", "set static RunnerProbe.value 5\n", 0, 1, "is not a class-wide field"},
        RunCase{"SecondsRoundUpToWholeFrames",
                "load file probe.json\nframetime 0.02\nseconds 0.1\nframes 1\nexpect field Probe RunnerProbe.updates 6\n"
                "frametime 0.0166667\nseconds 0.05\nexpect field Probe RunnerProbe.updates 9\n",
                2, 0, ""},
        RunCase{"TimeScaleAboveItsRange", "set timescale 1e30\nframes 1\n", 0, 1,
                "@:1: error: set timescale needs a scale in [0, 100]"},
        RunCase{"TimeScaleBelowItsRange", "set timescale -1\n", 0, 1, "@:1: error: set timescale needs a scale in [0, 100]"},
        RunCase{"TimeScaleAtTheEndsOfItsRange", "set timescale 100\nframes 1\nexpect timescale 100\nset timescale 0\nexpect timescale 0\n",
                2, 0, ""},
        RunCase{"FrameTimeTooShort", "frametime 1e-300\nseconds 1\n", 0, 1, "@:1: error: frametime needs seconds in [0.001, 10]"},
        RunCase{"PrefsPresentAbsentAndZero",
                "expect pref Cash absent\nexpect pref Cash 0\nset pref Cash 5\nexpect pref Cash present\n"
                "expect pref Cash 6\n",
                3, 1, "expected Cash 6, actual 5"},
        RunCase{"PrefValueMustFit32Bits", "set pref Cash 4294967296\n", 0, 1, "does not fit a 32-bit integer"},
        RunCase{"OneShotsBySourceAndClip",
                "load file probe.json\nexpect oneshot Probe ding\ncall Probe RunnerProbe.Ding\ncall Probe RunnerProbe.Ding\n"
                "expect oneshot /Probe ding\nexpect oneshot Probe ding count 2\nexpect oneshot Probe dong\n",
                2, 2, "@:7: expected one-shot dong from Probe, actual ding, ding"},
        RunCase{"UnknownTriggerPhase", "load file probe.json\ntrigger bounce Probe Off\n", 0, 1,
                "@:2: error: expected enter, stay or exit, found \"bounce\""},
        RunCase{"QuitStopsTheFile", "expect scene -1\nquit\nexpect scene 9\n", 1, 0, ""},
        RunCase{"SaveOnlyFirst", "frames 1\nsave x.db\n", 0, 1, "@:2: error: save PATH must be the first command"},
        RunCase{"ArgumentCountCheckedBeforeAnythingRuns", "expect scene -1\nexpect scene 0 1\n", 0, 1,
                "@:2: error: wrong number of arguments (2); usage: expect scene N"}),
    [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// The checks and settings that see the world: transforms, materials and the sky, counts, identity,
// comparisons and tolerances (scene: tests/scenarios/engine/poses.json).
INSTANTIATE_TEST_SUITE_P(
    World, ScenarioRunnerCases,
    testing::Values(
        RunCase{"WorldAndLocalPose",
                "load file poses.json\nexpect position Rig 1 2 3\nexpect scale Rig 2 2 2\nexpect local position Arm 1 0 0\n"
                "expect position Arm 1 2 1\nexpect scale Arm 1 2 2\nexpect local scale Arm 0.5 1 1\n"
                "expect rotation Arm 0 90 90\nexpect local rotation Arm 0 0 90\nexpect position Arm 1 2 1.01\n",
                8, 1, "@:10: expected position [1,2,1.01], actual [1,2,1]"},
        RunCase{"RotationsCompareAsRotations",
                "load file poses.json\nexpect rotation Rig 0 -270 0\nexpect rotation Rig 360 90 0\n"
                "expect rotation Rig 0 91 0 1.5\nexpect rotation Rig 0 91 0\n",
                3, 1, "@:5: expected rotation [0,91,0], actual [0,90,0] (1 degrees away)"},
        RunCase{"PoseTolerance", "load file poses.json\nexpect position Arm 1.4 2 1 0.5\nexpect position Arm 1.6 2 1 0.5\n", 1,
                1, "@:3: expected position [1.6,2,1], actual [1,2,1]"},
        RunCase{"SetPositionWorldAndLocal",
                "load file poses.json\nset position Arm 1 2 5\nexpect local position Arm -1 0 0\n"
                "set local position Arm 0 0.5 0\nexpect position Arm 1 3 3\nset position Nowhere 0 0 0\n",
                2, 1, "@:6: no object at Nowhere"},
        RunCase{"SetActive",
                "load file poses.json\nset active Hidden true\nexpect active Hidden true\nset active Rig false\n"
                "expect shown Arm false\nset active Rig maybe\n",
                2, 1, "@:6: error: expected true or false, found \"maybe\""},
        RunCase{"MaterialsByObjectFieldOrName",
                "load file poses.json\nexpect material Arm name \"Paint\"\nexpect material Arm:RotateGlow.mat color [1,0,0]\n"
                "expect material Paint mainTexture \"stripes\"\nexpect material Paint color \"#FF0000FF\"\n"
                "expect material Paint _Shine 0\nexpect material Paint color [0,1,0]\n",
                5, 1, "@:7: expected Paint color [0,1,0], actual [1,0,0]"},
        RunCase{"MaterialTargetsThatHoldNone",
                "load file poses.json\nexpect material Rig name \"x\"\nexpect material Nothing name \"x\"\n"
                "expect material Arm:RotateGlow.rate_x name \"x\"\n",
                0, 3, "@:4: error: RotateGlow.rate_x does not hold a material"},
        RunCase{"MaterialOffsetMoves",
                "load file poses.json\nframes 3\nexpect material Arm mainTextureOffset [0.005, 0.005] 0.0001\n", 1, 0, ""},
        RunCase{"SkyValues",
                "load file poses.json\nexpect sky name \"Sky\"\nexpect sky _Rotation 12.5\nexpect sky _Rotation > 12\n"
                "expect sky _Rotation <= 12\n",
                3, 1, "@:5: expected Sky _Rotation <= 12, actual 12.5"},
        RunCase{"NoSky", "load file probe.json\nexpect sky name \"Sky\"\n", 0, 1, "@:2: no sky material"},
        RunCase{"CountByClass",
                "load file poses.json\nexpect count Text 3\nexpect count RotateGlow 1\nexpect count Button 0\n"
                "expect count Text 2\nexpect count Nope 1\n",
                3, 2, "@:6: error: unknown class \"Nope\""},
        RunCase{"SameObject",
                "load file poses.json\nexpect same Twin /Twin\nexpect same Arm Rig/Arm\nexpect same Rig Arm\n", 2, 1,
                "@:4: expected Rig and Arm the same object, actual Rig and Rig/Arm"},
        RunCase{"FieldComparisons",
                "load file probe.json\nexpect field Probe RunnerProbe.value > 2\nexpect field Probe RunnerProbe.value >= 3\n"
                "expect field Probe RunnerProbe.value != 4\nexpect field Probe RunnerProbe.value < 3\n"
                "expect field Probe RunnerProbe.value == 3\nexpect field Probe RunnerProbe.value != 3\n",
                4, 2, "@:5: expected RunnerProbe.value < 3, actual 3"},
        RunCase{"ComparisonOfFloatsUsesTheTolerance",
                "load file demo.json\nset field Canvas/PlayPanel/Bar Image.fillAmount 0.30001\n"
                "expect field Canvas/PlayPanel/Bar Image.fillAmount > 0.3\n"
                "expect field Canvas/PlayPanel/Bar Image.fillAmount >= 0.3\n"
                "expect field Canvas/PlayPanel/Bar Image.fillAmount > 0.3 0\n",
                2, 1, "@:3: expected Image.fillAmount > 0.3, actual 0.30001"},
        RunCase{"OrderingNeedsANumber", "load file probe.json\nexpect field Probe RunnerProbe.value > \"a\"\n", 0, 1,
                "error: > compares numbers, found \"a\""},
        RunCase{"BadComparisonShapeFoundWhenRead",
                "expect scene -1\nexpect field Probe RunnerProbe.value > 1 2 3\n", 0, 1, "@:2: error: wrong number"},
        RunCase{"PerCheckTolerance",
                "load file demo.json\nexpect fill Canvas/PlayPanel/Bar 0.45 0.1\nexpect fill Canvas/PlayPanel/Bar 0.45 0.01\n"
                "expect field Canvas/Title Text.fontSize 30 2\nexpect static RunnerProbe.counter 1 1\n"
                "expect color Canvas/MenuPanel/Shop [0.5, 0.5, 0.5] 0.01\nexpect fill Canvas/PlayPanel/Bar 0.5 -1\n",
                4, 2, "@:7: error: a tolerance must be 0 or more"},
        RunCase{"PrefComparisonsAndDelete",
                "set pref Cash 500\nexpect pref Cash > 100\nexpect pref Cash <= 499\ndelete pref Cash\n"
                "expect pref Cash absent\ndelete pref Never\nexpect pref Never absent\n",
                3, 1, "@:3: expected Cash <= 499, actual 500"},
        RunCase{"OpenedCounts",
                "load file probe.json\ncall Probe RunnerProbe.Open \"a\"\ncall Probe RunnerProbe.Open \"a\"\n"
                "call Probe RunnerProbe.Open \"b\"\nexpect opened count 3\nexpect opened \"a\" count 2\n"
                "expect opened \"count\"\nexpect opened count 2\n",
                2, 2, "@:8: expected 2 addresses opened, actual \"a\", \"a\", \"b\""}),
    [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// The log: exact lines, order, marks, and error lines that fail a scenario unless it expects them.
INSTANTIATE_TEST_SUITE_P(
    Log, ScenarioRunnerCases,
    testing::Values(
        RunCase{"ExactLines",
                "load file probe.json\ncall Probe RunnerProbe.Say \"Cash 20\"\ncall Probe RunnerProbe.Say \"Cash 200\"\n"
                "expect log exact \"Cash 20\"\nexpect log exact \"Cash 20\" count 1\nexpect log \"Cash 20\" count 2\n"
                "expect log exact \"Cash 2\"\n",
                3, 1, "@:7: expected a log line equal to \"Cash 2\", actual none"},
        RunCase{"ExactIsAWordOnlyUnquoted",
                "load file probe.json\ncall Probe RunnerProbe.Say \"an exact word\"\nexpect log \"exact\"\n", 1, 0, ""},
        RunCase{"Order",
                "load file probe.json\ncall Probe RunnerProbe.Say \"one\"\ncall Probe RunnerProbe.Say \"two\"\n"
                "call Probe RunnerProbe.Say \"three\"\nexpect log order \"one\" \"three\"\n"
                "expect log order \"two\" \"one\"\nexpect log order \"one\" \"four\"\n",
                1, 2, "@:6: expected log lines with \"two\" ... \"one\" in order, actual no line with \"one\" after the one with \"two\""},
        RunCase{"OrderNamesAMissingLine",
                "load file probe.json\ncall Probe RunnerProbe.Say \"one\"\nexpect log order \"one\" \"four\"\n", 0, 1,
                "actual no line with \"four\" at all, nor after \"one\""},
        RunCase{"SinceMark",
                "load file probe.json\ncall Probe RunnerProbe.Shout\nmark\nexpect nolog \"probe says\" since mark\n"
                "call Probe RunnerProbe.Shout\nexpect log \"probe says\" count 1 since mark\nmark later\n"
                "expect nolog \"probe says\" since later\nexpect log \"probe says\" count 2\n"
                "expect nolog \"probe says\" since mark\n",
                4, 1, "@:10: expected no log line with \"probe says\" since mark mark, actual 1"},
        RunCase{"UnknownMark", "load file probe.json\nexpect nolog \"x\" since start\n", 0, 1,
                "@:2: error: no mark called \"start\""},
        RunCase{"MarkAfterRelaunchStandsAtTheStart",
                "load file probe.json\ncall Probe RunnerProbe.Shout\nmark\nrelaunch\nload file probe.json\n"
                "call Probe RunnerProbe.Shout\nexpect log \"probe says\" count 1 since mark\n",
                1, 0, ""},
        RunCase{"UnexpectedErrorFailsAtTheEnd",
                "load file probe.json\ncall Probe RunnerProbe.Fail\nexpect scene 0\n", 1, 1,
                "@:2: an error was logged that the script does not expect (expect error \"...\"): "
                "\"RunnerProbe.Fail on Probe: probe broke\""},
        RunCase{"ExpectedErrorPasses",
                "load file probe.json\ncall Probe RunnerProbe.Fail\nexpect error \"probe broke\"\n", 1, 0, ""},
        RunCase{"ExpectErrorCounts",
                "load file probe.json\ncall Probe RunnerProbe.Fail\ncall Probe RunnerProbe.Fail\n"
                "expect error \"probe broke\" count 1\nexpect error \"probe broke\" count 2\n",
                1, 1, "@:4: expected 1 error lines with \"probe broke\", actual 2"},
        RunCase{"ExpectErrorWithoutAnError", "load file probe.json\nexpect error \"probe broke\"\n", 0, 1,
                "@:2: expected an error line with \"probe broke\", actual none"},
        RunCase{"AnotherErrorStillFails",
                "load file probe.json\ncall Probe RunnerProbe.Fail\nexpect error \"something else\"\n", 0, 2,
                "@:2: an error was logged"},
        RunCase{"LogCheckNamingTheErrorExpectsIt",
                "load file probe.json\ncall Probe RunnerProbe.Fail\nexpect log \"probe broke\"\n", 1, 0, ""},
        RunCase{"ErrorsBeforeARelaunchCount",
                "load file probe.json\ncall Probe RunnerProbe.Fail\nrelaunch\nexpect scene -1\n", 1, 1,
                "@:2: an error was logged"},
        RunCase{"ScriptMistakeReportsOnlyTheMistake",
                "load file probe.json\ncall Probe RunnerProbe.Fail\nframes x\n", 0, 1, "@:3: error: expected an integer"}),
    [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// Waiting for a check, and shared lines.
INSTANTIATE_TEST_SUITE_P(
    Flow, ScenarioRunnerCases,
    testing::Values(
        RunCase{"UntilRunsFramesUntilTheCheckPasses",
                "load file probe.json\nframes 1\nuntil expect field Probe RunnerProbe.updates >= 5\n"
                "expect field Probe RunnerProbe.updates 5\n",
                2, 0, ""},
        RunCase{"UntilWithoutTheWordExpect",
                "load file probe.json\nuntil field Probe RunnerProbe.updates 3 max 10 frames\n"
                "expect field Probe RunnerProbe.updates 3\n",
                2, 0, ""},
        RunCase{"UntilAlreadyTrueRunsNoFrame",
                "load file probe.json\nuntil scene 0\nexpect field Probe RunnerProbe.updates 0\n", 2, 0, ""},
        RunCase{"UntilGivesUpWithTheCheckOwnMessage",
                "load file probe.json\nuntil expect field Probe RunnerProbe.updates 50 max 20 frames\n"
                "expect field Probe RunnerProbe.updates 20\n",
                1, 1, "@:2: expected RunnerProbe.updates 50, actual 20 (after 20 frames)"},
        RunCase{"UntilTakesOnlyChecks", "until frames 3\n", 0, 1, "@:1: error: until takes a check"},
        RunCase{"UntilCheckIsReadWithTheScript", "expect scene -1\nuntil expect scene\n", 0, 1,
                "@:2: error: until: wrong number of arguments (0); usage: expect scene N"},
        RunCase{"UntilBadMax", "load file probe.json\nuntil scene 0 max lots frames\n", 0, 1,
                "@:2: error: expected an integer, found \"lots\""},
        RunCase{"UntilMistakeInTheCheckEndsTheFile",
                "load file probe.json\nuntil field Probe RunnerProbe.nope 1\nexpect scene 0\n", 0, 1,
                "@:2: error: class RunnerProbe has no field \"nope\""}),
    [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// Two levels of include are used, so both the running in place and the nesting are covered. The
// probe starts at 3 and setup.inc adds 2, so the value is 5 when more.inc wrongly expects 4. The
// outer check of 5 then passes, which shows that a failed check inside an include does not stop
// the including script.
TEST_F(ScenarioRunnerTest, IncludedLinesRunInPlaceAndReportTheirOwnFile) {
    std::ofstream(dir_ / "setup.inc") << "load file probe.json\ncall Probe RunnerProbe.Add 2\ninclude more.inc\n";
    std::ofstream(dir_ / "more.inc") << "expect field Probe RunnerProbe.value 4\n";
    ScenarioResult r = run("include setup.inc\nexpect field Probe RunnerProbe.value 5\n");
    EXPECT_EQ(r.passed, 1) << output();
    EXPECT_EQ(r.failed, 1) << output();
    EXPECT_NE(output().find((dir_ / "more.inc").string() + ":1: expected RunnerProbe.value 4, actual 5"),
              std::string::npos)
        << output();
}

// Includes are opened and read together with the script, so a mistake in any of them counts as one
// failure and no check gets to run.
TEST_F(ScenarioRunnerTest, IncludeMistakesStopBeforeAnythingRuns) {
    std::ofstream(dir_ / "loop.inc") << "include loop.inc\n";
    // The first line would pass on a session without a scene. Finding passed at 0 therefore proves
    // that the second line's mistake was noticed before the first one ran.
    std::ofstream(dir_ / "typo.inc") << "expect scene -1\nexpect scen 0\n";
    std::ofstream(dir_ / "saves.inc") << "save x.db\n";
    // The messages are fragments. Those that begin with a file name and a line show which file
    // gets the blame: the included one for a mistake inside it, the including script when the file
    // cannot be read. The last row names a folder instead of a file and must fail the same way.
    struct Case {
        std::string script, message;
    } cases[] = {
        {"include loop.inc\n", "loop.inc:1: error: include " + (dir_ / "loop.inc").string() + " includes itself"},
        {"include typo.inc\n", (dir_ / "typo.inc").string() + ":2: error: unknown command \"expect scen\""},
        {"include absent.inc\n", ":1: error: include " + (dir_ / "absent.inc").string() + " cannot be read"},
        {"include saves.inc\n", "saves.inc:1: error: save PATH belongs on the first line"},
        {"include .\n", "cannot be read"},
    };
    // The loop relies on run() emptying the report each time; otherwise the "cannot be read" of
    // the third row could satisfy the last one.
    for (const Case& c : cases) {
        ScenarioResult r = run(c.script);
        EXPECT_EQ(r.passed, 0) << c.script;
        EXPECT_EQ(r.failed, 1) << c.script;
        EXPECT_NE(output().find(c.message), std::string::npos) << c.script << output();
    }
}

TEST_F(ScenarioRunnerTest, ALineRunOnItsOwnReportsItsMistakeAtTheCallersLineNumber) {
    // As `play --script` and the interactive prompt run a script: one line at a time.
    std::ofstream(dir_ / "typo.inc") << "expect scene -1\nexpect scen 0\n";
    // The session is built by the test, as the context works on an existing one instead of
    // launching its own. It is declared first so that it is destroyed after the context that uses
    // it.
    GameSession session;
    ScenarioContext ctx(session, label(), out_, standardScenarioCommands());
    // A single line carries no position of its own, so the caller passes the number to report. The
    // result is false because the line was a mistake.
    EXPECT_FALSE(ScenarioRunner::runLine(ctx, "expect scen 0", 7));
    EXPECT_FALSE(ScenarioRunner::runLine(ctx, "include typo.inc", 9));
    EXPECT_EQ(output(), label() + ":7: error: unknown command \"expect scen\" (see docs/scenarios.md)\n" + label() +
                            ":9: error: " + (dir_ / "typo.inc").string() +
                            ":2: error: unknown command \"expect scen\" (see docs/scenarios.md)\n");
}

TEST_F(ScenarioRunnerTest, AdsSettleWithoutLockstepWaitsForTheWorker) {
    // A callback that keeps the SDK's worker busy for a while of wall time, as a slow network thread
    // would, then queues main-loop work. Counting frames is over long before it ends; settle must wait.
    std::atomic<bool> delivered{false};
    ScenarioCommands commands = standardScenarioCommands();
    // The row reads: command name, fewest and most arguments, usage line, help text, handler. With
    // 0 and 0 the command takes no arguments.
    commands.add({"probe stall", 0, 0, "probe stall", "a slow SDK callback",
                  [&delivered](ScenarioContext& ctx, const ScenarioArgs&, const SourceLine&) {
                      // The posted task keeps a weak pointer, so a task still waiting or sleeping
                      // on the worker does not hold the SDK core alive after its engine is gone.
                      std::weak_ptr<ads::SdkCore> weak = ads::AdsSdk::of(ctx.engine()).core();
                      weak.lock()->post([weak, &delivered] {
                          std::this_thread::sleep_for(std::chrono::milliseconds(300));
                          // The core may have gone during the 300 ms of sleep, so the pointer is
                          // locked again and the callback dropped if that fails. The flag is set
                          // from the queued main-loop work and not here, so it also proves that
                          // settle ran that work after waiting for the worker.
                          if (auto core = weak.lock()) core->executeInUpdate([&delivered] { delivered = true; });
                      });
                  }});
    ScenarioRunner runner(out_, {}, commands);
    // With lockstep off the worker runs on wall time, independent of the frame count. If settle
    // returned after a number of frames, the script would still pass, but delivered would be false
    // below.
    ScenarioResult r = runner.runText("ads network lockstep=off\nprobe stall\nads settle\n", label());
    EXPECT_TRUE(r.ok()) << out_.str();
    EXPECT_TRUE(delivered);
}

// The first script changes three kinds of state: a class-wide field, a saved value and the loaded
// scene. The second finds each back at its start, with counter reset by the atLaunch hook and
// scene -1 standing for none loaded.
TEST_F(ScenarioRunnerTest, EveryFileIsAFreshLaunch) {
    // An assertion and not an expectation: had the first script failed to change anything, the
    // second would pass without proving a thing.
    ASSERT_TRUE(run("set static RunnerProbe.counter 5\nset pref Cash 10\nload file demo.json\n").ok()) << output();
    ScenarioResult r = run("expect static RunnerProbe.counter 0\nexpect pref Cash absent\nexpect scene -1\n"
                           "expect exists Canvas false\n");
    EXPECT_EQ(r.passed, 4) << output();
    EXPECT_TRUE(r.ok());
}

// The counterpart of the fresh launch above: a saved value does cross from one script to the next
// when both name the same file in their first line. Each run() has a runner of its own, so the 700
// can come only from that file.
TEST_F(ScenarioRunnerTest, SaveKeepsDataBetweenFiles) {
    const std::string db = (dir_ / "saved.db").string();
    ASSERT_TRUE(run("save " + db + "\nset pref Cash 700\nframes 1\n").ok()) << output();
    ScenarioResult r = run("save " + db + "\nexpect pref Cash 700\n");
    EXPECT_EQ(r.passed, 1) << output();
    EXPECT_TRUE(r.ok());
}

// Within one script a relaunch keeps saved values even though no save command names a file. The
// rest starts over: counter returns to 0 through its atLaunch hook, and Probe is gone because no
// scene has been loaded since.
TEST_F(ScenarioRunnerTest, RelaunchKeepsSavedDataAndResetsTheRest) {
    ScenarioResult r = run("load file probe.json\nset static RunnerProbe.counter 2\nset pref Cash 9\nrelaunch\n"
                           "expect pref Cash 9\nexpect static RunnerProbe.counter 0\nexpect exists Probe false\n");
    EXPECT_EQ(r.passed, 3) << output();
    EXPECT_TRUE(r.ok());
}

TEST_F(ScenarioRunnerTest, ShowPrintsTheScreenAndNewLogLines) {
    // Pressing Start swaps the panels, and this is what the checks below rely on: Back belongs to
    // the panel that appears, MenuPanel is the one that goes away. The counts are ignored here, as
    // the test is about the printed text.
    run("load file demo.json\npress Canvas/MenuPanel/Start\nframes 1\nshow\n");
    const std::string out = output();
    EXPECT_NE(out.find("scene 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Title \"Kickstand demo\""), std::string::npos) << out;
    EXPECT_NE(out.find("Back \"Back\" [button]"), std::string::npos) << out;
    EXPECT_NE(out.find("Music [playing tune]"), std::string::npos) << out;
    // Looks for the name in the whole output, so it also fails if the report ever echoes the
    // commands, since the press line contains "MenuPanel".
    EXPECT_EQ(out.find("MenuPanel"), std::string::npos) << "hidden panels are not shown:\n" << out;
}

// Added commands go through the same reading and counting as the built-in ones. The table is
// extended from the standard set, so a script could mix both.
TEST_F(ScenarioRunnerTest, AddedRowsAreDispatchedWithTheirArguments) {
    std::vector<std::string> seen;
    ScenarioCommands commands = standardScenarioCommands();
    commands.add({"probe poke", 1, 2, "probe poke A [B]", "a test command",
                  [&seen](ScenarioContext& ctx, const ScenarioArgs& args, const SourceLine& line) {
                      // Overwritten by each call, so after the two-line script it holds the
                      // arguments of the second line. The words of the command's name are not
                      // among them.
                      seen = args;
                      // Quotes are stripped from the arguments, so the line itself has to be asked
                      // whether one was quoted. The index counts arguments from 0: 1 is "two
                      // words" in the first line, which passes, and the bare two in the second,
                      // which fails.
                      ctx.check(line, line.quoted(1), "a quoted second argument", "a bare one");
                  }});
    ScenarioRunner runner(out_, {}, commands);
    ScenarioResult r = runner.runText("probe poke 1 \"two words\"\nprobe poke 1 two\n", label());
    EXPECT_EQ(r.passed, 1);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "two"}));

    // The row's argument count is checked when the script is read: the handler never sees the line.
    seen.clear();
    r = runner.runText("probe poke 1\nprobe poke\n", label());
    EXPECT_EQ(r.failed, 1);
    EXPECT_TRUE(seen.empty());
    // This test writes to out_ without run(), so the earlier report is still in the buffer.
    // Searching for a fragment copes with that; comparing the whole text would not.
    EXPECT_NE(out_.str().find(":2: error: wrong number of arguments (0); usage: probe poke A [B]"), std::string::npos)
        << out_.str();
}

// A bad row is a programming error, so add() throws std::logic_error at once instead of letting a
// script run into it later.
TEST(ScenarioCommandTable, RefusesMalformedRows) {
    ScenarioCommands commands;
    auto noop = [](ScenarioContext&, const ScenarioArgs&, const SourceLine&) {};
    commands.add({"probe", 0, 0, "probe", "", noop});
    // The same row was accepted one line earlier, so it is the repeated name that is refused here.
    EXPECT_THROW(commands.add({"probe", 0, 0, "probe", "", noop}), std::logic_error);
    EXPECT_THROW(commands.add({"", 0, 0, "", "", noop}), std::logic_error);
    // The empty usage and help texts are not what is refused in these rows: the next test adds
    // rows with both empty and expects no exception.
    EXPECT_THROW(commands.add({"no handler", 0, 0, "", "", nullptr}), std::logic_error);
    EXPECT_THROW(commands.add({"min above max", 2, 1, "", "", noop}), std::logic_error);
    // Four words are one too many. Three are accepted, as "expect log exact" shows in the next
    // test.
    EXPECT_THROW(commands.add({"far too many words", 0, 0, "", "", noop}), std::logic_error);
}

TEST(ScenarioCommandTable, LongestNameWins) {
    ScenarioCommands commands;
    std::string ran;
    auto named = [&ran](std::string n) {
        return [&ran, n](ScenarioContext&, const ScenarioArgs&, const SourceLine&) { ran = n; };
    };
    // The three names are prefixes of one another, so the table has to prefer the longest match;
    // taking the first that fits would turn "log exact" into arguments of expect.
    commands.add({{"expect", 0, 9, "", "", named("1")},
                  {"expect log", 0, 9, "", "", named("2")},
                  {"expect log exact", 0, 9, "", "", named("3")}});
    // Lets the calls below write tokens as braced lists. The flag in a token tells whether the
    // word was quoted in the script.
    auto tokens = [](std::vector<ScenarioToken> t) { return t; };
    size_t n = 0;
    // Besides the row, find() reports in n how many words the name took up. The arguments start at
    // that index, so here x, at index 3, is the first one.
    EXPECT_EQ(commands.find(tokens({{"expect", false}, {"log", false}, {"exact", false}, {"x", true}}), n)->name,
              "expect log exact");
    EXPECT_EQ(n, 3u);
    // A quoted word is an argument, never part of a name.
    EXPECT_EQ(commands.find(tokens({{"expect", false}, {"log", false}, {"exact", true}}), n)->name, "expect log");
    EXPECT_EQ(n, 2u);
    // There is no row for "expect fill", so the search falls back to the shorter name and leaves
    // fill as an argument.
    EXPECT_EQ(commands.find(tokens({{"expect", false}, {"fill", false}}), n)->name, "expect");
    // No prefix matches, and the result is a null pointer, which a caller has to test for before
    // using the row.
    EXPECT_EQ(commands.find(tokens({{"frames", false}}), n), nullptr);
}

// A file that cannot be opened gives a result with one failure, so a batch of files cannot look
// successful by skipping it. The message has no line number, because no line was read.
TEST_F(ScenarioRunnerTest, UnreadableFileCountsAsFailed) {
    ScenarioRunner runner(out_);
    ScenarioResult r = runner.runFile((dir_ / "absent.scn").string());
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(output().find("absent.scn: error: cannot be read"), std::string::npos);
}

}  // namespace
