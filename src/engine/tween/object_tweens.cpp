#include "engine/tween/object_tweens.h"

#include <algorithm>
#include <memory>

namespace eng {

namespace {

template <class T, class Get, class Set, class Lerp>
TweenPtr make(Get get, Set set, T to, float duration, std::weak_ptr<void> life, Lerp lerp) {
    auto from = std::make_shared<T>();
    auto t = std::make_shared<Tween>(
        duration, [from, get] { *from = get(); },
        [from, set, to, lerp](float k) { set(lerp(*from, to, k)); });
    t->bindTo(std::move(life));
    return t;
}

// k may leave 0..1 with the Back and Elastic curves; the blend then runs past either end.
Vec3 lerp3(const Vec3& a, const Vec3& b, float k) { return a + (b - a) * k; }
float lerp1(float a, float b, float k) { return a + (b - a) * k; }

}  // namespace

TweenPtr tweenScale(SceneObject& o, Vec3 to, float duration) {
    SceneObject* p = &o;
    return make<Vec3>([p] { return p->transform().scale; }, [p](Vec3 v) { p->transform().scale = v; }, to,
                      duration, o.lifeToken(), lerp3);
}

TweenPtr tweenMove(SceneObject& o, Vec3 to, float duration) {
    SceneObject* p = &o;
    return make<Vec3>([p] { return p->transform().position; }, [p](Vec3 v) { p->transform().position = v; },
                      to, duration, o.lifeToken(), lerp3);
}

TweenPtr tweenRotate(SceneObject& o, Vec3 to, float duration) {
    SceneObject* p = &o;
    return make<Vec3>([p] { return p->transform().rotation; }, [p](Vec3 v) { p->transform().rotation = v; },
                      to, duration, o.lifeToken(), lerp3);
}

TweenPtr tweenAnchored(RectTransform& rt, Vec2 to, float duration) {
    RectTransform* r = &rt;
    return make<Vec2>([r] { return r->anchoredPosition; }, [r](Vec2 v) { r->anchoredPosition = v; }, to,
                      duration, rt.owner().lifeToken(),
                      [](Vec2 a, Vec2 b, float k) {
                          return Vec2{lerp1(a.x, b.x, k), lerp1(a.y, b.y, k)};
                      });
}

TweenPtr tweenFade(Graphic& g, float toAlpha, float duration) {
    Graphic* p = &g;
    return make<float>(
        [p] { return p->color.a / 255.f; },
        [p](float a) { p->color.a = static_cast<uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f); }, toAlpha,
        duration, g.owner().lifeToken(), lerp1);
}

TweenPtr tweenFade(CanvasGroup& g, float toAlpha, float duration) {
    CanvasGroup* p = &g;
    return make<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, toAlpha, duration,
                       g.owner().lifeToken(), lerp1);
}

TweenPtr tweenFill(Image& img, float to, float duration) {
    Image* p = &img;
    return make<float>([p] { return p->fillAmount; }, [p](float a) { p->fillAmount = a; }, to, duration,
                       img.owner().lifeToken(), lerp1);
}

// The tween is bound even when `life` is empty. An empty weak_ptr counts as expired, so such a
// tween dies at its first seek without calling either function.
TweenPtr tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    std::weak_ptr<void> life) {
    return make<float>(std::move(get), std::move(set), to, duration, std::move(life), lerp1);
}

}  // namespace eng
