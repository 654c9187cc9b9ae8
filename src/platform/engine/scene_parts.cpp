/*
 * Builds one merged JSON document from a scene and its parts, and later maps a pointer into that
 * document back to the file where the entry was written. read() first records the scene's own
 * names, then includes() and partFile() call each other down the include tree, and what they
 * gathered is appended behind the scene's entries. Problems pile up in one list so a single run
 * can report many, and one is enough for read() to fail. describe() relies on origin tables that
 * are filled in step with the gathered entries.
 */
#include "platform/engine/scene_parts.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <set>

#include "platform/engine/field_codec.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

/// Whether `path` is `root` or lies below it (both canonical).
bool within(const fs::path& root, const fs::path& path) {
    // Compares whole path components, not text, so a root of /a/scenes holds /a/scenes/x.json but
    // not /a/scenes2/x.json. Running out of path before root means path is a parent of root, which
    // fails too.
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

}  // namespace

/// Walks the include lists depth first (each file's own entries, then the parts it includes) and
/// collects what is merged and every problem found on the way.
class ScenePartReader {
public:
    // The scene itself opens the chain, so a part that includes the scene is found as a loop. A
    // file name without a folder has an empty parent path, hence the dot.
    ScenePartReader(SceneWithParts& out, const std::string& file, const JsonLimits& limits)
        : out_(out), limits_(limits) {
        const fs::path scene(file);
        dir_ = scene.has_parent_path() ? scene.parent_path() : fs::path(".");
        std::error_code ec;
        root_ = fs::weakly_canonical(dir_, ec);
        if (ec) root_ = dir_.lexically_normal();
        chain_.push_back(fs::weakly_canonical(scene, ec));
    }

    /// The scene's own names: a part may not define them again (duplicates within the scene itself are
    /// the loader's business, as they always were).
    void seed(const Json& scene, const std::string& file) {
        if (auto t = scene.find("templates"); t != scene.end() && t->is_array())
            for (const Json& o : *t)
                if (o.is_object() && o.contains("name") && o["name"].is_string())
                    templateNames_.emplace(o["name"].get<std::string>(), file);
        for (auto [key, names] : {std::pair{"clips", &clipNames_}, std::pair{"materials", &materialNames_}})
            if (auto m = scene.find(key); m != scene.end() && m->is_object())
                for (auto& [n, v] : m->items()) names->emplace(n, file);
    }

    // Handles one include list; dir is the folder of the file that holds it, and depth is 0 for
    // the scene. A bad entry is noted and skipped so the rest still get checked, while hitting the
    // part count or byte limit ends this list.
    void includes(const Json& doc, const std::string& label, const fs::path& dir, size_t depth) {
        auto list = doc.find("include");
        if (list == doc.end()) return;
        if (!list->is_array()) {
            problem(label, "/include", "expected a list of part files (paths relative to this file), found " +
                                           jsonTypeName(*list));
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = "/include/" + std::to_string(i);
            const Json& entry = (*list)[i];
            if (!entry.is_string() || entry.get<std::string>().empty()) {
                problem(label, at, "expected the path of a part file, found " +
                                       (entry.is_string() ? std::string("an empty string") : jsonTypeName(entry)));
                continue;
            }
            const std::string rel = entry.get<std::string>();
            const fs::path given(rel);
            if (given.is_absolute() || given.has_root_name() || given.has_root_directory()) {
                problem(label, at, "\"" + rel + "\" is an absolute path (a part is named relative to the file that includes it)");
                continue;
            }
            // Two forms of the path are kept: target is what messages show and what nested
            // includes start from, while canon has symbolic links resolved and decides the folder
            // bound, loops and repeats.
            const fs::path target = (dir / given).lexically_normal();
            std::error_code ec;
            const fs::path canon = fs::weakly_canonical(target, ec);
            if (ec) {
                problem(label, at, "\"" + rel + "\" cannot be looked up (" + ec.message() + ")");
                continue;
            }
            if (!within(root_, canon)) {
                problem(label, at, "\"" + rel + "\" leads outside the scene folder " + dir_.string() +
                                       " (parts stay inside it)");
                continue;
            }
            // Must come before the read_ test: a part still being worked on is already in read_,
            // so the other order would drop a loop silently.
            if (std::find(chain_.begin(), chain_.end(), canon) != chain_.end()) {
                problem(label, at, "\"" + rel + "\" is an include loop (" + target.string() +
                                       " is already being included on the way here)");
                continue;
            }
            if (read_.count(canon)) continue;  // a part reached twice is merged once
            // With a limit of 8, the list of a part at depth 7 may still bring in a part at depth
            // 8, but a new part named by that one is refused.
            if (depth + 1 > SceneWithParts::kMaxDepth) {
                problem(label, at, "parts nested too deep (at most " + std::to_string(SceneWithParts::kMaxDepth) +
                                       " levels of include)");
                continue;
            }
            if (read_.size() >= SceneWithParts::kMaxParts) {
                problem(label, at, "more than " + std::to_string(SceneWithParts::kMaxParts) +
                                       " part files in one scene");
                return;
            }
            if (!fs::exists(canon, ec)) {
                problem(label, at, "no part file \"" + rel + "\" (" + target.string() + " does not exist)");
                continue;
            }
            const size_t budget = limits_.maxBytes * SceneWithParts::kPartBytesInFiles;
            uintmax_t size = 0;
            if (fs::is_regular_file(canon, ec)) size = fs::file_size(canon, ec);
            if (ec) size = 0;  // the read below names what is wrong with it
            // Taking the smaller value keeps the unsigned difference from wrapping. With a budget
            // of 4000 and 3500 bytes read, 500 remain, so a part of 600 is refused before it is
            // loaded, and the text reports 4100.
            if (size > budget - std::min(budget, bytes_)) {
                problem(label, at, "the parts of one scene may hold at most " + std::to_string(budget) +
                                       " bytes together (\"" + rel + "\" would bring them to " +
                                       std::to_string(bytes_ + size) + ")");
                return;
            }
            auto part = readJsonDocument(target.string(), limits_);
            if (!part) {
                problems.push_back(part.error());
                continue;
            }
            bytes_ += size;
            // Recorded before the descent, so parts further down see this one both as read and as
            // in progress. After the pop only read_ knows it, so a later mention is skipped and
            // not called a loop.
            read_.insert(canon);
            out_.parts_.push_back(target.string());
            chain_.push_back(canon);
            partFile(*part, target.string(), target.parent_path(), depth + 1);
            chain_.pop_back();
        }
    }

    std::vector<std::string> problems;
    Json templates = Json::array(), clips = Json::object(), materials = Json::object();

private:
    // Collects a part's own entries before following its include list, so they come ahead of those
    // of its nested parts. Unknown keys are reported, but the rest of the part is still examined.
    void partFile(const Json& doc, const std::string& label, const fs::path& dir, size_t depth) {
        if (!doc.is_object()) {
            problem(label, "", "a part file is a JSON object (with templates, clips, materials, include)");
            return;
        }
        for (auto& [key, v] : doc.items())
            if (key != "include" && key != "templates" && key != "clips" && key != "materials" && key != "comment")
                problem(label, "/" + key, "unknown key \"" + key +
                                              "\" (a part has templates, clips, materials, include, comment)");
        if (auto t = doc.find("templates"); t != doc.end()) {
            if (!t->is_array()) {
                problem(label, "/templates", "expected a list of objects, found " + jsonTypeName(*t));
            } else {
                for (size_t j = 0; j < t->size(); ++j) {
                    const std::string at = "/templates/" + std::to_string(j);
                    const Json& o = (*t)[j];
                    if (o.is_object() && o.contains("name") && o["name"].is_string() &&
                        twice(templateNames_, "template", o["name"].get<std::string>(), label, at + "/name"))
                        continue;
                    templates.push_back(o);
                    // Grows together with templates. read() has already put one empty slot per
                    // scene template in front, so a slot's position equals the index in the merged
                    // list.
                    out_.templates_.push_back(SceneWithParts::Origin{label, at});
                }
            }
        }
        named(doc, "clips", "clip", "expected {\"name\": {\"length\": seconds}}", clips, clipNames_, out_.clips_, label);
        named(doc, "materials", "material", "expected {\"name\": {...}}", materials, materialNames_, out_.materials_,
              label);
        includes(doc, label, dir, depth);
    }

    // Shared by clips and materials, which are both objects keyed by name. The values are not
    // inspected here, and each origin is stored under the same name for describe().
    void named(const Json& doc, const char* key, const char* what, const char* expected, Json& into,
               std::map<std::string, std::string>& names, std::map<std::string, SceneWithParts::Origin>& origins,
               const std::string& label) {
        auto m = doc.find(key);
        if (m == doc.end()) return;
        const std::string at = std::string("/") + key;
        if (!m->is_object()) {
            problem(label, at, expected);
            return;
        }
        for (auto& [n, v] : m->items()) {
            if (twice(names, what, n, label, at + "/" + n)) continue;
            into[n] = v;
            origins[n] = SceneWithParts::Origin{label, at + "/" + n};
        }
    }

    /// Notes `name` as defined in `label`; a name defined before is a problem (true).
    bool twice(std::map<std::string, std::string>& names, const char* what, const std::string& name,
               const std::string& label, const std::string& at) {
        auto [it, fresh] = names.emplace(name, label);
        if (fresh) return false;
        problem(label, at, std::string(what) + " \"" + name + "\" is defined twice (also in " + it->second + ")");
        return true;
    }

    void problem(const std::string& file, const std::string& pointer, const std::string& text) {
        problems.push_back(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + text);
    }

    SceneWithParts& out_;
    const JsonLimits& limits_;
    // dir_ is the scene folder as given, for messages; root_ is its canonical form where that can
    // be found, for the bounds check.
    fs::path dir_, root_;
    // Canonical paths from the scene down to the file being worked on.
    std::vector<fs::path> chain_;
    std::set<fs::path> read_;
    size_t bytes_ = 0;  // of the parts read so far
    std::map<std::string, std::string> templateNames_, clipNames_, materialNames_;
};

Result<SceneWithParts, std::vector<std::string>> SceneWithParts::read(const Json& scene, const std::string& file,
                                                                      const JsonLimits& limits) {
    SceneWithParts out;
    out.scene_ = &scene;
    out.file_ = file;
    // Nothing is copied in this case: merged_ stays empty and document() refers to the caller's
    // scene.
    if (!scene.is_object() || !scene.contains("include")) return out;
    size_t own = 0;
    if (auto t = scene.find("templates"); t != scene.end() && t->is_array()) own = t->size();
    out.templates_.assign(own, std::nullopt);

    ScenePartReader reader(out, file, limits);
    // Has to run before includes(), or a part could reuse a name of the scene unnoticed and
    // overwrite its clip or material in the merge.
    reader.seed(scene, file);
    reader.includes(scene, file, fs::path(file).has_parent_path() ? fs::path(file).parent_path() : fs::path("."), 0);
    if (!reader.problems.empty()) return fail(std::move(reader.problems));

    Json merged = scene;
    merged.erase("include");
    // A section of the scene that is not of its kind is left as it is: the loader names that fault.
    auto merge = [&merged](const char* key, Json& extra) {
        if (extra.empty()) return;
        if (!merged.contains(key)) merged[key] = extra.is_array() ? Json::array() : Json::object();
        Json& mine = merged[key];
        if (mine.type() != extra.type()) return;
        if (mine.is_array())
            for (Json& v : extra) mine.push_back(std::move(v));
        else
            for (auto& [n, v] : extra.items()) mine[n] = std::move(v);
    };
    merge("templates", reader.templates);
    merge("clips", reader.clips);
    merge("materials", reader.materials);
    out.merged_ = std::move(merged);
    return out;
}

std::string SceneWithParts::describe(const std::string& pointer, const std::string& problem) const {
    std::string file = file_, where = pointer;
    // The part a pointer into "/templates/N..." or "/clips/NAME..." came from, if it came from one.
    auto prefixed = [&](const std::string& head) { return where.rfind(head, 0) == 0; };
    if (merged_ && prefixed("/templates/")) {
        // The index starts after the 11 characters of the prefix. With two templates in the scene,
        // /templates/2/name is the first one from a part: end becomes 12, slot 2 gives the part's
        // file and /templates/0, and the rest, /name, is put back on.
        size_t end = 11;
        while (end < where.size() && std::isdigit(static_cast<unsigned char>(where[end]))) ++end;
        // Accepts one to nine digits, so stoul neither throws for want of a number nor overflows.
        if (end > 11 && end - 11 < 10) {
            const size_t index = std::stoul(where.substr(11, end - 11));
            if (index < templates_.size() && templates_[index]) {
                file = templates_[index]->file;
                where = templates_[index]->pointer + where.substr(end);
            }
        }
    } else if (merged_) {
        for (auto [head, origins] : {std::pair{"/clips/", &clips_}, std::pair{"/materials/", &materials_}}) {
            if (!prefixed(head)) continue;
            const std::string rest = where.substr(std::string(head).size());
            const Origin* best = nullptr;
            size_t bestLength = 0;
            // A name may contain a slash, so several can match. For /clips/a/b/length both a and
            // a/b fit; the longer wins and leaves /length to append to its origin.
            for (auto& [name, origin] : *origins)
                if ((rest == name || rest.rfind(name + "/", 0) == 0) && name.size() >= bestLength) {
                    best = &origin;
                    bestLength = name.size();
                }
            if (best) {
                file = best->file;
                where = best->pointer + rest.substr(bestLength);
            }
        }
    }
    return file + ": " + (where.empty() ? "/" : where) + ": " + problem;
}

}  // namespace engine
