// Tweens and sequences: exact ends however the frames fall, easing, loops, kill, and lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "engine/tween/object_tweens.h"

namespace eng {
namespace {

// Drives tweens through a small World by hand-picked frame lengths and checks positions, scales
// and callback counts at chosen moments. A test usually builds a tween on the shared target, hands
// it to world.tweens(), then steps time with frame(), which passes no input events. One test
// instead calls seek() and advance() on the tween directly. Each test gets a fresh fixture, but
// loops inside a test reuse the same target, so they put its transform back before each case.
class TweenTest : public ::testing::Test {
protected:
    MemoryPrefs prefs;
    ManualClock clock;
    // Built from prefs and clock, so it must be declared after them; target in turn needs the
    // world. Members are initialised in declaration order.
    World world{prefs, clock, 5};
    SceneObject& target = world.create("Target");

    void frame(double dt) { world.frame(dt, {}); }
    float x() const { return target.transform().position.x; }
    float scale() const { return target.transform().scale.x; }
};

TEST_F(TweenTest, EndsExactlyOnTargetAtExactlyItsDurationHoweverTheFramesFall) {
    // Every set stays under 1 s until its last frame. Ten additions of 0.1 in doubles give
    // 0.9999999999999999, so a strict comparison of that total with 1 would finish a frame late.
    // The third set goes from about 0.983 s to 1.283 s, so it covers overshooting the end.
    const std::vector<std::vector<double>> frameSets = {
        {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
        {0.05, 0.07, 0.08, 0.3, 0.11, 0.39},
        {1.0 / 60, 1.0 / 60, 0.25, 0.3, 1.0 / 3, 0.1 - 1.0 / 30, 0.3},
        {0.999, 0.001},
    };
    for (const auto& frames : frameSets) {
        // The previous set left the target at -7.5; without this reset the check that x has not
        // arrived yet would fail at once.
        target.transform().position = {3, 0, 0};
        int completions = 0;
        world.tweens().add(tweenMove(target, {-7.5f, 2, 0}, 1.0f))->onComplete([&] { ++completions; });
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            frame(frames[i]);
            ASSERT_EQ(completions, 0) << "early, after frame " << i;
            EXPECT_NE(x(), -7.5f);
        }
        frame(frames.back());
        EXPECT_EQ(completions, 1);
        // Compared exactly, not within a tolerance: the last frame must store the end value
        // itself, not an interpolation close to it.
        EXPECT_EQ(target.transform().position, (Vec3{-7.5f, 2, 0}));
        EXPECT_EQ(world.tweens().count(), 0u);
    }
}

TEST_F(TweenTest, ALongTweenAtSixtyFramesASecondEndsOnItsLastFrame) {
    int completions = 0;
    world.tweens().add(tweenMove(target, {1, 0, 0}, 100))->onComplete([&] { ++completions; });
    // 5999 frames come to about 99.983 s and the next one to 100 s. Rounding errors pile up over
    // 6000 additions, yet must not move the end by a frame either way.
    for (int i = 0; i < 5999; ++i) frame(1.0 / 60);
    EXPECT_EQ(completions, 0);
    frame(1.0 / 60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenLoopingForEverKeepsItsPaceAfterADay) {
    target.transform().position = {0, 0, 0};
    TweenPtr t = tweenMove(target, {10, 0, 0}, 1);
    t->setEase(Ease::Linear).setLoops(-1);
    // 86400 whole loops, so the value starts again from 0. Floats near 86400 are 1/128 s apart: a
    // float clock would turn a 0.1 s step into 0.1015625 s and x into 1.0156, outside the 1e-3
    // tolerance.
    t->seek(86400);
    for (int i = 1; i <= 3; ++i) {
        t->advance(0.1f);
        EXPECT_NEAR(x(), i, 1e-3) << i;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEveryCurveRunsFromZeroToOne) {
    target.transform().position = {0, 0, 0};
    world.tweens().add(tweenMove(target, {100, 0, 0}, 2.0f));
    frame(0.5);
    EXPECT_NEAR(x(), 100 * (1 - 0.75f * 0.75f), 1e-3);  // 1 - (1 - t)^2 at t = 0.25
    frame(0.5);
    EXPECT_NEAR(x(), 75, 1e-3);

    // Walks the enum by number, so it covers only curves whose values lie between Linear and
    // OutElastic, and needs those values to be consecutive.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
        EXPECT_EQ(evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_EQ(evaluate(static_cast<Ease>(e), 1), 1) << e;
        EXPECT_NEAR(evaluate(static_cast<Ease>(e), 0.999f), 1, 0.05) << e;  // no jump at the end
    }
    EXPECT_NEAR(evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6);
    EXPECT_NEAR(evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-6);
    // Halfway falls in the second arc of the bounce: 7.5625 * (0.5 - 6/11)^2 + 0.75 = 0.765625.
    EXPECT_NEAR(evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5);
}

// The dialog pop: 0.2 → 1.2 → 0.9 → 1.0 over 0.2, 0.1 and 0.05 s, then a callback.
TEST_F(TweenTest, DialogPopSequenceLandsOnOneAndCallsBackOnce) {
    // The first two sets land on the step boundaries at 0.2 and 0.3 s; the last crosses all three
    // steps and the callback in a single frame.
    const std::vector<std::vector<double>> frameSets = {
        {0.1, 0.1, 0.1, 0.05},
        {1.0 / 60, 0.2 - 1.0 / 60, 0.03, 0.07, 0.049, 0.001},
        {0.35},
    };
    for (const auto& frames : frameSets) {
        target.transform().scale = {0.2f, 0.2f, 0.2f};
        int called = 0;
        auto seq = std::make_shared<Sequence>();
        seq->append(tweenScale(target, {1.2f, 1.2f, 1.2f}, 0.2f))
            .append(tweenScale(target, {0.9f, 0.9f, 0.9f}, 0.1f))
            .append(tweenScale(target, {1, 1, 1}, 0.05f))
            .appendCallback([&] { ++called; })
            .appendInterval(0.1f);  // the callback falls inside the sequence, not at its end
        EXPECT_FLOAT_EQ(seq->duration(), 0.45f);
        world.tweens().add(seq);
        double at = 0;
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            frame(frames[i]);
            at += frames[i];
            // The summed time is a double with rounding error, so boundaries are matched within
            // 1e-9. Sets that never land on a boundary skip these checks.
            if (std::abs(at - 0.2) < 1e-9) {
                EXPECT_FLOAT_EQ(scale(), 1.2f);
            }
            if (std::abs(at - 0.3) < 1e-9) {
                EXPECT_FLOAT_EQ(scale(), 0.9f);
            }
            ASSERT_EQ(called, 0) << "after " << at << " s";
        }
        frame(frames.back());
        EXPECT_EQ(called, 1);
        EXPECT_EQ(target.transform().scale, (Vec3{1, 1, 1}));
        // Plays out the closing interval, from 0.35 to 0.45 s: the callback must not fire again
        // and the finished sequence must leave the list.
        frame(0.1);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(world.tweens().count(), 0u);
    }
}

TEST_F(TweenTest, JoinRunsBesideTheLastAppendedAndInsertAtItsTime) {
    target.transform().position = {0, 0, 0};
    float fill = 0;
    std::vector<float> callbacksAt;
    auto seq = std::make_shared<Sequence>();
    // The move runs 0 to 0.2 s, the scale 0.2 to 0.6 s and the joined fill 0.2 to 0.3 s. The
    // inserted callback at 0.5 s does not shift what is appended next, so the interval runs 0.6 to
    // 0.85 s.
    seq->append(tweenMove(target, {10, 0, 0}, 0.2f))
        .append(tweenScale(target, {2, 2, 2}, 0.4f))
        .join(tweenFloat([&] { return fill; }, [&](float v) { fill = v; }, 1, 0.1f, target.lifeToken()))
        .insertCallback(0.5f, [&] { callbacksAt.push_back(0.5f); })
        .appendInterval(0.25f)
        .appendCallback([&] { callbacksAt.push_back(0.85f); });
    EXPECT_FLOAT_EQ(seq->duration(), 0.85f);
    world.tweens().add(seq);
    frame(0.2);
    EXPECT_EQ(x(), 10);
    EXPECT_EQ(fill, 0);  // joined to the scale step, not to the move
    frame(0.1);
    EXPECT_EQ(fill, 1);
    EXPECT_GT(scale(), 1);
    EXPECT_LT(scale(), 2);
    frame(0.3);
    EXPECT_EQ(scale(), 2);
    EXPECT_EQ(callbacksAt, std::vector<float>{0.5f});
    // Reaches 0.85 s, the very end of the sequence, where a callback must still fire.
    frame(0.25);
    EXPECT_EQ(callbacksAt, (std::vector<float>{0.5f, 0.85f}));
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        float at1_25;  // value 1.25 s in (0 → 10 over 1 s, linear)
        float end;     // where it rests after all its loops
    };
    // At 1.25 s the second pass is a quarter done: Restart gives 2.5, Yoyo runs back from 10 to
    // 7.5. An even number of Yoyo passes rests at the start, an odd number at the target.
    const Case cases[] = {
        {LoopType::Restart, 2, 2.5f, 10}, {LoopType::Yoyo, 2, 7.5f, 0}, {LoopType::Yoyo, 3, 7.5f, 10}};
    for (const Case& c : cases) {
        target.transform().position = {0, 0, 0};
        int completions = 0;
        world.tweens()
            .add(tweenMove(target, {10, 0, 0}, 1))
            ->setEase(Ease::Linear)
            .setLoops(c.loops, c.type)
            .onComplete([&] { ++completions; });
        frame(1.25);
        EXPECT_NEAR(x(), c.at1_25, 1e-4) << c.loops;
        // Stops 0.01 s short of the last loop's end, so a completion reported after an earlier
        // loop would show up here.
        frame(c.loops - 1.25 - 0.01);
        EXPECT_EQ(completions, 0);
        frame(0.01);
        EXPECT_EQ(completions, 1) << c.loops;
        EXPECT_EQ(x(), c.end) << c.loops;
    }

    // For ever: still running long after, and kill(true) rests it on the target.
    target.transform().position = {0, 0, 0};
    bool done = false;
    TweenPtr forever = world.tweens().add(tweenMove(target, {10, 0, 0}, 1));
    forever->setLoops(-1, LoopType::Yoyo).onComplete([&] { done = true; });
    for (int i = 0; i < 50; ++i) frame(0.37);
    EXPECT_TRUE(forever->alive());
    EXPECT_FALSE(done);
    forever->kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(x(), 10);
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    target.transform().position = {0, 0, 0};
    int completions = 0;
    TweenPtr t = world.tweens().add(tweenMove(target, {10, 0, 0}, 1));
    t->onComplete([&] { ++completions; });
    frame(0.5);
    const float mid = x();
    t->kill();
    frame(0.5);
    EXPECT_EQ(x(), mid);
    EXPECT_EQ(completions, 0);
    t->kill(true);  // already dead: nothing more
    EXPECT_EQ(completions, 0);

    // A sequence killed with completion finishes every step and its callbacks, once.
    int called = 0;
    auto seq = std::make_shared<Sequence>();
    seq->append(tweenMove(target, {20, 0, 0}, 1))
        .append(tweenScale(target, {3, 3, 3}, 1))
        .appendCallback([&] { ++called; });
    world.tweens().add(seq);
    frame(0.1);
    // Only 0.1 s in, the scale step has not begun, yet completing must still bring it to 3.
    seq->kill(true);
    seq->kill(true);
    EXPECT_EQ(x(), 20);
    EXPECT_EQ(scale(), 3);
    EXPECT_EQ(called, 1);
    frame(2);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, ATweenDiesWithItsObjectWithoutCompleting) {
    SceneObject& doomed = world.create("Doomed");
    bool completed = false;
    world.tweens().add(tweenMove(doomed, {10, 0, 0}, 1))->onComplete([&] { completed = true; });
    frame(0.5);
    doomed.destroy();
    frame(0.1);
    // Longer than the 0.5 s the tween had left, so one that outlived its object would complete
    // here.
    frame(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().count(), 0u);

    // A bound sequence goes too, its callback with it.
    SceneObject& dialog = world.create("Dialog");
    bool called = false;
    auto seq = std::make_shared<Sequence>();
    seq->append(tweenScale(dialog, {2, 2, 2}, 0.5f)).appendCallback([&] { called = true; });
    // The callback captures only a local flag, so it is this token that ties the sequence as a
    // whole to the dialog.
    seq->bindTo(dialog.lifeToken());
    world.tweens().add(seq);
    frame(0.1);
    dialog.destroy();
    frame(0.1);
    frame(0.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST_F(TweenTest, DelayAndUnscaledTime) {
    target.transform().position = {0, 0, 0};
    world.time().setTimeScale(0);
    SceneObject& ui = world.create("Ui");
    world.tweens().add(tweenMove(target, {10, 0, 0}, 1))->setEase(Ease::Linear);
    world.tweens().add(tweenMove(ui, {10, 0, 0}, 1))->setEase(Ease::Linear).setUnscaled().setDelay(0.5f);
    // Uses up exactly the delay, which also counts in unscaled time, so the ui tween is still at
    // its start.
    frame(0.5);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(ui.transform().position.x, 0);
    frame(0.25);
    EXPECT_EQ(x(), 0);  // scaled time stands still
    EXPECT_NEAR(ui.transform().position.x, 2.5f, 1e-4);
    // 0.5 + 0.25 + 0.75 = 1.5 s, the delay plus the full duration.
    frame(0.75);
    EXPECT_EQ(ui.transform().position.x, 10);
    world.time().setTimeScale(1);
    // The scaled tween made no progress while the time scale was 0, so it needs its whole second
    // now.
    frame(1);
    EXPECT_EQ(x(), 10);
}

}  // namespace
}  // namespace eng
