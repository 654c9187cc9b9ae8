#pragma once
// Shared scene parts: a scene file's top-level "include" lists part files (templates, clips and
// materials that several scenes use) that are merged into the scene before it is read, as if their
// entries were written in it. Paths are relative to the including file and stay inside the folder of
// the scene being loaded; loops, missing files, names defined twice and too deep nesting are refused.
// Format: docs/scenes.md, "Shared parts".

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/json_document.h"
#include "platform/services/result.h"

namespace engine {

/// A scene document with the parts it includes merged in, and where each merged entry was written.
class SceneWithParts {
public:
    /// Most levels of parts including parts (the scene's own list is the first).
    static constexpr size_t kMaxDepth = 8;
    /// Most part files one scene may include, counted over every level.
    static constexpr size_t kMaxParts = 32;
    /// The parts of one scene hold at most this many times a file's size bound together, so that many
    /// parts cannot take more memory than a few scene files would.
    static constexpr size_t kPartBytesInFiles = 4;

    /// The document to read: the scene itself when it includes nothing, else the merged copy.
    const nlohmann::json& document() const { return merged_ ? *merged_ : *scene_; }
    /// "FILE: POINTER: PROBLEM" for a problem at `pointer` of document(): a place inside an included
    /// template, clip or material is named by its part file and its pointer there.
    std::string describe(const std::string& pointer, const std::string& problem) const;
    /// The part files merged in, in the order they were read (paths as the errors name them).
    const std::vector<std::string>& parts() const { return parts_; }

    /// Merges the parts `scene` includes (read from disk relative to `file`). `scene` must outlive the
    /// result. On failure every problem found, each "FILE: POINTER: PROBLEM".
    static Result<SceneWithParts, std::vector<std::string>> read(const nlohmann::json& scene, const std::string& file,
                                                                 const JsonLimits& limits = {});

private:
    struct Origin {
        std::string file;
        std::string pointer;
    };

    const nlohmann::json* scene_ = nullptr;
    std::optional<nlohmann::json> merged_;
    std::string file_;
    std::vector<std::string> parts_;
    /// Merged template index -> where it was written (the scene's own templates keep their place).
    std::vector<std::optional<Origin>> templates_;
    /// Clip and material names merged from parts -> where they were written.
    std::map<std::string, Origin> clips_, materials_;

    friend class ScenePartReader;
};

}  // namespace engine
