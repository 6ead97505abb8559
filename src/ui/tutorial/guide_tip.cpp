#include "ui/tutorial/guide_tip.h"

#include <array>
#include <memory>
#include <string>

#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/art/sprites.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_slot.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/tutorial/guide_driver.h"

namespace vx {

namespace {

// The hand goes over everything the tip lifts, the plane dragged at the merge step included.
constexpr int kHandOrder = 40;
constexpr float kHandSize = 170;

// ---- Explanation panels ----

struct StepText {
    const char* title;
    const char* message;
    float centreY;    // canvas y of the panel's centre, clear of the control of its step and of the hand
    int shownNumber;  // the step as the player counts them (the battle itself is not one)
};

constexpr std::array<StepText, 4> kSteps{{
    {"Tap BATTLE to take off!", "Keep your finger on the screen to fly and fire.", 800, 1},
    {"Hold to fly and fire!", "Lift your finger and the battle slows down.", 800, 0},
    {"Buy a plane with coins", "Tap BUY and a new plane lands on your airfield.", 975, 2},
    {"Merge to upgrade!", "Drag a plane onto one of the same level to merge!", 300, 3},
}};
constexpr int kShownSteps = 3;

eng::SceneObject& stepPanel(eng::SceneObject& tip, int index) {
    using namespace palette;
    constexpr float kW = 630, kH = 172;
    const StepText& s = kSteps[static_cast<size_t>(index)];
    eng::SceneObject& p = eng::uiElement(tip, "Guide" + std::to_string(index + 1));
    ui::place(p, ui::centered(0, s.centreY - eng::kCanvasHeight / 2, kW, kH));
    look::roundRect(p, "Shadow", Shadow.withAlpha(0.45f), 34, ui::centered(0, 10, kW + 6, kH + 6));
    look::roundRect(p, "Body", PanelCream, 32, ui::centered(0, 0, kW, kH));
    look::roundRect(p, "Edge", rgb(0xFFD27A), 6, ui::at({0.5f, 1}, 0, -10, kW - 80, 6));
    // The step's number in an orange disc on the left, "1/3" under it.
    look::roundRect(p, "BadgeLip", OrangeDark, 46, ui::at({0, 0.5f}, 26, -6, 92, 92));
    eng::Image& badge = look::roundRect(p, "Badge", Orange, 46, ui::at({0, 0.5f}, 26, -12, 92, 92));
    const std::string number = s.shownNumber > 0 ? std::to_string(s.shownNumber) : "!";
    ui::labelChild(badge.owner(), "Number", number, 54, ui::centered(0, -2, 92, 92), White, true).outline =
        OrangeDark;
    if (s.shownNumber > 0)
        look::panelText(p, "Count", std::to_string(s.shownNumber) + " / " + std::to_string(kShownSteps), 22,
                        ui::at({0, 0.5f}, 26, 56, 92, 30), InkSoft, true);
    auto text = [&](const char* name, const char* words, float size, float y, float h, eng::Color c,
                    bool bold) {
        look::panelText(p, name, words, size, ui::at({0, 0.5f}, 142, y, 462, h), c, bold).hAlign =
            eng::HAlign::Left;
    };
    text("Title", s.title, 32, -34, 48, Ink, true);
    text("Message", s.message, 27, 26, 76, InkSoft, false);
    p.setActive(false);
    return p;
}

}  // namespace

// ---- The hand ----

void FingerControl::Stop() {
    if (tween_) tween_->kill();
    tween_.reset();
}

void FingerControl::InputAnimation(eng::Vec2 position) {
    Stop();
    eng::rectOf(owner()).anchoredPosition = {position.x + kTapOffsetX, position.y};
    owner().transform().scale = {0.8f, 0.8f, 1};
    eng::TweenPtr t = eng::tweenScale(owner(), {1, 1, 1}, kTapSeconds);
    t->setEase(eng::Ease::InOutSine).setLoops(-1, eng::LoopType::Yoyo);
    tween_ = world().tweens().add(t);
}

void FingerControl::MoveAnimation(eng::Vec2 position) {
    MoveAnimation(position + kDragFrom, position + kDragTo);
}

void FingerControl::MoveAnimation(eng::Vec2 from, eng::Vec2 to) {
    Stop();
    eng::RectTransform& rt = eng::rectOf(owner());
    rt.anchoredPosition = from;
    owner().transform().scale = {1, 1, 1};
    eng::TweenPtr t = eng::tweenAnchored(rt, to, kDragSeconds);
    t->setEase(eng::Ease::InOutQuad).setLoops(-1, eng::LoopType::Restart);
    tween_ = world().tweens().add(t);
}

// ---- The tip ----

void GuideTip::awake() {
    if (!canvas) canvas = owner().getInParent<eng::Canvas>();
}

void GuideTip::onEnable() {
    guideSub_ = GuideMgr::Instance().OnGuideEvent.subscribe([this](GuideStep step) { OnGuideEvent(step); });
    // Nothing to point at until the step's control is known.
    if (handImage) handImage->owner().setActive(false);
}

void GuideTip::onDisable() {
    guideSub_.reset();
    placing_ = 0;
    board_ = nullptr;
    if (panelPop_) panelPop_->kill();
}

void GuideTip::OnGuideEvent(GuideStep step) {
    const bool changed = step != guideStatue || !hintTextRect;
    guideStatue = step;
    const int shown = static_cast<int>(step) - 1;
    for (size_t i = 0; i < guideList.size(); ++i)
        if (guideList[i]) ui::setShown(guideList[i], static_cast<int>(i) == shown);
    hintTextRect =
        shown >= 0 && shown < static_cast<int>(guideList.size()) && guideList[static_cast<size_t>(shown)]
            ? &eng::rectOf(*guideList[static_cast<size_t>(shown)])
            : nullptr;
    if (changed && hintTextRect) {
        // A new step's panel pops up, as every panel of the game does.
        eng::SceneObject& panel = hintTextRect->owner();
        if (panelPop_) panelPop_->kill();
        panel.transform().scale = {0.6f, 0.6f, 1};
        eng::TweenPtr t = eng::tweenScale(panel, {1, 1, 1}, 0.3f);
        t->setEase(eng::Ease::OutBack);
        panelPop_ = world().tweens().add(t);
    }
    if (placing_) stopRoutine(placing_);
    placing_ = startRoutine(placeHand(step));
}

eng::Vec2 GuideTip::onSurface(eng::Vec2 canvasPoint) const {
    // The tip fills the surface, so its own units are the canvas's less half of it.
    eng::Vec2 local;
    if (handImage && handImage->owner().parent()) {
        if (const auto* parent = handImage->owner().parent()->get<eng::RectTransform>())
            if (parent->screenToLocal(canvasPoint, local)) return local;
    }
    return {canvasPoint.x - eng::kCanvasWidth / 2, canvasPoint.y - eng::kCanvasHeight / 2};
}

eng::Routine GuideTip::placeHand(GuideStep step) {
    // The control finds its step in the same notice: by the next frame it has said it is the target.
    co_await eng::nextFrame();
    placing_ = 0;
    if (step != GuideStep::One_FirstPlayGame && step != GuideStep::Three_FastBuy &&
        step != GuideStep::Four_FirstMerge)
        co_return;
    GuideDriver* driver = GuideMgr::Instance().TargetGuideDriver();
    board_ = nullptr;
    if (!driver || driver->curGuideState != step || !driver->owner().activeInHierarchy()) {
        if (handImage) handImage->owner().setActive(false);
        co_return;
    }
    if (!handImage || !finger) co_return;
    handImage->owner().setActive(true);
    const eng::Vec2 target = onSurface(eng::rectOf(driver->owner()).worldCenter());
    if (step == GuideStep::Four_FirstMerge) {
        board_ = driver->owner().get<MergeGroup>();
        if (!aimAtBoard()) finger->MoveAnimation(target);
    } else {
        finger->InputAnimation(target);
    }
}

bool GuideTip::mergePair(const MergeGroup& board, eng::Vec2& from, eng::Vec2& to) {
    const std::vector<MergeItem*>& items = board._itemList;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i] || items[i]->index <= 0) continue;
        for (size_t j = i + 1; j < items.size(); ++j) {
            if (!items[j] || items[j]->index != items[i]->index) continue;
            from = items[j]->position();  // the newer plane goes onto the older one
            to = items[i]->position();
            return true;
        }
    }
    return false;
}

bool GuideTip::aimAtBoard() {
    eng::Vec2 from, to;
    aimedAtPair_ = board_ && mergePair(*board_, from, to);
    if (!aimedAtPair_) return false;
    aimFrom_ = from;
    aimTo_ = to;
    // The fingertip rests a little below each plane's centre, on its body.
    const eng::Vec2 onPlane{0, 16};
    finger->MoveAnimation(onSurface(from) + onPlane, onSurface(to) + onPlane);
    return true;
}

void GuideTip::update() {
    if (guideStatue != GuideStep::Four_FirstMerge || !board_ || !handImage || placing_) return;
    // The hand steps aside while a plane is dragged, and follows the planes when they move.
    const bool dragging = board_->curDragItemID >= 0;
    ui::setShown(&handImage->owner(), !dragging);
    if (dragging) return;
    eng::Vec2 from, to;
    const bool pair = mergePair(*board_, from, to);
    if (pair != aimedAtPair_ || (pair && (from != aimFrom_ || to != aimTo_))) {
        if (!aimAtBoard()) finger->MoveAnimation(onSurface(eng::rectOf(board_->owner()).worldCenter()));
    }
}

// ---- Layout ----

eng::SceneObject& buildGuideTip(eng::SceneObject& uiRoot) {
    eng::SceneObject& o = eng::uiElement(uiRoot, "GuidanceTip");
    eng::rectOf(o).stretch();
    o.setActive(false);
    o.add<eng::SortingBand>(layers::kGuide);
    // The cover: dims the screen and takes every tap that misses the lifted control.
    ui::rect(o, eng::Color{6, 12, 30, 185});
    NewUITip& tip = o.add<NewUITip>(UITipId::GuidanceTip);
    tip.backPassesThrough = true;
    GuideTip& guide = o.add<GuideTip>();
    for (int i = 0; i < static_cast<int>(kSteps.size()); ++i) guide.guideList.push_back(&stepPanel(o, i));

    eng::SceneObject& hand = eng::uiElement(o, "Hand");
    auto& rt = eng::rectOf(hand);
    rt.sizeDelta = {kHandSize, kHandSize};
    rt.pivot = {art::kHandTip.x, art::kHandTip.y};
    hand.add<eng::SortingOrder>(kHandOrder);
    eng::Image& img = ui::image(hand, "hand");
    img.raycastTarget = false;
    guide.handImage = &img;
    guide.finger = &hand.add<FingerControl>();
    hand.setActive(false);
    return o;
}

}  // namespace vx
