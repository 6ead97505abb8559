#include "engine/input/input.h"

namespace eng {

void Input::beginFrame(const std::vector<InputEvent>& events) {
    events_.clear();
    pressed_ = released_ = false;
    down_.clear();
    for (auto it = touches_.begin(); it != touches_.end();) {
        if (it->second.ended) {
            it = touches_.erase(it);
        } else {
            it->second.began = false;
            ++it;
        }
    }
    for (const InputEvent& e : events) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::PointerDown: {
                if (!multiTouch_ && primary_ != -1 && primary_ != e.pointer) continue;
                touches_[e.pointer] = Touch{e.pointer, e.x, e.y, true, false};
                if (primary_ == -1) primary_ = e.pointer;
                if (primary_ == e.pointer) {
                    held_ = pressed_ = true;
                    x_ = e.x, y_ = e.y;
                }
                break;
            }
            case T::PointerMove: {
                if (!multiTouch_ && primary_ != -1 && primary_ != e.pointer) continue;
                auto t = touches_.find(e.pointer);
                if (t != touches_.end()) t->second.x = e.x, t->second.y = e.y;
                if (primary_ == e.pointer || primary_ == -1) x_ = e.x, y_ = e.y;
                break;
            }
            case T::PointerUp: {
                if (!multiTouch_ && primary_ != -1 && primary_ != e.pointer) continue;
                auto t = touches_.find(e.pointer);
                if (t != touches_.end()) t->second.ended = true, t->second.x = e.x, t->second.y = e.y;
                if (primary_ == e.pointer) {
                    held_ = false;
                    released_ = true;
                    x_ = e.x, y_ = e.y;
                    primary_ = -1;
                }
                break;
            }
            case T::KeyDown:
                if (!held_keys_.count(e.key)) down_.insert(e.key);
                held_keys_.insert(e.key);
                break;
            case T::KeyUp:
                held_keys_.erase(e.key);
                break;
            case T::Pause:
            case T::FocusLost:
                // A window that goes away hears no more of the finger or the keys: whatever was held is
                // let go here, so nothing stays pressed while the game is not looked at.
                letGo();
                break;
            default:
                break;
        }
        events_.push_back(e);
    }
}

void Input::letGo() {
    if (held_) released_ = true;
    held_ = false;
    primary_ = -1;
    for (auto& [id, t] : touches_) t.ended = true;
    held_keys_.clear();
}

void Input::takeKeys() {
    for (Key k : down_) held_keys_.erase(k);
    down_.clear();
    std::erase_if(events_, [](const InputEvent& e) { return e.type == InputEvent::Type::KeyDown; });
}

}  // namespace eng
