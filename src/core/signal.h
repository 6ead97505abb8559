#pragma once
// A multicast notification without arguments or with some: subscribers run in the order they subscribed.
// `subscribe` returns a scoped Subscription that removes itself when reset or destroyed, so a component
// that subscribes when enabled cannot forget to unsubscribe when disabled.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vx {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        if (cancel_) {
            auto c = std::move(cancel_);
            cancel_ = nullptr;
            c();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class Signal {
public:
    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        const uint64_t id = state_->next++;
        state_->slots.push_back({id, std::move(fn), true});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->cancel(id);
        });
    }
    // Calls every subscriber; one that unsubscribes (or subscribes another) meanwhile is safe.
    void operator()(Args... args) const {
        auto copy = state_->slots;
        for (auto& slot : copy) {
            if (!slot.live) continue;
            const Slot* now = state_->find(slot.id);
            if (now && now->live && slot.fn) slot.fn(args...);
        }
    }
    size_t size() const { return state_->slots.size() - state_->dead; }

private:
    struct Slot {
        uint64_t id;
        std::function<void(Args...)> fn;
        bool live;
    };
    // Slots stay in subscription order, so their ids ascend: a subscriber is found by halving. A cancelled
    // slot is only marked, and the list is compacted once half of it is dead: thousands of bullets that
    // subscribe when fired and leave when they hit cost a few steps each, not a walk of the whole list.
    struct State {
        std::vector<Slot> slots;
        uint64_t next = 1;
        size_t dead = 0;

        Slot* find(uint64_t id) {
            auto it = std::lower_bound(slots.begin(), slots.end(), id,
                                       [](const Slot& s, uint64_t v) { return s.id < v; });
            return it != slots.end() && it->id == id ? &*it : nullptr;
        }
        void cancel(uint64_t id) {
            Slot* s = find(id);
            if (!s || !s->live) return;
            s->live = false;
            s->fn = nullptr;
            if (++dead > 16 && dead * 2 > slots.size()) {
                std::erase_if(slots, [](const Slot& x) { return !x.live; });
                dead = 0;
            }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace vx
