// One physics step of a crowded battle: 300 viruses (circles of radius 0.5 to 1.5, drifting down) and
// 2,000 small bullets (flying up fast) in a field of 10 x 18 units, bullets meeting viruses only. The
// same scene three ways: our uniform grid, our all-pairs loop, and a Box2D world of sensor fixtures.
// Whatever leaves the field comes back on the other side (bullets that leave the top at the bottom,
// viruses that leave the bottom at the top), as pooled objects would, so every step sees the same crowd.
// Aims: the grid at least 2.5 times faster than the all-pairs loop and at least 100 times faster than Box2D.
// "enters" counts the new contacts a step finds (the three should roughly agree; Box2D's differ a little by
// its own rounding).
#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/physics/physics_world.h"

#if VX_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

constexpr float kHalfW = 5, kHalfH = 9;
constexpr int kViruses = 300, kBullets = 2000;
constexpr int kBulletLayer = 8, kVirusLayer = 10;
constexpr float kDt = 0.02f;
constexpr int kWarmSteps = 50;  // until the crowd is spread along the bullets' paths

struct Thing {
    float x, y, vx, vy, r;
    int layer;
};

std::vector<Thing> battleScene() {
    std::mt19937 rng(2026);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    std::vector<Thing> out;
    for (int i = 0; i < kViruses; ++i)
        out.push_back({uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH), uni(-0.3f, 0.3f), -uni(0.5f, 1.5f),
                       uni(0.5f, 1.5f), kVirusLayer});
    for (int i = 0; i < kBullets; ++i)
        out.push_back(
            {uni(-kHalfW, kHalfW), uni(-kHalfH, kHalfH), uni(-1, 1), uni(15, 25), 0.12f, kBulletLayer});
    return out;
}

// Brings a thing that left the field back in on the other side; false if it was still inside.
bool wrapped(float& x, float& y) {
    bool moved = false;
    for (auto [v, half] : {std::pair{&x, kHalfW}, std::pair{&y, kHalfH}}) {
        if (*v > half) {
            *v -= 2 * half;
            moved = true;
        } else if (*v < -half) {
            *v += 2 * half;
            moved = true;
        }
    }
    return moved;
}

void runOurs(benchmark::State& state, eng::Broadphase bp) {
    eng::PhysicsWorld w;
    w.setBroadphase(bp);
    w.layers().setAll(false);
    w.layers().set(kBulletLayer, kVirusLayer, true);
    std::vector<eng::BodyHandle> bodies;
    for (const Thing& t : battleScene()) {
        eng::BodyDef d;
        d.position = {t.x, t.y};
        d.velocity = {t.vx, t.vy};
        d.shape = eng::Shape::circle(t.r);
        d.layer = t.layer;
        bodies.push_back(w.create(d));
    }
    long enters = 0;
    auto count = [&enters](eng::BodyHandle, eng::BodyHandle) { ++enters; };
    auto oneStep = [&] {
        for (eng::BodyHandle h : bodies) {
            eng::Vec2f p = w.position(h);
            if (wrapped(p.x, p.y)) w.setPosition(h, p);
        }
        w.step(kDt);
        w.deliverEnters(count);
    };
    for (int i = 0; i < kWarmSteps; ++i) oneStep();
    enters = 0;
    for (auto _ : state) oneStep();
    state.counters["enters"] =
        benchmark::Counter(static_cast<double>(enters), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(w.contactCount());
}

void TriggersGrid(benchmark::State& state) { runOurs(state, eng::Broadphase::Grid); }
void TriggersNaive(benchmark::State& state) { runOurs(state, eng::Broadphase::Naive); }

#if VX_HAVE_BOX2D
class CountBegins final : public b2ContactListener {
public:
    long begins = 0;
    void BeginContact(b2Contact*) override { ++begins; }
};

void TriggersBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    CountBegins listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    for (const Thing& t : battleScene()) {
        // Dynamic: Box2D makes no contacts between two kinematic bodies. Sensors: no pushing, as ours.
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(t.x, t.y);
        bd.linearVelocity.Set(t.vx, t.vy);
        bd.gravityScale = 0;
        bd.fixedRotation = true;
        b2Body* b = world.CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = t.r;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.isSensor = true;
        fd.filter.categoryBits = static_cast<uint16>(t.layer == kBulletLayer ? 1 : 2);
        fd.filter.maskBits = static_cast<uint16>(t.layer == kBulletLayer ? 2 : 1);
        b->CreateFixture(&fd);
        bodies.push_back(b);
    }
    auto oneStep = [&] {
        for (b2Body* b : bodies) {
            b2Vec2 p = b->GetPosition();
            if (wrapped(p.x, p.y)) b->SetTransform(p, 0);
        }
        world.Step(kDt, 8, 3);
    };
    for (int i = 0; i < kWarmSteps; ++i) oneStep();
    listener.begins = 0;
    for (auto _ : state) oneStep();
    state.counters["enters"] =
        benchmark::Counter(static_cast<double>(listener.begins), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(world.GetContactCount());
}
#else
void TriggersBox2D(benchmark::State& state) { state.SkipWithError("built without Box2D (libbox2d-dev)"); }
#endif

}  // namespace

BENCHMARK(TriggersGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggersNaive)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggersBox2D)->Unit(benchmark::kMicrosecond);
