#include "ui/kit/ui_mgr.h"

#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/params.h"
#include "engine/scene/world.h"
#include "progression/guide_mgr.h"
#include "services/ads_manager.h"
#include "support/recording_tip.h"
#include "ui/kit/tips.h"

namespace vx {
namespace {

// A dialog that counts its enabling and disabling, as every dialog subscribes and unsubscribes.
class CountingDlg final : public eng::Behaviour {
public:
    int enabled = 0, disabled = 0;
    void onEnable() override { ++enabled; }
    void onDisable() override { ++disabled; }
};

using test::RecordingTip;

class UIMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuideMgr::Instance().SetGuideState(GuideStep::Finish);
        eng::World& w = s->world();
        root = &w.create("UIRoot");
        root->setActive(false);
        root->add<eng::RectTransform>().stretch();
        root->add<eng::Canvas>();
        mgr = &root->add<UIMgr>();
        for (auto [name, id] :
             {std::pair{"Main", UIWindowID::Main}, std::pair{"Playing", UIWindowID::Playing}}) {
            eng::SceneObject& o = eng::uiElement(*root, name);
            o.setActive(false);
            mgr->uiWindows.push_back(&o.add<NewUIWindow>(id));
        }
        first = &dialog("ShopA", UIDlgId::ShopDlg);
        second = &dialog("ShopB", UIDlgId::ShopDlg);
        eng::SceneObject& t = eng::uiElement(*root, "Tip");
        t.setActive(false);
        mgr->uiTips.push_back(&t.add<NewUITip>(UITipId::KeyContainerTip));
        tip = &t.add<RecordingTip>();
        exit = &tipWith<ExitTip>("ExitTip", UITipId::ExitTip);
        waiting = &tipWith<WaitingTip>("WaitingTip", UITipId::WaitingTip);
        root->setActive(true);
        s->advance(1.0 / 60);
    }
    CountingDlg& dialog(const char* name, UIDlgId id) {
        eng::SceneObject& o = eng::uiElement(*root, name);
        o.setActive(false);
        mgr->uiDlgs.push_back(&o.add<NewUIDlg>(id));
        return o.add<CountingDlg>();
    }
    template <class T>
    T& tipWith(const char* name, UITipId id) {
        eng::SceneObject& o = eng::uiElement(*root, name);
        o.setActive(false);
        eng::SceneObject& panel = eng::uiElement(o, "Panel");
        mgr->uiTips.push_back(&o.add<NewUITip>(id));
        o.add<DlgAction>().target = &panel;
        return o.add<T>();
    }
    // A close button on `element` that counts its presses and closes the element at once.
    eng::Button& closeButton(eng::SceneObject& element, int& presses) {
        eng::SceneObject& o = eng::uiElement(element, "CloseButton");
        eng::Button& b = o.add<eng::Button>();
        b.addListener([&presses, &element] {
            ++presses;
            element.setActive(false);
        });
        return b;
    }
    void pressKey(eng::Key k) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::KeyDown;
        e.key = k;
        s->frame(1.0 / 60, {e});
        e.type = eng::InputEvent::Type::KeyUp;
        s->frame(1.0 / 60, {e});
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
    eng::SceneObject* root = nullptr;
    UIMgr* mgr = nullptr;
    CountingDlg *first = nullptr, *second = nullptr;
    RecordingTip* tip = nullptr;
    ExitTip* exit = nullptr;
    WaitingTip* waiting = nullptr;
};

TEST_F(UIMgrTest, StartShowsTheMainWindowOnly) {
    EXPECT_TRUE(mgr->JudgeWindowActive(UIWindowID::Main));
    EXPECT_FALSE(mgr->JudgeWindowActive(UIWindowID::Playing));
    EXPECT_FALSE(s->world().input().multiTouchEnabled());
}

TEST_F(UIMgrTest, TheFirstDialogWithAnIdentifierWins) {
    mgr->ShowDlg(UIDlgId::ShopDlg);
    EXPECT_EQ(first->enabled, 1);
    EXPECT_EQ(second->enabled, 0);
    EXPECT_TRUE(mgr->JudgeDlgActive());
    mgr->ShowDlg(UIDlgId::ShopDlg);  // already open: no second enabling step
    EXPECT_EQ(first->enabled, 1);
}

TEST_F(UIMgrTest, AnUnknownIdentifierOpensNothing) {
    s->recentLog.clear();
    mgr->ShowDlg(UIDlgId::OffLineDlg);
    mgr->ShowTip(UITipId::UnLockTip, nullptr);
    EXPECT_FALSE(mgr->JudgeDlgActive());
    EXPECT_EQ(s->recentLog.size(), 2u);
}

TEST_F(UIMgrTest, WindowSwitchLeavesDialogsOpen) {
    mgr->ShowDlg(UIDlgId::ShopDlg);
    mgr->ChangeWindow(UIWindowID::Playing);
    EXPECT_TRUE(mgr->JudgeWindowActive(UIWindowID::Playing));
    EXPECT_FALSE(mgr->JudgeWindowActive(UIWindowID::Main));
    EXPECT_TRUE(first->owner().activeSelf());
}

TEST_F(UIMgrTest, TipParametersArriveAfterTheTipIsOpenEvenWhenEmpty) {
    mgr->ShowTip(UITipId::KeyContainerTip,
                 Params::Factory::Create(std::string("Key is collecting...(Own:1/3)")));
    mgr->ShowTip(UITipId::KeyContainerTip, nullptr);
    ASSERT_EQ(tip->got.size(), 2u);
    EXPECT_EQ(tip->got[0]->GetString(), "Key is collecting...(Own:1/3)");
    EXPECT_EQ(tip->got[1], nullptr);
    mgr->HideTip(UITipId::KeyContainerTip);
    EXPECT_FALSE(mgr->JudgeTipActive());
}

TEST_F(UIMgrTest, BackKeyOpensTheExitConfirmationAndBackAgainCancelsIt) {
    int cancels = 0;
    exit->owner().get<NewUITip>()->backButton = &closeButton(exit->owner(), cancels);
    pressKey(eng::Key::Escape);
    EXPECT_TRUE(exit->owner().activeSelf());
    EXPECT_EQ(cancels, 0);
    pressKey(eng::Key::Escape);
    EXPECT_EQ(cancels, 1);
    s->advance(0.5);
    EXPECT_FALSE(exit->owner().activeSelf());
}

TEST_F(UIMgrTest, ConfirmingTheExitQuitsAndCloses) {
    pressKey(eng::Key::Escape);
    int quits = 0;
    GameSession::current().quitGame = [&] { ++quits; };
    exit->Btn_OnSureClick();
    s->advance(0.5);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(exit->owner().activeSelf());  // the closing animation turns the tip's root off
}

// Back closes only the topmost open element, as its close button does; one without a close button stays
// open and keeps back from reaching anything below it or the exit confirmation.
TEST_F(UIMgrTest, BackClosesTheTopmostOpenElementOnlyThroughItsCloseButton) {
    int dialogCloses = 0, tipCloses = 0;
    first->owner().get<NewUIDlg>()->backButton = &closeButton(first->owner(), dialogCloses);
    mgr->ShowDlg(UIDlgId::ShopDlg);
    mgr->ShowTip(UITipId::KeyContainerTip, nullptr);  // drawn over the dialog, and without a close button
    pressKey(eng::Key::Escape);
    EXPECT_EQ(dialogCloses, 0);
    EXPECT_TRUE(tip->owner().activeSelf());
    EXPECT_FALSE(exit->owner().activeSelf());
    tip->owner().get<NewUITip>()->backButton = &closeButton(tip->owner(), tipCloses);
    pressKey(eng::Key::Escape);
    EXPECT_EQ(tipCloses, 1);
    EXPECT_EQ(dialogCloses, 0);
    EXPECT_FALSE(tip->owner().activeSelf());
    pressKey(eng::Key::Escape);
    EXPECT_EQ(dialogCloses, 1);
    EXPECT_FALSE(first->owner().activeSelf());
    EXPECT_FALSE(exit->owner().activeSelf());
    pressKey(eng::Key::Escape);  // nothing open: the exit confirmation
    EXPECT_TRUE(exit->owner().activeSelf());
}

// A dialog made by a registered builder: counted, inactive, with a close button that counts its presses.
struct BuiltDialog {
    int builds = 0, closes = 0;
    UIMgr::ElementBuilder builder(const char* name, UIDlgId id) {
        return [this, name, id](eng::SceneObject& root) -> eng::SceneObject& {
            ++builds;
            eng::SceneObject& o = eng::uiElement(root, name);
            o.setActive(false);
            o.add<NewUIDlg>(id);
            eng::SceneObject& panel = eng::uiElement(o, "Panel");
            eng::uiElement(panel, "CloseButton").add<eng::Button>().addListener([this, &o] {
                ++closes;
                o.setActive(false);
            });
            return o;
        };
    }
};

TEST_F(UIMgrTest, ABuilderMakesItsDialogOnFirstOpenOnlyAndInTheRegisteredOrder) {
    BuiltDialog lower, upper;
    mgr->registerDlg(UIDlgId::TaskDlg, lower.builder("Lower", UIDlgId::TaskDlg), "Panel/CloseButton");
    mgr->registerDlg(UIDlgId::SkinDlg, upper.builder("Upper", UIDlgId::SkinDlg), "Panel/CloseButton");
    EXPECT_FALSE(mgr->built(UIDlgId::TaskDlg));
    EXPECT_FALSE(mgr->JudgeDlgActive());
    EXPECT_EQ(lower.builds + upper.builds, 0);

    mgr->ShowDlg(UIDlgId::SkinDlg);
    mgr->ShowDlg(UIDlgId::TaskDlg);  // built later, still drawn under the one registered after it
    mgr->ShowDlg(UIDlgId::TaskDlg);
    EXPECT_EQ(lower.builds, 1);
    EXPECT_EQ(upper.builds, 1);
    NewUIDlg* l = mgr->dlg(UIDlgId::TaskDlg);
    NewUIDlg* u = mgr->dlg(UIDlgId::SkinDlg);
    ASSERT_TRUE(l && u);
    EXPECT_EQ(l->owner().parent(), root);
    EXPECT_LT(l->owner().siblingIndex(), u->owner().siblingIndex());
    EXPECT_TRUE(l->owner().activeSelf() && u->owner().activeSelf());

    pressKey(eng::Key::Escape);  // the upper one is on top
    EXPECT_EQ(upper.closes, 1);
    EXPECT_EQ(lower.closes, 0);
    pressKey(eng::Key::Escape);
    EXPECT_EQ(lower.closes, 1);
    EXPECT_FALSE(mgr->JudgeDlgActive());
}

TEST_F(UIMgrTest, ADialogPlacedInTheSceneWinsOverABuilderAndAMissingCloseButtonIsReported) {
    BuiltDialog shop, task;
    mgr->registerDlg(UIDlgId::ShopDlg, shop.builder("BuiltShop", UIDlgId::ShopDlg));
    mgr->ShowDlg(UIDlgId::ShopDlg);
    EXPECT_EQ(first->enabled, 1);
    EXPECT_EQ(shop.builds, 0);

    mgr->registerDlg(UIDlgId::TaskDlg, task.builder("Task", UIDlgId::TaskDlg), "Panel/NoSuchButton");
    s->recentLog.clear();
    mgr->ShowDlg(UIDlgId::TaskDlg);
    ASSERT_EQ(s->recentLog.size(), 1u);
    EXPECT_NE(s->recentLog.front().find("NoSuchButton"), std::string::npos) << s->recentLog.front();
    EXPECT_EQ(mgr->dlg(UIDlgId::TaskDlg)->backButton, nullptr);
}

TEST_F(UIMgrTest, OpeningAnimationPopsThePanelToFullSize) {
    mgr->ShowTip(UITipId::ExitTip, nullptr);
    eng::SceneObject* panel = exit->owner().find("Panel");
    EXPECT_FLOAT_EQ(panel->transform().scale.x, 0.2f);
    s->advance(0.1);
    EXPECT_GT(panel->transform().scale.x, 0.2f);
    s->advance(0.4);
    EXPECT_FLOAT_EQ(panel->transform().scale.x, 1.0f);
}

TEST_F(UIMgrTest, PauseRecordsTheLeaveTimeAndResumeDoesNot) {
    s->prefs().deleteKey(UIMgr::Key_OffLineEarning);
    s->world().notifyPause(false);
    EXPECT_FALSE(s->prefs().hasKey(UIMgr::Key_OffLineEarning));
    s->world().notifyPause(true);
    EXPECT_EQ(s->prefs().getString(UIMgr::Key_OffLineEarning), eng::formatDateTime(s->clock().now()));
    s->prefs().deleteKey(UIMgr::Key_OffLineEarning);
    s->world().notifyQuit();
    EXPECT_TRUE(s->prefs().hasKey(UIMgr::Key_OffLineEarning));
}

TEST_F(UIMgrTest, WaitingTipShowsItsSpinnerAtOnceAndClosesItselfAfterThreeSeconds) {
    eng::SceneObject& spinner = eng::uiElement(*waiting->owner().find("Panel"), "Spinner");
    waiting->waitCirleGo = &spinner;
    spinner.setActive(false);
    mgr->ShowTip(UITipId::WaitingTip, nullptr);
    EXPECT_TRUE(spinner.activeInHierarchy());  // nothing blank, not even on the first frame
    s->advance(0.6);
    EXPECT_TRUE(spinner.activeSelf());
    mgr->ShowTip(UITipId::WaitingTip, nullptr);  // asked again: keeps its first deadline
    s->advance(2.3);
    EXPECT_TRUE(waiting->owner().activeSelf());
    s->advance(0.2);
    EXPECT_FALSE(waiting->owner().activeSelf());
}

TEST_F(UIMgrTest, WaitingTipClosesWhenTheVideoReportsBackAndThenIgnoresIt) {
    mgr->ShowTip(UITipId::WaitingTip, nullptr);
    s->advance(0.5);
    AdvertiseMgr::Instance().OnWaitingTipHideEvent();
    EXPECT_FALSE(waiting->owner().activeSelf());
    EXPECT_EQ(AdvertiseMgr::Instance().OnWaitingTipHideEvent.size(), 0u);  // unsubscribed when closed
}

TEST_F(UIMgrTest, VideoRewardNoticeShowsItsRecordAndKeepsItOnAnEmptyParameter) {
    VedioHintTip& v = tipWith<VedioHintTip>("VedioHintTip", UITipId::VedioHintTip);
    eng::SceneObject& txt = eng::uiElement(v.owner(), "Text");
    v.awardText = &txt.add<eng::Text>();
    v.owner().setActive(true);
    v.owner().get<NewUITip>()->SetParam(
        Params::Factory::Create(std::any(VedioAwardInfo{"gem", "+50 gems", VedioAwardType::Jewel})));
    EXPECT_EQ(v.awardText->text, "+50 gems");
    EXPECT_EQ(v._type, VedioAwardType::Jewel);
    v.owner().get<NewUITip>()->SetParam(nullptr);
    EXPECT_EQ(v.awardText->text, "+50 gems");
}

}  // namespace
}  // namespace vx
