#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/time/time.h"

namespace eng {

Routine::Handle RoutineRunner::leafOf(Routine::Handle h) {
    while (h && h.promise().wait == WaitKind::Child && h.promise().child && !h.promise().child.promise().done)
        h = h.promise().child;
    return h;
}

// Turns a relative wait into a deadline: 0.5 seconds begun at time 3 gives 3.5. It must run once
// per wait, since a second call would add the clock again.
void RoutineRunner::anchor(Routine::Handle leaf, const Time& time) {
    auto& p = leaf.promise();
    if (p.wait == WaitKind::Scaled) p.until += time.time();
    if (p.wait == WaitKind::Unscaled) p.until += time.unscaledTime();
}

void RoutineRunner::resume(size_t i, const Time& time) {
    ++depth_;
    Routine::Handle leaf = leafOf(entries_[i].root);
    for (;;) {
        leaf.resume();
        // The vector may have grown while the routine ran; indices stay valid while depth_ > 0.
        if (entries_[i].cancelled) break;
        if (!leaf.promise().done) {
            Routine::Handle deeper = leafOf(leaf);
            if (deeper != leaf) {
                // It began waiting on a child: run the child at once up to its first wait.
                leaf = deeper;
                continue;
            }
            anchor(leaf, time);
            break;
        }
        // The leaf ended: its parent continues in the same frame.
        if (leaf == entries_[i].root) {
            entries_[i].cancelled = true;
            break;
        }
        Routine::Handle parent = Routine::Handle::from_address(leaf.promise().parent.address());
        // The child's frame may be freed as the parent goes on, so no handle to it may stay behind
        // for leafOf to follow.
        parent.promise().wait = WaitKind::None;
        parent.promise().child = {};
        leaf = parent;
    }
    // Holds the frame of the latest resume, not just of the start: a routine that waits for the
    // next frame in frame 7 is ready from frame 8.
    entries_[i].frameStarted = time.frameCount();
    --depth_;
}

void RoutineRunner::cleanup() {
    if (depth_ != 0) return;
    for (auto& e : entries_)
        if (e.cancelled && e.root) e.root.destroy();
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
        entries_.end());
}

// Returns 0 also for an empty Routine and for one cancelled during its first run. The result is
// read before cleanup, which would drop the entry.
RoutineId RoutineRunner::start(Routine r, const Time& time) {
    if (!r.valid()) return 0;
    if (onStart_) onStart_(context_);
    const RoutineId id = nextId_++;
    entries_.push_back(Entry{id, r.release(), false, time.frameCount()});
    resume(entries_.size() - 1, time);
    bool stillRunning = false;
    for (auto& e : entries_)
        if (e.id == id) stillRunning = !e.cancelled;
    cleanup();
    return stillRunning ? id : 0;
}

void RoutineRunner::tick(const Time& time, bool endOfFramePhase) {
    ++depth_;
    // Routines started during this pass wait for the next one: iterate over the count at entry.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].cancelled) continue;
        Routine::Handle leaf = leafOf(entries_[i].root);
        const auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::Scaled:
                ready = !endOfFramePhase && time.time() >= p.until - 1e-9;
                break;
            case WaitKind::Unscaled:
                ready = !endOfFramePhase && time.unscaledTime() >= p.until - 1e-9;
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                ready = !endOfFramePhase && time.frameCount() > entries_[i].frameStarted;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFramePhase;
                break;
            case WaitKind::Child:
                ready = false;
                break;
        }
        if (ready) resume(i, time);
    }
    --depth_;
    cleanup();
}

// A routine may stop itself: its entry is marked, it runs on to its next suspension, and resume
// then leaves it for cleanup.
void RoutineRunner::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.cancelled = true;
    cleanup();
}

void RoutineRunner::stopAll() {
    for (auto& e : entries_) e.cancelled = true;
    cleanup();
}

bool RoutineRunner::running(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id && !e.cancelled; });
}

size_t RoutineRunner::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.cancelled; }));
}

}  // namespace eng
