#pragma once
// Tweens: a value moved from where it is to a target over a duration, along an easing curve; sequences
// of tweens, intervals and callbacks; loops. Every tween seeks by its elapsed time, so it ends exactly on
// its target at exactly its duration, however the frames fall. A tween bound to a scene object dies with it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    // `capture` is called when the tween first starts (it reads the "from" value); `apply` gets the eased
    // progress 0..1.
    Tween(float duration, std::function<void()> capture, std::function<void(float)> apply);
    virtual ~Tween() = default;

    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& setDelay(float d) {
        delay_ = d;
        return *this;
    }
    Tween& setLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    Tween& onComplete(std::function<void()> cb) {
        onComplete_ = std::move(cb);
        return *this;
    }
    Tween& setUnscaled(bool u = true) {
        unscaled_ = u;
        return *this;
    }
    // Dies, without completing, when `life` expires (the scene object it moves is gone).
    Tween& bindTo(std::weak_ptr<void> life) {
        life_ = std::move(life);
        bound_ = true;
        return *this;
    }

    void kill(bool complete = false);
    bool alive() const { return !killed_; }
    bool isComplete() const { return completed_; }
    bool unscaled() const { return unscaled_; }
    // One loop's length (a sequence: the end of its last item).
    virtual float duration() const { return duration_; }

    // Moves the tween to `elapsed` seconds since it began (delay included). Returns false once finished.
    bool seek(float elapsed) { return seekTo(elapsed); }
    bool advance(float dt) { return seekTo(elapsed_ + dt); }
    bool expired() const { return bound_ && life_.expired(); }

protected:
    Tween() = default;
    virtual void start();
    virtual void applyAt(float localTime, bool reversed);  // localTime within one loop
    float duration_ = 0;
    std::function<void()> capture_;
    std::function<void(float)> apply_;

    // Frame times and durations are floats: an end this close counts as reached, so that frames adding up
    // to the duration finish the tween on that frame and not one frame later.
    static constexpr double kEndSlack = 1e-5;

private:
    bool seekTo(double elapsed);
    Ease ease_ = Ease::OutQuad;
    float delay_ = 0;
    double elapsed_ = 0;  // summed in double: a float sum drifts by a frame over a long tween
    int loops_ = 1;       // -1: for ever
    LoopType loopType_ = LoopType::Restart;
    bool started_ = false, killed_ = false, completed_ = false, unscaled_ = false, bound_ = false;
    std::function<void()> onComplete_;
    std::weak_ptr<void> life_;
    friend class Sequence;
};

using TweenPtr = std::shared_ptr<Tween>;

// Items placed on a time line: append (after everything so far), join (with the last appended), insert
// (at a time), interval, callback.
class Sequence final : public Tween {
public:
    Sequence() = default;
    Sequence& append(TweenPtr t);
    Sequence& join(TweenPtr t);
    Sequence& insert(float at, TweenPtr t);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> cb);
    Sequence& insertCallback(float at, std::function<void()> cb);
    float duration() const override { return end_; }

protected:
    void start() override;
    void applyAt(float localTime, bool reversed) override;

private:
    struct Item {
        float at = 0;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items_;
    float end_ = 0, lastAppendAt_ = 0, lastTime_ = -1;
};

// Runs every live tween each frame (scaled or unscaled time).
class TweenRunner {
public:
    TweenPtr add(TweenPtr t);
    void update(float scaledDt, float unscaledDt);
    size_t count() const { return tweens_.size(); }
    void killAll();

private:
    std::vector<TweenPtr> tweens_;
};

}  // namespace eng
