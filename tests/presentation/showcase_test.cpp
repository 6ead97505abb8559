#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/battle_notices.h"
#include "core/game_session.h"
#include "core/plane_particles.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "presentation/art/plane_parts.h"
#include "presentation/real_time.h"
#include "presentation/showcase/show_stand.h"
#include "presentation/showcase/stand_renderer.h"

namespace vx {
namespace {

using showcase::Face;
using showcase::Mesh;
using showcase::Vec3;

// ---- The renderer, on small meshes that show one rule each ----

Mesh triangle(float z, eng::Color c, bool facingCamera) {
    // Seen from the camera, which looks from positive z, the corners 0, 1, 2 run counter-clockwise
    // and make a front face. Listing them as 0, 2, 1 turns the same triangle away, so culling can
    // be tested without moving anything.
    Mesh m;
    m.vertices = {{-10, -10, z}, {10, -10, z}, {0, 10, z}};
    if (facingCamera)
        m.faces.push_back({0, 1, 2, c, 1});
    else
        m.faces.push_back({0, 2, 1, c, 1});
    m.radius = 20;
    return m;
}

showcase::StandShot headOn() {
    showcase::StandShot shot;
    // Zero pitch looks straight along z, so an x/y triangle is seen undistorted and covers the
    // middle pixel that centre() reads.
    shot.pitchDeg = 0;
    shot.width = shot.height = 64;
    return shot;
}

uint32_t centre(const eng::Bitmap& b) {
    // For the 64 x 64 shots this is pixel (32, 32), at index 32 * 64 + 32 = 2080. The cast comes
    // first so that the product is not computed in int.
    return b.pixels[static_cast<size_t>(b.height / 2) * b.width + b.width / 2];
}
int covered(const eng::Bitmap& b) {
    // Any alpha above zero counts, so faint edge pixels are included; a result of 0 means that
    // nothing at all was drawn.
    return static_cast<int>(
        std::count_if(b.pixels.begin(), b.pixels.end(), [](uint32_t p) { return (p >> 24) > 0; }));
}

TEST(StandRendererTest, FacesTurnedAwayAreCulledAndTheNearerFaceWins) {
    EXPECT_GT(covered(showcase::renderStand(triangle(0, {255, 0, 0, 255}, true), headOn())), 100);
    EXPECT_EQ(covered(showcase::renderStand(triangle(0, {255, 0, 0, 255}, false), headOn())), 0);

    // A red face in front of a blue one: red shows, whichever is listed first.
    for (bool redFirst : {true, false}) {
        // Larger z is nearer to the camera, so red at 5 stands in front of blue at -5.
        Mesh red = triangle(5, {255, 0, 0, 255}, true), blue = triangle(-5, {0, 0, 255, 255}, true);
        Mesh both = redFirst ? red : blue;
        const Mesh& other = redFirst ? blue : red;
        for (const Vec3& v : other.vertices) both.vertices.push_back(v);
        Face f = other.faces[0];
        // The second mesh's corners were appended after the first three, so its indices 0, 1, 2
        // must become 3, 4, 5. Without the shift the second face would reuse the first triangle's
        // corners and lie at the same depth.
        f.a += 3, f.b += 3, f.c += 3, f.part = 2;
        both.faces.push_back(f);
        const uint32_t c = centre(showcase::renderStand(both, headOn()));
        // Compares red with blue and not with exact values, because shading may change how bright
        // the face comes out.
        EXPECT_GT((c >> 16) & 255, c & 255) << "red listed first: " << redFirst;
    }
}

TEST(StandRendererTest, LightFallsFromAboveAndGlowingPartsAreNotShaded) {
    // A plate seen from the front and slightly above: its top is lit more than its underside.
    Mesh m;
    // The plate lies flat at y = 0 and its winding faces up, so it can be seen from above and
    // would be culled from below.
    m.vertices = {{-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, {-20, 0, -20}};
    m.faces = {{0, 1, 2, {200, 200, 200, 255}, 1}, {0, 2, 3, {200, 200, 200, 255}, 1}};
    m.radius = 30;
    showcase::StandShot above = headOn(), below = headOn();
    above.pitchDeg = 40;
    below.pitchDeg = -40;
    Mesh under = m;
    // Swapping two corners turns the faces downward, so the view from below has something to draw
    // and the middle pixel belongs to the plate.
    for (Face& f : under.faces) std::swap(f.b, f.c);
    const uint32_t lit = centre(showcase::renderStand(m, above)),
                   dark = centre(showcase::renderStand(under, below));
    // The plate is grey, so one channel is enough to tell how bright it is.
    EXPECT_GT(lit & 255, dark & 255);
    for (Face& f : under.faces) f.glow = true;
    // A glowing face must keep at least its own 200, even on the underside where the same plate
    // was just drawn darker.
    EXPECT_GE(centre(showcase::renderStand(under, below)) & 255, 200u);
}

TEST(StandRendererTest, APictureDoesNotDependOnWhatWasDrawnBefore) {
    // The renderer keeps its buffers between pictures; a big model before a small one must leave nothing.
    const eng::Bitmap alone = showcase::renderPlaneStand(1, 30, 240, 136);
    showcase::renderPlaneStand(40, 75, 240, 136);
    EXPECT_EQ(showcase::renderPlaneStand(1, 30, 240, 136).pixels, alone.pixels);
    showcase::renderPlaneStand(12, 0, 100, 50);  // another size in between
    EXPECT_EQ(showcase::renderPlaneStand(1, 30, 240, 136).pixels, alone.pixels);
}

// ---- The plane models ----

TEST(PlaneMeshTest, EveryLevelHasAModelThatFillsThePictureAndTurns) {
    for (int level = 1; level <= 40; ++level) {
        const Mesh& m = showcase::planeMesh(level);
        ASSERT_FALSE(m.faces.empty()) << level;
        for (const Face& f : m.faces) {
            // The renderer looks up vertices by these indices, so the largest of the three must
            // lie inside the list. ASSERT stops before such a mesh is drawn.
            ASSERT_LT(static_cast<size_t>(std::max({f.a, f.b, f.c})), m.vertices.size()) << level;
        }
        const eng::Bitmap front = showcase::renderPlaneStand(level, 0, 120, 68);
        const eng::Bitmap side = showcase::renderPlaneStand(level, 90, 120, 68);
        // 120 * 68 / 20 = 408 pixels, so the plane must cover more than 5 % of the picture.
        EXPECT_GT(covered(front), 120 * 68 / 20) << level;
        EXPECT_NE(front.pixels, side.pixels) << level;
    }
    // Equal addresses show that the second request returned the same stored mesh, not an equal
    // copy.
    EXPECT_EQ(&showcase::planeMesh(12), &showcase::planeMesh(12)) << "kept, not rebuilt";
    EXPECT_FALSE(showcase::planeMesh(0).faces.empty()) << "out of range gives the nearest model";
}

TEST(PlaneMeshTest, WithinAFamilyTheModelGrowsGranderWithTheLevel) {
    for (int band = 0; band < 8; ++band) {
        // Families are five levels wide: band 0 compares level 1 with 5, band 7 compares 36 with
        // 40, and the eight bands together span levels 1 to 40.
        const int first = band * 5 + 1, last = band * 5 + 5;
        EXPECT_GT(showcase::planeMesh(last).faces.size(), showcase::planeMesh(first).faces.size())
            << "band " << band;
    }
}

TEST(PlaneMeshTest, TheModelWearsItsLiveryAndTheGrandOnesTheirGold) {
    for (int level : {1, 12, 22, 40}) {
        const art::PlaneLook look = art::PlaneLook::forLevel(level);
        std::set<uint32_t> colours;
        // Packs each face's own colour as 0xRRGGBB. The colours come from the mesh and not from a
        // rendered picture, so shading cannot hide a match.
        for (const Face& f : showcase::planeMesh(level).faces)
            colours.insert(uint32_t{f.color.r} << 16 | uint32_t{f.color.g} << 8 | f.color.b);
        const eng::Color b = look.body.base;
        EXPECT_TRUE(colours.count(uint32_t{b.r} << 16 | uint32_t{b.g} << 8 | b.b)) << level;
        // Works both ways: a gold-trimmed look must have gold faces, and a plain one must have
        // none.
        EXPECT_EQ(colours.count(0xFFC93Cu) > 0, look.goldTrim) << level;  // the palette's gold
    }
}

// ---- The showcase component ----

struct StandFixture : ::testing::Test {
    // Declared first because the objects below live in this session's world. The tree is Stand >
    // Camera > Model > Glint and Trail, with Effect directly under Stand.
    std::unique_ptr<GameSession> s = GameSession::forTests(3);
    eng::SceneObject& root = s->world().create("Stand");
    eng::SceneObject& cam = root.createChild("Camera");
    eng::SceneObject& model = cam.createChild("Model");
    eng::SceneObject& effect = root.createChild("Effect");
    eng::SceneObject& glint = model.createChild("Glint");
    eng::SceneObject& trail = model.createChild("Trail");
    ShowStand* stand = nullptr;
    int switched = 0;

    // Wires by hand what the stand needs: its nodes, the picture it writes to, and two callbacks,
    // one giving level 7 as the current plane and one recording the level switched to. The closing
    // frame lets the stand do its first run, so each test body begins with a plane already shown.
    void SetUp() override {
        model.add<eng::RectTransform>();
        eng::Image& img = model.add<eng::Image>();
        auto& fx = cam.add<PlaneModeParticleControl>();
        fx.showStandList = {&glint};
        fx.gamePlayList = {&trail};
        effect.setActive(false);
        stand = &root.add<ShowStand>();
        stand->camera = &cam;
        stand->controlTrans = &model;
        stand->picture = &img;
        stand->particles = &fx;
        stand->effect = &effect;
        stand->curPlaneLevel = [] { return 7; };
        stand->switchPlane = [this](int level) { switched = level; };
        s->advance(1.0 / 60);
    }
};

TEST_F(StandFixture, FirstRunShowsTheCurrentPlaneAndTurnsItOnItsOwn) {
    EXPECT_EQ(stand->curModes, 7);
    const float before = stand->planePos;
    s->advance(0.5);
    // Half a second should turn it by half of rotateSpeed; the one degree of slack absorbs the
    // frame steps.
    EXPECT_NEAR(stand->planePos - before, stand->rotateSpeed * 0.5f, 1.0f);
    EXPECT_EQ(model.get<eng::Image>()->sprite, ShowStand::pictureName(7, stand->planePos));
    // With finger control on and no finger down, it holds still.
    stand->SetTouchActive(true);
    const float held = stand->planePos;
    s->advance(0.5);
    EXPECT_FLOAT_EQ(stand->planePos, held);
}

TEST_F(StandFixture, ReplacingTheModelResetsTheTurnSwitchesThePlaneAndPlaysTheEffectOnlyOnALevelUp) {
    struct Case {
        int level;
        bool levelUp;
        int shown, switchedTo;
        bool effect;
    };
    // Levels outside 1 to 40 show nothing: 41 hides the model and its number never reaches
    // switchPlane, so the recorded value stays 0. The effect follows the levelUp flag alone, which
    // is why 41 still plays it.
    for (Case c : {Case{12, false, 12, 12, false}, Case{13, true, 13, 13, true}, Case{41, true, 0, 0, true},
                   Case{0, false, 0, 0, false}}) {
        // Each round first puts things into the opposite state: nothing recorded, the effect off
        // and the in-game particles on. What is seen afterwards must then come from
        // ReplacePlaneMode itself.
        switched = 0;
        effect.setActive(false);
        cam.get<PlaneModeParticleControl>()->ParticleControl(ShowParticleType::PlayGame);
        s->advance(0.3);
        stand->ReplacePlaneMode(c.level, c.levelUp);
        // Read straight after the call, before any frame can add automatic turning to the reset
        // angle.
        EXPECT_FLOAT_EQ(stand->planePos, -150) << c.level;
        EXPECT_EQ(stand->curModes, c.shown) << c.level;
        EXPECT_EQ(switched, c.switchedTo) << c.level;
        EXPECT_EQ(effect.activeSelf(), c.effect) << c.level;
        EXPECT_EQ(model.activeSelf(), c.shown != 0) << c.level;
        // activeSelf is the object's own flag, so the glint reads as on even in the rounds where
        // its parent model is hidden.
        EXPECT_TRUE(glint.activeSelf()) << c.level;
        EXPECT_FALSE(trail.activeSelf()) << c.level;
    }
}

TEST(ShowStandTest, ThePinchZoomsWithinItsFieldOfViewLimits) {
    struct Case {
        float start, oldDistance, newDistance, expected;
    };
    // 0.02 degrees of field of view per pixel of pinch; spreading the fingers zooms in.
    for (Case c :
         {Case{30, 100, 200, 28}, Case{30, 200, 100, 32}, Case{30, 100, 1100, 20}, Case{30, 1100, 100, 35},
          Case{20, 100, 150, 20}, Case{35, 150, 100, 35}, Case{30, 100, 100, 30}}) {
        ShowStand st;
        st.fieldOfView = c.start;
        st.pinch(c.oldDistance, c.newDistance);
        EXPECT_NEAR(st.fieldOfView, c.expected, 1e-4f)
            << c.start << " " << c.oldDistance << "->" << c.newDistance;
    }
    ShowStand st;
    st.fieldOfView = st.minFieldOfView;
    const float near = st.zoom();
    st.fieldOfView = st.maxFieldOfView;
    EXPECT_GT(near, 1.f);
    EXPECT_LT(st.zoom(), 1.f);
}

TEST(ShowStandTest, AFingerTurnsTheStandOnlyUnderFingerControlWithMultiTouchOn) {
    struct Case {
        bool touch, multi;
        int touches;
        bool moved;
        float axis, expected;
    };
    // One second at a time: automatic turning adds rotateSpeed; a finger turns by axis x 50 the other way.
    for (Case c : {Case{false, false, 0, false, 0, 36}, Case{true, true, 1, true, 2, -100},
                   Case{true, true, 1, false, 0, 0}, Case{true, false, 1, true, 2, 0},
                   Case{true, true, 2, true, 2, 0}}) {
        ShowStand st;
        st.planePos = 0;
        st.rotateSpeed = 36;
        st.isTouch = c.touch;
        st.turnAndZoom(1, c.multi, c.touches, c.moved, c.axis);
        EXPECT_FLOAT_EQ(st.planePos, c.expected) << c.touch << c.multi << c.touches << c.moved;
    }
}

TEST_F(StandFixture, FingersOnTheScreenTurnAndPinchTheModelWhileTheFeatureDialogAllowsIt) {
    auto ev = [](eng::InputEvent::Type t, int id, float x, float y) {
        eng::InputEvent e;
        e.type = t;
        e.pointer = id;
        e.x = x;
        e.y = y;
        return e;
    };
    using T = eng::InputEvent::Type;
    // Both switches are needed before the first touch: multi-touch on the input and finger control
    // on the stand. Without either, the moves below would not turn the model.
    s->world().input().setMultiTouchEnabled(true);
    stand->SetTouchActive(true);
    s->frame(1.0 / 60, {ev(T::PointerDown, 1, 100, 500)});
    const float before = stand->planePos;
    s->frame(1.0 / 60, {ev(T::PointerMove, 1, 160, 500)});
    EXPECT_LT(stand->planePos, before) << "dragging right turns the model";
    // The fingers are now at 160 and 300, 140 apart; moving the second to 400 makes it 240. The
    // expected change is just those 100 pixels, so the landing of the second finger must not count
    // as a pinch.
    s->frame(1.0 / 60, {ev(T::PointerDown, 2, 300, 500)});
    s->frame(1.0 / 60, {ev(T::PointerMove, 2, 400, 500)});
    EXPECT_NEAR(stand->fieldOfView, 30 - 100 * 0.02f, 1e-3f);
    // A jump of 4600 pixels asks for 92 degrees less, so the field of view must stop at its
    // minimum.
    s->frame(1.0 / 60, {ev(T::PointerMove, 2, 5000, 500)});
    EXPECT_FLOAT_EQ(stand->fieldOfView, stand->minFieldOfView);
    EXPECT_GT(cam.transform().scale.x, 1.5f) << "the camera's node shows the zoom";
}

TEST_F(StandFixture, TheCameraFliesOutAndBackAlongTheSamePath) {
    // Enlarges the model so that the scale reset on the way back has something to undo.
    model.transform().scale = {1.3f, 1.3f, 1};
    stand->ForwardPlayAnimation();
    s->advance(stand->clipLength / 2);
    const float half = cam.transform().position.y;
    // Half a clip has already run, so a further full one goes past the end; the camera must stop
    // exactly at flyOffsetY and not drift on.
    s->advance(stand->clipLength);
    EXPECT_FLOAT_EQ(cam.transform().position.y, stand->flyOffsetY);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, stand->flyOffsetY);
    stand->BackPlayAnimation();
    EXPECT_FLOAT_EQ(model.transform().scale.x, 1) << "flying back resets the control's scale";
    s->advance(stand->clipLength / 2);
    // Halfway back the camera should be where it was halfway out, give or take a tenth of the
    // whole flight.
    EXPECT_NEAR(cam.transform().position.y, half, stand->flyOffsetY * 0.1f);
    s->advance(stand->clipLength);
    EXPECT_FLOAT_EQ(cam.transform().position.y, 0);
}

TEST(ShowStandTest, ThePictureOfAnAngleIsTheNearestTurntableStep) {
    // A turn has 60 pictures, 6 degrees apart. 359 rounds up to step 60, which wraps to 0; 8 / 6
    // rounds to 1; -150 is the same angle as 210, which is step 35; -726 plus three turns is 354,
    // step 59. Levels outside 1 to 40 have no picture and give an empty name.
    EXPECT_EQ(ShowStand::pictureName(3, 0), "stand_3_0");
    EXPECT_EQ(ShowStand::pictureName(3, 359), "stand_3_0");
    EXPECT_EQ(ShowStand::pictureName(3, 8), "stand_3_1");
    EXPECT_EQ(ShowStand::pictureName(3, -150), "stand_3_35");
    EXPECT_EQ(ShowStand::pictureName(3, 210), "stand_3_35");
    EXPECT_EQ(ShowStand::pictureName(40, -726), "stand_40_59");
    EXPECT_EQ(ShowStand::pictureName(0, 10), "");
    EXPECT_EQ(ShowStand::pictureName(41, 10), "");
}

TEST(CameraMgrTest, TheShowcaseCameraIsOffInBattleAndBackWhenAsked) {
    auto s = GameSession::forTests(1);
    eng::SceneObject& cam = s->world().create("MergeCamera");
    auto& mgr = s->world().create("Cameras").add<CameraMgr>();
    mgr.mergeCamera = &cam;
    EXPECT_EQ(CameraMgr::Instance(), &mgr);
    BattleNotices::Instance().battleStarted();
    EXPECT_FALSE(cam.activeSelf());
    mgr.SetMergeCameraState(true);
    EXPECT_TRUE(cam.activeSelf());
}

TEST(RealTimeTest, TheUnscaledClockRunsOnWhileTheGameIsSlowedOrPaused) {
    auto s = GameSession::forTests(1);
    // At this scale a 1/60 s frame lasts 1/1200 s in game time, yet RealTime must still report
    // 1/60 s and a full second in total. The half second at scale 0 then brings it to 1.5.
    s->world().time().setTimeScale(0.05f);
    s->advance(1.0);
    EXPECT_NEAR(RealTime::time(), 1.0, 1e-3);
    EXPECT_NEAR(RealTime::deltaTime(), 1.0 / 60, 1e-4);
    s->world().time().setTimeScale(0);
    s->advance(0.5);
    EXPECT_NEAR(RealTime::time(), 1.5, 1e-3);
}

}  // namespace
}  // namespace vx
