#include "ui/kit/tween_components.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {

namespace {

constexpr float kPi = 3.14159265358979f;

float lerp(float a, float b, float k) { return a + (b - a) * k; }

eng::Color lerpColor(eng::Color a, eng::Color b, float k) {
    auto ch = [k](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::clamp(lerp(x, y, k), 0.f, 255.f) + 0.5f);
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// The largest difference of one channel, 0..1.
float colorDistance(eng::Color a, eng::Color b) {
    const int d =
        std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    return static_cast<float>(d) / 255.f;
}

float distance(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// ---- Colour ----

void rgbToHsv(eng::Color c, float& h, float& s, float& v) {
    const float r = c.r / 255.f, g = c.g / 255.f, b = c.b / 255.f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (mx == r)
        h = std::fmod((g - b) / d, 6.f);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h /= 6;
    if (h < 0) h += 1;
}

eng::Color hsvToRgb(float h, float s, float v, uint8_t alpha) {
    h = h - std::floor(h);
    s = std::clamp(s, 0.f, 1.f);
    v = std::clamp(v, 0.f, 1.f);
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(h * 6, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h * 6) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    auto to8 = [m](float f) { return static_cast<uint8_t>(std::clamp(f + m, 0.f, 1.f) * 255.f + 0.5f); };
    return {to8(r), to8(g), to8(b), alpha};
}

// ---- Transform tweens ----

void TransformTween::Play(eng::Vec3 target, float seconds) {
    Stop();
    from = get();
    to = target;
    duration = seconds;
    if (seconds <= 0) {
        set(target);
        return;
    }
    auto start = std::make_shared<eng::Vec3>(from);
    TransformTween* self = this;
    tween_ = std::make_shared<eng::Tween>(
        seconds, [self, start] { *start = self->get(); },
        [self, start, target](float k) { self->set(*start + (target - *start) * k); });
    tween_->setEase(ease).bindTo(owner().lifeToken());
    world().tweens().add(tween_);
}

void TransformTween::Stop() {
    if (tween_) tween_->kill();
    tween_.reset();
}

eng::Vec3 TweenScale::get() const { return owner().transform().scale; }
void TweenScale::set(eng::Vec3 v) { owner().transform().scale = v; }
eng::Vec3 TweenPosition::get() const { return localPositionOf(owner()); }
void TweenPosition::set(eng::Vec3 v) { setLocalPositionOf(owner(), v); }
eng::Vec3 TweenRotation::get() const { return owner().transform().rotation; }
void TweenRotation::set(eng::Vec3 v) { owner().transform().rotation = v; }

// ---- Press feedback ----

void UIButtonFeedback::ensureRest() {
    if (haveRest_) return;
    haveRest_ = true;
    rest_ = tweenFor(target()).get();
}

void UIButtonFeedback::start() { ensureRest(); }

void UIButtonFeedback::playTo(eng::Vec3 v) {
    ensureRest();
    tweenFor(target()).Play(v, duration);
}

void UIButtonFeedback::onDisable() {
    if (!haveRest_) return;
    if (TransformTween* t = existingTween(target())) {
        t->Stop();
        t->set(rest_);
    }
}

void UIButtonFeedback::onPointerEnter(eng::PointerEventData& e) {
    playTo(valueFor(hover));
    passOn<eng::IPointerEnterHandler>([&e](auto& h) { h.onPointerEnter(e); });
}

void UIButtonFeedback::onPointerExit(eng::PointerEventData& e) {
    playTo(rest_);
    passOn<eng::IPointerExitHandler>([&e](auto& h) { h.onPointerExit(e); });
}

void UIButtonFeedback::onPointerDown(eng::PointerEventData& e) {
    playTo(valueFor(pressed));
    passOn<eng::IPointerDownHandler>([&e](auto& h) { h.onPointerDown(e); });
}

void UIButtonFeedback::onPointerUp(eng::PointerEventData& e) {
    playTo(rest_);
    passOn<eng::IPointerUpHandler>([&e](auto& h) { h.onPointerUp(e); });
}

void UIButtonActivate::onPointerClick(eng::PointerEventData& e) {
    if (target) target->setActive(state);
    passOn<eng::IPointerClickHandler>([&e](auto& h) { h.onPointerClick(e); });
}

// ---- Curves ----

AnimationCurve AnimationCurve::Linear() {
    AnimationCurve c;
    c.keys = {{0, 0, 0, 1}, {1, 1, 1, 0}};
    return c;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        if (t > b.time) continue;
        const float dt = b.time - a.time;
        if (dt <= 0) return b.value;
        const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
    }
    return keys.back().value;
}

void CurveTweenBase::onEnable() {
    if (ready()) startRoutine(play());
}

eng::Routine CurveTweenBase::play() {
    for (;;) {
        co_await eng::nextFrame();
        curTimer = 0;
        co_await step(true);
        if (_playType == PlayStyle::Once) co_return;
        if (_playType == PlayStyle::Ping_Pong) co_await step(false);
    }
}

bool CurveTweenColor::ready() {
    if (owner().get<eng::Text>() || owner().get<eng::Image>()) return true;
    Debugger::LogError("Can't find Text or Image component!");
    return false;
}

eng::Routine CurveTweenColor::step(bool forward) {
    const eng::Color a = forward ? fromColor : toColor, b = forward ? toColor : fromColor;
    eng::Text* text = owner().get<eng::Text>();
    eng::Image* image = owner().get<eng::Image>();
    if (text) co_await stepGraphic(*text, a, b, true);
    // The picture follows on the same clock: with a text before it, it has already run its course.
    if (image) co_await stepGraphic(*image, a, b, !text);
}

eng::Routine CurveTweenColor::stepGraphic(eng::Graphic& g, eng::Color a, eng::Color b, bool resetTimer) {
    constexpr float kTolerance = 0.01f;
    g.color = a;
    if (resetTimer) curTimer = 0;
    while (colorDistance(g.color, b) > kTolerance) {
        g.color = lerpColor(a, b, weight());
        co_await eng::nextFrame();
        curTimer += time().deltaTime();
    }
    g.color = b;
}

eng::Routine CurveTweenPosition::step(bool forward) {
    constexpr float kTolerance = 0.1f;
    const eng::Vec3 a = forward ? fromPos : toPos, b = forward ? toPos : fromPos;
    eng::SceneObject& o = owner();
    setLocalPositionOf(o, a);
    curTimer = 0;
    while (distance(localPositionOf(o), b) > kTolerance) {
        setLocalPositionOf(o, a + (b - a) * weight());
        co_await eng::nextFrame();
        curTimer += time().deltaTime();
    }
    setLocalPositionOf(o, b);
}

// ---- Ornaments ----

void VedioButtonAnimation::pose(float t, float& scale, float& angle) {
    // The cycle as (end time, scale at the end, angle at the end); each piece eases out from the last.
    struct Piece {
        float end, scale, angle;
    };
    static constexpr Piece kPieces[] = {
        {0.5f, 1.f, 0},   {0.7f, 1.3f, 0},   {0.75f, 1.3f, 5}, {0.85f, 1.3f, -5},
        {0.95f, 1.3f, 5}, {1.05f, 1.3f, -5}, {1.15f, 1.3f, 5}, {1.25f, 1.3f, -5},
        {1.3f, 1.3f, 0},  {1.5f, 1.f, 0},    {3.f, 1.f, 0},
    };
    t = std::fmod(std::max(t, 0.f), kCycle);
    float prevEnd = 0, prevScale = 1, prevAngle = 0;
    for (const Piece& p : kPieces) {
        if (t < p.end) {
            const float k = eng::evaluate(eng::Ease::OutQuad, (t - prevEnd) / (p.end - prevEnd));
            scale = lerp(prevScale, p.scale, k);
            angle = lerp(prevAngle, p.angle, k);
            return;
        }
        prevEnd = p.end, prevScale = p.scale, prevAngle = p.angle;
    }
    scale = 1;
    angle = 0;
}

void VedioButtonAnimation::onEnable() { startRoutine(cycle()); }

void VedioButtonAnimation::onDisable() {
    owner().transform().scale = {1, 1, 1};
    owner().transform().rotation.z = 0;
}

eng::Routine VedioButtonAnimation::cycle() {
    float t = 0;
    for (;;) {
        float s = 1, a = 0;
        pose(t, s, a);
        owner().transform().scale = {s, s, 1};
        owner().transform().rotation.z = -a;  // positive angles turn counter-clockwise on screen
        co_await eng::nextFrame();
        t = std::fmod(t + time().deltaTime(), kCycle);
    }
}

void StarRotate::start() {
    if (!isClockwise) rotateSpeed = -rotateSpeed;
}

void StarRotate::update() {
    const float dt = time().deltaTime();
    owner().transform().rotation.z += rotateSpeed * dt;
    if (isReturn) {
        sinceReturn_ += dt;
        if (returnTimer > 0 && sinceReturn_ >= returnTimer) {
            sinceReturn_ -= returnTimer;
            revolutionSpeed = -revolutionSpeed;
        }
    }
    if (!rotateCenter || revolutionSpeed == 0) return;
    auto* own = owner().get<eng::RectTransform>();
    auto* centre = rotateCenter->get<eng::RectTransform>();
    if (!own || !centre) return;
    // Orbit on the canvas: turn the offset from the centre, then move by the change.
    const eng::Vec2 c = centre->worldCenter(), p = own->worldCenter();
    const float rad = revolutionSpeed * dt * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    const float dx = p.x - c.x, dy = p.y - c.y;
    const eng::Vec2 q{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs};
    const eng::Vec3 ws = owner().parent() ? owner().parent()->worldScale() : eng::Vec3{1, 1, 1};
    own->anchoredPosition.x += ws.x != 0 ? (q.x - p.x) / ws.x : 0;
    own->anchoredPosition.y += ws.y != 0 ? (q.y - p.y) / ws.y : 0;
}

void BoxRotate::update() {
    // Equal parts of every axis: the (1, 1, 1) turn.
    const float d = rotateSpeed * time().deltaTime() / std::sqrt(3.f);
    eng::Vec3& r = owner().transform().rotation;
    r = {std::fmod(r.x + d, 360.f), std::fmod(r.y + d, 360.f), std::fmod(r.z + d, 360.f)};
}

void QuestionmarkRotate::update() {
    eng::Transform& t = owner().transform();
    t.rotation.y = std::fmod(t.rotation.y + rotateSpeed * time().deltaTime(), 360.f);
    if (owner().get<eng::RectTransform>()) {
        // Seen edge-on the picture would vanish; keep a sliver so the turn reads.
        const float c = std::fabs(std::cos(t.rotation.y * kPi / 180.f));
        t.scale.x = std::max(c, 0.05f);
    }
}

// ---- Glint ----

void Lumet_Glinting::onEnable() {
    _materials.clear();
    _baseColors.clear();
    for (auto& b : owner().behaviours())
        if (auto* img = dynamic_cast<eng::Image*>(b.get())) {
            _materials.push_back(img);
            _baseColors.push_back(img->color);
        }
    if (_autoStart) StartGlinting();
}

void Lumet_Glinting::onDisable() { StopGlinting(); }

void Lumet_Glinting::StartGlinting() {
    isGlinting = true;
    if (_materials.empty()) return;
    _keyword = true;
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(glint());
}

void Lumet_Glinting::StopGlinting() {
    isGlinting = false;
    _keyword = false;
    if (routine_) stopRoutine(routine_);
    routine_ = 0;
    for (size_t i = 0; i < _materials.size(); ++i) _materials[i]->color = _baseColors[i];
}

void Lumet_Glinting::OnValidate() {
    if (minBrightness < 0 || minBrightness > 1) {
        minBrightness = 0;
        Debugger::LogError("最低亮度超出取值范围[0, 1]，已重置为0。");
    }
    if (maxBrightness < 0 || maxBrightness > 1) {
        maxBrightness = 1;
        Debugger::LogError("最高亮度超出取值范围[0, 1]，已重置为1。");
    }
    if (maxBrightness <= minBrightness) {
        minBrightness = 0;
        maxBrightness = 1;
        Debugger::LogError("最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！");
    }
    if (rate < 0.2f || rate > 30) {
        rate = 1;
        Debugger::LogError("闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。");
    }
    _deltaBrightness = maxBrightness - minBrightness;
    float v = 0;
    rgbToHsv(color, _h, _s, v);
}

void Lumet_Glinting::apply() {
    // The glow adds light on top of each picture's own colour.
    const eng::Color glow = hsvToRgb(_h, _s, _v);
    for (size_t i = 0; i < _materials.size(); ++i) {
        const eng::Color base = _baseColors[i];
        auto add = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::min(255, a + b)); };
        _materials[i]->color =
            _keyword ? eng::Color{add(base.r, glow.r), add(base.g, glow.g), add(base.b, glow.b), base.a}
                     : base;
    }
}

eng::Routine Lumet_Glinting::glint() {
    float v = 0;
    rgbToHsv(color, _h, _s, v);
    _v = minBrightness;
    _deltaBrightness = maxBrightness - minBrightness;
    _rising = true;
    for (;;) {
        const float step = rate * _deltaBrightness * time().deltaTime();
        if (_rising) {
            _v += step;
            if (_v > maxBrightness) _rising = false;
        } else {
            _v -= step;
            if (_v <= minBrightness) _rising = true;
        }
        apply();
        co_await eng::nextFrame();
    }
}

}  // namespace vx
