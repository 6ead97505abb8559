#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "presentation/sound_sys.h"
#include "support/scene_helpers.h"
#include "ui/kit/tips.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60;

using test::pointer;

// An interface root with the effect manager and three counters in the top bar.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World& w = s->world();
        root = &w.create("UIRoot");
        root->add<eng::RectTransform>().stretch();
        root->add<eng::Canvas>();
        gold = &counter("Gold", {80, 60});
        jewel = &counter("Jewel", {300, 60});
        key = &counter("Key", {520, 60});
        eng::SceneObject& effects = eng::uiElement(*root, "Effects");
        fx = &effects.add<UIEffectMgr>();
        fx->goldTrans = gold;
        fx->jewelTrans = jewel;
        fx->keyTrans = key;
        s->frame(kFrame);
    }
    eng::SceneObject& counter(const char* name, eng::Vec2 at) {
        eng::SceneObject& o = eng::uiElement(*root, name);
        ui::place(o, ui::at({0, 0}, at.x - 30, at.y - 30, 60, 60));
        return o;
    }
    std::vector<eng::SceneObject*> flying(const char* name) const {
        std::vector<eng::SceneObject*> out;
        for (auto& c : fx->owner().children())
            if (c->name() == name && !c->destroyed()) out.push_back(c.get());
        return out;
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    eng::SceneObject* root = nullptr;
    eng::SceneObject *gold = nullptr, *jewel = nullptr, *key = nullptr;
    UIEffectMgr* fx = nullptr;
};

// ---- Flights ----

TEST_F(EffectsTest, SixCoinsFlyFromTheCentreAndLandOnTheCounterOneAfterAnother) {
    const uint64_t sounds = SoundSys::Instance().played();
    fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Gold);
    EXPECT_EQ(SoundSys::Instance().played(), sounds + 1);
    EXPECT_EQ(SoundSys::Instance().last(), SoundType::GetGold);
    auto coins = flying("FlyingCoin");
    ASSERT_EQ(coins.size(), 6u);
    const eng::Vec3 target = fx->WorldToScreen(*gold);
    for (size_t i = 0; i < coins.size(); ++i) {
        const BezierMove* m = coins[i]->get<BezierMove>();
        ASSERT_NE(m, nullptr);
        EXPECT_FLOAT_EQ(m->skewAngle, 60.f * static_cast<float>(i) + 15.f);
        EXPECT_FLOAT_EQ(m->skewRedius, 300);
        EXPECT_FLOAT_EQ(m->time, 0.25f + 0.05f * static_cast<float>(i));
        EXPECT_EQ(m->linePointList.size(), 21u);
        EXPECT_EQ(m->from, (eng::Vec3{}));
        EXPECT_TRUE(coins[i]->get<DieTimer>()->isHide);
    }
    // Six bends, six different paths: no two coins share their halfway point.
    for (size_t i = 0; i < coins.size(); ++i)
        for (size_t j = i + 1; j < coins.size(); ++j) {
            const eng::Vec3 a = coins[i]->get<BezierMove>()->At(0.5f),
                            b = coins[j]->get<BezierMove>()->At(0.5f);
            EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 20.f) << i << " " << j;
        }
    s->advance(0.4);
    // The first coin (0.25 s) is home before the last (0.5 s).
    EXPECT_FALSE(coins[0]->activeSelf());
    EXPECT_TRUE(coins[5]->activeSelf());
    s->advance(0.5);
    for (eng::SceneObject* c : coins) {
        EXPECT_FALSE(c->activeSelf());
        const eng::Vec2 at = eng::rectOf(*c).anchoredPosition;
        EXPECT_NEAR(at.x, target.x, 0.01);
        EXPECT_NEAR(at.y, target.y, 0.01);
    }
}

TEST_F(EffectsTest, TwoFlightsListTwelveAndRemovingTheNodeTakesThemAll) {
    fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Gold);
    fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Jewel);
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 12u);
    EXPECT_EQ(flying("FlyingGem").size(), 6u);
    EXPECT_EQ(SoundSys::Instance().last(), SoundType::GetJewel);
    s->advance(1);  // landed and hidden, still listed
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 12u);
    fx->DestroyEffect(EffectNode::MainWindow);
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 0u);
    s->frame(kFrame);
    EXPECT_TRUE(flying("FlyingCoin").empty());
    EXPECT_TRUE(flying("FlyingGem").empty());
    fx->DestroyEffect(EffectNode::MainWindow);  // nothing left: nothing happens
}

TEST_F(EffectsTest, OnlyCoinsAndGemsFly) {
    fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::BoxKey);
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 0u);
}

TEST_F(EffectsTest, TheTrashFlightStartsLowerLeftWithSmallCoinsOrGems) {
    struct Case {
        CurrencyType type;
        const char* name;
    };
    for (Case c : {Case{CurrencyType::Gold, "FlyingCoin"}, Case{CurrencyType::Jewel, "FlyingGem"},
                   Case{CurrencyType::BoxKey, "FlyingGem"}}) {
        fx->MainWindowGoldAnimation_Delete(EffectNode::MainWindow, c.type);
        auto list = flying(c.name);
        ASSERT_EQ(list.size(), 6u) << c.name;
        const BezierMove* m = list[0]->get<BezierMove>();
        EXPECT_EQ(m->from, (eng::Vec3{-285, 560, 0}));
        EXPECT_FLOAT_EQ(m->skewRedius, 150);
        EXPECT_EQ(eng::rectOf(*list[0]).sizeDelta, (eng::Vec2{25, 25}));
        EXPECT_EQ(SoundSys::Instance().last(), SoundType::GetGold);
        fx->DestroyEffect(EffectNode::MainWindow);
        s->frame(kFrame);
    }
}

TEST_F(EffectsTest, TheKeyPopsUpHoversAndShrinksIntoItsCounter) {
    fx->MainWindowKeyAnimation(EffectNode::MainWindow, CurrencyType::Gold);
    auto keys = flying("FlyingKey");
    ASSERT_EQ(keys.size(), 1u);
    eng::SceneObject& k = *keys[0];
    EXPECT_EQ(eng::rectOf(k).anchoredPosition, (eng::Vec2{0, 200}));
    s->advance(0.45);  // popped and hovering
    EXPECT_NEAR(k.transform().scale.x, 3, 0.01);
    EXPECT_NEAR(eng::rectOf(k).anchoredPosition.y, 50, 0.01);
    s->advance(0.7);
    const eng::Vec3 target = fx->WorldToScreen(*key);
    EXPECT_NEAR(k.transform().scale.x, 0, 0.01);
    EXPECT_NEAR(eng::rectOf(k).anchoredPosition.x, target.x, 0.01);
    EXPECT_NEAR(eng::rectOf(k).anchoredPosition.y, target.y, 0.01);
    EXPECT_EQ(fx->effectCount(EffectNode::MainWindow), 1u);
}

TEST_F(EffectsTest, CanvasPositionsHaveTheirOriginInTheMiddle) {
    EXPECT_EQ(fx->WorldToScreen(*gold), (eng::Vec3{80 - 360, 60 - 640, 0}));
    eng::SceneObject& plain = s->world().create("NotInTheInterface");
    EXPECT_EQ(fx->WorldToScreen(plain), (eng::Vec3{}));
}

// ---- Notices ----

TEST_F(EffectsTest, AFloatingTextRisesFadesAndGoes) {
    fx->CreateShowTipText("Not enough coins!");
    auto notes = flying("TipText");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->getInChildren<ShowTipText>()->tipText->text, "Not enough coins!");
    const float startY = eng::rectOf(*notes[0]).anchoredPosition.y;
    s->advance(0.6);
    EXPECT_LT(eng::rectOf(*notes[0]).anchoredPosition.y, startY);
    s->advance(1.2);
    EXPECT_TRUE(flying("TipText").empty());
}

TEST_F(EffectsTest, ASecondNoticeReplacesTheFirstAtOnce) {
    fx->CreateShowTipText("Not enough coins!");
    s->advance(0.2);
    fx->CreateShowTipText("Airport is full!");
    s->advance(1.0 / 60);
    auto notes = flying("TipText");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->getInChildren<ShowTipText>()->tipText->text, "Airport is full!");
    // The second keeps its own full time on screen.
    s->advance(1.2);
    EXPECT_EQ(flying("TipText").size(), 1u);
}

TEST_F(EffectsTest, TheAirDropHintShowsThePictureOfThePrize) {
    struct Case {
        AirDropType type;
        bool planes, earning;
    };
    for (Case c :
         {Case{AirDropType::FourPlane, true, false}, Case{AirDropType::FiveMultipleEarning, false, true},
          Case{AirDropType::None, false, false}}) {
        fx->CreateAirDropAwardHint(c.type);
        auto hints = flying("AirDropAwardHint");
        ASSERT_EQ(hints.size(), 1u);
        const AirDropAwardHint* h = hints[0]->get<AirDropAwardHint>();
        EXPECT_EQ(h->planeGo->activeSelf(), c.planes);
        EXPECT_EQ(h->earningGo->activeSelf(), c.earning);
        s->advance(3);
        EXPECT_TRUE(flying("AirDropAwardHint").empty());
    }
}

// ---- Curved flight and die timer ----

TEST(BezierMoveTest, BendsSidewaysByTheAngleAndVisitsEveryPointOnce) {
    auto s = GameSession::forTests();
    eng::SceneObject& root = s->world().create("UIRoot");
    root.add<eng::RectTransform>().stretch();
    eng::SceneObject& o = eng::uiElement(root, "Coin");
    o.setActive(false);
    BezierMove& m = o.add<BezierMove>();
    m.from = {0, 0, 0};
    m.to = {100, 0, 0};
    m.skewRedius = 50;
    m.skewAngle = 90;  // a quarter turn counter-clockwise on screen: the control point is above the line
    m.time = 0.04f;
    m.pointCount = 4;
    o.setActive(true);
    EXPECT_NEAR(m.skewing.x, 0, 1e-4);
    EXPECT_NEAR(m.skewing.y, -50, 1e-4);
    ASSERT_EQ(m.linePointList.size(), 5u);
    EXPECT_EQ(m.linePointList.front(), m.from);
    EXPECT_NEAR(m.linePointList.back().x, 100, 1e-4);
    EXPECT_LT(m.linePointList[2].y, 0.f);
    // 0.01 s a point but never more than one a frame: a point each frame, then it hides.
    for (int f = 1; f <= 4; ++f) {
        s->frame(kFrame);
        EXPECT_EQ(m.lineItem, f + 1);
    }
    s->frame(kFrame);
    EXPECT_FALSE(o.activeSelf());
}

TEST(DieTimerTest, HidesAfterItsTimeAndAgainAfterBeingShown) {
    auto s = GameSession::forTests();
    eng::SceneObject& o = s->world().create("Spark");
    DieTimer& d = o.add<DieTimer>();
    d.isHide = true;
    d.dieTime = 0.5f;
    s->advance(0.45);
    EXPECT_TRUE(o.activeSelf());
    s->advance(0.1);
    EXPECT_FALSE(o.activeSelf());
    o.setActive(true);
    s->advance(0.45);
    EXPECT_TRUE(o.activeSelf());
    s->advance(0.1);
    EXPECT_FALSE(o.activeSelf());
    d.isHide = false;
    o.setActive(true);
    s->advance(0.6);
    EXPECT_EQ(s->world().find("Spark"), nullptr);  // without isHide it goes for good
}

// ---- Press feedback ----

class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &s->world().create("UIRoot");
        root->add<eng::RectTransform>().stretch();
        root->add<eng::Canvas>();
        button = &ui::button(*root, "Button", "button_green", "Go", ui::centered(0, 0, 200, 100),
                             [this] { ++clicks; });
        s->frame(kFrame);
    }
    void send(eng::InputEvent::Type t, eng::Vec2 at = {360, 640}) { s->frame(kFrame, {pointer(t, at)}); }
    float scale() const { return button->owner().transform().scale.x; }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    eng::SceneObject* root = nullptr;
    eng::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(FeedbackTest, TheButtonGrowsUnderThePointerLessWhenPressedAndComesBackOnRelease) {
    using T = eng::InputEvent::Type;
    s->frame(kFrame, {[] {
                 eng::InputEvent e = pointer(T::PointerMove, {360, 640});
                 e.pointer = 0;  // the mouse hovers without pressing
                 return e;
             }()});
    s->advance(0.25);
    EXPECT_NEAR(scale(), 1.1f, 1e-4);
    send(T::PointerDown);
    s->advance(0.25);
    EXPECT_NEAR(scale(), 1.05f, 1e-4);
    EXPECT_TRUE(button->pressed());  // the button still hears the press
    send(T::PointerUp);
    EXPECT_EQ(clicks, 1);
    s->advance(0.25);
    EXPECT_NEAR(scale(), 1.f, 1e-4);
}

TEST_F(FeedbackTest, HidingTheButtonMidwayPutsItBackAtRest) {
    send(eng::InputEvent::Type::PointerDown);
    s->advance(0.1);
    EXPECT_GT(scale(), 1.f);
    button->owner().setActive(false);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    button->owner().setActive(true);
    s->advance(0.3);
    EXPECT_FLOAT_EQ(scale(), 1.f);
}

TEST(PressFeedbackTest, OffsetAndRotationMoveFromTheirRestValues) {
    auto s = GameSession::forTests();
    eng::SceneObject& root = test::canvasRoot(s->world());
    eng::SceneObject& o = eng::uiElement(root, "Card");
    ui::place(o, ui::centered(10, 20, 200, 200));
    ui::rect(o, {});
    auto& offset = o.add<UIButtonOffset>();
    auto& turn = o.add<UIButtonRotation>();
    turn.pressed = {0, 0, 8};
    s->frame(kFrame);
    s->frame(kFrame, {pointer(eng::InputEvent::Type::PointerDown, {370, 660})});
    s->advance(0.3);
    // The offset heard the press and passed it to the rotation behind it.
    EXPECT_EQ(eng::rectOf(o).anchoredPosition, (eng::Vec2{12, 22}));
    EXPECT_NEAR(o.transform().rotation.z, 8, 1e-4);
    EXPECT_EQ(offset.rest(), (eng::Vec3{10, 20, 0}));
    s->frame(kFrame, {pointer(eng::InputEvent::Type::PointerUp, {370, 660})});
    s->advance(0.3);
    EXPECT_EQ(eng::rectOf(o).anchoredPosition, (eng::Vec2{10, 20}));
    EXPECT_NEAR(o.transform().rotation.z, 0, 1e-4);
}

TEST(PressFeedbackTest, ActivateShowsOrHidesItsTargetOnClick) {
    auto s = GameSession::forTests();
    eng::SceneObject& root = test::canvasRoot(s->world());
    eng::SceneObject& o = eng::uiElement(root, "Toggle");
    ui::place(o, ui::centered(0, 0, 200, 200));
    ui::rect(o, {});
    eng::SceneObject& panel = eng::uiElement(root, "Panel");
    panel.setActive(false);
    auto& act = o.add<UIButtonActivate>();
    auto tap = [&] {
        s->frame(kFrame, {pointer(eng::InputEvent::Type::PointerDown, {360, 640})});
        s->frame(kFrame, {pointer(eng::InputEvent::Type::PointerUp, {360, 640})});
    };
    tap();  // no target yet: nothing
    EXPECT_FALSE(panel.activeSelf());
    act.target = &panel;
    tap();
    EXPECT_TRUE(panel.activeSelf());
    act.state = false;
    tap();
    EXPECT_FALSE(panel.activeSelf());
}

// ---- Curve tweens ----

TEST(CurveTest, TheDefaultCurveIsAStraightRiseAndHoldsItsEnds) {
    const AnimationCurve c = AnimationCurve::Linear();
    for (float t : {0.f, 0.25f, 0.5f, 0.9f, 1.f}) EXPECT_NEAR(c.Evaluate(t), t, 1e-5) << t;
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 0);
}

TEST(CurveTweenTest, APingPongColourGoesThereAndBackEachLegTakingItsFactor) {
    auto s = GameSession::forTests();
    eng::SceneObject& o = s->world().create("Glow");
    o.setActive(false);
    auto& img = o.add<eng::Image>();
    auto& tw = o.add<CurveTweenColor>();
    tw.fromColor = {255, 0, 0, 255};
    tw.toColor = {0, 0, 255, 255};
    tw._playType = PlayStyle::Ping_Pong;
    tw.factor = 0.5f;
    o.setActive(true);
    const eng::Color red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // The frames at which the colour is exactly blue, and exactly red again.
    std::vector<int> blueAt, redAt;
    for (int f = 1; f <= 150; ++f) {
        s->frame(kFrame);
        if (img.color == blue) blueAt.push_back(f);
        if (img.color == red) redAt.push_back(f);
        if (f == 16) {
            EXPECT_NEAR(img.color.b, 128, 10);  // halfway through the first leg
        }
    }
    ASSERT_FALSE(blueAt.empty());
    ASSERT_FALSE(redAt.empty());
    EXPECT_NEAR(blueAt.front(), 32, 2);  // a leg of 0.5 s, after the first frame's wait
    int back = 0;
    for (int f : redAt)
        if (f > blueAt.front()) {
            back = f;
            break;
        }
    EXPECT_NEAR(back - blueAt.front(), 31, 2);  // and back in about as long
    int again = 0;
    for (int f : blueAt)
        if (f > back) {
            again = f;
            break;
        }
    EXPECT_GT(again, back);  // and it starts over
}

TEST(CurveTweenTest, AColourTweenWithoutTextOrImageLogsAndDoesNothing) {
    auto s = GameSession::forTests();
    eng::SceneObject& o = s->world().create("Nothing");
    o.add<CurveTweenColor>();
    s->advance(0.2);
    bool logged = false;
    for (auto& l : s->recentLog)
        logged = logged || l.find("Can't find Text or Image component!") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(CurveTweenTest, APositionTweenOnceEndsExactlyOnItsTargetAndRestartsWhenShownAgain) {
    auto s = GameSession::forTests();
    eng::SceneObject& root = s->world().create("UIRoot");
    root.add<eng::RectTransform>().stretch();
    eng::SceneObject& o = eng::uiElement(root, "Arrow");
    o.setActive(false);
    auto& tw = o.add<CurveTweenPosition>();
    tw.fromPos = {0, 0, 0};
    tw.toPos = {0, -40, 0};
    tw.factor = 0.4f;
    o.setActive(true);
    s->advance(0.6);
    EXPECT_EQ(eng::rectOf(o).anchoredPosition, (eng::Vec2{0, -40}));
    s->advance(0.5);
    EXPECT_EQ(eng::rectOf(o).anchoredPosition, (eng::Vec2{0, -40}));
    o.setActive(false);
    o.setActive(true);
    s->advance(0.2);
    EXPECT_GT(eng::rectOf(o).anchoredPosition.y, -35.f);
}

// ---- Ornaments ----

TEST(OrnamentTest, TheVideoButtonCycleSwellsRocksAndRests) {
    struct Pose {
        float t, scale, angle;
    };
    for (Pose p : {Pose{0.2f, 1, 0}, Pose{0.7f, 1.3f, 0}, Pose{0.75f, 1.3f, 5}, Pose{0.85f, 1.3f, -5},
                   Pose{1.25f, 1.3f, -5}, Pose{1.3f, 1.3f, 0}, Pose{1.5f, 1, 0}, Pose{2.9f, 1, 0},
                   Pose{3.7f, 1.3f, 0}}) {
        float scale = 0, angle = 0;
        VedioButtonAnimation::pose(p.t - 1e-4f, scale, angle);
        EXPECT_NEAR(scale, p.scale, 0.01) << p.t;
        EXPECT_NEAR(angle, p.angle, 0.05) << p.t;
    }
}

TEST(OrnamentTest, DisablingTheVideoButtonStopsTheCycleAndEnablingStartsAFreshOne) {
    auto s = GameSession::forTests();
    eng::SceneObject& o = s->world().create("Video");
    o.add<VedioButtonAnimation>();
    s->advance(0.8);
    EXPECT_GT(o.transform().scale.x, 1.2f);
    o.setActive(false);
    EXPECT_FLOAT_EQ(o.transform().scale.x, 1);
    EXPECT_FLOAT_EQ(o.transform().rotation.z, 0);
    s->advance(1);
    o.setActive(true);
    s->advance(0.3);  // a fresh cycle rests for its first half second
    EXPECT_FLOAT_EQ(o.transform().scale.x, 1);
}

TEST(OrnamentTest, StarsSpinAndOrbitAndTurnBack) {
    auto s = GameSession::forTests();
    eng::SceneObject& root = s->world().create("UIRoot");
    root.add<eng::RectTransform>().stretch();
    eng::SceneObject& centre = eng::uiElement(root, "Centre");
    eng::SceneObject& star = eng::uiElement(root, "Star");
    ui::place(star, ui::centered(100, 0, 20, 20));
    auto& r = star.add<StarRotate>();
    r.rotateSpeed = 90;
    r.isClockwise = false;
    r.revolutionSpeed = 90;
    r.rotateCenter = &centre;
    r.isReturn = true;
    r.returnTimer = 1;
    s->advance(1.0 - kFrame / 2);
    EXPECT_NEAR(star.transform().rotation.z, -90, 2);
    const eng::Vec2 p = eng::rectOf(star).anchoredPosition;
    EXPECT_NEAR(std::hypot(p.x, p.y), 100, 0.5);  // on its orbit
    EXPECT_NEAR(p.x, 0, 3);                       // a quarter of the way round
    s->advance(1.0);
    const eng::Vec2 q = eng::rectOf(star).anchoredPosition;
    EXPECT_NEAR(q.x, 100, 3);  // and back again
}

TEST(OrnamentTest, GlintSweepsFromDarkToItsMostAndBackAtItsRate) {
    auto s = GameSession::forTests();
    eng::SceneObject& o = s->world().create("Gem");
    o.setActive(false);
    auto& img = o.add<eng::Image>();
    img.color = {40, 40, 40, 255};
    auto& g = o.add<Lumet_Glinting>();
    g.rate = 2;
    g.minBrightness = 0;
    g.maxBrightness = 0.5f;
    o.setActive(true);
    EXPECT_TRUE(g.isGlinting);
    s->advance(0.5);
    EXPECT_NEAR(g.brightness(), 0.5f, 0.03f);
    EXPECT_GT(img.color.g, 40);  // green glow added
    s->advance(0.5);
    EXPECT_NEAR(g.brightness(), 0.f, 0.03f);
    g.StopGlinting();
    EXPECT_EQ(img.color, (eng::Color{40, 40, 40, 255}));
}

TEST(OrnamentTest, GlintSettingsOutOfRangeAreResetWithAMessage) {
    struct Case {
        float minB, maxB, rate;
        float wantMin, wantMax, wantRate;
    };
    for (Case c : {Case{-1, 0.5f, 1, 0, 0.5f, 1}, Case{0.2f, 2, 1, 0.2f, 1, 1}, Case{0.6f, 0.4f, 1, 0, 1, 1},
                   Case{0, 0.5f, 40, 0, 0.5f, 1}, Case{0, 0.5f, 0.1f, 0, 0.5f, 1},
                   Case{0.1f, 0.9f, 5, 0.1f, 0.9f, 5}}) {
        auto s = GameSession::forTests();
        eng::SceneObject& o = s->world().create("Gem");
        auto& g = o.add<Lumet_Glinting>();
        g.minBrightness = c.minB;
        g.maxBrightness = c.maxB;
        g.rate = c.rate;
        const size_t before = s->recentLog.size();
        g.OnValidate();
        EXPECT_FLOAT_EQ(g.minBrightness, c.wantMin);
        EXPECT_FLOAT_EQ(g.maxBrightness, c.wantMax);
        EXPECT_FLOAT_EQ(g.rate, c.wantRate);
        const bool changed = c.minB != c.wantMin || c.maxB != c.wantMax || c.rate != c.wantRate;
        EXPECT_EQ(s->recentLog.size() > before, changed);
    }
}

TEST(ColourTest, HsvRoundTrips) {
    for (eng::Color c : {eng::Color{61, 226, 0, 255}, eng::Color{255, 0, 0, 255},
                         eng::Color{10, 20, 200, 255}, eng::Color{128, 128, 128, 255}}) {
        float h = 0, sat = 0, v = 0;
        rgbToHsv(c, h, sat, v);
        const eng::Color back = hsvToRgb(h, sat, v);
        EXPECT_NEAR(back.r, c.r, 1);
        EXPECT_NEAR(back.g, c.g, 1);
        EXPECT_NEAR(back.b, c.b, 1);
    }
}

}  // namespace
}  // namespace vx
