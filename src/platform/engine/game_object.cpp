/*
 * Keeps an object's effective active state in step with its own flag and its parent's, and
 * attaches new components. setActive and onParentChanged both pass the parent's state to
 * refreshActive, which has the engine wake or disable the components of a live object and then
 * recurses into the children. addComponent and addComponentCopy create an instance and hand it to
 * attachComponent.
 */
#include "platform/engine/game_object.h"

#include <atomic>

#include "platform/engine/contact_listeners.h"
#include "platform/engine/engine.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

namespace {
std::atomic<uint64_t> gContactListenersJoined{0};
}  // namespace

// A running total that is not lowered here, so two readings that differ mean a listener joined in
// between. Relaxed order keeps the count exact but orders no other memory.
uint64_t contactListenersJoined() { return gContactListenersJoined.load(std::memory_order_relaxed); }

GameObject::~GameObject() = default;

void GameObject::setActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::onParentChanged() {
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Ends the walk early: a child whose own flag is off stays inactive when its parent comes on,
    // so nothing below it is visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (live_ && engine_) {
        if (now)
            engine_->awakenObject(*this);
        else
            for (auto& c : std::vector<std::shared_ptr<Component>>(components_)) {
                engine_->routines().stopAll(*c);
                if (c->runnable_) engine_->disableComponent(*c);
            }
    }
    // The callbacks above may have switched this object again; the children follow what it is now.
    for (Transform* ch : std::vector<Transform*>(transform_.children())) ch->gameObject().refreshActive(activeInHierarchy_);
}

void GameObject::attachComponent(std::shared_ptr<Component> c) {
    c->owner_ = this;
    c->engine_ = engine_;
    componentPhases_ |= c->phases_;
    if (c->phases_ & (kPhaseTrigger | kPhaseCollision)) gContactListenersJoined.fetch_add(1, std::memory_order_relaxed);
    components_.push_back(c);
    // Comes last because the engine may run callbacks, which need the owner, the engine and the
    // list entry in place.
    if (live_ && engine_) engine_->onComponentAttached(*c);
}

Component* GameObject::addComponent(const ClassInfo& info) {
    auto c = info.create();
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

Component* GameObject::addComponentCopy(const Component& source) {
    if (!source.cloneFn_) return nullptr;
    auto c = source.cloneFn_(source);
    if (!c) return nullptr;
    Component* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace engine
