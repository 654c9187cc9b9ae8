/*
 * Turns a scene document into live objects in two stages. parse checks the header keys, builds
 * templates and objects detached from the world into a SceneBuild, and last resolves the object
 * references gathered on the way, so a reference may point at something listed later. commit then
 * moves that build into the engine, and attaches and awakens the roots. The check functions use
 * the same build code with a list, which makes it collect failures and go on. setFieldLive is
 * separate: it writes one field of a live component and resolves references at once.
 */
#include "platform/engine/scene_loader.h"

#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/json_document.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_parts.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// pointer is the JSON path of the offending value, such as /objects/0/components/1/class, and is
// empty for the document itself. SceneWithParts::describe turns the pair into the final message.
struct LoadFailure {
    std::string pointer;
    std::string problem;
};
/// One step of building a scene: done, or the place and problem that stopped it.
using Step = Result<void, LoadFailure>;

// Finds an object from a path: '/' searches the scene roots, '@' the templates, and any other
// first character, like an empty path, gives nullptr. The first root in list order that leads to
// an object wins.
GameObject* resolvePath(const std::string& path, const std::vector<std::shared_ptr<GameObject>>& roots,
                        const std::vector<std::shared_ptr<GameObject>>& templates) {
    if (path.empty()) return nullptr;
    const auto* list = &roots;
    std::string rest;
    if (path[0] == '/')
        rest = path.substr(1);
    else if (path[0] == '@') {
        list = &templates;
        rest = path.substr(1);
    } else {
        return nullptr;
    }
    // A name may contain '/' itself, so each root is tried against the whole path and as a prefix.
    for (auto& r : *list) {
        const std::string& name = r->name;
        if (rest == name) return r.get();
        // For rest "A/B/C", a root named "A" is asked for "B/C" and a root named "A/B" for "C".
        // The check for '/' after the name keeps root "A" from matching "AB/C". When find gives
        // nothing, the next root is tried.
        if (rest.size() > name.size() && rest.compare(0, name.size(), name) == 0 && rest[name.size()] == '/')
            if (Transform* t = r->transform().find(rest.substr(name.size() + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Used while a document is read: object references are queued, since the object they name may not
// be built yet. It holds references to the engine and the build, so both must outlive it.
class FileContext : public LoadContext {
public:
    FileContext(Engine& e, const SceneBuild& b) : engine_(e), build_(b) {}
    void resolveObject(const std::string& path, std::function<Status(GameObject*)> assign) override {
        // Takes a copy of the current pointer, because Builder overwrites it before the next field
        // and a failure is reported much later.
        pending_.push_back({pointer, path, std::move(assign)});
    }
    Engine& engine() override { return engine_; }
    bool readingFile() const override { return true; }

    /// The first failure; with `all`, every failure is added to it and the step succeeds.
    Step resolveAll(std::vector<LoadFailure>* all) {
        // Call this once the roots and templates are complete. A failed lookup and a refusal by
        // assign are both reported at the place of the field that made the reference.
        for (auto& p : pending_) {
            Step f;
            GameObject* go = resolvePath(p.path, build_.roots, build_.templates);
            if (!go)
                f = fail(LoadFailure{p.pointer, "reference to nothing: no object at \"" + p.path +
                                                    "\" (paths start with / for scene objects, @ for templates)"});
            else if (auto assigned = p.assign(go); !assigned)
                f = fail(LoadFailure{p.pointer, assigned.error()});
            if (!f && !all) return f;
            if (!f) all->push_back(f.error());
        }
        return {};
    }

    std::string pointer;  // where the field being read sits

private:
    struct Pending {
        std::string pointer;
        std::string path;
        std::function<Status(GameObject*)> assign;
    };
    Engine& engine_;
    const SceneBuild& build_;
    std::vector<Pending> pending_;
};

// Used when the world already exists: a reference is looked up and assigned at once. resolveObject
// returns nothing, so a failure is left in status, which the caller must check after the field's
// own result.
class LiveContext : public LoadContext {
public:
    explicit LiveContext(Engine& e) : engine_(e) {}
    void resolveObject(const std::string& path, std::function<Status(GameObject*)> assign) override {
        GameObject* go = nullptr;
        if (!path.empty() && path[0] == '@') {
            std::string rest = path.substr(1);
            // With "@Door/Hinge/Pin" the store is asked for "Door" and its transform for
            // "Hinge/Pin". Without a slash, find gives npos, and substr then takes the whole rest.
            auto slash = rest.find('/');
            go = engine_.resources().load(rest.substr(0, slash));
            if (go && slash != std::string::npos) {
                Transform* t = go->transform().find(rest.substr(slash + 1));
                go = t ? &t->gameObject() : nullptr;
            }
        } else {
            go = engine_.findIncludingInactive(path);
        }
        if (!go) {
            status = fail("reference to nothing: no object at \"" + path + "\"");
            return;
        }
        if (auto assigned = assign(go); !assigned) status = assigned;
    }
    Engine& engine() override { return engine_; }
    Status status;  // the last reference that failed to resolve

private:
    Engine& engine_;
};

// A function-local static is built on first use, so addSection may be called from static
// initialisers in other source files whatever their order.
std::map<std::string, SceneSection>& sectionTable() {
    static std::map<std::string, SceneSection> table;
    return table;
}

const std::map<std::string, int>& builtinLayers() {
    static const std::map<std::string, int> layers{
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    return layers;
}

/// A failure ends the build, unless failures are being collected into `all`: then it is noted and dropped.
Step noteFailure(std::vector<LoadFailure>* all, Step f) {
    if (f || !all) return f;
    all->push_back(f.error());
    return {};
}

/// Builds detached objects from the document. It stops at the first failure, or, given a list to
/// collect into (the validator), notes each failure and goes on with the next key, component or object.
class Builder {
public:
    Builder(Engine& e, SceneBuild& b, std::map<std::string, int> layers, std::vector<LoadFailure>* all)
        : engine_(e), build_(b), ctx_(e, b), layers_(std::move(layers)), all_(all) {}

    // Builds the elements of list and appends them to out. It also serves children, so it recurses
    // through object and objectKey, and the pointer grows with the nesting, for example
    // /objects/2/children/0.
    Step objects(const Json& list, const std::string& ptr,
                                       std::vector<std::shared_ptr<GameObject>>& out) {
        if (!list.is_array()) return fail(LoadFailure{ptr, "expected a list of objects, found " + jsonTypeName(list)});
        for (size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<GameObject> go;
            if (auto f = settle(object(list[i], ptr + "/" + std::to_string(i), go)); !f) return f;
            // go stays null when the object failed and the failure was only noted, or when it lies
            // past the object bound.
            if (go) out.push_back(go);
        }
        return {};
    }

    Step settle(Step f) { return noteFailure(all_, std::move(f)); }

    FileContext& context() { return ctx_; }

private:
    Step object(const Json& j, const std::string& ptr, std::shared_ptr<GameObject>& out) {
        if (!j.is_object()) return fail(LoadFailure{ptr, "expected an object, found " + jsonTypeName(j)});
        if (!j.contains("name") || !j["name"].is_string())
            return fail(LoadFailure{ptr + "/name", "every object needs a \"name\" string"});
        // Said once; the objects past the bound are not built at all.
        if (++objectCount_ > SceneLoader::kMaxObjects) {
            // In collecting mode, object kMaxObjects + 1 is reported and later ones return success
            // with out still null. The count covers templates, roots and children, since one
            // Builder builds them all.
            if (objectCount_ > SceneLoader::kMaxObjects + 1) return {};
            return fail(LoadFailure{ptr, "more than " + std::to_string(SceneLoader::kMaxObjects) +
                                             " objects in one file (templates and children included)"});
        }
        auto go = std::make_shared<GameObject>(j["name"].get<std::string>());
        // Done before any key is applied, so the engine is already set when the setters and
        // addComponent run.
        SceneLoader::bindEngine(*go, engine_);
        // Json keeps its keys sorted, so they are applied alphabetically and not in file order:
        // active, children, components, layer, and so on.
        for (auto& [key, v] : j.items())
            if (auto f = settle(objectKey(*go, key, v, ptr + "/" + key)); !f) return f;
        out = go;
        return {};
    }

    Step objectKey(GameObject& obj, const std::string& key, const Json& v, const std::string& p) {
        GameObject* go = &obj;
        LoadContext& lc = ctx_;
        if (key == "name" || key == "comment") return {};
        if (key == "tag") {
            if (!v.is_string()) return fail(LoadFailure{p, "expected a tag string, found " + jsonTypeName(v)});
            go->tag = v.get<std::string>();
        } else if (key == "layer") {
            // Read wide: a huge number read as int would wrap into range.
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32) {
                // The value is known to be 0..31 here, so narrowing loses nothing; 4294967298,
                // which a 32-bit int would turn into 2, has been refused above.
                go->setLayer(static_cast<int>(v.get<int64_t>()));
            } else if (v.is_string() && layers_.count(v.get<std::string>())) {
                // layers_ holds the built-in names plus those of this file, whose entries win on a
                // clash.
                go->setLayer(layers_.at(v.get<std::string>()));
            } else {
                return fail(LoadFailure{p, "expected a layer number 0..31 or a known layer name"});
            }
        } else if (key == "active") {
            bool a = true;
            if (auto read = FieldCodec<bool>::read(v, a, lc); !read) return fail(LoadFailure{p, read.error()});
            go->setActive(a);
        } else if (key == "position") {
            Vector3 at = go->transform().localPosition;
            if (auto read = FieldCodec<Vector3>::read(v, at, lc); !read) return fail(LoadFailure{p, read.error()});
            go->transform().setLocalPosition(at);
        } else if (key == "rotation") {
            Vector3 euler;
            if (auto read = FieldCodec<Vector3>::read(v, euler, lc); !read)
                return fail(LoadFailure{p, read.error() + " (Euler angles in degrees)"});
            go->transform().setLocalRotation(Quaternion::euler(euler));
        } else if (key == "scale") {
            Vector3 size = go->transform().localScale;
            if (auto read = FieldCodec<Vector3>::read(v, size, lc); !read) return fail(LoadFailure{p, read.error()});
            go->transform().setLocalScale(size);
        } else if (key == "components") {
            if (!v.is_array()) return fail(LoadFailure{p, "expected a list of components, found " + jsonTypeName(v)});
            for (size_t i = 0; i < v.size(); ++i)
                if (auto f = settle(component(v[i], p + "/" + std::to_string(i), *go)); !f) return f;
        } else if (key == "children") {
            std::vector<std::shared_ptr<GameObject>> kids;
            if (auto f = objects(v, p, kids); !f) return f;
            for (auto& k : kids) k->transform().setParent(&go->transform(), false);
        } else {
            return fail(LoadFailure{p, "unknown key \"" + key +
                                      "\" (an object has name, tag, layer, active, position, rotation, scale, "
                                      "components, children)"});
        }
        return {};
    }

    // Looks the class up in the registry, adds the component and then applies its keys. In
    // collecting mode an unknown class skips the whole component, so its fields are not checked.
    Step component(const Json& j, const std::string& ptr, GameObject& go) {
        if (!j.is_object()) return fail(LoadFailure{ptr, "expected a component, found " + jsonTypeName(j)});
        if (!j.contains("class") || !j["class"].is_string())
            return fail(LoadFailure{ptr + "/class", "every component needs a \"class\" name"});
        std::string cls = j["class"].get<std::string>();
        const ClassInfo* info = Registry::global().find(cls);
        if (!info) return fail(LoadFailure{ptr + "/class", "unknown class \"" + cls + "\""});
        Component* c = go.addComponent(*info);
        for (auto& [key, v] : j.items())
            if (auto f = settle(componentKey(*c, *info, key, v, ptr + "/" + key)); !f) return f;
        return {};
    }

    Step componentKey(Component& c, const ClassInfo& info, const std::string& key, const Json& v,
                                            const std::string& p) {
        if (key == "class" || key == "comment") return {};
        if (key == "enabled") {
            if (!v.is_boolean()) return fail(LoadFailure{p, "expected true or false, found " + jsonTypeName(v)});
            c.setEnabled(v.get<bool>());
            return {};
        }
        const FieldInfo* f = info.field(key);
        if (!f) return fail(LoadFailure{p, "unknown field \"" + key + "\" of class " + info.name});
        // Must be set before the field is read: resolveObject has no parameter for the place and
        // takes it from here.
        ctx_.pointer = p;
        if (auto read = f->set(c, v, ctx_); !read) return fail(LoadFailure{p, read.error()});
        return {};
    }

    Engine& engine_;
    SceneBuild& build_;
    FileContext ctx_;
    std::map<std::string, int> layers_;
    std::vector<LoadFailure>* all_;  // null: stop at the first failure
    size_t objectCount_ = 0;
};

}  // namespace

void SceneLoader::bindEngine(GameObject& go, Engine& engine) { go.engine_ = &engine; }

// A second call with the same key replaces the first. Keys that headerKey handles itself, such as
// "clips", are tested earlier, so a section under such a name is never run.
void SceneLoader::addSection(const std::string& key, SceneSection section) { sectionTable()[key] = std::move(section); }

// Knows only the built-in names, so a layer name defined in a file gives -1 here.
int SceneLoader::layerFromName(const std::string& name) {
    auto it = builtinLayers().find(name);
    return it == builtinLayers().end() ? -1 : it->second;
}

Result<SceneBuild> SceneLoader::parseFile(const std::string& path, Engine& engine) {
    auto doc = readJsonDocument(path);
    if (!doc) return fail(doc.error());
    return parse(*doc, path, engine);
}

namespace {

/// Checks the scene-level keys other than objects and templates, filling `layers` and `build`.
Step headerKey(const std::string& key, const Json& v, std::map<std::string, int>& layers,
                                     SceneBuild& build, Engine& engine) {
    if (key == "objects" || key == "templates" || key == "comment" || key == "scene") return {};
    if (key == "layers") {
        if (!v.is_object()) return fail(LoadFailure{"/layers", "expected {\"name\": number}"});
        for (auto& [n, num] : v.items()) {
            if (!num.is_number_integer() || num.get<int64_t>() < 0 || num.get<int64_t>() > 31)
                return fail(LoadFailure{"/layers/" + n, "expected a layer number 0..31"});
            // A name that is already present is overwritten, so a file can move a built-in layer
            // to another number.
            layers[n] = static_cast<int>(num.get<int64_t>());
        }
    } else if (key == "clips") {
        if (!v.is_object()) return fail(LoadFailure{"/clips", "expected {\"name\": {\"length\": seconds}}"});
        for (auto& [n, c] : v.items()) {
            if (!c.is_object() || !c.contains("length") || !isFloatNumber(c["length"]) || c["length"].get<double>() < 0)
                return fail(LoadFailure{"/clips/" + n, "expected {\"length\": seconds}"});
            build.clips.push_back({n, c["length"].get<float>()});
        }
    } else if (key == "materials") {
        if (!v.is_object()) return fail(LoadFailure{"/materials", "expected {\"name\": {...}}"});
        for (auto& [n, m] : v.items()) {
            if (!m.is_object()) return fail(LoadFailure{"/materials/" + n, "expected a material object"});
            for (auto& [mk, mv] : m.items()) {
                std::string p = "/materials/" + n + "/" + mk;
                if (mk == "color") {
                    Color c;
                    // The colour is decoded only to check it, and c is dropped; commit decodes it
                    // again. The context is there because read requires one.
                    FileContext dummy(engine, build);
                    if (auto read = FieldCodec<Color>::read(mv, c, dummy); !read)
                        return fail(LoadFailure{p, read.error()});
                } else if (mk == "floats") {
                    if (!mv.is_object()) return fail(LoadFailure{p, "expected {\"name\": number}"});
                    for (auto& [fk, fv] : mv.items())
                        if (!isFloatNumber(fv)) return fail(LoadFailure{p + "/" + fk, "expected a number"});
                } else if (mk == "texture") {
                    if (!mv.is_string()) return fail(LoadFailure{p, "expected a texture name"});
                } else {
                    return fail(LoadFailure{p, "unknown key \"" + mk + "\" (a material has color, texture, floats)"});
                }
            }
        }
        // The checked JSON is kept as it stands. commit relies on these checks when it reads
        // texture and floats without testing their types.
        build.materials = v;
    } else if (key == "skybox") {
        if (!v.is_string()) return fail(LoadFailure{"/skybox", "expected a material name"});
        build.skybox = v.get<std::string>();
    } else if (auto section = sectionTable().find(key); section != sectionTable().end()) {
        // The section's failure is a pair: a place relative to the section, appended to its key,
        // and the problem. A passed check yields the value that commit later hands to apply.
        auto checked = section->second.check(v, layers);
        if (!checked) return fail(LoadFailure{"/" + key + checked.error().first, checked.error().second});
        build.sections.emplace_back(key, std::move(checked).value());
    } else {
        return fail(LoadFailure{"/" + key,
                           "unknown key \"" + key + "\" (a scene has objects, templates, clips, materials, skybox, layers)"});
    }
    return {};
}

/// The first failure, or with `all` every failure (collected there; the step succeeds).
Step buildScene(const Json& doc, SceneBuild& build, Engine& engine, std::vector<LoadFailure>* all) {
    if (!doc.is_object()) return fail(LoadFailure{"", "a scene file is a JSON object"});
    std::map<std::string, int> layers = builtinLayers();
    // Layers first: other sections may name them.
    if (doc.contains("layers"))
        if (auto f = noteFailure(all, headerKey("layers", doc["layers"], layers, build, engine)); !f) return f;
    for (auto& [key, v] : doc.items())
        if (key != "layers")
            if (auto f = noteFailure(all, headerKey(key, v, layers, build, engine)); !f) return f;
    build.layers = layers;
    // One Builder handles templates and objects, so they share the object count and the queue of
    // references.
    Builder b(engine, build, layers, all);
    if (doc.contains("templates"))
        if (auto f = b.settle(b.objects(doc["templates"], "/templates", build.templates)); !f) return f;
    if (doc.contains("objects"))
        if (auto f = b.settle(b.objects(doc["objects"], "/objects", build.roots)); !f) return f;
    // Only now are both lists complete, so references in either direction between templates and
    // scene objects can be found.
    return b.context().resolveAll(all);
}

}  // namespace

Result<SceneBuild> SceneLoader::parse(const Json& doc, const std::string& file, Engine& engine) {
    auto scene = SceneWithParts::read(doc, file);
    if (!scene) return fail(scene.error().front());
    SceneBuild build;
    build.file = file;
    if (auto f = buildScene(scene->document(), build, engine, nullptr); !f)
        return fail(scene->describe(f.error().pointer, f.error().problem));
    return build;
}

namespace {

// Runs the same build as parse but returns all the messages it collects; an empty list means no
// failure was found. The objects built are thrown away with build.
std::vector<std::string> checkDocument(const Result<Json>& doc, const std::string& label, Engine& engine) {
    if (!doc) return {doc.error()};
    auto scene = SceneWithParts::read(*doc, label);
    if (!scene) return scene.error();
    SceneBuild build;
    build.file = label;
    std::vector<LoadFailure> all;
    // With a list given, only a document that is not an object makes buildScene fail; that failure
    // has not been collected yet, so it is added here.
    if (auto f = buildScene(scene->document(), build, engine, &all); !f) all.push_back(f.error());
    std::vector<std::string> out;
    for (auto& f : all) out.push_back(scene->describe(f.pointer, f.problem));
    return out;
}

}  // namespace

std::vector<std::string> SceneLoader::checkFile(const std::string& path, Engine& engine) {
    return checkDocument(readJsonDocument(path), path, engine);
}

Result<SceneBuild> SceneLoader::parseText(std::string_view text, const std::string& label, Engine& engine) {
    auto doc = parseJsonDocument(text, label);
    if (!doc) return fail(doc.error());
    return parse(*doc, label, engine);
}

std::vector<std::string> SceneLoader::checkText(std::string_view text, const std::string& label, Engine& engine) {
    return checkDocument(parseJsonDocument(text, label), label, engine);
}

std::string& SceneLoader::committingFile_() {
    static std::string file;
    return file;
}

const std::string& SceneLoader::committingFile() { return committingFile_(); }

// Expects a build that parse returned without failure. The order matters: materials, layers,
// sections and templates are in place before any root is attached or awakened.
void SceneLoader::commit(SceneBuild& build, Engine& engine, int sceneIndex) {
    for (auto& [n, len] : build.clips) engine.audio().defineClip(n, len);
    if (build.materials.is_object())
        for (auto& [n, m] : build.materials.items()) {
            MaterialRef mat = engine.materials().get(n);
            if (m.contains("color")) {
                // The result of the read is ignored because headerKey has already decoded the same
                // value.
                FileContext dummy(engine, build);
                (void)FieldCodec<Color>::read(m["color"], mat->color, dummy);
            }
            if (m.contains("texture")) mat->mainTexture = m["texture"].get<std::string>();
            if (m.contains("floats"))
                for (auto& [fk, fv] : m["floats"].items()) mat->setFloat(fk, fv.get<float>());
        }
    if (!build.skybox.empty()) engine.materials().skybox = engine.materials().get(build.skybox);
    // Set before sections are applied and roots awakened, so code run by either can ask
    // committingFile which file is being put in.
    committingFile_() = build.file;
    for (auto& [name, layer] : build.layers) engine.layerNames_[name] = layer;
    for (auto& [key, value] : build.sections)
        if (auto section = sectionTable().find(key); section != sectionTable().end()) section->second.apply(engine, value);
    for (auto& t : build.templates) {
        t->templateName_ = t->name;
        // The store shares ownership, so a template outlives build. A later template of the same
        // name replaces the earlier one.
        engine.resources().add(t->name, t);
    }
    // The first scene put into an empty world is the active one (new objects join it).
    if (engine.activeScene_ < 0) engine.activeScene_ = sceneIndex;
    for (auto& r : build.roots) engine.attach(r, sceneIndex);
    // A separate loop, so that all roots are attached before the first one is awakened and code
    // run on awakening meets the whole scene.
    for (auto& r : build.roots) engine.awakenTree(*r);
}

Status SceneLoader::setFieldLive(Engine& engine, Component& target, const std::string& field, const Json& value) {
    const ClassInfo* info = target.classInfo();
    if (!info) return fail("component has no registered class");
    const FieldInfo* f = info->field(field);
    if (!f) return fail("class " + info->name + " has no field \"" + field + "\"");
    LiveContext ctx(engine);
    if (auto set = f->set(target, value, ctx); !set) return set;
    // set can succeed although a reference it asked for was not found; that failure is only in
    // ctx.status.
    return ctx.status;
}

}  // namespace engine
