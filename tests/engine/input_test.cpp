// What the game reads of the player's input each frame: the primary pointer, touches, keys, multi-touch.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

InputEvent pointer(InputEvent::Type type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointer = id;
    e.x = x;
    e.y = y;
    return e;
}
InputEvent down(int id, float x, float y) { return pointer(InputEvent::Type::PointerDown, id, x, y); }
InputEvent move(int id, float x, float y) { return pointer(InputEvent::Type::PointerMove, id, x, y); }
InputEvent up(int id, float x, float y) { return pointer(InputEvent::Type::PointerUp, id, x, y); }
InputEvent key(InputEvent::Type type, Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    return e;
}

// Primary pointer state after a frame: pressed, held, released, x.
struct Primary {
    bool pressed, held, released;
    float x;
    bool operator==(const Primary&) const = default;
};
Primary primaryOf(const Input& in) {
    return {in.pointerPressed(), in.pointerHeld(), in.pointerReleased(), in.pointerX()};
}

TEST(InputTest, PrimaryPointerPressHoldAndRelease) {
    Input in;
    const std::vector<std::vector<InputEvent>> frames = {
        {move(0, 5, 5)},  // the mouse moves unpressed
        {down(0, 10, 10)},
        {},
        {move(0, 30, 10)},
        {up(0, 40, 10)},
        {},
        {down(1, 70, 0), up(1, 80, 0)},  // a quick tap inside one frame
        {},
    };
    const std::vector<Primary> want = {
        {false, false, false, 5}, {true, true, false, 10},   {false, true, false, 10},
        {false, true, false, 30}, {false, false, true, 40},  {false, false, false, 40},
        {true, false, true, 80},  {false, false, false, 80},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        in.beginFrame(frames[i]);
        EXPECT_EQ(primaryOf(in), want[i]) << "frame " << i;
    }
}

TEST(InputTest, TouchesBeginMoveEndAndLeaveTheNextFrame) {
    Input in;
    in.beginFrame({down(1, 10, 10), down(2, 50, 50)});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_TRUE(in.touches().at(2).began);
    EXPECT_EQ(in.pointerX(), 10);  // the first finger down is the primary pointer
    in.beginFrame({move(2, 60, 55), up(1, 12, 12)});
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_FALSE(in.touches().at(2).began);
    EXPECT_EQ(in.touches().at(2).x, 60);
    EXPECT_TRUE(in.touches().at(1).ended);
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_EQ(in.pointerX(), 12);  // the other finger does not steal the primary pointer
    in.beginFrame({});
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches().count(1), 0u);
}

TEST(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    for (bool multi : {true, false}) {
        Input in;
        in.setMultiTouchEnabled(multi);
        in.beginFrame({down(1, 10, 10), down(2, 50, 50), move(2, 55, 55)});
        EXPECT_EQ(in.touchCount(), multi ? 2 : 1);
        EXPECT_EQ(in.events().size(), multi ? 3u : 1u);  // the UI never hears of the second finger
        in.beginFrame({up(2, 55, 55)});
        EXPECT_FALSE(in.pointerReleased());
        EXPECT_TRUE(in.pointerHeld());
        in.beginFrame({up(1, 10, 10)});
        EXPECT_TRUE(in.pointerReleased());
        // Once the first finger is up, a new press is the primary one again.
        in.beginFrame({down(3, 90, 90)});
        EXPECT_TRUE(in.pointerPressed());
        EXPECT_EQ(in.pointerX(), 90);
    }
}

TEST(InputTest, KeysGoDownOnceAndStayHeldUntilReleased) {
    using T = InputEvent::Type;
    Input in;
    in.beginFrame({key(T::KeyDown, Key::Escape), key(T::KeyDown, Key::A)});
    EXPECT_TRUE(in.backKeyDown());
    EXPECT_TRUE(in.keyDown(Key::A));
    in.beginFrame({key(T::KeyDown, Key::A)});  // the platform's key repeat
    EXPECT_FALSE(in.backKeyDown());
    EXPECT_TRUE(in.keyHeld(Key::Escape));
    EXPECT_FALSE(in.keyDown(Key::A));
    in.beginFrame({key(T::KeyUp, Key::Escape)});
    EXPECT_FALSE(in.keyHeld(Key::Escape));
    EXPECT_TRUE(in.keyHeld(Key::A));
    in.beginFrame({key(T::KeyDown, Key::Escape), key(T::KeyUp, Key::Escape)});
    EXPECT_TRUE(in.backKeyDown());  // a press shorter than a frame still counts
    EXPECT_FALSE(in.keyHeld(Key::Escape));
}

}  // namespace
}  // namespace eng
