#pragma once
// The airfield as the player touches it (`MergeGroup`): the grid of slots built from the board model,
// dragging with the drag image and the highlights of equal levels, the three outcomes of a drop, the
// trash and the showcase as drop targets, the free crate every 15 s, the battle's crates, and the
// new-plane sequence. What it needs from screens, tasks, the tutorial, the crate queue and the sound
// above this layer it asks through `BoardHooks`, which the interface fills in when it builds the board.
#include <functional>
#include <set>
#include <vector>

#include "core/published.h"
#include "core/signal.h"
#include "engine/ui/ui.h"
#include "merge/board_types.h"

namespace vx {

class MergeItem;
class DropDelete;
class FeatureDrop;
class TrashFinger;

enum class BoardSound { Merge, UnLock, OpenAirBox };

// The board's calls out. An unset hook does nothing (queries answer the safe default).
struct BoardHooks {
    std::function<void(BoardSound)> playSound;
    std::function<bool()> isTutorialFinished;   // default: true
    std::function<bool()> isDragOnOwnLayer;     // the drag image above the tutorial cover; default false
    std::function<void(int)> onMerged;          // counts for tasks and moves the tutorial (new level)
    std::function<void(bool)> setInputMask;     // the main window's cover during a new-plane sequence
    std::function<void(int)> showUnlockTip;     // the new-plane tip for a level
    std::function<void()> checkFirstTaskGuide;  // the main window's first-task hint check
    std::function<void()> refreshMainWindow;
    std::function<void()> gridLaidOut;      // the grid was built anew: the screen fits it before it is drawn
    std::function<void()> landQueuedBoxes;  // the crate queue fills free slots
    std::function<void()> addFreeBox;       // one free crate (only when there is room)
    std::function<AirBoxType()> lastBoxType;         // the type of the crate placed last
    std::function<void()> trashRefundFlight;         // coins fly from the trash to the counter
    std::function<void(int)> showcasePlane;          // the showcase shows this level
    std::function<void(bool)> deleteButtonSet;       // a buy panel's own trash button, if it has one
    std::function<void(bool, int)> trashFingerShow;  // ... and its own hint finger
};

class MergeGroup final : public Published<MergeGroup> {
public:
    BoardHooks hooks;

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

    // Builds the grid from the model (once; `isFirstCreate` shows crates as their planes).
    void CreateCorvane(bool isFirstCreate);
    // Throws the grid away and builds it again (a slot has opened).
    void ReCreateCorvane();
    // Every slot takes its value from the model.
    void RefreshItem();
    // Hands the whole board, slot by slot, to the model, which saves it.
    void MergeDataRecord();
    // A slot the buy panel has just filled: shown with its plane's appear animation, then recorded.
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
    // Empties the dragged slot (the trash); the caller pays the refund.
    void RemoveDragged(const eng::PointerEventData& e);
    void DestroyDragImage();
    void TapSlot(MergeItem& slot);
    void OnPlaneBoxOpened(MergeItem& slot);
    AirBoxType lastBoxType() const { return hooks.lastBoxType ? hooks.lastBoxType() : AirBoxType::FreeBox; }
    bool isTutorialFinished() const { return !hooks.isTutorialFinished || hooks.isTutorialFinished(); }
    void playSound(BoardSound s) const {
        if (hooks.playSound) hooks.playSound(s);
    }
    void landQueuedBoxes() const {
        if (hooks.landQueuedBoxes) hooks.landQueuedBoxes();
    }
    // The boosts of the earnings manager (off while there is none): 2.5 s earning cycles, coin texts x5.
    bool isSpeedUp() const;
    bool isFiveFold() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void layoutBoard(int rows);
    MergeItem& createSlot(int id, int value, eng::Vec2 pos);
    void mergeInto(MergeItem& target, MergeItem& source);
    // The two old planes meet, the burst plays and the new one pops in; then MergeNewPlane.
    void startMergeEffect(int targetID, int level, bool isNew);
    void popIn(MergeItem& it);
    // After a merge has shown its plane: a level never reached before opens the new-plane sequence.
    void MergeNewPlane(int level, bool isNew);
    void creditBattle();
    void updateTrashHint();
    bool dragOwnedBy(const eng::PointerEventData& e) const;

    Subscription refreshSub_;
    int dragPointer_ = -1;
    int maskDepth_ = 0;
    std::set<int> popping_;  // slots whose merged plane has not popped in yet
    int hintSlot_ = -2;      // where the trash hint points (-1 hidden, -2 not decided yet)
};

}  // namespace vx
