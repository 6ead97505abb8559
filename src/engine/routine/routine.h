#pragma once
// Resumable routines on C++20 coroutines, owned by a scene object:
//     Routine blink() { co_await seconds(0.5f); icon->setActive(true); co_await nextFrame(); ... }
// A routine runs at once up to its first wait. Deactivating or destroying its object stops it. Waiting on
// another routine (`co_await child()`) runs the child in place and resumes when it ends.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Time;

enum class WaitKind { None, Scaled, Unscaled, NextFrame, EndOfFrame, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  // scaled or unscaled time to resume at
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<> parent;
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().done; }
    Handle release() { return std::exchange(h_, {}); }

    // co_await on a routine runs it as a child of the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.promise().done; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            parent.promise().wait = WaitKind::Child;
            parent.promise().child = child;
            child.promise().parent = parent;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{h_}; }  // the child is kept alive by *this

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Waits set the awaiting routine's wait state; the scheduler reads it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = kind;
        h.promise().until = seconds;  // relative until the scheduler anchors it
        h.promise().child = {};
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter seconds(double s) { return {WaitKind::Scaled, s}; }
inline WaitAwaiter realSeconds(double s) { return {WaitKind::Unscaled, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

using RoutineId = uint64_t;

// The routines of one scene object.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner() { stopAll(); }

    // Runs `r` at once to its first wait, then keeps it. Returns 0 when it already finished.
    RoutineId start(Routine r, const Time& time);
    void stop(RoutineId id);
    void stopAll();
    // Resumes routines whose wait is over. `endOfFrame` selects the end-of-frame phase.
    void tick(const Time& time, bool endOfFramePhase);
    bool running(RoutineId id) const;
    size_t count() const;
    bool empty() const { return entries_.empty(); }
    // Called each time a routine is started (the scene lists objects that have routines to tick).
    void watch(void (*onStart)(void*), void* context) {
        onStart_ = onStart;
        context_ = context;
    }

private:
    struct Entry {
        RoutineId id;
        Routine::Handle root;
        bool cancelled = false;
        uint64_t frameStarted = 0;
    };
    // Resumes the innermost routine of entry `i`; marks it cancelled when the root has finished.
    void resume(size_t i, const Time& time);
    void cleanup();
    void anchor(Routine::Handle leaf, const Time& time);
    static Routine::Handle leafOf(Routine::Handle root);

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;  // >0 while resuming: removal is deferred
    void (*onStart_)(void*) = nullptr;
    void* context_ = nullptr;
};

}  // namespace eng
