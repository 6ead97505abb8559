#pragma once
// The showcase of the main screen: the current plane's model turning on its stand. While the feature
// dialog is open a finger turns it and a pinch zooms its camera; the camera flies in and out with the
// main screen's animation. The models are drawn by our renderer at a fixed set of turntable angles
// ("stand_<level>_<step>" sprites), so a frame only picks the picture of the angle reached.
#include <functional>
#include <string>

#include "core/published.h"
#include "core/signal.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui.h"

namespace vx {

class PlaneModeParticleControl;

class ShowStand final : public Published<ShowStand> {
public:
    static constexpr int kTurnSteps = 60;  // pictures per full turn
    static constexpr int kPictureW = 240, kPictureH = 136;

    // The turntable: its angle about the up axis, in degrees.
    float planePos = -150;
    float rotateSpeed = 36;
    eng::SceneObject* camera = nullptr;             // the showcase camera's node: zoom and flight move it
    eng::SceneObject* controlTrans = nullptr;       // scale reset to 1 when the camera flies back
    eng::Image* picture = nullptr;                  // where the model is drawn
    eng::SceneObject* effect = nullptr;             // played when a model is replaced by a level-up
    PlaneModeParticleControl* particles = nullptr;  // the model's effects: the stand's, not the battle's
    int curModes = 0;                               // the level shown; 0 for none
    bool isTouch = false;
    float turnSpeed = 50;
    float scalingSpeed = 0.02f;
    float minFieldOfView = 20, maxFieldOfView = 35;
    float fieldOfView = 30;
    // The camera's "_merge_camera" flight: its length in seconds, where it is and its playing speed. It
    // eases in as the main screen's controls slide away, so played backwards it eases out as they return.
    float clipLength = 0.45f;
    float clipTime = 0, clipSpeed = 0;
    // Where the flight ends, relative to the stand, and how much nearer the plane looks there.
    float flyOffsetY = 260, flyScale = 1.8f;

    // The plane catalogue's answers, given by the screen that owns the showcase.
    std::function<int()> curPlaneLevel;
    std::function<void(int)> switchPlane;

    void ReplacePlaneMode(int index, bool isLeveUp);
    void ForwardPlayAnimation();
    void BackPlayAnimation();
    void SetTouchActive(bool touch) { isTouch = touch; }
    void ShowEffect();

    // One frame of turning and zooming (the per-frame rule, apart from the clock and the input).
    void turnAndZoom(float dt, bool multiTouch, int touches, bool moved, float pointerAxisX);
    void pinch(float oldDistance, float newDistance);
    // How much larger than at rest the picture is drawn for the current field of view.
    float zoom() const;
    // The picture for the level shown at the turntable's angle: "stand_<level>_<step>", empty for none.
    std::string pictureName() const;
    static std::string pictureName(int level, float angle);

protected:
    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void place(int level);
    void present();
    struct TouchPoint {
        int id = -1;
        float x = 0, y = 0;
    };
    TouchPoint oldTouch1, oldTouch2, lastSingle;
    eng::Vec2 cameraRest_;
    bool cameraRestKnown_ = false;
};

// Switches the merge board's camera off while a battle runs; here the camera is the showcase's, which
// draws nothing behind the battle screen. The main screen switches it back on when it shows again.
class CameraMgr final : public Published<CameraMgr> {
public:
    eng::SceneObject* mergeCamera = nullptr;
    void SetMergeCameraState(bool flag);

protected:
    void awake() override;
    void onDestroy() override;

private:
    Subscription battle_;
};

}  // namespace vx
