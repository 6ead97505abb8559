// The canvases' one order: each canvas keeps its elements ordered between frames (rebuilt only when the
// tree or a sorting value changed) and places them once per frame; the set of a world's canvases merges
// those orders for drawing and raycasts.
#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_map>

#include "engine/scene/world.h"
#include "engine/ui/canvas_set.h"
#include "engine/ui/rect_math.h"

namespace eng {

namespace {

// The band and sorting order an object's subtree starts with, from it and its ancestors.
struct Sorting {
    int band = 0, order = 0;
};

Sorting inherited(const SceneObject& o) {
    Sorting s;
    bool orderFound = false;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (!orderFound)
            if (const auto* so = p->get<SortingOrder>()) {
                s.order = so->order;
                orderFound = true;
            }
        if (const auto* sb = p->get<SortingBand>()) {
            s.band = sb->band;
            break;  // orders above a band's object do not reach into it
        }
    }
    return s;
}

// The component as a graphic, or null: cast once for each exact type of component (the answer is the
// type's), as the order's rebuild asks it of every component in the canvas.
const Graphic* asGraphic(const Behaviour* b) {
    const void* type = b->exactType();
    if (!type) return dynamic_cast<const Graphic*>(b);
    thread_local std::unordered_map<const void*, bool> known;
    auto [it, fresh] = known.try_emplace(type, false);
    if (fresh) it->second = dynamic_cast<const Graphic*>(b) != nullptr;
    return it->second ? static_cast<const Graphic*>(b) : nullptr;
}

// Where a canvas stands in the world: the scene's objects before the kept ones, then depth first.
std::vector<int> treePlace(const SceneObject& o) {
    std::vector<int> place;
    const SceneObject* p = &o;
    for (; p->parent(); p = p->parent()) place.push_back(p->siblingIndex());
    place.push_back(p == &o.world().persistent() ? 1 : 0);
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

// ---- One canvas's order ----

bool Canvas::Cache::refresh(const Canvas& canvas) {
    const SceneObject& root = canvas.owner();
    bool stale = version != root.treeVersion();
    for (size_t i = 0; !stale && i < above.size(); ++i)
        stale = above[i].first->selfVersion() != above[i].second;
    for (size_t i = 0; !stale && i < orders.size(); ++i) stale = orders[i].first->order != orders[i].second;
    for (size_t i = 0; !stale && i < bands.size(); ++i) stale = bands[i].first->band != bands[i].second;
    if (!stale) return false;

    version = root.treeVersion();
    above.clear();
    for (const SceneObject* p = root.parent(); p; p = p->parent()) above.emplace_back(p, p->selfVersion());
    ++builds;
    geometryStamp = 0;
    nodes.clear();
    items.clear();
    orders.clear();
    bands.clear();
    for (const SceneObject* p = &root; p; p = p->parent()) {
        // The canvas's starting values come from above it too: watch those as well.
        if (const auto* so = p->get<SortingOrder>()) orders.emplace_back(so, so->order);
        if (const auto* sb = p->get<SortingBand>()) bands.emplace_back(sb, sb->band);
    }
    const Sorting start = inherited(root);
    nodes.push_back({&root, -1, nullptr, nullptr, false});
    for (auto& b : root.behaviours())
        if (const auto* g = asGraphic(b.get())) items.push_back({g, 0, start.band, start.order});

    struct Pending {
        const SceneObject* obj;
        int parent;
        Sorting sorting;
    };
    std::vector<Pending> stack;
    auto pushChildren = [&](const SceneObject& o, int index, Sorting s) {
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({it->get(), index, s});
    };
    pushChildren(root, 0, start);
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        const SceneObject& o = *at.obj;
        if (!o.activeSelf() || o.destroyed()) continue;
        if (o.get<Canvas>()) continue;  // a nested canvas draws itself
        Sorting s = at.sorting;
        if (const auto* sb = o.get<SortingBand>()) {
            bands.emplace_back(sb, sb->band);
            s = {sb->band, 0};
        }
        if (const auto* so = o.get<SortingOrder>()) {
            orders.emplace_back(so, so->order);
            s.order = so->order;
        }
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(
            {&o, at.parent, o.get<RectTransform>(), o.get<CanvasGroup>(), o.get<RectMask>() != nullptr});
        for (auto& b : o.behaviours())
            if (const auto* g = asGraphic(b.get())) items.push_back({g, index, s.band, s.order});
        pushChildren(o, index, s);
    }
    // Tree order stays among equals.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.band, a.order) < std::tie(b.band, b.order);
    });
    return true;
}

void Canvas::Cache::computeGeometry() {
    geometry.resize(nodes.size());
    // The canvas object itself is the full canvas.
    const RectF full{0, 0, kCanvasWidth, kCanvasHeight};
    geometry[0] = {full, {}, full, 1, 0, false, {}, true};
    for (size_t i = 1; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        const Geometry& up = geometry[static_cast<size_t>(n.parent)];
        Geometry g = up;
        if (n.rect) {
            g.local = detail::placeIn(*n.rect, up.local);
            g.toCanvas = detail::compose(up.toCanvas, g.local, *n.rect, n.obj->transform().scale);
        }
        g.rotation += n.obj->transform().rotation.z;
        if (n.group) {
            g.alpha *= n.group->alpha;
            g.blocks = g.blocks && n.group->blocksRaycasts;
        }
        g.world = detail::mapRect(g.toCanvas, g.local);
        if (n.mask) {
            g.clip = g.clipped ? detail::intersect(g.clip, g.world) : g.world;
            g.clipped = true;
        }
        geometry[i] = g;
    }
}

bool Canvas::Cache::takes(const Item& it, Vec2 p) const {
    const Geometry& g = geometry[static_cast<size_t>(it.node)];
    if (!it.graphic->raycastTarget || !g.blocks) return false;
    if (g.clipped && !g.clip.contains(p.x, p.y)) return false;
    return g.world.contains(p.x, p.y);
}

const Canvas::Cache::Item* Canvas::Cache::hit(Vec2 p) const {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (takes(*it, p)) return &*it;
    return nullptr;
}

void Canvas::Cache::emit(const Item& it, DrawList& out) const {
    const Geometry& g = geometry[static_cast<size_t>(it.node)];
    const size_t before = out.cmds.size();
    it.graphic->emit(out, g.world, g.alpha, g.rotation);
    // A text scales with its element, as its box does (a dialog fitted smaller, a pop): a label that fits
    // its box at rest still fits it then, instead of wrapping out of it.
    const float k = g.local.h > 0 ? g.world.h / g.local.h : 1.f;
    if (k != 1.f)
        for (size_t i = before; i < out.cmds.size(); ++i)
            if (out.cmds[i].kind == DrawKind::Text) out.cmds[i].fontSize *= k;
    if (g.clipped)
        for (size_t i = before; i < out.cmds.size(); ++i) {
            out.cmds[i].clipped = true;
            out.cmds[i].clip = g.clip;
        }
}

// ---- Canvas ----

Canvas::Canvas() : cache_(std::make_unique<Cache>()) {}
Canvas::~Canvas() {
    if (set_) set_->remove(*this);
}

void Canvas::awake() {
    if (!owner().get<RectTransform>()) owner().add<RectTransform>().stretch();
}

void Canvas::onEnable() {
    if (!set_) {
        // Every canvas of a world shares one set; the first to come alive makes it. Canvases are few and
        // near the top of the tree, so a breadth-first look finds another one quickly.
        std::deque<const SceneObject*> queue{&world().root(), &world().persistent()};
        while (!set_ && !queue.empty()) {
            const SceneObject* o = queue.front();
            queue.pop_front();
            if (const auto* c = o->get<Canvas>(); c && c != this && c->set_) set_ = c->set_;
            for (auto& child : o->children()) queue.push_back(child.get());
        }
        if (!set_) set_ = std::make_shared<CanvasSet>();
    }
    set_->add(*this);
}

void Canvas::onDisable() {
    if (set_) set_->remove(*this);
}

void Canvas::onDestroy() {
    if (set_) set_->remove(*this);
}

void Canvas::earlyUpdate() {
    if (set_) set_->dispatch(world(), world().frameIndex(), input().events(), input().multiTouchEnabled());
}

void Canvas::draw(DrawList& out) const {
    if (!owner().activeInHierarchy()) return;
    cache_->refresh(*this);
    cache_->computeGeometry();
    cache_->geometryStamp = 0;
    for (const Cache::Item& it : cache_->items) cache_->emit(it, out);
}

SceneObject* Canvas::raycast(Vec2 p) const {
    if (!owner().activeInHierarchy()) return nullptr;
    cache_->refresh(*this);
    cache_->computeGeometry();
    cache_->geometryStamp = 0;
    const Cache::Item* hit = cache_->hit(p);
    return hit ? &hit->graphic->owner() : nullptr;
}

// The set of a world's canvases, held by each of them. Canvases sit near the top of the tree: the top
// level is looked through first, so a scene full of other objects costs little.
CanvasSet* Canvas::setOf(World& world) {
    auto setHere = [](const SceneObject& o) -> CanvasSet* {
        const auto* c = o.get<Canvas>();
        return c && c->isActiveAndEnabled() && c->set_ ? c->set_.get() : nullptr;
    };
    for (const SceneObject* top : {&world.root(), &world.persistent()})
        for (auto& child : top->children())
            if (CanvasSet* s = child->activeSelf() ? setHere(*child) : nullptr) return s;
    std::deque<const SceneObject*> queue{&world.root(), &world.persistent()};
    while (!queue.empty()) {
        const SceneObject* o = queue.front();
        queue.pop_front();
        if (CanvasSet* s = setHere(*o)) return s;
        for (auto& child : o->children())
            if (child->activeSelf()) queue.push_back(child.get());
    }
    return nullptr;
}

void Canvas::drawAll(World& world, DrawList& out) {
    if (CanvasSet* s = setOf(world)) s->draw(world, out);
}

SceneObject* Canvas::raycastAll(World& world, Vec2 p) {
    CanvasSet* s = setOf(world);
    return s ? s->raycast(world, p, true).object : nullptr;
}

// ---- Every canvas ----

void CanvasSet::add(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
    canvases_.push_back(&c);
    listChanged_ = true;
}

void CanvasSet::remove(Canvas& c) {
    auto it = std::find(canvases_.begin(), canvases_.end(), &c);
    if (it == canvases_.end()) return;
    canvases_.erase(it);
    listChanged_ = true;
    merged_.clear();
    mergedFrom_.clear();
    // A press or hover on a canvas that went away ends silently, as the canvas's own would.
    for (Pointer& p : pointers_)
        if (p.pressCanvas == &c || p.hoverCanvas == &c) {
            const int id = p.id;
            p = Pointer{};
            p.id = id;
            p.data.pointerId = id;
        }
}

void CanvasSet::refresh(World&) {
    bool rebuild = listChanged_;
    for (Canvas* c : canvases_) c->cache_->refresh(*c);
    if (!rebuild) {
        for (const auto& [c, builds] : mergedFrom_) rebuild = rebuild || c->cache_->builds != builds;
    }
    if (!rebuild) return;
    listChanged_ = false;
    std::vector<std::pair<std::vector<int>, Canvas*>> ranked;
    for (Canvas* c : canvases_)
        if (!c->owner().destroyed()) ranked.emplace_back(treePlace(c->owner()), c);
    std::sort(ranked.begin(), ranked.end());
    merged_.clear();
    mergedFrom_.clear();
    struct Keyed {
        int band, order, rank;
        Entry entry;
    };
    std::vector<Keyed> all;
    for (size_t r = 0; r < ranked.size(); ++r) {
        Canvas* c = ranked[r].second;
        mergedFrom_.emplace_back(c, c->cache_->builds);
        const auto& items = c->cache_->items;
        for (size_t i = 0; i < items.size(); ++i)
            all.push_back(
                {items[i].band, items[i].order, static_cast<int>(r), {c, static_cast<uint32_t>(i)}});
    }
    // Each canvas's own items are in tree order already: a stable sort keeps it.
    std::stable_sort(all.begin(), all.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.band, a.order, a.rank) < std::tie(b.band, b.order, b.rank);
    });
    merged_.reserve(all.size());
    for (const Keyed& k : all) merged_.push_back(k.entry);
}

void CanvasSet::draw(World& world, DrawList& out) {
    refresh(world);
    touched();
    for (const Entry& e : merged_) {
        Canvas::Cache& c = *e.canvas->cache_;
        if (c.geometryStamp != stamp_) {
            c.computeGeometry();
            c.geometryStamp = stamp_;
        }
        c.emit(c.items[e.item], out);
    }
}

CanvasSet::Hit CanvasSet::raycast(World& world, Vec2 p, bool fresh) {
    refresh(world);
    if (fresh) touched();
    for (auto it = merged_.rbegin(); it != merged_.rend(); ++it) {
        Canvas::Cache& c = *it->canvas->cache_;
        if (c.geometryStamp != stamp_) {
            c.computeGeometry();
            c.geometryStamp = stamp_;
        }
        const Canvas::Cache::Item& item = c.items[it->item];
        if (c.takes(item, p)) return {&item.graphic->owner(), it->canvas};
    }
    return {};
}

}  // namespace eng
