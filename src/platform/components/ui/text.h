/*
 * Holds a label's string, colour and font size as plain data, without behaviour.
 */
#pragma once
// A text label.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
    int fontSize = 14;
};

}  // namespace engine
