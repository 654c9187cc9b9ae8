#pragma once
// Checks a level's traffic before it runs: every waypoint follower (SampleNavigation) needs a
// `pointsParent` with children, and a `startingPoint` no further than its last waypoint; at run time
// such a follower can only stay still. Reads the scene file's JSON as written, so each problem names
// its place by JSON pointer.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TrafficSceneCheck {
public:
    /// One "FILE: /json/pointer: problem" line per problem of `doc` (a parsed scene file).
    static std::vector<std::string> check(const nlohmann::json& doc, const std::string& file);
};
