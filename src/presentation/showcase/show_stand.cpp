#include "presentation/showcase/show_stand.h"

#include <algorithm>
#include <cmath>

#include "core/battle_notices.h"
#include "core/plane_particles.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/object_tweens.h"
#include "engine/ui/ui.h"
#include "presentation/art/game_sprites.h"

namespace vx {

static_assert(ShowStand::kTurnSteps == art::kStandSteps && ShowStand::kPictureW == art::kStandW &&
              ShowStand::kPictureH == art::kStandH);

namespace {
constexpr float kRestFieldOfView = 30;
constexpr float kDegToRad = 3.14159265f / 180;
}  // namespace

void CameraMgr::awake() {
    Published::awake();
    battle_ = BattleNotices::Instance().battleStarted.subscribe([this] { SetMergeCameraState(false); });
}

void CameraMgr::onDestroy() { Published::onDestroy(); }

void CameraMgr::SetMergeCameraState(bool flag) {
    if (mergeCamera) mergeCamera->setActive(flag);
}

void ShowStand::awake() { Published::awake(); }

void ShowStand::onDestroy() { Published::onDestroy(); }

// Forgetting the touches makes the first finger after a pause count as new, so the plane does not
// jump.
void ShowStand::onEnable() { oldTouch1 = oldTouch2 = lastSingle = {}; }

void ShowStand::start() {
    // A level placed before start() is kept; the catalogue is asked only when none is shown.
    if (curModes == 0 && curPlaneLevel) place(curPlaneLevel());
    present();
}

void ShowStand::place(int level) {
    curModes = level >= 1 && level <= 40 ? level : 0;
    if (picture) picture->owner().setActive(curModes != 0);
}

void ShowStand::ReplacePlaneMode(int index, bool isLeveUp) {
    planePos = -150;
    place(index);
    // place() has to run first: it turns a level out of range into 0, and the catalogue is then
    // not told.
    if (switchPlane && curModes) switchPlane(index);
    if (isLeveUp) ShowEffect();
    if (particles) particles->ParticleControl(ShowParticleType::ShowStand);
    present();
}

void ShowStand::ShowEffect() {
    if (effect) {
        effect->setActive(true);
        effect->transform().scale = {0.4f, 0.4f, 1};
        if (auto* g = effect->get<eng::Image>()) g->color.a = 255;
        auto seq = std::make_shared<eng::Sequence>();
        seq->append(eng::tweenScale(*effect, {1.6f, 1.6f, 1}, 0.5f));
        if (auto* g = effect->get<eng::Image>()) seq->join(eng::tweenFade(*g, 0, 0.5f));
        // The callback holds the node itself, so a later change of `effect` cannot make it switch
        // off another one.
        eng::SceneObject* e = effect;
        seq->appendCallback([e] { e->setActive(false); });
        seq->bindTo(effect->lifeToken());
        world().tweens().add(seq);
    }
    if (controlTrans) {
        // The new model pops onto the stand.
        controlTrans->transform().scale = {0.3f, 0.3f, 1};
        auto seq = std::make_shared<eng::Sequence>();
        seq->append(eng::tweenScale(*controlTrans, {1.2f, 1.2f, 1}, 0.25f))
            .append(eng::tweenScale(*controlTrans, {1, 1, 1}, 0.15f));
        seq->bindTo(controlTrans->lifeToken());
        world().tweens().add(seq);
    }
}

void ShowStand::ForwardPlayAnimation() {
    clipTime = 0;
    clipSpeed = 1;
}

void ShowStand::BackPlayAnimation() {
    if (controlTrans) controlTrans->transform().scale = {1, 1, 1};
    clipTime = clipLength;
    clipSpeed = -1;
}

void ShowStand::turnAndZoom(float dt, bool multiTouch, int touches, bool moved, float pointerAxisX) {
    if (!isTouch) {
        planePos += rotateSpeed * dt;
    } else if (multiTouch && touches == 1 && moved) {
        // A finger 20 units to the right gives an axis of 2; over a 0.02 second frame that takes 2
        // * 50 * 0.02 = 2 degrees off the angle.
        planePos -= pointerAxisX * turnSpeed * dt;  // about the turntable's own down axis
    }
    // fmod keeps the sign, so the angle stays between -360 and 360 and may be negative.
    planePos = std::fmod(planePos, 360.f);
}

void ShowStand::pinch(float oldDistance, float newDistance) {
    const float fieldOffset = newDistance - oldDistance;
    // Fingers moving apart narrow the field: going from 100 to 200 units takes 100 * 0.02 = 2
    // degrees off, 30 to 28.
    fieldOfView = std::clamp(fieldOfView - fieldOffset * scalingSpeed, minFieldOfView, maxFieldOfView);
}

float ShowStand::zoom() const {
    // Size in the picture goes with 1 / tan(half the field), so 30 degrees gives 1, 20 gives about
    // 1.52 and 35 about 0.85.
    return std::tan(kRestFieldOfView * 0.5f * kDegToRad) / std::tan(fieldOfView * 0.5f * kDegToRad);
}

std::string ShowStand::pictureName(int level, float angle) {
    if (level < 1 || level > 40) return {};
    float a = std::fmod(angle, 360.f);
    if (a < 0) a += 360;
    // Steps are 6 degrees: -150 has become 210, which is step 35. An angle of 358 rounds up to 60,
    // which the remainder wraps to 0.
    const int step = static_cast<int>(std::lround(a / (360.f / kTurnSteps))) % kTurnSteps;
    return "stand_" + std::to_string(level) + "_" + std::to_string(step);
}

std::string ShowStand::pictureName() const { return pictureName(curModes, planePos); }

void ShowStand::update() {
    const float dt = time().deltaTime();
    eng::Input& in = input();
    const int touches = in.touchCount();
    bool moved = false;
    float axis = 0;
    if (isTouch && in.multiTouchEnabled() && touches >= 1) {
        const auto& list = in.touches();
        auto first = list.begin();
        if (touches == 1) {
            const eng::Touch& t = first->second;
            // Only a finger already seen gives a movement; a new one, or a reused id, would
            // otherwise jump from the old spot.
            if (t.id == lastSingle.id && !t.began) {
                axis =
                    (t.x - lastSingle.x) * 0.1f;  // the pointer's horizontal axis, as the platform gives it
                moved = axis != 0;
            }
            lastSingle = {t.id, t.x, t.y};
            oldTouch1 = oldTouch2 = {};
        } else {
            const eng::Touch& t1 = first->second;
            const eng::Touch& t2 = std::next(first)->second;
            const bool fresh = t1.began || t2.began || t1.id != oldTouch1.id || t2.id != oldTouch2.id;
            if (!fresh &&
                (t1.x != oldTouch1.x || t1.y != oldTouch1.y || t2.x != oldTouch2.x || t2.y != oldTouch2.y))
                pinch(std::hypot(oldTouch1.x - oldTouch2.x, oldTouch1.y - oldTouch2.y),
                      std::hypot(t1.x - t2.x, t1.y - t2.y));
            oldTouch1 = {t1.id, t1.x, t1.y};
            oldTouch2 = {t2.id, t2.x, t2.y};
            lastSingle = {};
        }
    }
    turnAndZoom(dt, in.multiTouchEnabled(), touches, moved, axis);
    if (clipSpeed != 0) {
        clipTime += clipSpeed * time().unscaledDeltaTime();  // the real clock: a slowed game still flies
        if (clipTime >= clipLength || clipTime <= 0) {
            clipTime = std::clamp(clipTime, 0.f, clipLength);
            clipSpeed = 0;
        }
    }
    present();
}

void ShowStand::present() {
    if (picture && curModes) picture->sprite = pictureName();
    if (camera) {
        float t = clipLength > 0 ? std::clamp(clipTime / clipLength, 0.f, 1.f) : 0.f;
        // Cubing makes the start slow: halfway, t is 0.125, so the node has moved 32.5 of 260 and
        // the flight's scale is 1.1 of 1.8.
        t = t * t * t;
        const float s = zoom() * (1 + (flyScale - 1) * t);
        camera->transform().scale = {s, s, 1};
        // An interface camera node is placed by its rect, which the flight moves from where it rests.
        if (auto* rt = camera->get<eng::RectTransform>()) {
            // Taken once, on the first call, and later places are counted from it; reading it each
            // frame would add the offsets up.
            if (!cameraRestKnown_) cameraRest_ = rt->anchoredPosition, cameraRestKnown_ = true;
            rt->anchoredPosition = {cameraRest_.x, cameraRest_.y + flyOffsetY * t};
        } else {
            camera->transform().position = {0, flyOffsetY * t, 0};
        }
    }
}

}  // namespace vx
