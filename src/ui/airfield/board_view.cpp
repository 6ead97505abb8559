#include "ui/airfield/board_view.h"

#include "engine/scene/world.h"
#include "progression/guide_mgr.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_targets.h"
#include "ui/airfield/buy_panel.h"
#include "ui/kit/widgets.h"
#include "ui/tutorial/guide_driver.h"

namespace vx {

namespace {

constexpr float kBoardCentreY = 852;  // between the hub and the buy panel

void buildTrash(eng::SceneObject& board, MergeGroup& group) {
    eng::SceneObject& trash = eng::uiElement(board, "Trash");
    auto& rt = eng::rectOf(trash);
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {34, 14};
    rt.sizeDelta = {124, 124};
    ui::rect(trash, eng::Color{16, 32, 64, 150}, 62);  // the round pad that takes the drop

    eng::SceneObject& grey = eng::uiElement(trash, "Grey");
    eng::rectOf(grey).stretch(14);
    ui::image(grey, "icon_trash", eng::Color{150, 160, 175, 200}).raycastTarget = false;
    eng::SceneObject& active = eng::uiElement(trash, "Active");
    eng::rectOf(active).stretch(4);
    ui::rect(active, eng::Color{255, 90, 95, 230}, 58).raycastTarget = false;
    eng::SceneObject& icon = eng::uiElement(active, "Icon");
    eng::rectOf(icon).stretch(10);
    ui::image(icon, "icon_trash").raycastTarget = false;
    active.setActive(false);

    DropDelete& drop = trash.add<DropDelete>();
    drop._mergeGroup = &group;
    drop.deleteImageGo = &active;
    drop.greyDeleteImageGo = &grey;
    group.dropDelete = &drop;

    eng::SceneObject& finger = eng::uiElement(board, "TrashFinger");
    auto& frt = eng::rectOf(finger);
    frt.anchorMin = frt.anchorMax = {0.5f, 0.5f};  // at the board's pivot: positions are the board's own
    frt.sizeDelta = {90, 90};
    finger.add<eng::SortingOrder>(7);
    eng::SceneObject& tipDot = eng::uiElement(finger, "Dot");
    eng::rectOf(tipDot).center(0, -26, 34, 34);
    ui::rect(tipDot, eng::Color{255, 255, 255, 120}, 17).raycastTarget = false;
    auto& hand =
        ui::labelChild(finger, "Hand", "\xE2\x98\x9D", 72, ui::centered(0, 8, 90, 90), {255, 255, 255});
    hand.outline = eng::Color{34, 48, 74, 230};
    TrashFinger& tf = finger.add<TrashFinger>();
    group.trashFinger = &tf;
    finger.setActive(false);
}

void buildShowcaseDrop(eng::SceneObject& board, MergeGroup& group) {
    eng::SceneObject& area = eng::uiElement(board, "ShowcaseDrop");
    auto& rt = eng::rectOf(area);
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, -12};
    rt.sizeDelta = {520, 190};
    auto& img = ui::rect(area, eng::Color{255, 255, 255, 0});
    eng::SceneObject& hint = eng::uiElement(area, "Hint");
    eng::rectOf(hint).stretch();
    // A glow over the stand; the words are the main screen's, on the battle button this area covers.
    ui::rect(hint, eng::Color{255, 255, 255, 46}, 36).raycastTarget = false;
    FeatureDrop& fd = area.add<FeatureDrop>();
    fd._mergeGroup = &group;
    fd.area = &img;
    fd.hintGo = &hint;
    group.featureDrop = &fd;
}

}  // namespace

void BoardView::attachBuyPanel(MergeGroup& group, MergePanel& panel) {
    panel._mergeGroup = &group;
    if (panel.dropDelete) panel.dropDelete->_mergeGroup = &group;
    group.buyPanel = &panel;
    if (group.dropDelete) group.dropDelete->owner().destroy();
    if (group.trashFinger) group.trashFinger->owner().destroy();
    group.dropDelete = nullptr;
    group.trashFinger = nullptr;
}

void BoardView::attachShowcase(MergeGroup& group, eng::SceneObject& showcase) {
    FeatureDrop& fd = showcase.add<FeatureDrop>();
    fd._mergeGroup = &group;
    if (group.featureDrop) group.featureDrop->owner().destroy();
    group.featureDrop = &fd;
}

eng::SceneObject& BoardView::build(eng::SceneObject& parent) {
    eng::SceneObject& board = eng::uiElement(parent, "Board");
    // Configured while off: the grid is built when the board is first shown, with everything in place.
    const bool wasActive = board.activeSelf();
    board.setActive(false);
    auto& rt = eng::rectOf(board);
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, kBoardCentreY};
    rt.sizeDelta = {720, 300};
    MergeGroup& group = board.add<MergeGroup>();
    buildTrash(board, group);
    buildShowcaseDrop(board, group);
    // The whole board is lifted at the tutorial's merge step, so that a plane can be dragged through the
    // cover onto another.
    board.add<GuideDriver>().curGuideState = GuideStep::Four_FirstMerge;
    board.setActive(wasActive);
    return board;
}

}  // namespace vx
