#pragma once
// The small motion components of the interface: tweens of one transform value (the press feedback drives
// them), press feedback for buttons, tweens along a curve, the looping ornaments (the pulsing video
// button, turning stars, boxes and question marks, a glint). The curved flight and the self-removing timer
// of the flying rewards live in core/motion.h, shared with the battle.
//
// Interface positions here are canvas units with y pointing down; an angle turns counter-clockwise on
// screen, as the artists think of it.
#include <vector>

#include "core/motion.h"
#include "engine/render/draw_list.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace vx {

// ---- Tweens of one transform value ----

// Moves one value of its object from where it is to a target, linearly by default. Playing again starts
// from wherever the value is now, so hover, press and release can interrupt each other smoothly.
class TransformTween : public eng::Behaviour {
public:
    eng::Vec3 from, to;
    float duration = 0.2f;
    eng::Ease ease = eng::Ease::Linear;

    void Play(eng::Vec3 target, float seconds);
    // Stops where it is.
    void Stop();
    bool playing() const { return tween_ && tween_->alive() && !tween_->isComplete(); }

    virtual eng::Vec3 get() const = 0;
    virtual void set(eng::Vec3 v) = 0;

    void onDisable() override { Stop(); }

private:
    eng::TweenPtr tween_;
};

class TweenScale final : public TransformTween {
public:
    eng::Vec3 get() const override;
    void set(eng::Vec3 v) override;
};

// The anchored position of an interface element (z ignored), else the local position.
class TweenPosition final : public TransformTween {
public:
    eng::Vec3 get() const override;
    void set(eng::Vec3 v) override;
};

// Euler angles in degrees; the canvas shows the z turn.
class TweenRotation final : public TransformTween {
public:
    eng::Vec3 get() const override;
    void set(eng::Vec3 v) override;
};

// The tween of kind T on `target`, added the first time it is asked for.
template <class T>
T& tweenOn(eng::SceneObject& target) {
    if (T* t = target.get<T>()) return *t;
    return target.add<T>();
}

// ---- Button press feedback ----

// A component that hears pointer events first and passes them on to the other handlers of its object: the
// canvas hands each event to one component only. Relays on one object do not pass an event back and forth.
class PointerRelay : public eng::Behaviour {
public:
    bool relaying() const { return relaying_; }

protected:
    template <class I, class F>
    void passOn(F call);

private:
    bool relaying_ = false;
};

template <class I, class F>
void PointerRelay::passOn(F call) {
    std::vector<I*> others;
    for (auto& b : owner().behaviours()) {
        if (b.get() == this || !b->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<PointerRelay*>(b.get()); r && r->relaying()) continue;
        if (auto* h = dynamic_cast<I*>(b.get())) others.push_back(h);
    }
    relaying_ = true;
    for (I* h : others) call(*h);
    relaying_ = false;
}

// Reacts to the pointer on its object by tweening `tweenTarget` (its own object when none is set): to the
// hover value when the pointer enters, to the pressed value when it goes down, back to rest when it
// leaves or goes up. Add it before the object's other pointer handlers (a Button): it hears the events
// first and passes them on, so the button still clicks.
class UIButtonFeedback : public PointerRelay,
                         public eng::IPointerEnterHandler,
                         public eng::IPointerExitHandler,
                         public eng::IPointerDownHandler,
                         public eng::IPointerUpHandler {
public:
    eng::SceneObject* tweenTarget = nullptr;
    float duration = 0.2f;
    eng::Vec3 hover, pressed;

    void start() override;
    void onDisable() override;
    void onPointerEnter(eng::PointerEventData& e) override;
    void onPointerExit(eng::PointerEventData& e) override;
    void onPointerDown(eng::PointerEventData& e) override;
    void onPointerUp(eng::PointerEventData& e) override;

    eng::Vec3 rest() const { return rest_; }

protected:
    virtual TransformTween& tweenFor(eng::SceneObject& target) = 0;
    virtual TransformTween* existingTween(eng::SceneObject& target) = 0;
    virtual eng::Vec3 valueFor(const eng::Vec3& v) const = 0;  // hover or pressed, as a target value
    eng::SceneObject& target() const { return tweenTarget ? *tweenTarget : owner(); }

private:
    void ensureRest();
    void playTo(eng::Vec3 v);
    eng::Vec3 rest_;
    bool haveRest_ = false;
};

// Offsets from the rest position: the pressed button slides a touch right and down.
class UIButtonOffset final : public UIButtonFeedback {
public:
    UIButtonOffset() { pressed = {2, 2, 0}; }

protected:
    TransformTween& tweenFor(eng::SceneObject& t) override { return tweenOn<TweenPosition>(t); }
    TransformTween* existingTween(eng::SceneObject& t) override { return t.get<TweenPosition>(); }
    eng::Vec3 valueFor(const eng::Vec3& v) const override { return rest() + v; }
};

// The rest rotation turned by the given Euler angles.
class UIButtonRotation final : public UIButtonFeedback {
protected:
    TransformTween& tweenFor(eng::SceneObject& t) override { return tweenOn<TweenRotation>(t); }
    TransformTween* existingTween(eng::SceneObject& t) override { return t.get<TweenRotation>(); }
    eng::Vec3 valueFor(const eng::Vec3& v) const override { return rest() + v; }
};

// Absolute scales: a hovered button grows a little, a pressed one a little less.
class UIButtonScale final : public UIButtonFeedback {
public:
    UIButtonScale() {
        hover = {1.1f, 1.1f, 1.1f};
        pressed = {1.05f, 1.05f, 1.05f};
    }

protected:
    TransformTween& tweenFor(eng::SceneObject& t) override { return tweenOn<TweenScale>(t); }
    TransformTween* existingTween(eng::SceneObject& t) override { return t.get<TweenScale>(); }
    eng::Vec3 valueFor(const eng::Vec3& v) const override { return v; }
};

// A click shows or hides `target`.
class UIButtonActivate final : public PointerRelay, public eng::IPointerClickHandler {
public:
    eng::SceneObject* target = nullptr;
    bool state = true;
    void onPointerClick(eng::PointerEventData& e) override;
};

// ---- Tweens along a curve ----

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// A curve through keyframes with Hermite tangents; before the first key and after the last it holds
// their values.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;
    float Evaluate(float t) const;
    // (0, 0) to (1, 1) with tangents 1: a straight rise.
    static AnimationCurve Linear();
};

enum class PlayStyle { Once = 0, Loop = 1, Ping_Pong = 2 };

// Plays from the first end value to the second each time its object is shown: once, looping, or there
// and back again. `factor` is the length of one leg in seconds.
class CurveTweenBase : public eng::Behaviour {
public:
    float factor = 1;
    AnimationCurve animationCurve = AnimationCurve::Linear();
    PlayStyle _playType = PlayStyle::Once;
    float curTimer = 0;

    void onEnable() override;

protected:
    virtual bool ready() { return true; }
    // One leg: from the first end value to the second (`forward`) or back.
    virtual eng::Routine step(bool forward) = 0;
    float weight() const { return animationCurve.Evaluate(factor > 0 ? curTimer / factor : 1.f); }

private:
    eng::Routine play();
};

// The colour of its text, then of its image.
class CurveTweenColor final : public CurveTweenBase {
public:
    eng::Color fromColor, toColor;

protected:
    bool ready() override;
    eng::Routine step(bool forward) override;

private:
    eng::Routine stepGraphic(eng::Graphic& g, eng::Color a, eng::Color b, bool resetTimer);
};

// The anchored position of its element (else its local position).
class CurveTweenPosition final : public CurveTweenBase {
public:
    eng::Vec3 fromPos, toPos;

protected:
    eng::Routine step(bool forward) override;
};

// ---- Looping ornaments ----

// The video button calls for attention every 3 s: it swells, rocks, and settles.
class VedioButtonAnimation final : public eng::Behaviour {
public:
    static constexpr float kCycle = 3.f;
    // Scale and z angle at `t` seconds into the cycle.
    static void pose(float t, float& scale, float& angle);
    void onEnable() override;
    void onDisable() override;

private:
    eng::Routine cycle();
};

// Spins about its own axis and orbits `rotateCenter`; with `isReturn` the orbit turns back every
// `returnTimer` seconds.
class StarRotate final : public eng::Behaviour {
public:
    float rotateSpeed = 90;     // degrees a second about its own axis
    float revolutionSpeed = 0;  // degrees a second about `rotateCenter`
    bool isClockwise = true;
    eng::SceneObject* rotateCenter = nullptr;
    bool isReturn = false;
    float returnTimer = 5;

    void start() override;
    void update() override;

private:
    float sinceReturn_ = 0;
};

// Tumbles about its own (1, 1, 1) axis.
class BoxRotate final : public eng::Behaviour {
public:
    float rotateSpeed = 90;
    void update() override;
};

// Turns about its own up axis; on the flat canvas the turn shows as the picture narrowing and widening.
class QuestionmarkRotate final : public eng::Behaviour {
public:
    float rotateSpeed = 180;
    void update() override;
};

// Pulses a glow over the pictures of its object: the brightness of `color` sweeps from `minBrightness`
// to `maxBrightness` and back, one sweep taking 1 / `rate` seconds.
class Lumet_Glinting final : public eng::Behaviour {
public:
    eng::Color color{61, 226, 0, 255};
    float minBrightness = 0;
    float maxBrightness = 0.5f;
    float rate = 1;
    bool isGlinting = false;
    bool _autoStart = true;

    void onEnable() override;
    void onDisable() override;
    void StartGlinting();
    void StopGlinting();
    // Puts settings back in range (logged) and recomputes the sweep; run after editing them.
    void OnValidate();
    float brightness() const { return _v; }

private:
    eng::Routine glint();
    void apply();
    float _h = 0, _s = 0, _v = 0, _deltaBrightness = 0.5f;
    bool _rising = true;
    std::vector<eng::Image*> _materials;
    std::vector<eng::Color> _baseColors;
    bool _keyword = false;  // the glow is on
    eng::RoutineId routine_ = 0;
};

// Colour helpers shared by the glint and its tests.
void rgbToHsv(eng::Color c, float& h, float& s, float& v);
eng::Color hsvToRgb(float h, float s, float v, uint8_t alpha = 255);

}  // namespace vx
