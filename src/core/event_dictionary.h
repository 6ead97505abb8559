#pragma once
// Callbacks by key: the rewarded-video layer publishes each result under its EventCode and the dialog that
// asked for the video receives it. A dialog subscribes when it is shown and unsubscribes when it hides.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vx {

// Results of rewarded videos; the numbers match the ad placements of the same names.
enum class EventCode : int {
    Revive = 1,
    AirDropFree = 2,
    FastBuyFreeUp = 3,
    ShopBuyForVedio = 4,
    AddSpeedEaring = 5,
    OffLineDouble = 6,
    LoginSignIn = 7,
    LucyWheel = 8,
    SuccessReceiveMore = 9,
    FreeTryHightPlane = 10,
    UnLocakPlaneDouble = 11,
    DrawCard = 12,
    OpenAllCard = 13,
};

// A callback with an identity. std::function cannot be compared, so a subscriber makes its Callback once
// and hands the same value (or a copy: copies share the identity) to both register and remove.
template <class... Args>
class Callback {
public:
    Callback() = default;
    template <class F>
    requires std::is_invocable_r_v<void, F&, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Callback>)explicit Callback(F&& fn) {
        std::function<void(Args...)> f(std::forward<F>(fn));
        if (f) fn_ = std::make_shared<const std::function<void(Args...)>>(std::move(f));
    }

    // An absent callback: default-made, or made from an empty function.
    explicit operator bool() const { return fn_ != nullptr; }
    void operator()(Args... args) const {
        if (fn_) (*fn_)(std::forward<Args>(args)...);
    }
    // Same identity: made by the same construction. Two absent callbacks are not the same.
    bool sameAs(const Callback& other) const { return fn_ && fn_ == other.fn_; }

private:
    std::shared_ptr<const std::function<void(Args...)>> fn_;
};

namespace detail {

// The dictionary shared by both forms: per key, the subscribers in the order they subscribed.
template <class K, class Cb>
class EventTable {
public:
    bool HasEvent(const K& key) const { return mBuffer.count(key) != 0; }
    size_t SubscriberCount(const K& key) const {
        auto it = mBuffer.find(key);
        return it == mBuffer.end() ? 0 : it->second.size();
    }

protected:
    void add(const K& key, const Cb& cb) { mBuffer[key].push_back(cb); }

    void remove(const K& key, const Cb& cb) {
        auto it = mBuffer.find(key);
        if (it == mBuffer.end()) return;
        auto& list = it->second;
        for (size_t i = list.size(); i > 0; --i) {
            if (list[i - 1].sameAs(cb)) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
                break;
            }
        }
        if (list.empty()) mBuffer.erase(it);
    }

    // A copy of a key's subscribers, so that a callback may subscribe or unsubscribe while they run; the
    // change applies from the next call.
    std::vector<Cb> snapshot(const K& key) const {
        auto it = mBuffer.find(key);
        return it == mBuffer.end() ? std::vector<Cb>{} : it->second;
    }

    std::map<K, std::vector<Cb>> mBuffer;
};

}  // namespace detail

// Key K, callbacks taking one P.
template <class K, class P = void>
class EventDictionary : public detail::EventTable<K, Callback<P>> {
    using Base = detail::EventTable<K, Callback<P>>;

public:
    using CallbackType = Callback<P>;

    static std::shared_ptr<EventDictionary> Create() { return std::make_shared<EventDictionary>(); }

    // An absent callback is ignored.
    void RegistEvent(const K& key, const CallbackType& cb) {
        if (cb) this->add(key, cb);
    }
    // Removes the last-added occurrence of cb; a key left without subscribers disappears.
    void RemoveEvent(const K& key, const CallbackType& cb) { this->remove(key, cb); }
    void Execute(const K& key, P p) const {
        for (const auto& cb : this->snapshot(key)) cb(p);
    }
    // The key's subscribers are taken off before they run, so each runs once.
    void ExecuteAndRemove(const K& key, P p) {
        auto it = this->mBuffer.find(key);
        if (it == this->mBuffer.end()) return;
        std::vector<CallbackType> list = std::move(it->second);
        this->mBuffer.erase(it);
        for (const auto& cb : list) cb(p);
    }
    // Exactly this callback for the key, replacing every subscriber (an absent one just clears the key).
    void RegistEventSingle(const K& key, const CallbackType& cb) {
        this->mBuffer.erase(key);
        if (cb) this->add(key, cb);
    }
    void Clear(const K& key) { this->mBuffer.erase(key); }
    void Clear() { this->mBuffer.clear(); }
};

// Key K, callbacks without argument: create, register, remove and execute only.
template <class K>
class EventDictionary<K, void> : public detail::EventTable<K, Callback<>> {
public:
    using CallbackType = Callback<>;

    static std::shared_ptr<EventDictionary> Create() { return std::make_shared<EventDictionary>(); }

    // Unlike the one-argument form an absent callback is kept: the key gets an entry that runs nothing.
    void RegistEvent(const K& key, const CallbackType& cb) { this->add(key, cb); }
    void RemoveEvent(const K& key, const CallbackType& cb) { this->remove(key, cb); }
    void Execute(const K& key) const {
        for (const auto& cb : this->snapshot(key)) cb();
    }
};

// A subscription for the lifetime of a scope (a dialog while it is shown): registers on creation and
// removes on destruction. It holds the bus weakly, so a bus that is gone first is no harm.
template <class K, class P = void>
class ScopedEvent {
public:
    using Bus = EventDictionary<K, P>;
    ScopedEvent() = default;
    ScopedEvent(const std::shared_ptr<Bus>& bus, K key, typename Bus::CallbackType cb)
        : bus_(bus), key_(std::move(key)), cb_(std::move(cb)) {
        if (bus) bus->RegistEvent(key_, cb_);
    }
    ~ScopedEvent() { reset(); }
    ScopedEvent(const ScopedEvent&) = delete;
    ScopedEvent& operator=(const ScopedEvent&) = delete;
    ScopedEvent(ScopedEvent&& o) noexcept
        : bus_(std::move(o.bus_)), key_(std::move(o.key_)), cb_(std::move(o.cb_)) {
        o.bus_.reset();
    }
    ScopedEvent& operator=(ScopedEvent&& o) noexcept {
        if (this != &o) {
            reset();
            bus_ = std::move(o.bus_);
            key_ = std::move(o.key_);
            cb_ = std::move(o.cb_);
            o.bus_.reset();
        }
        return *this;
    }
    // Unsubscribes now (idempotent).
    void reset() {
        if (auto bus = bus_.lock()) bus->RemoveEvent(key_, cb_);
        bus_.reset();
    }

private:
    std::weak_ptr<Bus> bus_;
    K key_{};
    typename Bus::CallbackType cb_;
};

}  // namespace vx
