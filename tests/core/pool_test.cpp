#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/object_pool.h"

namespace vx {
namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        s->world().addTemplate("Spark", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
            eng::SceneObject& o = w.create("Spark", parent);
            o.transform().scale = {2, 2, 2};
            return o;
        });
    }
    std::unique_ptr<GameSession> s = GameSession::forTests();
    ObjectPool& pool() { return ObjectPool::Instance(); }
};

TEST_F(PoolTest, InitTemplatesFillsUpButNeverRemoves) {
    eng::SceneObject& root = s->world().create("Root");
    pool().InitTemplates("Spark", 12, &root);
    EXPECT_EQ(pool().queued("Spark"), 12u);
    // The count is a level to fill up to, not a number to add: with 12 queued, asking for 10
    // neither adds ten nor trims two.
    pool().InitTemplates("Spark", 10, &root);
    EXPECT_EQ(pool().queued("Spark"), 12u);
    EXPECT_EQ(root.children().size(), 12u);
    EXPECT_FALSE(root.children()[0]->activeSelf());
}

TEST_F(PoolTest, FetchFromEmptyQueueMakesOneAtThePlaceWithTheTemplateScale) {
    eng::SceneObject* o = pool().FetchObject("Spark", {5, 6, 0}, {0, 0, 90});
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->worldPosition(), (eng::Vec3{5, 6, 0}));
    EXPECT_EQ(o->transform().scale, (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(o->get<PoolObject>()->templateName, "Spark");
}

TEST_F(PoolTest, OneMadeWhenTheQueueRunsDryJoinsThoseMadeReadyUnlessTheirPlaceIsGone) {
    eng::SceneObject& root = s->world().create("Field");
    // The offset tells world from local coordinates: were {5, 6, 0} below taken as local to this
    // parent, the instance would land at x = 15.
    root.transform().position = {10, 0, 0};
    pool().InitTemplates("Spark", 1, &root);
    // Takes the only queued instance, so the next fetch has to make one and pick a parent for it.
    pool().FetchObject("Spark");
    eng::SceneObject* extra = pool().FetchObject("Spark", {5, 6, 0}, {});
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->parent(), &root);
    EXPECT_EQ(extra->worldPosition(), (eng::Vec3{5, 6, 0}));
    root.destroy();
    s->advance(0.1);
    eng::SceneObject* top = pool().FetchObject("Spark");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->parent(), &s->world().root());
}

TEST_F(PoolTest, ReturnQueuesOnceAndUnknownTemplatesAreDestroyed) {
    pool().InitTemplates("Spark", 1, nullptr);
    eng::SceneObject* o = pool().FetchObject("Spark");
    // Spoils the scale on purpose; the fetch after the return must hand the object out with the
    // template's 2 again, not the last user's 9.
    o->transform().scale = {9, 9, 9};
    EXPECT_TRUE(pool().ReturnObject(o->get<PoolObject>()));
    // A second return of a parked object still answers true but adds no entry; two entries would
    // give the same object to two callers.
    EXPECT_TRUE(pool().ReturnObject(o->get<PoolObject>()));
    EXPECT_EQ(pool().queued("Spark"), 1u);
    EXPECT_EQ(pool().FetchObject("Spark"), o);
    EXPECT_EQ(o->transform().scale, (eng::Vec3{2, 2, 2}));

    eng::SceneObject& stray = s->world().create("Stray");
    auto& p = stray.add<PoolObject>();
    // No queue has this name, so the return answers false and destroys the object; a caller must
    // not go on using it.
    p.templateName = "NoSuchQueue";
    EXPECT_FALSE(pool().ReturnObject(&p));
    EXPECT_TRUE(stray.destroyed());
}

TEST_F(PoolTest, TimedEffectReturnsOnTheFirstFrameAfterItsTime) {
    pool().InitTemplates("Spark", 0, nullptr);
    eng::SceneObject* o = pool().FetchObject("Spark");
    auto& r = o->add<RecyclingByTimer>();
    r.dieTime = 0.5f;
    s->advance(0.5);  // 0.5 s counted, not yet seen
    // The check comes after both short frames, so it does not pin down which of the two sent the
    // object back.
    s->advance(1.0 / 60);
    s->advance(1.0 / 60);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(pool().queued("Spark"), 1u);
}

TEST_F(PoolTest, QueuedInstancesLostWithTheSceneAreNotHandedOut) {
    eng::SceneObject& root = s->world().create("Root");
    pool().InitTemplates("Spark", 2, &root);
    s->world().loadScene(nullptr);
    eng::SceneObject* o = pool().FetchObject("Spark");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeSelf());
    // Both stale entries are gone as well: a count above 0 would mean an instance of the old scene
    // still waits to be fetched.
    EXPECT_EQ(pool().queued("Spark"), 0u);
}

// Counts its updates, as a bullet's mover would run.
class Ticks final : public eng::Behaviour {
public:
    int updates = 0;
    void update() override { ++updates; }
};

TEST_F(PoolTest, ParkedInstancesAreInNoScheduleAndCostNothing) {
    s->world().addTemplate("Bullet", [](eng::World& w, eng::SceneObject* parent) -> eng::SceneObject& {
        eng::SceneObject& o = w.create("Bullet", parent);
        o.add<Ticks>();
        return o;
    });
    auto frame = [&] { s->frame(1.0 / 60); };
    frame();
    // Taken after one frame has run, so that whatever joins the schedule on the first frame is
    // already in the baseline.
    const size_t before = s->world().scheduled(eng::Hook::Update);
    eng::SceneObject& root = s->world().create("Root");
    pool().InitTemplates("Bullet", 200, &root);
    frame();
    EXPECT_EQ(s->world().scheduled(eng::Hook::Update), before);

    eng::SceneObject* shot = pool().FetchObject("Bullet");
    frame();
    frame();
    EXPECT_EQ(shot->get<Ticks>()->updates, 2);
    EXPECT_EQ(s->world().scheduled(eng::Hook::Update), before + 1);
    shot->get<PoolObject>()->Return();
    frame();
    frame();
    EXPECT_EQ(s->world().scheduled(eng::Hook::Update), before);
    // Only the fetched one ever ran, and only while it was out.
    int updates = 0;
    // The returned bullet is among these children, so the sum of 2 is its own two frames and the
    // others add 0.
    for (auto& c : root.children()) updates += c->get<Ticks>()->updates;
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(pool().queued("Bullet"), 200u);
}

}  // namespace
}  // namespace vx
