#include "ui/gallery/skin_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/config/plane_merge_config.h"
#include "core/game_session.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/showcase/show_stand.h"
#include "services/advertise_mgr.h"
#include "ui/airfield/main_window.h"
#include "ui/gallery/page_scroller.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"

namespace vx {

namespace {

void setText(eng::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

}  // namespace

// ---- The stat bars ----

eng::Image* SkinDlgAnimation::bar(size_t i) const {
    const std::array<eng::Image*, 3> b{shootSpeedImg, firePowerImg, moveSpeedImg};
    return b[i];
}

eng::Text* SkinDlgAnimation::number(size_t i) const {
    const std::array<eng::Text*, 3> t{shootSpeedText, firePowerText, moveSpeedText};
    return t[i];
}

void SkinDlgAnimation::showNumber(size_t i, int value) {
    shown_[i] = value;
    setText(number(i), std::to_string(value));
}

void SkinDlgAnimation::CalculPercentAndShow(int index, const PlaneMergeConfig* config) {
    if (config) planeMergeConfig = config;
    curinfo = planeMergeConfig ? planeMergeConfig->GetPlaneMergeInfo(index + 1) : nullptr;
    if (!curinfo) {
        Debugger::LogError("the gallery has no plane row for page " + std::to_string(index));
        return;
    }
    setText(nameText, curinfo->name);
    const std::vector<int32_t> values = curinfo->PercentValues();
    for (size_t i = 0; i < 3; ++i) {
        const int value = i < values.size() ? std::clamp<int>(values[i], 0, 100) : 0;
        // A bar that has not reached its last target starts from where it is now.
        Run& b = bars_[i];
        b = {};
        if (eng::Image* img = bar(i)) {
            const float to = static_cast<float>(value) / 100.f;
            if (img->fillAmount != to && speed > 0)
                b = {img->fillAmount, to, 0, std::fabs(to - img->fillAmount) / speed, true};
        }
        Run& n = numbers_[i];
        n = {};
        if (shown_[i] != value)
            n = {static_cast<float>(shown_[i]), static_cast<float>(value), 0,
                 static_cast<float>(std::abs(value - shown_[i])) / 100.f, true};
    }
}

bool SkinDlgAnimation::running() const {
    for (size_t i = 0; i < 3; ++i)
        if (bars_[i].live || numbers_[i].live) return true;
    return false;
}

void SkinDlgAnimation::update() {
    const float dt = time().deltaTime();
    // Where a run stands after this frame: its value, and whether it has arrived.
    auto step = [this, dt](Run& r, float& value) {
        r.elapsed += dt;
        if (r.elapsed < kDelay) return false;
        // Frame times summed in floats fall a hair short of the end: a run that is within that arrives.
        const float run = r.elapsed - kDelay;
        const float t = run >= r.duration - 1e-4f ? 1.f : run / r.duration;
        value = t >= 1 ? r.to : r.from + (r.to - r.from) * eng::evaluate(curve, t);
        if (t >= 1) r.live = false;
        return true;
    };
    for (size_t i = 0; i < 3; ++i) {
        float v = 0;
        if (bars_[i].live && step(bars_[i], v))
            if (eng::Image* img = bar(i)) img->fillAmount = v;
        if (numbers_[i].live && step(numbers_[i], v)) showNumber(i, static_cast<int>(v));  // truncated
    }
}

// ---- The gallery ----

void SkinDlg::onEnable() {
    beginShow();
    if (!planeMergeConfig) planeMergeConfig = PlaneMergeMgr::Instance()._planeMergeConfig;
    if (scroller) pageSub_ = scroller->OnItemChangedEvent.subscribe([this](int page) { ItemChange(page); });
    if (!isCreate)
        createItems();
    else
        for (ScrollPlaneItem* item : items) item->ItemRefresh();
    subscribeVideo(EventCode::FreeTryHightPlane);
    videoLevel_ = 0;
    // The pager resets itself as it is enabled, after this dialog: the page is chosen once it has.
    startRoutine(openOnPlane());
}

void SkinDlg::onDisable() {
    pageSub_.reset();
    endShow();
}

eng::Routine SkinDlg::openOnPlane() {
    co_await eng::endOfFrame();
    if (!scroller) co_return;
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const bool offered = AdvertiseMgr::Instance().IsShowMaxLevelPlane();
    scroller->pageTo((offered ? planes.TryOutPlaneLevel() : planes.GetCurPlaneLevel()) - 1);
}

void SkinDlg::createItems() {
    isCreate = true;
    if (!content) return;
    const PlaneIconListConfig* icons = PlaneMergeMgr::Instance().planeIconListConfig;
    for (int i = 0; i < kItemCount; ++i) {
        eng::SceneObject* o = world().instantiate(levelItem, content);
        ScrollPlaneItem* item = o ? o->get<ScrollPlaneItem>() : nullptr;
        if (!item) {
            Debugger::LogError("the gallery page template \"" + levelItem + "\" makes no page");
            if (o) o->destroy();
            break;
        }
        o->setName("Item" + std::to_string(i));
        o->transform().scale = {1, 1, 1};
        o->transform().rotation = {};
        const bool spacer = i == 0 || i == ScrollPlaneItem::kSpacerLast;
        const std::string* icon = !spacer && icons ? icons->GetPlaneIcon(i) : nullptr;
        item->InitItem(i, icon ? *icon : std::string{});
        // A locked plane shows as its own dark silhouette.
        if (item->quesGo)
            if (eng::SceneObject* s = item->quesGo->find("Silhouette"))
                if (auto* img = s->get<eng::Image>()) img->sprite = icon ? *icon : std::string{};
        // The spacers only let the first and last planes reach the middle.
        if (eng::SceneObject* card = o->find("Card")) card->setActive(!spacer);
        o->setActive(true);
        if (spacer) Debugger::Log("item == " + std::to_string(i));
        items.push_back(item);
    }
    Debugger::Log("num == " + std::to_string(items.size()));
    eng::rectOf(*content).sizeDelta = {kItemCount * kItemWidth, eng::rectOf(*content).sizeDelta.y};
    if (scroller) scroller->ResetPos(kItemCount);
    placeItems();
}

void SkinDlg::placeItems() {
    // Each plane sits where the pager's position for its page brings the middle of the view; the spacers
    // sit a page beyond the first and the last plane.
    const size_t n = items.size();
    const std::vector<float>* pos = scroller ? &scroller->posList : nullptr;
    eng::SceneObject* view = scroller && scroller->rect ? &scroller->rect->owner() : nullptr;
    const float viewW = view ? eng::rectOf(*view).size().x : kItemWidth;
    const float range = kItemCount * kItemWidth - viewW;
    auto centreOf = [&](size_t i) {
        if (pos && i >= 1 && i <= pos->size()) return (*pos)[i - 1] * range + viewW / 2;
        return (static_cast<float>(i) + 0.5f) * kItemWidth;
    };
    for (size_t i = 0; i < n; ++i) {
        float x = centreOf(i);
        if (i == 0 && n > 1) x = centreOf(1) - kItemWidth;
        if (i + 1 == n && i > 0) x = centreOf(i - 1) + kItemWidth;
        eng::rectOf(items[i]->owner()).anchoredPosition = {x - kItemWidth / 2, 0};
    }
}

void SkinDlg::ItemChange(int index) {
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const int count = planes.GetPlaneNumber();
    // The right spacer is a page of the pager but holds no plane: back to the last plane.
    if (count > 0 && index >= count) {
        if (scroller) scroller->pageTo(count - 1);
        return;
    }
    const int level = index + 1;
    if (curItem) curItem->FadeOut();
    if (level >= 0 && level < static_cast<int>(items.size())) {
        curItem = items[static_cast<size_t>(level)];
        curItem->FadeIn();
    }
    curIndex = index;
    if (index < count) {
        if (const PlaneMergeInfo* row = planes.GetPlaneMergeInfo(level)) {
            setText(planeName, row->name);
            setText(planeLevel, "Lv." + std::to_string(row->level));
        }
        if (dlgAnimation) dlgAnimation->CalculPercentAndShow(index, planeMergeConfig);
    }
    const bool reached = level <= planes.GetMaxUnlockLevel();
    // The try-out level is capped at the top plane: once that is reached there is nothing to try.
    const bool tryOut =
        !reached && AdvertiseMgr::Instance().IsShowMaxLevelPlane() && level == planes.TryOutPlaneLevel();
    const bool current = level == planes.GetCurPlaneLevel();
    ui::setShown(btnEnterGo, reached && !current);
    ui::setShown(vedioBtnGo, tryOut && !current);
    ui::setShown(tryTagGo, tryOut && !current);
    ui::setShown(curTextGo, current);
    ui::setShown(lockGo, !reached && !tryOut && !current);
    setText(lockText, "Merge up to Lv." + std::to_string(level) + " to unlock");
    ui::setShown(leftArrow, index > 0);
    ui::setShown(rightArrow, index < count - 1);
}

void SkinDlg::update() {
    // On a computer the arrow keys page too, as the keys K and L of the pager do.
    eng::Input& in = input();
    if (in.keyDown(eng::Key::Left)) Btn_OnLeftClick();
    if (in.keyDown(eng::Key::Right)) Btn_OnRightClick();
}

void SkinDlg::Btn_OnLeftClick() {
    if (scroller && !_closing) scroller->HandleOnLeftClick();
}

void SkinDlg::Btn_OnRightClick() {
    if (scroller && !_closing && curIndex < PlaneMergeMgr::Instance().GetPlaneNumber() - 1)
        scroller->HandleOnRightClick();
}

void SkinDlg::flyPlane(int level) {
    if (ShowStand::Instance()) ShowStand::Instance()->ReplacePlaneMode(level, false);
    PlaneMergeMgr::Instance().SwitchPlane(level);
}

void SkinDlg::OnSelecedClick() {
    if (_closing) return;
    const int level = curIndex + 1;
    // Only a level reached can be chosen (the button shows for no other).
    if (level > PlaneMergeMgr::Instance().GetMaxUnlockLevel()) return;
    flyPlane(level);
    ClosDlg();
    if (auto* w = MainWindow::Instance()) w->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

void SkinDlg::Btn_OnFreePlaneTryClick() {
    // A tap while no video is ready asks again: nothing answers a request the network could not serve.
    if (_closing) return;
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    const int level = curIndex + 1;
    if (!AdvertiseMgr::Instance().IsShowMaxLevelPlane() || level != planes.TryOutPlaneLevel() ||
        level <= planes.GetMaxUnlockLevel())
        return;
    videoLevel_ = level;
    requestVideo(AdLocation::FreeTryHightPlane);
}

void SkinDlg::VedioCallBack(bool isSuccess) {
    // Only a video this dialog asked for, watched to the end, starts the try-out.
    const bool asked = _videoPending;
    _videoPending = false;
    if (!isSuccess || !asked || videoLevel_ < 1) return;
    AdvertiseMgr::Instance().StartTryOut([this, level = videoLevel_] { flyPlane(level); });
    videoLevel_ = 0;
    ClosDlg();
    if (auto* w = MainWindow::Instance()) {
        w->Refresh();  // the offer is used up: the main screen's try-out entry goes
        w->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
    }
}

void SkinDlg::ClosDlg() { Btn_OnCloseClick(); }

// ---- The look ----

using namespace look;  // NOLINT: the shared dialog look

namespace {

constexpr float kDlgW = 640, kDlgH = 720;
constexpr float kPagerTop = 178, kPagerW = 600, kPagerH = 290;
constexpr float kViewW = 720;  // the pager's positions put page p's plane in the middle of 720 units
constexpr float kCardW = 400, kCardH = 280;
constexpr float kStatsTop = 480, kStatsW = 580, kStatsH = 132;
constexpr float kButtonsTop = 664;  // the centre line of the select, video, current and lock rows

constexpr eng::Color kSilhouette{26, 36, 58, 235};
constexpr eng::Color kTrack = palette::rgb(0xE2CDA4);

constexpr float kSwipeReach = 1.5f;  // a swipe of about a fifth of a page turns it

// Hands a swipe to the strip, and its start and end to the pager.
class PagerDrag final : public eng::Behaviour,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler {
public:
    eng::ScrollView* view = nullptr;
    PageScroller* pager = nullptr;
    void onBeginDrag(eng::PointerEventData& e) override {
        if (view) view->onBeginDrag(e);
        if (pager) pager->OnBeginDrag();
    }
    void onDrag(eng::PointerEventData& e) override {
        if (view) view->onDrag(e);
    }
    void onEndDrag(eng::PointerEventData& e) override {
        if (view) view->onEndDrag(e);
        if (pager) pager->OnEndDrag();
    }
};

// One page: a card with the plane on a light halo, or its dark silhouette under a lock, and its power.
eng::SceneObject& buildPlanePage(eng::World& world, eng::SceneObject* parent) {
    eng::SceneObject& o = parent ? eng::uiElement(*parent, "Item") : world.create("Item");
    if (!parent) o.add<eng::RectTransform>();
    auto& rt = eng::rectOf(o);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0.5f};
    rt.sizeDelta = {SkinDlg::kItemWidth, kPagerH};
    // Pages out of focus stand back at half strength.
    o.add<eng::CanvasGroup>().alpha = 0.5f;
    ScrollPlaneItem& item = o.add<ScrollPlaneItem>();

    eng::Image& card = roundRect(o, "Card", kCard, 32, ui::centered(0, 0, kCardW, kCardH));
    eng::SceneObject& c = card.owner();
    roundRect(c, "Sky", palette::SkyLight.withAlpha(0.8f), 26, ui::at({0.5f, 0}, 0, 12, kCardW - 24, 204));
    eng::SceneObject& load = eng::uiElement(c, "Load");
    eng::rectOf(load).stretch();
    roundRect(load, "Halo", palette::White.withAlpha(0.6f), 90, ui::centered(0, -28, 180, 180));
    item.planeIcon = &picture(load, "Icon", "", ui::centered(0, -28, 200, 200));
    item.planeIcon->preserveAspect = true;
    item.loadGo = &load;

    eng::SceneObject& ques = eng::uiElement(c, "Ques");
    eng::rectOf(ques).stretch();
    roundRect(ques, "Veil", palette::Ink.withAlpha(0.22f), 26, ui::at({0.5f, 0}, 0, 12, kCardW - 24, 204));
    eng::Image& dark = picture(ques, "Silhouette", "", ui::centered(0, -28, 200, 200));
    dark.color = kSilhouette;
    dark.preserveAspect = true;
    roundRect(ques, "LockDisc", palette::White.withAlpha(0.9f), 44, ui::centered(0, -24, 88, 88));
    picture(ques, "Lock", "icon_lock", ui::centered(0, -26, 64, 64));
    ques.setActive(false);
    item.quesGo = &ques;

    // The plane's power: the sum of its three stats.
    eng::SceneObject& power = eng::uiElement(c, "Power");
    ui::place(power, ui::at({0.5f, 1}, 0, -14, 250, 44));
    ui::rect(power, kWell, 22).raycastTarget = false;
    panelText(power, "Caption", "POWER", 22, ui::at({0, 0.5f}, 22, 0, 110, 40), InkSoft, true);
    item.fireText =
        &panelText(power, "Value", "0", 28, ui::at({1, 0.5f}, -22, -1, 100, 40), palette::OrangeDark, true);
    item.fireText->hAlign = eng::HAlign::Right;
    return o;
}

// One stat: its name, a bar in its track, the number.
void statRow(eng::SceneObject& parent, const char* name, const char* caption, float y, eng::Color colour,
             eng::Image*& barOut, eng::Text*& numberOut) {
    eng::SceneObject& row = eng::uiElement(parent, name);
    ui::place(row, ui::at({0.5f, 0}, 0, y, kStatsW - 20, 38));
    eng::Text& label =
        panelText(row, "Caption", caption, 24, ui::at({0, 0.5f}, 14, 0, 150, 38), InkSoft, true);
    label.hAlign = eng::HAlign::Left;
    roundRect(row, "Track", kTrack, 10, ui::at({0, 0.5f}, 170, 0, 300, 20));
    barOut = &roundRect(row, "Bar", colour, 10, ui::at({0, 0.5f}, 170, 0, 300, 20));
    barOut->fillAmount = 0;
    numberOut = &panelText(row, "Number", "0", 28, ui::at({1, 0.5f}, -10, -1, 70, 38), Ink, true);
    numberOut->hAlign = eng::HAlign::Right;
}

// The foot: select, or the try-out for a video, or the mark of the plane flown, or what unlocks it.
void buildFoot(eng::SceneObject& panel, SkinDlg& dlg) {
    SkinDlg* self = &dlg;
    eng::SceneObject* p = &panel;
    const float footY = kButtonsTop - kDlgH / 2;
    dlg.btnEnterGo =
        &ui::button(*p, "SelectButton", "button_green", "Select", ui::centered(0, footY, 300, 88), [self] {
             self->OnSelecedClick();
         }).owner();
    dlg.vedioBtnGo = iconButton(*p, "VideoButton", "button_orange", "icon_video", "Fly it once",
                                ui::centered(0, footY, 340, 88), [self] { self->Btn_OnFreePlaneTryClick(); })
                         .owner()
                         .parent();
    // The try-out level wears the main screen's TRY tag on its card.
    eng::SceneObject& tag =
        ui::pill(*p, "TryTag", ui::at({0.5f, 0}, 150, kPagerTop - 6, 96, 36), palette::Purple);
    ui::labelChild(tag, "Text", "TRY", 22, ui::centered(0, 0, 96, 36), palette::White, true).outline =
        palette::PurpleDark;
    dlg.tryTagGo = &tag;
    eng::SceneObject& current =
        ui::pill(*p, "CurrentMark", ui::centered(0, footY, 300, 64), palette::GreenDark);
    ui::labelChild(current, "Text", "\u2713 Flying now", 30, ui::centered(0, -1, 300, 64), palette::White,
                   true);
    dlg.curTextGo = &current;
    eng::SceneObject& lock = eng::uiElement(*p, "LockNote");
    ui::place(lock, ui::centered(0, footY, 560, 64));
    picture(lock, "Icon", "icon_lock", ui::at({0, 0.5f}, 30, 0, 50, 50));
    dlg.lockText = &panelText(lock, "Text", "", 26, ui::at({0, 0.5f}, 90, -1, 450, 60), InkSoft, true);
    dlg.lockGo = &lock;
}

}  // namespace

eng::SceneObject& buildSkinDlg(eng::SceneObject& uiRoot) {
    eng::World& world = uiRoot.world();
    if (!world.hasTemplate(SkinDlg::kItemTemplate)) world.addTemplate(SkinDlg::kItemTemplate, buildPlanePage);
    eng::SceneObject* p = nullptr;
    SkinDlg& dlg = dialogShell<SkinDlg>(uiRoot, "SkinDlg", UIDlgId::SkinDlg, kDlgW, kDlgH, "Hangar",
                                        palette::Blue, palette::BlueDark, p);
    SkinDlg* self = &dlg;

    eng::SceneObject& levelPill =
        ui::pill(*p, "PlaneLevel", ui::at({0.5f, 0}, 0, 80, 130, 40), palette::Blue);
    dlg.planeLevel =
        &ui::labelChild(levelPill, "Text", "Lv.1", 26, ui::centered(0, -1, 130, 40), palette::White, true);
    dlg.planeLevel->outline = palette::BlueDark;
    dlg.planeName = &panelText(*p, "PlaneName", "", 42, ui::at({0.5f, 0}, 0, 122, kDlgW - 80, 52), Ink, true);

    // The pager: a strip as wide as the canvas, seen through the panel's width, that a swipe drags and
    // that snaps to the nearest page.
    eng::SceneObject& pager = eng::uiElement(*p, "Pager");
    ui::place(pager, ui::at({0.5f, 0}, 0, kPagerTop, kPagerW, kPagerH));
    pager.add<eng::RectMask>();
    eng::SceneObject& view = eng::uiElement(pager, "View");
    ui::place(view, ui::centered(0, 0, kViewW, kPagerH));
    ui::rect(view, eng::Color{255, 255, 255, 0});  // clear, yet it takes the swipe
    eng::SceneObject& strip = eng::uiElement(view, "Content");
    auto& srt = eng::rectOf(strip);
    srt.anchorMin = srt.anchorMax = srt.pivot = {0, 0.5f};
    srt.sizeDelta = {SkinDlg::kItemCount * SkinDlg::kItemWidth, kPagerH};
    dlg.content = &strip;
    // The swipe reaches the pager first, which hands it on to the strip and snaps at its end.
    PagerDrag& drag = view.add<PagerDrag>();
    eng::ScrollView& sv = view.add<eng::ScrollView>();
    sv.content = &strip;
    sv.decelerationRate = 0;  // no glide after the finger lifts: the pager snaps instead
    PageScroller& pages = view.add<PageScroller>();
    pages.rect = &sv;
    pages.sensitivity = kSwipeReach;
    drag.view = &sv;
    drag.pager = &pages;
    dlg.scroller = &pages;

    // The arrows page for a mouse; the keys K and L do the same.
    auto arrow = [&](const char* name, const char* glyph, float x, eng::Vec2 anchor,
                     void (SkinDlg::*click)()) {
        eng::Button& b =
            ui::button(*p, name, "button_blue", glyph, ui::at(anchor, x, kPagerTop + 110, 70, 70),
                       [self, click] { (self->*click)(); });
        return &b.owner();
    };
    dlg.leftArrow = arrow("LeftButton", "\u25C0", 10, {0, 0}, &SkinDlg::Btn_OnLeftClick);
    dlg.rightArrow = arrow("RightButton", "\u25B6", -10, {1, 0}, &SkinDlg::Btn_OnRightClick);

    // The stats, in a well under the pager.
    eng::Image& well = roundRect(*p, "Stats", kWell, 24, ui::at({0.5f, 0}, 0, kStatsTop, kStatsW, kStatsH));
    dlg.infoGo = &well.owner();
    SkinDlgAnimation& anim = well.owner().add<SkinDlgAnimation>();
    statRow(well.owner(), "ShootSpeed", "Fire rate", 6, palette::Orange, anim.shootSpeedImg,
            anim.shootSpeedText);
    statRow(well.owner(), "FirePower", "Firepower", 47, palette::Red, anim.firePowerImg, anim.firePowerText);
    statRow(well.owner(), "MoveSpeed", "Speed", 88, palette::Blue, anim.moveSpeedImg, anim.moveSpeedText);
    dlg.dlgAnimation = &anim;

    buildFoot(*p, dlg);
    for (eng::SceneObject* o : {dlg.btnEnterGo, dlg.vedioBtnGo, dlg.tryTagGo, dlg.curTextGo, dlg.lockGo})
        o->setActive(false);
    return dlg.owner();
}

}  // namespace vx
