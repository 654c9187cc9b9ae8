/*
 * Points SceneValidator::validateDir at folders of scene files and checks both what it returns,
 * the file and error counts, and what it writes to the stream, lines of the form file: pointer:
 * problem. Some tests read the fixture folders in place. Others copy or write files into a
 * temporary folder first, so that the counts depend on those files alone. The messages are looked
 * up one by one, in no fixed order, and the error count then shows that nothing else was reported.
 */
#include "scene_validator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(KICKSTAND_TEST_DIR) / "fixtures";

struct BadScene {
    const char* file;
    std::string pointer;  // where the problem sits ("" for a JSON syntax error)
    std::string problem;
};

// The temporary folder is rebuilt before each test and removed after it. Tests that need just the
// folder use this fixture through TEST_F; they have no parameter, so they must not call
// GetParam().
class SceneValidatorRejects : public testing::TestWithParam<BadScene> {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Within one process the tests run in turn and reuse the name, hence the removal
        // before the folder is created.
        dir_ = fs::temp_directory_path() / ("kickstand_validate_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(SceneValidatorRejects, NamingFilePointerAndProblem) {
    const BadScene& c = GetParam();
    fs::copy_file(kFixtures / "bad_scenes" / c.file, dir_ / c.file);
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir(dir_.string(), out);
    EXPECT_EQ(r.files, 1);
    EXPECT_EQ(r.errors, 1);
    const std::string want = (dir_ / c.file).string() + ": " + (c.pointer.empty() ? "" : c.pointer + ": ") + c.problem;
    EXPECT_NE(out.str().find(want), std::string::npos) << "wanted: " << want << "\ngot: " << out.str();
    // The newline matters: the message "not valid JSON" also contains "valid", and only the
    // closing words of a success line should count here.
    EXPECT_EQ(out.str().find("valid\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SceneValidatorRejects,
    testing::Values(
        BadScene{"unknown_class.json", "/objects/0/components/0/class", "unknown class \"NoSuchWidget\""},
        BadScene{"unknown_field.json", "/objects/0/children/0/components/0/txet", "unknown field \"txet\" of class Text"},
        BadScene{"wrong_type.json", "/objects/0/components/0/volume", "expected a float, found a string"},
        BadScene{"dangling_reference.json", "/objects/0/children/0/components/0/onClick",
                 "reference to nothing: no object at \"/Canvas/Missing\""},
        BadScene{"syntax_error.json", "", "line 3, column 23: not valid JSON"}),
    [](const testing::TestParamInfo<BadScene>& i) {
        // Test names may not contain a dot, so "wrong_type.json" becomes "wrong_type".
        std::string n = i.param.file;
        return n.substr(0, n.find('.'));
    });

TEST(SceneValidator, ReportsEveryBadFileOfAFolder) {
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir((kFixtures / "bad_scenes").string(), out);
    // A new file in bad_scenes changes both of these totals.
    EXPECT_EQ(r.files, 6);
    EXPECT_EQ(r.errors, 5 + 6) << out.str();  // one each, and six in many_errors.json
}

TEST_F(SceneValidatorRejects, EveryProblemOfOneFileNotOnlyTheFirst) {
    fs::copy_file(kFixtures / "bad_scenes" / "many_errors.json", dir_ / "many_errors.json");
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir(dir_.string(), out);
    EXPECT_EQ(r.errors, 6) << out.str();
    const std::string file = (dir_ / "many_errors.json").string() + ": ";
    // Each entry is the start of a message, so "expected a string" matches whatever follows it.
    // The count of 6 above equals the number of entries.
    for (const char* want : {
             "/objects/0/colour: unknown key \"colour\"",
             "/objects/0/children/0/components/0/txet: unknown field \"txet\" of class Text",
             "/objects/0/children/0/components/0/text: expected a string",
             "/objects/0/children/1/components/0/class: unknown class \"NoSuchWidget\"",
             "/objects/0/children/2/components/0/onClick: reference to nothing: no object at \"/Canvas/Missing\"",
             "/objects/1/name: every object needs a \"name\" string",
         })
        EXPECT_NE(out.str().find(file + want), std::string::npos) << "wanted: " << want << "\ngot: " << out.str();
}

TEST(SceneValidator, BuildListEntriesMustExist) {
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir((kFixtures / "bad_build").string(), out);
    EXPECT_EQ(r.files, 1);
    EXPECT_EQ(r.errors, 1);
    // Pointer indexes start at 0, so /scenes/1 is the second entry of the list.
    EXPECT_NE(out.str().find("build.json: /scenes/1: no scene file \"missing.json\""), std::string::npos) << out.str();
}

TEST(SceneValidator, ChainsCheckpointsAndDestinationsThatCannotWork) {
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir((kFixtures / "bad_objectives").string(), out);
    const std::string file = (kFixtures / "bad_objectives" / "broken_chains.json").string() + ": ";
    // /objects/1/children/1 appears twice, for the missing box collider and for the missing
    // trigger: one problem on an object does not hide the next.
    for (const char* want : {
             "/objects/1/children/2: the last child of a checkpoint chain must be the destination",
             "/objects/1/children/1: the destination in parkingSpot needs a box collider",
             "/objects/1/children/1: a destination needs a trigger collider",
             "/objects/1/children/0: a checkpoint needs three children (its visible parts), it has 2",
             "/objects/2/children/0: the last child of a checkpoint chain must be the destination",
             "/objects/2/components/0/parkingSpot: parkingSpot is empty",
         })
        EXPECT_NE(out.str().find(file + want), std::string::npos) << "wanted: " << want << "\ngot: " << out.str();
    // Checked after the messages, so that a wrong count comes with the list of those that were not
    // found.
    EXPECT_EQ(r.errors, 6) << out.str();
}

// The checks past the loader see the parts' templates too, and name the part a problem is in.
TEST_F(SceneValidatorRejects, AProblemInsideAPartNamesThePart) {
    fs::create_directories(dir_ / "parts");
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the validator opens it.
    std::ofstream(dir_ / "level.json") << R"({"include": ["parts/cars.json"], "templates": [{"name": "Own"}]})";
    std::ofstream(dir_ / "parts" / "cars.json")
        << R"({"templates": [{"name": "Car"}, {"name": "Taxi", "components": [{"class": "SampleNavigation"}]}]})";
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir(dir_.string(), out);
    EXPECT_EQ(r.files, 1);  // a folder's parts are checked through the scenes that include them
    EXPECT_EQ(r.errors, 1) << out.str();
    // The index counts within cars.json, where Car is 0 and Taxi is 1. The including file's own
    // template does not shift it.
    const std::string want = (dir_ / "parts" / "cars.json").string() +
                             ": /templates/1/components/0: SampleNavigation has no pointsParent";
    EXPECT_NE(out.str().find(want), std::string::npos) << "wanted: " << want << "\ngot: " << out.str();
}

TEST(SceneValidator, ShippedScenesAreValid) {
    std::ostringstream out;
    ValidationResult r = SceneValidator::validateDir(std::string(KICKSTAND_CONTENT_DIR) + "/scenes", out);
    EXPECT_EQ(r.errors, 0) << out.str();
    // The expected number comes from the result, so adding a scene needs no edit here.
    EXPECT_NE(out.str().find(std::to_string(r.files) + " scene files valid"), std::string::npos);
}

}  // namespace
