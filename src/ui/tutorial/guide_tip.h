#pragma once
// The first-run tutorial's tip: a dim cover that swallows every tap, so that only the control lifted over
// it (see GuideDriver) can be pressed; a short explanation panel for the current step, placed clear of
// that control; and the pointing hand, which taps on a button or drags from plane to plane on the board.
#include <vector>

#include "core/signal.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "progression/guide_mgr.h"

namespace vx {

class MergeGroup;

// The hand's two motions. Positions are in the hand's parent's units (the tip fills the canvas: canvas
// points less half the canvas), y down; the hand's pivot is its fingertip.
class FingerControl final : public eng::Behaviour {
public:
    static constexpr float kTapOffsetX = 90;
    static constexpr float kTapSeconds = 0.5f;
    static constexpr eng::Vec2 kDragFrom{-75, 50}, kDragTo{75, 50};
    static constexpr float kDragSeconds = 0.75f;

    // Taps just right of `position`: the hand swells from 0.8 to 1 and back, over and over.
    void InputAnimation(eng::Vec2 position);
    // Slides across below `position`, from left to right, starting again each time.
    void MoveAnimation(eng::Vec2 position);
    // Slides from one point to another (from plane to plane), starting again each time.
    void MoveAnimation(eng::Vec2 from, eng::Vec2 to);
    void Stop();
    void onDisable() override { Stop(); }

private:
    eng::TweenPtr tween_;
};

class GuideTip final : public eng::Behaviour {
public:
    eng::Image* handImage = nullptr;
    FingerControl* finger = nullptr;
    eng::RectTransform* hintTextRect = nullptr;  // the panel shown now
    std::vector<eng::SceneObject*> guideList;    // one panel per step, in step order
    GuideStep guideStatue = GuideStep::One_FirstPlayGame;
    eng::Canvas* canvas = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Where the hand aims on the board at the merge step: the two planes to join, if there are two of a
    // level, in canvas units.
    static bool mergePair(const MergeGroup& board, eng::Vec2& from, eng::Vec2& to);

private:
    void OnGuideEvent(GuideStep step);
    eng::Routine placeHand(GuideStep step);
    eng::Vec2 onSurface(eng::Vec2 canvasPoint) const;
    bool aimAtBoard();

    Subscription guideSub_;
    eng::RoutineId placing_ = 0;
    eng::TweenPtr panelPop_;
    MergeGroup* board_ = nullptr;  // the board the hand is dragging on, at the merge step
    eng::Vec2 aimFrom_, aimTo_;
    bool aimedAtPair_ = false;
};

// Builds the tip, inactive, under the interface root.
eng::SceneObject& buildGuideTip(eng::SceneObject& uiRoot);

}  // namespace vx
