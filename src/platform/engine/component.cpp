/*
 * Passes a component's requests on to the object that owns it and the engine it runs in. Switching
 * a component on or off changes its flag first and reaches the engine only once it is awake on a
 * live object. Timed calls are looked up by name in the class info and queued with the engine, and
 * routines go to its scheduler, so without an engine these requests do nothing.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace engine {

KICKSTAND_COMPONENT(Collider) { c.field("isTrigger", &Collider::isTrigger); }

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Log& Component::log() const { return engine_->log(); }
PreferenceStore& Component::prefs() const { return engine_->prefs(); }

std::string Component::className() const { return info_ ? info_->name : "Component"; }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake only the flag changes; Engine::awakenObject reads it later and decides on
    // OnEnable then.
    if (!engine_ || !owner_ || !owner_->isLive() || !awoken_ || destroyed_) return;
    if (value && owner_->activeInHierarchy())
        engine_->enableComponent(*this);
    else if (!value && runnable_)
        engine_->disableComponent(*this);
}

void Component::Invoke(const std::string& name, float delaySeconds) {
    // A rate of 0 stands for a single call.
    InvokeRepeating(name, delaySeconds, 0);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds) {
    if (!engine_ || destroyed_) return;
    const OpInfo* op = info_ ? info_->op(name) : nullptr;
    if (!op || op->arg != OpArgType::None) {
        log().warning("Trying to Invoke method: " + className() + "." + name + " couldn't be called.");
        return;
    }
    double now = engine_->time().timeAsDouble();
    // Negative and NaN values fail the comparison and become 0, so a delay of -2 asked for at time
    // 10 is due at 10.
    engine_->invokes().schedule(*this, *op, now + (delaySeconds > 0 ? delaySeconds : 0), rateSeconds > 0 ? rateSeconds : 0);
}

void Component::CancelInvoke(const std::string& name) {
    if (engine_) engine_->invokes().cancel(*this, name);
}

void Component::CancelInvoke() {
    if (engine_) engine_->invokes().cancel(*this, "");
}

bool Component::IsInvoking(const std::string& name) const {
    return engine_ && engine_->invokes().isInvoking(*this, name);
}

RoutineId Component::StartCoroutine(Routine r) {
    if (!engine_ || destroyed_ || !owner_->activeInHierarchy()) {
        if (engine_) log().debug("routine not started: " + className() + " on an inactive object");
        return 0;
    }
    return engine_->routines().start(*this, std::move(r), engine_->time(), engine_->log());
}

void Component::StopCoroutine(RoutineId id) {
    if (engine_) engine_->routines().stop(id);
}

void Component::StopAllCoroutines() {
    if (engine_) engine_->routines().stopAll(*this);
}

}  // namespace engine
