#pragma once
// Checks a scene file's checkpoint chains and destinations before anyone rides them: a chain's last
// child must be the destination, every checkpoint needs its three visible parts and a trigger, a chain's
// parkingSpot must name the destination, and a destination needs a collider (a box where a chain opens
// and closes it). Reads the file's JSON as written, so each problem names its place by JSON pointer.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ObjectiveSceneCheck {
public:
    /// One "FILE: /json/pointer: problem" line per problem of `doc` (a parsed scene file).
    static std::vector<std::string> check(const nlohmann::json& doc, const std::string& file);
};
