#pragma once
// One parking slot of the airfield (`MergeItem`) and its draggable plane card (`DragPlane`). The slot
// shows what the board model holds for it; a drop on it goes to the board view (MergeGroup), which asks
// the model.
#include <string>

#include "engine/ui/ui.h"
#include "ui/airfield/board_types.h"

namespace vx {

class MergeGroup;
class DragPlane;

// The picture of a plane level on the board; a level outside the catalogue (a damaged save) shows the
// nearest one.
std::string boardPlaneSprite(int level);

class PlaneBox;
class UIPlaneItemAnimation;

class MergeItem final : public eng::Behaviour,
                        public eng::IDropHandler,
                        public eng::IPointerClickHandler,
                        public eng::IPointerEnterHandler,
                        public eng::IPointerExitHandler {
public:
    int itemID = 0;  // slot index, for the slot's whole life
    int index = 0;   // slot value: 0 empty, n a plane of level n, -n a crate holding level n
    PlaneMergeType _pmType = PlaneMergeType::None;

    eng::Image* planeImage = nullptr;     // the plane card's picture
    eng::SceneObject* levelGo = nullptr;  // the level badge
    eng::Text* levelText = nullptr;
    DragPlane* dragPlane = nullptr;
    UIPlaneItemAnimation* planeAnim = nullptr;
    PlaneBox* _planeBox = nullptr;            // the crate, while the slot holds one
    eng::SceneObject* girdlinesGo = nullptr;  // highlight frame for equal levels during a drag
    eng::SceneObject* createTrans = nullptr;  // where the floating coin text rises
    MergeGroup* _mergeGroup = nullptr;
    MergeMethods curMethods = MergeMethods::None;

    // Shows the slot value: the plane with its level, or a crate, or nothing. `isFirst` shows a crate as
    // the plane it holds (the first build of a run).
    void Refresh(bool isFirst = false);
    // The crate has finished opening: the slot becomes the plane inside.
    void OpenPlaneBox();
    // The floating "+coins" of one earning cycle.
    void OnLineEarning();
    void placeCoinText(eng::SceneObject& text) const;
    // A short burst on the slot (an opened crate, a finished merge).
    void PlayBurst();
    void SetGirdlines(bool on);
    // The slot's centre on the canvas.
    eng::Vec2 position() const;
    int level() const { return index > 0 ? index : -index; }

    void onDrop(eng::PointerEventData& e) override;
    void onPointerClick(eng::PointerEventData& e) override;
    void onPointerEnter(eng::PointerEventData& e) override;
    void onPointerExit(eng::PointerEventData& e) override;

private:
    void removeCrate();
    void makeCrate();
};

// The plane card of a slot: dragged by the player, and the clock of the plane's earning display. It is
// inactive (neither draggable nor earning) while its slot is empty or holds a crate.
class DragPlane final : public eng::Behaviour,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler {
public:
    eng::SceneObject* mergeGroupTransfrom = nullptr;  // the board view, parent of the drag image
    MergeItem* item = nullptr;
    float curTime = 0;                       // seconds into the current earning cycle
    float totalTime = 5;                     // 5 s, or 2.5 s during the speed-up
    eng::SceneObject* draggingGo = nullptr;  // the drag image while this card is dragged
    MergeGroup* _mergeGroup = nullptr;

    void onEnable() override;
    void update() override;
    void onBeginDrag(eng::PointerEventData& e) override;
    void onDrag(eng::PointerEventData& e) override;
    void onEndDrag(eng::PointerEventData& e) override;

private:
    void coinBurst();
};

}  // namespace vx
