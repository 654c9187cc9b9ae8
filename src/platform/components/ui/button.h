#pragma once
// A button. Each click calls its bound operations in order: an operation of a component with an
// optional argument (an option code), or "SetActive" on an object.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace engine {

/// One call bound to a button: {"target": "/Canvas/Menu:MainMenuScript", "call": "playScreenOptions", "arg": 2}.
struct ButtonBinding {
    Ref<GameObject> target;
    std::string className;  // empty: an operation of the object itself ("SetActive")
    std::string call;
    nlohmann::json arg;     // null = no argument
    std::string targetPath;
};

template <>
struct FieldCodec<ButtonBinding> {
    static std::string typeName() { return "button binding"; }
    static FieldError read(const nlohmann::json& j, ButtonBinding& v, LoadContext& ctx);
    static nlohmann::json write(const ButtonBinding& v);
    static void remap(ButtonBinding& v, const RemapTable& m);
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;

    /// Presses the button: runs every binding when the button is interactable, active and enabled.
    /// Returns false (and logs at debug level) when it cannot be pressed.
    bool click();
};

}  // namespace engine
