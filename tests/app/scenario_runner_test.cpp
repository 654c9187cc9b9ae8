#include "scenario_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace fs = std::filesystem;

// A component only these tests use: a field, a class-wide field, operations and an update counter.
class RunnerProbe : public engine::Component {
public:
    static int counter;
    int value = 3;
    int updates = 0;
    void Update() override { ++updates; }
    void Add(int n) { value += n; }
    void Shout() { log().info("probe says hi"); }
    void Ding() { GetComponent<engine::AudioSource>()->PlayOneShot(engine().audio().clip("ding")); }
};
int RunnerProbe::counter = 0;

KICKSTAND_COMPONENT(RunnerProbe) {
    c.field("value", &RunnerProbe::value)
        .field("updates", &RunnerProbe::updates)
        .staticField("counter", &RunnerProbe::counter)
        .atLaunch([] { RunnerProbe::counter = 0; })
        .op("Add", &RunnerProbe::Add)
        .op("Shout", &RunnerProbe::Shout)
        .op("Ding", &RunnerProbe::Ding);
}

namespace {

class ScenarioRunnerTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kickstand_runner_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "probe.json")
            << R"({"objects": [{"name": "Probe", "components": [{"class": "RunnerProbe"}, {"class": "AudioSource"}]},
                               {"name": "Off", "active": false, "components": [{"class": "Button"}]}]})";
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs `text` as the file "<tmp>/inline.scn".
    ScenarioResult run(const std::string& text) {
        out_.str("");
        ScenarioRunner runner(out_);
        return runner.runText(text, label());
    }
    std::string label() const { return (dir_ / "inline.scn").string(); }
    std::string output() const { return out_.str(); }

    fs::path dir_;
    std::ostringstream out_;
};

struct RunCase {
    const char* name;
    std::string script;
    int passed;
    int failed;
    std::string output;  // a fragment the report must hold ("@" stands for the script's file name)
};

class ScenarioRunnerCases : public ScenarioRunnerTest, public testing::WithParamInterface<RunCase> {};

TEST_P(ScenarioRunnerCases, ReportAsExpected) {
    const RunCase& c = GetParam();
    ScenarioResult r = run(c.script);
    EXPECT_EQ(r.passed, c.passed) << output();
    EXPECT_EQ(r.failed, c.failed) << output();
    std::string want = c.output;
    if (auto at = want.find('@'); at != std::string::npos) want.replace(at, 1, label());
    if (want.empty())
        EXPECT_EQ(output(), "");
    else
        EXPECT_NE(output().find(want), std::string::npos) << output();
}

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
        RunCase{"SaveOnlyFirst", "frames 1\nsave x.db\n", 0, 1, "@:2: error: save PATH must be the first command"}),
    [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

TEST_F(ScenarioRunnerTest, EveryFileIsAFreshLaunch) {
    ASSERT_TRUE(run("set static RunnerProbe.counter 5\nset pref Cash 10\nload file demo.json\n").ok()) << output();
    ScenarioResult r = run("expect static RunnerProbe.counter 0\nexpect pref Cash absent\nexpect scene -1\n"
                           "expect exists Canvas false\n");
    EXPECT_EQ(r.passed, 4) << output();
    EXPECT_TRUE(r.ok());
}

TEST_F(ScenarioRunnerTest, SaveKeepsDataBetweenFiles) {
    const std::string db = (dir_ / "saved.db").string();
    ASSERT_TRUE(run("save " + db + "\nset pref Cash 700\nframes 1\n").ok()) << output();
    ScenarioResult r = run("save " + db + "\nexpect pref Cash 700\n");
    EXPECT_EQ(r.passed, 1) << output();
    EXPECT_TRUE(r.ok());
}

TEST_F(ScenarioRunnerTest, RelaunchKeepsSavedDataAndResetsTheRest) {
    ScenarioResult r = run("load file probe.json\nset static RunnerProbe.counter 2\nset pref Cash 9\nrelaunch\n"
                           "expect pref Cash 9\nexpect static RunnerProbe.counter 0\nexpect exists Probe false\n");
    EXPECT_EQ(r.passed, 3) << output();
    EXPECT_TRUE(r.ok());
}

TEST_F(ScenarioRunnerTest, ShowPrintsTheScreenAndNewLogLines) {
    run("load file demo.json\npress Canvas/MenuPanel/Start\nframes 1\nshow\n");
    const std::string out = output();
    EXPECT_NE(out.find("scene 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Title \"Kickstand demo\""), std::string::npos) << out;
    EXPECT_NE(out.find("Back \"Back\" [button]"), std::string::npos) << out;
    EXPECT_NE(out.find("Music [playing tune]"), std::string::npos) << out;
    EXPECT_EQ(out.find("MenuPanel"), std::string::npos) << "hidden panels are not shown:\n" << out;
}

TEST_F(ScenarioRunnerTest, AddedRowsAreDispatchedWithTheirArguments) {
    std::vector<std::string> seen;
    ScenarioCommands commands = standardScenarioCommands();
    commands.add({"probe poke", 1, 2, "probe poke A [B]", "a test command",
                  [&seen](ScenarioContext& ctx, const ScenarioArgs& args, const SourceLine& line) {
                      seen = args;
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
    EXPECT_NE(out_.str().find(":2: error: wrong number of arguments (0); usage: probe poke A [B]"), std::string::npos)
        << out_.str();
}

TEST(ScenarioCommandTable, RefusesMalformedRows) {
    ScenarioCommands commands;
    auto noop = [](ScenarioContext&, const ScenarioArgs&, const SourceLine&) {};
    commands.add({"probe", 0, 0, "probe", "", noop});
    EXPECT_THROW(commands.add({"probe", 0, 0, "probe", "", noop}), std::logic_error);
    EXPECT_THROW(commands.add({"", 0, 0, "", "", noop}), std::logic_error);
    EXPECT_THROW(commands.add({"no handler", 0, 0, "", "", nullptr}), std::logic_error);
    EXPECT_THROW(commands.add({"min above max", 2, 1, "", "", noop}), std::logic_error);
    EXPECT_THROW(commands.add({"far too many words", 0, 0, "", "", noop}), std::logic_error);
}

TEST(ScenarioCommandTable, LongestNameWins) {
    ScenarioCommands commands;
    std::string ran;
    auto named = [&ran](std::string n) {
        return [&ran, n](ScenarioContext&, const ScenarioArgs&, const SourceLine&) { ran = n; };
    };
    commands.add({{"expect", 0, 9, "", "", named("1")},
                  {"expect log", 0, 9, "", "", named("2")},
                  {"expect log exact", 0, 9, "", "", named("3")}});
    auto tokens = [](std::vector<ScenarioToken> t) { return t; };
    size_t n = 0;
    EXPECT_EQ(commands.find(tokens({{"expect", false}, {"log", false}, {"exact", false}, {"x", true}}), n)->name,
              "expect log exact");
    EXPECT_EQ(n, 3u);
    // A quoted word is an argument, never part of a name.
    EXPECT_EQ(commands.find(tokens({{"expect", false}, {"log", false}, {"exact", true}}), n)->name, "expect log");
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(commands.find(tokens({{"expect", false}, {"fill", false}}), n)->name, "expect");
    EXPECT_EQ(commands.find(tokens({{"frames", false}}), n), nullptr);
}

TEST_F(ScenarioRunnerTest, UnreadableFileCountsAsFailed) {
    ScenarioRunner runner(out_);
    ScenarioResult r = runner.runFile((dir_ / "absent.scn").string());
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(output().find("absent.scn: error: cannot be read"), std::string::npos);
}

}  // namespace
