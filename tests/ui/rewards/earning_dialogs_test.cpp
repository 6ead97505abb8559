#include "ui/rewards/earning_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "services/ad_control.h"
#include "services/advertise_mgr.h"
#include "support/main_screen.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

// The real game scene with the earnings dialogs added, for a returning player whose board holds one
// level-6 plane (60 coins a second).
class EarningDialogsTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString("Key_Vantorix_MergeInfo", "6;0;0;0;");
    }
    // Runs start-up to the main window.
    void start() {
        startGame();
        if (HasFatalFailure()) return;
        ASSERT_EQ(PlaneMergeMgr::Instance().TotalGoldEarning(), 60);
    }
    void leftAgo(double seconds) {
        s->prefs().setString("Key_OffLineEarning", eng::formatDateTime(s->clock().now() - seconds));
    }
    UIMgr& ui() { return *UIMgr::Instance(); }
    template <class T>
    T& dlg(UIDlgId id) {
        return *ui().dlg(id)->owner().get<T>();
    }
    bool active(const std::string& path) { return at(path).activeInHierarchy(); }
    // Open now; a tip never built is not open.
    // A quick tap on the element where it is drawn now (the panel may be mid-animation).
    void tap(const std::string& path) { quickTap(path); }
    // The floating notices on screen now.
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        s->world().forEachActive([&](eng::Behaviour& b) {
            if (auto* t = dynamic_cast<ShowTipText*>(&b); t && t->tipText) out.push_back(t->tipText->text);
        });
        return out;
    }
    bool noticeShown(const std::string& text) {
        for (auto& n : notices())
            if (n == text) return true;
        return false;
    }
    void video(EventCode code, bool ok) { AdControl::Instance().eventDic()->Execute(code, ok); }
    size_t videoHandlers(EventCode code) { return AdControl::Instance().eventDic()->SubscriberCount(code); }
    // The next income tick is a second away, so a few frames of taps credit nothing.
    void holdIncome() { EarningMgr::Instance().curTime = 0; }
    int64_t gold() { return CurrencyMgr::Instance().GetGold(); }
    int64_t gems() { return CurrencyMgr::Instance().GetJewel(); }
    void setGems(int64_t n) { CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, n - gems()); }
    // A new notice replaces the one on screen, so the shown ones are counted, and the last one read.
    size_t noticesShown() { return UIEffectMgr::Instance()->noticesShown(); }
    std::string rewardText() { return at("VedioHintTip").getInChildren<VedioHintTip>()->awardText->text; }
};

// ---- Offline earnings ----

TEST_F(EarningDialogsTest, StartUpAfterAnHourAwayOffersASixthOfTheIncome) {
    leftAgo(3600);
    start();
    OffLineDlg& d = dlg<OffLineDlg>(UIDlgId::OffLineDlg);
    ASSERT_TRUE(active("OffLineDlg"));
    EXPECT_EQ(d.secondsNum, 3600);
    EXPECT_EQ(d.totalEarning, 36000);
    EXPECT_EQ(d.numberText->text, Common::ConvertIntToString(36000));
    EXPECT_EQ(d.awayText->text, "Away for 1 h 00 min");
    EXPECT_EQ(videoHandlers(EventCode::OffLineDouble), 1u);
}

TEST_F(EarningDialogsTest, ThreeDaysAwayPayADayAndAShortAbsenceOpensNothing) {
    leftAgo(3 * 86400);
    start();
    EXPECT_EQ(dlg<OffLineDlg>(UIDlgId::OffLineDlg).totalEarning, 60 * 86400 / 6);
    EXPECT_EQ(dlg<OffLineDlg>(UIDlgId::OffLineDlg).awayText->text, "Away for a day or more");
    dlg<OffLineDlg>(UIDlgId::OffLineDlg).Btn_OnCollectClick();
    s->advance(0.5);
    leftAgo(179);
    EXPECT_FALSE(OffLineDlg::ShowIfAway());
    EXPECT_FALSE(active("OffLineDlg"));
}

TEST_F(EarningDialogsTest, CollectDuringTheOpeningAnimationPaysOnceAndUsesTheAbsenceUp) {
    start();
    leftAgo(3600);
    ASSERT_TRUE(OffLineDlg::ShowIfAway());
    holdIncome();
    const int64_t before = gold();
    EXPECT_LT(at("OffLineDlg/Panel").transform().scale.x, 1.f);
    tap("OffLineDlg/Panel/CollectButton");  // the panel is still popping
    tap("OffLineDlg/Panel/CollectButton");
    tap("OffLineDlg/Panel/DoubleButton");
    video(EventCode::OffLineDouble, true);
    EXPECT_EQ(gold() - before, 36000);
    EXPECT_GT(UIEffectMgr::Instance()->effectCount(EffectNode::MainWindow), 0u);
    s->advance(0.5);
    EXPECT_FALSE(active("OffLineDlg"));
    EXPECT_EQ(videoHandlers(EventCode::OffLineDouble), 0u);
    // The leave time is now: a crash before the next pause cannot offer this hour again.
    EXPECT_FALSE(EarningMgr::Instance().IsOffLineEarningDue());
    const int64_t after = gold();
    ui().ShowDlg(UIDlgId::OffLineDlg);  // forced open anyway: nothing is owed, it closes at once
    EXPECT_FALSE(active("OffLineDlg"));
    EXPECT_EQ(gold(), after);
}

TEST_F(EarningDialogsTest, TheVideoDoublesTheOfferOnceAndOnlyForAVideoAskedFor) {
    start();
    leftAgo(3600);
    OffLineDlg::ShowIfAway();
    s->advance(0.5);
    const int64_t before = gold();
    video(EventCode::OffLineDouble, true);  // no video was asked for
    EXPECT_EQ(gold(), before);
    tap("OffLineDlg/Panel/DoubleButton");
    EXPECT_TRUE(active("WaitingTip"));
    video(EventCode::OffLineDouble, false);  // not watched to the end
    EXPECT_TRUE(active("OffLineDlg"));
    EXPECT_FALSE(dlg<OffLineDlg>(UIDlgId::OffLineDlg).paid());
    const int64_t beforeReward = gold();
    video(EventCode::OffLineDouble, true);
    video(EventCode::OffLineDouble, true);  // the same video reported twice
    EXPECT_EQ(gold() - beforeReward, 72000);
    EXPECT_TRUE(active("VedioHintTip"));
    EXPECT_EQ(rewardText(), "Coins x " + Common::ConvertIntToString(72000));
    dlg<OffLineDlg>(UIDlgId::OffLineDlg).Btn_OnCollectClick();
    EXPECT_EQ(gold() - beforeReward, 72000);
    s->advance(0.5);
    EXPECT_FALSE(active("OffLineDlg"));
}

TEST_F(EarningDialogsTest, AClockSetBackOrAnEmptyBoardPaysNothingAndShowsNoDialog) {
    start();
    leftAgo(-7200);  // the stored time lies ahead
    EXPECT_FALSE(OffLineDlg::ShowIfAway());
    const int64_t before = gold();
    ui().ShowDlg(UIDlgId::OffLineDlg);
    EXPECT_FALSE(active("OffLineDlg"));
    leftAgo(3600);
    MergeMgr::Instance().RecordPlaneList({0, -3, 0, 0});
    ui().ShowDlg(UIDlgId::OffLineDlg);
    EXPECT_FALSE(active("OffLineDlg"));
    EXPECT_EQ(gold(), before);
    EXPECT_TRUE(notices().empty());
}

TEST_F(EarningDialogsTest, ClosingCollectsThePlainOfferOnce) {
    start();
    leftAgo(3600);
    OffLineDlg::ShowIfAway();
    holdIncome();
    const int64_t before = gold();
    tap("OffLineDlg/Panel/CloseButton");
    tap("OffLineDlg/Panel/CloseButton");                        // while it shrinks
    dlg<OffLineDlg>(UIDlgId::OffLineDlg).Btn_OnCollectClick();  // likewise
    video(EventCode::OffLineDouble, true);                      // no video was asked for
    EXPECT_EQ(gold() - before, 36000);
    EXPECT_GT(UIEffectMgr::Instance()->effectCount(EffectNode::MainWindow), 0u);
    s->advance(0.5);
    EXPECT_FALSE(active("OffLineDlg"));
    EXPECT_EQ(gold() - before, 36000);
    EXPECT_FALSE(EarningMgr::Instance().IsOffLineEarningDue());
}

TEST_F(EarningDialogsTest, AVideoThatPaysNothingSaysWhyBackOnTheDialog) {
    start();
    leftAgo(3600);
    OffLineDlg::ShowIfAway();
    s->advance(0.5);
    // No video has loaded: the waiting tip runs its course, then the player is told.
    tap("OffLineDlg/Panel/DoubleButton");
    EXPECT_TRUE(active("WaitingTip"));
    s->advance(1);
    EXPECT_FALSE(noticeShown(FloatingNotices::kVideoUnavailable));
    s->advance(2.1);
    EXPECT_FALSE(active("WaitingTip"));
    EXPECT_TRUE(noticeShown(FloatingNotices::kVideoUnavailable));
    EXPECT_TRUE(active("OffLineDlg"));
    EXPECT_FALSE(dlg<OffLineDlg>(UIDlgId::OffLineDlg).paid());
    // A video closed before its end.
    AdvertiseMgr::Instance().OnVideoFailedEvent(VideoFailure::ClosedEarly);
    EXPECT_TRUE(noticeShown(FloatingNotices::kVideoClosedEarly));
    EXPECT_FALSE(dlg<OffLineDlg>(UIDlgId::OffLineDlg).paid());
}

// ---- Speed-up ----

TEST_F(EarningDialogsTest, GemsBuyTheSpeedUpOncePerPressAndAreRefusedWhenShort) {
    start();
    setGems(25);
    ui().ShowDlg(UIDlgId::AddSpeedDlg);
    EXPECT_EQ(videoHandlers(EventCode::AddSpeedEaring), 1u);
    EXPECT_LT(at("AddSpeedDlg/Panel").transform().scale.x, 1.f);
    tap("AddSpeedDlg/Panel/JewelButton");  // during the opening animation
    EXPECT_EQ(gems(), 5);
    EXPECT_NEAR(EarningMgr::Instance().addSpeedTime, 150.f, 0.1f);
    EXPECT_TRUE(active("VedioHintTip"));
    EXPECT_EQ(rewardText(), "Bonus SpeedUp");
    ui().HideTip(UITipId::VedioHintTip);
    tap("AddSpeedDlg/Panel/JewelButton");
    EXPECT_EQ(gems(), 5);
    EXPECT_NEAR(EarningMgr::Instance().addSpeedTime, 150.f, 0.1f);
    EXPECT_TRUE(noticeShown("Not enough gems!"));
    EXPECT_FALSE(active("VedioHintTip"));
    EXPECT_EQ(dlg<AddSpeedDlg>(UIDlgId::AddSpeedDlg).timerText->text, "02:29");
}

TEST_F(EarningDialogsTest, AtTheCapGemsAreStillTakenAndMaxTimeIsShown) {
    start();
    setGems(40);
    EarningMgr::Instance().addSpeedTime = 1790.f;
    ui().ShowDlg(UIDlgId::AddSpeedDlg);
    dlg<AddSpeedDlg>(UIDlgId::AddSpeedDlg).Btn_OnJewelClick();
    EXPECT_EQ(gems(), 20);
    EXPECT_FLOAT_EQ(EarningMgr::Instance().addSpeedTime, 1800.f);
    EXPECT_TRUE(noticeShown("Max Time!"));
}

TEST_F(EarningDialogsTest, AtTheCapNeitherGemsNorAVideoBuyMoreTime) {
    start();
    setGems(40);
    ui().ShowDlg(UIDlgId::AddSpeedDlg);
    s->advance(0.5);
    EarningMgr& e = EarningMgr::Instance();
    for (float full : {1800.f, 1799.5f}) {
        SCOPED_TRACE(full);
        e.addSpeedTime = full;
        const size_t said = noticesShown();
        tap("AddSpeedDlg/Panel/JewelButton");
        EXPECT_EQ(gems(), 40);
        EXPECT_FALSE(open("VedioHintTip"));
        EXPECT_EQ(noticesShown(), said + 1);
        EXPECT_TRUE(noticeShown("Max Time!"));
        tap("AddSpeedDlg/Panel/VedioButton");
        EXPECT_FALSE(open("WaitingTip"));
        EXPECT_EQ(noticesShown(), said + 2);
        EXPECT_TRUE(noticeShown("Max Time!"));
        EXPECT_LE(e.addSpeedTime, full);
    }
    // Below the cap a purchase fills up to it.
    e.addSpeedTime = 1700.f;
    tap("AddSpeedDlg/Panel/JewelButton");
    EXPECT_EQ(gems(), 20);
    EXPECT_NEAR(e.addSpeedTime, 1800.f, 0.1f);
}

TEST_F(EarningDialogsTest, TheSpeedUpVideoGrantsOncePerVideoWhileTheDialogIsOpen) {
    start();
    ui().ShowDlg(UIDlgId::AddSpeedDlg);
    s->advance(0.5);
    AddSpeedDlg& d = dlg<AddSpeedDlg>(UIDlgId::AddSpeedDlg);
    video(EventCode::AddSpeedEaring, true);  // nothing asked for
    EXPECT_FLOAT_EQ(EarningMgr::Instance().addSpeedTime, 0.f);
    tap("AddSpeedDlg/Panel/VedioButton");
    EXPECT_TRUE(active("WaitingTip"));
    video(EventCode::AddSpeedEaring, false);
    EXPECT_FLOAT_EQ(EarningMgr::Instance().addSpeedTime, 0.f);
    video(EventCode::AddSpeedEaring, true);
    video(EventCode::AddSpeedEaring, true);
    EXPECT_FLOAT_EQ(EarningMgr::Instance().addSpeedTime, 150.f);
    EXPECT_EQ(rewardText(), "Bonus SpeedUp");
    // Closed, it hears no more results.
    d.Btn_OnVedioClick();
    d.Btn_OnCloseClick();
    s->advance(0.5);
    EXPECT_FALSE(active("AddSpeedDlg"));
    EXPECT_EQ(videoHandlers(EventCode::AddSpeedEaring), 0u);
    video(EventCode::AddSpeedEaring, true);
    EXPECT_NEAR(EarningMgr::Instance().addSpeedTime, 150.f, 1.f);
    // Shown twice, it listens once.
    ui().ShowDlg(UIDlgId::AddSpeedDlg);
    ui().HideDlg(UIDlgId::AddSpeedDlg);
    ui().ShowDlg(UIDlgId::AddSpeedDlg);
    EXPECT_EQ(videoHandlers(EventCode::AddSpeedEaring), 1u);
}

TEST_F(EarningDialogsTest, RemainingTimeReadsAsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (Case c : {Case{0, "00:00"}, Case{-0.4f, "00:00"}, Case{59.9f, "00:59"}, Case{125.7f, "02:05"},
                   Case{1800, "30:00"}})
        EXPECT_EQ(AddSpeedDlg::FormatTime(c.seconds), c.text) << c.seconds;
}

// ---- Time props ----

TEST_F(EarningDialogsTest, TimePropsOfferHoursOfTheIncomeFixedWhenOpened) {
    start();
    MergeMgr::Instance().RecordPlaneList({3, 3, 0, 0});  // 10 coins a second
    ui().ShowDlg(UIDlgId::TimePropDlg);
    TimePropDlg& d = dlg<TimePropDlg>(UIDlgId::TimePropDlg);
    ASSERT_EQ(d.itemList.size(), 3u);
    struct Row {
        int gems;
        int64_t coins;
        const char* line1;
        const char* line2;
    };
    const Row rows[] = {{55, 144000, "4 hours airplane earnings", "Get 4 hours airplane earnings!"},
                        {255, 864000, "1 day airplane earnings", "Get 1 day airplane earnings!"},
                        {430, 1728000, "2 days airplane earnings", "Get 2 days airplane earnings!"}};
    for (size_t i = 0; i < 3; ++i) {
        TimePropItem& item = *d.itemList[i];
        EXPECT_EQ(item.propType, static_cast<TimePropType>(i + 1));
        EXPECT_EQ(item.jewelNum, rows[i].gems);
        EXPECT_EQ(item.goldNum, rows[i].coins);
        EXPECT_EQ(item.messageText_1->text, rows[i].line1);
        EXPECT_EQ(item.messageText_2->text, rows[i].line2);
        EXPECT_EQ(item.goldText->text, Common::ConvertIntToString(rows[i].coins));
        EXPECT_EQ(item.jewelText->text, std::to_string(rows[i].gems));
        EXPECT_EQ(item.icon->sprite, d.iconList[i]);
    }
    // Income that changes while the dialog is open leaves the offers as they are; reopened, they follow.
    MergeMgr::Instance().RecordPlaneList({6, 0, 0, 0});
    EXPECT_EQ(d.itemList[0]->goldNum, 144000);
    ui().HideDlg(UIDlgId::TimePropDlg);
    ui().ShowDlg(UIDlgId::TimePropDlg);
    EXPECT_EQ(d.itemList.size(), 3u);
    EXPECT_EQ(d.itemGroup->children().size(), 3u);
    EXPECT_EQ(d.itemList[0]->goldNum, 60 * 14400);
}

TEST_F(EarningDialogsTest, BuyingATimePropPaysItsGemsForItsCoins) {
    start();
    MergeMgr::Instance().RecordPlaneList({3, 3, 0, 0});
    setGems(60);
    ui().ShowDlg(UIDlgId::TimePropDlg);
    s->recentLog.clear();
    const int64_t before = gold();
    tap("TimePropDlg/Panel/ItemGroup/Item1/BuyButton");  // still opening
    EXPECT_EQ(gems(), 5);
    EXPECT_EQ(gold() - before, 144000);
    EXPECT_TRUE(noticeShown("Purchased!"));
    bool statistic = false;
    for (auto& line : s->recentLog) statistic = statistic || line.find("StatisticsID7") != std::string::npos;
    EXPECT_TRUE(statistic);
    tap("TimePropDlg/Panel/ItemGroup/Item1/BuyButton");
    EXPECT_EQ(gems(), 5);
    EXPECT_EQ(gold() - before, 144000);
    EXPECT_TRUE(noticeShown("Not enough gems!"));
}

TEST_F(EarningDialogsTest, EveryPropHasARowAndNoneHasNone) {
    for (int t : {1, 2, 3}) EXPECT_NE(GetTimePropInfo(static_cast<TimePropType>(t)), nullptr) << t;
    EXPECT_EQ(GetTimePropInfo(TimePropType::None), nullptr);
    EXPECT_EQ(GetTimePropInfo(static_cast<TimePropType>(9)), nullptr);
}

}  // namespace
}  // namespace vx
