#pragma once
// Scene files: JSON descriptions of objects, their components and fields (format: docs/scenes.md).
// A file is read whole into detached objects first; only a file without any error is put into the world,
// so a bad file leaves nothing half-loaded.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/result.h"

namespace engine {

class Engine;
class GameObject;

struct SceneBuild {
    std::string file;
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::shared_ptr<GameObject>> templates;
    std::vector<std::pair<std::string, float>> clips;
    nlohmann::json materials;
    std::string skybox;
    /// Layer names this file knows (the built-in ones and its own `layers`).
    std::map<std::string, int> layers;
    /// Checked values of the module sections (see SceneSection), in file order.
    std::vector<std::pair<std::string, nlohmann::json>> sections;
};

/// A scene-level key that a component module reads (the physics settings). `check` turns the file's
/// value into the form `apply` takes, with layer names resolved through the file's layers, or fails
/// with {JSON pointer below the key, problem}. `apply` runs when the scene joins the world, before its
/// objects wake.
struct SceneSection {
    using Failure = std::pair<std::string, std::string>;
    std::function<Result<nlohmann::json, Failure>(const nlohmann::json&,
                                                  const std::map<std::string, int>& layers)>
        check;
    std::function<void(Engine&, const nlohmann::json&)> apply;
};

class SceneLoader {
public:
    /// Most objects one file may hold, templates and children included (docs/scenes.md, "Limits").
    static constexpr size_t kMaxObjects = 20000;

    /// Reads and checks a scene file. On failure the text names the file, a JSON pointer to the place
    /// and the problem ("menu.json: /objects/2/components/0/speed: expected a float, found a string").
    static Result<SceneBuild> parseFile(const std::string& path, Engine& engine);
    static Result<SceneBuild> parse(const nlohmann::json& doc, const std::string& fileLabel,
                                      Engine& engine);
    /// Every problem of a scene file, one text each in the form parseFile gives (empty when it loads).
    /// Reading goes on past a bad key, component or object; only a file that is not JSON stops at once.
    static std::vector<std::string> checkFile(const std::string& path, Engine& engine);
    /// parseFile and checkFile for a file's text already in memory, named `label` in errors.
    static Result<SceneBuild> parseText(std::string_view text, const std::string& label,
                                          Engine& engine);
    static std::vector<std::string> checkText(std::string_view text, const std::string& label, Engine& engine);
    /// Puts a checked scene into the world as scene `sceneIndex` (Awake/OnEnable run).
    static void commit(SceneBuild& build, Engine& engine, int sceneIndex);
    /// Sets a field of a live component from JSON, resolving paths against the running world; fails
    /// with the problem (a wrong type, no such field, a path that leads nowhere).
    static Status setFieldLive(Engine& engine, class Component& target, const std::string& field,
                               const nlohmann::json& value);
    /// Parses a layer given as a number or one of the built-in names; -1 when unknown.
    static int layerFromName(const std::string& name);
    /// Adds (or replaces) a module section under a top-level key of scene files.
    static void addSection(const std::string& key, SceneSection section);
    /// The file of the scene being committed (what a section's apply reads to find files beside it).
    static const std::string& committingFile();
    /// Internal: ties a detached object to the engine it will join.
    static void bindEngine(GameObject& go, Engine& engine);

private:
    static std::string& committingFile_();
};

}  // namespace engine
