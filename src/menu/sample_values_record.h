#pragma once
// `TestClass`: a record of sample values that nothing uses. The class keeps the name scene files give
// it; the file is named for what it holds, so that no tool or reader takes it for a test.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

class TestClass : public engine::Component {
public:
    std::string myString;
    engine::Ref<engine::GameObject> go;
    int go_id = 0;
    engine::Vector3 somePosition;
    engine::Color color;
    std::vector<int> myArray = std::vector<int>(3, 0);  ///< three integers
};
