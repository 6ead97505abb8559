#include "core/object_pool.h"

#include <algorithm>

#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {

ObjectPool& ObjectPool::Instance() { return GameSession::current().manager<ObjectPool>(); }

void PoolObject::Return() { ObjectPool::Instance().ReturnObject(this); }

void RecyclingByTimer::update() {
    if (!isStartTimer) return;
    // Tested before the time is added: with dieTime 1 and frames of 0.25 s, four updates reach 1.0
    // and the fifth returns the object.
    if (_curTime >= dieTime) {
        // Both are reset before the return, so the next enable starts counting from zero.
        isStartTimer = false;
        _curTime = 0;
        if (auto* p = owner().get<PoolObject>())
            p->Return();
        else
            owner().setActive(false);
        return;
    }
    _curTime += time().deltaTime();
}

eng::SceneObject* ObjectPool::make(const std::string& templateName, eng::SceneObject* parent) {
    eng::World& w = GameSession::current().world();
    eng::SceneObject* o = w.instantiate(templateName, parent);
    if (!o) return nullptr;
    PoolObject* p = o->get<PoolObject>();
    if (!p) p = &o->add<PoolObject>();
    p->templateName = templateName;
    // Kept so that FetchObject can undo any rescaling done while the object was in use.
    p->templateScale = o->transform().scale;
    // Instances hold this address, so a template's queue must not be erased from the map while
    // they live.
    p->queue_ = &dictQueueObject[templateName];  // the map's nodes stay where they are
    return o;
}

void ObjectPool::InitTemplates(const std::string& templateName, int initNum, eng::SceneObject* root) {
    auto& q = dictQueueObject[templateName];
    if (root) roots_[templateName] = {root, root->lifeToken()};
    // Dead entries go before counting: 5 queued with 2 destroyed and initNum 5 makes 2 more. A
    // queue already longer than initNum is not shortened.
    q.erase(std::remove_if(q.begin(), q.end(), [](const Entry& e) { return e.life.expired(); }), q.end());
    while (static_cast<int>(q.size()) < initNum) {
        eng::SceneObject* o = make(templateName, root);
        if (!o) return;
        o->setActive(false);
        // Set by hand, since a pre-made instance is queued without passing through ReturnObject.
        o->get<PoolObject>()->queued_ = true;
        q.push_back({o, o->lifeToken()});
    }
}

eng::SceneObject* ObjectPool::FetchObject(const std::string& templateName) {
    return FetchObject(templateName, {}, {});
}

eng::SceneObject* ObjectPool::FetchObject(const std::string& templateName, eng::Vec3 position,
                                          eng::Vec3 rotation) {
    auto& q = dictQueueObject[templateName];
    eng::SceneObject* o = nullptr;
    while (!q.empty() && !o) {
        Entry e = q.front();
        q.pop_front();
        if (!e.life.expired() && !e.obj->destroyed()) o = e.obj;
    }
    if (!o) {
        eng::SceneObject* parent = nullptr;
        if (auto r = roots_.find(templateName);
            r != roots_.end() && !r->second.life.expired() && !r->second.obj->destroyed())
            parent = r->second.obj;
        o = make(templateName, parent);
    }
    if (!o) return nullptr;
    o->setWorldPosition(position);
    o->transform().rotation = rotation;
    if (auto* p = o->get<PoolObject>()) {
        p->queued_ = false;
        o->transform().scale = p->templateScale;
    }
    o->setActive(true);
    return o;
}

eng::SceneObject* ObjectPool::FetchParticleSystem(const std::string& templateName) {
    return FetchObject(templateName);
}

eng::SceneObject* ObjectPool::FetchParticleSystem(const std::string& templateName, eng::Vec3 position,
                                                  eng::Vec3 rotation) {
    return FetchObject(templateName, position, rotation);
}

bool ObjectPool::ReturnObject(PoolObject* poolObj) {
    if (!poolObj) return false;
    eng::SceneObject& o = poolObj->owner();
    std::deque<Entry>* queue = poolObj->queue_;
    if (!queue) {
        // A PoolObject that make did not set up has no queue pointer, so its template name
        // decides.
        auto it = dictQueueObject.find(poolObj->templateName);
        if (it == dictQueueObject.end()) {
            o.destroy();
            return false;
        }
        queue = &it->second;
    }
    // Parked: an inactive object is in none of the frame's schedules, so it costs nothing until fetched.
    o.setActive(false);
    // A second return changes nothing; queuing the object twice would let two fetches hand out the
    // same instance.
    if (!poolObj->queued_) {
        poolObj->queued_ = true;
        queue->push_back({&o, o.lifeToken()});
    }
    return true;
}

size_t ObjectPool::queued(const std::string& templateName) const {
    auto it = dictQueueObject.find(templateName);
    if (it == dictQueueObject.end()) return 0;
    // Counts live entries only, so the answer can be smaller than the queue's length.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const Entry& e) { return !e.life.expired(); }));
}

}  // namespace vx
