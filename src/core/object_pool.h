#pragma once
// Reusable battle objects (bullets, shells, hit effects), queued by template name instead of being made
// and destroyed by the hundred.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/published.h"
#include "engine/scene/world.h"

namespace vx {

// Marks an instance as pooled, and remembers the template it came from.
// A parked instance in its template's queue.
struct PoolEntry {
    eng::SceneObject* obj;
    std::weak_ptr<void> life;  // a scene change may have destroyed a queued instance
};

class PoolObject final : public eng::Behaviour {
public:
    std::string templateName;
    eng::Vec3 templateScale{1, 1, 1};
    void Return();

private:
    friend class ObjectPool;
    bool queued_ = false;  // waiting in its queue (a return need not search the queue)
    std::deque<PoolEntry>* queue_ =
        nullptr;  // its template's queue, once the pool made it (no look-up on return)
};

// Gives its object back to the pool `dieTime` seconds (scaled) after it was enabled.
class RecyclingByTimer final : public eng::Behaviour {
public:
    float dieTime = 1;
    float _curTime = 0;
    bool isStartTimer = false;
    void onEnable() override { isStartTimer = true; }
    void update() override;
};

// The parents of pre-made instances in the battle scene.
class ObjectPoolSys final : public Published<ObjectPoolSys> {
public:
    eng::SceneObject* bulletRoot = nullptr;
    eng::SceneObject* effectRoot = nullptr;
    eng::SceneObject* shellRoot = nullptr;
};

class ObjectPool : public Manager {
public:
    static ObjectPool& Instance();

    // Makes sure `templateName` has at least `initNum` queued instances, made under `root`.
    void InitTemplates(const std::string& templateName, int initNum, eng::SceneObject* root);
    eng::SceneObject* FetchObject(const std::string& templateName);
    eng::SceneObject* FetchObject(const std::string& templateName, eng::Vec3 position, eng::Vec3 rotation);
    // Like FetchObject; particle effects start by being enabled (their components play on enable).
    eng::SceneObject* FetchParticleSystem(const std::string& templateName);
    eng::SceneObject* FetchParticleSystem(const std::string& templateName, eng::Vec3 position,
                                          eng::Vec3 rotation);
    // Queues the object again, or destroys it when its template has no queue (answering false).
    bool ReturnObject(PoolObject* poolObj);

    size_t queued(const std::string& templateName) const;

private:
    using Entry = PoolEntry;
    eng::SceneObject* make(const std::string& templateName, eng::SceneObject* parent);
    std::map<std::string, std::deque<Entry>> dictQueueObject;
    // Where each template's instances were made ready: one made later, when the queue runs dry, joins them
    // there (in the battle's field, among its physics), not at the top of the scene.
    std::map<std::string, Entry> roots_;
};

}  // namespace vx
