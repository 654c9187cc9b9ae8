// Registration of the UI components and the button's behaviour.

#include "platform/components/ui/ui_components.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/components/ui/auto_hide.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

// The class is registered in rect_transform.cpp; this declaration lets registerUiComponents add it
// from here.
KICKSTAND_DECLARE_COMPONENT(RectTransform);

namespace engine {

KICKSTAND_COMPONENT(Text) {
    c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

KICKSTAND_COMPONENT(Image) {
    // The fill amount goes through its setter rather than a plain field, so a value of 1.4 read
    // from a scene is clamped to 1.
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .property<float>("fillAmount", [](const Image& i) { return i.fillAmount(); },
                         [](Image& i, float v) { i.setFillAmount(v); });
}

KICKSTAND_COMPONENT(Button) {
    c.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("clickOnPress", &Button::clickOnPress)
        .field("onRelease", &Button::onRelease)
        .opFn("click", OpArgType::None, [](Button& b, const OpArg&) { (void)b.click(); });
}

KICKSTAND_COMPONENT(AutoHide) { c.field("seconds", &AutoHide::seconds); }

void registerUiComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, Text);
    KICKSTAND_ADD_COMPONENT(registry, Image);
    KICKSTAND_ADD_COMPONENT(registry, Button);
    KICKSTAND_ADD_COMPONENT(registry, RectTransform);
    KICKSTAND_ADD_COMPONENT(registry, AutoHide);
}

// With `seconds` 2.5 and steps of 0.5 the object goes on the fifth update; zero or less hides it
// on the first. Deactivating the object itself leaves activeSelf false, so OnDisable does not take
// it for a parent's doing and the next showing counts from 0.
void AutoHide::Update() {
    shownFor_ += engine().time().deltaTime();
    if (shownFor_ >= seconds) gameObject().setActive(false);
}

const char* PressOutcome::reason() const {
    switch (refusal) {
        case Refusal::None: return "";
        case Refusal::Inactive: return "object not shown (inactive)";
        case Refusal::Disabled: return "Button disabled";
        case Refusal::NotInteractable: return "Button not interactable";
    }
    return "";
}

// The hierarchy is tested before isActiveAndEnabled so that a hidden object is reported as
// inactive rather than as a disabled button. The outcome tells whether the press was accepted; a
// binding whose target is gone is logged and does not change it.
PressOutcome Button::click() {
    PressOutcome outcome;
    if (!gameObject().activeInHierarchy())
        outcome.refusal = PressOutcome::Refusal::Inactive;
    else if (!isActiveAndEnabled())
        outcome.refusal = PressOutcome::Refusal::Disabled;
    else if (!interactable)
        outcome.refusal = PressOutcome::Refusal::NotInteractable;
    if (!outcome) {
        log().debug("button " + gameObject().path() + " cannot be pressed now: " + outcome.reason());
        return outcome;
    }
    runBindings(onClick);
    return outcome;
}

bool Button::release() {
    // Cleared before the check, so a button disabled while held does not stay drawn as pressed
    // even though its onRelease bindings are skipped.
    held_ = false;
    if (!isActiveAndEnabled()) return false;
    return runBindings(onRelease);
}

bool Button::runBindings(const BindingList& bindings) {
    // The namespace qualifier is needed because this member hides the free function of the same
    // name.
    engine::runBindings(engine(), bindings, [this](const ButtonBinding& b) {
        log().debug("button " + gameObject().path() + ": target " + b.targetPath + " is gone");
    });
    return true;
}

}  // namespace engine
