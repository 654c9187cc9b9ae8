// Registration of the UI components and the button's behaviour.

#include "platform/components/ui/ui_components.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/components/ui/button.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"

KICKSTAND_DECLARE_COMPONENT(RectTransform);

namespace engine {

KICKSTAND_COMPONENT(Text) {
    c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

KICKSTAND_COMPONENT(Image) {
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

void registerUiComponents(Registry& registry) {
    KICKSTAND_ADD_COMPONENT(registry, Text);
    KICKSTAND_ADD_COMPONENT(registry, Image);
    KICKSTAND_ADD_COMPONENT(registry, Button);
    KICKSTAND_ADD_COMPONENT(registry, RectTransform);
}

FieldError FieldCodec<ButtonBinding>::read(const nlohmann::json& j, ButtonBinding& v, LoadContext& ctx) {
    if (!j.is_object()) return "expected a binding {\"target\", \"call\", \"arg\"}, found " + jsonTypeName(j);
    for (auto& [k, _] : j.items())
        if (k != "target" && k != "call" && k != "arg") return "unknown key \"" + k + "\" in a button binding";
    if (!j.contains("target") || !j["target"].is_string()) return "a button binding needs a \"target\" path";
    if (!j.contains("call") || !j["call"].is_string()) return "a button binding needs a \"call\" name";
    auto [path, cls] = detail::splitComponentPath(j["target"].get<std::string>());
    v.targetPath = j["target"].get<std::string>();
    v.className = cls;
    v.call = j["call"].get<std::string>();
    v.arg = j.contains("arg") ? j["arg"] : nlohmann::json();
    ctx.resolveObject(path, [&v, path = path](GameObject* go) -> FieldError {
        v.target = Ref<GameObject>(go);
        if (v.className.empty()) {
            if (v.call != "SetActive") return "an object target can only take \"SetActive\"";
            if (!v.arg.is_boolean()) return "\"SetActive\" takes true or false";
            return std::nullopt;
        }
        const ClassInfo* info = Registry::global().find(v.className);
        if (!info) return "unknown class \"" + v.className + "\"";
        const OpInfo* op = info->op(v.call);
        if (!op) return "class " + v.className + " has no operation \"" + v.call + "\"";
        if (!opArgFromJson(v.arg, op->arg))
            return "operation " + v.call + " takes " + opArgTypeName(op->arg) + ", found " + jsonTypeName(v.arg);
        for (auto& comp : go->components())
            if (detail::classNameOf(*comp) == v.className) return std::nullopt;
        return "object \"" + path + "\" has no component of class " + v.className;
    });
    return std::nullopt;
}

nlohmann::json FieldCodec<ButtonBinding>::write(const ButtonBinding& v) {
    nlohmann::json j{{"target", v.targetPath}, {"call", v.call}};
    if (!v.arg.is_null()) j["arg"] = v.arg;
    return j;
}

void FieldCodec<ButtonBinding>::remap(ButtonBinding& v, const RemapTable& m) {
    auto it = m.objects.find(v.target.get());
    if (it != m.objects.end()) v.target = Ref<GameObject>(it->second);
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
    held_ = false;
    if (!isActiveAndEnabled()) return false;
    return runBindings(onRelease);
}

bool Button::runBindings(const std::vector<ButtonBinding>& source) {
    // Copy: a binding may unload or change this button.
    auto bindings = source;
    for (auto& b : bindings) {
        GameObject* go = b.target.get();
        if (!go) {
            log().debug("button " + gameObject().path() + ": target " + b.targetPath + " is gone");
            continue;
        }
        if (b.className.empty()) {
            go->setActive(b.arg.is_boolean() && b.arg.get<bool>());
            continue;
        }
        for (auto& comp : go->components())
            if (detail::classNameOf(*comp) == b.className) {
                engine().callOperation(*comp, b.call, b.arg);
                break;
            }
    }
    return true;
}

}  // namespace engine
