#pragma once
// A list of colours kept in the scene; nothing reads it.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class ColorOptions : public engine::Component {
public:
    std::vector<engine::Color> TheColors;
};
