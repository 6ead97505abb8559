// The plane gallery in the real game scene: the page it opens on, what each page offers, paging by arrow,
// key and swipe, the stat bars, choosing the plane flown, and the try-out of a higher plane for a video.
#include "ui/gallery/skin_dlg.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/player.h"
#include "battle/scene_control.h"
#include "core/config/plane_merge_config.h"
#include "core/config/table_data.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/showcase/show_stand.h"
#include "services/ad_control.h"
#include "services/advertise_mgr.h"
#include "support/main_screen.h"
#include "support/scene_helpers.h"
#include "ui/gallery/page_scroller.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;
using T = eng::InputEvent::Type;

// A returning player (tutorial and hints done) with planes up to `maxLevel`, flying `curLevel`, after
// `defeats` battles lost in a row, at stage 3 on a board that earns nothing.
class GalleryTest : public test::MainScreen {
protected:
    void start(int maxLevel, int curLevel, int defeats = 0) {
        returningPlayer();
        eng::PrefsStore& p = s->prefs();
        p.setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");
        p.setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        p.setInt("Key_curLevel", 3);
        p.setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        p.setInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, curLevel);
        p.setInt(AdvertiseMgr::Key_Vantorix_DefeateCount, defeats);
        startGame();
    }
    UIMgr& ui() { return *UIMgr::Instance(); }
    void key(eng::Key k) {
        eng::InputEvent down, up;
        down.type = T::KeyDown;
        up.type = T::KeyUp;
        down.key = up.key = k;
        s->frame(kFrame, {down});
        s->frame(kFrame, {up});
    }
    // A finger laid on the pager and drawn `dx` units sideways, then lifted; the page settles.
    void swipe(float dx) {
        const eng::Vec2 c = centre("SkinDlg/Panel/Pager");
        s->frame(kFrame, {test::pointer(T::PointerDown, c)});
        for (int i = 1; i <= 10; ++i)
            s->frame(kFrame, {test::pointer(T::PointerMove, {c.x + dx * static_cast<float>(i) / 10, c.y})});
        s->frame(kFrame, {test::pointer(T::PointerUp, {c.x + dx, c.y})});
        s->advance(0.5);
    }
    SkinDlg& gallery() { return *ui().dlg(UIDlgId::SkinDlg)->owner().get<SkinDlg>(); }
    SkinDlg& openGallery(const std::string& from = "MainWindow/Hub/SkinButton") {
        tap(from);
        s->advance(0.5);  // the pop and the pager's run to its page
        EXPECT_TRUE(open("SkinDlg"));
        return gallery();
    }
    void pageToLevel(int level) {
        gallery().scroller->pageTo(level - 1);
        s->advance(0.5);
    }
    // Which of the foot's four rows shows: the select button, the try-out video, the current mark, the lock.
    std::string foot() {
        std::string shown;
        for (const char* name : {"SelectButton", "VideoButton", "CurrentMark", "LockNote"})
            if (open(std::string("SkinDlg/Panel/") + name))
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    // The video's answer, and the waiting tip closed as the ad front closes it.
    void video(bool watched) {
        AdControl::Instance().eventDic()->Execute(EventCode::FreeTryHightPlane, watched);
        ui().HideTip(UITipId::WaitingTip);
    }
    void loseBattle() {
        tap("MainWindow/Stand/BattleButton");
        ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
        SceneControl::Instance()->GameOver();
        s->advance(0.5);
        tap("ReviveDlg/Panel/NextButton");
        s->advance(1.0);
        tap("DefeateDlg/Panel/ReturnButton");
        s->advance(1.0);
        ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Main));
    }
    void winBattle() {
        tap("MainWindow/Stand/BattleButton");
        winTheBattleFlown();
    }
    // The battle on the screen won, its card taken and the way home pressed.
    void winTheBattleFlown() {
        SceneControl::Instance()->PassLevel();
        for (int i = 0; i < 600 && !ui().JudgeDlgActive(); ++i) s->advance(kFrame);
        s->advance(1.0);
        tap("SuccessDlg/Panel/NormalAward/Card1");
        s->advance(1.5);
        tap("SuccessDlg/Panel/ReturnButton");
        s->advance(1.0);
        ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Main));
    }
    int curPlane() { return PlaneMergeMgr::Instance().GetCurPlaneLevel(); }
    int onStand() { return ShowStand::Instance() ? ShowStand::Instance()->curModes : -1; }
    bool tryOutOffered() { return open("MainWindow/Stand/Showcase/TryOut"); }
};

TEST_F(GalleryTest, OpensOnTheCurrentPlaneOrOnTheOfferedTryOutLevelInTheMiddleOfThePager) {
    struct Case {
        int maxLevel, curLevel, defeats, opensOn;
        const char* foot;
    } cases[] = {
        {9, 7, 0, 7, "CurrentMark"},
        {9, 7, 1, 7, "CurrentMark"},   // one defeat offers nothing yet
        {9, 7, 2, 12, "VideoButton"},  // three above the highest level reached
        {38, 38, 2, 40, "VideoButton"},
        {40, 40, 3, 40, "CurrentMark"},   // the top plane is its own try-out level: nothing to try
        {40, 30, 2, 40, "SelectButton"},  // ... and it is already the player's to choose
        {1, 1, 0, 1, "CurrentMark"},
    };
    for (const Case& c : cases) {
        freshGame();
        start(c.maxLevel, c.curLevel, c.defeats);
        SkinDlg& dlg = openGallery();
        const std::string where =
            "highest " + std::to_string(c.maxLevel) + ", defeats " + std::to_string(c.defeats);
        EXPECT_EQ(dlg.curIndex, c.opensOn - 1) << where;
        EXPECT_EQ(at("SkinDlg/Panel/PlaneLevel").getInChildren<eng::Text>()->text,
                  "Lv." + std::to_string(c.opensOn));
        EXPECT_EQ(dlg.planeName->text, PlaneMergeMgr::Instance().GetPlaneMergeInfo(c.opensOn)->name) << where;
        EXPECT_EQ(foot(), c.foot) << where;
        ASSERT_EQ(dlg.items.size(), 42u);
        EXPECT_EQ(dlg.curItem, dlg.items[static_cast<size_t>(c.opensOn)]) << where;
        EXPECT_EQ(dlg.curItem->state, "FadeIn");
        // The page in focus stands out at full strength, its neighbours at half.
        EXPECT_FLOAT_EQ(dlg.curItem->owner().get<eng::CanvasGroup>()->alpha, 1.f) << where;
        EXPECT_FLOAT_EQ(dlg.items[static_cast<size_t>(c.opensOn - 1)]->owner().get<eng::CanvasGroup>()->alpha,
                        0.5f);
        // The page in focus is the one the player sees in the middle of the strip.
        const eng::Vec2 card = dlg.curItem->owner().find("Card")->get<eng::RectTransform>()->worldCenter();
        EXPECT_NEAR(card.x, centre("SkinDlg/Panel/Pager").x, 3) << where;
        EXPECT_EQ(open("SkinDlg/Panel/LeftButton"), c.opensOn > 1) << where;
        EXPECT_EQ(open("SkinDlg/Panel/RightButton"), c.opensOn < 40) << where;
    }
}

TEST_F(GalleryTest, EachPageOffersWhatItsLevelAllows) {
    struct Case {
        int level;
        bool offered;
        const char* foot;
        bool dark;  // the card shows the plane's silhouette under a lock
    } cases[] = {
        {1, true, "SelectButton", false}, {7, true, "CurrentMark", false}, {9, true, "SelectButton", false},
        {10, true, "LockNote", true},     {11, true, "LockNote", true},    {12, true, "VideoButton", false},
        {13, true, "LockNote", true},     {40, true, "LockNote", true},    {12, false, "LockNote", true},
    };
    for (bool offered : {true, false}) {
        freshGame();
        start(9, 7, offered ? 2 : 0);
        SkinDlg& dlg = openGallery();
        for (const Case& c : cases) {
            if (c.offered != offered) continue;
            pageToLevel(c.level);
            const std::string where = "level " + std::to_string(c.level) + (offered ? ", offered" : "");
            EXPECT_EQ(dlg.curIndex, c.level - 1) << where;
            EXPECT_EQ(foot(), c.foot) << where;
            ScrollPlaneItem& item = *dlg.items[static_cast<size_t>(c.level)];
            EXPECT_EQ(item.quesGo->activeSelf(), c.dark) << where;
            EXPECT_EQ(item.loadGo->activeSelf(), !c.dark) << where;
        }
    }
}

TEST_F(GalleryTest, ArrowsKeysAndSwipesTurnOnePageAndTheLastPlaneIsTheEnd) {
    start(5, 1);
    SkinDlg& dlg = openGallery();
    ASSERT_EQ(dlg.curIndex, 0);
    tap("SkinDlg/Panel/RightButton");
    s->advance(0.5);
    EXPECT_EQ(dlg.curIndex, 1);
    key(eng::Key::L);
    EXPECT_EQ(dlg.curIndex, 2);
    key(eng::Key::K);
    EXPECT_EQ(dlg.curIndex, 1);
    key(eng::Key::Right);
    EXPECT_EQ(dlg.curIndex, 2);
    key(eng::Key::Left);
    EXPECT_EQ(dlg.curIndex, 1);
    tap("SkinDlg/Panel/LeftButton");
    s->advance(0.5);
    EXPECT_EQ(dlg.curIndex, 0);
    // Every page visited has faded back.
    for (size_t i = 2; i <= 3; ++i)
        EXPECT_FLOAT_EQ(dlg.items[i]->owner().get<eng::CanvasGroup>()->alpha, 0.5f) << i;
    EXPECT_FLOAT_EQ(dlg.items[1]->owner().get<eng::CanvasGroup>()->alpha, 1.f);

    swipe(-140);  // finger to the left: the next plane comes in
    EXPECT_EQ(dlg.curIndex, 1);
    swipe(40);  // too short a swipe: the page stays
    EXPECT_EQ(dlg.curIndex, 1);
    swipe(160);
    EXPECT_EQ(dlg.curIndex, 0);
    swipe(300);  // past the first plane: it stays in the middle
    EXPECT_EQ(dlg.curIndex, 0);

    pageToLevel(39);
    swipe(-600);  // past the last plane: the empty spacer page is never the page shown
    EXPECT_EQ(dlg.curIndex, 39);
    EXPECT_EQ(dlg.planeName->text, PlaneMergeMgr::Instance().GetPlaneMergeInfo(40)->name);
    EXPECT_FALSE(open("SkinDlg/Panel/RightButton"));
    for (eng::Key k : {eng::Key::L, eng::Key::Right}) key(k);
    s->advance(0.5);
    EXPECT_EQ(dlg.curIndex, 39);
    const eng::Vec2 card = dlg.curItem->owner().find("Card")->get<eng::RectTransform>()->worldCenter();
    EXPECT_NEAR(card.x, centre("SkinDlg/Panel/Pager").x, 3);
}

// Two plane rows whose stats differ: the first 80,50,30, the second 20,50,90.
PlaneMergeConfig twoPlanes() {
    std::string text =
        "index,level,shootSpeed,shootFire,moveSpeed,initialPrice,pricePercent,productGoldNumber,name,desc,"
        "percentNumber,jewelAwardNum,buyJewelNum,bulletName\n";
    text += "1,1,1,10,5,120,0.1,5,Ace,d,\"80,50,30\",3,14,Bullet1\n";
    text += "2,2,1,10,5,120,0.1,5,Bee,d,\"20,50,90\",3,14,Bullet1\n";
    TableData data;
    EXPECT_EQ(ParseTableText(text, "planes.csv", data), std::nullopt);
    PlaneMergeConfig config;
    EXPECT_EQ(config.resetData(data), std::nullopt);
    return config;
}

TEST(SkinDlgAnimation, BarsAndNumbersWaitThenRunToTheStatsAFullBarInASecond) {
    auto s = GameSession::forTests();
    const PlaneMergeConfig planes = twoPlanes();
    eng::SceneObject& o = test::canvasRoot(s->world());
    SkinDlgAnimation& anim = o.add<SkinDlgAnimation>();
    anim.curve = eng::Ease::Linear;  // so that the middle of a run can be checked exactly
    std::array<eng::Image*, 3> bars{};
    std::array<eng::Text*, 3> numbers{};
    for (size_t i = 0; i < 3; ++i) {
        eng::SceneObject& b = eng::uiElement(o, "Bar" + std::to_string(i));
        bars[i] = &b.add<eng::Image>();
        bars[i]->fillAmount = 0;
        numbers[i] = &b.add<eng::Text>();
        numbers[i]->text = "0";
    }
    anim.shootSpeedImg = bars[0];
    anim.firePowerImg = bars[1];
    anim.moveSpeedImg = bars[2];
    anim.shootSpeedText = numbers[0];
    anim.firePowerText = numbers[1];
    anim.moveSpeedText = numbers[2];
    auto fills = [&] {
        return std::array<float, 3>{bars[0]->fillAmount, bars[1]->fillAmount, bars[2]->fillAmount};
    };
    auto texts = [&] { return numbers[0]->text + "," + numbers[1]->text + "," + numbers[2]->text; };

    anim.CalculPercentAndShow(0, &planes);
    s->advance(0.25);
    EXPECT_EQ(fills(), (std::array<float, 3>{0, 0, 0}));  // still waiting
    s->advance(0.35);                                     // 0.3 s into the runs
    EXPECT_NEAR(bars[0]->fillAmount, 0.3f, 0.02f);
    EXPECT_NEAR(bars[2]->fillAmount, 0.3f, 0.02f);  // this one has arrived
    EXPECT_TRUE(anim.running());
    s->advance(0.4);  // 0.7 s in: the 80 is still on its way
    EXPECT_TRUE(anim.running());
    EXPECT_NEAR(bars[0]->fillAmount, 0.7f, 0.02f);
    EXPECT_FLOAT_EQ(bars[1]->fillAmount, 0.5f);
    s->advance(0.15);
    EXPECT_FALSE(anim.running());
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(fills()[i], (std::array<float, 3>{0.8f, 0.5f, 0.3f})[i]);
    EXPECT_EQ(texts(), "80,50,30");

    // The next plane: each bar runs from where it stands; an unchanged stat does not move at all.
    anim.CalculPercentAndShow(1, &planes);
    s->advance(0.3 + 0.3);
    EXPECT_NEAR(bars[0]->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(numbers[1]->text, "50");
    s->advance(0.3);
    EXPECT_NEAR(bars[0]->fillAmount, 0.2f, 0.001f);
    EXPECT_NEAR(bars[2]->fillAmount, 0.9f, 0.001f);
    EXPECT_EQ(texts(), "20,50,90");
    // A new plane in mid-run starts from the numbers on display, not from the last target.
    anim.CalculPercentAndShow(0, &planes);
    s->advance(0.3 + 0.3);
    const float mid = bars[0]->fillAmount;
    EXPECT_NEAR(mid, 0.5f, 0.02f);
    anim.CalculPercentAndShow(1, &planes);
    s->advance(0.3 + 0.1);
    EXPECT_LT(bars[0]->fillAmount, mid);
    EXPECT_GT(bars[0]->fillAmount, 0.2f);
    s->advance(0.5);
    EXPECT_EQ(texts(), "20,50,90");
}

TEST_F(GalleryTest, ChoosingAPlaneReachedPutsItOnTheStandAndUnderTheCraft) {
    start(9, 9);
    ASSERT_EQ(onStand(), 9);
    openGallery();
    pageToLevel(3);
    EXPECT_EQ(foot(), "SelectButton");
    tap("SkinDlg/Panel/SelectButton");
    s->advance(0.5);
    EXPECT_FALSE(open("SkinDlg"));
    EXPECT_EQ(curPlane(), 3);
    EXPECT_EQ(s->prefs().getInt(PlaneMergeMgr::Key_Vantorix_CurPlaneLevel, 0), 3);
    EXPECT_EQ(onStand(), 3);

    tap("MainWindow/Stand/BattleButton");
    ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
    Player& craft = *Player::Instance();
    EXPECT_EQ(craft.planeLevel, 3);
    EXPECT_TRUE(open("Player/FlyMode/PlaneModel3"));
    EXPECT_EQ(craft.bullet, craft.owner().get<SkinSys>()->BulletOfLevel(3));
    EXPECT_NE(craft.bullet, craft.owner().get<SkinSys>()->BulletOfLevel(9));  // another band of planes

    // The gallery opens on the plane now flown.
    winTheBattleFlown();
    EXPECT_EQ(openGallery().curIndex, 2);
    EXPECT_EQ(foot(), "CurrentMark");
}

TEST_F(GalleryTest, TheTryOutFliesOneBattleForAWatchedVideoThenTheBestOwnPlaneComesBack) {
    start(9, 5, 2);
    ASSERT_TRUE(tryOutOffered());
    SkinDlg& dlg = openGallery("MainWindow/Stand/Showcase/TryOut");
    ASSERT_EQ(dlg.curIndex, 11);
    // No video ready: the request goes unanswered and the waiting tip gives up; a second tap asks again.
    tap("SkinDlg/Panel/VideoButton");
    EXPECT_TRUE(open("WaitingTip"));
    s->advance(3.5);
    ASSERT_FALSE(open("WaitingTip"));
    tap("SkinDlg/Panel/VideoButton");
    EXPECT_TRUE(open("WaitingTip"));
    video(false);  // closed early: nothing starts
    s->advance(0.5);
    EXPECT_TRUE(open("SkinDlg"));
    EXPECT_EQ(curPlane(), 5);
    EXPECT_EQ(AdvertiseMgr::Instance().GetDefeateCount(), 2);
    EXPECT_FALSE(AdvertiseMgr::Instance().GetUseTryPlaneState());
    video(true);  // a late answer to no request pays nothing either
    EXPECT_EQ(curPlane(), 5);

    tap("SkinDlg/Panel/VideoButton");
    video(true);
    s->advance(0.5);
    EXPECT_FALSE(open("SkinDlg"));
    EXPECT_EQ(curPlane(), 12);
    EXPECT_EQ(onStand(), 12);
    EXPECT_EQ(s->prefs().getInt(AdvertiseMgr::Key_Vantorix_DefeateCount, -1), 0);
    EXPECT_EQ(s->prefs().getInt(AdvertiseMgr::Key_Vantorix_TryPlaneStatue, -1), 1);
    EXPECT_FALSE(tryOutOffered());

    tap("MainWindow/Stand/BattleButton");
    ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Playing));
    EXPECT_EQ(Player::Instance()->planeLevel, 12);
    EXPECT_TRUE(open("Player/FlyMode/PlaneModel12"));
    SceneControl::Instance()->GameOver();
    s->advance(0.5);
    tap("ReviveDlg/Panel/NextButton");
    s->advance(1.0);
    tap("DefeateDlg/Panel/ReturnButton");
    for (int i = 0; i < 60 && !ui().JudgeWindowActive(UIWindowID::Main); ++i) s->frame(kFrame);
    ASSERT_TRUE(ui().JudgeWindowActive(UIWindowID::Main));
    // Home, from the first frame: the highest plane reached, not the lower one chosen before the try-out.
    EXPECT_EQ(curPlane(), 9);
    EXPECT_EQ(onStand(), 9);
    s->advance(1.0);
    EXPECT_EQ(s->prefs().getInt(AdvertiseMgr::Key_Vantorix_TryPlaneStatue, -1), 0);
    EXPECT_FALSE(tryOutOffered());  // one defeat since the try-out began
}

TEST_F(GalleryTest, ARestartBeforeTheTryOutBattleEndsTheTryOut) {
    start(9, 5, 2);
    openGallery("MainWindow/Stand/Showcase/TryOut");
    tap("SkinDlg/Panel/VideoButton");
    video(true);
    ASSERT_EQ(curPlane(), 12);
    reopen();
    EXPECT_EQ(curPlane(), 9);
    EXPECT_EQ(onStand(), 9);
    EXPECT_FALSE(AdvertiseMgr::Instance().GetUseTryPlaneState());
    EXPECT_FALSE(tryOutOffered());
}

TEST_F(GalleryTest, TwoDefeatsOfferTheTryOutAndAWinWithdrawsIt) {
    start(9, 9);
    loseBattle();
    EXPECT_FALSE(tryOutOffered());
    loseBattle();
    EXPECT_TRUE(tryOutOffered());
    winBattle();
    EXPECT_FALSE(tryOutOffered());
    SkinDlg& dlg = openGallery();
    EXPECT_EQ(dlg.curIndex, 8);
    pageToLevel(12);
    EXPECT_EQ(foot(), "LockNote");
    EXPECT_EQ(curPlane(), 9);
}

}  // namespace
}  // namespace vx
