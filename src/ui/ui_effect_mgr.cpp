#include "ui/ui_effect_mgr.h"

#include <cmath>
#include <memory>

#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/sound_sys.h"
#include "ui/tips.h"
#include "ui/widgets.h"

namespace vx {

namespace {

constexpr float kPi = 3.14159265f;

// A point on the curve from `a` to `b` bent sideways by `radius` at `angle` degrees.
eng::Vec2 bent(eng::Vec2 a, eng::Vec2 b, float radius, float angleDeg, float t) {
    const float rad = angleDeg * kPi / 180.f;
    const eng::Vec2 ctrl{(a.x + b.x) / 2 + radius * std::cos(rad), (a.y + b.y) / 2 + radius * std::sin(rad)};
    const float u = 1 - t;
    return {u * u * a.x + 2 * u * t * ctrl.x + t * t * b.x, u * u * a.y + 2 * u * t * ctrl.y + t * t * b.y};
}

}  // namespace

void UIEffectMgr::awake() { Published<UIEffectMgr>::awake(); }

eng::Vec3 UIEffectMgr::WorldToScreen(const eng::SceneObject& trans) const {
    auto* rt = trans.get<eng::RectTransform>();
    // An element without a RectTransform yields zero, which is the canvas centre.
    if (!rt) return {};
    const eng::Vec2 c = rt->worldCenter();
    return {c.x - eng::kCanvasWidth / 2, c.y - eng::kCanvasHeight / 2, 0};
}

static void flight(UIEffectMgr& mgr, std::vector<eng::SceneObject*>& list, const std::string& sprite, eng::Vec2 from,
                   eng::Vec2 to, float radius, float size) {
    for (int i = 0; i < 6; ++i) {
        eng::SceneObject& coin = eng::uiElement(mgr.owner(), "Flying" + sprite + std::to_string(i));
        ui::place(coin, ui::centered(from.x, from.y, size, size));
        ui::image(coin, sprite).raycastTarget = false;
        eng::RectTransform* rt = coin.get<eng::RectTransform>();
        const float angle = 60.f * static_cast<float>(i) + 15.f;
        auto t = eng::tweenFloat([] { return 0.f; },
                                 [rt, from, to, radius, angle](float k) {
                                     const eng::Vec2 p = bent(from, to, radius, angle, k);
                                     rt->anchoredPosition = p;
                                 },
                                 1.f, 0.25f + 0.05f * static_cast<float>(i), coin.lifeToken());
        t->setEase(eng::Ease::Linear);
        eng::SceneObject* self = &coin;
        t->onComplete([self] { self->setActive(false); });
        mgr.world().tweens().add(t);
        list.push_back(&coin);
    }
}

void UIEffectMgr::MainWindowGoldAnimation(EffectNode node, CurrencyType type) {
    if (type != CurrencyType::Gold && type != CurrencyType::Jewel) return;
    eng::SceneObject* target = type == CurrencyType::Gold ? goldTrans : jewelTrans;
    const eng::Vec3 to = target ? WorldToScreen(*target) : eng::Vec3{};
    flight(*this, effectDic[node], type == CurrencyType::Gold ? "coin" : "gem", {0, 0}, {to.x, to.y}, 300, 64);
    SoundSys::Instance().PlaySoundByType(type == CurrencyType::Gold ? SoundType::GetGold : SoundType::GetJewel);
}

void UIEffectMgr::MainWindowGoldAnimation_Delete(EffectNode node, CurrencyType type) {
    const bool jewel = type != CurrencyType::Gold;
    eng::SceneObject* target = jewel ? jewelTrans : goldTrans;
    const eng::Vec3 to = target ? WorldToScreen(*target) : eng::Vec3{};
    flight(*this, effectDic[node], jewel ? "gem" : "coin", {-285, 560}, {to.x, to.y}, 150, 25);
    SoundSys::Instance().PlaySoundByType(SoundType::GetGold);
}

void UIEffectMgr::MainWindowKeyAnimation(EffectNode node, CurrencyType) {
    eng::SceneObject& key = eng::uiElement(owner(), "FlyingKey");
    ui::place(key, ui::centered(0, 200, 60, 60));
    ui::image(key, "key").raycastTarget = false;
    key.transform().scale = {0, 0, 1};
    const eng::Vec3 to = keyTrans ? WorldToScreen(*keyTrans) : eng::Vec3{};
    auto& rt = *key.get<eng::RectTransform>();
    auto scale = std::make_shared<eng::Sequence>();
    scale->append(eng::tweenScale(key, {3, 3, 1}, 0.3f)).appendInterval(0.3f).append(eng::tweenScale(key, {0, 0, 1}, 0.5f));
    auto move = std::make_shared<eng::Sequence>();
    move->append(eng::tweenAnchored(rt, {0, 50}, 0.3f)).appendInterval(0.3f).append(eng::tweenAnchored(rt, {to.x, to.y}, 0.5f));
    scale->bindTo(key.lifeToken());
    move->bindTo(key.lifeToken());
    world().tweens().add(scale);
    world().tweens().add(move);
    effectDic[node].push_back(&key);
}

void UIEffectMgr::DestroyEffect(EffectNode node) {
    auto it = effectDic.find(node);
    if (it == effectDic.end()) return;
    for (auto o = it->second.rbegin(); o != it->second.rend(); ++o) (*o)->destroy();
    it->second.clear();
}

void UIEffectMgr::CreateShowTipText(const std::string& textStr) {
    eng::SceneObject& o = eng::uiElement(owner(), "TipText");
    ui::place(o, ui::centered(0, 0, 640, 90));
    ui::rect(o, eng::Color{10, 20, 50, 200}, 45).raycastTarget = false;
    auto& show = o.add<ShowTipText>();
    show.tipText = &ui::labelChild(o, "Text", "", 36, ui::centered(0, 0, 620, 80), {255, 255, 255}, true);
    show.WriteTipText(textStr);
    auto& group = o.add<eng::CanvasGroup>();
    group.blocksRaycasts = false;
    // It rises a little, holds, then fades and goes.
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenAnchored(*o.get<eng::RectTransform>(), {0, -120}, 0.5f))
        .appendInterval(0.5f)
        .append(eng::tweenFade(group, 0.f, 0.4f));
    eng::SceneObject* self = &o;
    seq->appendCallback([self] { self->destroy(); });
    seq->bindTo(o.lifeToken());
    world().tweens().add(seq);
}

void UIEffectMgr::CreateAirDropAwardHint(AirDropType type) {
    CreateShowTipText(type == AirDropType::FiveMultiple ? "Five-fold earnings!" : "Four planes are on their way!");
}

}  // namespace vx
