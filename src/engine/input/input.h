#pragma once
// What the player does this frame: the primary pointer (mouse or first finger), every touch, the back key
// and the keyboard. Filled from the frame's input events; the UI toolkit reads the same events in order.
#include <map>
#include <set>
#include <vector>

#include "engine/input/input_event.h"

namespace eng {

struct Touch {
    int id = 0;
    float x = 0, y = 0;
    bool began = false, ended = false;
};

class Input {
public:
    void beginFrame(const std::vector<InputEvent>& events);

    // The primary pointer: the mouse, or the first finger down.
    bool pointerHeld() const { return held_; }
    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerReleased() const { return released_; }  // went up this frame
    float pointerX() const { return x_; }
    float pointerY() const { return y_; }

    const std::map<int, Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    bool keyDown(Key k) const { return down_.count(k) > 0; }  // went down this frame
    bool keyHeld(Key k) const { return held_keys_.count(k) > 0; }
    bool backKeyDown() const { return keyDown(Key::Escape); }

    // Only one touch is reported while multi-touch is off (the platform is told too).
    bool multiTouchEnabled() const { return multiTouch_; }
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }

    const std::vector<InputEvent>& events() const { return events_; }

    // A full-screen layer that has the player's attention (an ad) takes this frame's keys: for the rest of
    // the frame no key has gone down or is held by one that went down now.
    void takeKeys();

private:
    void letGo();

    std::vector<InputEvent> events_;
    std::map<int, Touch> touches_;
    std::set<Key> down_, held_keys_;
    int primary_ = -1;
    bool held_ = false, pressed_ = false, released_ = false, multiTouch_ = true;
    float x_ = 0, y_ = 0;
};

}  // namespace eng
