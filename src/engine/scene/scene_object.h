#pragma once
// Scene objects: named nodes with a transform, children, an active flag and components (behaviours).
// Objects own their children and components; destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/hook_list.h"

namespace eng {

class World;
class Behaviour;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const Vec3&) const = default;
};

// Local placement relative to the parent. Rotation is Euler angles in degrees (z turns in the screen plane).
struct Transform {
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
};

class SceneObject {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    World& world() const { return world_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // World position: the parents' positions and scales applied (rotation is not composed; the game only
    // turns leaves such as spinners and propellers).
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    // The same, given the parent's world place (as its worldPlace gives it): for many siblings at once.
    void setWorldPositionUnder(Vec3 p, const Vec3& parentPos, const Vec3& parentScale);
    Vec3 worldScale() const;
    // Both at once, in one walk up the parents.
    void worldPlace(Vec3& position, Vec3& scale) const;

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& createChild(std::string name);
    SceneObject& adopt(std::unique_ptr<SceneObject> child);
    // Moves this object under `newParent` (nullptr: the scene root). Keeps the local transform.
    void setParent(SceneObject* newParent);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // "A/B/C" below this object, by names; the first match at each step.
    SceneObject* find(std::string_view path) const;
    // The slash path from the scene root ("UIRoot/MainWindow/BuyButton").
    std::string path() const;
    // Whether path() ends with "/" followed by `tail`, told without building the path.
    bool pathEndsWith(std::string_view tail) const;

    // Change with every change of the tree's shape or activity (see World::hierarchyVersion): the first at
    // this object or anywhere below it, the second at this object itself.
    uint64_t treeVersion() const { return treeVersion_; }
    uint64_t selfVersion() const { return selfVersion_; }

    bool activeSelf() const { return active_; }
    // Cached: kept up to date by setActive and by moves in the tree.
    bool activeInHierarchy() const { return inHierarchy_; }
    void setActive(bool active);

    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    T* getInChildren() const;  // this object first, then depth first
    template <class T>
    T* getInParent() const;  // this object first, then its ancestors
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

    // Deferred: the object leaves the scene at the end of the frame (its components see onDisable and
    // onDestroy then). Safe to call twice.
    void destroy();
    bool destroyed() const { return destroyPending_; }

    RoutineRunner& routines() { return routines_; }
    // A token that expires when the object is gone (tweens and handles hold it weakly).
    std::weak_ptr<void> lifeToken() const { return life_; }

private:
    friend class World;
    friend class Behaviour;
    friend ListSlot& hookSlot(SceneObject& o, int) { return o.routineSlot_; }
    friend bool treeBefore(const SceneObject& a, const SceneObject& b) { return a.order_ < b.order_; }
    friend bool treeBefore(const Behaviour& a, const Behaviour& b);
    void attach(Behaviour& b);
    void enabled(Behaviour& b);
    void propagateActivation(bool nowActive);
    void detachChild(SceneObject* child, std::unique_ptr<SceneObject>& out);
    void markPending();
    void refreshCached();
    static void routineStarted(void* self);
    // Tree order: every object in the scene sits on one thread in depth-first order (the persistent root
    // first), with increasing labels, so that schedules can be sorted without walking the tree.
    SceneObject* lastInSubtree();
    SceneObject* linkSubtreeAfter(SceneObject* pred);
    void linkAfter(SceneObject* pred);
    void unlinkSubtree();
    void relabelAround();

    World& world_;
    std::string name_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool active_ = true;
    bool destroyPending_ = false;
    bool inHierarchy_ = true;  // active, and so are all its parents
    bool gone_ = false;        // it or a parent is waiting to be destroyed
    bool linked_ = false;      // on the tree-order thread
    uint64_t order_ = 0;
    uint64_t treeVersion_ = 0, selfVersion_ = 0;
    SceneObject* prevInOrder_ = nullptr;
    SceneObject* nextInOrder_ = nullptr;
    ListSlot routineSlot_;
    RoutineRunner routines_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace eng

#include "engine/scene/behaviour.h"

namespace eng {

// One address per component type, across the whole program: a component's exact type is told by
// comparing two pointers (comparing type names costs a string compare on every miss). Not a constant, so
// that no two of them can be folded into one.
template <class T>
inline char typeTag = 0;

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    b->owner_ = this;
    b->index_ = static_cast<uint32_t>(behaviours_.size());
    b->type_ = &typeTag<T>;
    behaviours_.push_back(std::move(b));
    attach(ref);
    return ref;
}

inline bool treeBefore(const Behaviour& a, const Behaviour& b) {
    const uint64_t x = a.owner_->order_, y = b.owner_->order_;
    return x != y ? x < y : a.index_ < b.index_;
}

template <class T>
T* SceneObject::get() const {
    // The exact type is a cheap test; a final type can match no other, so it needs no cast at all.
    for (auto& b : behaviours_) {
        if (b->type_ == &typeTag<std::remove_cv_t<T>>) return static_cast<T*>(b.get());
        if constexpr (!std::is_final_v<T>)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->getInChildren<T>()) return t;
    return nullptr;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->get<T>()) return t;
    return nullptr;
}

}  // namespace eng
