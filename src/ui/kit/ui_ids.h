#pragma once
// Identifiers of the windows, dialogs and tips (fixed numbers: saves and scripts refer to them).
namespace vx {

enum class UIWindowID { None = 0, Main = 1, Playing = 2 };

enum class UIDlgId {
    None = 0,
    ShopDlg = 1,
    PassDlg = 2,
    SignInDlg = 3,
    AddSpeedDlg = 4,
    OffLineDlg = 5,
    SkinDlg = 6,
    TaskDlg = 7,
    ReviveDlg = 8,
    DefeateDlg = 9,
    SuccessDlg = 10,
    FeatureDlg = 11,
    AirDropBoxDlg = 12,
    TurnTableDlg = 13,
    TimePropDlg = 14,
    SettingDlg = 15,
    LuckDrawDlg = 16,
    AdditionalDlg = 17
};

enum class UITipId {
    None = 0,
    ExitTip = 1,
    UnLockTip = 2,
    WingPlaneTip = 3,
    FreeLevelUpTip = 4,
    AwardTip = 5,
    VedioHintTip = 6,
    BuyEarningTip = 7,
    TurnTableInfoTip = 8,
    GuidanceTip = 9,
    WaitingTip = 10,
    GuideHintTip = 11,
    KeyContainerTip = 12,
    LevelLimit = 13
};

enum class VedioAwardType { None = 0, Jewel = 1, Gold = 2 };

}  // namespace vx
