#pragma once
// Names the template in the resource store from which a single-instance service's object is made.
// A class carries it as a class-wide member called `Prefab`:
//     static inline const PrefabAttribute Prefab{"AdsService"};

#include <string>

class PrefabAttribute {
public:
    PrefabAttribute() = default;
    explicit PrefabAttribute(std::string name) : Name(std::move(name)) {}
    /// Template name in the resource store; empty = make a plain object named after the class.
    const std::string Name;
};
