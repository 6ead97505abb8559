#pragma once
// The world's schedule of one lifecycle hook: the components (or objects) that take part in it, in tree
// order, kept up to date as they are enabled and disabled instead of being collected from the tree each
// frame. Newcomers wait in a side list and are merged in, in order, when the world refreshes the list at
// the start of a frame; so the main list never changes shape while a frame walks it. Entries that left
// (disabled, started, or found not to use the hook) are dropped at that refresh; entries whose memory
// goes (their object is destroyed) are blanked at once through the slot each entry keeps.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

// Where an entry sits in one list: nowhere, in the main list at `pos`, or among the newcomers at `pos`.
struct ListSlot {
    enum Where : uint8_t { None, Main, Incoming };
    uint32_t pos = 0;
    Where where = None;
};

// T provides, found by argument lookup: `ListSlot& hookSlot(T&, int which)` and
// `bool treeBefore(const T&, const T&)`.
template <class T>
class HookList {
public:
    explicit HookList(int which) : which_(which) {}
    HookList(const HookList&) = delete;
    HookList& operator=(const HookList&) = delete;

    void add(T& t) {
        ListSlot& s = hookSlot(t, which_);
        if (s.where != ListSlot::None) return;
        s = {static_cast<uint32_t>(incoming_.size()), ListSlot::Incoming};
        incoming_.push_back(&t);
    }
    // Blanks the entry of an object about to be freed.
    void remove(T& t) {
        ListSlot& s = hookSlot(t, which_);
        if (s.where == ListSlot::Main) items_[s.pos] = nullptr;
        if (s.where == ListSlot::Incoming) incoming_[s.pos] = nullptr;
        s.where = ListSlot::None;
        stale_ = true;
    }
    // Some entry may no longer belong: look at every one at the next refresh.
    void markStale() { stale_ = true; }
    // Entries moved in the tree: sort the whole list at the next refresh.
    void markUnordered() { unordered_ = true; }

    // Drops the entries `keep` refuses and merges the newcomers in, in tree order.
    template <class Keep>
    void refresh(Keep keep) {
        if (!stale_ && !unordered_ && incoming_.empty()) return;
        auto kept = [&](T* t) {
            if (!t) return false;
            if (keep(*t)) return true;
            hookSlot(*t, which_).where = ListSlot::None;
            return false;
        };
        auto before = [](const T* a, const T* b) { return treeBefore(*a, *b); };
        size_t n = 0;
        for (T* t : incoming_)
            if (kept(t)) incoming_[n++] = t;
        incoming_.resize(n);
        std::sort(incoming_.begin(), incoming_.end(), before);
        merged_.clear();
        merged_.reserve(items_.size() + incoming_.size());
        if (unordered_) {
            for (T* t : items_)
                if (kept(t)) merged_.push_back(t);
            merged_.insert(merged_.end(), incoming_.begin(), incoming_.end());
            std::sort(merged_.begin(), merged_.end(), before);
            for (size_t i = 0; i < merged_.size(); ++i)
                hookSlot(*merged_[i], which_) = {static_cast<uint32_t>(i), ListSlot::Main};
        } else {
            // Each entry's slot is set as it goes in: one visit of each component, not two.
            auto push = [this](T* t) {
                hookSlot(*t, which_) = {static_cast<uint32_t>(merged_.size()), ListSlot::Main};
                merged_.push_back(t);
            };
            auto b = incoming_.begin();
            for (T* t : items_) {
                if (!kept(t)) continue;
                while (b != incoming_.end() && before(*b, t)) push(*b++);
                push(t);
            }
            while (b != incoming_.end()) push(*b++);
        }
        items_.swap(merged_);
        incoming_.clear();
        stale_ = unordered_ = false;
    }

    // The main list (entries may be blank).
    const std::vector<T*>& items() const { return items_; }
    // Entries in either part, blanks included.
    size_t size() const { return items_.size() + incoming_.size(); }

private:
    int which_;
    std::vector<T*> items_, incoming_, merged_;
    bool stale_ = false, unordered_ = false;
};

}  // namespace eng
