#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

namespace eng {

Tween::Tween(float duration, std::function<void()> capture, std::function<void(float)> apply)
    : duration_(duration < 0 ? 0 : duration), capture_(std::move(capture)), apply_(std::move(apply)) {}

void Tween::start() {
    if (capture_) capture_();
}

void Tween::applyAt(float localTime, bool reversed) {
    float d = duration();
    // A tween of no length counts as being at its end, which also avoids dividing by zero.
    float t = d <= 0 ? 1.f : std::clamp(localTime / d, 0.f, 1.f);
    if (reversed) t = 1 - t;
    if (apply_) apply_(evaluate(ease_, t));
}

void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && !completed_) {
        if (!started_) {
            started_ = true;
            start();
        }
        // An endless tween completes as if it had one loop. An even number of Yoyo loops ends back
        // at the start value.
        const int loops = loops_ < 0 ? 1 : loops_;
        applyAt(duration(), loopType_ == LoopType::Yoyo && loops % 2 == 0);
        // Set before the callback, so that a kill(true) made inside it cannot complete the tween
        // twice.
        completed_ = true;
        if (onComplete_) onComplete_();
    }
    killed_ = true;
}

bool Tween::seekTo(double elapsed) {
    if (killed_) return false;
    if (expired()) {
        killed_ = true;
        return false;
    }
    elapsed_ = elapsed;
    const double t = elapsed - delay_;
    if (t < 0) return true;
    if (!started_) {
        started_ = true;
        start();
        if (killed_) return false;
    }
    const float d = duration();
    if (loops_ >= 0) {
        const double total = static_cast<double>(d) * loops_;
        // The slack grows with totals above one second: 100 s counts as reached 0.001 s early.
        // Zero loops give a total of 0 and finish at once.
        if (t >= total - kEndSlack * std::max(1.0, total) || d <= 0) {
            const int lastLoop = std::max(loops_, 1) - 1;
            applyAt(d, loopType_ == LoopType::Yoyo && lastLoop % 2 == 1);
            completed_ = true;
            killed_ = true;
            if (onComplete_) onComplete_();
            return false;
        }
    }
    // An endless tween of no length stays alive but applies nothing, as the division below needs a
    // positive length.
    if (d <= 0) return true;
    // With d = 0.5 and t = 1.25 this is loop 2 with 0.25 s into it; Yoyo plays odd loops
    // backwards.
    const int loop = static_cast<int>(std::floor(t / d));
    const auto local = static_cast<float>(t - static_cast<double>(loop) * d);
    applyAt(local, loopType_ == LoopType::Yoyo && loop % 2 == 1);
    return true;
}

Sequence& Sequence::append(TweenPtr t) {
    // Remembers where this item starts, so that join can share it: after appending 1 s and then 2
    // s, a joined tween starts at 1.
    lastAppendAt_ = end_;
    return insert(end_, std::move(t));
}

Sequence& Sequence::join(TweenPtr t) { return insert(lastAppendAt_, std::move(t)); }

Sequence& Sequence::insert(float at, TweenPtr t) {
    if (!t) return *this;
    end_ = std::max(end_, at + t->delay_ + t->duration());
    items_.push_back(Item{at, std::move(t), {}, false});
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    end_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> cb) { return insertCallback(end_, std::move(cb)); }

Sequence& Sequence::insertCallback(float at, std::function<void()> cb) {
    items_.push_back(Item{at, nullptr, std::move(cb), false});
    end_ = std::max(end_, at);
    return *this;
}

// -1 lies below the first time applied, so a fresh start is not taken for a new loop.
void Sequence::start() { lastTime_ = -1; }

void Sequence::applyAt(float localTime, bool reversed) {
    float t = reversed ? end_ - localTime : localTime;
    if (t < lastTime_) {
        // A new loop: items start over.
        for (auto& it : items_) {
            it.fired = false;
            if (it.tween) it.tween->started_ = false, it.tween->completed_ = false, it.tween->killed_ = false;
        }
    }
    lastTime_ = t;
    // Items in time order so that a later step captures the value the earlier one left.
    for (auto& it : items_) {
        if (it.callback) {
            if (!it.fired && t >= it.at - kEndSlack) {
                it.fired = true;
                it.callback();
            }
            continue;
        }
        Tween& tw = *it.tween;
        if (tw.killed_ && tw.completed_) continue;
        if (t < it.at) continue;
        // Seeks by absolute time, so a long frame that jumps past a whole item still captures its
        // start and lands it on its end.
        tw.seek(t - it.at);
    }
}

TweenPtr TweenRunner::add(TweenPtr t) {
    if (t) tweens_.push_back(t);
    return t;
}

void TweenRunner::update(float scaledDt, float unscaledDt) {
    // Tweens added by a callback during this pass start on the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        if (t->alive()) t->advance(t->unscaled() ? unscaledDt : scaledDt);
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->alive(); }),
        tweens_.end());
}

void TweenRunner::killAll() {
    // Kills without completing, so no onComplete callback runs.
    for (auto& t : tweens_) t->kill();
    tweens_.clear();
}

}  // namespace eng
