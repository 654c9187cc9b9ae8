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

/// What a press did: it ran the bindings, or why it did nothing. Reads as true when it ran.
struct PressOutcome {
    enum class Refusal { None, Inactive, Disabled, NotInteractable };
    Refusal refusal = Refusal::None;

    explicit operator bool() const { return refusal == Refusal::None; }
    /// "object not shown (inactive)", "Button disabled", "Button not interactable"; empty when pressed.
    const char* reason() const;
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    /// Hold controls (throttle, steering): onClick runs when a pointer goes down on the button instead
    /// of when it is let go over it, and onRelease runs when that pointer lets go anywhere.
    bool clickOnPress = false;
    std::vector<ButtonBinding> onRelease;

    /// Presses the button: runs every binding when the button is interactable, active and enabled.
    /// Otherwise does nothing, logs at debug level and says why (its object or an ancestor inactive,
    /// the component disabled, or not interactable, checked in that order).
    PressOutcome click();
    /// Runs the onRelease bindings (a held pointer let go); false when the button cannot take it.
    bool release();

    /// A pointer is holding the button down (drawn pressed). Set by the pointer handling, not saved.
    bool held() const { return held_; }
    void setHeld(bool value) { held_ = value; }

private:
    bool runBindings(const std::vector<ButtonBinding>& bindings);
    bool held_ = false;
};

}  // namespace engine
