#include "ui/battle/success_dlg.h"

#include <algorithm>
#include <functional>
#include <string>

#include "battle/scene_manager.h"
#include "core/common.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "presentation/sound_sys.h"
#include "progression/stage_rewards.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/statistics.h"
#include "ui/airfield/main_window.h"
#include "ui/battle/play_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

// A card's words at `k` of full strength, with their outline (`outline` at full strength).
void showWords(eng::Text& t, float k, eng::Color outline) {
    t.color.a = static_cast<uint8_t>(255 * k + 0.5f);
    t.outline = outline.withAlpha(k);
}

}  // namespace

void SuccessDlg::onEnable() {
    beginShow();
    curLevel = SceneManager::Instance().CurLevel() - 1;
    isBossLevel = StageRewards::IsBossStage(curLevel);
    typeHashSet.clear();
    awardNum = static_cast<int>(StageRewards::BossJewels(curLevel));
    if (levelText) levelText->text = std::to_string(curLevel);
    if (awardText) awardText->text = "x" + std::to_string(awardNum);
    if (keyText) keyText->text = "x1";
    ui::setShown(bossAwardGo, isBossLevel);
    ui::setShown(bossVedioGo, isBossLevel);
    ui::setShown(normalAwardGo, !isBossLevel);
    ui::setShown(normalVedioGo, !isBossLevel);
    // Opening every card belongs to the pick, which a boss stage has not.
    ui::setShown(openAllGo, !isBossLevel);
    SetRetunButtonActive(isBossLevel);
    if (isBossLevel) {
        typeHashSet.insert(CurrencyType::Jewel);
        typeHashSet.insert(CurrencyType::BoxKey);
    } else {
        // A fresh pick: every card face down.
        const std::vector<CardInfo> prizes = StageRewards::DealCards(curLevel);
        isSelect = false;
        _openAllAsked = _openAllPending = false;
        stopTurns();
        for (size_t i = 0; i < cards.size(); ++i) {
            PickCard& c = cards[i];
            c.prize = i < prizes.size() ? prizes[i] : CardInfo{};
            resetCard(c);
        }
        _openAllSub = ScopedEvent<EventCode, bool>(
            AdControl::Instance().eventDic(), EventCode::OpenAllCard,
            AdControl::EventBus::CallbackType([this](bool ok) { OpenAllCallBack(ok); }));
    }
    subscribeVideo(EventCode::SuccessReceiveMore);
    StatisticsData::SendData(StatisticsID::CurMaxLevel, SceneManager::Instance().CurLevel());
    AdvertiseMgr::Instance().ResetDefeateCount();
}

void SuccessDlg::onDisable() {
    // A turn cut short by the way home ends here; the next pick starts every card face down again.
    stopTurns();
    _openAllSub.reset();
    endShow();
}

void SuccessDlg::lateUpdate() {
    // Words cannot narrow with a turning side: they fade out towards its edge instead.
    if (_turns.empty()) return;
    auto fade = [](eng::Text* t, const eng::SceneObject* side, eng::Color outline) {
        if (t && side)
            showWords(*t, std::clamp((side->transform().scale.x - 0.35f) / 0.4f, 0.f, 1.f), outline);
    };
    for (PickCard& c : cards) {
        fade(c.mark, c.back, c.markOutline);
        fade(c.amount, c.face, look::kNoOutline);
    }
}

void SuccessDlg::SetRetunButtonActive(bool on) {
    ui::setShown(returnGo, on);
    ui::setShown(closeGo, on);
}

void SuccessDlg::HideVedioButton() { ui::setShown(normalVedioGo, false); }

void SuccessDlg::flyToCounters() {
    UIEffectMgr* fx = UIEffectMgr::Instance();
    if (!fx) return;
    for (CurrencyType t : typeHashSet) {
        if (t == CurrencyType::BoxKey)
            fx->MainWindowKeyAnimation(EffectNode::MainWindow, t);
        else
            fx->MainWindowGoldAnimation(EffectNode::MainWindow, t);
    }
}

void SuccessDlg::afterCollect() {
    flyToCounters();
    if (SceneManager::Instance().CurLevel() > 5)
        if (MainWindow* mw = MainWindow::Instance())
            mw->JudgeGuideStageCondition(GuideStageType::LuckyTurnTable);
    EarningDlgBase::Btn_OnCloseClick();
}

void SuccessDlg::Btn_OnGetAwardClick() {
    if (_closing || (returnGo && !returnGo->activeSelf())) return;
    Debugger::Log("领取奖励......");
    StageRewards::CollectWin(curLevel, 1, PlayWindow::GoBackHomeWindow);
    afterCollect();
    StatisticsData::SendData(StatisticsID::EndFighting);
    AdsManager::Instance().ShowInterstitialAfterStage(curLevel);
}

void SuccessDlg::Btn_OnVedioClick() {
    if (_closing || _videoPending) return;
    requestVideo(AdLocation::SuccessReceiveMore);
    StatisticsData::SendData(StatisticsID::EndFighting);
}

void SuccessDlg::VedioCallBack(bool isSuccess) {
    // Three times the jewels only for a video watched to the end, and once.
    if (!isSuccess || !_videoPending || _closing) {
        _videoPending = false;
        return;
    }
    _videoPending = false;
    Debugger::Log("3倍领取......");
    StageRewards::CollectWin(curLevel, StageRewards::kVideoMultiple, PlayWindow::GoBackHomeWindow);
    typeHashSet.insert(CurrencyType::Jewel);
    typeHashSet.insert(CurrencyType::BoxKey);
    afterCollect();
}

void SuccessDlg::stopTurns() {
    for (eng::TweenPtr& t : _turns)
        if (t) t->kill();
    _turns.clear();
}

void SuccessDlg::resetCard(PickCard& card) {
    card.isOpen = false;
    for (eng::SceneObject* side : {card.back, card.face, card.glow})
        if (side) {
            side->transform().rotation = {0, 0, 0};
            side->transform().scale = {1, 1, 1};
        }
    ui::setShown(card.back, true);
    ui::setShown(card.face, false);
    ui::setShown(card.glow, false);
    if (card.mark) showWords(*card.mark, 1, card.markOutline);
    if (card.amount) showWords(*card.amount, 1, look::kNoOutline);
    if (card.icon) card.icon->sprite = ui::currencyIcon(card.prize.currencyType);
    if (card.amount) card.amount->text = "x" + Common::ConvertIntToString(card.prize.number);
}

void SuccessDlg::playTurn(PickCard& card) {
    if (!card.back || !card.face) {
        ui::setShown(card.back, false);
        ui::setShown(card.face, true);
        return;
    }
    eng::SceneObject* back = card.back;
    eng::SceneObject* face = card.face;
    eng::SceneObject* glow = card.glow;
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(*back, {0.8f, 0.8f, 1}, kPopDown))
        .append(eng::tweenScale(*back, {1, 1, 1}, kPopUp))
        .append(ui::tweenTurn(*back, -90, kTurnAway))
        .appendCallback([back, face, glow] {
            // At the edge the back gives way to the face, turned the same way.
            face->transform().rotation = {0, -90, 0};
            face->transform().scale = {0, 1, 1};
            back->setActive(false);
            face->setActive(true);
            if (glow) {
                glow->transform().scale = {0.6f, 0.6f, 1};
                glow->setActive(true);
            }
            SoundSys::Instance().PlaySoundByType(SoundType::DrawCard);
        })
        .append(ui::tweenTurn(*face, 0, kTurnIn));
    if (glow) seq->join(eng::tweenScale(*glow, {1, 1, 1}, kTurnIn));
    seq->bindTo(owner().lifeToken());
    _turns.push_back(world().tweens().add(seq));
}

void SuccessDlg::turn(PickCard& card) {
    card.isOpen = true;
    isSelect = true;
    playTurn(card);
    SetRetunButtonActive(true);
    AddParticleToHashSet(card.prize.currencyType);
}

void SuccessDlg::Btn_OnCardClick(int index) {
    if (_closing || isBossLevel || isSelect || index < 0 || index >= static_cast<int>(cards.size())) return;
    PickCard& card = cards[static_cast<size_t>(index)];
    if (card.isOpen) return;
    StageRewards::PayCards({card.prize});
    turn(card);
}

void SuccessDlg::Btn_OnOpenAllCardClick() {
    if (_closing || isBossLevel || _openAllAsked) return;
    _openAllAsked = _openAllPending = true;
    AdControl::Instance().ShowAd(AdLocation::OpenAllCard);
    if (_openAllPending && isActiveAndEnabled())
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip, nullptr);
}

void SuccessDlg::OpenAllCallBack(bool isSuccess) {
    if (!_openAllPending) return;
    _openAllPending = false;
    if (!isSuccess) {
        _openAllAsked = false;  // may be tried again
        return;
    }
    std::vector<CardInfo> shut;
    for (const PickCard& c : cards)
        if (!c.isOpen) shut.push_back(c.prize);
    StageRewards::PayCards(shut);
    for (PickCard& c : cards)
        if (!c.isOpen) turn(c);
    ui::setShown(openAllGo, false);
    HideVedioButton();
}

using namespace look;  // NOLINT: the shared dialog look

SuccessDlg& buildSuccessDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    SuccessDlg& dlg = dialogShell<SuccessDlg>(parent, "SuccessDlg", UIDlgId::SuccessDlg, 640, 760,
                                              "Stage Clear!", palette::Orange, palette::OrangeDark, p);
    SuccessDlg* self = &dlg;
    dlg.closeGo = p->find("CloseButton");
    panelText(*p, "StageCaption", "Stage", 30, ui::centered(-50, -270, 140, 44), InkSoft);
    dlg.levelText = &panelText(*p, "LevelText", "1", 44, ui::centered(60, -272, 120, 56), Ink, true);

    // Every fifth stage: jewels and a key.
    eng::SceneObject& boss = eng::uiElement(*p, "BossAward");
    ui::place(boss, ui::centered(0, -60, 560, 260));
    roundRect(boss, "Well", kWell, 36, ui::centered(0, 0, 540, 240));
    picture(boss, "JewelIcon", "gem", ui::centered(-130, -30, 120, 120));
    dlg.awardText =
        &panelText(boss, "AwardText", "x0", 44, ui::centered(-130, 70, 200, 60), palette::GemDeep, true);
    picture(boss, "KeyIcon", "key", ui::centered(130, -30, 120, 120));
    dlg.keyText =
        &panelText(boss, "KeyText", "x1", 44, ui::centered(130, 70, 200, 60), palette::KeyDark, true);
    dlg.bossAwardGo = &boss;

    // The other stages: pick one card.
    eng::SceneObject& normal = eng::uiElement(*p, "NormalAward");
    ui::place(normal, ui::centered(0, -60, 600, 300));
    panelText(normal, "Hint", "Pick a card!", 30, ui::centered(0, -130, 500, 44), Ink, true);
    for (int i = 0; i < 3; ++i) {
        PickCard& c = dlg.cards[static_cast<size_t>(i)];
        const float x = -190.f + 190.f * static_cast<float>(i);
        eng::Button& b = ui::button(normal, "Card" + std::to_string(i), "", "", ui::centered(x, 20, 170, 220),
                                    [self, i] { self->Btn_OnCardClick(i); });
        // The card's own body only takes the press: its sides are what turn, and its edge shows nothing.
        b.owner().get<eng::Image>()->color = eng::Color{255, 255, 255, 0};
        eng::SceneObject& glow = eng::uiElement(b.owner(), "Glow");
        ui::place(glow, ui::centered(0, 0, 210, 260));
        ui::rect(glow, palette::GoldLight.withAlpha(0.75f), 40).raycastTarget = false;
        glow.setActive(false);
        c.glow = &glow;
        eng::SceneObject& back = eng::uiElement(b.owner(), "Back");
        eng::rectOf(back).stretch();
        ui::rect(back, palette::Blue, 24).raycastTarget = false;
        c.mark = &ui::labelChild(back, "Mark", "?", 96, ui::centered(0, -4, 160, 160), palette::White, true);
        c.markOutline = c.mark->outline;
        eng::SceneObject& face = eng::uiElement(b.owner(), "Face");
        eng::rectOf(face).stretch();
        ui::rect(face, kCard, 24).raycastTarget = false;
        c.icon = &picture(face, "Icon", "gem", ui::centered(0, -30, 100, 100));
        c.amount =
            &panelText(face, "Amount", "x0", 36, ui::centered(0, 60, 160, 50), palette::GoldDeep, true);
        face.setActive(false);
        c.back = &back;
        c.face = &face;
    }
    dlg.normalAwardGo = &normal;
    auto videoButton = [&](const std::string& name, const std::string& caption, const ui::Placement& where,
                           std::function<void()> onClick) {
        return iconButton(*p, name, "button_green", "icon_video", caption, where, std::move(onClick))
            .owner()
            .parent();
    };
    dlg.openAllGo = videoButton("OpenAllButton", "Open all", ui::centered(0, 160, 300, 80),
                                [self] { self->Btn_OnOpenAllCardClick(); });
    dlg.returnGo = &ui::button(*p, "ReturnButton", "button_orange", "Collect",
                               ui::centered(-150, 280, 260, 100), [self] { self->Btn_OnGetAwardClick(); })
                        .owner();
    dlg.bossVedioGo = videoButton("BossVedioButton", "x3", ui::centered(150, 280, 260, 100),
                                  [self] { self->Btn_OnVedioClick(); });
    dlg.normalVedioGo = videoButton("NormalVedioButton", "x3", ui::centered(150, 280, 260, 100),
                                    [self] { self->Btn_OnVedioClick(); });
    return dlg;
}

}  // namespace vx
