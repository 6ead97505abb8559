// Routines on scene objects: when each kind of wait resumes, nesting, and stopping with the object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"

namespace eng {
namespace {

// Records its own frame hooks into a shared trace, and runs routines handed to it.
class Host : public Behaviour {
public:
    explicit Host(std::vector<std::string>& trace) : trace_(trace) {}
    std::function<void()> onUpdate;
    void update() override {
        trace_.push_back("update");
        // The hook runs after "update" is recorded, so whatever a routine started here traces on
        // its first step comes after that entry and before "late".
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override { trace_.push_back("late"); }

private:
    // Held by reference, so the vector has to outlive every use of the host's hooks.
    std::vector<std::string>& trace_;
};

// Starts a routine each time it is enabled, as windows and tips do.
class StartsOnEnable : public Behaviour {
public:
    explicit StartsOnEnable(std::function<Routine()> make) : make_(std::move(make)) {}
    // The factory is called on each enable because a coroutine runs through only once; a stored
    // Routine could not be started again.
    void onEnable() override { startRoutine(make_()); }

private:
    std::function<Routine()> make_;
};

// Flags when the routine frame that holds it is destroyed (the routine was stopped, not just left).
struct FrameGuard {
    bool* gone;
    // A normal exit from the coroutine body sets the flag too, so tests pair it with a second flag
    // set after the last wait, or use an endless loop, to tell stopping from finishing.
    ~FrameGuard() { *gone = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so trace, prefs and clock exist
    // before world is given them and go only after it.
    std::vector<std::string> trace;
    MemoryPrefs prefs;
    ManualClock clock;
    World world{prefs, clock, 3};
    SceneObject& obj = world.create("Obj");
    Host& host = obj.add<Host>(trace);

    void frame(double dt) { world.frame(dt, {}); }
};

// The text is taken by value and so lives in the coroutine frame, while out must outlive the
// routine. The co_return is what makes this a coroutine although it never waits.
Routine mark(std::vector<std::string>& out, std::string what) {
    out.push_back(what);
    co_return;
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    // State comes in as parameters, not captures: a lambda coroutine's captures stay in the
    // closure object, while its parameters are kept in the coroutine frame across waits.
    auto r = [](std::vector<std::string>& t) -> Routine {
        t.push_back("a");
        co_await nextFrame();
        t.push_back("b");
    };
    const RoutineId id = host.startRoutine(r(trace));
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(obj.routines().running(id));
    // One that never waits is over before startRoutine returns.
    EXPECT_EQ(host.startRoutine(mark(trace, "quick")), 0u);
    EXPECT_EQ(trace.back(), "quick");
    // Only the first routine, still at its wait, is counted; the quick one leaves nothing behind.
    EXPECT_EQ(obj.routines().count(), 1u);
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    struct Case {
        bool real;
        float timeScale;
        int framesOfTenth;  // frames of 0.1 s before it resumes; 0: never within 100 frames
    };
    // At scale 0.5 a 0.1 s frame adds 0.05 s of scaled time, so 0.5 s takes 10 frames. At scale 0
    // scaled time stands still, yet the real wait still ends after 5.
    const Case cases[] = {{false, 1, 5}, {false, 0.5f, 10}, {false, 0, 0}, {true, 1, 5}, {true, 0, 5}};
    for (const Case& c : cases) {
        // A new world for each case keeps the time scale and elapsed time of one from leaking into
        // the next.
        World w{prefs, clock, 1};
        SceneObject& o = w.create("O");
        std::vector<std::string> t;
        Host& h = o.add<Host>(t);
        w.time().setTimeScale(c.timeScale);
        bool done = false;
        auto r = [](bool real, bool& d) -> Routine {
            co_await (real ? realSeconds(0.5) : seconds(0.5));
            d = true;
        };
        h.startRoutine(r(c.real, done));
        int n = 0;
        // The cap ends the case that never resumes; done is then still false, which the check
        // below turns into 0.
        while (!done && n < 100) {
            w.frame(0.1, {});
            ++n;
        }
        EXPECT_EQ(done ? n : 0, c.framesOfTenth) << "real " << c.real << " scale " << c.timeScale;
    }
}

TEST_F(RoutineTest, SecondsResumeOnTheFrameThatReachesTheWaitWithUnevenFrames) {
    bool done = false;
    auto r = [](bool& d) -> Routine {
        co_await seconds(0.3);
        d = true;
    };
    host.startRoutine(r(done));
    for (double dt : {0.05, 0.13, 0.11}) {  // 0.29 s so far
        frame(dt);
        ASSERT_FALSE(done);
    }
    // This brings the sum to 0.30 s, exactly the length of the wait, so reaching it has to be
    // enough without passing it.
    frame(0.01);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameItWasAskedIn) {
    int resumedAt = -1;
    auto r = [](World& w, int& at) -> Routine {
        co_await nextFrame();
        at = static_cast<int>(w.frameIndex());
    };
    host.onUpdate = [&] {
        // Waiting routines resume after update, so one started here is already queued when this
        // frame's pass comes. It must be skipped in frame 2 and resumed in frame 3.
        if (world.frameIndex() == 2) host.startRoutine(r(world, resumedAt));
    };
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(resumedAt, -1);
    frame(0.01);
    EXPECT_EQ(resumedAt, 3);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    auto r = [](std::vector<std::string>& t) -> Routine {
        for (int i = 0; i < 2; ++i) {
            // The second turn asks for the end of frame while already in that pass of frame 1, and
            // must be held until frame 2 instead of resuming again at once.
            co_await endOfFrame();
            t.push_back("endOfFrame");
        }
        // Asked at the end of frame 2, this resumes in frame 3 between update and late update.
        co_await nextFrame();
        t.push_back("next");
    };
    host.onUpdate = [&] {
        if (world.frameIndex() == 1) host.startRoutine(r(trace));
    };
    frame(0.01);
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "late", "endOfFrame",  //
                                               "update", "late", "endOfFrame",  //
                                               "update", "next", "late"}));
}

TEST_F(RoutineTest, EndOfFrameAlsoServesObjectsThatCameAliveDuringTheFrame) {
    int resumedAt = -1;
    auto r = [](World& w, int& at) -> Routine {
        co_await endOfFrame();
        at = static_cast<int>(w.frameIndex());
    };
    host.onUpdate = [&] {
        if (world.frameIndex() == 2)
            world.create("Popup").add<StartsOnEnable>([&] { return r(world, resumedAt); });
    };
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(resumedAt, 2);
}

TEST_F(RoutineTest, AwaitingAChildRunsItInPlaceAndContinuesTheFrameItEnds) {
    struct Steps {
        static Routine leaf(std::vector<std::string>& t) {
            t.push_back("leaf in");
            // The first wait is asked before any frame has run and ends in frame 1, the second in
            // frame 2. From there leaf, middle and top all finish in one go, before "late".
            co_await nextFrame();
            co_await nextFrame();
            t.push_back("leaf out");
        }
        static Routine middle(std::vector<std::string>& t) {
            t.push_back("middle in");
            co_await leaf(t);
            co_await mark(t, "instant child");  // a child that never waits costs no frame
            t.push_back("middle out");
        }
        static Routine top(std::vector<std::string>& t, World& w) {
            co_await middle(t);
            t.push_back("top out at " + std::to_string(w.frameIndex()));
        }
    };
    const RoutineId id = host.startRoutine(Steps::top(trace, world));
    EXPECT_EQ(trace, (std::vector<std::string>{"middle in", "leaf in"}));
    trace.clear();
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(trace, (std::vector<std::string>{"update", "late", "update", "leaf out", "instant child",
                                               "middle out", "top out at 2", "late"}));
    EXPECT_FALSE(obj.routines().running(id));
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItWaitsOn) {
    bool childGone = false, childFinished = false;
    auto child = [](bool& gone, bool& finished) -> Routine {
        FrameGuard g{&gone};
        co_await seconds(10);
        finished = true;
    };
    // The child Routine is a temporary kept in the parent's frame until the await ends, so only
    // the parent's id is needed to stop both.
    auto parent = [&](bool& gone, bool& finished) -> Routine { co_await child(gone, finished); };
    const RoutineId id = host.startRoutine(parent(childGone, childFinished));
    frame(0.1);
    EXPECT_FALSE(childGone);
    host.stopRoutine(id);
    EXPECT_TRUE(childGone);
    EXPECT_FALSE(childFinished);
    EXPECT_EQ(obj.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesForGoodAndAnInactiveObjectStartsNone) {
    bool gone = false;
    int ticks = 0;
    auto r = [](bool& g, int& n) -> Routine {
        FrameGuard guard{&g};
        // The loop has no exit, so the guard can fire only when the frame is destroyed from
        // outside.
        for (;;) {
            co_await nextFrame();
            ++n;
        }
    };
    host.startRoutine(r(gone, ticks));
    frame(0.01);
    EXPECT_EQ(ticks, 1);
    SceneObject& child = obj.createChild("Child");
    Host& childHost = child.add<Host>(trace);
    bool childGone = false;
    int childTicks = 0;
    childHost.startRoutine(r(childGone, childTicks));

    obj.setActive(false);  // the child's routines stop with its parent
    EXPECT_TRUE(gone);
    EXPECT_TRUE(childGone);
    obj.setActive(true);
    frame(0.01);
    frame(0.01);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(childTicks, 0);

    obj.setActive(false);
    bool ran = false;
    auto once = [](bool& flag) -> Routine {
        flag = true;
        co_return;
    };
    // Zero is also what a routine that finishes at once returns, so the flag is needed to show
    // that the body never ran. It shows too that merely creating a Routine runs none of it.
    EXPECT_EQ(host.startRoutine(once(ran)), 0u);
    EXPECT_FALSE(ran);
}

TEST_F(RoutineTest, ARoutineMayDeactivateOrDestroyItsOwnObject) {
    bool afterWait = false, gone = false;
    auto hideSelf = [](SceneObject& o, bool& after, bool& g) -> Routine {
        FrameGuard guard{&g};
        co_await nextFrame();
        // A coroutine may be destroyed only while suspended, so the stop cannot free this frame
        // during the call. The body runs on to its next wait, and the guard must have fired by the
        // end of the same frame.
        o.setActive(false);
        co_await nextFrame();
        after = true;
    };
    host.startRoutine(hideSelf(obj, afterWait, gone));
    frame(0.01);
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_TRUE(gone);
    obj.setActive(true);
    frame(0.01);
    EXPECT_FALSE(afterWait);

    SceneObject& other = world.create("Other");
    Host& h2 = other.add<Host>(trace);
    bool destroyedGone = false, pastDestroy = false;
    auto destroySelf = [](SceneObject& o, bool& past, bool& g) -> Routine {
        FrameGuard guard{&g};
        co_await nextFrame();
        o.destroy();
        co_await nextFrame();
        past = true;
    };
    h2.startRoutine(destroySelf(other, pastDestroy, destroyedGone));
    // The routine destroys its object during this frame and the world no longer finds it
    // afterwards, so other and h2 must not be used from here on.
    frame(0.01);
    EXPECT_TRUE(destroyedGone);
    EXPECT_EQ(world.find("Other"), nullptr);
    frame(0.01);
    EXPECT_FALSE(pastDestroy);
}

TEST_F(RoutineTest, RoutinesStartedByARoutineWaitForTheNextPass) {
    std::vector<int> order;
    // The coroutine reads its captures through the closure held in spawner, so spawner must
    // outlive the routines it makes; depth is a parameter and each frame has its own copy.
    std::function<Routine(int)> spawner = [&](int depth) -> Routine {
        order.push_back(depth);
        co_await nextFrame();
        if (depth < 3)
            for (int i = 0; i < 4; ++i) host.startRoutine(spawner(depth + 1));  // grows the runner mid-pass
        order.push_back(-depth);
    };
    host.startRoutine(spawner(0));
    frame(0.01);
    // The four new routines each record 1 as they start, then the parent records -0, which is 0.
    // Had any resumed in the same pass, 2s would appear as well.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 1, 1, 1, 0}));
    frame(0.01);
    // Each of the four depth 1 routines adds four 2s and one -1, so 20 entries join the first 6.
    EXPECT_EQ(order.size(), 6u + 4 * (4 + 1));
    // Depth 3 starts no more and ends in frame 4, so these frames are more than enough to drain
    // all 85 routines (1 + 4 + 16 + 64).
    for (int i = 0; i < 5; ++i) frame(0.01);
    EXPECT_EQ(obj.routines().count(), 0u);
}

}  // namespace
}  // namespace eng
