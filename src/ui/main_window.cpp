#include "ui/main_window.h"

#include <string>

#include "battle/scene_manager.h"
#include "core/common.h"
#include "core/currency_mgr.h"
#include "engine/scene/world.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "ui/ui_mgr.h"
#include "ui/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kInk{255, 255, 255};
constexpr eng::Color kPill{18, 34, 74, 200};
constexpr eng::Color kBadge{255, 196, 40};
constexpr int kColumns = 3;
constexpr float kSlot = 200, kGap = 18, kBoardTop = 300;

// A currency counter: a dark pill with the icon on its left and the count.
eng::Text& currencyPill(eng::SceneObject& bar, const std::string& name, const std::string& icon, float x) {
    eng::SceneObject& pill = eng::uiElement(bar, name + "Pill");
    ui::place(pill, ui::at({0, 0.5f}, x, 0, 210, 64));
    ui::rect(pill, kPill, 32);
    eng::SceneObject& ic = eng::uiElement(pill, name + "Icon");
    ui::place(ic, ui::at({0, 0.5f}, -6, 0, 76, 76));
    ui::image(ic, icon).raycastTarget = false;
    auto& t = ui::labelChild(pill, name + "Text", "0", 34, ui::at({0, 0.5f}, 74, 0, 126, 60), kInk, true);
    t.hAlign = eng::HAlign::Left;
    return t;
}

}  // namespace

eng::SceneObject& MainWindow::build(eng::SceneObject& parent) {
    eng::SceneObject& w = eng::uiElement(parent, "MainWindow");
    eng::rectOf(w).stretch();
    w.setActive(false);
    eng::SceneObject& bg = eng::uiElement(w, "Background");
    eng::rectOf(bg).stretch();
    ui::image(bg, "background").raycastTarget = false;

    MainWindow& mw = w.add<MainWindow>();
    eng::SceneObject& bar = eng::uiElement(w, "TopBar");
    ui::place(bar, ui::at({0.5f, 0}, 0, 20, 700, 90));
    mw.goldText = &currencyPill(bar, "Gold", "coin", 20);
    mw.jewelText = &currencyPill(bar, "Jewel", "gem", 250);
    mw.keyText = &currencyPill(bar, "Key", "key", 480);

    eng::SceneObject& income = eng::uiElement(w, "Income");
    ui::place(income, ui::at({0.5f, 0}, 0, 128, 360, 56));
    ui::rect(income, eng::Color{10, 20, 50, 150}, 28);
    mw.incomeText = &ui::labelChild(income, "IncomeText", "", 30, ui::centered(0, 0, 340, 50), {255, 226, 120}, true);

    mw.stageText = &ui::labelChild(w, "StageText", "", 30, ui::at({0.5f, 0}, 0, 200, 400, 50), kInk, true);

    eng::SceneObject& board = eng::uiElement(w, "Board");
    ui::place(board, ui::at({0.5f, 0}, 0, kBoardTop, kColumns * kSlot + (kColumns - 1) * kGap, 4 * kSlot + 3 * kGap));
    mw.board = &board;
    return w;
}

void MainWindow::buildSlots(size_t count) {
    for (auto& s : slots_) s.root->destroy();
    slots_.clear();
    for (size_t i = 0; i < count; ++i) {
        SlotView v;
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        eng::SceneObject& slot = eng::uiElement(*board, "Slot" + std::to_string(i));
        ui::place(slot, ui::at({0, 0}, col * (kSlot + kGap), row * (kSlot + kGap), kSlot, kSlot));
        ui::image(slot, "slot");
        v.root = &slot;
        eng::SceneObject& plane = eng::uiElement(slot, "Plane");
        ui::place(plane, ui::centered(0, -4, 168, 168));
        v.plane = &ui::image(plane, "");
        v.plane->raycastTarget = false;
        eng::SceneObject& crate = eng::uiElement(slot, "Crate");
        ui::place(crate, ui::centered(0, 0, 150, 150));
        v.crate = &ui::image(crate, "");
        v.crate->raycastTarget = false;
        eng::SceneObject& badge = eng::uiElement(slot, "Badge");
        ui::place(badge, ui::at({0, 0}, 8, 8, 64, 40));
        ui::rect(badge, kBadge, 20).raycastTarget = false;
        v.badge = &badge;
        v.level = &ui::labelChild(badge, "Level", "", 26, ui::centered(0, 0, 64, 40), {70, 40, 0}, true);
        v.level->outline = {0, 0, 0, 0};
        slots_.push_back(v);
    }
}

void MainWindow::onEnable() {
    currencySub_ = CurrencyMgr::Instance().OnCurrencyRefresh.subscribe([this] { RefreshCurrency(); });
    boardSub_ = MergeMgr::Instance().OnRefreshCorvane.subscribe([this] { RefreshBoard(); });
    RefreshCurrency();
    RefreshBoard();
}

void MainWindow::onDisable() {
    currencySub_.reset();
    boardSub_.reset();
}

void MainWindow::RefreshCurrency() {
    CurrencyMgr& c = CurrencyMgr::Instance();
    if (goldText) goldText->text = Common::ConvertIntToString(c.GetGold());
    if (jewelText) jewelText->text = Common::ConvertIntToString(c.GetJewel());
    if (keyText) keyText->text = std::to_string(c.GetBoxKey()) + "/3";
    if (incomeText) incomeText->text = Common::ConvertIntToString(PlaneMergeMgr::Instance().TotalGoldEarning()) + " /s";
    if (stageText) stageText->text = "Stage " + std::to_string(SceneManager::Instance().CurLevel());
}

void MainWindow::RefreshBoard() {
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    if (slots_.size() != list.size()) buildSlots(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SlotView& v = slots_[i];
        const int value = list[i];
        const int level = value > 0 ? value : -value;
        v.plane->owner().setActive(value > 0);
        v.crate->owner().setActive(value < 0);
        v.badge->setActive(value > 0);
        if (value > 0) {
            const std::string* icon = PlaneMergeMgr::Instance().planeIconListConfig
                                          ? PlaneMergeMgr::Instance().planeIconListConfig->GetPlaneIcon(level)
                                          : nullptr;
            v.plane->sprite = icon ? *icon : "";
            v.level->text = std::to_string(level);
        } else if (value < 0) {
            v.crate->sprite = "crate_" + std::to_string(level);
        }
    }
    if (incomeText) incomeText->text = Common::ConvertIntToString(PlaneMergeMgr::Instance().TotalGoldEarning()) + " /s";
}

}  // namespace vx
