// Scenario commands of scene objects: state, registered fields, transforms, materials and the sky,
// counts and identity.

#include <cmath>
#include <cstdio>

#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"
#include "scenario_command_list.h"
#include "scenario_commands.h"
#include "scenario_support.h"

using namespace scenario;

namespace {

/// Field codecs read references through a load context; colours and plain values need none.
class NoReferences : public engine::LoadContext {
public:
    // Holds a reference to the engine, so the engine must outlive the context. The callers in this
    // document build one on the stack around a single codec read.
    explicit NoReferences(engine::Engine& e) : engine_(e) {}
    // Drops the callback without calling it. That is enough here because reading a colour has no
    // object reference to wait for; a codec that does refer to objects would get no answer through
    // this context.
    void resolveObject(const std::string&, std::function<engine::Status(engine::GameObject*)>) override {}
    engine::Engine& engine() override { return engine_; }

private:
    engine::Engine& engine_;
};

// ---------------------------------------------------------------- state

/// expect active|shown PATH BOOL.
ScenarioHandler expectFlag(bool shown) {
    // The lambda copies the flag, so one function yields both commands and the handler stays valid
    // in the command table after this function returns. The boolean is read before the object is
    // looked up, so a malformed argument ends the command first.
    return [shown](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
        auto want = ctx.boolean(line, a[1]);
        if (!want) return;
        engine::GameObject* go = ctx.object(line, a[0]);
        if (!go) return;
        const bool is = shown ? go->activeInHierarchy() : go->activeSelf();
        ctx.check(line, is == *want, a[0] + (shown ? " shown " : " active ") + boolText(*want), boolText(is));
    };
}

// Asks the engine directly instead of going through ctx.object, because here a missing object is a
// legitimate answer and not a reason to stop. An inactive object still counts as existing, so
// "false" holds only once nothing is found at the path.
void expectExists(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[1]);
    if (!want) return;
    bool is = ctx.engine().findIncludingInactive(a[0]) != nullptr;
    ctx.check(line, is == *want, "object at " + a[0] + (*want ? "" : " gone"), is ? "it exists" : "none");
}

// The boolean and the class name are checked before the scene is touched. A null component covers
// both a path without an object and an object without the component, so one test ends either case.
void expectEnabled(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[2]);
    if (!want || !classNamed(ctx, line, a[1])) return;
    engine::GameObject* go = ctx.object(line, a[0]);
    engine::Component* c = go ? ctx.component(line, *go, a[1]) : nullptr;
    if (!c) return;
    ctx.check(line, c->enabled() == *want, a[1] + " enabled " + boolText(*want), boolText(c->enabled()));
}

// Changes the object's own flag alone. An object set to true can still fail "expect shown" while
// one of its ancestors is inactive.
void setActive(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.boolean(line, a[1]);
    if (!want) return;
    if (engine::GameObject* go = ctx.object(line, a[0])) go->setActive(*want);
}

// Compares the recorded template name exactly. An empty name means the object was not copied from
// a template, which the failure text says in words instead of showing a blank.
void expectTemplate(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    const std::string& t = go->templateName();
    ctx.check(line, t == a[1], "copy of template " + a[1], t.empty() ? "not a copy" : "copy of " + t);
}

// Counts objects, not components, and matches the class name exactly.
void expectCount(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    if (!classNamed(ctx, line, a[0])) return;
    auto want = ctx.int32(line, a[1]);
    if (!want) return;
    int n = 0;
    for (engine::GameObject* go : ctx.engine().objects())
        for (auto& c : go->components())
            if (!c->isDestroyed() && engine::detail::classNameOf(*c) == a[0]) {
                // Leaves the component loop after the first match, so an object carrying two
                // components of the class adds 1, not 2. Components already marked destroyed were
                // skipped by the test above.
                ++n;
                break;
            }
    ctx.check(line, n == *want, std::to_string(*want) + " objects with a " + a[0], std::to_string(n));
}

// Compares pointers, so two separate objects that share a name or look alike still differ. The
// second path is looked up only if the first was found, which is why testing y alone covers both.
void expectSame(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    engine::GameObject* x = ctx.object(line, a[0]);
    engine::GameObject* y = x ? ctx.object(line, a[1]) : nullptr;
    if (!y) return;
    ctx.check(line, x == y, a[0] + " and " + a[1] + " the same object", x->path() + " and " + y->path());
}

// ---------------------------------------------------------------- UI

void expectText(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    // A missing Text is a failed check and not an error, since the line itself is well formed and
    // it is the scene that differs from what was expected.
    auto* t = go->getComponent<engine::Text>();
    if (!t) return ctx.failText(line, "no Text on " + go->path());
    ctx.check(line, t->text == a[1], quote(a[1]), quote(t->text));
}

// The optional tolerance is argument 2, after the path and the amount. The value -1 stands for
// "not given" and later selects jsonNear's own closeness instead of a number from the script.
void expectFill(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.number(line, a[1]);
    auto tol = want ? optionalTolerance(ctx, line, a, 2, -1) : std::nullopt;
    if (!tol) return;
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    auto* img = go->getComponent<engine::Image>();
    if (!img) return ctx.failText(line, "no Image on " + go->path());
    // Wrapped as JSON so that the comparison and the printed text go through the same helpers as
    // the other value checks.
    const json actual = img->fillAmount();
    ctx.check(line, *tol < 0 ? jsonNear(*want, actual) : jsonNear(*want, actual, *tol), jsonText(*want), jsonText(actual));
}

// Brings the wanted colour and the component's colour into the same written form before comparing
// them, so a "#RRGGBB" string and an [r,g,b] array can both be checked against a live colour.
void expectColor(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto want = ctx.json(line, a, 1);
    auto tol = want ? optionalTolerance(ctx, line, a, 2, -1) : std::nullopt;
    if (!tol) return;
    engine::Color wc;
    // The codec interface asks for a load context even though a colour holds no references.
    NoReferences none(ctx.engine());
    if (auto read = engine::FieldCodec<engine::Color>::read(*want, wc, none); !read)
        return ctx.error(line, read.error());
    json expected = engine::FieldCodec<engine::Color>::write(wc);
    // The codec writes an alpha even when the script gave three numbers, so it is taken out again.
    // For [1,0,0] the expected value becomes three numbers long, and that length is what later
    // tells the code to drop the actual alpha too. A string keeps its alpha.
    if (want->is_array() && want->size() == 3) expected.erase(3);  // alpha not given: any alpha
    engine::GameObject* go = ctx.object(line, a[0]);
    if (!go) return;
    // The Image is tried first, so on an object that has both an Image and a Text, the Text's
    // colour is not looked at.
    json actual;
    if (auto* img = go->getComponent<engine::Image>())
        actual = engine::FieldCodec<engine::Color>::write(img->color);
    else if (auto* t = go->getComponent<engine::Text>())
        actual = engine::FieldCodec<engine::Color>::write(t->color);
    else
        return ctx.failText(line, "no Image or Text on " + go->path());
    // Both sides must have the same length to compare. With [1,0,0] wanted and [1,0,0,0.5] on the
    // object, both are now [1,0,0] and the check passes.
    if (expected.size() == 3) actual.erase(3);
    const bool ok = *tol < 0 ? jsonNear(expected, actual) : jsonNear(expected, actual, *tol);
    ctx.check(line, ok, jsonText(expected), jsonText(actual));
}

// ---------------------------------------------------------------- registered fields

void setField(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // The JSON is parsed before the field is resolved, so a malformed value leaves the scene
    // untouched.
    auto value = ctx.json(line, a, 2);
    if (!value) return;
    auto t = objectField(ctx, line, a[0], a[1]);
    if (!t) return;
    // Goes through the scene loader's live setter, not a direct write, so the value is given as
    // JSON and a refusal comes back as a message. That refusal is reported as an error of the
    // script line, not as a failed check.
    auto set = engine::SceneLoader::setFieldLive(ctx.engine(), *t->component, t->field->name, *value);
    if (!set) ctx.error(line, "set field " + a[1] + ": " + set.error());
}

void setStatic(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    auto value = ctx.json(line, a, 1);
    if (!value) return;
    // A static field is also handed back with a component to go through, so the set works just as
    // for an object's field; only the lookup differs, needing no path.
    auto t = staticField(ctx, line, a[0]);
    if (!t) return;
    auto set = engine::SceneLoader::setFieldLive(ctx.engine(), *t->component, t->field->name, *value);
    if (!set) ctx.error(line, "set static " + a[0] + ": " + set.error());
}

void expectField(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // The expectation starts at argument 2, after the path and Class.field, and may hold an
    // operator, the JSON value and a tolerance. The command's validator must be given the same
    // index.
    auto want = readExpectation(ctx, line, a, 2);
    if (!want) return;
    auto t = objectField(ctx, line, a[0], a[1]);
    if (!t) return;
    json actual = t->field->get(*t->component);
    ctx.check(line, satisfies(*want, actual), a[1] + " " + describe(*want), jsonText(actual));
}

void expectStatic(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    // Without a path the expectation starts one place earlier than in expectField, at argument 1.
    auto want = readExpectation(ctx, line, a, 1);
    if (!want) return;
    auto t = staticField(ctx, line, a[0]);
    if (!t) return;
    json actual = t->field->get(*t->component);
    ctx.check(line, satisfies(*want, actual), a[0] + " " + describe(*want), jsonText(actual));
}

// ---------------------------------------------------------------- transforms

enum class Pose { Position, Rotation, Scale };

// Used for scales as well as positions.
constexpr double kDefaultPositionTolerance = 1e-4;
constexpr double kDefaultRotationTolerance = 1e-3;  // degrees

/// Six significant digits: a float's last bits (0.9999998 for 1) say nothing about a pose.
std::string shortNumber(double v) {
    // The longest "%.6g" results, such as "-1.23457e-308", take 13 characters, so 32 leaves ample
    // room.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    // A negative zero prints as "-0", which would look like a difference from 0 in a failure
    // message, so it is shown as "0".
    return std::string(buf) == "-0" ? "0" : buf;
}

std::string vectorText(const engine::Vector3& v) {
    return "[" + shortNumber(v.x) + "," + shortNumber(v.y) + "," + shortNumber(v.z) + "]";
}

// Reads three numbers from index first on. The caller must be sure that a[first + 2] exists; the
// commands using it pass 1 and demand at least four arguments. Stops at the first number that
// cannot be read and returns nothing, so no half-filled vector gets out.
std::optional<engine::Vector3> vectorArgs(ScenarioContext& ctx, const SourceLine& line, const Args& a, size_t first) {
    engine::Vector3 v;
    float* parts[] = {&v.x, &v.y, &v.z};
    for (size_t i = 0; i < 3; ++i) {
        auto n = ctx.number(line, a[first + i]);
        if (!n) return std::nullopt;
        *parts[i] = static_cast<float>(*n);
    }
    return v;
}

/// The angle in degrees between two rotations, computed so that a few float ulps stay a few ulps.
double angleBetween(const engine::Quaternion& p, const engine::Quaternion& q) {
    // The rotation that leads from p to q. Both are normalised first because the angle formula
    // below holds for unit quaternions.
    const engine::Quaternion d = engine::Quaternion::inverse(p.normalized()) * q.normalized();
    const double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // For a unit quaternion, v is the sine and |w| the cosine of half the angle. A quarter turn
    // gives v = 0.7071 and w = 0.7071, so atan2 yields 45 degrees and the result is 90. Taking |w|
    // makes q and -q, which are the same rotation, come out equal. An arc cosine of w would lose
    // precision near zero, where small tolerances matter.
    return 2.0 * std::atan2(v, std::fabs(double(d.w))) * 180.0 / M_PI;
}

/// expect [local] position|rotation|scale PATH X Y Z [TOL].
ScenarioHandler expectPose(Pose pose, bool local) {
    // One body serves six commands: the captured pose picks the quantity, and local picks between
    // the value relative to the parent and the world value.
    return [pose, local](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
        auto want = vectorArgs(ctx, line, a, 1);
        const double fallback = pose == Pose::Rotation ? kDefaultRotationTolerance : kDefaultPositionTolerance;
        // Argument 4 is the optional tolerance. Its fallback is in degrees for rotations and in
        // units of the value otherwise.
        auto tol = want ? optionalTolerance(ctx, line, a, 4, fallback) : std::nullopt;
        if (!tol) return;
        engine::GameObject* go = ctx.object(line, a[0]);
        if (!go) return;
        const engine::Transform& t = go->transform();
        const std::string space = local ? "local " : "";
        if (pose == Pose::Rotation) {
            const engine::Quaternion actual = local ? t.localRotation : t.rotation();
            // Rotations are compared by the angle between them, not by their Euler numbers,
            // because different numbers can describe one rotation. A wanted "0 370 0" matches an
            // object turned 10 degrees about y, with an angle of about 0.
            const double off = angleBetween(engine::Quaternion::euler(*want), actual);
            std::string seen = vectorText(actual.eulerAngles());
            // The printed Euler angles can look far apart for nearby rotations, so a failure also
            // says how large the real difference is.
            if (off > *tol) seen += " (" + shortNumber(off) + " degrees away)";
            ctx.check(line, off <= *tol, space + "rotation " + vectorText(*want), seen);
            return;
        }
        const engine::Vector3 actual = pose == Pose::Position ? (local ? t.localPosition : t.position())
                                                              : (local ? t.localScale : t.lossyScale());
        // Each axis is held to the tolerance on its own, so this is a box and not a sphere: with
        // 0.1, being off by 0.1 on all three axes passes although the distance is about 0.17.
        const bool ok = std::fabs(actual.x - want->x) <= *tol && std::fabs(actual.y - want->y) <= *tol &&
                        std::fabs(actual.z - want->z) <= *tol;
        ctx.check(line, ok, space + (pose == Pose::Position ? "position " : "scale ") + vectorText(*want),
                  vectorText(actual));
    };
}

/// set [local] position PATH X Y Z.
ScenarioHandler setPosition(bool local) {
    // All three coordinates are read before the object is looked up, so a bad number moves
    // nothing.
    return [local](ScenarioContext& ctx, const Args& a, const SourceLine& line) {
        auto p = vectorArgs(ctx, line, a, 1);
        if (!p) return;
        engine::GameObject* go = ctx.object(line, a[0]);
        if (!go) return;
        if (local)
            go->transform().setLocalPosition(*p);
        else
            go->transform().setPosition(*p);
    };
}

// ---------------------------------------------------------------- materials and the sky

/// A material's value by name: "name", "color", "mainTexture", "mainTextureOffset", else a float value
/// (0 when never set, as a shader reads it).
json materialValue(const engine::Material& m, const std::string& name) {
    // The four names handled here win over a float value of the same name. Any other name goes to
    // the float lookup, so a misspelt name is compared as a float instead of being reported.
    if (name == "name") return m.name;
    if (name == "color") return engine::FieldCodec<engine::Color>::write(m.color);
    if (name == "mainTexture") return m.mainTexture;
    if (name == "mainTextureOffset") return json{m.mainTextureOffset.x, m.mainTextureOffset.y};
    return m.getFloat(name);
}

void checkMaterialValue(ScenarioContext& ctx, const SourceLine& line, const engine::Material& m, const Args& a,
                        size_t nameAt) {
    // The value's name sits at nameAt and the expectation follows it. "expect material" passes 1,
    // because its target comes first, and "expect sky" passes 0.
    auto want = readExpectation(ctx, line, a, nameAt + 1);
    if (!want) return;
    // Materials yield their colour as the codec writes it, so a string or a three-number array has
    // to be converted before it can match. A four-number array already has that form and takes the
    // general path below.
    if (a[nameAt] == "color" && (want->value.is_string() || (want->value.is_array() && want->value.size() == 3))) {
        // A colour written as in `expect color`: "#RRGGBB(AA)", or [r,g,b] for any alpha.
        engine::Color c;
        NoReferences none(ctx.engine());
        if (auto read = engine::FieldCodec<engine::Color>::read(want->value, c, none); !read)
            return ctx.error(line, read.error());
        // Must be noted before the next line replaces the value with its four-part form, after
        // which the two spellings can no longer be told apart.
        const bool anyAlpha = want->value.is_array();
        want->value = engine::FieldCodec<engine::Color>::write(c);
        if (anyAlpha) {
            want->value.erase(3);
            json actual = materialValue(m, "color");
            actual.erase(3);
            return (void)ctx.check(line, satisfies(*want, actual), m.name + " color " + describe(*want), jsonText(actual));
        }
    }
    const json actual = materialValue(m, a[nameAt]);
    ctx.check(line, satisfies(*want, actual), m.name + " " + a[nameAt] + " " + describe(*want), jsonText(actual));
}

/// The material a check names: "PATH:Class.field" (the material a component's field holds), an object
/// (the first material one of its components holds), or the name of a material.
engine::MaterialRef materialTarget(ScenarioContext& ctx, const SourceLine& line, const std::string& target) {
    engine::Engine& e = ctx.engine();
    // A material field's JSON is the material's name, which is looked up in the engine's
    // materials. A value that is not a string counts as holding no material.
    auto fromField = [&](const engine::FieldInfo& f, const engine::Component& c) -> engine::MaterialRef {
        const json name = f.get(c);
        return name.is_string() ? e.materials().find(name.get<std::string>()) : nullptr;
    };
    // Splits at the last colon, and only if a dot follows it. "Bike/Wheel:Renderer.material" gives
    // the path "Bike/Wheel" and the field "Renderer.material", while "Paint:Red" has no dot after
    // the colon and is tried as an object or material name.
    if (auto colon = target.rfind(':'); colon != std::string::npos && target.find('.', colon) != std::string::npos) {
        auto t = objectField(ctx, line, target.substr(0, colon), target.substr(colon + 1));
        if (!t) return nullptr;
        // A field of another type is a mistake in the script and so an error; a material field
        // that is empty is a failed check.
        if (t->field->typeName != engine::FieldCodec<engine::MaterialRef>::typeName()) {
            ctx.error(line, target.substr(colon + 1) + " does not hold a material");
            return nullptr;
        }
        engine::MaterialRef m = fromField(*t->field, *t->component);
        if (!m) ctx.failText(line, "no material in " + target);
        return m;
    }
    // Objects are tried before material names, so an object hides a material of the same name.
    // Once an object is found the search ends there, even if it holds no material.
    if (engine::GameObject* go = e.findIncludingInactive(target)) {
        for (auto& c : go->components()) {
            if (c->isDestroyed()) continue;
            const engine::ClassInfo* info = engine::Registry::global().find(engine::detail::classNameOf(*c));
            // Components whose class is not in the registry have no field list to search, so they
            // are passed over.
            if (!info) continue;
            for (const engine::FieldInfo& f : info->fields)
                if (!f.isStatic && f.typeName == engine::FieldCodec<engine::MaterialRef>::typeName())
                    if (engine::MaterialRef m = fromField(f, *c)) return m;
        }
        ctx.failText(line, "no material on " + go->path());
        return nullptr;
    }
    if (engine::MaterialRef m = e.materials().find(target)) return m;
    ctx.failText(line, "no object or material called " + target);
    return nullptr;
}

void expectMaterial(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    if (engine::MaterialRef m = materialTarget(ctx, line, a[0])) checkMaterialValue(ctx, line, *m, a, 1);
}

void expectSky(ScenarioContext& ctx, const Args& a, const SourceLine& line) {
    const engine::MaterialRef& sky = ctx.engine().materials().skybox;
    if (!sky) return ctx.failText(line, "no sky material");
    checkMaterialValue(ctx, line, *sky, a, 0);
}

// Gives validateExpectationArgs the signature a command validator needs; the command table itself
// is not used.
engine::Status validateTail(const SourceLine& line, const ScenarioCommands&, size_t first) {
    return validateExpectationArgs(line, first);
}

}  // namespace

void registerObjectScenarioCommands(ScenarioCommands& commands) {
    // The index is where the command's expectation begins and must equal the one its handler reads
    // from: 2 for "expect field" and "expect material", 1 for "expect static" and "expect sky".
    auto tailFrom = [](size_t first) {
        return [first](const SourceLine& line, const ScenarioCommands& c) { return validateTail(line, c, first); };
    };
    // The two numbers in a row are the fewest and most arguments after the command's words.
    // "expect position" has 4 and 5: a path and three coordinates, then an optional tolerance.
    // Handlers index their arguments without checking the count, so these limits must follow any
    // change in what a handler reads.
    commands.add({
        {"expect active", 2, 2, "expect active PATH true|false", "the object's own active flag", expectFlag(false)},
        {"expect shown", 2, 2, "expect shown PATH true|false", "active with every ancestor active", expectFlag(true)},
        {"expect exists", 2, 2, "expect exists PATH true|false", "an object is (not) in the world", expectExists},
        {"expect enabled", 3, 3, "expect enabled PATH Class true|false", "the component's enabled flag", expectEnabled},
        {"set active", 2, 2, "set active PATH true|false", "set the object's own active flag", setActive},
        {"expect template", 2, 2, "expect template PATH NAME", "the template the object was copied from",
         expectTemplate},
        {"expect count", 2, 2, "expect count Class N", "objects in the world with a component of the class",
         expectCount},
        {"expect same", 2, 2, "expect same PATH PATH", "two paths lead to one object", expectSame},
        {"expect text", 2, 2, "expect text PATH \"TEXT\"", "the object's Text shows exactly TEXT", expectText},
        {"expect fill", 2, 3, "expect fill PATH F [TOL]", "an Image's fill amount", expectFill},
        {"expect color", 2, 3, "expect color PATH [r,g,b(,a)]|\"#RRGGBB(AA)\" [TOL]",
         "the colour of the Image (else the Text)", expectColor},
        {"set field", 3, 3, "set field PATH Class.field JSON", "set a registered field", setField},
        {"set static", 2, 2, "set static Class.field JSON", "set a class-wide field", setStatic},
        {"expect field", 3, 5, "expect field PATH Class.field [OP] JSON [TOL]", "a registered field's value",
         expectField, tailFrom(2)},
        {"expect static", 2, 4, "expect static Class.field [OP] JSON [TOL]", "a class-wide field's value",
         expectStatic, tailFrom(1)},
        {"expect position", 4, 5, "expect position PATH X Y Z [TOL]", "world position",
         expectPose(Pose::Position, false)},
        {"expect rotation", 4, 5, "expect rotation PATH X Y Z [TOL]", "world rotation (Euler degrees)",
         expectPose(Pose::Rotation, false)},
        {"expect scale", 4, 5, "expect scale PATH X Y Z [TOL]", "world scale (product of the local scales)",
         expectPose(Pose::Scale, false)},
        {"expect local position", 4, 5, "expect local position PATH X Y Z [TOL]", "position in the parent",
         expectPose(Pose::Position, true)},
        {"expect local rotation", 4, 5, "expect local rotation PATH X Y Z [TOL]", "rotation in the parent",
         expectPose(Pose::Rotation, true)},
        {"expect local scale", 4, 5, "expect local scale PATH X Y Z [TOL]", "the object's own scale",
         expectPose(Pose::Scale, true)},
        {"set position", 4, 4, "set position PATH X Y Z", "move the object to a world position", setPosition(false)},
        {"set local position", 4, 4, "set local position PATH X Y Z", "move the object within its parent",
         setPosition(true)},
        {"expect material", 3, 5, "expect material PATH|PATH:Class.field|NAME VALUE_NAME [OP] JSON [TOL]",
         "a value of a material (name, color, mainTexture, mainTextureOffset or a float value)", expectMaterial,
         tailFrom(2)},
        {"expect sky", 2, 4, "expect sky VALUE_NAME [OP] JSON [TOL]", "a value of the sky material", expectSky,
         tailFrom(1)},
    });
}
