#include "ui/rewards/air_drop_dlg.h"

#include <gtest/gtest.h>

#include <set>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/interface_builders.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/air_box_mgr.h"
#include "services/ad_control.h"
#include "support/window_manager_root.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

class AirDropDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, "1;0;0;0;");
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, 6);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        EarningMgr::Instance();
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        eng::SceneObject& root = *ui.root;
        mgr = ui.mgr;
        registerInterface(*mgr);
        dlg = mgr->dlg(UIDlgId::AirDropBoxDlg)->owner().get<AirDropBoxDlg>();
        fx = &eng::uiElement(root, "Effects").add<UIEffectMgr>();
        root.setActive(true);
        s->frame(1.0 / 60);
        CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, 10);
    }
    void open() {
        mgr->ShowDlg(UIDlgId::AirDropBoxDlg);
        s->frame(1.0 / 60);
    }
    void closeAndSettle() { s->advance(0.5); }
    void press(const char* name) {
        std::string path = std::string("AirDropBoxDlg/Panel/") + name;
        s->world().find(path)->get<eng::Button>()->click();
    }
    int64_t gems() const { return CurrencyMgr::Instance().GetJewel(); }
    // What the prize has paid so far: crates landed or queued, and five-fold seconds.
    int crates() const {
        int n = AirBoxMgr::Instance().GetAirBoxNumber();
        for (int v : MergeMgr::Instance().GetPlaneList()) n += v < 0 ? 1 : 0;
        return n;
    }
    float fiveFold() const { return EarningMgr::Instance().earningTime; }
    bool floatingText(const std::string& t) const {
        for (auto& c : fx->owner().children())
            if (auto* txt = c->getInChildren<eng::Text>(); txt && txt->text == t && !c->destroyed())
                return true;
        return false;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests(3);
    UIMgr* mgr = nullptr;
    AirDropBoxDlg* dlg = nullptr;
    UIEffectMgr* fx = nullptr;
};

TEST_F(AirDropDlgTest, ThePrizeShownIsThePrizePaidForGemsOnce) {
    std::set<AirDropType> seen;
    for (int i = 0; i < 20 && seen.size() < 2; ++i) {
        open();
        const AirDropType type = dlg->_airDropType;
        seen.insert(type);
        EXPECT_EQ(dlg->describeText->text, AirDropBoxDlg::describe(type));
        const int64_t g = gems();
        const int c = crates();
        const float f = fiveFold();
        press("JewelButton");
        press("JewelButton");  // while it closes
        EXPECT_EQ(gems(), g - 3);
        if (type == AirDropType::FourPlane) {
            EXPECT_EQ(crates(), c + 4);
            EXPECT_EQ(fiveFold(), f);
        } else {
            EXPECT_EQ(crates(), c);
            EXPECT_FLOAT_EQ(fiveFold(), f + 60);
        }
        closeAndSettle();
        EXPECT_FALSE(dlg->owner().activeSelf());
        CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, 3);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(AirDropBoxDlg::describe(AirDropType::FourPlane), std::string("4 Airplanes"));
    EXPECT_EQ(AirDropBoxDlg::describe(AirDropType::FiveMultipleEarning),
              std::string("Bonus x 5 for 60 seconds"));
}

TEST_F(AirDropDlgTest, TooFewGemsSaysSoAndTheDialogStays) {
    CurrencyMgr::Instance().SpendCurrency(CurrencyType::Jewel, gems() - 2);
    open();
    const int c = crates();
    press("JewelButton");
    EXPECT_EQ(gems(), 2);
    EXPECT_TRUE(floatingText("Not enough gems!"));
    closeAndSettle();
    EXPECT_TRUE(dlg->owner().activeSelf());
    EXPECT_EQ(crates(), c);
    EXPECT_EQ(fiveFold(), 0);
}

TEST_F(AirDropDlgTest, AWatchedVideoPaysOnceAndAFailedOneLosesThePrize) {
    open();
    const int c = crates();
    press("VedioButton");
    AdControl::Instance().eventDic()->Execute(EventCode::AirDropFree, true);
    AdControl::Instance().eventDic()->Execute(EventCode::AirDropFree, true);  // a second report: nothing more
    if (dlg->_airDropType == AirDropType::FourPlane)
        EXPECT_EQ(crates(), c + 4);
    else
        EXPECT_FLOAT_EQ(fiveFold(), 60);
    closeAndSettle();
    EXPECT_FALSE(dlg->owner().activeSelf());

    open();
    const int c2 = crates();
    const float f2 = fiveFold();
    press("VedioButton");
    AdControl::Instance().eventDic()->Execute(EventCode::AirDropFree, false);
    closeAndSettle();
    EXPECT_FALSE(dlg->owner().activeSelf());
    EXPECT_EQ(crates(), c2);
    EXPECT_LE(fiveFold(), f2);                                                // only running down
    AdControl::Instance().eventDic()->Execute(EventCode::AirDropFree, true);  // closed: not listening
    EXPECT_EQ(crates(), c2);
    EXPECT_LE(fiveFold(), f2);
}

}  // namespace
}  // namespace vx
