// Shared scene parts: a scene's "include" merges the templates, clips and materials of part files as if
// they were written in the scene, and every way an include can go wrong is refused naming the file that
// is wrong, the place and the problem.

#include "platform/engine/scene_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::EngineTest;

// Adds nothing to the engine fixture; it gives these tests a suite name of their own and serves as
// the base of the table-driven cases further down.
class ScenePartsTest : public EngineTest {};

// Loads a fixture scene through the ordinary loader and judges the merge by its results: templates
// are fetched by name, and pointers set in one file must land on things defined in another. The
// ASSERTs stand before the pointers that are dereferenced next, so a failed load ends the test
// instead of crashing it.
TEST_F(ScenePartsTest, PartsMergeTheirTemplatesClipsAndMaterialsIntoTheScene) {
    const std::string scene = testsupport::fixturePath("engine/with_parts/scene.json");
    ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(scene, 0)));
    // The scene's own template and those of both parts; common.json, included by both, is read once.
    for (const char* name : {"Own", "Bike", "Crate", "Cone"}) EXPECT_NE(eng.resources().load(name), nullptr) << name;
    engine::GameObject* bike = eng.resources().load("Bike");
    ASSERT_NE(bike, nullptr);
    // References cross the files: the scene into a part, a part into the scene and into another part.
    TestRecorder& spawner = rec("Spawner");
    ASSERT_NE(spawner.target.get(), nullptr);
    // The id tells which template the reference reached; a pointer that is merely not null could
    // be the wrong one.
    EXPECT_EQ(spawner.target->getComponent<TestMarker>()->id, 3);
    ASSERT_NE(spawner.clip, nullptr);
    EXPECT_FLOAT_EQ(spawner.clip->length, 0.5f);
    auto* bikeRec = bike->getComponent<TestRecorder>();
    // Addresses are compared, so the reference has to resolve to the very object found by name,
    // not to an equal copy of it.
    EXPECT_EQ(bikeRec->target.get(), &obj("Spawner"));
    EXPECT_EQ(bikeRec->peer.get(), eng.resources().load("Cone")->getComponent<TestRecorder>());
    EXPECT_FLOAT_EQ(eng.materials().get("Paint")->color.r, 1.0f);
    // The validator reads the same files and finds nothing wrong.
    EXPECT_TRUE(engine::SceneLoader::checkFile(scene, eng).empty());
}

// Many parts may not add up to more than a few scene files' worth of memory.
TEST_F(ScenePartsTest, ThePartsOfOneSceneHaveASizeBoundTogether) {
    const fs::path dir = fs::path(::testing::TempDir()) / "scene_parts_total";
    // A failed ASSERT leaves the test before the clean-up at its end, so leftovers of such a run
    // are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string part = R"({"comment": ")" + std::string(80, 'x') + R"("})";  // 96 bytes
    // nlohmann reads a braced list of pairs that start with a string as an object, so this is
    // {"include": []}.
    nlohmann::json scene = {{"include", nlohmann::json::array()}};
    for (int i = 0; i < 5; ++i) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the part is read.
        std::ofstream(dir / ("p" + std::to_string(i) + ".json")) << part;
        scene["include"].push_back("p" + std::to_string(i) + ".json");
    }
    engine::JsonLimits limits;
    // Four parts hold 380 bytes together and pass; the fifth brings the sum to 475 and is refused,
    // though no single part breaks the limit of 100.
    limits.maxBytes = 100;  // each part fits; four of them are the most together (400 bytes)
    // The scene itself is never written to disk: it is handed over already parsed, and the path
    // serves to find the parts beside it and to name it in messages.
    const std::string file = (dir / "scene.json").string();
    auto merged = engine::SceneWithParts::read(scene, file, limits);
    ASSERT_FALSE(merged.ok());
    ASSERT_EQ(merged.error().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The index counts from zero, so /include/4 is the fifth part, the one that crosses the bound.
    EXPECT_EQ(merged.error()[0].rfind(file + ": /include/4: the parts of one scene may hold at most 400 bytes", 0), 0u)
        << merged.error()[0];
    // The file p4.json stays in the folder; what counts is the scene's list, not what lies beside
    // it.
    scene["include"].erase(4);
    EXPECT_TRUE(engine::SceneWithParts::read(scene, file, limits).ok());
    fs::remove_all(dir);
}

// Each case is a small tree of files in a folder of its own; the scene is "scene.json" there.
struct PartCase {
    // Also names the case's folder, so it must be unique among the cases and valid in a file name.
    const char* name;
    // Text of each file by its path under the scene folder. The key "link" is special: its
    // presence makes the test create parts/link.json as a symbolic link.
    std::map<std::string, std::string> files;
    std::string file;     // the file the first problem names, relative to the case's folder
    std::string pointer;  // its place there, empty for a problem of the whole file
    // Looked for anywhere in the message, so a distinctive piece of the wording is enough.
    const char* problem;
};

// Numbers the names because a template defined twice is itself an error and would hide the bound
// being tested. For n = 2 the result is {"templates": [{"name":"t0"},{"name":"t1"}]}.
std::string manyTemplates(size_t n) {
    std::string s = R"({"templates": [)";
    for (size_t i = 0; i < n; ++i) s += (i ? R"(,{"name":"t)" : R"({"name":"t)") + std::to_string(i) + "\"}";
    return s + "]}";
}

// Every object may share the name "o", since only templates and clips have to be unique. The text
// includes p.json, so a case using it must supply that file as well.
std::string manyObjects(size_t n) {
    std::string s = R"({"include": ["p.json"], "objects": [)";
    for (size_t i = 0; i < n; ++i) s += i ? R"(,{"name":"o"})" : R"({"name":"o"})";
    return s + "]}";
}

// Builds the tail of a pointer into nested arrays, each step taking the first element: zeros(3) is
// "/0/0/0".
std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "/0";
    return s;
}

// The scene includes p1, each part includes the next, and p(n+1) is an empty object that ends the
// chain. With n = 9, p1 to p8 fill the eight allowed levels, so the refusal falls on p8's include
// of p9.
std::map<std::string, std::string> chainOfParts(int n) {
    std::map<std::string, std::string> files{{"scene.json", R"({"include": ["p1.json"]})"}};
    for (int i = 1; i <= n; ++i)
        files["p" + std::to_string(i) + ".json"] = R"({"include": ["p)" + std::to_string(i + 1) + R"(.json"]})";
    files["p" + std::to_string(n + 1) + ".json"] = "{}";
    return files;
}

class ScenePartCaseTest : public ScenePartsTest, public ::testing::WithParamInterface<PartCase> {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / (std::string("scene_parts_") + GetParam().name);
        fs::remove_all(dir_);
        // The scene sits one level down, which leaves room inside the case's own folder for a file
        // that lies outside the scene folder.
        fs::create_directories(dir_ / "scenes");
        for (auto& [rel, text] : GetParam().files) {
            const fs::path p = dir_ / "scenes" / rel;
            // Keys such as "parts/a.json" need their folder made first, because opening a stream
            // does not create one.
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << text;
        }
        // A file beside the scene folder, which no include may reach.
        std::ofstream(dir_ / "outside.json") << R"({"templates": [{"name": "Secret"}]})";
    }
    // Runs after a failed ASSERT too, so no case leaves its folder behind.
    void TearDown() override { fs::remove_all(dir_); }
    // Normalised because the result is compared as text with the path in the message, where a
    // differently spelled path to the same file would not match.
    std::string path(const std::string& rel) const { return (dir_ / "scenes" / rel).lexically_normal().string(); }
    fs::path dir_;
};

// Runs one case through both entry points, parseFile for the error and checkFile for the list of
// problems, and requires them to agree on the first one. Neither may leave anything in the engine.
TEST_P(ScenePartCaseTest, IsRefusedNamingTheFileThePlaceAndTheProblem) {
    const PartCase& c = GetParam();
    // The link's folder must already exist, which is why that case also lists parts/keep.json.
    if (c.files.count("link")) fs::create_symlink(dir_ / "outside.json", dir_ / "scenes" / "parts" / "link.json");
    const std::string scene = path("scene.json");
    const std::string expected = path(c.file) + ": " + (c.pointer.empty() ? "" : c.pointer + ": ");
    auto parsed = engine::SceneLoader::parseFile(scene, eng);
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().rfind(expected, 0), 0u) << parsed.error().substr(0, 300);
    EXPECT_NE(parsed.error().find(c.problem), std::string::npos) << parsed.error().substr(0, 300);
    const auto all = engine::SceneLoader::checkFile(scene, eng);
    ASSERT_FALSE(all.empty());
    // The error text may go on after the first problem, so only as much of it as that problem is
    // long is compared.
    EXPECT_EQ(all[0], parsed.error().substr(0, all[0].size()));
    // "Secret" is defined only in outside.json, so finding it would mean that an include had
    // reached past the scene folder.
    EXPECT_EQ(eng.resources().load("Secret"), nullptr);
    EXPECT_TRUE(eng.objects().empty());
}

// Includes resolve from the including file: "b.json" inside parts/a.json means parts/b.json. A
// name defined twice is blamed on the later file. Some expected places are worked out: the
// unfinished part has 15 characters, so its error is at column 16; the part's object is level 1
// and "/comment" level 2, so 127 further steps reach level 129, the first past 128; 5001 templates
// and 15000 objects make 20001, so the last object is one too many. The clip key "c/d" appears in
// the pointer with its slash unescaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenePartCaseTest,
    ::testing::Values(
        PartCase{"missing_part", {{"scene.json", R"({"include": ["parts/none.json"]})"}}, "scene.json", "/include/0",
                 "no part file \"parts/none.json\""},
        PartCase{"include_not_a_list", {{"scene.json", R"({"include": "p.json"})"}}, "scene.json", "/include",
                 "expected a list of part files"},
        PartCase{"absolute_path", {{"scene.json", R"({"include": ["/etc/hostname"]})"}}, "scene.json", "/include/0",
                 "is an absolute path"},
        PartCase{"escapes_the_folder", {{"scene.json", R"({"include": ["parts/../../outside.json"]})"}}, "scene.json",
                 "/include/0", "leads outside the scene folder"},
        PartCase{"escapes_through_a_link",
                 {{"scene.json", R"({"include": ["parts/link.json"]})"}, {"link", ""}, {"parts/keep.json", "{}"}},
                 "scene.json", "/include/0", "leads outside the scene folder"},
        PartCase{"loop_back_to_the_scene",
                 {{"scene.json", R"({"include": ["parts/a.json"]})"}, {"parts/a.json", R"({"include": ["b.json"]})"},
                  {"parts/b.json", R"({"include": ["../scene.json"]})"}},
                 "parts/b.json", "/include/0", "include loop"},
        PartCase{"nested_too_deep", chainOfParts(9), "p8.json", "/include/0", "nested too deep (at most 8 levels"},
        PartCase{"template_in_scene_and_part",
                 {{"scene.json", R"({"include": ["p.json"], "templates": [{"name": "T"}]})"},
                  {"p.json", R"({"templates": [{"name": "T"}]})"}},
                 "p.json", "/templates/0/name", "template \"T\" is defined twice"},
        PartCase{"clip_in_two_parts",
                 {{"scene.json", R"({"include": ["a.json", "b.json"]})"},
                  {"a.json", R"({"clips": {"c": {"length": 1}}})"}, {"b.json", R"({"clips": {"c": {"length": 2}}})"}},
                 "b.json", "/clips/c", "clip \"c\" is defined twice"},
        PartCase{"unknown_key_in_a_part",
                 {{"scene.json", R"({"include": ["p.json"]})"}, {"p.json", R"({"objects": []})"}}, "p.json",
                 "/objects", "unknown key \"objects\""},
        PartCase{"syntax_error_in_a_part",
                 {{"scene.json", R"({"include": ["p.json"]})"}, {"p.json", R"({"templates": [)"}}, "p.json", "",
                 "line 1, column 16: not valid JSON"},
        PartCase{"part_past_the_size_bound",
                 {{"scene.json", R"({"include": ["p.json"]})"},
                  {"p.json", R"({"comment": ")" + std::string(4u << 20, 'x') + R"("})"}},
                 "p.json", "", "too large"},
        PartCase{"part_nested_past_the_depth_bound",
                 {{"scene.json", R"({"include": ["p.json"]})"},
                  {"p.json", R"({"comment": )" + std::string(200, '[') + std::string(200, ']') + "}"}},
                 "p.json", "/comment" + zeros(127), "nested too deep (at most 128 levels"},
        PartCase{"bad_class_inside_a_part",
                 {{"scene.json", R"({"include": ["p.json"], "templates": [{"name": "Own"}]})"},
                  {"p.json", R"({"templates": [{"name": "A"}, {"name": "B", "components": [{"class": "Zzz"}]}]})"}},
                 "p.json", "/templates/1/components/0/class", "unknown class \"Zzz\""},
        PartCase{"dangling_reference_inside_a_part",
                 {{"scene.json", R"({"include": ["p.json"]})"},
                  {"p.json", R"({"templates": [{"name": "A", "components": [{"class": "TestRecorder", "target": "/Nope"}]}]})"}},
                 "p.json", "/templates/0/components/0/target", "reference to nothing"},
        PartCase{"bad_clip_inside_a_part",
                 {{"scene.json", R"({"include": ["p.json"]})"}, {"p.json", R"({"clips": {"c/d": {"length": -1}}})"}},
                 "p.json", "/clips/c/d", "length"},
        // The bound on objects counts the parts' templates with the scene's own objects.
        PartCase{"objects_bound_counts_part_templates",
                 {{"scene.json", manyObjects(15000)}, {"p.json", manyTemplates(5001)}}, "scene.json", "/objects/14999",
                 "more than 20000 objects"}),
    testsupport::CaseName());

}  // namespace
