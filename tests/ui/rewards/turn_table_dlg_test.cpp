#include "ui/rewards/turn_table_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "core/common.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "game/interface_builders.h"
#include "services/ad_control.h"
#include "services/ad_overlay.h"
#include "services/ads_manager.h"
#include "services/local_ad_network.h"
#include "services/service_platform.h"
#include "services/service_settings.h"
#include "support/window_manager_root.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class TurnTableDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        eng::SceneObject& root = *ui.root;
        mgr = ui.mgr;
        registerInterface(*mgr);
        dlg = mgr->dlg(UIDlgId::TurnTableDlg)->owner().get<TurnTableDlg>();
        fx = &eng::uiElement(root, "Effects").add<UIEffectMgr>();
        root.setActive(true);
        s->frame(1.0 / 60);
    }
    void open(int gems, const char* videoSpins) {
        CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, gems - CurrencyMgr::Instance().GetJewel());
        if (videoSpins) s->prefs().setString(Common::Key_TurnTableNumber, videoSpins);
        mgr->ShowDlg(UIDlgId::TurnTableDlg);
        s->frame(1.0 / 60);
    }
    void press(const char* name) {
        s->world().find(std::string("TurnTableDlg/Panel/") + name)->get<eng::Button>()->click();
    }
    void videoReport(bool ok) { AdControl::Instance().eventDic()->Execute(EventCode::LucyWheel, ok); }
    bool floatingText(const std::string& t) const {
        for (auto& c : fx->owner().children())
            if (auto* txt = c->getInChildren<eng::Text>(); txt && txt->text == t && !c->destroyed())
                return true;
        return false;
    }
    bool awardTipShown() const {
        return mgr->built(UITipId::AwardTip) && mgr->tip(UITipId::AwardTip)->owner().activeSelf();
    }
    int64_t gems() const { return CurrencyMgr::Instance().GetJewel(); }
    std::string spinsStored() const { return s->prefs().getString(Common::Key_TurnTableNumber, "absent"); }

    std::unique_ptr<GameSession> s = GameSession::forTests(11);
    UIMgr* mgr = nullptr;
    TurnTableDlg* dlg = nullptr;
    UIEffectMgr* fx = nullptr;
};

// A gem spin: 5 gems, the wheel turns in about 3.8 s to the prize's stop angle, and the award tip shows
// that prize; the video spin is left as it was, even at none.
TEST_F(TurnTableDlgTest, AGemSpinTurnsToThePrizeAndShowsItInTheAwardTip) {
    for (const char* spins : {"1", "0"}) {
        open(12, spins);
        const int64_t before = gems();
        press("JewelButton");
        EXPECT_TRUE(dlg->isTurnAround);
        s->advance(2.0);
        EXPECT_TRUE(dlg->isTurnAround);
        EXPECT_FALSE(awardTipShown());
        EXPECT_GT(dlg->wheelAngle(), 0.f);
        s->advance(2.0);
        EXPECT_FALSE(dlg->isTurnAround);
        ASSERT_NE(dlg->curType, TurnTableAwardType::None);
        EXPECT_FLOAT_EQ(dlg->wheelAngle(), TurnTableMgr::StopAngle(dlg->curType));
        EXPECT_EQ(dlg->curInfo.type, dlg->curType);
        ASSERT_TRUE(awardTipShown());
        auto* tip = mgr->tip(UITipId::AwardTip)->owner().get<AwardTip>();
        EXPECT_EQ(tip->awardType, dlg->curType);
        EXPECT_EQ(tip->awardText->text, dlg->curInfo.message);
        const int64_t prizeGems = dlg->curType == TurnTableAwardType::TwentyJewel ? 10 : 0;
        EXPECT_EQ(gems(), before - 5 + prizeGems) << spins;
        EXPECT_EQ(spinsStored(), spins);
        mgr->tip(UITipId::AwardTip)->owner().setActive(false);
    }
}

TEST_F(TurnTableDlgTest, WithoutFiveGemsTheWheelStaysAndSaysSo) {
    open(4, "1");
    press("JewelButton");
    EXPECT_FALSE(dlg->isTurnAround);
    EXPECT_EQ(gems(), 4);
    EXPECT_TRUE(floatingText("Not enough gems!"));
    EXPECT_EQ(spinsStored(), "1");
}

// During a spin every button is dead: no second payment, no video asked for, no rules, no closing.
TEST_F(TurnTableDlgTest, NoButtonAnswersWhileTheWheelTurns) {
    open(20, "1");
    press("JewelButton");
    ASSERT_TRUE(dlg->isTurnAround);
    press("JewelButton");
    press("VedioButton");
    videoReport(true);
    press("InfoButton");
    press("CloseButton");
    s->advance(0.5);
    EXPECT_EQ(gems(), 15 + (dlg->curType == TurnTableAwardType::TwentyJewel ? 10 : 0));
    EXPECT_EQ(spinsStored(), "1");
    EXPECT_FALSE(mgr->built(UITipId::TurnTableInfoTip) &&
                 mgr->tip(UITipId::TurnTableInfoTip)->owner().activeSelf());
    EXPECT_TRUE(dlg->owner().activeSelf());
}

// The video spin turns only for a video asked for and watched to the end, once per video; it uses the
// spin, and with none left the wheel says so without asking for a video.
TEST_F(TurnTableDlgTest, AVideoSpinTurnsOncePerWatchedVideoAndUsesTheSpin) {
    open(0, "1");
    videoReport(true);  // nothing asked for
    EXPECT_FALSE(dlg->isTurnAround);
    press("VedioButton");
    videoReport(false);  // closed early
    EXPECT_FALSE(dlg->isTurnAround);
    EXPECT_EQ(spinsStored(), "1");
    press("VedioButton");
    videoReport(true);
    EXPECT_TRUE(dlg->isTurnAround);
    EXPECT_EQ(spinsStored(), "0");
    EXPECT_EQ(dlg->curTurnTimes, 0);
    s->advance(4);
    ASSERT_FALSE(dlg->isTurnAround);
    videoReport(true);  // a second report of the same video
    EXPECT_FALSE(dlg->isTurnAround);
    press("VedioButton");
    EXPECT_TRUE(floatingText("Not ready yet!"));
    videoReport(true);
    EXPECT_FALSE(dlg->isTurnAround);
    EXPECT_EQ(spinsStored(), "0");
}

// Through the local ad network: the video pays at its end while it is still on the screen; the wheel
// turns once the player has closed it, not unseen behind it.
TEST_F(TurnTableDlgTest, AVideoSpinTurnsOnceTheVideoHasClosed) {
    ServicePlatform& p = ServicePlatform::Instance();
    p.settings = ServiceSettings::generated(3);
    auto network = std::make_unique<LocalAdNetwork>(LocalAdOptions{});
    LocalAdNetwork* net = network.get();
    p.setMediation(std::move(network));
    AdsManager& ads = AdsManager::Instance();
    for (int i = 0; i < 600 && !ads.isRewardedAdsReady(); ++i) s->frame(1.0 / 60);
    ASSERT_TRUE(ads.isRewardedAdsReady());
    open(0, "1");
    press("VedioButton");
    for (int i = 0; i < 1200 && !dlg->isTurnAround; ++i) s->frame(1.0 / 60);
    ASSERT_TRUE(dlg->isTurnAround);  // paid: the spin is taken
    ASSERT_TRUE(ads.rewardedOnScreen());
    s->advance(1.0);
    EXPECT_EQ(dlg->wheelAngle(), 0.f);
    net->overlay()->closeFullScreen();
    s->advance(4.0);
    EXPECT_FALSE(dlg->isTurnAround);
    EXPECT_NE(dlg->wheelAngle(), 0.f);
    EXPECT_TRUE(awardTipShown());
}

// A spin to be had says so with no time under it; only a real wait counts down, and when it has run
// out the spin is offered again in the open dialog.
TEST_F(TurnTableDlgTest, TheCooldownTextCountsDownOnlyWhileNoVideoSpinIsLeft) {
    TimerMgr::Instance().AddTimerItem(std::string(Common::turnTableStr), 180,
                                      [this] { s->prefs().setString(Common::Key_TurnTableNumber, "1"); });
    open(0, "1");
    s->advance(10);
    EXPECT_EQ(dlg->timeText->text, "Free now");
    s->prefs().setString(Common::Key_TurnTableNumber, "0");
    dlg->owner().setActive(false);
    open(0, nullptr);
    s->advance(0.5);
    EXPECT_EQ(dlg->timeText->text, "02:49");
    press("VedioButton");
    EXPECT_TRUE(floatingText("Not ready yet!"));
    s->advance(170);
    EXPECT_EQ(dlg->timeText->text, "Free now");  // run out: the spin is back
}

// A curve that never reaches the stop angle still ends the spin on time, at the prize.
TEST_F(TurnTableDlgTest, ACurveThatFallsShortStillStopsAtThePrize) {
    dlg->curves = [](float t) { return 0.5f * t; };
    open(5, "1");
    press("JewelButton");
    s->advance(4);
    EXPECT_FALSE(dlg->isTurnAround);
    EXPECT_FLOAT_EQ(dlg->wheelAngle(), TurnTableMgr::StopAngle(dlg->curType));
    EXPECT_TRUE(awardTipShown());
}

TEST_F(TurnTableDlgTest, ThePrizeUnderThePointerIsTheOneDrawn) {
    // At every stop angle the drawn prize's mark stands straight up over the centre.
    for (int k = 1; k <= TurnTableMgr::kPrizeKinds; ++k) {
        const auto kind = static_cast<TurnTableAwardType>(k);
        dlg->SetWheelAngle(TurnTableMgr::StopAngle(kind));
        for (int j = 1; j <= TurnTableMgr::kPrizeKinds; ++j) {
            const auto pos = eng::rectOf(*dlg->prizeMarks[static_cast<size_t>(j - 1)]).anchoredPosition;
            const bool top = std::abs(pos.x) < 0.5f && pos.y < 0;
            EXPECT_EQ(top, j == k) << "stop of kind " << k << ", mark " << j;
        }
    }
}

}  // namespace
}  // namespace vx
