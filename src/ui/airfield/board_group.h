#pragma once
// The airfield as the player touches it (`MergeGroup`): the grid of slots built from the board model,
// dragging with the drag image and the highlights of equal levels, the trash and the showcase as drop
// targets, the free crate every 15 s, the battle's crates, and the new-plane sequence. Every change of
// the board is the board model's (MergeMgr::Drop, Sell, OpenCrate); the view plays back what it answers.
#include <cstdint>
#include <set>
#include <vector>

#include "core/published.h"
#include "core/signal.h"
#include "engine/ui/ui.h"
#include "ui/airfield/board_types.h"

namespace vx {

class MergeItem;
class MergePanel;
class DropDelete;
class FeatureDrop;
class TrashFinger;
struct DropResult;

enum class BoardSound { Merge, UnLock, OpenAirBox };

class MergeGroup final : public Published<MergeGroup> {
public:
    // The grid was built anew: the screen fits it before it is drawn.
    Signal<> gridLaidOut;

    ExchangeMethodsInfo _methodsInfo;
    bool isPointDown = false;
    int curDragItemID = -1;
    eng::SceneObject* dragImageGo = nullptr;
    std::vector<MergeItem*> _itemList;
    bool isCreate = false;
    float totalTime = 15;                // seconds between free crates
    float curTime = 0;                   // seconds counted towards the next free crate
    DropDelete* dropDelete = nullptr;    // the trash, when the board has its own
    TrashFinger* trashFinger = nullptr;  // the hint finger, when the board has its own
    FeatureDrop* featureDrop = nullptr;  // the showcase's drop target
    MergePanel* buyPanel = nullptr;      // the buy panel whose trash and hint finger the board uses

    // Builds the grid from the model (once; `isFirstCreate` shows crates as their planes).
    void CreateCorvane(bool isFirstCreate);
    // Throws the grid away and builds it again (a slot has opened).
    void ReCreateCorvane();
    // Every slot takes its value from the model.
    void RefreshItem();
    // A slot the buy panel has just filled: shown with its plane's appear animation.
    void MergeItemRefresh(int itemID);
    // Highlights every slot holding `level` except `curID` (level 100 hides them all).
    void DragPlaneGirdlines(int level, int curID);
    void SetDeleteButton(bool isShow);
    void TrashFingerShow(bool isShow, int from);

    // The slot `id`, or nothing.
    MergeItem* item(int id) const;
    // How wide the slots of the widest row reach, side to side, in the board's units.
    float gridWidth() const;
    // Where the slots' coin texts rise: over every slot, under whatever the window lays over the board.
    eng::SceneObject& earningLayer();
    // The board ignores the player while a new plane is being celebrated.
    bool isMasked() const { return maskDepth_ > 0; }

    // From the slots and the drop targets.
    void BeginDrag(MergeItem& from, const eng::PointerEventData& e);
    void Drag(MergeItem& from, const eng::PointerEventData& e);
    void EndDrag(MergeItem& from, const eng::PointerEventData& e);
    void DropOnSlot(MergeItem& target, const eng::PointerEventData& e);
    // Ends the drag in progress: highlights and trash away, the card back to full colour, the drag image
    // gone. A drop ends it itself, since the card it came from may have gone with its plane.
    void FinishDrag();
    // The plane being dragged by this pointer, or 0.
    int draggedValue(const eng::PointerEventData& e) const;
    // Sells the dragged plane (the trash): answers the coins it paid.
    int64_t SellDragged(const eng::PointerEventData& e);
    void DestroyDragImage();
    void TapSlot(MergeItem& slot);
    void OnPlaneBoxOpened(MergeItem& slot);
    AirBoxType lastBoxType() const;
    bool isTutorialFinished() const;
    void playSound(BoardSound s) const;
    void landQueuedBoxes() const;
    // The boosts of the earnings manager (off while there is none): 2.5 s earning cycles, coin texts x5.
    bool isSpeedUp() const;
    bool isFiveFold() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void layoutBoard(int rows);
    MergeItem& createSlot(int id, int value, eng::Vec2 pos);
    // Plays back a drop the model has made: the swap or move, or the merge and its new-plane sequence.
    void playDrop(const DropResult& r, MergeItem& target, MergeItem& source);
    void playMerge(const DropResult& r, MergeItem& target);
    // The two old planes meet, the burst plays and the new one pops in; then MergeNewPlane.
    void startMergeEffect(const DropResult& r);
    void popIn(MergeItem& it);
    // After a merge has shown its plane: the first plane of a level gets its tip, and the board its new
    // slot (the model has them already).
    void MergeNewPlane(int level, bool unlocked, bool slotOpened);
    void setInputMask(bool on) const;
    void creditBattle();
    void updateTrashHint();
    bool dragOwnedBy(const eng::PointerEventData& e) const;

    Subscription refreshSub_;
    int dragPointer_ = -1;
    int maskDepth_ = 0;
    std::set<int> popping_;  // slots whose merged plane has not popped in yet
    int hintSlot_ = -2;      // where the trash hint points (-1 hidden, -2 not decided yet)
    bool dropping_ = false;  // a drop is being decided: the slots are refreshed once it has been played
    bool refreshDue_ = false;
};

}  // namespace vx
