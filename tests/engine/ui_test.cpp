// The UI toolkit: rect maths, drawing order, raycasts, and pointer events routed through a canvas by frames
// of hand-made input events.
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"

namespace eng {
namespace {

std::string join(std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += (s.empty() ? "" : " ") + l;
    v.clear();
    return s;
}

// Logs what it receives as "name:event".
class Dragger : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit Dragger(std::vector<std::string>& log) : log_(log) {}
    void onBeginDrag(PointerEventData&) override { rec("begin"); }
    void onDrag(PointerEventData&) override { rec("drag"); }
    void onEndDrag(PointerEventData&) override { rec("end"); }

private:
    void rec(const char* what) { log_.push_back(owner().name() + ":" + what); }
    std::vector<std::string>& log_;
};

class DropZone : public Behaviour, public IDropHandler {
public:
    explicit DropZone(std::vector<std::string>& log) : log_(log) {}
    SceneObject* dropped = nullptr;
    void onDrop(PointerEventData& e) override {
        dropped = e.pointerDrag;
        log_.push_back(owner().name() + ":drop");
    }

private:
    std::vector<std::string>& log_;
};

class Hover : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    explicit Hover(std::vector<std::string>& log) : log_(log) {}
    void onPointerEnter(PointerEventData&) override { log_.push_back(owner().name() + ":enter"); }
    void onPointerExit(PointerEventData&) override { log_.push_back(owner().name() + ":exit"); }

private:
    std::vector<std::string>& log_;
};

InputEvent pointerEvent(InputEvent::Type type, float x, float y, int pointer) {
    InputEvent e;
    e.type = type;
    e.pointer = pointer;
    e.x = x;
    e.y = y;
    return e;
}
InputEvent down(float x, float y, int pointer = 1) {
    return pointerEvent(InputEvent::Type::PointerDown, x, y, pointer);
}
InputEvent move(float x, float y, int pointer = 1) {
    return pointerEvent(InputEvent::Type::PointerMove, x, y, pointer);
}
InputEvent up(float x, float y, int pointer = 1) {
    return pointerEvent(InputEvent::Type::PointerUp, x, y, pointer);
}

class UiTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    MemoryPrefs prefs;
    ManualClock clock;
    World world{prefs, clock, 9};
    SceneObject& canvasObj = world.create("UI");
    Canvas& canvas = canvasObj.add<Canvas>();

    // One frame per event, as a player's taps arrive.
    void play(std::initializer_list<InputEvent> events) {
        for (const InputEvent& e : events) world.frame(0.016, {e});
    }
    void idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.frame(0.016, {});
    }
    // A plain image at (x, y, w, h) from the parent's top-left corner.
    SceneObject& box(SceneObject& parent, std::string name, float x, float y, float w, float h) {
        SceneObject& o = uiElement(parent, std::move(name));
        rectOf(o).at({0, 0}, x, y, w, h);
        o.add<Image>();
        return o;
    }
    SceneObject& box(std::string name, float x, float y, float w, float h) {
        return box(canvasObj, std::move(name), x, y, w, h);
    }
    Button& button(SceneObject& o) {
        Button& b = o.add<Button>();
        b.addListener([this, &o] { log.push_back(o.name() + ":click"); });
        return b;
    }
    // Where `o`'s image is drawn; tests give it a colour of its own to tell it apart.
    RectF drawnRect(const SceneObject& o) const {
        DrawList dl;
        canvas.draw(dl);
        for (const DrawCmd& c : dl.cmds)
            if (c.color == o.get<Image>()->color) return c.rect;
        return {};
    }
};

TEST_F(UiTest, RectsFollowAnchorsPivotAndSize) {
    SceneObject& parent = box("Parent", 100, 200, 400, 600);
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        RectF want;
    };
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {260, 495, 100, 50}},
        {"top left", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {100, 50}, {105, 206, 100, 50}},
        {"bottom right", {1, 1}, {1, 1}, {1, 1}, {-5, -6}, {100, 50}, {395, 744, 100, 50}},
        {"stretched with inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {110, 210, 380, 580}},
        {"band along the bottom", {0, 1}, {1, 1}, {.5f, 1}, {0, -20}, {-40, 80}, {120, 700, 360, 80}},
        {"pivot off centre", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {50, 50}, {300, 500, 50, 50}},
    };
    uint8_t shade = 1;
    for (const Case& c : cases) {
        SceneObject& o = box(parent, c.what, 0, 0, 0, 0);
        RectTransform& rt = rectOf(o);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos;
        rt.sizeDelta = c.size;
        o.get<Image>()->color = Color{shade++, 0, 0, 255};
        EXPECT_EQ(rt.worldRect(), c.want) << c.what;
        EXPECT_EQ(drawnRect(o), c.want) << c.what;
        o.setActive(false);
    }
}

TEST_F(UiTest, ScaleAppliesAboutThePivotThroughNestingAndMapsBackToLocal) {
    SceneObject& panel = box("Panel", 0, 0, 0, 0);
    rectOf(panel).center(0, 0, 200, 200);
    panel.transform().scale = {2, 2, 1};
    SceneObject& group = panel.createChild("Group");  // a plain node without a rect of its own
    SceneObject& icon = box(group, "Icon", 10, 10, 20, 20);
    rectOf(icon).pivot = {0.5f, 0.5f};  // centred on (10, 10) of the panel
    icon.transform().scale = {0.5f, 0.5f, 1};
    icon.get<Image>()->color = Color{1, 2, 3, 255};

    EXPECT_EQ(rectOf(panel).worldRect(), (RectF{160, 440, 400, 400}));
    const RectF want{170, 450, 20, 20};
    EXPECT_EQ(rectOf(icon).worldRect(), want);
    EXPECT_EQ(drawnRect(icon), want);
    EXPECT_EQ(canvas.raycast({175, 455}), &icon);
    EXPECT_EQ(canvas.raycast({165, 455}), &panel);

    Vec2 local;
    ASSERT_TRUE(rectOf(icon).screenToLocal({180, 460}, local));
    EXPECT_EQ(local, (Vec2{0, 0}));
    ASSERT_TRUE(rectOf(icon).screenToLocal({185, 450}, local));
    EXPECT_EQ(local, (Vec2{5, -10}));
    icon.transform().scale = {0, 1, 1};
    EXPECT_FALSE(rectOf(icon).screenToLocal({180, 460}, local));
}

// Every element keeps where it was last placed; a change anywhere above it must still reach it, whether
// it was asked before the change or not, at any depth.
TEST_F(UiTest, ADeepElementFollowsEveryChangeAboveItAfterItWasPlaced) {
    // A chain of 30 elements, each centred 10 units right of its parent's centre: the last one's centre
    // is 300 right of the canvas centre (360, 640).
    auto link = [&](SceneObject& parent, int i) -> SceneObject& {
        SceneObject& o = box(parent, "Link" + std::to_string(i), 0, 0, 0, 0);
        rectOf(o).center(10, 0, 100, 100);
        return o;
    };
    std::vector<SceneObject*> chain{&link(canvasObj, 0)};
    for (int i = 1; i < 30; ++i) chain.push_back(&link(*chain.back(), i));
    RectTransform& leaf = rectOf(*chain.back());
    RectTransform& middle = rectOf(*chain[14]);
    EXPECT_EQ(leaf.worldCenter(), (Vec2{660, 640}));
    EXPECT_EQ(middle.worldCenter(), (Vec2{510, 640}));

    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 leafCentre;
        RectF leafRect;
    };
    SceneObject& other = box("Other", 0, 0, 0, 0);
    rectOf(other).center(-200, 100, 100, 100);
    const Step steps[] = {
        {"the top moves",
         [&] { rectOf(*chain[0]).anchoredPosition.y = 40; },
         {660, 680},
         {610, 630, 100, 100}},
        // Links 15 to 29 (150 units right of link 14's centre at 510) and the leaf's size double.
        {"a middle link doubles",
         [&] {
             chain[14]->transform().scale = {2, 2, 1};
         },
         {810, 680},
         {710, 580, 200, 200}},
        {"the link above the leaf moves back",
         [&] { rectOf(*chain[28]).anchoredPosition.x = -10; },
         {770, 680},
         {670, 580, 200, 200}},
        // Its pivot (now its left edge) takes the place of its centre: it and the leaf move 50 (x2) right.
        {"the link above the leaf moves its pivot",
         [&] {
             rectOf(*chain[28]).pivot = {0, 0.5f};
         },
         {870, 680},
         {770, 580, 200, 200}},
        // Centred 10 right of Other's centre (160, 740), at its own size.
        {"the leaf moves under another branch",
         [&] { chain.back()->setParent(&other); },
         {170, 740},
         {120, 690, 100, 100}},
        {"that branch shrinks",
         [&] {
             other.transform().scale = {0.5f, 0.5f, 1};
         },
         {165, 740},
         {140, 715, 50, 50}},
    };
    for (const Step& st : steps) {
        st.change();
        EXPECT_EQ(leaf.worldCenter(), st.leafCentre) << st.what;
        EXPECT_EQ(leaf.worldRect(), st.leafRect) << st.what;
    }
    // The middle link, not asked since the chain was first placed, is where its own changes put it.
    EXPECT_EQ(middle.worldRect(), (RectF{410, 580, 200, 200}));
}

// A plain node given a rect later becomes the parent its children are placed in.
TEST_F(UiTest, ARectAddedBetweenAnElementAndItsParentTakesPartAtOnce) {
    SceneObject& panel = box("Panel", 0, 0, 0, 0);
    rectOf(panel).center(0, 0, 200, 200);
    SceneObject& group = panel.createChild("Group");
    SceneObject& icon = box(group, "Icon", 0, 0, 20, 20);            // at its parent rect's top left corner
    EXPECT_EQ(rectOf(icon).worldRect(), (RectF{260, 540, 20, 20}));  // the panel's top left corner
    rectOf(group).center(50, 0, 100, 100);
    EXPECT_EQ(rectOf(icon).worldRect(), (RectF{360, 590, 20, 20}));  // the group's
}

TEST_F(UiTest, RaycastFindsTheTopmostByDrawOrderAndSortingOrder) {
    SceneObject& a = box("A", 0, 0, 200, 200);
    SceneObject& b = box("B", 100, 100, 200, 200);
    SceneObject& aChild = box(a, "AChild", 150, 150, 100, 100);
    SceneObject& label = uiElement(canvasObj, "Label");
    rectOf(label).stretch();
    label.add<Text>().text = "over everything, blocks nothing";

    EXPECT_EQ(canvas.raycast({50, 50}), &a);
    EXPECT_EQ(canvas.raycast({175, 175}), &b);
    EXPECT_EQ(canvas.raycast({260, 260}), &b);
    EXPECT_EQ(canvas.raycast({600, 600}), nullptr);
    b.get<Image>()->raycastTarget = false;
    EXPECT_EQ(canvas.raycast({175, 175}), &aChild);
    b.get<Image>()->raycastTarget = true;

    // An order lifts the whole subtree above later siblings, in drawing too.
    a.add<SortingOrder>(1);
    EXPECT_EQ(canvas.raycast({175, 175}), &aChild);
    EXPECT_EQ(canvas.raycast({120, 120}), &a);
    b.add<SortingOrder>(2);
    EXPECT_EQ(canvas.raycast({175, 175}), &b);
    aChild.add<SortingOrder>(3);
    EXPECT_EQ(canvas.raycast({175, 175}), &aChild);
    a.get<Image>()->color = Color{9, 9, 9, 255};
    DrawList dl;
    canvas.draw(dl);
    ASSERT_EQ(dl.cmds.size(), 4u);  // the label, a, b, aChild
    EXPECT_EQ(dl.cmds[0].kind, DrawKind::Text);
    EXPECT_EQ(dl.cmds[1].color, (Color{9, 9, 9, 255}));
    EXPECT_EQ(dl.cmds[3].rect, (RectF{150, 150, 100, 100}));
}

TEST_F(UiTest, CanvasGroupFadesItsSubtreeAndCanLetTapsThrough) {
    SceneObject& under = box("Under", 0, 0, 300, 300);
    button(under);
    SceneObject& veil = box("Veil", 0, 0, 720, 1280);
    CanvasGroup& g = veil.add<CanvasGroup>();
    SceneObject& inner = box(veil, "Inner", 0, 0, 100, 100);
    inner.get<Image>()->color = Color{10, 20, 30, 200};
    g.alpha = 0.5f;
    DrawList dl;
    canvas.draw(dl);
    ASSERT_EQ(dl.cmds.size(), 3u);
    EXPECT_EQ(dl.cmds[2].color.a, 100);

    play({down(50, 50), up(50, 50)});
    EXPECT_EQ(join(log), "");  // the veil takes the tap, however faint
    g.blocksRaycasts = false;
    play({down(50, 50), up(50, 50)});
    EXPECT_EQ(join(log), "Under:click");
}

TEST_F(UiTest, RectMaskClipsDrawingAndRaycasts) {
    SceneObject& back = box("Back", 0, 0, 720, 1280);
    SceneObject& view = box("View", 100, 100, 200, 200);
    view.add<RectMask>();
    SceneObject& wide = box(view, "Wide", -50, -50, 400, 400);
    EXPECT_EQ(canvas.raycast({120, 120}), &wide);
    EXPECT_EQ(canvas.raycast({60, 60}), &back);  // inside the child, outside the mask
    EXPECT_EQ(canvas.raycast({320, 320}), &back);
    DrawList dl;
    canvas.draw(dl);
    ASSERT_EQ(dl.cmds.size(), 3u);
    EXPECT_FALSE(dl.cmds[0].clipped);
    EXPECT_TRUE(dl.cmds[2].clipped);
    EXPECT_EQ(dl.cmds[2].clip, (RectF{100, 100, 200, 200}));
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheSameButton) {
    SceneObject& a = box("A", 0, 0, 100, 100);
    SceneObject& b = box("B", 200, 0, 100, 100);
    Button& ba = button(a);
    button(b);
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        const char* clicks;
    };
    const Case cases[] = {
        {"tap", {down(50, 50), up(50, 50)}, "A:click"},
        {"slide off to another button", {down(50, 50), move(250, 50), up(250, 50)}, ""},
        {"press elsewhere, release on it", {down(500, 500), up(50, 50)}, ""},
        {"wander out and back", {down(50, 50), move(250, 50), move(60, 60), up(60, 60)}, "A:click"},
        {"mouse", {down(50, 50, 0), up(50, 50, 0)}, "A:click"},
    };
    for (const Case& c : cases) {
        for (const InputEvent& e : c.events) {
            world.frame(0.016, {e});
            if (e.type == InputEvent::Type::PointerDown && e.x < 100) {
                EXPECT_TRUE(ba.pressed()) << c.what;
            }
        }
        EXPECT_FALSE(ba.pressed()) << c.what;
        EXPECT_EQ(join(log), c.clicks) << c.what;
    }
    ba.interactable = false;
    play({down(50, 50), up(50, 50)});
    EXPECT_EQ(join(log), "");
}

TEST_F(UiTest, DragStartsPastTheThresholdAndDropsBeforeItEnds) {
    SceneObject& card = box("Card", 0, 0, 100, 100);
    card.add<Dragger>(log);
    button(card);  // a drag is never a click
    SceneObject& slot = box("Slot", 300, 0, 100, 100);
    DropZone& zone = slot.add<DropZone>(log);

    play({down(50, 50), move(57, 50)});
    EXPECT_EQ(join(log), "");
    play({move(50, 60)});  // 10 units from the press
    EXPECT_EQ(join(log), "Card:begin Card:drag");
    play({move(350, 50), up(350, 50)});
    EXPECT_EQ(join(log), "Card:drag Slot:drop Card:end");
    EXPECT_EQ(zone.dropped, &card);

    play({down(50, 50), move(50, 400), up(50, 400)});
    EXPECT_EQ(join(log), "Card:begin Card:drag Card:end");
}

TEST_F(UiTest, EnterAndExitFollowThePointer) {
    SceneObject& a = box("A", 0, 0, 100, 100);
    SceneObject& b = box("B", 200, 0, 100, 100);
    a.add<Hover>(log);
    b.add<Hover>(log);
    play({move(50, 50, 0), move(60, 60, 0), move(250, 50, 0), move(500, 500, 0)});
    EXPECT_EQ(join(log), "A:enter A:exit B:enter B:exit");
    play({down(50, 50), up(50, 50)});  // a finger hovers only while it touches
    EXPECT_EQ(join(log), "A:enter A:exit");
}

TEST_F(UiTest, WithMultiTouchOffASecondFingerIsIgnored) {
    for (bool multi : {false, true}) {
        SceneObject& a = box("A", 0, 0, 100, 100);
        SceneObject& b = box("B", 200, 0, 100, 100);
        button(a);
        Button& bb = button(b);
        b.add<Hover>(log);
        world.input().setMultiTouchEnabled(multi);
        play({down(50, 50, 1), down(250, 50, 2)});
        EXPECT_EQ(bb.pressed(), multi);
        play({up(250, 50, 2), up(50, 50, 1)});
        EXPECT_EQ(join(log), multi ? "B:enter B:click B:exit A:click" : "A:click") << multi;
        a.destroy();
        b.destroy();
        idle();
    }
}

TEST_F(UiTest, InactiveOrDestroyedElementsReceiveNothing) {
    SceneObject& a = box("A", 0, 0, 100, 100);
    SceneObject& cover = box("Cover", 0, 0, 100, 100);
    button(a);
    button(cover);
    cover.setActive(false);
    play({down(50, 50), up(50, 50)});
    EXPECT_EQ(join(log), "A:click");

    // Hidden in the middle of a drag: it hears no more of it.
    SceneObject& card = box("Card", 300, 300, 100, 100);
    card.add<Dragger>(log);
    play({down(350, 350), move(350, 380)});
    EXPECT_EQ(join(log), "Card:begin Card:drag");
    card.setActive(false);
    play({move(350, 420), up(350, 420)});
    EXPECT_EQ(join(log), "");
    // Hidden before the press became a drag: no drag, so nothing to drop.
    card.setActive(true);
    box("Tray", 300, 500, 100, 100).add<DropZone>(log);
    play({down(350, 350)});
    card.setActive(false);
    play({move(350, 550), up(350, 550)});
    EXPECT_EQ(join(log), "");

    // Gone while pressed or hovered: later events find nothing to call.
    SceneObject& doomed = box("Doomed", 500, 500, 100, 100);
    button(doomed);
    doomed.add<Hover>(log);
    doomed.add<Dragger>(log);
    box("Zone", 650, 650, 100, 100).add<DropZone>(log);
    play({move(550, 550, 0), down(550, 550, 0)});
    doomed.destroy();
    idle();
    play({move(700, 700, 0), up(700, 700, 0), move(550, 550, 0)});
    EXPECT_EQ(join(log), "Doomed:enter");
    SceneObject& card2 = box("Card2", 500, 500, 100, 100);
    card2.add<Dragger>(log);
    play({down(550, 550), move(550, 600)});
    card2.destroy();
    idle();
    play({move(700, 700), up(700, 700)});  // nothing left to drop
    EXPECT_EQ(join(log), "Card2:begin Card2:drag");
}

TEST_F(UiTest, ScrollViewKeepsItsContentWithinBounds) {
    SceneObject& view = box("View", 0, 0, 400, 200);
    view.add<RectMask>();
    ScrollView& sv = view.add<ScrollView>();
    SceneObject& content = uiElement(view, "Content");
    rectOf(content).at({0, 0}, 0, 0, 1000, 200);
    sv.content = &content;
    SceneObject& item = box(content, "Item", 20, 20, 80, 80);
    button(item);
    auto left = [&] { return rectOf(content).worldRect().x; };

    play({down(300, 100), move(280, 100), move(-700, 100), up(-700, 100)});
    EXPECT_EQ(left(), -600);
    EXPECT_EQ(sv.normalizedPosition(), 1);
    idle(30);
    EXPECT_EQ(left(), -600);

    play({down(100, 100), move(150, 100), move(2000, 100), up(2000, 100)});
    EXPECT_EQ(left(), 0);
    idle(30);  // the flick runs out against the end
    EXPECT_EQ(left(), 0);

    // A flick carries on after the finger lifts, and stops inside the bounds.
    play({down(300, 100), move(290, 100), move(250, 100), up(250, 100)});
    const float atRelease = left();
    idle(60);
    EXPECT_LT(left(), atRelease);
    EXPECT_GE(left(), -600);

    sv.setNormalizedPosition(0);
    play({down(50, 50), up(50, 50)});                // a tap on an item still clicks
    play({down(50, 50), move(30, 50), up(30, 50)});  // a drag that starts on it scrolls instead
    EXPECT_EQ(join(log), "Item:click");

    rectOf(content).sizeDelta.x = 300;  // narrower than the view: it stays put
    play({down(300, 100), move(100, 100), up(100, 100)});
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(sv.normalizedPosition(), 0);
}

TEST_F(UiTest, VerticalScrollViewMovesItsContentUpAndDownOnly) {
    SceneObject& view = box("View", 0, 0, 200, 400);
    view.add<RectMask>();
    ScrollView& sv = view.add<ScrollView>();
    sv.vertical = true;
    SceneObject& content = uiElement(view, "Content");
    rectOf(content).at({0, 0}, 0, 0, 200, 1000);
    sv.content = &content;
    auto top = [&] { return rectOf(content).worldRect().y; };
    auto left = [&] { return rectOf(content).worldRect().x; };

    play({down(100, 300), move(60, 280), move(-300, -700), up(-300, -700)});
    EXPECT_EQ(top(), -600);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(sv.normalizedPosition(), 1);
    play({down(100, 100), move(100, 150), move(100, 2000), up(100, 2000)});
    EXPECT_EQ(top(), 0);
    sv.setNormalizedPosition(0.5f);
    EXPECT_EQ(top(), -300);
}

// ---- One order across canvases ----

// A window canvas with an effect that has a high sorting order of its own (a board's "+N"), and a dialog
// on a second canvas made before it, in a higher band: a dim backdrop over the whole canvas and a button.
class CanvasOrderTest : public UiTest {
protected:
    static constexpr int kDialogBand = 100;
    SceneObject& dialogCanvas = makeDialogCanvas();
    SceneObject& dialog = uiElement(dialogCanvas, "Dialog");
    SceneObject& window = box("Window", 0, 0, 720, 1280);
    SceneObject& windowButton = box(window, "WindowButton", 100, 100, 200, 100);
    SceneObject& effect = box(window, "Effect", 100, 100, 100, 100);
    SceneObject* backdrop = nullptr;
    SceneObject* okButton = nullptr;

    SceneObject& makeDialogCanvas() {
        SceneObject& c = world.create("Dialogs");
        c.add<Canvas>();
        return c;
    }
    void SetUp() override {
        canvasObj.setSiblingIndex(0);  // the window's canvas is first in the scene, yet below the dialog
        button(windowButton);
        effect.add<SortingOrder>(20);
        effect.get<Image>()->color = Color{1, 2, 3, 255};
        rectOf(dialog).stretch();
        dialog.add<SortingBand>(kDialogBand);
        backdrop = &box(dialog, "Backdrop", 0, 0, 720, 1280);
        backdrop->get<Image>()->color = Color{4, 5, 6, 170};
        okButton = &box(dialog, "Ok", 300, 600, 120, 80);
        button(*okButton);
    }
    // Where each colour is first drawn, over every canvas.
    int drawnAt(Color c) {
        DrawList dl;
        Canvas::drawAll(world, dl);
        for (size_t i = 0; i < dl.cmds.size(); ++i)
            if (dl.cmds[i].color == c) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(CanvasOrderTest, ABandBeatsAnySortingOrderInDrawingAndRaycasts) {
    ASSERT_GE(drawnAt(Color{1, 2, 3, 255}), 0);
    EXPECT_LT(drawnAt(Color{1, 2, 3, 255}), drawnAt(Color{4, 5, 6, 170}));  // the effect under the backdrop
    struct Case {
        Vec2 at;
        SceneObject* hit;
    };
    for (Case c : {Case{{150, 150}, backdrop}, Case{{350, 640}, okButton}, Case{{700, 10}, backdrop}})
        EXPECT_EQ(Canvas::raycastAll(world, c.at), c.hit) << c.at.x << "," << c.at.y;

    // A tap through the backdrop reaches the dialog only; closed, the window's button takes it again.
    play({down(150, 150), up(150, 150), down(350, 640), up(350, 640)});
    EXPECT_EQ(join(log), "Ok:click");
    dialog.setActive(false);
    play({down(250, 150), up(250, 150)});
    EXPECT_EQ(join(log), "WindowButton:click");
    EXPECT_EQ(Canvas::raycastAll(world, {150, 150}), &effect);
}

TEST_F(CanvasOrderTest, OnlyTheTopmostCanvasTakesAPressAndItKeepsTheDragToItsEnd) {
    dialog.setActive(false);
    // Two canvases of one band with a button at the same place: the later canvas is on top, alone.
    SceneObject& other = world.create("Other");
    other.add<Canvas>();
    SceneObject& twin = box(other, "Twin", 100, 100, 200, 100);
    button(twin);
    effect.get<Image>()->raycastTarget = false;
    play({down(150, 150), up(150, 150)});
    EXPECT_EQ(join(log), "Twin:click");

    // A drag that starts on one canvas stays with it over another and drops on what it ends over.
    twin.get<Image>()->raycastTarget = false;
    SceneObject& card = box(window, "Card", 400, 900, 100, 100);
    card.add<Dragger>(log);
    SceneObject& zone = box(other, "Zone", 0, 1100, 720, 180);
    DropZone& dz = zone.add<DropZone>(log);
    play({down(450, 950), move(450, 1000), move(450, 1200), up(450, 1200)});
    EXPECT_EQ(join(log), "Card:begin Card:drag Card:drag Zone:drop Card:end");
    EXPECT_EQ(dz.dropped, &card);
}

TEST_F(CanvasOrderTest, TheOrderFollowsChangesMadeSinceTheLastLook) {
    // Sorting values changed in place, with no change to the tree.
    EXPECT_EQ(Canvas::raycastAll(world, {150, 150}), backdrop);
    dialog.get<SortingBand>()->band = 0;  // now a band with the window: the effect's order 20 wins
    EXPECT_EQ(Canvas::raycastAll(world, {150, 150}), &effect);
    effect.get<SortingOrder>()->order = -1;
    EXPECT_EQ(Canvas::raycastAll(world, {150, 150}), backdrop);
    dialog.get<SortingBand>()->band = kDialogBand;

    // A tap whose handler moves a panel is seen by the next tap of the same frame.
    dialog.setActive(false);
    effect.get<Image>()->raycastTarget = false;
    SceneObject& mover = box("Mover", 500, 100, 100, 100);
    SceneObject& cover = box("Cover", 500, 500, 300, 300);
    button(cover);
    mover.add<Button>().addListener([&] { rectOf(cover).anchoredPosition = {0, 0}; });
    world.frame(0.016, {down(550, 150), up(550, 150), down(150, 150), up(150, 150)});
    EXPECT_EQ(join(log), "Cover:click");
}

}  // namespace
}  // namespace eng
