/*
 * Runs the component world: it holds the objects, drives the frame, and handles copying,
 * destruction, scene loads and event delivery. In frame() loads and Start calls come first, then
 * fixed steps, Update, hooks, invocations, routines, LateUpdate and GUI, with queued destruction
 * near the end. The callback lists hold raw pointers; awakenObject fills them and compactLists
 * purges them before destroyed components are released. Exceptions from gameplay callbacks are
 * caught and logged, so one failing component does not end the frame.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/registry.h"
#include "platform/engine/scene_loader.h"

namespace engine {

namespace {
// Set by the constructor to the newest engine, and by frame() for as long as that frame runs.
Engine* gCurrent = nullptr;
// Every live engine, oldest first; current() falls back to the newest when the current one ends.
std::vector<Engine*>& liveEngines() {
    // Built on first use, so an engine made during static initialisation already finds it.
    static std::vector<Engine*> engines;
    return engines;
}
// At a fixed step of 0.02 s this allows 1 s of simulated time in one frame.
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

// With a null store the engine makes and owns one. A store passed in stays the caller's and must
// outlive the engine, whose destructor still uses it.
Engine::Engine(PreferenceStore* prefs) : prefs_(prefs) {
    if (!prefs_) {
        ownPrefs_ = std::make_unique<PreferenceStore>();
        prefs_ = ownPrefs_.get();
    }
    prefs_->setLog(&log_);
    previous_ = gCurrent;
    gCurrent = this;
    liveEngines().push_back(this);
    // A new engine is a new launch: class-wide gameplay state starts from its defaults.
    Registry::global().runLaunchResets();
}

// Goes through destroyNow instead of just dropping the pointers, so OnDisable and OnDestroy run
// while the engine is still usable.
Engine::~Engine() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    destroyNow(roots, {});
    objects_.clear();
    std::erase(liveEngines(), this);
    if (gCurrent == this) gCurrent = liveEngines().empty() ? nullptr : liveEngines().back();
    // The store outlives this engine (a relaunch makes another): it reports to its own log again.
    if (&prefs_->log() == &log_) prefs_->setLog(nullptr);
}

Engine& Engine::current() {
    assert(gCurrent && "Engine::current() with no engine alive");
    return *gCurrent;
}
bool Engine::hasCurrent() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- lifecycle plumbing

void Engine::safeCall(Component& c, const char* what, const std::function<void()>& fn) {
    // An exception ends only this one callback; the caller carries on with the next component.
    try {
        fn();
    } catch (const std::exception& e) {
        logFailure(c, what, e.what());
    } catch (...) {
        logFailure(c, what, "unknown error");
    }
}

void Engine::logFailure(Component& c, const char* what, const char* why) {
    log_.error(c.className() + "." + what + " on " + c.gameObject().path() + ": " + why);
}

// The flags are set before OnEnable, so the callback already sees itself as active and a nested
// call returns at once. ticking_ follows started_: on the first enabling Start has not run yet, so
// Update waits for runStarts.
void Engine::enableComponent(Component& c) {
    if (c.runnable_ || c.destroyed_) return;
    c.runnable_ = true;
    c.ticking_ = c.started_;
    safeCall(c, "OnEnable", [&] { c.OnEnable(); });
}

// Clears the flags before the callback, so an OnDisable that disables again ends here and no
// further ticks arrive in the current pass.
void Engine::disableComponent(Component& c) {
    if (!c.runnable_) return;
    c.runnable_ = false;
    c.ticking_ = false;
    safeCall(c, "OnDisable", [&] { c.OnDisable(); });
}

// Wakes an object's components in list order, running OnEnable directly after Awake for each
// enabled one. Calling it again on the same object is fine: awoken_ limits Awake and the list
// entries to one time, and enableComponent ignores components that are already runnable.
void Engine::awakenObject(GameObject& go) {
    // A copy, since Awake may add or remove components; its shared pointers also keep each one
    // alive through its callbacks.
    auto comps = go.components_;
    for (auto& c : comps) {
        // Tested for each component, because an earlier Awake can destroy a later one or switch
        // the object off.
        if (c->destroyed_ || !go.activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before Awake runs: a component attached during Awake brings onComponentAttached
            // back here, and the flag prevents a second Awake.
            c->awoken_ = true;
            // Entries stay in the lists while a component is disabled; the passes test ticking_
            // instead.
            if (c->phases_ & kPhaseUpdate) updateList_.push_back(c.get());
            if (c->phases_ & kPhaseLateUpdate) lateList_.push_back(c.get());
            if (c->phases_ & kPhaseFixedUpdate) fixedList_.push_back(c.get());
            if (c->phases_ & kPhaseGui) guiList_.push_back(c.get());
            startList_.push_back(c.get());
            safeCall(*c, "Awake", [&] { c->Awake(); });
        }
        // Awake may have disabled or destroyed the component, so its state is read again.
        if (c->enabled_ && go.activeInHierarchy_ && !c->destroyed_) enableComponent(*c);
    }
}

void Engine::awakenTree(GameObject& root) {
    if (root.destroyed_) return;
    if (root.activeInHierarchy_) awakenObject(root);
    // The child list is copied because Awake may add or reparent children during the walk.
    for (Transform* ch : std::vector<Transform*>(root.transform().children())) awakenTree(ch->gameObject());
}

void Engine::onComponentAttached(Component& c) {
    // Must come before waking: Awake may call engine() or log(), which use this pointer without a
    // check.
    c.engine_ = this;
    if (c.owner_->activeInHierarchy_) awakenObject(*c.owner_);
}

// Takes a detached tree into the engine without waking it. The stack is popped from the back, so
// children are pushed in reverse to come out in order: a root A with childless children B and C
// gets ids n, n+1 and n+2. objects_ receives them in the same order, which is the order the find
// methods search.
void Engine::attach(const std::shared_ptr<GameObject>& root, int sceneIndex) {
    std::vector<GameObject*> stack{root.get()};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->live_ = true;
        go->engine_ = this;
        go->id_ = nextId_++;
        go->sceneIndex_ = sceneIndex;
        objects_.push_back(go->shared_from_this());
        for (auto& c : go->components_) c->engine_ = this;
        auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(const std::string& name) {
    auto go = std::make_shared<GameObject>(name);
    attach(go, activeScene_);
    return go.get();
}

namespace {
// Copies a tree without attaching it to the engine and records which copy belongs to which source
// object and component. References held in the copied fields are redirected later by
// instantiateUnder, using that table.
std::shared_ptr<GameObject> cloneTree(const GameObject& src, RemapTable& table, Log& log) {
    auto dst = std::make_shared<GameObject>(src.name);
    dst->tag = src.tag;
    dst->setLayer(src.layer);
    dst->transform().setLocalPosition(src.transform().localPosition);
    dst->transform().setLocalRotation(src.transform().localRotation);
    dst->transform().setLocalScale(src.transform().localScale);
    // Only the object's own switch is copied, not inactivity that comes from a parent.
    if (!src.activeSelf()) dst->setActive(false);
    table.objects[&src] = dst.get();
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        Component* copy = dst->addComponentCopy(*c);
        if (!copy) {
            log.error("cannot copy component " + c->className() + " of " + src.name);
            // The clone goes on without this component, and the table gets no entry for it.
            continue;
        }
        table.components[c.get()] = copy;
    }
    for (Transform* ch : src.transform().children()) {
        auto kid = cloneTree(ch->gameObject(), table, log);
        kid->transform().setParent(&dst->transform(), false);
    }
    return dst;
}
}  // namespace

GameObject* Engine::instantiate(const GameObject* source) {
    if (!source) {
        log_.error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    return instantiate(source, source->transform().position(), source->transform().rotation());
}

GameObject* Engine::instantiate(const GameObject* source, const Vector3& position, const Quaternion& rotation) {
    return instantiateUnder(source, position, rotation, nullptr);
}

// The instantiate overloads end here. The order matters: clone, remap, place, parent, attach and
// only then wake, so that Awake sees finished references, the final pose and the right scene
// index.
GameObject* Engine::instantiateUnder(const GameObject* source, const Vector3& position, const Quaternion& rotation,
                                     Transform* parent) {
    if (!source || source->isDestroyed()) {
        log_.error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    RemapTable table;
    auto root = cloneTree(*source, table, log_);
    // Runs after the whole tree is cloned, because a field may refer to an object that was cloned
    // later than the component holding it.
    for (auto& [from, to] : table.components)
        if (const ClassInfo* info = to->classInfo())
            for (auto& f : info->fields) f.remap(*to, table);
    root->name = source->name + "(Clone)";
    // A live source hands on its own template name, while one that is not live gives its name.
    // Copying a live "Bike(Clone)" that was made from the template "Bike" therefore still records
    // "Bike".
    root->templateName_ = source->isLive() ? source->templateName_ : source->name;
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation.normalized());
    // Parent before waking: a copy under an inactive parent must not run Awake/OnEnable.
    if (parent) root->transform().setParent(parent, false);
    attach(root, parent ? parent->gameObject().sceneIndex_ : activeScene_);
    // Under a kept parent the copies need the mark themselves; otherwise one moved to the top
    // level later would be taken by unloadScene.
    if (parent && parent->gameObject().kept_) dontDestroyOnLoad(root.get());
    awakenTree(*root);
    return root.get();
}

GameObject* Engine::instantiate(const GameObject* source, Transform* parent) {
    // Goes to the one-argument form just for its error line.
    if (!source) return instantiate(source);
    // Uses the local pose, so the copy sits under the new parent as the source sits under its own.
    return instantiateUnder(source, source->transform().localPosition, source->transform().localRotation, parent);
}

// Only queues the request; processDestroys carries it out once it is due. A delay of 2 asked for
// at time 10 is due at 12, and a negative delay counts as 0.
void Engine::destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_ || !object->live_) return;
    object->pendingDestroy_ = true;
    // The weak pointer lets the object go earlier by another route; the entry then finds nothing
    // to destroy.
    pendingDestroys_.push_back({object->weakAs<GameObject>(), {}, time_.timeAsDouble() + std::max(0.0f, delaySeconds)});
}

void Engine::destroy(Component* component, float delaySeconds) {
    if (!component || component->destroyed_) return;
    component->pendingDestroy_ = true;
    pendingDestroys_.push_back({{}, component->weakAs<Component>(), time_.timeAsDouble() + std::max(0.0f, delaySeconds)});
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Starts from the root even when given a child, since unloadScene decides by the root's mark.
    GameObject* root = &object->transform().root()->gameObject();
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->sceneIndex_ = -1;
        g->kept_ = true;
        for (Transform* ch : g->transform().children()) stack.push_back(&ch->gameObject());
    }
}

// Destroys object trees and single components together, in stages: collect, disable, OnDestroy,
// mark as destroyed, unlink. Each stage is finished for the whole set before the next begins, so
// an OnDestroy can still reach the other objects that are going away with it.
void Engine::destroyNow(std::vector<GameObject*> roots, std::vector<Component*> comps) {
    // Every object below the roots, parents first.
    std::vector<GameObject*> all;
    for (GameObject* r : roots) {
        if (!r || r->destroyed_) continue;
        std::vector<GameObject*> stack{r};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->destroyed_) continue;
            g->destroyed_ = true;  // guards against a second visit; handles still resolve until the end
            all.push_back(g);
            auto& kids = g->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
    }
    // Shared pointers keep the components alive until their callbacks and the list clean-up are
    // over.
    std::vector<std::shared_ptr<Component>> dying;
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (!c->destroyed_) dying.push_back(c);
    // Objects collected above still carry the temporary destroyed_ mark here, so a component on
    // one of them is not added a second time.
    for (Component* c : comps)
        if (c && !c->destroyed_ && !c->owner_->destroyed_) if (auto keep = c->self_.lock()) dying.push_back(std::move(keep));
    // Handles must keep resolving inside OnDisable/OnDestroy, so the objects count as alive meanwhile.
    for (GameObject* g : all) g->destroyed_ = false;
    for (auto& c : dying) {
        routines_.stopAll(*c);
        disableComponent(*c);
    }
    // A component that was never woken gets no OnDestroy, which keeps the call paired with Awake.
    for (auto& c : dying)
        if (c->awoken_) safeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& c : dying) {
        // From here on Invoke and StartCoroutine refuse the component, so clearing its queues
        // below is final.
        c->destroyed_ = true;
        c->runnable_ = false;
        c->ticking_ = false;
        invokes_.cancel(*c, "");
        // Repeated because OnDisable or OnDestroy may have started new routines.
        routines_.stopAll(*c);
    }
    for (GameObject* g : all) {
        g->destroyed_ = true;
        g->live_ = false;
    }
    // Individually destroyed components leave their object.
    for (Component* c : comps)
        if (c && c->destroyed_ && !c->owner_->destroyed_) {
            auto& v = c->owner_->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
        }
    listsDirty_ = true;
    compactLists();
    // Keep the objects alive until every raw pointer to them is gone from the engine's lists.
    std::vector<std::shared_ptr<GameObject>> keep;
    for (GameObject* g : all) keep.push_back(g->shared_from_this());
    // Only the top of a destroyed tree is taken off its surviving parent; links inside the tree
    // stay as they are.
    for (GameObject* g : all)
        if (Transform* p = g->transform().parent(); p && !p->gameObject().destroyed_) g->transform().setParent(nullptr, false);
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

void Engine::compactLists() {
    if (!listsDirty_) return;
    auto dead = [](Component* c) { return c->destroyed_; };
    std::erase_if(updateList_, dead);
    std::erase_if(lateList_, dead);
    std::erase_if(fixedList_, dead);
    std::erase_if(guiList_, dead);
    std::erase_if(startList_, dead);
    listsDirty_ = false;
}

// Does up to four rounds, since OnDestroy can queue more destruction; anything left after that
// waits for the next call. With force set, due times are ignored.
void Engine::processDestroys(bool force) {
    for (int pass = 0; pass < 4 && !pendingDestroys_.empty(); ++pass) {
        double now = time_.timeAsDouble();
        std::vector<GameObject*> roots;
        std::vector<Component*> comps;
        // Keeps the targets alive while destroyNow works with raw pointers to them.
        std::vector<std::shared_ptr<void>> hold;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            if (!force && p.due > now) {
                later.push_back(p);
                continue;
            }
            if (auto o = p.object.lock()) {
                hold.push_back(o);
                roots.push_back(o.get());
            }
            if (auto c = p.component.lock()) {
                hold.push_back(c);
                comps.push_back(c.get());
            }
        }
        // Replaced before destroyNow runs, so requests made by its callbacks join the new list and
        // are not lost.
        pendingDestroys_ = std::move(later);
        if (roots.empty() && comps.empty()) break;
        destroyNow(roots, comps);
    }
}

// Tries the whole text as one object's name first and then as a path; a leading '/' skips the
// first attempt.
GameObject* Engine::findIn(const std::string& nameOrPath, bool includeInactive) const {
    auto usable = [includeInactive](const GameObject& g) { return !g.destroyed_ && (includeInactive || g.activeInHierarchy()); };
    // An exact name first: names may contain '/' ("Engine ON/OFF").
    if (nameOrPath.empty() || nameOrPath[0] != '/')
        for (auto& o : objects_)
            if (usable(*o) && o->name == nameOrPath) return o.get();
    if (nameOrPath.find('/') == std::string::npos) return nullptr;
    // Every object whose names from a root match the path counts, not only the first child of each
    // name: "Canvas/Panel" finds an active Panel even when an inactive sibling of that name comes first.
    // The path is consumed from its end, one ancestor's name at a time, so names with '/' match too.
    const std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    // For "Canvas/Panel" and an object Panel under the root Canvas, end starts at 12. "Panel"
    // matches at 7, the '/' before it moves end to 6, and "Canvas" matches at 0. Canvas has no
    // parent and end is 0, so the path fits.
    auto matches = [&path](const GameObject& g) {
        size_t end = path.size();
        for (const Transform* t = &g.transform(); t; t = t->parent()) {
            const std::string& name = t->gameObject().name;
            if (end < name.size() || path.compare(end - name.size(), name.size(), name) != 0) return false;
            end -= name.size();
            // Paths are anchored at a root: text left over here means no match.
            if (!t->parent()) return end == 0;
            if (end == 0 || path[end - 1] != '/') return false;
            --end;
        }
        return false;
    };
    for (auto& o : objects_)
        if (usable(*o) && matches(*o)) return o.get();
    return nullptr;
}

GameObject* Engine::find(const std::string& nameOrPath) const { return findIn(nameOrPath, false); }
GameObject* Engine::findIncludingInactive(const std::string& nameOrPath) const { return findIn(nameOrPath, true); }

GameObject* Engine::findWithTag(const std::string& tag) const {
    // With several matches, the one attached earliest wins.
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::objects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- scenes

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index, bool additive) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        log_.error("Scene with build index " + std::to_string(index) + " couldn't be loaded: the build list has " +
                   std::to_string(buildList_.size()) + " scenes");
        // The caller gets an operation that is already done and failed, not null, and can poll it
        // like any other.
        auto op = std::make_shared<AsyncOperation>();
        op->sceneIndex_ = index;
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    return loadSceneFileAsync(buildList_[static_cast<size_t>(index)], index, additive);
}

std::shared_ptr<AsyncOperation> Engine::loadSceneFileAsync(const std::string& file, int index, bool additive) {
    auto op = std::make_shared<AsyncOperation>();
    op->file_ = file;
    op->sceneIndex_ = index;
    op->additive_ = additive;
    op->framesLeft_ = loadFrames_;
    op->framesTotal_ = loadFrames_;
    // Loads complete in the order they were asked for, because finishLoads works from the front.
    pendingLoads_.push_back(op);
    return op;
}

int Engine::layerFromName(const std::string& name) const {
    // Names held by this engine win over the loader's; a successful single load clears them.
    if (auto it = layerNames_.find(name); it != layerNames_.end()) return it->second;
    return SceneLoader::layerFromName(name);
}

Status Engine::loadSceneNow(const std::string& file, int index, bool additive) {
    // A temporary operation that only carries the arguments: the load happens inside this call,
    // without the queue or its waiting frames.
    AsyncOperation op;
    op.file_ = file;
    op.sceneIndex_ = index;
    op.additive_ = additive;
    return completeLoad(op);
}

// Destroys the trees whose root is not kept. Queued destructions for surviving objects stay
// queued.
void Engine::unloadScene(bool) {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->kept_) roots.push_back(o.get());
    destroyNow(roots, {});
    // An entry fills just one of its two pointers, and an empty weak pointer counts as expired, so
    // both have to be tested.
    std::erase_if(pendingDestroys_, [](const PendingDestroy& p) {
        return p.object.expired() && p.component.expired();
    });
}

Status Engine::completeLoad(AsyncOperation& op) {
    Result<SceneBuild> parsed = fail(std::string());
    try {
        parsed = SceneLoader::parseFile(op.file_, *this);
    } catch (const std::exception& e) {
        // Reading is all on detached objects: whatever went wrong, the running scene is untouched.
        parsed = fail(op.file_ + ": cannot be loaded (" + e.what() + ")");
    }
    if (!parsed) {
        std::string line = "Scene load failed: " + parsed.error();
        log_.error(line);
        op.failed_ = true;
        op.done_ = true;
        return fail(std::move(line));
    }
    auto& build = *parsed;
    // The old scene goes only after parsing has succeeded and before the new one is committed. An
    // additive load skips this and leaves activeScene_ alone.
    if (!op.additive_) {
        unloadScene(true);
        activeScene_ = op.sceneIndex_;
        ++sceneLoads_;
        layerNames_.clear();
    }
    SceneLoader::commit(build, *this, op.sceneIndex_);
    op.done_ = true;
    return okStatus();
}

// Handles the front of the queue first, so a waiting load holds back those behind it. With
// framesTotal_ at 2, progress is 0.3 in the first frame and 0.6 in the second, and the load
// completes in the third.
void Engine::finishLoads() {
    while (!pendingLoads_.empty()) {
        auto op = pendingLoads_.front();
        // Holding does not use up any of the waiting frames.
        if (holdLoads_) {
            op->progress_ = 0.9f;
            return;
        }
        if (op->framesLeft_ > 0) {
            op->progress_ = 0.9f * (1.0f - static_cast<float>(op->framesLeft_) / static_cast<float>(op->framesTotal_ + 1));
            --op->framesLeft_;
            return;
        }
        // Removed before it completes, because callbacks run by the load, such as OnDestroy in the
        // old scene, may queue another.
        pendingLoads_.erase(pendingLoads_.begin());
        // A failed load has logged its line and marked the operation failed: the frame goes on.
        (void)completeLoad(*op);
    }
}

// ---------------------------------------------------------------- frame loop

void Engine::runStarts() {
    std::vector<Component*> pending;
    // Emptied by the swap, so components woken by a Start call do not grow the vector being
    // walked.
    pending.swap(startList_);
    std::vector<Component*> waiting;
    for (Component* c : pending) {
        if (c->destroyed_ || c->started_) continue;
        // Disabled or inactive: it stays on the list and gets Start in the first frame that finds
        // it runnable.
        if (!c->runnable_) {
            waiting.push_back(c);
            continue;
        }
        // Set before the call, so a Start that throws is not repeated and the component still
        // ticks.
        c->started_ = true;
        c->ticking_ = true;
        safeCall(*c, "Start", [&] { c->Start(); });
    }
    // Components awoken during these Start calls were appended to startList_; keep both.
    waiting.insert(waiting.end(), startList_.begin(), startList_.end());
    startList_ = std::move(waiting);
}

// The try block surrounds the loop instead of each call, so a pass without exceptions enters it
// once. After a throw, i still names the component at fault: with five entries and a throw at
// index 2, that one is logged, i becomes 3 and the remaining two still run.
template <void (Component::*Fn)()>
static void runList(std::vector<Component*>& list, Log& log, const char* name) {
    // Fixed at the start: components woken during the pass are appended behind n and left for a
    // later pass.
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                Component* c = list[i];
                if (c->isTicking()) (c->*Fn)();
            }
        } catch (const std::exception& e) {
            Component* c = list[i];
            log.error(c->className() + "." + name + " on " + c->gameObject().path() + ": " + e.what());
            ++i;
        } catch (...) {
            Component* c = list[i];
            log.error(c->className() + "." + name + " on " + c->gameObject().path() + ": unknown error");
            ++i;
        }
    }
}

// Runs one frame with this engine as the current one. dt is in real seconds and is clamped; a dt
// of 0 still goes through all the steps.
void Engine::frame(float dt) {
    if (!(dt > 0)) dt = 0;  // negative and NaN
    if (dt > Time::kMaxFrameSeconds) dt = Time::kMaxFrameSeconds;
    // The negated test also turns a NaN scale into 0.
    if (!(time_.timeScale >= 0)) time_.timeScale = 0;
    if (time_.timeScale > Time::kMaxTimeScale) time_.timeScale = Time::kMaxTimeScale;
    // Kept so that a frame run from inside another engine's frame hands current() back afterwards.
    Engine* outer = gCurrent;
    gCurrent = this;
    ++time_.frameCount_;
    log_.frame = time_.frameCount_;
    screen_.frame = time_.frameCount_;
    time_.unscaledDeltaTime_ = dt;
    time_.unscaledTime_ += dt;
    // With a dt of 0.02 and a scale of 0.5, gameplay sees a delta of 0.01, while the unscaled
    // clock and the audio advance by 0.02.
    const float scale = time_.timeScale;
    time_.deltaTime_ = dt * scale;
    time_.time_ += static_cast<double>(dt) * scale;
    audio_.advance(dt);

    finishLoads();                                  // 1
    runStarts();                                    // 2
    time_.fixedAccumulator_ += static_cast<double>(dt) * scale;  // 3
    float frameDelta = time_.deltaTime_;
    // With 0.05 s accumulated and a step of 0.02 s, two steps run and about 0.01 s is carried into
    // the next frame. A step of 0 would never drain the accumulator, hence the first test.
    for (int steps = 0; time_.fixedDeltaTime > 0 && time_.fixedAccumulator_ >= time_.fixedDeltaTime; ++steps) {
        if (steps >= kMaxFixedStepsPerFrame) {
            // Drop the backlog at once rather than stall on it: only the part of a step stays.
            time_.fixedAccumulator_ = std::fmod(time_.fixedAccumulator_, static_cast<double>(time_.fixedDeltaTime));
            break;
        }
        time_.fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixed_ = true;
        // During a fixed step deltaTime_ is the fixed step; the frame's own value returns after
        // physics.
        time_.deltaTime_ = time_.fixedDeltaTime;
        time_.fixedTime_ += time_.fixedDeltaTime;
        runList<&Component::FixedUpdate>(fixedList_, log_, "FixedUpdate");
        if (physicsStep) physicsStep(time_.fixedDeltaTime);
        time_.inFixed_ = false;
        time_.deltaTime_ = frameDelta;
    }
    input_.beginFrame();                            // 4
    runList<&Component::Update>(updateList_, log_, "Update");  // 5
    // Each hook is guarded on its own, so one that throws does not stop the others.
    for (size_t i = 0; i < frameHooks.size(); ++i) {
        try {
            frameHooks[i]();
        } catch (const std::exception& e) {
            log_.error(std::string("frame hook: ") + e.what());
        } catch (...) {
            log_.error("frame hook: unknown error");
        }
    }
    // No argument is passed, because InvokeRepeating accepts only operations that take none.
    invokes_.runDue(time_.timeAsDouble(), [this](Component& c, const OpInfo& op) {  // 6
        runOperation(c, op, OpArg());
    });
    routines_.resumeDue(time_, log_);
    runList<&Component::LateUpdate>(lateList_, log_, "LateUpdate");  // 7
    gui_.beginFrame();                              // 8
    runList<&Component::OnGUI>(guiList_, log_, "OnGUI");
    // This late, an object destroyed during Update still gets its LateUpdate and OnGUI in the same
    // frame.
    processDestroys(false);                         // 9
    // Comes after the destruction callbacks, so preferences changed there are part of this commit.
    if (prefs_->pendingCount() > 0) prefs_->commit();
    gCurrent = outer ? outer : this;
}

void Engine::setBackground(bool background) {
    // Repeating the current state does nothing, so components hear only of changes.
    if (application_.background_ == background) return;
    application_.background_ = background;
    // Both lists are copied because OnApplicationPause may create or destroy objects and
    // components.
    for (auto& o : std::vector<std::shared_ptr<GameObject>>(objects_)) {
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        for (auto& c : std::vector<std::shared_ptr<Component>>(o->components_))
            if (c->runnable_) safeCall(*c, "OnApplicationPause", [&] { c->OnApplicationPause(background); });
    }
    // Follows the callbacks, so values stored in OnApplicationPause are included.
    if (background) prefs_->sync();
}

Status Engine::shutdown() { return prefs_->flush(); }

// Converts the JSON argument to the type the operation declares and passes it to the typed
// overload. False means no call was made: the name is unknown, the argument does not fit or the
// target is destroyed.
bool Engine::callOperation(Component& target, const std::string& op, const Json& arg) {
    const ClassInfo* info = target.classInfo();
    const OpInfo* o = info ? info->op(op) : nullptr;
    if (!o) {
        log_.warning("Trying to Invoke method: " + target.className() + "." + op + " couldn't be called.");
        return false;
    }
    auto a = opArgFromJson(arg, o->arg);
    if (!a) {
        log_.warning(target.className() + "." + op + " takes " + opArgTypeName(o->arg) + ", not " + arg.dump());
        return false;
    }
    return callOperation(target, op, *a);
}

bool Engine::callOperation(Component& target, const std::string& op, const OpArg& arg) {
    const ClassInfo* info = target.classInfo();
    const OpInfo* o = info ? info->op(op) : nullptr;
    // An unknown name returns false without a log line here, unlike in the JSON form.
    return o && runOperation(target, *o, arg);
}

// Returns true even when the operation throws: the result says that the call was made, not that it
// succeeded.
bool Engine::runOperation(Component& target, const OpInfo& op, const OpArg& arg) {
    if (target.isDestroyed()) return false;
    // As safeCall, without wrapping the call in a std::function: presses and invocations come here.
    try {
        op.call(target, arg);
    } catch (const std::exception& e) {
        logFailure(target, op.name.c_str(), e.what());
    } catch (...) {
        logFailure(target, op.name.c_str(), "unknown error");
    }
    return true;
}

// Picks the first enabled collider of an active object; null means the object takes no part in
// events.
Collider* Engine::eventCollider(GameObject& go) {
    if (go.destroyed_ || !go.activeInHierarchy()) return nullptr;
    for (Collider* c : go.getComponents<Collider>())
        if (c->enabled()) return c;
    return nullptr;
}

// Tells a's components about b and then b's about a. Phase 0 is enter, 1 is stay and 2 is exit;
// another value calls nothing.
void Engine::sendTrigger(GameObject& a, GameObject& b, int phase) {
    // As with the physics step: both sides need an active, enabled collider, or nothing happens.
    if (!eventCollider(a) || !eventCollider(b)) {
        log_.debug("trigger between " + a.path() + " and " + b.path() + " ignored: a side has no enabled collider");
        return;
    }
    auto deliver = [&](GameObject& self, GameObject& other) {
        // Looked up for each side anew, since callbacks on the first side may have disabled a
        // collider.
        Collider* col = eventCollider(other);
        if (!col) return;
        // The copied list keeps receivers alive and lets callbacks add or remove components;
        // runnable_ is tested right before each call to pass over those switched off meanwhile.
        for (auto& c : std::vector<std::shared_ptr<Component>>(self.components_)) {
            if (!c->runnable_) continue;
            safeCall(*c, "OnTrigger", [&] {
                if (phase == 0) c->OnTriggerEnter(*col);
                if (phase == 1) c->OnTriggerStay(*col);
                if (phase == 2) c->OnTriggerExit(*col);
            });
        }
    };
    // Callbacks on a may destroy either object, so b is told only if both are still there.
    auto ha = a.weakAs<GameObject>(), hb = b.weakAs<GameObject>();
    deliver(a, b);
    if (auto sb = hb.lock(); sb && !sb->destroyed_)
        if (auto sa = ha.lock(); sa && !sa->destroyed_) deliver(*sb, *sa);
}

// Follows the same course as sendTrigger, but receivers get a Collision that names the other
// object and collider and leaves contacts, normal, impulse and velocity at their defaults.
void Engine::sendCollision(GameObject& a, GameObject& b, int phase) {
    if (!eventCollider(a) || !eventCollider(b)) {
        log_.debug("collision between " + a.path() + " and " + b.path() + " ignored: a side has no enabled collider");
        return;
    }
    auto ha = a.weakAs<GameObject>(), hb = b.weakAs<GameObject>();
    auto deliver = [&](GameObject& self, GameObject& other) {
        // One Collision serves all the components of a side by reference, so a change made by one
        // callback is seen by the next.
        Collision col;
        col.gameObject = &other;
        // Can be null for the second delivery when callbacks in the first disabled that collider;
        // the event still goes out.
        col.collider = eventCollider(other);
        for (auto& c : std::vector<std::shared_ptr<Component>>(self.components_)) {
            if (!c->runnable_) continue;
            safeCall(*c, "OnCollision", [&] {
                if (phase == 0) c->OnCollisionEnter(col);
                if (phase == 1) c->OnCollisionStay(col);
                if (phase == 2) c->OnCollisionExit(col);
            });
        }
    };
    deliver(a, b);
    if (auto sb = hb.lock(); sb && !sb->destroyed_)
        if (auto sa = ha.lock(); sa && !sa->destroyed_) deliver(*sb, *sa);
}

}  // namespace engine
