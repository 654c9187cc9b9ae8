#pragma once
// Materials by name, the sky material, and the global shader values every material can read.

#include <map>
#include <string>

#include "platform/engine/material.h"

namespace engine {

/// Every material by name; asking for an unknown name makes a plain white one.
class MaterialStore {
public:
    MaterialRef get(const std::string& name);
    MaterialRef find(const std::string& name) const;
    /// The sky material the camera draws (may be empty).
    MaterialRef skybox;

    /// Global shader values by name, shared by every material; 0 for a value never set.
    void setGlobalFloat(const std::string& key, float v) { globals_[key] = v; }
    float getGlobalFloat(const std::string& key) const;
    const std::map<std::string, float>& globalFloats() const { return globals_; }

private:
    std::map<std::string, MaterialRef> materials_;
    std::map<std::string, float> globals_;
};

}  // namespace engine
