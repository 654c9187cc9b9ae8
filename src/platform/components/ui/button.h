#pragma once
// A button. Each click runs its bindings in order (button_binding.h): an operation of a component with
// an optional argument (an option code), or "SetActive" on an object, each resolved when the scene
// was read.

#include <string>
#include <vector>

#include "platform/components/ui/button_binding.h"
#include "platform/engine/component.h"

namespace engine {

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
    BindingList onClick;
    /// Hold controls (throttle, steering): onClick runs when a pointer goes down on the button instead
    /// of when it is let go over it, and onRelease runs when that pointer lets go anywhere.
    bool clickOnPress = false;
    BindingList onRelease;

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
    bool runBindings(const BindingList& bindings);
    bool held_ = false;
};

}  // namespace engine
