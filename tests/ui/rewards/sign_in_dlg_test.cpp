#include "ui/rewards/sign_in_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/time/wall_clock.h"
#include "game/interface_builders.h"
#include "progression/sign_in_mgr.h"
#include "services/ad_control.h"
#include "support/window_manager_root.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

double at(int y, int m, int d, int h = 12) {
    return static_cast<double>(eng::civilFromFields(y, m, d, h, 0, 0));
}

class SignInDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        s->manualClock()->set(at(2026, 12, 22));
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        eng::SceneObject& root = *ui.root;
        mgr = ui.mgr;
        registerInterface(*mgr);
        dlg = mgr->dlg(UIDlgId::SignInDlg)->owner().get<SignInDlg>();
        eng::uiElement(root, "Effects").add<UIEffectMgr>();
        root.setActive(true);
        s->frame(1.0 / 60);
    }
    // The calendar as stored: `record`, its last day change on `last`.
    void stored(const std::string& record, double last) {
        s->prefs().setString(SignInMgr::Key_Vantorix_SignInRecord, record);
        s->prefs().setString(SignInMgr::Key_Vantorix_SignInTime, eng::formatDateTime(last));
    }
    // Opens the calendar at `when` (closing it first if it is open).
    void openAt(double when) {
        if (dlg->owner().activeSelf()) dlg->owner().setActive(false);
        s->manualClock()->set(when);
        mgr->ShowDlg(UIDlgId::SignInDlg);
        s->frame(1.0 / 60);
    }
    void press(const char* name) {
        s->world().find(std::string("SignInDlg/Panel/") + name)->get<eng::Button>()->click();
    }
    void videoReport(bool ok) { AdControl::Instance().eventDic()->Execute(EventCode::LoginSignIn, ok); }
    bool shown(const eng::SceneObject* o) const { return o && o->activeSelf(); }
    std::string record() const { return s->prefs().getString(SignInMgr::Key_Vantorix_SignInRecord); }
    int64_t gems() const { return CurrencyMgr::Instance().GetJewel(); }
    // "S" highlighted, "M" covered, "." neither, for the seven tiles.
    std::string tiles() const {
        std::string out;
        for (const SignInItem* item : dlg->itemList)
            out += shown(item->selectGo) ? (shown(item->mask) ? 'B' : 'S') : (shown(item->mask) ? 'M' : '.');
        return out;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    UIMgr* mgr = nullptr;
    SignInDlg* dlg = nullptr;
};

TEST_F(SignInDlgTest, TilesAndButtonsFollowTheDayAndWhetherItIsTaken) {
    const struct {
        const char* record;
        const char* tiles;  // B: today, taken
        bool taken;
    } cases[] = {
        {"1,False", "S......", false}, {"1,True", "B......", true},   {"3,False", "MMS....", false},
        {"3,True", "MMB....", true},   {"7,False", "MMMMMMS", false}, {"7,True", "MMMMMMB", true},
    };
    for (const auto& c : cases) {
        stored(c.record, at(2026, 12, 22, 8));  // today: no day change
        openAt(at(2026, 12, 22, 20));
        EXPECT_EQ(tiles(), c.tiles) << c.record;
        EXPECT_EQ(shown(dlg->signInGo), !c.taken) << c.record;
        EXPECT_EQ(shown(dlg->doubleGetGo), !c.taken) << c.record;
        EXPECT_EQ(shown(dlg->hintGo), c.taken) << c.record;
    }
    EXPECT_EQ(dlg->itemList.at(0)->daysText->text, "Day 1");
    EXPECT_EQ(dlg->itemList.at(6)->goldText->text, "x" + std::to_string(dlg->itemList.at(6)->goldNum));
}

// A claim pays the day's gems once: the day is taken and a second press the same day pays nothing.
TEST_F(SignInDlgTest, AClaimPaysTodaysGemsOnceAndCloses) {
    stored("3,False", at(2026, 12, 22, 8));
    openAt(at(2026, 12, 22, 9));
    const int64_t before = gems();
    const int day3 = dlg->itemList.at(2)->goldNum;
    press("SignInButton");
    EXPECT_EQ(gems(), before + day3);
    EXPECT_EQ(record(), "3,True");
    EXPECT_TRUE(SignInMgr::Instance().GetState());
    s->advance(1);
    EXPECT_FALSE(dlg->owner().activeSelf());
    openAt(at(2026, 12, 22, 23));
    dlg->Btn_OnSignInClick();
    dlg->Btn_OnDooubleAwardClick();
    videoReport(true);
    EXPECT_EQ(gems(), before + day3);
    EXPECT_EQ(record(), "3,True");
}

// The double pays only for a video asked for and watched to the end, and tells the doubled amount.
TEST_F(SignInDlgTest, TheDoublePaysTwiceTheDayOnlyForAWatchedVideo) {
    stored("3,False", at(2026, 12, 22, 8));
    openAt(at(2026, 12, 22, 9));
    const int64_t before = gems();
    const int day3 = dlg->itemList.at(2)->goldNum;
    videoReport(true);  // nothing asked for
    press("DoubleButton");
    videoReport(false);  // closed early
    EXPECT_EQ(gems(), before);
    EXPECT_EQ(record(), "3,False");
    press("DoubleButton");
    videoReport(true);
    EXPECT_EQ(gems(), before + 2 * day3);
    EXPECT_EQ(record(), "3,True");
    videoReport(true);  // reported twice
    EXPECT_EQ(gems(), before + 2 * day3);
    ASSERT_TRUE(mgr->built(UITipId::VedioHintTip));
    auto* tip = mgr->tip(UITipId::VedioHintTip)->owner().get<VedioHintTip>();
    EXPECT_EQ(tip->awardText->text, "Gems x " + std::to_string(2 * day3));
}

// Clock changes while the game runs: the calendar opened again sees a later date as a new day, and no
// setting of the clock, back or forward by a year, gives a second claim of one day or loses the cycle.
TEST_F(SignInDlgTest, ClockChangesNeverGiveASecondClaimOfOneDay) {
    stored("3,True", at(2026, 12, 22, 8));
    const struct {
        double when;
        const char* record;  // on opening
        bool pays;
    } steps[] = {
        {at(2026, 12, 22, 22), "3,True", false},                                       // the same day
        {at(2025, 12, 22), "3,True", false},                                           // back a year
        {at(2026, 12, 23), "4,False", true},                                           // the next day
        {at(2026, 12, 23, 23), "4,True", false}, {at(2027, 12, 23), "5,False", true},  // forward a year
        {at(2026, 12, 24), "5,True", false},  // and back to the true date
        {at(2027, 12, 23, 22), "5,True", false}, {at(2027, 12, 24), "6,False", true},
    };
    for (const auto& st : steps) {
        openAt(st.when);
        EXPECT_EQ(record(), st.record) << eng::formatDateTime(st.when);
        const int64_t before = gems();
        dlg->Btn_OnSignInClick();
        EXPECT_EQ(gems() > before, st.pays) << eng::formatDateTime(st.when);
        EXPECT_TRUE(SignInMgr::Instance().GetState());
    }
}

}  // namespace
}  // namespace vx
