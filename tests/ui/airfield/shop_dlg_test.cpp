#include "ui/airfield/shop_dlg.h"

#include <gtest/gtest.h>

#include "core/common.h"
#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "game/interface_builders.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/air_box_mgr.h"
#include "services/ad_control.h"
#include "support/window_manager_root.h"
#include "ui/airfield/buy_panel.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

// A session with the shop registered, a board and a highest level of choice.
struct ShopScene {
    explicit ShopScene(int maxLevel, const char* board = "0;0;0;0;") {
        s->prefs().setString(MergeMgr::Key_Vantorix_MergeInfo, board);
        s->prefs().setInt(PlaneMergeMgr::Key_Vantorix_MaxUnlockPlaneLevel, maxLevel);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        EarningMgr::Instance();
        test::WindowManagerRoot ui = test::windowManagerRoot(s->world());
        mgr = ui.mgr;
        registerInterface(*mgr);
        fx = &eng::uiElement(*ui.root, "Effects").add<UIEffectMgr>();
        ui.root->setActive(true);
        s->frame(1.0 / 60);
    }
    ShopDlg& open() {
        mgr->ShowDlg(UIDlgId::ShopDlg);
        s->frame(1.0 / 60);
        s->frame(1.0 / 60);
        return *mgr->dlg(UIDlgId::ShopDlg)->owner().get<ShopDlg>();
    }
    PlaneItem& card(int level) {
        for (PlaneItem* c : open().shopGroup->_itemList)
            if (c->index == level) return *c;
        throw std::runtime_error("no card of level " + std::to_string(level));
    }
    bool floatingText(const std::string& t) const {
        for (auto& c : fx->owner().children())
            if (auto* txt = c->getInChildren<eng::Text>(); txt && txt->text == t && !c->destroyed())
                return true;
        return false;
    }
    // Planes bought so far: crates on the board and crates still queued.
    int crates() const {
        int n = AirBoxMgr::Instance().GetAirBoxNumber();
        for (int v : MergeMgr::Instance().GetPlaneList()) n += v < 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests(3);
    UIMgr* mgr = nullptr;
    UIEffectMgr* fx = nullptr;
};

char kindOf(BuyPlaneType t) {
    switch (t) {
        case BuyPlaneType::Gold:
            return 'G';
        case BuyPlaneType::Vedio:
            return 'V';
        case BuyPlaneType::Jewel:
            return 'J';
        case BuyPlaneType::NotBuy:
            return 'N';
        case BuyPlaneType::NotUnLock:
            return 'L';
    }
    return '?';
}

// What each card of levels 1 … 14 offers, as one letter per level: G coins, V video, J gems, N not for
// sale, L locked.
TEST(ShopCards, EachLevelBandSellsByItsRule) {
    struct Case {
        int maxLevel;
        bool videoReady;
        const char* kinds;
    } cases[] = {
        {1, true, "GLLLLLLLLLLLLL"},  {3, true, "GGGLLLLLLLLLLL"},   {4, true, "GGGVLLLLLLLLLL"},
        {7, true, "GGGVJJNLLLLLLL"},  {7, false, "GGGGJJNLLLLLLL"},  {8, true, "GGGVJJNNLLLLLL"},
        {10, true, "GGGGGVJJNNLLLL"}, {10, false, "GGGGGGJJNNLLLL"}, {14, true, "GGGGGGGGGVJJNN"},
    };
    for (const Case& c : cases) {
        ShopScene scene(c.maxLevel);
        MergePanel::setShopFree(c.videoReady);
        scene.open().shopGroup->RefreshItem();
        std::string kinds;
        for (int level = 1; level <= 14; ++level) kinds += kindOf(scene.card(level)._buyType);
        EXPECT_EQ(kinds, c.kinds) << "highest level " << c.maxLevel << (c.videoReady ? ", video ready" : "");
        // A locked card shows a question mark in place of the plane.
        EXPECT_TRUE(scene.card(c.maxLevel + 1).questionGo->activeSelf());
        EXPECT_FALSE(scene.card(c.maxLevel).questionGo->activeSelf());
    }
}

// A card not for sale answers its tap with what makes it sell, and sells nothing.
TEST(ShopCards, ACardNotForSaleSaysWhatUnlocksIt) {
    struct Case {
        int maxLevel, level;
        const char* notice;
    } cases[] = {
        {5, 6, "Merge up to Lv.6 to unlock"},     // locked: it sells for gems once reached
        {7, 7, "Merge up to Lv.9 to unlock"},     // reached, not for sale until two levels above it
        {10, 14, "Merge up to Lv.16 to unlock"},  // locked, far up
        {40, 39, "Only made by merging"},         // never for sale: no level lies three above it
    };
    for (const Case& c : cases) {
        ShopScene scene(c.maxLevel);
        CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, 1'000'000'000);
        CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, 10'000);
        const int64_t gold = CurrencyMgr::Instance().GetGold(), gems = CurrencyMgr::Instance().GetJewel();
        PlaneItem& card = scene.card(c.level);
        card.owner().find("BuyButton")->get<eng::Button>()->click();
        EXPECT_TRUE(scene.floatingText(c.notice)) << c.maxLevel << " / " << c.level;
        EXPECT_EQ(CurrencyMgr::Instance().GetGold(), gold);
        EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), gems);
        EXPECT_EQ(scene.crates(), 0);
    }
}

TEST(ShopCards, GemPricesDoubleAboveLevelEleven) {
    // The two gem levels sit just under the two not-for-sale ones.
    for (int maxLevel : {14, 15}) {
        ShopScene scene(maxLevel);
        for (int level : {maxLevel - 3, maxLevel - 2}) {
            PlaneItem& card = scene.card(level);
            const int base = PlaneMergeMgr::Instance().GetPlaneMergeInfo(level)->buyJewelNum;
            ASSERT_EQ(card._buyType, BuyPlaneType::Jewel) << level;
            EXPECT_EQ(card._currencyType, CurrencyType::Jewel);
            EXPECT_EQ(card.currencyNumber, level > 11 ? 2 * base : base) << level;
        }
    }
}

TEST(ShopBuying, CoinsBuyACrateThatLandsAsAPurchase) {
    ShopScene scene(6);
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, 100000);
    PlaneItem& card = scene.card(3);
    ASSERT_EQ(card._buyType, BuyPlaneType::Gold);
    const int64_t price = card.currencyNumber;
    const int64_t coins = CurrencyMgr::Instance().GetGold();
    const int bought = PlaneMergeMgr::Instance().payCount(3);
    card.Btn_OnBuyClick();
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), coins - price);
    EXPECT_EQ(scene.crates(), 1);
    EXPECT_EQ(PlaneMergeMgr::Instance().payCount(3), bought + 1);
    // The price rises exactly as a quick buy would make it rise, and the card shows it.
    CurrencyType t{};
    EXPECT_EQ(card.currencyNumber, PlaneMergeMgr::Instance().GetPlanePrice(3, t));
    EXPECT_GT(card.currencyNumber, price);
    EXPECT_TRUE(scene.floatingText("Purchased!"));
}

TEST(ShopBuying, GemsPayForAGemCardAndShortGemsAreRefused) {
    ShopScene scene(6);
    PlaneItem& card = scene.card(5);
    ASSERT_EQ(card._buyType, BuyPlaneType::Jewel);
    const int64_t price = card.currencyNumber;
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, price - 1 - CurrencyMgr::Instance().GetJewel());
    card.Btn_OnBuyClick();
    EXPECT_TRUE(scene.floatingText("Not enough gems!"));
    EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), price - 1);
    EXPECT_EQ(scene.crates(), 0);
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Jewel, 1);
    card.Btn_OnBuyClick();
    EXPECT_EQ(CurrencyMgr::Instance().GetJewel(), 0);
    EXPECT_EQ(scene.crates(), 1);
}

TEST(ShopBuying, AFullBoardRefusesAndKeepsTheMoney) {
    ShopScene scene(6, "1;2;1;2;");
    CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, 100000);
    const int64_t coins = CurrencyMgr::Instance().GetGold();
    scene.card(2).Btn_OnBuyClick();
    EXPECT_TRUE(scene.floatingText("Airport is full!"));
    EXPECT_EQ(CurrencyMgr::Instance().GetGold(), coins);
    EXPECT_EQ(scene.crates(), 0);
}

// While the video level waits out its countdown it sells for coins: its card shows the coin price on a
// button left clear, and the time to the next video only as a tag beside it.
TEST(ShopCards, TheVideoCardWaitingSellsForCoinsWithItsPriceInView) {
    ShopScene scene(6);
    MergePanel::setShopFree(false);
    TimerMgr::Instance().AddTimerItem(std::string(MergePanel::shopFreeBuy), 120, nullptr);
    scene.open().shopGroup->RefreshItem();
    PlaneItem& card = scene.card(4);
    scene.s->advance(0.5);
    ASSERT_EQ(card._buyType, BuyPlaneType::Gold);
    CurrencyType kind = CurrencyType::Gold;
    const int64_t price = PlaneMergeMgr::Instance().GetPlanePrice(4, kind);
    ASSERT_EQ(kind, CurrencyType::Gold);
    ASSERT_TRUE(card.currencyText->owner().activeInHierarchy());
    EXPECT_EQ(card.currencyText->text, Common::ConvertIntToString(price));
    EXPECT_TRUE(card.goldGo->activeInHierarchy());
    ASSERT_TRUE(card.CDImageGo->activeInHierarchy());
    const eng::RectF tag = eng::rectOf(*card.CDImageGo).worldRect();
    const eng::RectF buy = eng::rectOf(card.button->owner()).worldRect();
    const bool over =
        tag.x < buy.x + buy.w && buy.x < tag.x + tag.w && tag.y < buy.y + buy.h && buy.y < tag.y + tag.h;
    EXPECT_FALSE(over) << "the countdown covers the coin price";
}

TEST(ShopBuying, TheVideoCardPaysOnlyForAWatchedVideoAndWaitsAgainEitherWay) {
    ShopScene scene(6);
    MergePanel::setShopFree(true);
    scene.open().shopGroup->RefreshItem();
    PlaneItem& card = scene.card(4);
    ASSERT_EQ(card._buyType, BuyPlaneType::Vedio);
    auto& bus = *AdControl::Instance().eventDic();
    bus.Execute(EventCode::ShopBuyForVedio, false);  // skipped
    EXPECT_EQ(scene.crates(), 0);
    EXPECT_FALSE(MergePanel::isShopFree());
    EXPECT_EQ(card._buyType, BuyPlaneType::Gold);
    EXPECT_NEAR(TimerMgr::Instance().GetCurTimerSeconds(std::string(MergePanel::shopFreeBuy)), 120, 1);
    scene.s->advance(1);
    EXPECT_TRUE(card.CDImageGo->activeSelf());

    MergePanel::setShopFree(true);
    scene.open().shopGroup->RefreshItem();
    bus.Execute(EventCode::ShopBuyForVedio, true);  // watched to the end
    EXPECT_EQ(scene.crates(), 1);
    EXPECT_FALSE(MergePanel::isShopFree());
    // The wait ends: the video card is back.
    scene.s->advance(121);
    EXPECT_TRUE(MergePanel::isShopFree());
    EXPECT_EQ(card._buyType, BuyPlaneType::Vedio);
    EXPECT_FALSE(card.CDImageGo->activeSelf());
}

TEST(ShopDialog, TheGridScrollsToTheHighestLevel) {
    for (int level : {3, 30}) {
        ShopScene scene(level);
        ShopDlg& dlg = scene.open();
        const float pos = dlg.shopGroup->scroll->normalizedPosition();
        if (level <= 7)
            EXPECT_FLOAT_EQ(pos, 0);
        else
            EXPECT_GT(pos, 0.5f);
        dlg.Btn_OnCloseClick();
        scene.s->advance(0.6);
        EXPECT_FALSE(dlg.owner().activeSelf());
    }
}

}  // namespace
}  // namespace vx
