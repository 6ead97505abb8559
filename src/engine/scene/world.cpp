#include "engine/scene/world.h"

#include <algorithm>
#include <utility>

namespace eng {

World::World(PrefsStore& prefs, const WallClock& clock, uint64_t seed, LogSink log)
    : prefs_(prefs),
      clock_(clock),
      log_(std::move(log)),
      random_(seed),
      lookRandom_(seed ^ 0x9e3779b97f4a7c15ull) {
    root_ = std::make_unique<SceneObject>(*this, "");
    persistent_ = std::make_unique<SceneObject>(*this, "");
    // The tree-order thread: the persistent objects first, then the scene.
    persistent_->linked_ = true;
    root_->linkAfter(persistent_.get());
}

World::~World() {
    tearingDown_ = true;
    tweens_.killAll();
    // Components see onDisable and onDestroy while everything else still exists.
    for (SceneObject* top : {root_.get(), persistent_.get()}) {
        // Both trees get their callbacks before either is freed, and the scene goes first, so its
        // components can still reach the persistent managers in onDestroy. Parents hear onDestroy
        // before their children.
        top->propagateActivation(false);
        std::function<void(SceneObject&)> destroyAll = [&](SceneObject& o) {
            for (auto& b : o.behaviours_)
                if (b->awoken_) b->onDestroy();
            for (auto& c : o.children_) destroyAll(*c);
        };
        destroyAll(*top);
    }
    root_.reset();
    persistent_.reset();
}

void World::touchHierarchy(SceneObject& at) {
    ++hierarchyVersion_;
    ++at.selfVersion_;
    for (SceneObject* o = &at; o; o = o->parent_) ++o->treeVersion_;
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    return (parent ? *parent : *root_).createChild(std::move(name));
}

// A second request in the same frame replaces the first. Outside a frame the old scene is flushed
// before the build runs, so the new objects don't share the root with old ones.
void World::loadScene(std::function<void(World&)> build) {
    if (inFrame_) {
        pendingScene_ = std::move(build);
        return;
    }
    for (auto& c : root_->children_) c->destroy();
    flushDestroyed();
    if (build) build(*this);
}

void World::addTemplate(std::string name, Builder b) { templates_[std::move(name)] = std::move(b); }

bool World::hasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

SceneObject* World::instantiate(std::string_view name, SceneObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        log(LogLevel::Error, std::string("no template named ") + std::string(name));
        return nullptr;
    }
    // The builder gets the scene root in place of a null parent.
    return &it->second(*this, parent ? parent : root_.get());
}

SceneObject* World::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (SceneObject* o = root_->find(path)) return o;
    if (SceneObject* o = persistent_->find(path)) return o;
    // Otherwise the object whose path ends with these names, preferring one that is active.
    SceneObject* inactiveMatch = nullptr;
    SceneObject* activeMatch = findByTail(*root_, path, inactiveMatch);
    if (!activeMatch) activeMatch = findByTail(*persistent_, path, inactiveMatch);
    return activeMatch ? activeMatch : inactiveMatch;
}

SceneObject* World::findByTail(const SceneObject& o, std::string_view tail, SceneObject*& inactiveMatch) {
    for (auto& c : o.children_) {
        if (c->destroyPending_) continue;
        if (c->pathEndsWith(tail)) {
            if (c->activeInHierarchy()) return c.get();
            if (!inactiveMatch) inactiveMatch = c.get();
        }
        if (SceneObject* found = findByTail(*c, tail, inactiveMatch)) return found;
    }
    return nullptr;
}

std::vector<std::string> World::activePaths() const {
    std::vector<std::string> out;
    std::function<void(const SceneObject&, const std::string&)> walk = [&](const SceneObject& o,
                                                                           const std::string& prefix) {
        for (auto& c : o.children_) {
            // Skipping an inactive object skips its whole subtree, so testing the object's own
            // flag is enough here.
            if (!c->active_ || c->destroyPending_) continue;
            const std::string p = prefix.empty() ? c->name_ : prefix + "/" + c->name_;
            out.push_back(p);
            walk(*c, p);
        }
    };
    walk(*root_, "");
    walk(*persistent_, "");
    return out;
}

void World::collect(SceneObject& o, std::vector<Behaviour*>& out) const {
    for (auto& c : o.children_) {
        if (!c->active_ || c->destroyPending_) continue;
        for (auto& b : c->behaviours_) out.push_back(b.get());
        collect(*c, out);
    }
}

// The list is gathered before the first call, so a callback may add children or components without
// upsetting the walk; those are not visited. The enabled flag is read just before each call, so a
// change made by an earlier callback counts.
void World::forEachActive(const std::function<void(Behaviour&)>& fn) const {
    std::vector<Behaviour*> list;
    collect(*root_, list);
    collect(*persistent_, list);
    for (Behaviour* b : list)
        if (b->enabledCalled_) fn(*b);
}

void World::dispatchEvents(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::Pause:
                notifyPause(true);
                break;
            case InputEvent::Type::Resume:
                notifyPause(false);
                break;
            case InputEvent::Type::FocusLost:
                notifyFocus(false);
                break;
            case InputEvent::Type::FocusGained:
                notifyFocus(true);
                break;
            case InputEvent::Type::Quit:
                notifyQuit();
                break;
            default:
                break;
        }
    }
}

void World::notifyPause(bool paused) {
    forEachActive([&](Behaviour& b) { b.onApplicationPause(paused); });
}
void World::notifyFocus(bool focused) {
    forEachActive([&](Behaviour& b) { b.onApplicationFocus(focused); });
}
void World::notifyQuit() {
    forEachActive([&](Behaviour& b) { b.onApplicationQuit(); });
}

void World::schedule(Behaviour& b) {
    if (!b.started_) hooks_[static_cast<int>(Hook::Start)].add(b);
    for (Hook h : {Hook::Early, Hook::Fixed, Hook::Update, Hook::Late})
        if (b.uses(h)) hooks_[static_cast<int>(h)].add(b);
}

void World::unschedule(Behaviour& b) {
    for (auto& l : hooks_) l.remove(b);
}

// Takes no component: the lists are just marked, and the next refresh drops whatever fails its
// test. Until then the entry remains and live() has to skip it.
void World::disabled() {
    for (auto& l : hooks_) l.markStale();
    routineHosts_.markStale();  // its routines stop with it
}

void World::reorder() {
    for (auto& l : hooks_) l.markUnordered();
    routineHosts_.markUnordered();
}

// These tests decide who stays listed. A started component leaves the Start list, and one that no
// longer uses a hook leaves that hook's list.
void World::refreshSchedules() {
    hooks_[static_cast<int>(Hook::Start)].refresh(
        [](Behaviour& b) { return b.enabledCalled_ && !b.started_; });
    for (Hook h : {Hook::Early, Hook::Fixed, Hook::Update, Hook::Late})
        hooks_[static_cast<int>(h)].refresh([h](Behaviour& b) { return b.enabledCalled_ && b.uses(h); });
    routineHosts_.refresh([](SceneObject& o) { return !o.routines_.empty(); });
}

// Components added during this frame wait for the next; those that went inactive or are going are skipped.
bool World::live(const Behaviour* b, uint64_t frame) {
    return b && b->enabledCalled_ && b->bornFrame_ != frame && b->owner_->inHierarchy_ && !b->owner_->gone_;
}

template <class Call>
void World::runHook(Hook hook, uint64_t frame, Call call) {
    HookList<Behaviour>& list = hooks_[static_cast<int>(hook)];
    const std::vector<Behaviour*>& items = list.items();  // newcomers go aside: this does not move
    // Thousands of components lie all over memory: each and its object are asked for a few places ahead.
    constexpr size_t kAheadComponent = 16, kAheadObject = 8;
    for (size_t i = 0; i < items.size(); ++i) {
        // Prefetching a null entry is harmless, but reading its owner is not, hence the check on
        // the nearer one. By then the component itself, asked for eight places earlier, is likely
        // in cache.
        if (i + kAheadComponent < items.size()) __builtin_prefetch(items[i + kAheadComponent]);
        if (i + kAheadObject < items.size())
            if (const Behaviour* ahead = items[i + kAheadObject])
                __builtin_prefetch(&ahead->owner_->inHierarchy_);
        Behaviour* b = items[i];
        if (!live(b, frame)) continue;
        call(*b);
        // A component may give up a hook inside its own call; its entry then goes at the next
        // refresh.
        if (!b->uses(hook)) list.markStale();
    }
}

// Runs twice a frame, once after update and once at the end. An object switched off or doomed
// since the list was made is passed over.
void World::tickRoutines(bool endOfFrame) {
    for (SceneObject* o : routineHosts_.items()) {
        if (!o || o->gone_ || !o->inHierarchy_) continue;
        if (!o->routines_.empty()) o->routines_.tick(time_, endOfFrame);
        // Routines that ended or were stopped: the object leaves the list at the next refresh.
        if (o->routines_.empty()) routineHosts_.markStale();
    }
}

void World::frame(double dt, const std::vector<InputEvent>& events) {
    time_.beginFrame(dt);
    inFrame_ = true;
    const uint64_t frame = time_.frameCount();
    input_.beginFrame(events);
    dispatchEvents(events);

    // The schedules as they stand now serve the whole frame; what is enabled from here on waits.
    refreshSchedules();
    HookList<Behaviour>& starts = hooks_[static_cast<int>(Hook::Start)];
    auto startNow = [&](Behaviour& b) {
        // Set before start() runs, because schedule() reads it: a component that is enabled again
        // from within its own start() must not join the Start list a second time.
        b.started_ = true;
        starts.markStale();
        b.start();
    };
    // Start comes before a component's first hook of the frame, fixed steps and input included.
    for (Behaviour* b : starts.items())
        if (live(b, frame) && !b->started_) startNow(*b);
    runHook(Hook::Early, frame, [](Behaviour& b) { b.earlyUpdate(); });
    for (int i = 0; i < time_.fixedSteps(); ++i)
        runHook(Hook::Fixed, frame, [](Behaviour& b) { b.fixedUpdate(); });
    runHook(Hook::Update, frame, [&](Behaviour& b) {
        // A component can be off during the Start pass and on again by now, so it gets its start()
        // here. That call may switch it off, so it is tested again before update().
        if (!b.started_) {
            startNow(b);
            if (!live(&b, frame)) return;
        }
        b.update();
    });
    // Routines of every object that had some at the start of the frame.
    tickRoutines(false);
    runHook(Hook::Late, frame, [](Behaviour& b) { b.lateUpdate(); });
    tweens_.update(time_.deltaTime(), time_.unscaledDeltaTime());
    // End of frame: every object active now, also those that came alive during the frame.
    routineHosts_.refresh([](SceneObject& o) { return !o.routines_.empty(); });
    tickRoutines(true);
    flushDestroyed();
    // Cleared before the pending scene is loaded, or loadScene would just store the request again.
    // The exchange empties the member before the build runs.
    inFrame_ = false;
    if (pendingScene_) loadScene(std::exchange(pendingScene_, nullptr));
}

void World::queueDestroy(SceneObject* o) { destroyQueue_.push_back(o); }

void World::flushDestroyed() {
    // An onDestroy callback may queue more objects, so this goes on until a round leaves the queue
    // empty.
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(destroyQueue_);
        // Only the topmost pending objects: their children go with them.
        std::vector<SceneObject*> tops;
        for (SceneObject* o : queue) {
            bool under = false;
            // With both a window and its button queued, the button finds its pending ancestor and
            // is left out; freeing the window frees it too.
            for (SceneObject* p = o->parent_; p; p = p->parent_)
                if (p->destroyPending_) under = true;
            if (!under) tops.push_back(o);
        }
        for (SceneObject* o : tops) o->markPending();  // children adopted since destroy() too
        for (SceneObject* o : tops) {
            if (o->activeInHierarchy()) o->propagateActivation(false);
            std::function<void(SceneObject&)> destroyAll = [&](SceneObject& s) {
                s.routines_.stopAll();
                // Counts by index and rereads the size, since onDestroy may add components or
                // children and so move the vector's storage.
                for (size_t i = 0; i < s.behaviours_.size(); ++i)
                    if (s.behaviours_[i]->awoken_) s.behaviours_[i]->onDestroy();
                for (size_t i = 0; i < s.children_.size(); ++i) destroyAll(*s.children_[i]);
            };
            destroyAll(*o);
        }
        // Objects are detached after all the callbacks of the round, so one doomed object can
        // still reach another in onDestroy. Each is freed as `gone` leaves scope.
        for (SceneObject* o : tops) {
            std::unique_ptr<SceneObject> gone;
            if (o->parent_) o->parent_->detachChild(o, gone);
        }
    }
}

}  // namespace eng
