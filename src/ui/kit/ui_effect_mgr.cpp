#include "ui/kit/ui_effect_mgr.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/art/palette.h"
#include "presentation/sound_sys.h"
#include "services/ads_manager.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/tips.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr float kCoinSize = 64;
constexpr float kKeySize = 60;

UIEffectMgr::Template picture(std::string name, std::string sprite, float size) {
    return [name, sprite, size](eng::SceneObject& parent) -> eng::SceneObject& {
        eng::SceneObject& o = eng::uiElement(parent, name);
        o.setActive(false);
        ui::place(o, ui::centered(0, 0, size, size));
        ui::image(o, sprite).raycastTarget = false;
        return o;
    };
}

// A flying coin or gem: the curved flight, and a timer that hides it should the flight be cut short.
UIEffectMgr::Template flyer(std::string name, std::string sprite) {
    UIEffectMgr::Template base = picture(std::move(name), std::move(sprite), kCoinSize);
    return [base](eng::SceneObject& parent) -> eng::SceneObject& {
        eng::SceneObject& o = base(parent);
        o.add<BezierMove>();
        o.add<DieTimer>();
        return o;
    };
}

// Floating notices sit in the free band between the board and the buy panel, which is also below every
// dialog's panel: clear of what they speak of (the BATTLE button, the coin and gem counters, a dialog's
// rows and buttons). Centre-relative canvas units, y down.
constexpr float kNoticeY = 440;  // 1048 to 1112 from the top: the board ends above, the buy button below
constexpr float kNoticeHeight = 64;
constexpr float kNoticeRise = 24;
// While the medium-rectangle ad covers the bottom, the open dialog stands in the space above it; the
// notice goes to the middle of that space, over the dialog's words rather than its buttons.
constexpr float kNoticeOverAdY = (kClearOfAdTop + kClearOfAdBottom) / 2 - eng::kCanvasHeight / 2;

// A notice: one line, or the refusal with a second, smaller line that says where to get more, held longer
// so that both can be read.
eng::SceneObject& notice(eng::SceneObject& parent, bool withWay) {
    const float height = withWay ? kNoticeHeight + 44 : kNoticeHeight;
    eng::SceneObject& o = eng::uiElement(parent, "TipText");
    o.setActive(false);
    const float y = AdsManager::Instance().isMRecShowing() ? kNoticeOverAdY : kNoticeY;
    ui::place(o, ui::centered(0, y + kNoticeRise, withWay ? 660 : 600, height));
    ui::rect(o, palette::Shadow.withAlpha(0.82f), kNoticeHeight / 2).raycastTarget = false;
    auto& show = o.add<ShowTipText>();
    const ui::Placement line = ui::centered(0, withWay ? -20 : 0, 580, kNoticeHeight - 4);
    show.tipText = &ui::labelChild(o, "Text", "", 30, line, palette::White, true);
    if (withWay)
        show.wayText =
            &ui::labelChild(o, "Way", "", 24, ui::centered(0, 28, 640, 40), palette::GoldLight, true);
    auto& group = o.add<eng::CanvasGroup>();
    group.blocksRaycasts = false;
    // It rises a little into place, holds, then fades and goes.
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenAnchored(eng::rectOf(o), {0, y}, 0.3f))
        .appendInterval(withWay ? 2.2f : 0.8f)
        .append(eng::tweenFade(group, 0.f, 0.4f));
    eng::SceneObject* self = &o;
    seq->appendCallback([self] { self->destroy(); });
    seq->bindTo(o.lifeToken());
    o.world().tweens().add(seq);
    return o;
}

eng::SceneObject& tipText(eng::SceneObject& parent) { return notice(parent, false); }

eng::SceneObject& airDropHint(eng::SceneObject& parent) {
    eng::SceneObject& o = eng::uiElement(parent, "AirDropAwardHint");
    o.setActive(false);
    ui::place(o, ui::centered(0, -80, 520, 260));
    ui::image(o, "panel").raycastTarget = false;
    auto& hint = o.add<AirDropAwardHint>();
    eng::Text& title =
        ui::labelChild(o, "Title", "Air drop!", 40, ui::centered(0, -80, 480, 56), palette::Ink, true);
    title.outline = {0, 0, 0, 0};

    eng::SceneObject& planes = eng::uiElement(o, "Planes");
    ui::place(planes, ui::centered(0, 30, 480, 150));
    for (int i = 0; i < 4; ++i)
        ui::imageChild(planes, "Plane" + std::to_string(i), "crate_1",
                       ui::centered(-165.f + 110.f * static_cast<float>(i), -10, 96, 96));
    eng::Text& pt = ui::labelChild(planes, "Text", "4 planes are landing!", 28, ui::centered(0, 60, 480, 40),
                                   palette::InkSoft, true);
    pt.outline = {0, 0, 0, 0};
    hint.planeGo = &planes;

    eng::SceneObject& earning = eng::uiElement(o, "Earning");
    ui::place(earning, ui::centered(0, 30, 480, 150));
    ui::imageChild(earning, "Coin", "coin", ui::centered(-70, -10, 100, 100));
    eng::Text& x5 =
        ui::labelChild(earning, "Times", "x5", 64, ui::centered(60, -10, 140, 90), palette::GoldDark, true);
    x5.outline = palette::GoldDeep;
    eng::Text& et = ui::labelChild(earning, "Text", "Five-fold earnings!", 28, ui::centered(0, 60, 480, 40),
                                   palette::InkSoft, true);
    et.outline = {0, 0, 0, 0};
    hint.earningGo = &earning;

    auto& group = o.add<eng::CanvasGroup>();
    group.blocksRaycasts = false;
    o.transform().scale = {0.6f, 0.6f, 1};
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(o, {1, 1, 1}, 0.25f))
        .appendInterval(1.4f)
        .append(eng::tweenAnchored(eng::rectOf(o), {0, -200}, 0.5f))
        .join(eng::tweenFade(group, 0.f, 0.5f));
    eng::SceneObject* self = &o;
    seq->appendCallback([self] { self->destroy(); });
    seq->bindTo(o.lifeToken());
    o.world().tweens().add(seq);
    return o;
}

}  // namespace

void AirDropAwardHint::SetHintMessage(AirDropType t) {
    type = t;
    if (planeGo) planeGo->setActive(t == AirDropType::FourPlane);
    if (earningGo) earningGo->setActive(t == AirDropType::FiveMultipleEarning);
}

void UIEffectMgr::awake() {
    Published<UIEffectMgr>::awake();
    if (!goldTemplate) goldTemplate = flyer("FlyingCoin", "coin");
    if (!jewelTemplate) jewelTemplate = flyer("FlyingGem", "gem");
    if (!keyGo) keyGo = picture("FlyingKey", "key", kKeySize);
    if (!tipTextTemplate) tipTextTemplate = tipText;
    if (!airDropHintGo) airDropHintGo = airDropHint;
    effectDic.try_emplace(EffectNode::MainWindow);
    // The store tells of a failed save; one that failed before the interface was up is told now.
    eng::PrefsStore& prefs = GameSession::current().prefs();
    prefs.setWriteFailureHook([this](const std::string& reason) { ShowSaveFailure(reason); });
    const std::string opened = GameSession::current().saveOpenNotice;
    if (auto reason = prefs.unsavedReason())
        ShowSaveFailure(*reason, opened);
    else if (!opened.empty())
        ShowSaveFailure({}, opened);
}

void UIEffectMgr::onDestroy() {
    if (GameSession::hasCurrent()) GameSession::current().prefs().setWriteFailureHook({});
    Published<UIEffectMgr>::onDestroy();
}

eng::Vec3 UIEffectMgr::WorldToScreen(const eng::SceneObject& trans) const {
    auto* rt = trans.get<eng::RectTransform>();
    if (!rt) return {};
    const eng::Vec2 c = rt->worldCenter();
    return {c.x - eng::kCanvasWidth / 2, c.y - eng::kCanvasHeight / 2, 0};
}

size_t UIEffectMgr::effectCount(EffectNode node) const {
    auto it = effectDic.find(node);
    return it == effectDic.end() ? 0 : it->second.size();
}

void UIEffectMgr::flight(EffectNode node, const Template& tmpl, eng::Vec3 from, eng::Vec3 to, float radius,
                         float size) {
    std::vector<Listed>& list = effectDic[node];
    for (int i = 0; i < kFlightCopies; ++i) {
        eng::SceneObject& o = tmpl(owner());
        o.transform().rotation = {};
        o.transform().scale = {1, 1, 1};
        if (size > 0) eng::rectOf(o).sizeDelta = {size, size};
        if (auto* move = o.get<BezierMove>()) {
            move->from = from;
            move->to = to;
            move->skewRedius = radius;
            move->skewAngle = 60.f * static_cast<float>(i) + 15.f;
            move->time = 0.25f + 0.05f * static_cast<float>(i);
            move->pointCount = 20;
        }
        if (auto* die = o.get<DieTimer>()) die->isHide = true;
        list.push_back({&o, o.lifeToken()});
        o.setActive(true);
    }
}

void UIEffectMgr::MainWindowGoldAnimation(EffectNode node, CurrencyType type) {
    if (type != CurrencyType::Gold && type != CurrencyType::Jewel) {
        Debugger::LogError("no flight for currency " + std::to_string(static_cast<int>(type)));
        return;
    }
    const bool gold = type == CurrencyType::Gold;
    eng::SceneObject* target = gold ? goldTrans : jewelTrans;
    flight(node, gold ? goldTemplate : jewelTemplate, {}, target ? WorldToScreen(*target) : eng::Vec3{}, 300,
           0);
    SoundSys::Instance().PlaySoundByType(gold ? SoundType::GetGold : SoundType::GetJewel);
}

void UIEffectMgr::MainWindowGoldAnimation_Delete(EffectNode node, CurrencyType type) {
    const bool jewel = type != CurrencyType::Gold;
    eng::SceneObject* target = jewel ? jewelTrans : goldTrans;
    // The trash sits at the lower left of the screen.
    flight(node, jewel ? jewelTemplate : goldTemplate, {-285, 560, 0},
           target ? WorldToScreen(*target) : eng::Vec3{}, 150, 25);
    SoundSys::Instance().PlaySoundByType(SoundType::GetGold);
}

void UIEffectMgr::MainWindowKeyAnimation(EffectNode node, CurrencyType) {
    eng::SceneObject& key = keyGo(owner());
    key.transform().rotation = {};
    key.transform().scale = {0, 0, 0};
    eng::RectTransform& rt = eng::rectOf(key);
    rt.anchoredPosition = {0, 200};
    effectDic[node].push_back({&key, key.lifeToken()});
    const eng::Vec3 to = keyTrans ? WorldToScreen(*keyTrans) : eng::Vec3{};
    auto scale = std::make_shared<eng::Sequence>();
    scale->append(eng::tweenScale(key, {3, 3, 3}, 0.3f))
        .appendInterval(0.3f)
        .append(eng::tweenScale(key, {0, 0, 0}, 0.5f));
    auto move = std::make_shared<eng::Sequence>();
    move->append(eng::tweenAnchored(rt, {0, 50}, 0.3f))
        .appendInterval(0.3f)
        .append(eng::tweenAnchored(rt, {to.x, to.y}, 0.5f));
    move->appendCallback([] {
        if (MainWindow* mw = MainWindow::Instance()) mw->KeyContainerControl();
    });
    scale->bindTo(key.lifeToken());
    move->bindTo(key.lifeToken());
    key.setActive(true);
    world().tweens().add(scale);
    world().tweens().add(move);
}

void UIEffectMgr::DestroyEffect(EffectNode node) {
    auto it = effectDic.find(node);
    if (it == effectDic.end()) return;
    for (auto o = it->second.rbegin(); o != it->second.rend(); ++o)
        if (!o->life.expired()) o->object->destroy();
    it->second.clear();
}

void UIEffectMgr::CreateShowTipText(const std::string& textStr) { showTip(textStr, {}); }

void UIEffectMgr::CreateShowTipText(const std::string& textStr, const std::string& wayText) {
    showTip(textStr, wayText);
}

void UIEffectMgr::showTip(const std::string& textStr, const std::string& wayText) {
    // A second notice replaces the first at once: two would stack into unreadable ghosts.
    if (!notice_.life.expired()) notice_.object->destroy();
    eng::SceneObject& o = wayText.empty() ? tipTextTemplate(owner()) : notice(owner(), true);
    notice_ = {&o, o.lifeToken()};
    ++noticesShown_;
    o.transform().scale = {1, 1, 1};
    o.transform().rotation = {};
    if (auto* show = o.getInChildren<ShowTipText>()) {
        show->WriteTipText(textStr);
        if (show->wayText) show->wayText->text = wayText;
    }
    o.setActive(true);
}

void UIEffectMgr::ShowSaveFailure(const std::string& reason, const std::string& opened) {
    std::string text = opened;
    if (!reason.empty()) text += (text.empty() ? "" : " ") + ("Your progress can't be saved: " + reason);
    CreateShowTipText(text);
    // A reason can be long: smaller type keeps it on the screen, and the notice grows to the lines its
    // words take (bold type runs to about 0.6 of its size a character).
    auto* show = notice_.object->getInChildren<ShowTipText>();
    if (!show || !show->tipText) return;
    constexpr float kSize = 24, kLineWidth = 580;
    show->tipText->fontSize = kSize;
    const float lines = std::max(1.f, std::ceil(static_cast<float>(text.size()) * 0.6f * kSize / kLineWidth));
    const float height = std::max(kNoticeHeight, lines * kSize * 1.3f + 16);
    eng::rectOf(*notice_.object).sizeDelta.y = height;
    eng::rectOf(show->tipText->owner()).sizeDelta.y = height - 4;
}

void UIEffectMgr::CreateAirDropAwardHint(AirDropType type) {
    eng::SceneObject& o = airDropHintGo(owner());
    o.transform().rotation = {};
    if (auto* hint = o.getInChildren<AirDropAwardHint>()) hint->SetHintMessage(type);
    o.setActive(true);
}

}  // namespace vx
