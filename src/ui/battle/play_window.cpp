#include "ui/battle/play_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "battle/spawner.h"
#include "core/battle_notices.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/merge_mgr.h"
#include "presentation/art/palette.h"
#include "progression/stage_rewards.h"
#include "services/ads_manager.h"
#include "services/statistics.h"
#include "ui/battle/buff_show.h"
#include "ui/battle/weapon_hint.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

// What the bar shows, in words: a bar with any gold in it never reads "0%".
std::string percent(float fill) {
    int p = static_cast<int>(fill * 100 + 1e-4f);
    if (fill > 0 && p == 0) p = 1;
    return std::to_string(p) + "%";
}

}  // namespace

void PlayWindow::onEnable() {
    ui::setShown(pauseGo, true);
    ui::setShown(warningGo, false);
    MergeMgr::Instance().ResetPlayTime();
    resetBar();
    clearHints();
    for (BuffeShow* b : _buffList) ui::setShown(&b->owner(), false);
    BattleNotices& n = BattleNotices::Instance();
    startSub_ = n.battleStarted.subscribe([this] { resetBar(); });
    fingerSub_ = n.fingerDown.subscribe([this](bool down) { SetPause(!down); });
    progressSub_ = n.progress.subscribe([this](int share) { BarFillRefresh(share); });
    warningSub_ = n.bossWarning.subscribe([this](bool on) { ui::setShown(warningGo, on); });
    overSub_ = n.gameOver.subscribe([this] { OnGameOver(); });
    // Revived with the finger lifted: the battle crawls until the next press, as after any lift.
    revivedSub_ = n.revived.subscribe([this] { SetPause(true); });
    passSub_ = n.levelPassed.subscribe([this] {
        // The counter has already moved on: the milestones are those of the stage just cleared.
        AdsManager::Instance().OnLevelPass(SceneManager::Instance().CurLevel() - 1);
        // The bar full, and no call to touch while the craft flies out.
        SetPausePanel(true);
        ui::setShown(pauseGo, false);
    });
    flyOutSub_ = n.flyOutDone.subscribe([] {
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(UIDlgId::SuccessDlg);
    });
    hintSub_ = n.weaponHint.subscribe([this](int type, int side) {
        WeaponAnimation(static_cast<BuffType>(type), static_cast<BuffShowType>(side));
    });
}

void PlayWindow::onDisable() {
    startSub_.reset();
    fingerSub_.reset();
    progressSub_.reset();
    warningSub_.reset();
    overSub_.reset();
    revivedSub_.reset();
    passSub_.reset();
    flyOutSub_.reset();
    hintSub_.reset();
    // The hint routine stops with the window; its banner goes at the next opening.
    hintRunning_ = false;
}

void PlayWindow::resetBar() {
    curEnemyNumber = 0;
    const Spawner* s = Spawner::Instance();
    totalEnemyNumber = s ? s->EnemyTotalNum() : 0;
    Refresh();
    fillFrom_ = fillTo_ = 0;
    fillT_ = 1;
    passed_ = false;
    setFill(0);
    if (fillText) fillText->text = "0%";
}

void PlayWindow::update() {
    // A revive paid by a video goes on only once the video has closed: under it nobody could fly, and the
    // revive's moments of invincibility would run out unseen.
    const bool adUp = AdsManager::Instance().rewardedOnScreen();
    if (adUp && !heldForAd_)
        heldForAd_ = HoldBattle();
    else if (!adUp && heldForAd_) {
        heldForAd_ = false;
        ResumeBattle();
    }
    const float dt = time().deltaTime();
    // The board credits free boxes for the time spent here.
    MergeMgr::Instance().AddGameTimer(dt);
    if (fillT_ < 1 && fillImage) {
        fillT_ = std::min(1.f, fillT_ + dt / kFillTweenSeconds);
        setFill(fillFrom_ + (fillTo_ - fillFrom_) * fillT_);
    }
}

void PlayWindow::Refresh() {
    const int level = SceneManager::Instance().CurLevel();
    if (leftText) {
        leftText->text = std::to_string(level - 1);
        if (eng::SceneObject* holder = leftText->owner().parent()) ui::setShown(holder, level > 1);
    }
    if (centerText) centerText->text = std::to_string(level);
    if (RightText) RightText->text = std::to_string(level + 1);
    if (newLevelText) newLevelText->text = "Stage " + std::to_string(level);
}

void PlayWindow::BarFillRefresh(int reduceNum) {
    curEnemyNumber += reduceNum;
    const Spawner* s = Spawner::Instance();
    if (s) totalEnemyNumber = s->EnemyTotalNum();
    const float share = totalEnemyNumber > 0
                            ? static_cast<float>(curEnemyNumber) / static_cast<float>(totalEnemyNumber)
                            : 0.f;
    // A stage passed shows its full bar: viruses still breaking during the fly-out do not move it back.
    if (passed_) return;
    fillFrom_ = fillAmount();
    fillTo_ = std::clamp(share, 0.f, kMaxFillBeforePass);  // full only once the stage is passed
    fillT_ = 0;
}

void PlayWindow::SetPause(bool isPause) {
    if (SceneManager::Instance().isPlaying) ui::setShown(pauseGo, isPause);
}

void PlayWindow::SetPausePanel(bool flag) {
    ui::setShown(pauseGo, flag);
    if (flag) FireFinish();
}

void PlayWindow::FireFinish() {
    passed_ = true;
    fillT_ = 1;
    fillFrom_ = fillTo_ = 1;
    setFill(1);
    if (fillText) fillText->text = "100%";
}

void PlayWindow::setFill(float f) {
    if (!fillImage) return;
    fillImage->fillAmount = f;
    // The label follows the bar as it eases, so the two never disagree.
    if (fillText) fillText->text = percent(f);
    // The bar's rounded ends would show as a gold sliver at 0 %.
    ui::setShown(&fillImage->owner(), f > 0);
}

float PlayWindow::fillAmount() const { return fillImage ? fillImage->fillAmount : 0.f; }

void PlayWindow::WeaponAnimation(BuffType buffType, BuffShowType showType) {
    const int t = static_cast<int>(buffType);
    if (t < static_cast<int>(BuffType::PowerShell) || t > static_cast<int>(BuffType::AddFireSpeed)) {
        Debugger::LogError("No weapon hint for buff " + std::to_string(t));
        return;
    }
    if (weaponHintGo) {
        eng::SceneObject& hint = weaponHintGo(owner());
        buffHintList.push_back({buffType, &hint, hint.lifeToken()});
        if (!hintRunning_) startNextHint();
    }
    for (BuffeShow* b : _buffList) {
        BuffShowInfo& info = b->_info;
        if (info.showType != showType) continue;
        if (showType == BuffShowType::Normal && info.buffType != buffType) continue;
        if (showType != BuffShowType::Normal) info.buffType = buffType;
        // Off and on again: the icon starts over with its new buff.
        b->owner().setActive(false);
        b->owner().setActive(true);
    }
}

void PlayWindow::clearHints() {
    if (hintRunning_) stopRoutine(hintRoutine_);
    hintRunning_ = false;
    for (BuffListInfo& e : buffHintList)
        if (!e.life.expired()) e.obj->destroy();
    buffHintList.clear();
}

void PlayWindow::startNextHint() {
    hintRunning_ = false;
    while (!buffHintList.empty() && buffHintList.front().life.expired())
        buffHintList.erase(buffHintList.begin());
    if (buffHintList.empty()) return;
    hintRunning_ = true;
    hintRoutine_ = startRoutine(WeaponHintAni(buffHintList.front()));
}

eng::Routine PlayWindow::WeaponHintAni(BuffListInfo entry) {
    eng::SceneObject& hint = *entry.obj;
    eng::RectTransform& rt = eng::rectOf(hint);
    auto* group = hint.get<eng::CanvasGroup>();
    rt.anchoredPosition = {kHintStartX, 0};
    if (group) group->alpha = 0;
    hint.transform().scale = {1, 1, 1};
    hint.setActive(true);
    if (auto* items = hint.get<WeaponHint>()) items->HintAnimationByType(entry._btType);
    // The slide: each frame a growing share of the way left (at most a fifth), so it rushes in and settles.
    for (float t = 0;;) {
        co_await eng::nextFrame();
        if (entry.life.expired()) co_return;
        t = std::min(t + time().deltaTime(), 0.2f);
        rt.anchoredPosition.x += (0 - rt.anchoredPosition.x) * t;
        if (group) group->alpha += (1 - group->alpha) * t;
        if (std::abs(rt.anchoredPosition.x) < 0.1f && (!group || std::abs(1 - group->alpha) < 0.02f)) break;
    }
    rt.anchoredPosition = {0, 0};
    if (group) group->alpha = 1;
    co_await eng::seconds(0.2);
    if (!entry.life.expired()) tweens().add(eng::tweenScale(hint, {0, 0, 1}, 0.2f));
    co_await eng::seconds(0.3);
    if (!entry.life.expired()) {
        hint.setActive(false);
        hint.destroy();
    }
    std::erase_if(buffHintList, [&](const BuffListInfo& e) { return e.obj == entry.obj; });
    startNextHint();
}

void PlayWindow::OnGameOver() {
    const SceneControl* c = SceneControl::Instance();
    if (UIMgr* ui = UIMgr::Instance())
        ui->ShowDlg(c && c->reviveOffered() ? UIDlgId::ReviveDlg : UIDlgId::DefeateDlg);
}

void PlayWindow::StartBattle(eng::SceneObject& window) {
    if (PlayWindow* w = window.get<PlayWindow>()) {
        // The field is built for the first battle, not at start-up.
        if (w->buildBattleField) std::exchange(w->buildBattleField, nullptr)();
        if (w->battleField) w->battleField->setActive(true);
    }
    SceneManager::Instance().StartPlayerGame();
}

void PlayWindow::GoBackHomeWindow() {
    if (SceneControl* c = SceneControl::Instance()) c->GoBackHomeWindow();
    SceneManager::Instance().ClearDynamicData();
    if (UIMgr* ui = UIMgr::Instance()) ui->ChangeWindow(UIWindowID::Main);
    if (PlayWindow* w = Instance(); w && w->battleField) w->battleField->setActive(false);
}

bool PlayWindow::Shown() {
    UIMgr* ui = UIMgr::Instance();
    return ui && ui->JudgeWindowActive(UIWindowID::Playing);
}

namespace {

bool fighting() {
    const SceneControl* c = SceneControl::Instance();
    return c && c->phase() == SceneControl::Phase::Playing && PlayWindow::Shown();
}

}  // namespace

bool PlayWindow::HoldBattle() {
    SceneManager& m = SceneManager::Instance();
    if (!fighting() || !m.isPlaying) return false;
    m.isPlaying = false;
    return true;
}

void PlayWindow::ResumeBattle() {
    if (fighting()) SceneManager::Instance().isPlaying = true;
}

void PlayWindow::LeaveBattle() {
    if (!fighting()) return;
    Debugger::Log("Leave the battle");
    StageRewards::Leave(GoBackHomeWindow);
    StatisticsData::SendData(StatisticsID::EndFighting);
}

// ---- The look: big outlined labels over the field, in the airfield's colours ----

namespace {

constexpr eng::Color kPlate{18, 34, 74, 210};

eng::Text& stageBubble(eng::SceneObject& parent, const std::string& name, float x, float size,
                       eng::Color fill) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    ui::place(o, ui::at({0.5f, 0.5f}, x, 0, size, size));
    ui::rect(o, fill, size / 2).raycastTarget = false;
    return ui::labelChild(o, "Text", "", size * 0.5f, ui::centered(0, -2, size, size), palette::White, true);
}

}  // namespace

eng::SceneObject& buildPlayWindow(eng::SceneObject& uiRoot) {
    eng::SceneObject& w = eng::uiElement(uiRoot, "PlayWindow");
    eng::rectOf(w).stretch();
    w.setActive(false);
    PlayWindow& pw = w.add<PlayWindow>();

    // One slim row at the very top, on a dim band: viruses come in from above the field and pass under
    // it, their points shown only below it, so the stage, its neighbours and the bar read over them.
    eng::SceneObject& band = eng::uiElement(w, "TopBand");
    ui::place(band, ui::at({0, 0}, 0, 0, 720, 76));
    ui::rect(band, eng::Color{18, 34, 74, 150}).raycastTarget = false;
    pw.newLevelText = &ui::labelChild(w, "NewLevelText", "Stage 1", 28, ui::at({0, 0}, 10, 14, 160, 44),
                                      palette::White, true);
    eng::SceneObject& row = eng::uiElement(w, "StageRow");
    ui::place(row, ui::at({0, 0}, 170, 6, 210, 60));
    eng::SceneObject& track = eng::uiElement(row, "Track");
    ui::place(track, ui::centered(0, 0, 150, 8));
    ui::rect(track, kPlate, 4).raycastTarget = false;
    pw.leftText = &stageBubble(row, "Left", -76, 40, palette::SteelDark);
    pw.centerText = &stageBubble(row, "Center", 0, 58, palette::Orange);
    pw.RightText = &stageBubble(row, "Right", 76, 40, palette::SteelDark);

    // The progress bar of destroyed viruses, at the row's right.
    eng::SceneObject& bar = ui::pill(w, "ProgressBar", ui::at({1, 0}, -16, 22, 310, 28), kPlate);
    eng::SceneObject& fill = eng::uiElement(bar, "Fill");
    eng::rectOf(fill).stretch(4);
    pw.fillImage = &ui::rect(fill, palette::Gold, 10);
    pw.fillImage->raycastTarget = false;
    pw.fillImage->fillAmount = 0;
    fill.setActive(false);  // an empty bar shows no sliver of gold
    pw.fillText =
        &ui::labelChild(bar, "FillText", "0%", 22, ui::centered(0, -1, 200, 28), palette::White, true);

    // Shown while the finger is lifted: the battle crawls until the next touch.
    eng::SceneObject& pause = eng::uiElement(w, "Pause");
    ui::place(pause, ui::at({0.5f, 1}, 0, -330, 560, 130));
    ui::rect(pause, kPlate, 40).raycastTarget = false;
    ui::labelChild(pause, "Text", "Touch to fight", 52, ui::centered(0, -4, 540, 110), palette::GoldLight,
                   true);
    pw.pauseGo = &pause;

    // The boss wave is coming.
    eng::SceneObject& warning = eng::uiElement(w, "Warning");
    ui::place(warning, ui::centered(0, -120, 720, 150));
    ui::rect(warning, palette::rgb(0xC8283C).withAlpha(0.85f)).raycastTarget = false;
    ui::labelChild(warning, "Text", "WARNING! BOSS INCOMING", 48, ui::centered(0, -4, 700, 120),
                   palette::White, true);
    warning.setActive(false);
    pw.warningGo = &warning;

    // The running buffs' icons down the field's sides, outside the craft's reach of the field: each wing
    // weapon on its own side, the power buffs under them.
    constexpr float kIconY = 640, kIconGap = 100, kLeftX = 52, kRightX = 720 - 52;
    pw._buffList = {
        &buildBuffIcon(w, "BuffLeft", {BuffShowType::Left, BuffType::None}, kLeftX, kIconY),
        &buildBuffIcon(w, "BuffRight", {BuffShowType::Right, BuffType::None}, kRightX, kIconY),
        &buildBuffIcon(w, "BuffFirePower", {BuffShowType::Normal, BuffType::AddFirePower}, kLeftX,
                       kIconY + kIconGap),
        &buildBuffIcon(w, "BuffFireSpeed", {BuffShowType::Normal, BuffType::AddFireSpeed}, kRightX,
                       kIconY + kIconGap),
    };
    pw.weaponHintGo = buildWeaponHint;
    return w;
}

}  // namespace vx
