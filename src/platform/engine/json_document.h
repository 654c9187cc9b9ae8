#pragma once
// Reads a JSON document that came from outside (a scene file a player or a tool may have written) with
// bounds: the file must be a regular file of limited size, lists and objects nest to a limited depth,
// a key appears once per object and every number fits a double. A document past any bound is refused
// with the place and the problem, never parsed into something that exhausts the stack or the memory.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/services/result.h"

namespace engine {

struct JsonLimits {
    /// Largest file read, in bytes.
    size_t maxBytes = 4u << 20;
    /// Deepest nesting of lists and objects (the document itself is level 1).
    size_t maxDepth = 128;
};

/// Parses `text`. On failure the text is "LABEL: PLACE: PROBLEM", PLACE being "line L, column C" for
/// a syntax error and a JSON pointer ("/objects/0/position/1") for a value or key that breaks a bound.
Result<nlohmann::json> parseJsonDocument(std::string_view text, const std::string& label, const JsonLimits& limits = {});

/// Reads and parses the file at `path` (named in every error). Folders, devices, pipes and files larger
/// than `limits.maxBytes` are refused before anything is read into memory.
Result<nlohmann::json> readJsonDocument(const std::string& path, const JsonLimits& limits = {});

}  // namespace engine
