#include "platform/engine/scene_loader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

namespace {

using Json = nlohmann::json;

struct LoadFailure {
    std::string pointer;
    std::string problem;
};

/// Line and column of a byte offset, for JSON syntax errors.
std::string lineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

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
    auto slash = rest.find('/');
    std::string head = rest.substr(0, slash);
    for (auto& r : *list) {
        if (r->name != head) continue;
        if (slash == std::string::npos) return r.get();
        if (Transform* t = r->transform().find(rest.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

class FileContext : public LoadContext {
public:
    FileContext(Engine& e, const SceneBuild& b) : engine_(e), build_(b) {}
    void resolveObject(const std::string& path, std::function<FieldError(GameObject*)> assign) override {
        pending_.push_back({pointer, path, std::move(assign)});
    }
    Engine& engine() override { return engine_; }

    std::optional<LoadFailure> resolveAll() {
        for (auto& p : pending_) {
            GameObject* go = resolvePath(p.path, build_.roots, build_.templates);
            if (!go)
                return LoadFailure{p.pointer, "reference to nothing: no object at \"" + p.path +
                                                  "\" (paths start with / for scene objects, @ for templates)"};
            if (auto err = p.assign(go)) return LoadFailure{p.pointer, *err};
        }
        return std::nullopt;
    }

    std::string pointer;  // where the field being read sits

private:
    struct Pending {
        std::string pointer;
        std::string path;
        std::function<FieldError(GameObject*)> assign;
    };
    Engine& engine_;
    const SceneBuild& build_;
    std::vector<Pending> pending_;
};

class LiveContext : public LoadContext {
public:
    explicit LiveContext(Engine& e) : engine_(e) {}
    void resolveObject(const std::string& path, std::function<FieldError(GameObject*)> assign) override {
        GameObject* go = nullptr;
        if (!path.empty() && path[0] == '@') {
            std::string rest = path.substr(1);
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
            error = "reference to nothing: no object at \"" + path + "\"";
            return;
        }
        if (auto e = assign(go)) error = *e;
    }
    Engine& engine() override { return engine_; }
    std::string error;

private:
    Engine& engine_;
};

const std::map<std::string, int>& builtinLayers() {
    static const std::map<std::string, int> layers{
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
    return layers;
}

class Builder {
public:
    Builder(Engine& e, SceneBuild& b, std::map<std::string, int> layers)
        : engine_(e), build_(b), ctx_(e, b), layers_(std::move(layers)) {}

    std::optional<LoadFailure> objects(const Json& list, const std::string& ptr,
                                       std::vector<std::shared_ptr<GameObject>>& out) {
        if (!list.is_array()) return LoadFailure{ptr, "expected a list of objects, found " + jsonTypeName(list)};
        for (size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<GameObject> go;
            if (auto f = object(list[i], ptr + "/" + std::to_string(i), go)) return f;
            out.push_back(go);
        }
        return std::nullopt;
    }

    FileContext& context() { return ctx_; }

private:
    std::optional<LoadFailure> object(const Json& j, const std::string& ptr, std::shared_ptr<GameObject>& out) {
        if (!j.is_object()) return LoadFailure{ptr, "expected an object, found " + jsonTypeName(j)};
        if (!j.contains("name") || !j["name"].is_string())
            return LoadFailure{ptr + "/name", "every object needs a \"name\" string"};
        auto go = std::make_shared<GameObject>(j["name"].get<std::string>());
        SceneLoader::bindEngine(*go, engine_);
        for (auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + key;
            LoadContext& lc = ctx_;
            if (key == "name" || key == "comment") continue;
            if (key == "tag") {
                if (!v.is_string()) return LoadFailure{p, "expected a tag string, found " + jsonTypeName(v)};
                go->tag = v.get<std::string>();
            } else if (key == "layer") {
                if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
                    go->layer = v.get<int>();
                } else if (v.is_string() && layers_.count(v.get<std::string>())) {
                    go->layer = layers_.at(v.get<std::string>());
                } else {
                    return LoadFailure{p, "expected a layer number 0..31 or a known layer name"};
                }
            } else if (key == "active") {
                bool a = true;
                if (auto e = FieldCodec<bool>::read(v, a, lc)) return LoadFailure{p, *e};
                go->setActive(a);
            } else if (key == "position") {
                if (auto e = FieldCodec<Vector3>::read(v, go->transform().localPosition, lc)) return LoadFailure{p, *e};
            } else if (key == "rotation") {
                Vector3 euler;
                if (auto e = FieldCodec<Vector3>::read(v, euler, lc)) return LoadFailure{p, *e + " (Euler angles in degrees)"};
                go->transform().localRotation = Quaternion::euler(euler);
            } else if (key == "scale") {
                if (auto e = FieldCodec<Vector3>::read(v, go->transform().localScale, lc)) return LoadFailure{p, *e};
            } else if (key == "components") {
                if (!v.is_array()) return LoadFailure{p, "expected a list of components, found " + jsonTypeName(v)};
                for (size_t i = 0; i < v.size(); ++i)
                    if (auto f = component(v[i], p + "/" + std::to_string(i), *go)) return f;
            } else if (key == "children") {
                std::vector<std::shared_ptr<GameObject>> kids;
                if (auto f = objects(v, p, kids)) return f;
                for (auto& k : kids) k->transform().setParent(&go->transform(), false);
            } else {
                return LoadFailure{p, "unknown key \"" + key +
                                          "\" (an object has name, tag, layer, active, position, rotation, scale, "
                                          "components, children)"};
            }
        }
        out = go;
        return std::nullopt;
    }

    std::optional<LoadFailure> component(const Json& j, const std::string& ptr, GameObject& go) {
        if (!j.is_object()) return LoadFailure{ptr, "expected a component, found " + jsonTypeName(j)};
        if (!j.contains("class") || !j["class"].is_string())
            return LoadFailure{ptr + "/class", "every component needs a \"class\" name"};
        std::string cls = j["class"].get<std::string>();
        const ClassInfo* info = Registry::global().find(cls);
        if (!info) return LoadFailure{ptr + "/class", "unknown class \"" + cls + "\""};
        Component* c = go.addComponent(*info);
        for (auto& [key, v] : j.items()) {
            std::string p = ptr + "/" + key;
            if (key == "class" || key == "comment") continue;
            if (key == "enabled") {
                if (!v.is_boolean()) return LoadFailure{p, "expected true or false, found " + jsonTypeName(v)};
                c->setEnabled(v.get<bool>());
                continue;
            }
            const FieldInfo* f = info->field(key);
            if (!f) return LoadFailure{p, "unknown field \"" + key + "\" of class " + cls};
            ctx_.pointer = p;
            if (auto e = f->set(*c, v, ctx_)) return LoadFailure{p, *e};
        }
        return std::nullopt;
    }

    Engine& engine_;
    SceneBuild& build_;
    FileContext ctx_;
    std::map<std::string, int> layers_;
};

}  // namespace

void SceneLoader::bindEngine(GameObject& go, Engine& engine) { go.engine_ = &engine; }

int SceneLoader::layerFromName(const std::string& name) {
    auto it = builtinLayers().find(name);
    return it == builtinLayers().end() ? -1 : it->second;
}

std::variant<SceneBuild, std::string> SceneLoader::parseFile(const std::string& path, Engine& engine) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        auto pos = what.find(": ");
        return path + ": " + lineColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": not valid JSON (" +
               (pos == std::string::npos ? what : what.substr(pos + 2)) + ")";
    }
    return parse(doc, path, engine);
}

std::variant<SceneBuild, std::string> SceneLoader::parse(const Json& doc, const std::string& file, Engine& engine) {
    SceneBuild build;
    build.file = file;
    auto fail = [&](const LoadFailure& f) { return file + ": " + (f.pointer.empty() ? "/" : f.pointer) + ": " + f.problem; };
    if (!doc.is_object()) return fail({"", "a scene file is a JSON object"});
    std::map<std::string, int> layers = builtinLayers();
    for (auto& [key, v] : doc.items()) {
        if (key == "objects" || key == "templates" || key == "comment" || key == "scene") continue;
        if (key == "layers") {
            if (!v.is_object()) return fail({"/layers", "expected {\"name\": number}"});
            for (auto& [n, num] : v.items()) {
                if (!num.is_number_integer() || num.get<int>() < 0 || num.get<int>() > 31)
                    return fail({"/layers/" + n, "expected a layer number 0..31"});
                layers[n] = num.get<int>();
            }
        } else if (key == "clips") {
            if (!v.is_object()) return fail({"/clips", "expected {\"name\": {\"length\": seconds}}"});
            for (auto& [n, c] : v.items()) {
                if (!c.is_object() || !c.contains("length") || !c["length"].is_number() || c["length"].get<float>() < 0)
                    return fail({"/clips/" + n, "expected {\"length\": seconds}"});
                build.clips.push_back({n, c["length"].get<float>()});
            }
        } else if (key == "materials") {
            if (!v.is_object()) return fail({"/materials", "expected {\"name\": {...}}"});
            for (auto& [n, m] : v.items()) {
                if (!m.is_object()) return fail({"/materials/" + n, "expected a material object"});
                for (auto& [mk, mv] : m.items()) {
                    std::string p = "/materials/" + n + "/" + mk;
                    if (mk == "color") {
                        Color c;
                        FileContext dummy(engine, build);
                        if (auto e = FieldCodec<Color>::read(mv, c, dummy)) return fail({p, *e});
                    } else if (mk == "floats") {
                        if (!mv.is_object()) return fail({p, "expected {\"name\": number}"});
                        for (auto& [fk, fv] : mv.items())
                            if (!fv.is_number()) return fail({p + "/" + fk, "expected a number"});
                    } else if (mk == "texture") {
                        if (!mv.is_string()) return fail({p, "expected a texture name"});
                    } else {
                        return fail({p, "unknown key \"" + mk + "\" (a material has color, texture, floats)"});
                    }
                }
            }
            build.materials = v;
        } else if (key == "skybox") {
            if (!v.is_string()) return fail({"/skybox", "expected a material name"});
            build.skybox = v.get<std::string>();
        } else {
            return fail({"/" + key, "unknown key \"" + key +
                                        "\" (a scene has objects, templates, clips, materials, skybox, layers)"});
        }
    }
    Builder b(engine, build, layers);
    if (doc.contains("templates"))
        if (auto f = b.objects(doc["templates"], "/templates", build.templates)) return fail(*f);
    if (doc.contains("objects"))
        if (auto f = b.objects(doc["objects"], "/objects", build.roots)) return fail(*f);
    if (auto f = b.context().resolveAll()) return fail(*f);
    return build;
}

void SceneLoader::commit(SceneBuild& build, Engine& engine, int sceneIndex) {
    for (auto& [n, len] : build.clips) engine.audio().defineClip(n, len);
    if (build.materials.is_object())
        for (auto& [n, m] : build.materials.items()) {
            MaterialRef mat = engine.materials().get(n);
            if (m.contains("color")) {
                FileContext dummy(engine, build);
                (void)FieldCodec<Color>::read(m["color"], mat->color, dummy);
            }
            if (m.contains("texture")) mat->mainTexture = m["texture"].get<std::string>();
            if (m.contains("floats"))
                for (auto& [fk, fv] : m["floats"].items()) mat->setFloat(fk, fv.get<float>());
        }
    if (!build.skybox.empty()) engine.materials().skybox = engine.materials().get(build.skybox);
    for (auto& t : build.templates) {
        t->templateName_ = t->name;
        engine.resources().add(t->name, t);
    }
    // The first scene put into an empty world is the active one (new objects join it).
    if (engine.activeScene_ < 0) engine.activeScene_ = sceneIndex;
    for (auto& r : build.roots) engine.attach(r, sceneIndex);
    for (auto& r : build.roots) engine.awakenTree(*r);
}

std::string SceneLoader::setFieldLive(Engine& engine, Component& target, const std::string& field, const Json& value) {
    const ClassInfo* info = target.classInfo();
    if (!info) return "component has no registered class";
    const FieldInfo* f = info->field(field);
    if (!f) return "class " + info->name + " has no field \"" + field + "\"";
    LiveContext ctx(engine);
    if (auto e = f->set(target, value, ctx)) return *e;
    return ctx.error;
}

}  // namespace engine
