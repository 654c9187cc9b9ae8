#pragma once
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

private:
    std::map<std::string, MaterialRef> materials_;
};

}  // namespace engine
