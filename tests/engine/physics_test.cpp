// Trigger physics: contact starts told once, the layer matrix, disabled and removed bodies, the grid
// against the all-pairs loop and plain geometry on random scenes, and the scene components over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_driver.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "engine/time/random.h"

namespace eng {
namespace {

using Pair = std::pair<int, int>;  // user ids, smaller first

int idOf(const PhysicsWorld& w, BodyHandle h) {
    return static_cast<int>(reinterpret_cast<intptr_t>(w.user(h)));
}
void* tag(int id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

// The new contacts of one step, as ordered pairs of user ids, in the order they are told.
std::vector<Pair> stepAndTake(PhysicsWorld& w, float dt = 0.02f) {
    w.step(dt);
    std::vector<Pair> out;
    w.deliverEnters([&](BodyHandle a, BodyHandle b) {
        int x = idOf(w, a), y = idOf(w, b);
        out.emplace_back(std::min(x, y), std::max(x, y));
    });
    return out;
}

BodyHandle add(PhysicsWorld& w, int id, Vec2f at, Shape s, Vec2f v = {}, int layer = 0, bool moving = true) {
    BodyDef d;
    d.position = at;
    d.velocity = v;
    d.shape = s;
    d.layer = layer;
    d.moving = moving;
    d.user = tag(id);
    return w.create(d);
}

TEST(PhysicsWorld, ContactStartIsToldOnceAndAgainAfterTheBodiesPart) {
    PhysicsWorld w;
    BodyHandle target = add(w, 1, {0, 0}, Shape::circle(1), {}, 0, false);
    // A bullet coming up through a target: in for several steps, out, then back in.
    BodyHandle b = add(w, 2, {0, -3}, Shape::circle(0.1f), {0, 50});
    std::vector<size_t> enters;
    for (int i = 0; i < 10; ++i) enters.push_back(stepAndTake(w).size());  // y = -2, -1, ... 7
    EXPECT_EQ(enters, (std::vector<size_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(w.touching(b, target));
    w.setVelocity(b, {0, -50});
    std::vector<size_t> back;
    for (int i = 0; i < 8; ++i) back.push_back(stepAndTake(w).size());  // 6, 5, ... -1
    EXPECT_EQ(back, (std::vector<size_t>{0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST(PhysicsWorld, LayerMatrixDecidesWhichLayersMeet) {
    struct Case {
        int a, b;
        bool offBullets;  // bullet (8) and player (9) told not to meet
        bool meets;
    };
    const Case cases[] = {
        {8, 10, true, true}, {10, 8, true, true}, {8, 9, true, false}, {9, 8, true, false},
        {8, 9, false, true}, {8, 8, true, true},  {31, 0, true, true}, {17, 17, true, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        if (c.offBullets) w.layers().set(8, 9, false);
        add(w, 1, {0, 0}, Shape::circle(1), {}, c.a);
        add(w, 2, {0.5f, 0}, Shape::circle(1), {}, c.b);
        EXPECT_EQ(stepAndTake(w).size(), c.meets ? 1u : 0u) << c.a << " with " << c.b;
    }
    LayerMatrix m;
    m.setAll(false);
    m.set(10, 8, true);
    EXPECT_TRUE(m.meets(8, 10));
    EXPECT_FALSE(m.meets(8, 8));
    m.set(40, 8, true);  // out of range: nothing changes, nothing breaks
    EXPECT_FALSE(m.meets(40, 8));
    EXPECT_EQ(m.mask(-1), 0u);
}

TEST(PhysicsWorld, ShapesOverlapOnlyWhenTheyShareArea) {
    struct Case {
        const char* what;
        Shape a;
        Vec2f at;
        Shape b;
        bool overlap;
    };
    const Case cases[] = {
        {"circles apart by exactly their radii", Shape::circle(1), {2, 0}, Shape::circle(1), false},
        {"circles a little closer", Shape::circle(1), {1.99f, 0}, Shape::circle(1), true},
        {"circles diagonal, boxes would touch", Shape::circle(1), {1.5f, 1.5f}, Shape::circle(1), false},
        {"boxes side by side", Shape::box(1, 1), {2, 0}, Shape::box(1, 1), false},
        {"boxes overlapping a corner", Shape::box(1, 1), {1.9f, 1.9f}, Shape::box(1, 1), true},
        {"circle beside a box corner", Shape::circle(1), {1.8f, 1.8f}, Shape::box(1, 1), false},
        {"circle into a box corner", Shape::circle(1), {1.6f, 1.6f}, Shape::box(1, 1), true},
        {"circle into a box side", Shape::circle(0.5f), {1.4f, 0}, Shape::box(1, 1), true},
        {"circle inside a box", Shape::circle(0.1f), {0.2f, 0.3f}, Shape::box(1, 2), true},
        {"circle on a box side exactly", Shape::circle(1), {2, 0}, Shape::box(1, 1), false},
    };
    for (Broadphase bp : {Broadphase::Grid, Broadphase::Naive})
        for (const Case& c : cases) {
            PhysicsWorld w;
            w.setBroadphase(bp);
            add(w, 1, {0, 0}, c.b);
            add(w, 2, c.at, c.a);
            EXPECT_EQ(stepAndTake(w).size(), c.overlap ? 1u : 0u) << c.what;
        }
}

TEST(PhysicsWorld, StaticBodiesNeverMeetEachOtherAndStayPut) {
    PhysicsWorld w;
    BodyHandle wall = add(w, 1, {0, 0}, Shape::box(5, 0.5f), {3, 3}, 0, false);
    add(w, 2, {0, 0}, Shape::box(0.5f, 5), {}, 0, false);
    EXPECT_TRUE(stepAndTake(w).empty());
    EXPECT_EQ(w.position(wall), (Vec2f{0, 0}));
    add(w, 3, {0, 0}, Shape::circle(0.2f));
    EXPECT_EQ(stepAndTake(w), (std::vector<Pair>{{1, 3}, {2, 3}}));
}

TEST(PhysicsWorld, DisabledBodiesMeetNothingAndReEnablingStartsAnewContact) {
    PhysicsWorld w;
    BodyHandle a = add(w, 1, {0, 0}, Shape::circle(1));
    BodyHandle b = add(w, 2, {0, 0}, Shape::circle(1));
    EXPECT_EQ(stepAndTake(w).size(), 1u);
    w.setEnabled(b, false);
    EXPECT_FALSE(w.touching(a, b));
    EXPECT_EQ(w.enabledCount(), 1u);
    EXPECT_TRUE(stepAndTake(w).empty());
    w.setVelocity(b, {100, 0});
    stepAndTake(w);
    EXPECT_EQ(w.position(b), (Vec2f{0, 0})) << "a disabled body does not move";
    // Parked and fetched again between two steps, still overlapping: a new contact.
    w.setEnabled(b, true);
    w.setVelocity(b, {});
    EXPECT_EQ(stepAndTake(w).size(), 1u);
    w.setEnabled(b, false);
    w.setEnabled(b, true);
    EXPECT_EQ(stepAndTake(w).size(), 1u);
    EXPECT_TRUE(w.touching(a, b));
    EXPECT_TRUE(stepAndTake(w).empty());
}

TEST(PhysicsWorld, AQueuedContactIsCurrentUntilEitherBodyLeavesOrStartsAnewLife) {
    // What happens to the two bodies between the step and the notice, and whether they still touch then.
    struct Case {
        const char* what;
        void (*change)(PhysicsWorld&, BodyHandle a, BodyHandle b);
        bool current;
    };
    const Case cases[] = {
        {"nothing", [](PhysicsWorld&, BodyHandle, BodyHandle) {}, true},
        {"the newer disabled", [](PhysicsWorld& w, BodyHandle a, BodyHandle) { w.setEnabled(a, false); },
         false},
        {"the older disabled", [](PhysicsWorld& w, BodyHandle, BodyHandle b) { w.setEnabled(b, false); },
         false},
        {"the newer destroyed", [](PhysicsWorld& w, BodyHandle a, BodyHandle) { w.destroy(a); }, false},
        {"the older parked and fetched again",
         [](PhysicsWorld& w, BodyHandle, BodyHandle b) {
             w.setEnabled(b, false);
             w.setEnabled(b, true);
         },
         false},
        {"moved apart by hand",
         [](PhysicsWorld& w, BodyHandle a, BodyHandle) {
             w.setPosition(a, {50, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsWorld w;
        add(w, 1, {0, 0}, Shape::circle(1), {}, 0, false);
        add(w, 2, {0.5f, 0}, Shape::circle(0.2f));
        w.step(0.02f);
        ASSERT_EQ(w.pendingEnters().size(), 1u);
        const PhysicsWorld::Enter e = w.pendingEnters()[0];
        EXPECT_EQ(idOf(w, e.a), 2) << "the body enabled later comes first";
        c.change(w, e.a, e.b);
        EXPECT_EQ(w.current(e), c.current);
        EXPECT_EQ(w.touching(e.a, e.b), c.current) << "the same answer as the search of the contacts";
        int told = 0;
        w.deliverEnters(PhysicsWorld::EnterNoticeFn([&](const PhysicsWorld::Enter&) { ++told; }));
        EXPECT_EQ(told, c.current ? 1 : 0);
    }
}

TEST(PhysicsWorld, RemovingBodiesDuringNoticesIsSafe) {
    // One bullet overlaps three targets; the first notice returns the bullet, so the others hear nothing.
    PhysicsWorld w;
    BodyHandle bullet = add(w, 0, {0, 0}, Shape::circle(0.1f));
    for (int i = 1; i <= 3; ++i) add(w, i, {0.05f * i, 0}, Shape::circle(1), {}, 0, false);
    std::vector<int> told;
    w.step(0);
    w.deliverEnters([&](BodyHandle a, BodyHandle b) {
        told.push_back(idOf(w, a) + idOf(w, b));
        w.destroy(bullet);
        w.destroy(bullet);                    // twice is harmless
        w.step(1);                            // a step asked for from a notice is ignored
        add(w, 9, {0, 0}, Shape::circle(5));  // created now: waits for the next step
    });
    EXPECT_EQ(told.size(), 1u);
    EXPECT_FALSE(w.alive(bullet));
    // A target removed during a notice: the notice it was due is dropped; its slot is reused safely.
    PhysicsWorld v;
    BodyHandle x = add(v, 1, {0, 0}, Shape::circle(1));
    BodyHandle y = add(v, 2, {0, 0}, Shape::circle(1));
    add(v, 3, {0, 0}, Shape::circle(1));
    v.step(0);
    int calls = 0;
    v.deliverEnters([&](BodyHandle, BodyHandle) {
        ++calls;
        v.destroy(x);
        v.destroy(y);
    });
    EXPECT_EQ(calls, 1);
    BodyHandle z = add(v, 4, {0, 0}, Shape::circle(1));
    EXPECT_FALSE(v.alive(x));
    EXPECT_TRUE(v.alive(z));
    EXPECT_EQ(stepAndTake(v), (std::vector<Pair>{{3, 4}}));
    // A bullet returned and fetched again within one notice is a new body: the contacts of its old life
    // are not told, the next step tells those of the new one.
    PhysicsWorld u;
    BodyHandle shot = add(u, 0, {0, 0}, Shape::circle(0.1f));
    add(u, 1, {0, 0}, Shape::circle(1), {}, 0, false);
    add(u, 2, {0, 0}, Shape::circle(1), {}, 0, false);
    u.step(0);
    calls = 0;
    u.deliverEnters([&](BodyHandle, BodyHandle) {
        ++calls;
        u.setEnabled(shot, false);
        u.setEnabled(shot, true);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stepAndTake(u), (std::vector<Pair>{{0, 1}, {0, 2}}));
}

TEST(PhysicsWorld, FastBodiesMeetWhatTheyOverlapAtTheEndOfTheStep) {
    for (Broadphase bp : {Broadphase::Grid, Broadphase::Naive}) {
        PhysicsWorld w;
        w.setBroadphase(bp);
        w.setCellSize(0.5f);
        add(w, 1, {0, 5}, Shape::circle(0.5f), {}, 0, false);
        add(w, 2, {3, 0}, Shape::circle(0.5f), {}, 0, false);
        add(w, 3, {-5, -5}, Shape::circle(0.01f), {}, 0, false);  // spreads the grid
        // Ten cells a step, landing in the first target; the next step flies wholly past the second.
        add(w, 10, {0, 0}, Shape::circle(0.1f), {0, 250});
        add(w, 11, {3, -4}, Shape::circle(0.1f), {0, 250});
        EXPECT_EQ(stepAndTake(w), (std::vector<Pair>{{1, 10}})) << "no continuous collision: 11 passes 2";
    }
}

TEST(PhysicsWorld, BadNumbersAreSafe) {
    PhysicsWorld w;
    BodyDef d;
    d.position = {NAN, 1};
    d.velocity = {INFINITY, NAN};
    d.shape = Shape::box(-1, NAN);
    d.layer = 99;
    BodyHandle h = w.create(d);
    EXPECT_EQ(w.position(h), (Vec2f{0, 1}));
    EXPECT_EQ(w.velocity(h), (Vec2f{0, 0}));
    EXPECT_EQ(w.layer(h), 0);
    w.setPosition(h, {INFINITY, 0});
    EXPECT_EQ(w.position(h), (Vec2f{0, 1}));
    BodyHandle far = add(w, 2, {1e30f, -1e30f}, Shape::circle(1e30f));
    add(w, 3, {0, 0}, Shape::circle(1));
    w.step(NAN);
    w.step(1e30f);
    w.step(-1);
    EXPECT_TRUE(w.alive(far));
    EXPECT_FALSE(w.alive(BodyHandle{}));
    EXPECT_FALSE(w.alive(BodyHandle{0, 7}));
    w.setVelocity(BodyHandle{55, 1}, {1, 1});  // nothing there: ignored
}

// What plain geometry (in doubles) says of every pair of enabled bodies that may meet: the pairs that
// overlap, and those too close to touching to call in floats.
struct Geometry {
    std::set<Pair> overlap, close;
};

Geometry geometry(const PhysicsWorld& w, const std::vector<BodyHandle>& hs) {
    Geometry g;
    for (size_t i = 0; i < hs.size(); ++i)
        for (size_t j = i + 1; j < hs.size(); ++j) {
            BodyHandle a = hs[i], b = hs[j];
            if (!w.alive(a) || !w.alive(b) || !w.enabled(a) || !w.enabled(b)) continue;
            if (!w.moving(a) && !w.moving(b)) continue;
            if (!w.layers().meets(w.layer(a), w.layer(b))) continue;
            Shape sa = w.shape(a), sb = w.shape(b);
            Vec2f pa = w.position(a), pb = w.position(b);
            const double dx = std::fabs(double(pa.x) - pb.x), dy = std::fabs(double(pa.y) - pb.y);
            double gap;
            if (sa.kind == ShapeKind::Circle && sb.kind == ShapeKind::Circle) {
                gap = std::hypot(dx, dy) - (double(sa.halfX) + sb.halfX);
            } else if (sa.kind == ShapeKind::Box && sb.kind == ShapeKind::Box) {
                gap = std::max(dx - (double(sa.halfX) + sb.halfX), dy - (double(sa.halfY) + sb.halfY));
            } else {
                const Shape& box = sa.kind == ShapeKind::Box ? sa : sb;
                const double r = sa.kind == ShapeKind::Box ? sb.halfX : sa.halfX;
                const double ox = dx - box.halfX, oy = dy - box.halfY;  // outside the box by this much
                gap = (ox <= 0 && oy <= 0) ? std::max(ox, oy) - r
                                           : std::hypot(std::max(ox, 0.0), std::max(oy, 0.0)) - r;
            }
            const Pair p{std::min(idOf(w, a), idOf(w, b)), std::max(idOf(w, a), idOf(w, b))};
            if (std::fabs(gap) < 1e-4)
                g.close.insert(p);
            else if (gap < 0)
                g.overlap.insert(p);
        }
    return g;
}

std::set<Pair> touchingPairs(const PhysicsWorld& w, const std::vector<BodyHandle>& hs) {
    std::set<Pair> out;
    for (size_t i = 0; i < hs.size(); ++i)
        for (size_t j = i + 1; j < hs.size(); ++j)
            if (w.touching(hs[i], hs[j]))
                out.emplace(std::min(idOf(w, hs[i]), idOf(w, hs[j])),
                            std::max(idOf(w, hs[i]), idOf(w, hs[j])));
    return out;
}

// Two worlds fed the same random scene and the same changes, one on the grid and one on the all-pairs
// loop: the same notices in the same order, step after step, and the contacts that plain geometry finds.
TEST(PhysicsWorld, GridFindsExactlyWhatTheAllPairsLoopAndTheGeometryFind) {
    struct Case {
        int bodies;
        float field;  // side of the square they start in
        float cell;
        float speed;  // up to this many units a second (fast ones cross many cells a step)
    };
    const Case cases[] = {
        {0, 10, 1, 10},       {1, 10, 1, 10},   {2, 1, 1, 10},       {12, 3, 1, 5},   {60, 10, 1, 200},
        {200, 10, 0.3f, 400}, {400, 18, 2, 50}, {300, 100, 1, 1000}, {150, 4, 5, 20},
    };
    size_t contacts = 0;
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            Random rnd(seed * 1000 + c.bodies);
            PhysicsWorld grid, naive;
            grid.setCellSize(c.cell);
            naive.setBroadphase(Broadphase::Naive);
            for (int l = 0; l < 6; ++l)  // the same random matrix in both
                for (int m = l; m < 6; ++m) {
                    bool meet = rnd.value() < 0.7f;
                    grid.layers().set(l, m, meet);
                    naive.layers().set(l, m, meet);
                }
            std::vector<BodyHandle> hg, hn;
            int nextId = 0;
            auto make = [&] {
                BodyDef d;
                d.position = {rnd.range(0.f, c.field), rnd.range(0.f, c.field)};
                d.velocity = {rnd.range(-c.speed, c.speed), rnd.range(-c.speed, c.speed)};
                float r = rnd.range(0.02f, 1.5f);
                d.shape = rnd.value() < 0.6f ? Shape::circle(r) : Shape::box(r, rnd.range(0.02f, 2.f));
                d.layer = rnd.range(0, 6);
                d.moving = rnd.value() < 0.8f;
                d.user = tag(nextId++);
                hg.push_back(grid.create(d));
                hn.push_back(naive.create(d));
            };
            for (int i = 0; i < c.bodies; ++i) make();
            std::set<Pair> before;  // touching at the last step
            std::set<int> renewed;  // bodies made or enabled since then: all their contacts are new
            for (int i = 0; i < c.bodies; ++i) renewed.insert(i);
            for (int s = 0; s < 12; ++s) {
                const std::vector<Pair> eg = stepAndTake(grid), en = stepAndTake(naive);
                ASSERT_EQ(eg, en) << c.bodies << " bodies, seed " << seed << ", step " << s;
                const std::set<Pair> touching = touchingPairs(naive, hn);
                ASSERT_EQ(touchingPairs(grid, hg), touching);
                std::set<Pair> fresh;
                for (const Pair& p : touching)
                    if (!before.count(p) || renewed.count(p.first) || renewed.count(p.second))
                        fresh.insert(p);
                EXPECT_EQ(std::set<Pair>(eg.begin(), eg.end()), fresh)
                    << c.bodies << " bodies, seed " << seed << ", step " << s;
                EXPECT_EQ(eg.size(), fresh.size()) << "each contact start told once";
                before = touching;
                renewed.clear();
                const Geometry g = geometry(naive, hn);
                for (const Pair& p : g.overlap)
                    EXPECT_TRUE(touching.count(p)) << "missed " << p.first << "-" << p.second;
                for (const Pair& p : touching)
                    EXPECT_TRUE(g.overlap.count(p) || g.close.count(p))
                        << "apart " << p.first << "-" << p.second;
                contacts += touching.size();
                // Changes between steps, the same in both: disable, enable, remove, turn back; and new
                // bodies.
                for (int k = 0; k < c.bodies / 10 + 1 && !hg.empty(); ++k) {
                    const size_t i = static_cast<size_t>(rnd.range(0, static_cast<int>(hg.size())));
                    const float what = rnd.value();
                    for (auto [w, h] : {std::pair{&grid, hg[i]}, std::pair{&naive, hn[i]}}) {
                        if (what < 0.3f) {
                            if (w->alive(h) && !w->enabled(h)) renewed.insert(idOf(*w, h));
                            w->setEnabled(h, !w->enabled(h));
                        } else if (what < 0.4f)
                            w->destroy(h);
                        else
                            w->setVelocity(h, w->velocity(h) * -1.f);
                    }
                }
                if (rnd.value() < 0.5f) {
                    renewed.insert(nextId);
                    make();
                }
            }
        }
    EXPECT_GT(contacts, 1000u) << "the scenes must actually touch";
}

// --- the scene components ------------------------------------------------------------------------------

// Records what enters the object it sits on, by the other object's name and layer.
class EnterLog : public Behaviour {
public:
    std::vector<std::string>* lines = nullptr;
    std::function<void(Collider&)> onEnter;
    void onTriggerEnter(Collider& other) override {
        lines->push_back(owner().name() + "<" + other.owner().name() + ":" + std::to_string(other.layer()));
        if (onEnter) onEnter(other);
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    MemoryPrefs prefs;
    ManualClock clock;
    std::vector<std::string> logged, entered;
    World world{prefs, clock, 3, [this](LogLevel, std::string_view m) { logged.emplace_back(m); }};
    SceneObject& field = world.create("Field");
    PhysicsDriver& driver = field.add<PhysicsDriver>();

    SceneObject& body(const std::string& name, Vec3 at, float radius, int layer, Vec3 velocity = {},
                      bool moving = true, SceneObject* parent = nullptr) {
        SceneObject& o = world.create(name, parent ? parent : &field);
        o.transform().position = at;
        auto& c = o.add<CircleCollider>();
        c.radius = radius;
        c.setLayer(layer);
        if (moving) o.add<Rigidbody>().setVelocity(velocity);
        o.add<EnterLog>().lines = &entered;
        return o;
    }
    void fixedStep() { world.frame(Time::fixedDeltaTime, {}); }
};

TEST_F(PhysicsScene, BothObjectsHearTheOtherOnceAndPositionsFollowTheBody) {
    SceneObject& virus = body("Virus", {0, 2, 5}, 1, 10, {0, -1, 0});
    SceneObject& bullet = body("Bullet", {0, 0, 5}, 0.1f, 8, {0, 25, 0});
    fixedStep();
    EXPECT_TRUE(entered.empty());
    fixedStep();  // the bullet at 1.0, the virus at 1.96
    // The object whose body came alive later hears first.
    EXPECT_EQ(entered, (std::vector<std::string>{"Bullet<Virus:10", "Virus<Bullet:8"}));
    EXPECT_NEAR(bullet.transform().position.y, 1.0f, 1e-5f);
    EXPECT_NEAR(virus.transform().position.y, 1.96f, 1e-5f);
    EXPECT_FLOAT_EQ(virus.transform().position.z, 5);
    fixedStep();
    EXPECT_EQ(entered.size(), 2u);
    EXPECT_TRUE(virus.get<CircleCollider>()->touching(*bullet.get<CircleCollider>()));
    EXPECT_TRUE(logged.empty());
}

// A component that does not listen for contacts.
class Quiet : public Behaviour {};

TEST_F(PhysicsScene, ComponentsThatDoNotListenArePassedOverAndALeaverSilencesTheRest) {
    // The bullet, fired after the viruses came (so it hears first): a quiet component before two
    // listeners; the first listener will park the virus it meets.
    SceneObject& a = body("VirusA", {0, 0.5f, 0}, 0.5f, 10, {}, false);
    SceneObject& b = body("VirusB", {0, 2.5f, 0}, 0.5f, 10, {}, false);
    SceneObject& bullet = world.create("Bullet", &field);
    bullet.add<Quiet>();
    auto& c = bullet.add<CircleCollider>();
    c.radius = 0.1f;
    bullet.add<Rigidbody>().setVelocity({0, 25, 0});
    std::vector<std::string> second;
    auto& first = bullet.add<EnterLog>();
    first.lines = &entered;
    bullet.add<EnterLog>().lines = &second;
    fixedStep();  // the bullet meets A: both listeners hear it, the quiet one is found not to listen
    EXPECT_EQ(entered, (std::vector<std::string>{"Bullet<VirusA:10", "VirusA<Bullet:0"}));
    EXPECT_EQ(second, (std::vector<std::string>{"Bullet<VirusA:10"}));
    first.onEnter = [](Collider& other) { other.owner().setActive(false); };
    entered.clear();
    second.clear();
    for (int i = 0; i < 4 && entered.empty(); ++i) fixedStep();  // on to B
    EXPECT_EQ(entered, (std::vector<std::string>{"Bullet<VirusB:10"})) << "B was parked: it hears nothing";
    EXPECT_TRUE(second.empty()) << "nor does the bullet's second listener";
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(a.activeSelf());
}

TEST_F(PhysicsScene, StepsAreTheFixedStepTimesTheDriversScale) {
    struct Case {
        float driverScale, worldScale;
        double frame;
        float expectX;  // velocity 10
    };
    const Case cases[] = {
        {1, 1, 0.02, 0.2f},      {0.05f, 1, 0.02, 0.01f}, {0, 1, 0.02, 0}, {1, 1, 0.06, 0.6f},
        {0.05f, 1, 0.08, 0.04f}, {1, 0.5f, 0.04, 0.2f},   {1, 0, 0.5, 0},  {-3, 1, 0.02, 0},
    };
    for (const Case& c : cases) {
        SceneObject& o = body("Mover", {0, 0, 0}, 0.5f, 0, {10, 0, 0});
        driver.setTimeScale(c.driverScale);
        world.time().setTimeScale(c.worldScale);
        world.frame(c.frame, {});
        EXPECT_NEAR(o.transform().position.x, c.expectX, 1e-5f) << c.driverScale << " " << c.frame;
        o.destroy();
        world.time().setTimeScale(1);
        world.frame(0.001, {});
    }
}

TEST_F(PhysicsScene, ParkedObjectsCostNothingAndComeBackWithANewContact) {
    SceneObject& target = body("Target", {0, 0, 0}, 1, 10, {}, false);
    SceneObject& bullet = body("Bullet", {0, 0.5f, 0}, 0.1f, 8);
    EXPECT_EQ(driver.physics().bodyCount(), 2u);
    fixedStep();
    EXPECT_EQ(entered.size(), 2u);
    bullet.setActive(false);  // back in its pool
    EXPECT_EQ(driver.physics().enabledCount(), 1u);
    EXPECT_EQ(driver.physics().bodyCount(), 2u);
    fixedStep();
    bullet.setActive(true);  // fetched again at the same place
    fixedStep();
    EXPECT_EQ(entered.size(), 4u);
    bullet.destroy();
    world.frame(0.001, {});
    EXPECT_EQ(driver.physics().bodyCount(), 1u);
    (void)target;
}

TEST_F(PhysicsScene, ABulletReturnedByItsFirstTargetHitsNoOther) {
    SceneObject& a = body("A", {0, 0, 0}, 1, 10, {}, false);
    body("B", {0.2f, 0, 0}, 1, 10, {}, false);
    SceneObject& bullet = body("Bullet", {0.1f, 0, 0}, 0.1f, 8);
    // Whichever target hears it first sends the bullet back to its pool.
    for (SceneObject* t : {&a, field.find("B")})
        t->get<EnterLog>()->onEnter = [](Collider& other) { other.owner().setActive(false); };
    fixedStep();
    EXPECT_EQ(entered, (std::vector<std::string>{"Bullet<A:10", "A<Bullet:8"}));
    EXPECT_FALSE(bullet.activeSelf());
}

TEST_F(PhysicsScene, MovingAnObjectByHandMovesItsBodyAndScaleSizesIt) {
    SceneObject& wall = world.create("Wall", &field);
    wall.transform().position = {0, -9, 0};
    auto& box = wall.add<BoxCollider>();
    box.size = {10, 1};
    wall.add<EnterLog>().lines = &entered;
    SceneObject& virus = body("Virus", {4, 0, 0}, 0.5f, 10, {0, -1, 0});
    fixedStep();
    EXPECT_TRUE(entered.empty());
    virus.transform().position = {4, -7.9f, 0};  // teleported: the wall's top is at -8.5
    fixedStep();
    EXPECT_TRUE(entered.empty());
    virus.transform().scale = {2, 2, 1};  // radius 1 now
    fixedStep();
    EXPECT_EQ(entered, (std::vector<std::string>{"Virus<Wall:0", "Wall<Virus:10"}));
    // An offset centre under a scaled parent: the body sits at the parent's place + centre × scale.
    SceneObject& holder = world.create("Holder", &field);
    holder.transform().position = {-3, 3, 0};
    holder.transform().scale = {2, 2, 1};
    SceneObject& probe = body("Probe", {0, 0, 0}, 0.25f, 0, {}, false, &holder);
    probe.get<CircleCollider>()->center = {1, 0};
    SceneObject& dot = body("Dot", {-0.6f, 3, 0}, 0.05f, 0);
    fixedStep();
    EXPECT_EQ(entered.back(), "Probe<Dot:0");
    EXPECT_NEAR(dot.transform().position.x, -0.6f, 1e-6f);
}

TEST_F(PhysicsScene, MisplacedCollidersAreToldAboutAndHarmless) {
    SceneObject& lost = world.create("Lost");  // a top-level object with no driver above it
    SceneObject& other = world.create("Other");
    // The driver is found on a top-level object, so these work...
    lost.add<CircleCollider>();
    EXPECT_NE(lost.get<CircleCollider>()->physics(), nullptr);
    // ...but not in a world without one.
    field.destroy();
    world.frame(0.001, {});
    SceneObject& orphan = world.create("Orphan", &other);
    orphan.add<CircleCollider>().setLayer(40);
    orphan.setActive(false);
    orphan.setActive(true);
    EXPECT_EQ(orphan.get<CircleCollider>()->layer(), 0);
    ASSERT_EQ(logged.size(), 2u) << "told once each";
    EXPECT_NE(logged[0].find("Other/Orphan found no physics driver"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("layer 40"), std::string::npos) << logged[1];
    world.frame(0.02, {});
    EXPECT_EQ(lost.get<CircleCollider>()->physics(), nullptr);
}

TEST_F(PhysicsScene, RigidbodyAddedLaterMakesTheColliderMove) {
    SceneObject& o = world.create("Late", &field);
    o.add<CircleCollider>();
    fixedStep();
    o.add<Rigidbody>().setVelocity({0, 5, 0});
    fixedStep();
    EXPECT_NEAR(o.transform().position.y, 0.1f, 1e-6f);
    EXPECT_EQ(o.get<CircleCollider>()->attachedRigidbody(), o.get<Rigidbody>());
}

}  // namespace
}  // namespace eng
