#include "game/battle_drawing.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/battle_field.h"
#include "core/battle_notices.h"
#include "core/game_session.h"
#include "engine/render/draw_list.h"
#include "presentation/battle_camera.h"

namespace vx {
namespace {

// A battle built with its view, as the game builds it.
struct ViewedBattle : test::Battle {
    explicit ViewedBattle(uint64_t seed = 1) : Battle(seed) { attachBattleView(*b.root); }
};

// Gives the position of the first command with this sprite, or -1 when there is none. The tests
// read a larger index as lying further on top, so check for -1 before using it as an index.
int indexOf(const eng::DrawList& l, std::string_view sprite) {
    for (size_t i = 0; i < l.cmds.size(); ++i)
        if (l.cmds[i].sprite == sprite) return static_cast<int>(i);
    return -1;
}

TEST(BattleDrawing, AVirusIsDrawnWhereTheBattleHasItWithRingAndHitPointsAboveTheBackground) {
    ViewedBattle battle;
    battle.playWithoutStage();
    Enemy* e = battle.place(1, {3, 2, 0}, 1234);
    battle.s->frame(test::Battle::kStep);
    eng::DrawList out;
    ASSERT_TRUE(drawBattle(battle.s->world(), out));

    const std::string tier = std::to_string(static_cast<int>(e->hpType));
    const int body = indexOf(out, "virus_" + tier), ring = indexOf(out, "virus_ring_" + tier);
    ASSERT_GE(body, 0);
    ASSERT_GT(ring, body) << "the ring lies over the body";
    const int bg = indexOf(out, EnvironmentSetting::Instance()->current());
    ASSERT_GE(bg, 0);
    EXPECT_LT(bg, body);
    const int craft = indexOf(out, "plane_1");
    ASSERT_GE(craft, 0);
    EXPECT_GT(craft, body);

    // Where the battle's own screen mapping puts the virus.
    const eng::Vec3 at = e->owner().worldPosition();
    const float px = BattleField::screenW / 2 + at.x / BattleField::unitsPerPixel;
    const float py = BattleField::screenH / 2 - (at.y - BattleField::centreY) / BattleField::unitsPerPixel;
    const eng::RectF r = out.cmds[static_cast<size_t>(body)].rect;
    EXPECT_NEAR(r.x + r.w / 2, px, 0.5f);
    EXPECT_NEAR(r.y + r.h / 2, py, 0.5f);

    bool hp = false;
    for (size_t i = static_cast<size_t>(body); i < out.cmds.size(); ++i)
        if (out.cmds[i].kind == eng::DrawKind::Text && out.cmds[i].text == e->hpText()) hp = true;
    EXPECT_TRUE(hp) << "no hit points printed over the virus";
}

TEST(BattleDrawing, TheRingTurnsWithTheBattle) {
    ViewedBattle battle;
    battle.playWithoutStage();
    Enemy* e = battle.place(1, {0, 2, 0});
    const std::string ring = "virus_ring_" + std::to_string(static_cast<int>(e->hpType));
    auto turn = [&] {
        eng::DrawList out;
        drawBattle(battle.s->world(), out);
        const int i = indexOf(out, ring);
        return i < 0 ? NAN : out.cmds[static_cast<size_t>(i)].rotation;
    };
    e->outerRingMode->transform().rotation.z = 40;
    EXPECT_FLOAT_EQ(turn(), -40);
}

TEST(BattleDrawing, NothingWhenTheFieldIsAbsentOrInactive) {
    auto s = GameSession::forTests(1);
    eng::DrawList out;
    EXPECT_FALSE(drawBattle(s->world(), out));
    ViewedBattle battle;
    battle.b.root->setActive(false);
    EXPECT_FALSE(drawBattle(battle.s->world(), out));
    test::Battle withoutView;
    EXPECT_FALSE(drawBattle(withoutView.s->world(), out));
    EXPECT_EQ(withoutView.b.root->get<CameraBehavior>(), nullptr) << "drawing attaches nothing";
    EXPECT_TRUE(out.cmds.empty());
}

TEST(BattleDrawing, TheShakeMovesThePicture) {
    ViewedBattle battle;
    battle.playWithoutStage();
    battle.place(1, {0, 2, 0});
    eng::DrawList still, shaken;
    drawBattle(battle.s->world(), still);
    auto* cam = battle.b.root->get<CameraBehavior>();
    ASSERT_NE(cam, nullptr);
    cam->camera.viewportX = 0.01f;
    drawBattle(battle.s->world(), shaken);
    const int i = indexOf(still, "plane_1");
    ASSERT_GE(i, 0);
    EXPECT_NEAR(shaken.cmds[static_cast<size_t>(i)].rect.x - still.cmds[static_cast<size_t>(i)].rect.x, 7.2f,
                1e-3);
}

// The view's shake and backdrop choice draw from their own source: a battle plays the same, seed for seed,
// whether it has a view and is drawn or not.
TEST(BattleDrawing, TheViewNeverMovesTheRandomSourceOfTheBattle) {
    auto play = [](bool viewed) {
        test::Battle battle(42);
        if (viewed) attachBattleView(*battle.b.root);
        SceneManager::Instance().LoadingData(3, true);
        SceneManager::Instance().StartPlayerGame();
        battle.press();
        BattleNotices::Instance().cameraShake(2, 10);
        for (int frame = 0; frame < 120; ++frame) {
            battle.s->frame(test::Battle::kStep);
            eng::DrawList out;
            EXPECT_EQ(drawBattle(battle.s->world(), out), viewed);
        }
        if (viewed) {
            EXPECT_TRUE(battle.b.root->get<CameraBehavior>()->IsVibrating);
        }
        return battle.s->random().value();
    };
    EXPECT_EQ(play(true), play(false));
}

// The craft's look: width and lean, and the shield ring.
struct CraftLook {
    eng::RectF rect;
    float rotation = 0, alpha = 1;
    bool ring = false;
};
CraftLook craftLook(test::Battle& battle) {
    eng::DrawList out;
    drawBattle(battle.s->world(), out);
    CraftLook l;
    const int i = indexOf(out, "plane_1");
    EXPECT_GE(i, 0);
    if (i < 0) return l;
    const eng::DrawCmd& c = out.cmds[static_cast<size_t>(i)];
    l.rect = c.rect;
    l.rotation = c.rotation;
    l.alpha = c.color.a / 255.f;
    l.ring = indexOf(out, "shield_ring") >= 0;
    return l;
}

TEST(BattleDrawing, TheCraftBanksIntoASidewaysMove) {
    ViewedBattle battle;
    battle.playWithoutStage();
    const CraftLook level = craftLook(battle);
    for (float turn : {150.f, 210.f}) {
        battle.b.player->flyMode->transform().rotation.y = turn;
        const CraftLook banked = craftLook(battle);
        EXPECT_LT(banked.rect.w, level.rect.w * 0.9f) << turn;
        EXPECT_FLOAT_EQ(banked.rect.h, level.rect.h) << turn;
        EXPECT_EQ(banked.rotation > 0, turn > 180) << turn;  // it leans the way it goes
    }
    EXPECT_FLOAT_EQ(level.rotation, 0);
}

TEST(BattleDrawing, AfterAReviveTheCraftBlinksInAShieldRingForAsLongAsItIsInvincible) {
    ViewedBattle battle;
    battle.playWithoutStage();
    EXPECT_FALSE(craftLook(battle).ring);
    battle.b.player->StartInvincibleState();
    battle.press();  // full speed: the two seconds run as they are
    bool dim = false, bright = false;
    while (battle.b.player->InvincibleState()) {
        const CraftLook l = craftLook(battle);
        ASSERT_TRUE(l.ring);
        (l.alpha < 0.5f ? dim : bright) = true;
        battle.s->frame(test::Battle::kStep);
    }
    EXPECT_TRUE(dim && bright) << "it blinks";
    const CraftLook after = craftLook(battle);
    EXPECT_FALSE(after.ring);
    EXPECT_FLOAT_EQ(after.alpha, 1);
}

float centreY(const eng::RectF& r) { return r.y + r.h / 2; }

std::vector<size_t> textsOf(const eng::DrawList& l, const std::string& text) {
    std::vector<size_t> out;
    for (size_t i = 0; i < l.cmds.size(); ++i)
        if (l.cmds[i].kind == eng::DrawKind::Text && l.cmds[i].text == text) out.push_back(i);
    return out;
}

// A crowd: two viruses side by side whose points would run into one, and one behind the nearer. The
// nearest's points print, the others' that would touch them do not, and the nearer's body covers what
// lies behind it; a virus still under the HUD's top band prints no points.
TEST(BattleDrawing, InACrowdTheNearestVirusReadsInFullAndNoPointsRunIntoOthers) {
    ViewedBattle battle;
    battle.playWithoutStage();
    Enemy* near = battle.place(16, {0, 2, 0}, 25600);
    Enemy* beside = battle.place(16, {1.0f, 2.4f, 0}, 4800);
    Enemy* behind = battle.place(16, {0.2f, 3.8f, 0}, 1100);
    Enemy* apart = battle.place(16, {-6, -6, 0}, 3000);
    Enemy* underHud = battle.place(16, {5, 12.5f, 0}, 6200);
    battle.s->frame(test::Battle::kStep);
    eng::DrawList out;
    ASSERT_TRUE(drawBattle(battle.s->world(), out));
    ASSERT_EQ(textsOf(out, near->hpText()).size(), 1u);
    EXPECT_EQ(textsOf(out, apart->hpText()).size(), 1u);
    EXPECT_TRUE(textsOf(out, beside->hpText()).empty()) << "two points print into one";
    EXPECT_TRUE(textsOf(out, underHud->hpText()).empty()) << "points under the HUD";
    // The nearer virus's body lies over the one behind it, its points included, where they still print.
    const size_t nearLabel = textsOf(out, near->hpText())[0];
    int nearBody = -1;
    for (size_t i = 0; i < out.cmds.size(); ++i)
        if (out.cmds[i].sprite == "virus_6" &&
            std::abs(centreY(out.cmds[i].rect) - centreY(out.cmds[nearLabel].rect)) < 1)
            nearBody = static_cast<int>(i);
    ASSERT_GE(nearBody, 0);
    for (size_t i : textsOf(out, behind->hpText())) EXPECT_LT(i, static_cast<size_t>(nearBody));
}

// A stage flown by a plane of level `plane`: what is drawn over its first seconds, frame by frame.
std::vector<eng::DrawList> framesOfStage(int plane) {
    ViewedBattle battle(42);
    BattleNotices::Instance().curPlaneLevel = [plane] { return plane; };
    SceneManager::Instance().LoadingData(3, true);
    SceneManager::Instance().StartPlayerGame();
    battle.press();
    std::vector<eng::DrawList> frames;
    for (int frame = 0; frame < 240; ++frame) {
        battle.s->frame(test::Battle::kStep);
        if (frame % 20 == 19) drawBattle(battle.s->world(), frames.emplace_back());
    }
    return frames;
}

TEST(BattleDrawing, AStrongerPlanesShotsWearTheirOwnBandAndAreDrawnLarger) {
    // Levels 1-5 fire the first band, 6-10 the second ... 36-40 the eighth (the catalogue's bullet names).
    std::map<int, float> widthOfBand;
    for (auto [plane, band] : {std::pair{1, 1}, {8, 2}, {22, 5}, {40, 8}}) {
        std::set<std::string> shots;
        float width = 0;
        for (const eng::DrawList& l : framesOfStage(plane))
            for (const eng::DrawCmd& c : l.cmds)
                if (c.sprite.starts_with("bullet_")) {
                    shots.insert(c.sprite);
                    width = c.rect.w;
                }
        EXPECT_EQ(shots, std::set<std::string>{"bullet_" + std::to_string(band)}) << "plane " << plane;
        widthOfBand[band] = width;
    }
    EXPECT_LT(widthOfBand[1], widthOfBand[2]);
    EXPECT_LT(widthOfBand[5], widthOfBand[8]);
}

TEST(BattleDrawing, VirusesOfOneTierWearSeveralLooks) {
    std::map<std::string, std::set<std::string>> looksOfTier;  // "virus_1" -> {"virus_1", "virus_1_2"}
    for (const eng::DrawList& l : framesOfStage(1))
        for (const eng::DrawCmd& c : l.cmds)
            if (c.sprite.starts_with("virus_") && c.sprite.size() <= 9)
                looksOfTier[c.sprite.substr(0, 7)].insert(c.sprite);
    ASSERT_FALSE(looksOfTier.empty());
    for (const auto& [tier, looks] : looksOfTier) EXPECT_GE(looks.size(), 2u) << tier;
}

}  // namespace
}  // namespace vx
