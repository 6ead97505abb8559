// The game killed after any commit of a run of buys, merges, sells, shop crates, time props and prizes
// must reopen a save that some prefix of whole player actions made: never coins taken without the plane,
// never a plane counted as bought but missing from the board. The store is told to "die" after commit N: it
// reports success and keeps nothing more, as a killed game would.
//
// The suite runs the first kSuiteCommits crash points; the crash_full program runs every one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "support/scene_helpers.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/board_targets.h"
#include "ui/airfield/buy_panel.h"
#include "ui/airfield/main_window.h"
#include "ui/airfield/shop_dlg.h"
#include "ui/battle/success_dlg.h"
#include "ui/kit/ui_mgr.h"
#include "ui/rewards/earning_dialogs.h"
#include "ui/rewards/luck_draw_dlg.h"
#include "ui/rewards/sign_in_dlg.h"
#include "ui/rewards/turn_table_dlg.h"

namespace vx {
namespace {

#ifdef VX_CRASH_FULL_RANGE
constexpr uint64_t kSuiteCommits = UINT64_MAX;
#else
constexpr uint64_t kSuiteCommits = 16;  // start-up and the first round of the script
#endif

constexpr double kFrame = 1.0 / 60;
using Snapshot = std::vector<eng::PrefEntry>;

// One scripted session of play. With `dieAfter` set, the store keeps nothing after that many commits of
// the run; every frame's end is recorded as a state whole actions produced.
class ScriptedRun {
public:
    explicit ScriptedRun(std::optional<uint64_t> dieAfter) {
        eng::PrefsStore& p = s->prefs();
        // A returning player past the tutorial, rich enough for the script; the first-run writes of
        // start-up are part of the run.
        p.setString("Key_Corvane_GuideStatue", "5");
        p.setString("Key_Vantorix_GoldNumber", "200000");
        p.setString("Key_Vantorix_JewelNumber", "100");
        // Level 2 reached: a merge of two 2s makes the first 3, which opens a slot and pays its gems.
        p.setInt("Key_Vantorix_MaxUnlockPlaneLevel", 2);
        p.setInt("Key_Vantorix_CurPlaneLevel", 2);
        startCommit = store().commits();
        if (dieAfter) store().dieAfterCommits(startCommit + *dieAfter);
    }

    eng::MemoryPrefs& store() { return dynamic_cast<eng::MemoryPrefs&>(s->prefs()); }
    uint64_t commitsMade() { return store().commits() - startCommit; }

    void play() {
        record();  // killed before its first commit, the game reopens the save as it found it
        Launch& l = buildGameScene(s->world(), {});
        eng::SceneObject* root = s->world().find("UIRoot");
        ASSERT_NE(root, nullptr);
        for (int i = 0; i < 30 && !l.finished(); ++i) frame();
        ASSERT_TRUE(l.finished());
        frame();
        group = s->world().find("Board")->get<MergeGroup>();
        ASSERT_NE(group, nullptr);

        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 4; ++i) buy();
            ASSERT_TRUE(mergeAPair());
            wait(1.1);  // an income tick, and the new-level reward if the merge made one
            collectNewPlaneReward();
            sellOne();
            gemsForSpeedUp();
            shopCrate();
            if (round == 0) gemsForCoins();
            for (int i = 0; i < 2; ++i) buy();
            ASSERT_TRUE(mergeAPair());
            wait(1.1);
            sellOne();
            wait(0.2);
            // Back on the board, the highest pair: a new level, its slot and its reward, once there is one.
            closeAll();
            if (mergeAPair(true)) wait(1.1);
            collectNewPlaneReward();
        }
        // The prizes of the other screens: today's sign-in, three won stages (the third's pick holds a
        // key), that key in the card draw, and a spin of the wheel for gems.
        claimSignIn();
        for (int stage = 1; stage <= 3; ++stage) winStage();
        openABox();
        spinForGems();
    }

    std::unique_ptr<GameSession> s = GameSession::forTests(7);
    std::vector<Snapshot> states;  // the durable save after each frame
    uint64_t startCommit = 0;

private:
    void record() { states.push_back(store().durableEntries()); }
    void frame(const std::vector<eng::InputEvent>& events = {}) {
        s->frame(kFrame, events);
        record();
    }
    void wait(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
    void buy() {
        MergePanel::Instance()->Btn_OnFastBuyClick();
        record();
        frame();
    }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        using T = eng::InputEvent::Type;
        frame({test::pointer(T::PointerDown, from)});
        for (int i = 1; i <= 8; ++i) {
            const float k = static_cast<float>(i) / 8;
            frame({test::pointer(T::PointerMove,
                                 {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k})});
        }
        frame({test::pointer(T::PointerUp, to)});
    }
    // Merges the first pair on the board, or with `highest` the pair of the highest level.
    bool mergeAPair(bool highest = false) {
        const std::vector<int>& b = MergeMgr::Instance().GetPlaneList();
        int from = -1, to = -1;
        for (size_t i = 0; i < b.size(); ++i)
            for (size_t j = i + 1; j < b.size(); ++j)
                if (b[i] > 0 && b[i] == b[j] &&
                    (from < 0 || (highest && b[i] > b[static_cast<size_t>(from)]))) {
                    from = static_cast<int>(i);
                    to = static_cast<int>(j);
                }
        if (from < 0) return false;
        drag(group->item(from)->position(), group->item(to)->position());
        return true;
    }
    void sellOne() {
        const std::vector<int>& b = MergeMgr::Instance().GetPlaneList();
        eng::SceneObject* trash = nullptr;
        s->world().forEachActive([&](eng::Behaviour& b) {
            if (dynamic_cast<DropDelete*>(&b)) trash = &b.owner();
        });
        ASSERT_NE(trash, nullptr);
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] > 0)
                return drag(group->item(static_cast<int>(i))->position(), eng::rectOf(*trash).worldCenter());
    }
    void gemsForSpeedUp() {
        UIMgr::Instance()->ShowDlg(UIDlgId::AddSpeedDlg);
        wait(0.5);  // the opening animation
        UIMgr::Instance()->dlg(UIDlgId::AddSpeedDlg)->owner().get<AddSpeedDlg>()->Btn_OnJewelClick();
        record();
        wait(0.5);
    }

    // The dialogs and the reward tips of the round close: the board takes the finger again.
    void closeAll() {
        UIMgr& ui = *UIMgr::Instance();
        for (UIDlgId d : {UIDlgId::AddSpeedDlg, UIDlgId::TimePropDlg, UIDlgId::ShopDlg}) ui.HideDlg(d);
        for (UITipId t : {UITipId::AwardTip, UITipId::VedioHintTip, UITipId::GuideHintTip}) ui.HideTip(t);
        wait(0.5);
        ASSERT_FALSE(ui.JudgeDlgActive());
        ASSERT_FALSE(ui.JudgeTipActive());
    }
    // The new-plane tip, when a merge has opened it, pays its gems.
    void collectNewPlaneReward() {
        eng::SceneObject* collect = s->world().find("UnLockTip/Panel/CollectButton");
        if (!collect || !collect->activeInHierarchy()) return;
        collect->get<eng::Button>()->click();
        record();
        wait(0.5);
    }
    // The shop's first crate for coins.
    void shopCrate() {
        UIMgr::Instance()->ShowDlg(UIDlgId::ShopDlg);
        wait(0.5);
        ShopDlg* shop = UIMgr::Instance()->dlg(UIDlgId::ShopDlg)->owner().get<ShopDlg>();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->shopGroup, nullptr);
        for (PlaneItem* card : shop->shopGroup->_itemList)
            if (card->_buyType == BuyPlaneType::Gold) {
                card->Btn_OnBuyClick();
                break;
            }
        record();
        UIMgr::Instance()->HideDlg(UIDlgId::ShopDlg);
        wait(0.5);
    }
    // The first time prop: gems for hours of the board's income.
    void gemsForCoins() {
        UIMgr::Instance()->ShowDlg(UIDlgId::TimePropDlg);
        wait(0.5);
        TimePropDlg* props = UIMgr::Instance()->dlg(UIDlgId::TimePropDlg)->owner().get<TimePropDlg>();
        ASSERT_NE(props, nullptr);
        ASSERT_FALSE(props->itemList.empty());
        props->Buy(*props->itemList[0]);
        record();
        wait(0.5);
    }

    template <class Dlg>
    Dlg& openDlg(UIDlgId id) {
        UIMgr::Instance()->ShowDlg(id);
        wait(0.5);  // the opening animation
        return *UIMgr::Instance()->dlg(id)->owner().get<Dlg>();
    }
    int64_t held(CurrencyType t) { return CurrencyMgr::Instance().Get(t); }
    void claimSignIn() {
        const int64_t gems = held(CurrencyType::Jewel);
        openDlg<SignInDlg>(UIDlgId::SignInDlg).Btn_OnSignInClick();
        EXPECT_GT(held(CurrencyType::Jewel), gems);
        record();
        wait(0.5);
    }
    void winStage() {
        MainWindow::Instance()->Btn_OnStartGameClick();
        frame();
        SceneControl::Instance()->PassLevel();
        eng::SceneObject& success = UIMgr::Instance()->dlg(UIDlgId::SuccessDlg)->owner();
        for (int i = 0; i < 600 && !success.activeInHierarchy(); ++i) frame();  // the craft's fly-out
        wait(1.0);  // the dialog's opening animation
        SuccessDlg& dlg = *success.get<SuccessDlg>();
        int pick = 0;  // the key when the pick has one
        for (int i = 0; i < 3; ++i)
            if (dlg.cards[static_cast<size_t>(i)].prize.currencyType == CurrencyType::BoxKey) pick = i;
        const CardInfo prize = dlg.cards[static_cast<size_t>(pick)].prize;
        const int64_t before = held(prize.currencyType);
        dlg.Btn_OnCardClick(pick);
        EXPECT_EQ(held(prize.currencyType), before + prize.number);
        record();
        wait(1.0);  // the card's turn, then the way home
        dlg.Btn_OnGetAwardClick();
        record();
        wait(1.0);
    }
    void openABox() {
        const int64_t keys = held(CurrencyType::BoxKey);
        openDlg<LuckDrawDlg>(UIDlgId::LuckDrawDlg).itemList.at(0)->Btn_OnSelectBoxClick();
        EXPECT_EQ(held(CurrencyType::BoxKey), keys - 1);
        record();
        wait(1.2);
        UIMgr::Instance()->HideDlg(UIDlgId::LuckDrawDlg);
        wait(0.5);
    }
    void spinForGems() {
        const int64_t gems = held(CurrencyType::Jewel);
        openDlg<TurnTableDlg>(UIDlgId::TurnTableDlg).Btn_OnBuyForJewelClick();
        EXPECT_NE(held(CurrencyType::Jewel), gems);  // five spent, ten more when the gems are the prize
        record();
        wait(0.5);
    }

    MergeGroup* group = nullptr;
};

// The part of a save that one action must change whole: currencies, board, purchases, levels, the
// crate queue, boosts and the counters that a buy or merge raises; the first-run mark that comes with
// the first board; the stage reached and the sign-in's taken day. (Countdowns and dates are single values
// that any prefix leaves consistent.)
std::string shown(const Snapshot& save) {
    static const std::set<std::string, std::less<>> economy = {
        "Key_Corvane_FirstEnterGame",   "Key_Vantorix_GoldNumber",
        "Key_Vantorix_JewelNumber",     "Key_Vantorix_BoxKeyNumber",
        "Key_Vantorix_MergeInfo",       "Key_Vantorix_PayNumber",
        "Key_Corvane_CurVacancyNum",    "Key_Vantorix_MaxUnlockPlaneLevel",
        "Key_Vantorix_CurPlaneLevel",   "Key_Corvane_FastBuyTimes",
        "Key_Vantorix_AirBoxList",      "Key_OnLineAddSpeedTime",
        "Key_FiveMultipleEarningTime",  "Key_Corvane_DayTaskDegree",
        "Key_Corvane_DayTaskGetStatue", "Key_curLevel",
        "Key_Vantorix_SignInRecord"};
    std::string out;
    for (const eng::PrefEntry& e : save)
        if (economy.count(e.key)) out += e.key + "=" + e.value + "\n";
    return out;
}

TEST(SaveCrash, EveryCrashPointReopensAStateThatWholeActionsMade) {
    ScriptedRun reference(std::nullopt);
    reference.play();
    const uint64_t total = reference.commitsMade();
    ASSERT_GT(total, 20u);  // the script must reach well past start-up
    std::set<std::string> whole;
    for (const Snapshot& state : reference.states) whole.insert(shown(state));
    // The script must exercise what it claims: buys, a sell, the gems prize all changed the save.
    ASSERT_GT(whole.size(), 12u);

    const uint64_t last = std::min(total, kSuiteCommits);
    for (uint64_t n = 0; n <= last; ++n) {
        SCOPED_TRACE("killed after commit " + std::to_string(n) + " of " + std::to_string(total));
        ScriptedRun crashed(n);
        crashed.play();
        const Snapshot saved = crashed.store().durableEntries();
        EXPECT_TRUE(whole.count(shown(saved))) << "a torn save:\n" << shown(saved);

        // The game reopens it whole: the board it shows is the board the save holds, one plane of each
        // counted purchase included.
        auto reopened = GameSession::forTests(7);
        reopened->prefs().replaceAll(saved);
        Launch& l = buildGameScene(reopened->world(), {});
        for (int i = 0; i < 30 && !l.finished(); ++i) reopened->frame(kFrame);
        ASSERT_TRUE(l.finished());
        std::string board;
        for (int v : MergeMgr::Instance().GetPlaneList()) board += std::to_string(v) + ";";
        EXPECT_EQ(board, reopened->prefs().getString("Key_Vantorix_MergeInfo"));
    }
}

}  // namespace
}  // namespace vx
