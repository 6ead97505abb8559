#pragma once
// What the bot's parts share: how it finds slots and the buttons a dialog shows.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui.h"

namespace vx::autoplay {

inline std::string slotPath(size_t i) { return "Board/Slot" + std::to_string(i); }

inline bool contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// The buttons under `o` that are shown and take a tap, in the tree's order.
void shownButtons(eng::SceneObject& o, std::vector<eng::Button*>& out);

// Whether a button can be reached: inside the visible part of the scroll view it sits in, if any.
bool inView(const eng::Button& b);

}  // namespace vx::autoplay
