#pragma once
// A multicast notification without arguments or with some: subscribers run in the order they subscribed.
// `subscribe` returns a scoped Subscription that removes itself when reset or destroyed, so a component
// that subscribes when enabled cannot forget to unsubscribe when disabled.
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
        state_->slots.push_back({id, std::move(fn)});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                for (auto it = s->slots.begin(); it != s->slots.end(); ++it)
                    if (it->id == id) {
                        s->slots.erase(it);
                        break;
                    }
            }
        });
    }
    // Calls every subscriber; one that unsubscribes (or subscribes another) meanwhile is safe.
    void operator()(Args... args) const {
        auto copy = state_->slots;
        for (auto& slot : copy) {
            bool still = false;
            for (auto& s : state_->slots)
                if (s.id == slot.id) still = true;
            if (still && slot.fn) slot.fn(args...);
        }
    }
    size_t size() const { return state_->slots.size(); }

private:
    struct Slot {
        uint64_t id;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::vector<Slot> slots;
        uint64_t next = 1;
    };
    std::shared_ptr<State> state_;
};

}  // namespace vx
