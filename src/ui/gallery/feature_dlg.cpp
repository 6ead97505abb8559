#include "ui/gallery/feature_dlg.h"

#include <iterator>

#include "core/config/plane_merge_config.h"
#include "core/ui_layers.h"
#include "engine/input/input.h"
#include "merge/plane_merge_mgr.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"

namespace vx {

std::string FeatureDlg::NameText(int level, const std::string& name) {
    return "Lv." + std::to_string(level) + "   " + name;
}

std::string FeatureDlg::MesText(const std::string& desc) { return "\u3000\u3000" + desc; }

void FeatureDlg::onEnable() {
    // Two fingers pinch the showcase only while this close-up is open.
    input().setMultiTouchEnabled(true);
    m_IsSingleFinger = false;
    const int level = PlaneMergeMgr::Instance().GetCurPlaneLevel();
    const PlaneMergeInfo* info = PlaneMergeMgr::Instance().GetPlaneMergeInfo(level);
    if (nameText) nameText->text = NameText(level, info ? info->name : std::string());
    if (mesText) mesText->text = MesText(info ? info->desc : std::string());
    if (dlgAction) dlgAction->Show();
}

void FeatureDlg::onDisable() {
    input().setMultiTouchEnabled(false);
    if (MainWindow* mw = MainWindow::Instance()) {
        mw->SetRotateStatue(false);
        // However the close-up went away, the main screen's controls come back (at once a no-op when the
        // close button has already sent them).
        mw->RevertMainAnimation();
    }
}

void FeatureDlg::update() {
    // A finger down turns the plane by hand; lifted, the showcase turns it by itself again.
    int fingers = 0;
    for (const auto& [id, t] : input().touches()) fingers += t.ended ? 0 : 1;
    if (MainWindow* mw = MainWindow::Instance()) mw->SetRotateStatue(fingers >= 1);
    keepTouches();
}

void FeatureDlg::keepTouches() {
    const auto& touches = input().touches();
    const int n = static_cast<int>(touches.size());
    if (n == 1) {
        const eng::Touch& t = touches.begin()->second;
        if (t.began || !m_IsSingleFinger) lastSingleTouchPosition = {t.x, t.y};
    } else if (n >= 2 && m_IsSingleFinger) {
        const eng::Touch& a = touches.begin()->second;
        const eng::Touch& b = std::next(touches.begin())->second;
        oldPosition1 = {a.x, a.y};
        oldPosition2 = {b.x, b.y};
    }
    m_IsSingleFinger = n == 1;
}

void FeatureDlg::Btn_OnReturnMainWindowClick() {
    if (MainWindow* mw = MainWindow::Instance()) mw->RevertMainAnimation();
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
}

eng::SceneObject& buildFeatureDlg(eng::SceneObject& uiRoot) {
    eng::SceneObject& o = eng::uiElement(uiRoot, "FeatureDlg");
    eng::rectOf(o).stretch();
    o.setActive(false);
    o.add<eng::SortingBand>(layers::kDialog);
    // No dim: the plane in the middle is the point of the close-up. The backdrop is clear, yet it takes
    // the pointer, so that nothing of the slid-away screen below answers.
    ui::rect(o, eng::Color{0, 0, 0, 0});

    // What pops open and shut: the title, the story and the close button, around the plane.
    eng::SceneObject& p = eng::uiElement(o, "Panel");
    eng::rectOf(p).stretch();

    constexpr float kTitleW = 500, kTitleH = 96;
    look::roundRect(p, "TitleLip", palette::BlueDark, 46, ui::at({0.5f, 0}, 0, 118, kTitleW, kTitleH));
    eng::Image& band =
        look::roundRect(p, "Title", palette::Blue, 46, ui::at({0.5f, 0}, 0, 110, kTitleW, kTitleH));
    eng::Text& name = ui::labelChild(band.owner(), "NameText", "", 42, ui::centered(0, -2, kTitleW - 40, 84),
                                     palette::White, true);
    name.outline = palette::BlueDark;

    // The story sits above the banner's strip at the very bottom.
    constexpr float kInfoW = 640, kInfoH = 250, kInfoBottom = 150;
    look::roundRect(p, "InfoShadow", palette::Shadow.withAlpha(0.45f), 36,
                    ui::at({0.5f, 1}, 0, -(kInfoBottom - 10), kInfoW + 6, kInfoH + 6));
    eng::Image& info = look::roundRect(p, "Info", palette::PanelCream, 34,
                                       ui::at({0.5f, 1}, 0, -kInfoBottom, kInfoW, kInfoH));
    eng::Text& mes = look::panelText(info.owner(), "MesText", "", 28, ui::centered(0, -24, kInfoW - 44, 170));
    mes.hAlign = eng::HAlign::Left;
    eng::Text& hint = look::panelText(info.owner(), "TurnHint", "Drag the plane to turn it around", 24,
                                      ui::at({0.5f, 1}, 0, -18, kInfoW - 60, 36), look::InkSoft);
    hint.outline = look::kNoOutline;

    o.add<NewUIDlg>(UIDlgId::FeatureDlg);
    DlgAction& action = o.add<DlgAction>();
    action.target = &p;
    FeatureDlg& dlg = o.add<FeatureDlg>();
    dlg.nameText = &name;
    dlg.mesText = &mes;
    dlg.dlgAction = &action;
    FeatureDlg* self = &dlg;
    ui::button(p, "CloseButton", "icon_close", "", ui::at({1, 0}, -22, 96, 78, 78),
               [self] { self->Btn_OnCloseClick(); });
    return o;
}

}  // namespace vx
