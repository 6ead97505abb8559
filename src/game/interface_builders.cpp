#include "game/interface_builders.h"

#include <type_traits>

#include "ui/airfield/board_tips.h"
#include "ui/airfield/key_container_tip.h"
#include "ui/airfield/setting_dlg.h"
#include "ui/airfield/shop_dlg.h"
#include "ui/battle/defeate_dlg.h"
#include "ui/battle/pass_dlg.h"
#include "ui/battle/revive_dlg.h"
#include "ui/battle/success_dlg.h"
#include "ui/battle/wing_plane_tip.h"
#include "ui/gallery/feature_dlg.h"
#include "ui/gallery/skin_dlg.h"
#include "ui/kit/generic_tips.h"
#include "ui/kit/ui_mgr.h"
#include "ui/rewards/additional_dlg.h"
#include "ui/rewards/air_drop_dlg.h"
#include "ui/rewards/earning_dialogs.h"
#include "ui/rewards/luck_draw_dlg.h"
#include "ui/rewards/sign_in_dlg.h"
#include "ui/rewards/task_dlg.h"
#include "ui/rewards/turn_table_dlg.h"
#include "ui/tutorial/guide_hint_tip.h"
#include "ui/tutorial/guide_tip.h"

namespace vx {

namespace {

// Builders answer their tip's component or its object; the window manager wants the object.
template <class T>
eng::SceneObject& rootOf(T& made) {
    // The choice is made at compile time and the other branch is not instantiated, so a scene
    // object needs no owner(). The test is also true when T is SceneObject itself.
    if constexpr (std::is_base_of_v<eng::SceneObject, T>)
        return made;
    else
        return made.owner();
}

// The builder is a template argument, so each instantiation is a plain function with the same
// signature and nothing to capture. It must return a reference to something that outlives the
// call: rootOf takes an lvalue, and a builder returning by value would not compile.
template <auto Build>
eng::SceneObject& element(eng::SceneObject& uiRoot) {
    return rootOf(Build(uiRoot));
}

}  // namespace

void registerInterface(UIMgr& mgr) {
    // In drawing order, bottom first.
    mgr.registerTip(UITipId::GuidanceTip, element<buildGuideTip>);  // the back key goes past it to leave
    mgr.registerDlg(UIDlgId::AddSpeedDlg, element<buildAddSpeedDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::OffLineDlg, element<buildOffLineDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::TimePropDlg, element<buildTimePropDlg>, "Panel/CloseButton");
    mgr.registerTip(UITipId::UnLockTip, element<buildUnLockTip>);  // the reward is taken, not closed
    mgr.registerTip(UITipId::FreeLevelUpTip, element<buildFreeLevelUpTip>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::ReviveDlg, element<buildReviveDlg>, "Panel/CloseButton");  // declines the revive
    mgr.registerDlg(UIDlgId::DefeateDlg, element<buildDefeateDlg>,
                    "Panel/CloseButton");  // takes the prize home
    mgr.registerDlg(UIDlgId::SuccessDlg, element<buildSuccessDlg>,
                    "Panel/CloseButton");                                           // collects, once it may
    mgr.registerDlg(UIDlgId::PassDlg, element<buildPassDlg>, "Panel/CloseButton");  // plays the next stage
    mgr.registerDlg(UIDlgId::FeatureDlg, element<buildFeatureDlg>,
                    "Panel/CloseButton");  // the controls come back
    mgr.registerDlg(UIDlgId::AirDropBoxDlg, element<buildAirDropDialog>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::SettingDlg, element<buildSettingDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::ShopDlg, element<buildShopDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::SkinDlg, element<buildSkinDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::TaskDlg, element<buildTaskDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::LuckDrawDlg, element<buildLuckDrawDlg>,
                    "Panel/CloseButton");  // once the keys run out
    mgr.registerDlg(UIDlgId::SignInDlg, element<buildSignInDlg>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::TurnTableDlg, element<buildTurnTableDlg>,
                    "Panel/CloseButton");  // not while it turns
    mgr.registerTip(UITipId::TurnTableInfoTip, element<buildTurnTableInfoTip>, "Panel/CloseButton");
    mgr.registerDlg(UIDlgId::AdditionalDlg, element<buildAdditionalDlg>, "Panel/CloseButton");
    mgr.registerTip(UITipId::GuideHintTip, element<buildGuideHintTip>, "Panel/SureButton");
    mgr.registerTip(UITipId::KeyContainerTip, element<buildKeyContainerTip>, "Panel/SureButton");
    mgr.registerTip(UITipId::WingPlaneTip, element<buildWingPlaneTip>, "Panel/SureButton");
    mgr.registerTip(UITipId::AwardTip, element<buildAwardTip>, "Panel/CloseButton");
    mgr.registerTip(UITipId::VedioHintTip, element<buildVedioHintTip>, "Panel/GetButton");
    mgr.registerTip(UITipId::WaitingTip, element<buildWaitingTip>);  // closes itself
    mgr.registerTip(UITipId::ExitTip, element<buildExitTip>, "Panel/CancelButton");
}

}  // namespace vx
