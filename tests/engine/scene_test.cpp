// Scene objects and the world's frame: lifecycle hooks and their order, activation through the hierarchy,
// deferred creation and destruction, templates, finding objects by path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"

namespace eng {
namespace {

// Every hook a probe sees, as "tag:hook", in order.
struct HookLog {
    std::vector<std::string> lines;
    std::string take() {
        std::string s;
        for (auto& l : lines) s += (s.empty() ? "" : " ") + l;
        lines.clear();
        return s;
    }
};

class Probe : public Behaviour {
public:
    Probe(HookLog& log, std::string tag, bool traceFrames = false)
        : log_(log), tag_(std::move(tag)), traceFrames_(traceFrames) {}
    std::function<void(Probe&)> onUpdate, onEnableDo, onDisableDo, onDestroyDo;

    void awake() override { rec("awake"); }
    void onEnable() override {
        rec("enable");
        if (onEnableDo) onEnableDo(*this);
    }
    void onDisable() override {
        rec("disable");
        if (onDisableDo) onDisableDo(*this);
    }
    void start() override { rec("start"); }
    void earlyUpdate() override { frameRec("early"); }
    void fixedUpdate() override { frameRec("fixed"); }
    void update() override {
        frameRec("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { frameRec("late"); }
    void onDestroy() override {
        rec("destroy");
        if (onDestroyDo) onDestroyDo(*this);
    }
    void onApplicationPause(bool paused) override { rec(paused ? "pause" : "resume"); }

private:
    void rec(const char* hook) { log_.lines.push_back(tag_ + ":" + hook); }
    void frameRec(const char* hook) {
        if (traceFrames_) rec(hook);
    }
    HookLog& log_;
    std::string tag_;
    bool traceFrames_;
};

class SceneTest : public ::testing::Test {
protected:
    HookLog log;  // outlives the world, whose teardown still reports
    MemoryPrefs prefs;
    ManualClock clock;
    std::vector<std::string> logged;
    World world{prefs, clock, 7, [this](LogLevel, std::string_view m) { logged.emplace_back(m); }};

    // Short frames: no fixed step falls in the first few unless a test asks for one.
    void frame(double dt = 0.001) { world.frame(dt, {}); }
    Probe& probe(SceneObject& o, std::string tag, bool traceFrames = false) {
        return o.add<Probe>(log, std::move(tag), traceFrames);
    }
};

TEST_F(SceneTest, ComponentOnActiveObjectAwakesAtOnceAndStartsBeforeItsFirstFrameHooks) {
    SceneObject& a = world.create("A");
    probe(a, "A", true);
    EXPECT_EQ(log.take(), "A:awake A:enable");
    world.frame(0.02, {});  // one fixed step: start must come before it too
    EXPECT_EQ(log.take(), "A:start A:early A:fixed A:update A:late");
    world.frame(0.02, {});
    EXPECT_EQ(log.take(), "A:early A:fixed A:update A:late");
}

TEST_F(SceneTest, InactiveObjectWaitsToAwakeUntilActiveInTheHierarchy) {
    SceneObject& parent = world.create("P");
    parent.setActive(false);
    SceneObject& child = parent.createChild("C");
    SceneObject& hidden = world.create("H");
    hidden.setActive(false);
    probe(child, "C", true);
    probe(hidden, "H", true);
    frame();
    EXPECT_EQ(log.take(), "");

    parent.setActive(true);
    EXPECT_EQ(log.take(), "C:awake C:enable");
    frame();
    EXPECT_EQ(log.take(), "C:start C:early C:update C:late");

    // Destroying an object that never came alive tells its components nothing.
    hidden.destroy();
    frame();
    EXPECT_EQ(log.take(), "C:early C:update C:late");
    EXPECT_EQ(world.find("H"), nullptr);
}

TEST_F(SceneTest, ActivationPassesDownTheHierarchyButNotIntoSelfInactiveChildren) {
    SceneObject& p = world.create("P");
    SceneObject& c = p.createChild("C");
    SceneObject& g = c.createChild("G");
    SceneObject& off = p.createChild("Off");
    probe(p, "P");
    probe(c, "C");
    probe(g, "G");
    off.setActive(false);
    probe(off, "Off");
    log.take();

    p.setActive(false);
    EXPECT_EQ(log.take(), "P:disable C:disable G:disable");
    EXPECT_FALSE(g.activeInHierarchy());
    EXPECT_TRUE(g.activeSelf());
    c.setActive(false);  // already out of the hierarchy: nothing to tell
    EXPECT_EQ(log.take(), "");
    p.setActive(true);
    EXPECT_EQ(log.take(), "P:enable");
    c.setActive(true);
    EXPECT_EQ(log.take(), "C:enable G:enable");
    off.setActive(true);
    EXPECT_EQ(log.take(), "Off:awake Off:enable");

    // Moving under an inactive parent disables; moving back enables; a cycle is refused.
    SceneObject& shelf = world.create("Shelf");
    shelf.setActive(false);
    g.setParent(&shelf);
    EXPECT_EQ(log.take(), "G:disable");
    g.setParent(nullptr);
    EXPECT_EQ(log.take(), "G:enable");
    EXPECT_EQ(g.path(), "G");
    p.setParent(&c);
    EXPECT_EQ(p.parent(), &world.root());
    EXPECT_EQ(log.take(), "");
}

TEST_F(SceneTest, ObjectsCreatedDuringAFrameFirstUpdateOnTheNext) {
    SceneObject& spawner = world.create("Spawner");
    Probe& s = probe(spawner, "S");
    s.onUpdate = [&](Probe&) {
        if (world.frameIndex() != 2) return;
        SceneObject& n = world.create("New");
        probe(n, "N", true);
        probe(spawner, "Late", true);  // a component added to an object already running
    };
    frame();
    log.take();
    frame();
    EXPECT_EQ(log.take(), "N:awake N:enable Late:awake Late:enable");
    frame();
    EXPECT_EQ(log.take(), "Late:start N:start Late:early N:early Late:update N:update Late:late N:late");
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroysTheSubtree) {
    SceneObject& p = world.create("P");
    SceneObject& c = p.createChild("C");
    SceneObject& offChild = p.createChild("Off");
    Probe& pp = probe(p, "P", true);
    probe(c, "C", true);
    probe(offChild, "Off");
    offChild.setActive(false);
    SceneObject& other = world.create("Other");
    probe(other, "O", true);
    frame();
    log.take();

    pp.onUpdate = [&](Probe&) {
        p.destroy();
        p.destroy();  // twice is harmless
        EXPECT_TRUE(p.destroyed());
        EXPECT_EQ(world.find("P"), nullptr);  // already gone for lookups
    };
    frame();
    // Objects destroyed this frame skip their remaining hooks; the rest of the scene runs on.
    EXPECT_EQ(log.take(),
              "P:early C:early O:early P:update O:update O:late "
              "P:disable C:disable P:destroy C:destroy Off:destroy");
    EXPECT_EQ(world.root().children().size(), 1u);
    EXPECT_EQ(world.find("C"), nullptr);
    frame();
    EXPECT_EQ(log.take(), "O:early O:update O:late");
}

TEST_F(SceneTest, DestroyingFromInsideDestructionCallbacksIsSafe) {
    SceneObject& p = world.create("P");
    SceneObject& c = p.createChild("C");
    SceneObject& friendObj = world.create("Friend");
    SceneObject& victim = world.create("Victim");
    Probe& pp = probe(p, "P");
    probe(c, "C").onDisableDo = [&](Probe&) { c.destroy(); };  // itself, while its parent goes
    probe(friendObj, "F");
    probe(victim, "V");
    // The parent's clean-up destroys its own child (already going) and an unrelated object.
    pp.onDestroyDo = [&](Probe&) {
        c.destroy();
        victim.destroy();
    };
    log.take();
    p.destroy();
    SceneObject& late = p.createChild("Late");  // joins a parent that is already going
    probe(late, "L").onDisableDo = [&](Probe&) { late.destroy(); };
    frame();
    EXPECT_EQ(log.take(),
              "L:awake L:enable F:start V:start "
              "P:disable C:disable L:disable P:destroy C:destroy L:destroy V:disable V:destroy");
    ASSERT_EQ(world.root().children().size(), 1u);
    EXPECT_EQ(world.root().children()[0].get(), &friendObj);
    frame();
    EXPECT_EQ(log.take(), "");
}

TEST_F(SceneTest, LoadingASceneFromAnUpdateTakesEffectAtTheEndOfThatFrame) {
    SceneObject& a = world.create("A");
    SceneObject& b = world.create("B");
    SceneObject& keeper = world.create("Keeper", &world.persistent());
    probe(a, "A", true).onUpdate = [&](Probe&) {
        if (world.frameIndex() != 2) return;
        world.loadScene([&](World& w) { probe(w.create("Fresh"), "Fresh", true); });
    };
    probe(b, "B", true);
    probe(keeper, "K");
    frame();
    log.take();
    frame();
    EXPECT_EQ(log.take(),
              "A:early B:early A:update B:update A:late B:late "
              "A:disable A:destroy B:disable B:destroy Fresh:awake Fresh:enable");
    EXPECT_EQ(world.activePaths(), (std::vector<std::string>{"Fresh", "Keeper"}));
    frame();
    EXPECT_EQ(log.take(), "Fresh:start Fresh:early Fresh:update Fresh:late");
}

TEST_F(SceneTest, TemplatesBuildFreshTreesUnderTheirParent) {
    world.addTemplate("EnemyA", [](World& w, SceneObject* parent) -> SceneObject& {
        SceneObject& e = w.create("EnemyA", parent);
        e.createChild("Body").createChild("Gun");
        return e;
    });
    EXPECT_TRUE(world.hasTemplate("EnemyA"));
    SceneObject& field = world.create("Field");
    SceneObject* one = world.instantiate("EnemyA", &field);
    SceneObject* two = world.instantiate("EnemyA");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->path(), "Field/EnemyA");
    EXPECT_EQ(two->path(), "EnemyA");
    EXPECT_EQ(one->find("Body/Gun")->path(), "Field/EnemyA/Body/Gun");

    EXPECT_EQ(world.instantiate("NoSuchThing"), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("NoSuchThing"), std::string::npos);
}

TEST_F(SceneTest, FindByPathExactOrBySuffixPreferringActiveObjects) {
    SceneObject& ui = world.create("UIRoot");
    SceneObject& mainWin = ui.createChild("MainWindow");
    SceneObject& buyA = mainWin.createChild("BuyButton");
    SceneObject& shop = ui.createChild("ShopWindow");
    SceneObject& buyB = shop.createChild("BuyButton");
    SceneObject& mgr = world.create("AudioMgr", &world.persistent());
    mainWin.setActive(false);

    struct Case {
        const char* path;
        SceneObject* want;
    };
    const Case cases[] = {
        {"UIRoot/MainWindow/BuyButton", &buyA},  // exact, even though inactive
        {"BuyButton", &buyB},                    // suffix: the active one wins
        {"MainWindow/BuyButton", &buyA},         // suffix: the only match
        {"AudioMgr", &mgr},                      // persistent objects are top level too
        {"ShopWindow/Nope", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(world.find(c.path), c.want) << c.path;

    buyB.destroy();
    EXPECT_EQ(world.find("BuyButton"), &buyA);
    EXPECT_EQ(world.activePaths(), (std::vector<std::string>{"UIRoot", "UIRoot/ShopWindow", "AudioMgr"}));
}

TEST_F(SceneTest, PathEndsWithAgreesWithTheBuiltPathEvenForNamesWithSlashes) {
    // Names from a tiny alphabet (slashes and empty names included) so that tails often nearly match.
    std::mt19937 rng(11);
    const char* names[] = {"", "a", "b", "a/b", "/a", "b/", "ab", "/"};
    std::vector<SceneObject*> all;
    for (int i = 0; i < 120; ++i) {
        SceneObject* parent = all.empty() || rng() % 4 == 0 ? nullptr : all[rng() % all.size()];
        all.push_back(&world.create(names[rng() % 8], parent));
    }
    int matches = 0;
    for (SceneObject* o : all) {
        const std::string p = o->path();
        std::vector<std::string> tails;  // every end of the real path, and random names joined by slashes
        for (size_t i = 0; i <= p.size(); ++i) tails.push_back(p.substr(i));
        for (int k = 0; k < 20; ++k) {
            std::string t = names[rng() % 8];
            for (int n = static_cast<int>(rng() % 3); n > 0; --n) t = names[rng() % 8] + ("/" + t);
            tails.push_back(t);
        }
        for (const std::string& tail : tails) {
            const bool want = p.size() > tail.size() && p.ends_with("/" + tail);
            EXPECT_EQ(o->pathEndsWith(tail), want) << p << " | " << tail;
            matches += want;
        }
    }
    EXPECT_GT(matches, 100);  // the cases are not all misses
}

TEST_F(SceneTest, WorldPositionComposesParentPositionAndScale) {
    SceneObject& p = world.create("P");
    p.transform().position = {10, 20, 0};
    p.transform().scale = {2, 3, 1};
    SceneObject& c = p.createChild("C");
    c.transform().position = {1, 1, 5};
    EXPECT_EQ(c.worldPosition(), (Vec3{12, 23, 5}));
    EXPECT_EQ(c.worldScale(), (Vec3{2, 3, 1}));
    c.setWorldPosition({0, 0, 0});
    EXPECT_EQ(c.transform().position, (Vec3{-5, -20.f / 3, 0}));

    c.setSiblingIndex(0);
    SceneObject& d = p.createChild("D");
    d.setSiblingIndex(0);
    EXPECT_EQ(c.siblingIndex(), 1);
    d.setAsLastSibling();
    EXPECT_EQ(d.siblingIndex(), 1);
}

TEST_F(SceneTest, PlatformNoticesReachOnlyActiveComponentsAndTeardownSaysGoodbye) {
    HookLog local;
    {
        World w{prefs, clock, 1};
        SceneObject& on = w.create("On");
        SceneObject& off = w.create("Off");
        SceneObject& kept = w.create("Kept", &w.persistent());
        on.add<Probe>(local, "On");
        off.add<Probe>(local, "Off");
        kept.add<Probe>(local, "Kept");
        off.setActive(false);
        local.take();
        InputEvent pause;
        pause.type = InputEvent::Type::Pause;
        w.frame(0.01, {pause});
        EXPECT_EQ(local.take(), "On:pause Kept:pause Kept:start On:start");
    }
    EXPECT_EQ(local.take(), "On:disable On:destroy Off:destroy Kept:disable Kept:destroy");
}

// Records the order in which objects update, for comparison with the tree's own depth-first order.
class OrderProbe : public Behaviour {
public:
    explicit OrderProbe(std::vector<const SceneObject*>& seen) : seen_(seen) {}
    void update() override { seen_.push_back(&owner()); }

private:
    std::vector<const SceneObject*>& seen_;
};

// What the cached state must equal: every object up to the root active.
bool activeByWalkingUp(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

void depthFirst(const SceneObject& o, std::vector<const SceneObject*>& out) {
    for (auto& c : o.children()) {
        out.push_back(c.get());
        depthFirst(*c, out);
    }
}

// Random edits of a tree (seeded): after each one the cached activity agrees with the parents, and a
// frame updates exactly the live objects in depth-first order, the persistent ones first.
TEST_F(SceneTest, CachedActivityAndFrameOrderFollowEveryEditOfTheTree) {
    std::vector<const SceneObject*> seen;
    std::vector<SceneObject*> objs;
    std::mt19937 rng(12345);
    auto pick = [&]() -> SceneObject& { return *objs[rng() % objs.size()]; };
    auto make = [&](SceneObject* parent) {
        SceneObject& o = parent ? parent->createChild("N") : world.create("N", &world.persistent());
        o.add<OrderProbe>(seen);
        objs.push_back(&o);
    };
    for (int i = 0; i < 8; ++i) make(i < 2 ? nullptr : &world.root());
    for (int step = 0; step < 600; ++step) {
        SceneObject& o = pick();
        switch (rng() % 6) {
            case 0:
                make(&o);
                break;
            case 1:
                o.setActive(!o.activeSelf());
                break;
            case 2:
                o.setParent(rng() % 4 == 0 ? nullptr : &pick());
                break;
            case 3:
                o.setSiblingIndex(static_cast<int>(rng() % 4));
                break;
            case 4:
                o.createChild("Bare").setActive(rng() % 2 == 0);
                break;
            case 5:
                if (objs.size() > 20 && o.parent() != &world.persistent()) {
                    o.destroy();
                    frame();  // the object and its children are freed at the end of the frame
                    std::vector<const SceneObject*> alive;
                    depthFirst(world.persistent(), alive);
                    depthFirst(world.root(), alive);
                    std::erase_if(objs, [&](SceneObject* x) {
                        return std::find(alive.begin(), alive.end(), x) == alive.end();
                    });
                }
                break;
        }
        for (SceneObject* x : objs) {
            ASSERT_EQ(x->activeInHierarchy(), activeByWalkingUp(*x)) << "step " << step;
            ASSERT_EQ(x->behaviours()[0]->isActiveAndEnabled(), activeByWalkingUp(*x)) << "step " << step;
        }
        if (step % 25 != 0) continue;
        std::vector<const SceneObject*> all, want;
        depthFirst(world.persistent(), all);
        depthFirst(world.root(), all);
        for (const SceneObject* x : all)
            if (!x->behaviours().empty() && activeByWalkingUp(*x)) want.push_back(x);
        seen.clear();
        frame();
        ASSERT_EQ(seen, want) << "step " << step;
    }
}

// Many objects made in the middle of the tree (before a later sibling's subtree) exhaust the room
// between neighbours again and again: the frame must still run them in tree order.
TEST_F(SceneTest, ObjectsMadeInTheMiddleOfTheTreeStillUpdateInTreeOrder) {
    std::vector<const SceneObject*> seen;
    SceneObject& first = world.create("First");
    SceneObject& last = world.create("Last");
    last.add<OrderProbe>(seen);
    for (int i = 0; i < 400; ++i) {
        SceneObject& c = first.createChild("C");
        c.add<OrderProbe>(seen);
        if (i % 3 == 0) c.setSiblingIndex(i / 2);
        if (i % 50 == 0) frame();
    }
    std::vector<const SceneObject*> want;
    depthFirst(world.root(), want);
    std::erase_if(want, [](const SceneObject* o) { return o->behaviours().empty(); });
    seen.clear();
    frame();
    EXPECT_EQ(seen, want);
}

// A component switched off and on again by an earlier one in the same frame keeps its place in that
// frame; one switched off stays skipped.
TEST_F(SceneTest, ComponentsSwitchedOffAndOnDuringAFrameKeepTheirPlace) {
    SceneObject& a = world.create("A");
    SceneObject& b = world.create("B");
    SceneObject& c = world.create("C");
    Probe& pa = probe(a, "A", true);
    probe(b, "B", true);
    probe(c, "C", true);
    frame();
    log.take();
    pa.onUpdate = [&](Probe&) {
        b.setActive(false);
        b.setActive(true);
        c.setActive(false);
    };
    frame();
    EXPECT_EQ(log.take(),
              "A:early B:early C:early A:update B:disable B:enable C:disable B:update A:late B:late");
    pa.onUpdate = nullptr;
    c.setActive(true);
    frame();
    EXPECT_EQ(log.take(), "C:enable A:early B:early C:early A:update B:update C:update A:late B:late C:late");
}

// Hooks a component does not override, and components on inactive objects, cost nothing per frame.
TEST_F(SceneTest, SchedulesHoldOnlyTheHooksThatLiveComponentsUse) {
    struct UpdateOnly : Behaviour {
        int updates = 0;
        void update() override { ++updates; }
    };
    struct NoFrameHooks : Behaviour {};
    SceneObject& mover = world.create("Mover");
    SceneObject& deco = world.create("Deco");
    UpdateOnly& u = mover.add<UpdateOnly>();
    deco.add<NoFrameHooks>();
    world.frame(0.02, {});  // one fixed step: every frame hook has been tried once
    world.frame(0.02, {});
    struct Case {
        Hook hook;
        size_t want;
    };
    for (const Case& k : {Case{Hook::Start, 0}, Case{Hook::Early, 0}, Case{Hook::Fixed, 0},
                          Case{Hook::Update, 1}, Case{Hook::Late, 0}})
        EXPECT_EQ(world.scheduled(k.hook), k.want) << static_cast<int>(k.hook);

    mover.setActive(false);
    frame();
    EXPECT_EQ(world.scheduled(Hook::Update), 0u);
    mover.setActive(true);
    frame();
    EXPECT_EQ(world.scheduled(Hook::Update), 1u);
    EXPECT_EQ(u.updates, 3);

    // Only objects with routines are ticked, and only while they have some.
    EXPECT_EQ(world.routineHosts(), 0u);
    u.startRoutine([]() -> Routine { co_await nextFrame(); }());
    EXPECT_EQ(world.routineHosts(), 1u);
    frame();  // the routine ends
    frame();
    EXPECT_EQ(world.routineHosts(), 0u);
    u.startRoutine([]() -> Routine { co_await seconds(10); }());
    frame();
    mover.setActive(false);  // its routines stop with it
    frame();
    EXPECT_EQ(world.routineHosts(), 0u);
}

// `get` answers the first component of the kind asked for, base classes included.
TEST_F(SceneTest, GetFindsTheFirstComponentOfAKindBaseClassesIncluded) {
    struct Shape : Behaviour {};
    struct Circle : Shape {};
    struct Label final : Behaviour {};
    SceneObject& o = world.create("O");
    Circle& circle = o.add<Circle>();
    o.add<Shape>();
    Label& label = o.add<Label>();
    EXPECT_EQ(o.get<Shape>(), &circle);
    EXPECT_EQ(o.get<Circle>(), &circle);
    EXPECT_EQ(o.get<Label>(), &label);
    EXPECT_EQ(o.get<Behaviour>(), &circle);
    EXPECT_EQ(world.create("Empty").get<Shape>(), nullptr);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Components of different kinds are told apart even when the kinds are alike in every other way.
TEST_F(SceneTest, GetTellsApartKindsThatLookAlike) {
    struct Label final : Behaviour {};
    struct Badge final : Behaviour {};
    struct Plain : Behaviour {};
    struct Other : Behaviour {};
    SceneObject& o = world.create("O");
    Label& label = o.add<Label>();
    Plain& plain = o.add<Plain>();
    EXPECT_EQ(o.get<Badge>(), nullptr);
    EXPECT_EQ(o.get<Other>(), nullptr);
    EXPECT_EQ(o.get<Label>(), &label);
    EXPECT_EQ(o.get<Plain>(), &plain);
}

}  // namespace
}  // namespace eng
