#include "ui/rewards/additional_dlg.h"

#include "services/ads_manager.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"

namespace vx {

void AdditionalDlg::onEnable() {
    if (dlgAction) dlgAction->Show();
    AdsManager::Instance().ShowMRecAds();
}

void AdditionalDlg::onDisable() { AdsManager::Instance().HideMRecAds(); }

void AdditionalDlg::Btn_OnGoToTypeClick(int id) {
    if (MainWindow* mw = MainWindow::Instance()) mw->GoToGoldDlgWay(static_cast<AdditionalMgr::GoToType>(id));
    Btn_OnExitClick();
}

void AdditionalDlg::Btn_OnExitClick() {
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
}

void AdditionalGuide::onEnable() {
    if (guideGo) guideGo->setActive(false);
    _sub =
        AdditionalMgr::Instance().OnShowGuideEvent.subscribe([this](AdditionalMgr::GoToType type, bool on) {
            if (type == goToType && guideGo) guideGo->setActive(on);
        });
}

void AdditionalGuide::onDisable() { _sub.reset(); }

AdditionalDlg& buildAdditionalDlg(eng::SceneObject& parent) {
    using T = AdditionalMgr::GoToType;
    eng::SceneObject* p = nullptr;
    AdditionalDlg& dlg =
        look::dialogShell<AdditionalDlg>(parent, "AdditionalDlg", UIDlgId::AdditionalDlg, 600, 640,
                                         "More Coins", palette::Gold, palette::GoldDark, p);
    look::panelText(*p, "Message", "Not enough coins? Get more here:", 30, ui::centered(0, -215, 520, 50),
                    look::InkSoft);
    struct Entry {
        const char* name;
        const char* sprite;
        const char* icon;
        const char* caption;
        T type;
    };
    static constexpr Entry kEntries[] = {
        {"TimePropEntry", "button_blue", "icon_clock", "Time props", T::TimeProp},
        {"WheelEntry", "button_orange", "icon_wheel", "Lucky wheel", T::TurnTable},
        {"SpeedEntry", "button_green", "icon_speed", "Speed up", T::EarningAddSpeed},
        {"ShopEntry", "button_orange", "icon_shop", "Shop", T::Shop},
    };
    AdditionalDlg* self = &dlg;
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& e = kEntries[i];
        const int id = static_cast<int>(e.type);
        look::iconButton(*p, e.name, e.sprite, e.icon, e.caption,
                         ui::centered(0, -120 + 120 * static_cast<float>(i), 460, 100),
                         [self, id] { self->Btn_OnGoToTypeClick(id); });
    }
    return dlg;
}

AdditionalGuide& addAdditionalGuide(eng::SceneObject& target, AdditionalMgr::GoToType type) {
    eng::SceneObject& marker = ui::halo(target, "GuideMarker", palette::Green.withAlpha(0.5f), 10, 26);
    AdditionalGuide& g = target.add<AdditionalGuide>();
    g.goToType = type;
    g.guideGo = &marker;
    return g;
}

}  // namespace vx
