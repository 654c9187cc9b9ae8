#pragma once
// Checks an engine-vehicle level's wiring before anyone drives it: the engine button index must lie
// inside the controls and name the "Engine ON/OFF" object, the first five controls must be the car
// kit's touch controls, and every vehicle template needs the shadow point (and, on a trailer level,
// Cargo_Box/TrailerShadowPoint). Reads the scene file's JSON as written, so each problem names its
// place by JSON pointer.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class CarLevelSceneCheck {
public:
    /// One "FILE: /json/pointer: problem" line per problem of `doc` (a parsed scene file).
    static std::vector<std::string> check(const nlohmann::json& doc, const std::string& file);
};
