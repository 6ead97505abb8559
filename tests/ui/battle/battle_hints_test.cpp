// The battle screen's answer to a luck box: the banner naming the buff, queued one after another, and
// the icons of the running buffs whose rings drain with the craft's own timers, in the real game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/luck_box.h"
#include "battle/player.h"
#include "battle/scene_manager.h"
#include "battle/weapons.h"
#include "core/battle_notices.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "support/main_screen.h"
#include "support/scene_helpers.h"
#include "ui/battle/buff_show.h"
#include "ui/battle/play_window.h"
#include "ui/battle/weapon_hint.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;
using T = eng::InputEvent::Type;

class BattleHintsTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString("Key_Vantorix_MergeInfo", "0;0;0;0;");
        s->prefs().setInt(SceneManager::Key_curLevel, 3);
        startGame();
        if (HasFatalFailure()) return;
        startBattle();
    }
    void startBattle() {
        tap("MainWindow/Stand/BattleButton");
        ASSERT_TRUE(UIMgr::Instance()->JudgeWindowActive(UIWindowID::Playing));
    }
    // The finger on the craft's own row, far from the viruses' entry: full speed while it is down.
    void fingerDown(bool down) {
        s->frame(kFrame, {test::pointer(down ? T::PointerDown : T::PointerUp, {360, 1100})});
    }
    bool shown(const std::string& path) {
        eng::SceneObject* o = s->world().find(path);
        return o && o->activeInHierarchy();
    }
    // The hints under the play window, and the buff type of the one on screen (None: none shown).
    std::vector<eng::SceneObject*> hints() {
        std::vector<eng::SceneObject*> out;
        for (const auto& c : s->world().find("UIRoot/PlayWindow")->children())
            if (c->name() == "WeaponHint" && !c->destroyed()) out.push_back(c.get());
        return out;
    }
    BuffType onScreen() {
        BuffType seen = BuffType::None;
        int count = 0;
        for (eng::SceneObject* h : hints()) {
            if (!h->activeInHierarchy()) continue;
            ++count;
            for (WeaponItem* item : h->get<WeaponHint>()->weaponList)
                if (item->owner().activeInHierarchy()) seen = item->myType;
        }
        EXPECT_LE(count, 1) << "two hints on screen at once";
        return seen;
    }
    BuffeShow& icon(const std::string& name) {
        return *s->world().find("UIRoot/PlayWindow/" + name)->get<BuffeShow>();
    }
    float ring(const std::string& name) { return icon(name).fill->fillAmount; }
    void pick(BuffType type) { LuckBox::GiveBuff(Player::Instance(), type); }
};

TEST_F(BattleHintsTest, EachPickShowsItsBannerInTurnWithItsIconAndName) {
    fingerDown(true);
    pick(BuffType::RotateShell);
    pick(BuffType::AddFirePower);
    pick(BuffType::Laser);
    // The icons at once: the weapons on their sides (left, then right), the power buff on its own.
    EXPECT_TRUE(shown("PlayWindow/BuffLeft"));
    EXPECT_EQ(icon("BuffLeft").icon->sprite, "buff_4");
    EXPECT_TRUE(shown("PlayWindow/BuffRight"));
    EXPECT_EQ(icon("BuffRight").icon->sprite, "buff_2");
    EXPECT_TRUE(shown("PlayWindow/BuffFirePower"));
    EXPECT_FALSE(shown("PlayWindow/BuffFireSpeed"));
    // The banners come one after another, in the order of the picks, each with its own item only.
    std::vector<BuffType> order;
    for (int i = 0; i < 60 * 8; ++i) {
        const BuffType t = onScreen();
        if (t != BuffType::None && (order.empty() || order.back() != t)) {
            order.push_back(t);
            eng::SceneObject* h = nullptr;
            for (eng::SceneObject* o : hints())
                if (o->activeInHierarchy()) h = o;
            const std::string item = "Item" + std::to_string(static_cast<int>(t));
            eng::SceneObject* shownItem = h->find(item);
            ASSERT_NE(shownItem, nullptr) << item;
            EXPECT_EQ(shownItem->find("Caption/Text")->get<eng::Text>()->text, buffCaption(t));
            EXPECT_EQ(shownItem->find("Icon")->get<eng::Image>()->sprite, buffSprite(t));
        }
        s->advance(kFrame);
    }
    EXPECT_EQ(order, (std::vector<BuffType>{BuffType::RotateShell, BuffType::AddFirePower, BuffType::Laser}));
    // Every banner is gone once shown.
    EXPECT_TRUE(hints().empty());
    EXPECT_FALSE(PlayWindow::Instance()->hintRunning());
}

TEST_F(BattleHintsTest, AnIconsRingDrainsWithItsBuffSlowsInSlowMotionAndHidesAtTheEnd) {
    fingerDown(true);
    pick(BuffType::PowerShell);
    ASSERT_TRUE(shown("PlayWindow/BuffLeft"));
    EXPECT_FALSE(shown("PlayWindow/BuffRight"));
    const WeaponInfo* row = WeaponSys::Instance()->_weaponConfig->GetInfo(WeaponType::PowerShell);
    ASSERT_NE(row, nullptr);
    const float cd = static_cast<float>(row->buffCD);
    s->advance(kFrame);
    const float full = ring("BuffLeft");
    s->advance(1.0);
    const float afterFast = ring("BuffLeft");
    EXPECT_NEAR(full - afterFast, 1.f / cd, 0.02f);
    // The finger lifted: the battle, and the buff with it, runs at a twentieth of its speed.
    fingerDown(false);
    s->advance(1.0);
    const float afterSlow = ring("BuffLeft");
    EXPECT_NEAR(afterFast - afterSlow, 0.05f / cd, 0.005f);
    EXPECT_GT(afterSlow, 0.f);
    // Held down again until the buff is over: the icon hides itself.
    fingerDown(true);
    s->advance(cd);
    EXPECT_FALSE(shown("PlayWindow/BuffLeft"));
}

TEST_F(BattleHintsTest, APickRestartsItsIconAndAPowerBuffOnlyItsOwn) {
    fingerDown(true);
    pick(BuffType::AddFireSpeed);
    EXPECT_TRUE(shown("PlayWindow/BuffFireSpeed"));
    EXPECT_FALSE(shown("PlayWindow/BuffFirePower"));
    EXPECT_FALSE(shown("PlayWindow/BuffLeft"));
    // Its buff lasts six seconds against a five-second share: the ring stays full for the first second.
    s->advance(0.5);
    EXPECT_FLOAT_EQ(ring("BuffFireSpeed"), 1.f);
    s->advance(3.0);
    const float before = ring("BuffFireSpeed");
    EXPECT_LT(before, 1.f);
    // The same buff again starts its timer and ring over.
    pick(BuffType::AddFireSpeed);
    s->advance(kFrame);
    EXPECT_FLOAT_EQ(ring("BuffFireSpeed"), 1.f);
}

TEST_F(BattleHintsTest, ANewBattleStartsWithoutTheLastOnesBannersAndIcons) {
    fingerDown(true);
    pick(BuffType::SplitShell);
    pick(BuffType::DoubleFire);
    pick(BuffType::AddFirePower);
    s->advance(0.3);
    ASSERT_FALSE(hints().empty());
    PlayWindow::GoBackHomeWindow();
    s->advance(0.5);
    startBattle();
    s->advance(kFrame);
    EXPECT_TRUE(hints().empty());
    EXPECT_TRUE(PlayWindow::Instance()->buffHintList.empty());
    for (const char* name : {"BuffLeft", "BuffRight", "BuffFirePower", "BuffFireSpeed"})
        EXPECT_FALSE(shown(std::string("PlayWindow/") + name)) << name;
    // And the queue works afresh.
    pick(BuffType::Laser);
    s->advance(0.3);
    EXPECT_EQ(onScreen(), BuffType::Laser);
}

TEST_F(BattleHintsTest, BannersAndIconsKeepClearOfTheVirusesEntryAndTheCraftsLaneAndUnderADialog) {
    fingerDown(true);
    pick(BuffType::RotateShell);
    pick(BuffType::Laser);
    pick(BuffType::AddFirePower);
    pick(BuffType::AddFireSpeed);
    s->advance(0.8);  // the first banner has slid in
    // Viruses come in about 95 units from the top; the craft flies between x 105 and 615 (its box).
    const float entryBottom = 140;
    const float laneLeft = 360 - 6.8f / BattleField::unitsPerPixel,
                laneRight = 360 + 6.8f / BattleField::unitsPerPixel;
    for (eng::SceneObject* h : hints()) {
        if (!h->activeInHierarchy()) continue;
        const eng::RectF r = eng::rectOf(*h).worldRect();
        EXPECT_GT(r.y, entryBottom);
    }
    for (const char* name : {"BuffLeft", "BuffRight", "BuffFirePower", "BuffFireSpeed"}) {
        ASSERT_TRUE(shown(std::string("PlayWindow/") + name)) << name;
        const eng::RectF r = eng::rectOf(icon(name).owner()).worldRect();
        EXPECT_GT(r.y, entryBottom) << name;
        EXPECT_TRUE(r.x + r.w <= laneLeft || r.x >= laneRight) << name;
    }
    // A dialog opened now is drawn over the banner.
    UIMgr::Instance()->ShowDlg(UIDlgId::ReviveDlg);
    s->advance(0.3);
    eng::DrawList dl;
    eng::Canvas::drawAll(s->world(), dl);
    int banner = -1, dialog = -1;
    for (size_t i = 0; i < dl.cmds.size(); ++i) {
        const eng::DrawCmd& c = dl.cmds[i];
        if (c.kind == eng::DrawKind::Text && c.text == "Rotate Shell") banner = static_cast<int>(i);
        if (dialog < 0 && c.kind == eng::DrawKind::Text && c.text == "Continue?")
            dialog = static_cast<int>(i);
    }
    ASSERT_GE(banner, 0);
    ASSERT_GE(dialog, 0);
    EXPECT_LT(banner, dialog);
}

TEST_F(BattleHintsTest, ANoticeOfNoBuffShowsNothing) {
    for (int bad : {0, 8, -3}) BattleNotices::Instance().weaponHint(bad, 0);
    s->advance(0.3);
    EXPECT_TRUE(hints().empty());
    for (const char* name : {"BuffLeft", "BuffRight", "BuffFirePower", "BuffFireSpeed"})
        EXPECT_FALSE(shown(std::string("PlayWindow/") + name)) << name;
}

}  // namespace
}  // namespace vx
