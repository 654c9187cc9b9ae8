// Scene files: what a good file builds (fields, transforms, layers, references, templates, clips,
// materials) and how each kind of mistake is reported (file, JSON pointer, problem).

#include "platform/engine/scene_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/components/audio/audio_source.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using testsupport::EngineTest;
using testsupport::journal;

class SceneLoaderTest : public EngineTest {};

TEST_F(SceneLoaderTest, BuildsObjectsWithTheirFieldsTransformsAndReferences) {
    // The document uses each kind of entry once: a layer by name and by number, references to
    // objects, to a component by class and to a part of a template, and an empty reference.
    // "/B/Deep" and "/B" are named before B appears in the list, so references can't be resolved
    // while A is being read. The "comment" keys are accepted and have no effect, even inside a
    // component.
    load(R"({"scene": "t", "comment": "a test scene",
      "layers": {"Road": 8},
      "clips": {"click": {"length": 0.25}},
      "materials": {"Sky": {"color": [0.5, 0.5, 1], "floats": {"_Rotation": 45}, "texture": "clouds"}},
      "skybox": "Sky",
      "templates": [{"name": "T", "children": [{"name": "Part", "components": [{"class": "TestMarker", "id": 9}]}]}],
      "objects": [
        {"name": "A", "tag": "Player", "layer": "Road", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"class": "TestRecorder", "comment": "ignored", "label": "first", "number": -4, "amount": 2,
                         "flag": true, "vec": [1, 2, 3], "tint": "#FF000080", "target": "/B/Deep",
                         "peer": "/B:TestRecorderChild", "targets": ["/A", "@T/Part", null], "clip": "click"},
                        {"class": "TestRecorder", "peer": "/B", "target": null}]},
        {"name": "B", "layer": 4, "components": [{"class": "TestMarker"}, {"class": "TestRecorderChild", "extra": 1}],
         "children": [{"name": "Deep"}]}]})");
    engine::GameObject& a = obj("A");
    EXPECT_EQ(a.tag, "Player");
    // "Road" is looked up in the file's own layer table, while B gives its number directly.
    EXPECT_EQ(a.layer, 8);
    EXPECT_EQ(obj("B").layer, 4);
    EXPECT_EQ(a.transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(a.transform().localScale, engine::Vector3(2, 2, 2));

    // Both components have the same class, so they are told apart by position: the list follows
    // the order in the file.
    auto recs = a.getComponents<TestRecorder>();
    // The lines below index into the list, so a wrong size has to end the test here.
    ASSERT_EQ(recs.size(), 2u);
    TestRecorder& r = *recs[0];
    EXPECT_EQ(r.label, "first");
    EXPECT_EQ(r.number, -4);
    EXPECT_FLOAT_EQ(r.amount, 2.0f);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.vec, engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(r.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(r.tint.g, 0.0f);
    // The last hex pair is alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(r.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(r.target.get(), &obj("B/Deep"));
    EXPECT_EQ(r.peer.get(), obj("B").getComponent<TestRecorderChild>());
    // The null entry keeps its place as an empty reference, so the list has three items and the
    // indexes match the file.
    ASSERT_EQ(r.targets.size(), 3u);
    EXPECT_EQ(r.targets[0].get(), &a);
    ASSERT_NE(r.targets[1].get(), nullptr);
    // "@T/Part" leads to the child of the template itself, not to a copy of it in the scene.
    EXPECT_EQ(r.targets[1].get(), eng.resources().load("T")->transform().find("Part")->gameObject().ref().get());
    EXPECT_FALSE(r.targets[2]);
    ASSERT_NE(r.clip, nullptr);
    EXPECT_FLOAT_EQ(r.clip->length, 0.25f);
    // Without ":Class" a component reference takes the first component of the field's type.
    EXPECT_EQ(recs[1]->peer.get(), obj("B").getComponent<TestRecorderChild>());

    // "skybox" names an entry of the materials table, so the loaded material must carry that
    // entry's name, colour, float and texture.
    ASSERT_NE(eng.materials().skybox, nullptr);
    EXPECT_EQ(eng.materials().skybox->name, "Sky");
    EXPECT_FLOAT_EQ(eng.materials().skybox->getFloat("_Rotation"), 45.0f);
    EXPECT_FLOAT_EQ(eng.materials().skybox->color.b, 1.0f);
    EXPECT_EQ(eng.materials().skybox->mainTexture, "clouds");
    engine::GameObject* t = eng.resources().load("T");
    ASSERT_NE(t, nullptr);
    // A template is kept apart from the scene: it is not live, and even the search that includes
    // inactive objects must not find it. Resources is the way to reach it.
    EXPECT_FALSE(t->isLive());
    EXPECT_EQ(t->templateName(), "T");
    EXPECT_EQ(eng.findIncludingInactive("T"), nullptr);
}

TEST_F(SceneLoaderTest, FieldsCanBeWrittenBackAsTheyWereRead) {
    load(R"({"objects": [{"name": "A", "components": [{"class": "TestRecorder", "number": 3, "vec": [1, 2, 3],
                           "target": "/A/Kid", "peer": "/A"}], "children": [{"name": "Kid"}]}]})");
    const engine::ClassInfo* info = rec("A").classInfo();
    ASSERT_NE(info, nullptr);
    // Each getter turns the live value back into JSON. References come back as paths, and a
    // component reference gets its class spelled out: "/A" was read, "/A:TestRecorder" is written,
    // which leaves no doubt about the component meant.
    EXPECT_EQ(info->field("number")->get(rec("A")), engine::Json(3));
    EXPECT_EQ(info->field("vec")->get(rec("A")), engine::Json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(info->field("target")->get(rec("A")), engine::Json("/A/Kid"));
    EXPECT_EQ(info->field("peer")->get(rec("A")), engine::Json("/A:TestRecorder"));
}

TEST_F(SceneLoaderTest, SetFieldLiveResolvesPathsAgainstTheRunningWorld) {
    load(R"({"objects": [{"name": "A", "components": [{"class": "TestRecorder"}]}, {"name": "B"}]})");
    TestRecorder& a = rec("A");
    // The problem of a failed set, empty when it worked.
    auto set = [&](const std::string& field, const engine::Json& value) {
        // The result tests true when the value was set; otherwise it carries the text of the
        // problem. Returning that text lets each check below compare with an empty string or look
        // for a phrase.
        auto s = engine::SceneLoader::setFieldLive(eng, a, field, value);
        return s ? std::string() : s.error();
    };
    // The world already exists here, so the path is resolved during the call and the target can be
    // read straight after it.
    EXPECT_EQ(set("target", "/B"), "");
    EXPECT_EQ(a.target.get(), &obj("B"));
    EXPECT_EQ(set("number", 12), "");
    EXPECT_EQ(a.number, 12);
    // Three different failures: a path that leads nowhere, a field the class doesn't have, and a
    // value of the wrong type. Each is returned as text, so the caller decides what to do with it.
    EXPECT_NE(set("target", "/Nowhere").find("reference to nothing"), std::string::npos);
    EXPECT_NE(set("nope", 1).find("no field \"nope\""), std::string::npos);
    EXPECT_NE(set("number", "x").find("expected an int"), std::string::npos);
}

// The members are bare pointers, so whatever they point to has to outlive the test run: string
// literals do, and texts put together at run time need an owner with static lifetime.
struct ErrorCase {
    const char* name;
    const char* objects;  // the "objects" list of an otherwise empty scene
    // JSON pointer to the offending value, with list items counted from 0:
    // "/objects/0/components/0/number" is a field of the first component of the first object.
    const char* pointer;
    const char* problem;
};

class SceneFileErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

// Mistakes are found before anything is built. In the rows where the bad item follows a good
// object, that good object must not be left behind either.
TEST_P(SceneFileErrorTest, NamesTheFileThePlaceAndTheProblemAndLoadsNothing) {
    const ErrorCase& c = GetParam();
    std::string doc = std::string(R"({"objects": )") + c.objects + "}";
    std::string err = parseError(doc, "levels/bad.json");
    // rfind with position 0 tests for a prefix: the message has to begin with the file name and
    // the pointer, as in "levels/bad.json: /objects/0/layer: ". The wording after that is matched
    // as a fragment, so it may be extended without breaking the rows.
    EXPECT_EQ(err.rfind(std::string("levels/bad.json: ") + c.pointer + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    EXPECT_TRUE(eng.objects().empty());
    // An empty journal shows that no component got as far as noting a callback.
    EXPECT_TRUE(journal().all().empty());
}

// The object the bindings call. It takes index 0 in the list, which puts the button at
// "/objects/1".
const char* kTarget = R"({"name": "A", "components": [{"class": "TestRecorder"}]})";

// Wraps one binding in the onClick list of a button, so a row differs from the others in the
// binding alone. The errors name the list, "/objects/1/components/0/onClick", and not the entry
// inside it.
std::string binding(const char* b) {
    return std::string("[") + kTarget + R"(, {"name": "Btn", "components": [{"class": "Button", "onClick": [)" + b +
           "]}]}]";
}

// Binding cases keep their text alive for the whole run.
const std::string kBindUnknownOp = binding(R"({"target": "/A:TestRecorder", "call": "Nope"})");
// PingInt takes an int, so a string is refused; when the argument is left out, as in the next
// text, it is reported as "found null".
const std::string kBindArgType = binding(R"({"target": "/A:TestRecorder", "call": "PingInt", "arg": "two"})");
const std::string kBindMissingArg = binding(R"({"target": "/A:TestRecorder", "call": "PingInt"})");
const std::string kBindExtraArg = binding(R"({"target": "/A:TestRecorder", "call": "Ping", "arg": 1})");
const std::string kBindUnknownClass = binding(R"({"target": "/A:NoClass", "call": "Ping"})");
// Button is a known class, but object A has none. This has to give a different message from a
// class name that doesn't exist at all.
const std::string kBindClassNotThere = binding(R"({"target": "/A:Button", "call": "click"})");
// Without ":Class" the target is the object itself, and the one call an object takes is
// "SetActive".
const std::string kBindObjectOp = binding(R"({"target": "/A", "call": "Ping"})");
// The number 1 is not taken for true; the argument has to be a JSON boolean.
const std::string kBindSetActiveArg = binding(R"({"target": "/A", "call": "SetActive", "arg": 1})");
const std::string kBindDangling = binding(R"({"target": "/Nope:TestRecorder", "call": "Ping"})");
// Everything but the extra key is valid, so a misspelt "arg" is reported instead of being dropped
// silently.
const std::string kBindKey = binding(R"({"target": "/A", "call": "SetActive", "arg": true, "args": 1})");
const std::string kBindNoCall = binding(R"({"target": "/A"})");

// Several numbers are chosen to slip through a careless conversion. 3000000000 is above the int
// limit of 2147483647. 18446744073709551615 is 2^64 - 1, which would turn into -1 if read as
// signed. Layer 4294967299 is 2^32 + 3 and would be cut down to layer 3. 1e300 and 1e39 are
// ordinary doubles but past the float limit of about 3.4e38. The range therefore has to be checked
// before the value is narrowed.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, SceneFileErrorTest,
    ::testing::Values(
        ErrorCase{"unknown_class", R"([{"name": "A", "components": [{"class": "Nope"}]}])", "/objects/0/components/0/class",
                  "unknown class \"Nope\""},
        ErrorCase{"component_without_class", R"([{"name": "A", "components": [{"number": 1}]}])",
                  "/objects/0/components/0/class", "needs a \"class\""},
        ErrorCase{"unknown_field", R"([{"name": "A", "components": [{"class": "TestRecorder", "speed": 1}]}])",
                  "/objects/0/components/0/speed", "unknown field \"speed\" of class TestRecorder"},
        ErrorCase{"wrong_type_int", R"([{"name": "A", "components": [{"class": "TestRecorder", "number": "five"}]}])",
                  "/objects/0/components/0/number", "expected an int, found a string"},
        ErrorCase{"int_given_a_fraction", R"([{"name": "A", "components": [{"class": "TestRecorder", "number": 1.5}]}])",
                  "/objects/0/components/0/number", "expected an int, found a number"},
        ErrorCase{"int_out_of_range",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "number": 3000000000}]}])",
                  "/objects/0/components/0/number", "out of range"},
        ErrorCase{"int_huge_unsigned",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "number": 18446744073709551615}]}])",
                  "/objects/0/components/0/number", "out of range"},
        ErrorCase{"float_beyond_float_range",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "amount": 1e300}]}])",
                  "/objects/0/components/0/amount", "expected a finite float"},
        ErrorCase{"vector_beyond_float_range",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "vec": [1, -1e39, 3]}]}])",
                  "/objects/0/components/0/vec", "item 1 is not a number a float can hold"},
        ErrorCase{"wrong_type_bool", R"([{"name": "A", "components": [{"class": "TestRecorder", "flag": 1}]}])",
                  "/objects/0/components/0/flag", "expected true or false"},
        ErrorCase{"wrong_type_vector", R"([{"name": "A", "components": [{"class": "TestRecorder", "vec": [1, "a", 3]}]}])",
                  "/objects/0/components/0/vec", "item 1 is not a number"},
        ErrorCase{"short_vector", R"([{"name": "A", "components": [{"class": "TestRecorder", "vec": [1, 2]}]}])",
                  "/objects/0/components/0/vec", "expected [x, y, z]"},
        ErrorCase{"bad_colour", R"([{"name": "A", "components": [{"class": "TestRecorder", "tint": "#GG0000"}]}])",
                  "/objects/0/components/0/tint", "bad hex digits"},
        // strtol would read these as -1 and 15: signs and spaces are no hex digits.
        ErrorCase{"colour_with_signs", R"([{"name": "A", "components": [{"class": "TestRecorder", "tint": "#-1-1-1"}]}])",
                  "/objects/0/components/0/tint", "bad hex digits"},
        ErrorCase{"colour_with_spaces", R"([{"name": "A", "components": [{"class": "TestRecorder", "tint": "# f f f"}]}])",
                  "/objects/0/components/0/tint", "bad hex digits"},
        ErrorCase{"colour_above_one", R"([{"name": "A", "components": [{"class": "TestRecorder", "tint": [5, 0, 0]}]}])",
                  "/objects/0/components/0/tint", "item 0 is 5, outside 0..1"},
        ErrorCase{"colour_below_zero",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "tint": [1, -3, 0.5]}]}])",
                  "/objects/0/components/0/tint", "item 1 is -3, outside 0..1"},
        ErrorCase{"colour_alpha_above_one",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "tint": [1, 1, 1, 1.5]}]}])",
                  "/objects/0/components/0/tint", "item 3 is 1.5, outside 0..1"},
        ErrorCase{"wrong_list_item", R"([{"name": "A", "components": [{"class": "TestRecorder", "targets": ["/A", 5]}]}])",
                  "/objects/0/components/0/targets", "item 1: expected an object path, found an integer"},
        ErrorCase{"enabled_not_bool", R"([{"name": "A", "components": [{"class": "TestRecorder", "enabled": 1}]}])",
                  "/objects/0/components/0/enabled", "expected true or false"},
        ErrorCase{"dangling_reference", R"([{"name": "A", "components": [{"class": "TestRecorder", "target": "/B"}]}])",
                  "/objects/0/components/0/target", "reference to nothing: no object at \"/B\""},
        ErrorCase{"dangling_child_reference",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "target": "/A/Missing"}]}])",
                  "/objects/0/components/0/target", "reference to nothing"},
        ErrorCase{"dangling_template_reference",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "target": "@NoTemplate"}]}])",
                  "/objects/0/components/0/target", "reference to nothing"},
        ErrorCase{"path_without_root_mark", R"([{"name": "A", "components": [{"class": "TestRecorder", "target": "A"}]}])",
                  "/objects/0/components/0/target", "paths start with /"},
        ErrorCase{"dangling_in_a_list",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "targets": ["/A", "/Gone"]}]}])",
                  "/objects/0/components/0/targets", "no object at \"/Gone\""},
        ErrorCase{"component_of_wrong_class",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "peer": "/B:TestMarker"}]},
                      {"name": "B", "components": [{"class": "TestMarker"}, {"class": "TestRecorder"}]}])",
                  "/objects/0/components/0/peer", "has no component of class TestMarker"},
        ErrorCase{"component_missing",
                  R"([{"name": "A", "components": [{"class": "TestRecorder", "peer": "/B"}]}, {"name": "B"}])",
                  "/objects/0/components/0/peer", "has no component"},
        ErrorCase{"deep_child_error",
                  R"([{"name": "A", "children": [{"name": "B", "components": [{"class": "TestRecorder", "amount": "x"}]}]}])",
                  "/objects/0/children/0/components/0/amount", "expected a float, found a string"},
        ErrorCase{"object_without_name", R"([{"tag": "x"}])", "/objects/0/name", "needs a \"name\""},
        ErrorCase{"unknown_object_key", R"([{"name": "A", "colour": 1}])", "/objects/0/colour", "unknown key \"colour\""},
        ErrorCase{"layer_out_of_range", R"([{"name": "A", "layer": 32}])", "/objects/0/layer", "layer number 0..31"},
        ErrorCase{"layer_that_wraps_into_range", R"([{"name": "A", "layer": 4294967299}])", "/objects/0/layer",
                  "layer number 0..31"},
        ErrorCase{"unknown_layer_name", R"([{"name": "A", "layer": "Road"}])", "/objects/0/layer", "known layer name"},
        ErrorCase{"bad_rotation", R"([{"name": "A", "rotation": [0, 90]}])", "/objects/0/rotation", "Euler angles"},
        ErrorCase{"objects_not_a_list", R"({"name": "A"})", "/objects", "expected a list of objects"},
        ErrorCase{"binding_unknown_operation", kBindUnknownOp.c_str(), "/objects/1/components/0/onClick",
                  "class TestRecorder has no operation \"Nope\""},
        ErrorCase{"binding_wrong_argument_type", kBindArgType.c_str(), "/objects/1/components/0/onClick",
                  "operation PingInt takes an int, found a string"},
        ErrorCase{"binding_missing_argument", kBindMissingArg.c_str(), "/objects/1/components/0/onClick",
                  "operation PingInt takes an int, found null"},
        ErrorCase{"binding_argument_not_taken", kBindExtraArg.c_str(), "/objects/1/components/0/onClick",
                  "operation Ping takes no argument"},
        ErrorCase{"binding_unknown_class", kBindUnknownClass.c_str(), "/objects/1/components/0/onClick",
                  "unknown class \"NoClass\""},
        ErrorCase{"binding_class_not_on_target", kBindClassNotThere.c_str(), "/objects/1/components/0/onClick",
                  "object \"/A\" has no component of class Button"},
        ErrorCase{"binding_object_target_other_call", kBindObjectOp.c_str(), "/objects/1/components/0/onClick",
                  "can only take \"SetActive\""},
        ErrorCase{"binding_set_active_not_bool", kBindSetActiveArg.c_str(), "/objects/1/components/0/onClick",
                  "\"SetActive\" takes true or false"},
        ErrorCase{"binding_dangling_target", kBindDangling.c_str(), "/objects/1/components/0/onClick",
                  "reference to nothing"},
        ErrorCase{"binding_unknown_key", kBindKey.c_str(), "/objects/1/components/0/onClick", "unknown key \"args\""},
        ErrorCase{"binding_without_call", kBindNoCall.c_str(), "/objects/1/components/0/onClick", "needs a \"call\""}),
    testsupport::CaseName());

// Here the row holds the whole document, for mistakes outside the "objects" list.
struct DocErrorCase {
    const char* name;
    const char* doc;
    const char* pointer;
    const char* problem;
};

class SceneDocErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<DocErrorCase> {};

// The same prefix and fragment checks as for objects. A problem of the document as a whole is
// placed at "/", as for a file whose top level is a list.
TEST_P(SceneDocErrorTest, NamesThePlaceInTheDocument) {
    const DocErrorCase& c = GetParam();
    std::string err = parseError(c.doc, "x.json");
    EXPECT_EQ(err.rfind(std::string("x.json: ") + c.pointer + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
}

// The layer 4294967304 is 2^32 + 8 and would pass as layer 8 if it were narrowed before the check.
// A clip length of 1e300 is a valid double but no float. Mistakes in a template are placed under
// "/templates/0", with the same component path below it as for a scene object.
INSTANTIATE_TEST_SUITE_P(Documents, SceneDocErrorTest,
                         ::testing::Values(DocErrorCase{"not_an_object", "[1]", "/", "a scene file is a JSON object"},
                                           DocErrorCase{"unknown_key", R"({"objets": []})", "/objets", "unknown key"},
                                           DocErrorCase{"bad_layer_table", R"({"layers": {"Road": 40}})", "/layers/Road",
                                                        "0..31"},
                                           DocErrorCase{"negative_clip", R"({"clips": {"c": {"length": -1}}})", "/clips/c",
                                                        "length"},
                                           DocErrorCase{"layer_table_wraps", R"({"layers": {"Road": 4294967304}})",
                                                        "/layers/Road", "0..31"},
                                           DocErrorCase{"huge_clip", R"({"clips": {"c": {"length": 1e300}}})",
                                                        "/clips/c", "length"},
                                           DocErrorCase{"material_key", R"({"materials": {"M": {"shine": 1}}})",
                                                        "/materials/M/shine", "unknown key"},
                                           DocErrorCase{"material_colour", R"({"materials": {"M": {"color": "red"}}})",
                                                        "/materials/M/color", "colour"},
                                           DocErrorCase{"material_colour_range",
                                                        R"({"materials": {"M": {"color": [0.5, 2, 0]}}})",
                                                        "/materials/M/color", "outside 0..1"},
                                           DocErrorCase{"template_error",
                                                        R"({"templates": [{"name": "T", "components": [{"class": "Zzz"}]}]})",
                                                        "/templates/0/components/0/class", "unknown class"}),
                         testsupport::CaseName());

TEST_F(SceneLoaderTest, ASyntaxErrorInAFileGivesTheLineAndColumn) {
    // The file breaks off early, so there is no document yet in which a JSON pointer could name a
    // place; the message gives line and column instead.
    auto parsed = engine::SceneLoader::parseFile(testsupport::fixturePath("engine/truncated.json"), eng);
    // The error text is read next, which makes sense only for a failed parse.
    ASSERT_FALSE(parsed.ok());
    const std::string& err = parsed.error();
    EXPECT_NE(err.find("truncated.json: line 1, column"), std::string::npos) << err;
    EXPECT_NE(err.find("not valid JSON"), std::string::npos) << err;
}

// What only the file's text shows (numbers past a double, repeated keys) and the bounds on size,
// nesting and object count: each is an error naming the place, read from a file as a load reads it.
struct FileTextCase {
    const char* name;
    // Owned strings, unlike the tables above, because many of these texts and pointers are put
    // together when the table is built.
    std::string text;
    std::string pointer;  // the place, after "FILE: " (none for a problem of the whole file)
    const char* problem;
};

// Each object adds two levels of nesting, itself and its "children" list, on top of the document
// and its "objects" list. A depth of n therefore nests 2 + 2n levels, and the innermost object has
// an empty list.
std::string nestedChildren(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "n", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

// Builds long pointers such as "/children/0/children/0"; with n = 0 the result is empty.
std::string repeat(const std::string& part, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += part;
    return s;
}

std::string manyObjects(size_t n) {
    std::string s = R"({"objects": [)";
    // The comma goes in front of each object but the first, so the list is valid JSON for any n,
    // including 0.
    for (size_t i = 0; i < n; ++i) s += i ? R"(,{"name":"o"})" : R"({"name":"o"})";
    return s + "]}";
}

class SceneFileTextTest : public SceneLoaderTest, public ::testing::WithParamInterface<FileTextCase> {
protected:
    std::string writeScene(const std::string& text) {
        // The case name is part of the file name, so two cases never write to the same file.
        const std::string file = ::testing::TempDir() + "scene_text_" + GetParam().name + ".json";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // text is complete on disk before the path is returned. Binary mode keeps the bytes as
        // given.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

TEST_P(SceneFileTextTest, IsRefusedWithThePlaceAndTheProblem) {
    const FileTextCase& c = GetParam();
    const std::string file = writeScene(c.text);
    // Both ways in must agree: parseFile gives an error, and checkFile gives a list of problems.
    // For these texts that list has exactly one entry, so the loader must not go on to report
    // follow-up problems.
    for (bool collectAll : {false, true}) {
        std::string err;
        if (collectAll) {
            auto all = engine::SceneLoader::checkFile(file, eng);
            ASSERT_EQ(all.size(), 1u);
            err = all[0];
        } else {
            auto parsed = engine::SceneLoader::parseFile(file, eng);
            ASSERT_FALSE(parsed.ok());
            err = parsed.error();
        }
        // An empty pointer means the problem concerns the whole file, and the message then follows
        // the file name directly. The output is cut to 300 characters because some of the pointers
        // are very long.
        EXPECT_EQ(err.rfind(file + ": " + (c.pointer.empty() ? "" : c.pointer + ": "), 0), 0u) << err.substr(0, 300);
        EXPECT_NE(err.find(c.problem), std::string::npos) << err.substr(0, 300);
    }
    EXPECT_TRUE(eng.objects().empty());
    std::remove(file.c_str());
}

// Nesting is counted from the document as level 1. Under "children" the object at "/objects/0" is
// level 3 and each child adds 2, so the one after 63 steps is level 129, the first past 128. For
// plain lists "/comment" is level 2, and 127 steps further is again 129. The object bound is zero
// based: index 20000 is the first one too many. A double ends near 1.8e308, so 1e400 and -2e308
// can't be held, and this counts even inside a comment.
INSTANTIATE_TEST_SUITE_P(
    Texts, SceneFileTextTest,
    ::testing::Values(
        FileTextCase{"number_past_a_double_in_a_field",
                     R"({"objects": [{"name": "A", "components": [{"class": "TestRecorder", "amount": 1e400}]}]})",
                     "/objects/0/components/0/amount", "number 1e400 is out of range"},
        FileTextCase{"negative_number_past_a_double_in_a_list",
                     R"({"objects": [{"name": "A", "position": [0, -2e308, 0]}]})", "/objects/0/position/1",
                     "number -2e308 is out of range"},
        FileTextCase{"number_past_a_double_in_a_comment", R"({"comment": 1e999})", "/comment", "out of range"},
        FileTextCase{"second_objects_list", R"({"objects": [{"name": "A"}], "objects": []})", "/objects",
                     "duplicate key \"objects\""},
        FileTextCase{"field_given_twice",
                     R"({"objects": [{"name": "A", "components": [{"class": "TestRecorder", "number": 1, "number": 2}]}]})",
                     "/objects/0/components/0/number", "duplicate key \"number\""},
        FileTextCase{"children_nested_past_the_bound", nestedChildren(200), "/objects/0" + repeat("/children/0", 63),
                     "nested too deep (at most 128 levels"},
        FileTextCase{"lists_nested_past_the_bound",
                     R"({"comment": )" + std::string(5000, '[') + std::string(5000, ']') + "}",
                     "/comment" + repeat("/0", 127), "nested too deep"},
        FileTextCase{"more_objects_than_the_bound", manyObjects(engine::SceneLoader::kMaxObjects + 2),
                     "/objects/" + std::to_string(engine::SceneLoader::kMaxObjects), "more than 20000 objects"},
        FileTextCase{"file_past_the_size_bound", R"({"comment": ")" + std::string(4u << 20, 'x') + R"("})", "",
                     "too large"}),
    testsupport::CaseName());

// Nesting within the bounds still loads: the deepest shipped scene nests 17 levels.
TEST_F(SceneLoaderTest, ChildrenNestedWithinTheBoundLoad) {
    // 60 objects make 2 + 2 * 60 = 122 levels, close below the bound of 128.
    load(nestedChildren(60));
    EXPECT_NE(eng.findIncludingInactive("n"), nullptr);
}

TEST_F(SceneLoaderTest, FoldersAndDevicesAreNoSceneFiles) {
    // Three paths that open but hold no scene: a folder, a device that never ends and one that is
    // empty. The kind of file has to be settled before reading, because reading /dev/zero to its
    // end would never finish.
    for (const std::string& path : {::testing::TempDir(), std::string("/dev/zero"), std::string("/dev/null")}) {
        auto parsed = engine::SceneLoader::parseFile(path, eng);
        ASSERT_FALSE(parsed.ok()) << path;
        // The message says what the path is, so an empty device is not reported as a JSON syntax
        // error.
        EXPECT_NE(parsed.error().find(path + ": cannot be read: it is "), std::string::npos)
            << parsed.error();
    }
}

TEST_F(SceneLoaderTest, ReferencesMayPointForwardAndIntoTemplates) {
    // The template is listed first and points to a scene object that comes last, and "First"
    // points both forward to that object and back into the template. This works only if references
    // are resolved after all templates and objects have been built.
    load(R"({"templates": [{"name": "T", "components": [{"class": "TestRecorder", "target": "/Later"}]}],
             "objects": [{"name": "First", "components": [{"class": "TestRecorder", "target": "/Later", "peer": "@T"}]},
                         {"name": "Later"}]})");
    EXPECT_EQ(rec("First").target.get(), &obj("Later"));
    // "@T" without a class takes the recorder on the template's root, the same component that the
    // lookup through resources returns.
    EXPECT_EQ(rec("First").peer.get(), eng.resources().load("T")->getComponent<TestRecorder>());
    EXPECT_EQ(eng.resources().load("T")->getComponent<TestRecorder>()->target.get(), &obj("Later"));
}

}  // namespace
