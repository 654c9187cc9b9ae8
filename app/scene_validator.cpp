#include "scene_validator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/car_level_scene_check.h"
#include "objectives/objective_scene_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_document.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_parts.h"
#include "traffic/traffic_scene_check.h"

namespace fs = std::filesystem;

namespace {

void checkBuildList(const fs::path& dir, std::ostream& out, ValidationResult& r) {
    const fs::path file = dir / "build.json";
    if (!fs::exists(file)) return;
    std::ifstream in(file);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        out << file.string() << ": not valid JSON (" << e.what() << ")\n";
        ++r.errors;
        return;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        out << file.string() << ": /: expected {\"scenes\": [file, ...]}\n";
        ++r.errors;
        return;
    }
    const auto& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string ptr = "/scenes/" + std::to_string(i);
        if (!scenes[i].is_string()) {
            out << file.string() << ": " << ptr << ": expected a scene file name\n";
            ++r.errors;
        } else if (!fs::is_regular_file(dir / scenes[i].get<std::string>())) {
            out << file.string() << ": " << ptr << ": no scene file \"" << scenes[i].get<std::string>() << "\" in "
                << dir.string() << "\n";
            ++r.errors;
        }
    }
}

// What the loader cannot see: a chain, checkpoint or destination laid out so that it cannot work, an
// engine-vehicle level wired so that it cannot be driven. The checks see the scene with its parts merged
// in; a problem inside a part is named by the part's file and pointer.
std::vector<std::string> objectiveProblems(const fs::path& file) {
    const std::string label = file.string();
    const auto doc = engine::readJsonDocument(label);
    if (!doc) return {};  // the loader has reported it
    const auto scene = engine::SceneWithParts::read(*doc, label);
    if (!scene) return {};
    const nlohmann::json& merged = scene->document();
    std::vector<std::string> problems = ObjectiveSceneCheck::check(merged, label);
    for (std::string& p : CarLevelSceneCheck::check(merged, label)) problems.push_back(std::move(p));
    for (std::string& p : TrafficSceneCheck::check(merged, label)) problems.push_back(std::move(p));
    for (std::string& p : problems) {
        // "FILE: POINTER: PROBLEM" as the checks write it.
        const size_t at = p.rfind(label + ": ", 0) == 0 ? label.size() + 2 : std::string::npos;
        const size_t end = at == std::string::npos ? at : p.find(": ", at);
        if (end != std::string::npos) p = scene->describe(p.substr(at, end - at), p.substr(end + 2));
    }
    return problems;
}

}  // namespace

namespace {

void checkSceneFile(const fs::path& file, engine::Engine& scratch, std::ostream& out, ValidationResult& r) {
    ++r.files;
    const std::vector<std::string> loadErrors = engine::SceneLoader::checkFile(file.string(), scratch);
    for (const std::string& err : loadErrors) {
        out << err << "\n";
        ++r.errors;
    }
    // Only a file that loads is checked further (its size and depth are then within bounds).
    if (!loadErrors.empty()) return;
    for (const std::string& err : objectiveProblems(file)) {
        out << err << "\n";
        ++r.errors;
    }
}

void checkFolder(const fs::path& dir, engine::Engine& scratch, std::ostream& out, ValidationResult& r) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != "build.json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto& f : files) checkSceneFile(f, scratch, out, r);
    checkBuildList(dir, out, r);
}

}  // namespace

ValidationResult SceneValidator::validateDir(const std::string& dirName, std::ostream& out) {
    ValidationResult r;
    std::error_code ec;
    if (!fs::is_directory(dirName, ec)) {
        out << dirName << ": not a folder\n";
        r.errors = 1;
        return r;
    }
    engine::Engine scratch;  // scene files are read into detached objects; nothing joins this world
    checkFolder(dirName, scratch, out, r);
    if (r.errors == 0) out << r.files << " scene files valid\n";
    return r;
}

ValidationResult SceneValidator::validate(const std::vector<std::string>& paths, std::ostream& out) {
    ValidationResult r;
    engine::Engine scratch;
    for (const std::string& name : paths) {
        const fs::path path(name);
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_directory(status)) {
            checkFolder(path, scratch, out, r);
        } else if (!fs::exists(status)) {
            out << name << ": no such file or folder\n";
            ++r.errors;
        } else if (path.filename() == "build.json") {
            checkBuildList(path.has_parent_path() ? path.parent_path() : fs::path("."), out, r);
        } else {
            checkSceneFile(path, scratch, out, r);  // the loader refuses devices and pipes itself
        }
    }
    if (r.errors == 0) out << r.files << " scene files valid\n";
    return r;
}
