#pragma once
// One input or platform notice, as the platform layer hands it to the game. Pointer coordinates are
// canvas units (720 x 1280). Mouse and touch arrive here as one kind of pointer: the mouse is pointer 0,
// touch fingers are 1, 2, ... in the order they went down.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class Key {
    Unknown,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9
};

std::string_view keyName(Key k);  // "Escape", "Space", "A", "0" ...
std::optional<Key> keyFromName(std::string_view name);

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Pause,
        Resume,
        FocusLost,
        FocusGained,
        Quit
    };
    Type type = Type::PointerMove;
    int pointer = 0;
    float x = 0, y = 0;
    Key key = Key::Unknown;
};

}  // namespace eng
