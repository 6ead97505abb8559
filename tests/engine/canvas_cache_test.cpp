// A canvas keeps its order between frames and rebuilds it only for changes in its own part of the tree: these
// check that every such change is still seen by the next tap (objects made, destroyed, switched on, moved
// above the canvas, a band given to an object above it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/ui.h"

namespace eng {
namespace {

class CanvasCacheTest : public ::testing::Test {
protected:
    std::vector<std::string> clicks;
    MemoryPrefs prefs;
    ManualClock clock;
    World world{prefs, clock, 5};

    // A canvas on an object of its own under `holder` (the scene root if none).
    SceneObject& canvasUnder(SceneObject* holder, std::string name) {
        SceneObject& o = world.create(std::move(name), holder);
        o.add<Canvas>();
        return o;
    }
    // A clickable image over the whole canvas.
    SceneObject& button(SceneObject& parent, std::string name) {
        SceneObject& o = uiElement(parent, std::move(name));
        rectOf(o).stretch();
        o.add<Image>();
        o.add<Button>().addListener([this, &o] { clicks.push_back(o.name()); });
        return o;
    }
    // One tap at the canvas's centre, a frame for the press and one for the release; the names clicked.
    std::string tap() {
        InputEvent e;
        e.pointer = 1;
        e.x = kCanvasWidth / 2;
        e.y = kCanvasHeight / 2;
        e.type = InputEvent::Type::PointerDown;
        world.frame(0.016, {e});
        e.type = InputEvent::Type::PointerUp;
        world.frame(0.016, {e});
        std::string s;
        for (const std::string& c : clicks) s += (s.empty() ? "" : " ") + c;
        clicks.clear();
        return s;
    }
};

TEST_F(CanvasCacheTest, TapsSeeButtonsMadeDestroyedOrSwitchedOnSinceTheLastTap) {
    SceneObject& ui = canvasUnder(nullptr, "UI");
    SceneObject& panel = uiElement(ui, "Panel");
    rectOf(panel).stretch();
    EXPECT_EQ(tap(), "");  // the order is built here, with nothing to take the tap
    SceneObject& first = button(panel, "First");
    EXPECT_EQ(tap(), "First");
    SceneObject& hidden = uiElement(panel, "Hidden");
    rectOf(hidden).stretch();
    hidden.setActive(false);
    button(hidden, "Second");
    EXPECT_EQ(tap(), "First");
    hidden.setActive(true);  // drawn after First, so on top of it
    EXPECT_EQ(tap(), "Second");
    hidden.destroy();
    world.frame(0.016, {});
    EXPECT_EQ(tap(), "First");
    // A change elsewhere in the world, then one deep in the panel: only the second matters, and it is seen.
    world.create("Elsewhere").createChild("Deeper");
    EXPECT_EQ(tap(), "First");
    first.setActive(false);
    EXPECT_EQ(tap(), "");
}

TEST_F(CanvasCacheTest, TapsFollowMovesAndBandsAboveTheCanvases) {
    SceneObject& holderA = world.create("HolderA");
    SceneObject& holderB = world.create("HolderB");
    button(canvasUnder(&holderA, "CanvasA"), "A");
    button(canvasUnder(&holderB, "CanvasB"), "B");
    EXPECT_EQ(tap(), "B");  // later in the tree, so on top
    holderA.setAsLastSibling();
    EXPECT_EQ(tap(), "A");
    holderB.add<SortingBand>(10);  // a band on an object above a canvas lifts all of it
    EXPECT_EQ(tap(), "B");
    SceneObject& top = world.create("Top");
    top.add<SortingBand>(20);
    holderA.setParent(&top);
    EXPECT_EQ(tap(), "A");
}

}  // namespace
}  // namespace eng
