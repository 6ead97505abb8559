#include "game/interface_builders.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <variant>
#include <vector>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "support/main_screen.h"
#include "ui/kit/ui_mgr.h"

namespace vx {
namespace {

using Id = std::variant<UIDlgId, UITipId>;

// The game scene of a returning player whose tutorial is done, left less than three minutes ago: start-up
// opens nothing over the main window.
class InterfaceBuildersTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString(UIMgr::Key_OffLineEarning, eng::formatDateTime(s->clock().now() - 60));
        startGame();
        if (HasFatalFailure()) return;
        mgr = UIMgr::Instance();
        ASSERT_NE(mgr, nullptr);
    }
    bool built(Id id) const {
        return std::visit([this](auto i) { return mgr->built(i); }, id);
    }
    AbstractUIWindow* element(Id id) {
        return std::visit(
            [this](auto i) -> AbstractUIWindow* {
                if constexpr (std::is_same_v<decltype(i), UIDlgId>)
                    return mgr->dlg(i);
                else
                    return mgr->tip(i);
            },
            id);
    }

    UIMgr* mgr = nullptr;
};

// Every registered element with whether back has a button to press on it, in drawing order.
const std::vector<std::pair<Id, bool>> kRegistered = {
    {UIDlgId::AddSpeedDlg, true},  {UIDlgId::OffLineDlg, true},       {UIDlgId::TimePropDlg, true},
    {UITipId::UnLockTip, false},   {UITipId::FreeLevelUpTip, true},   {UIDlgId::PassDlg, true},
    {UIDlgId::FeatureDlg, true},   {UIDlgId::AirDropBoxDlg, true},    {UIDlgId::SettingDlg, true},
    {UIDlgId::SkinDlg, true},      {UIDlgId::TaskDlg, true},          {UIDlgId::SignInDlg, true},
    {UIDlgId::TurnTableDlg, true}, {UITipId::TurnTableInfoTip, true}, {UITipId::WingPlaneTip, true},
    {UITipId::AwardTip, true},     {UITipId::VedioHintTip, true},     {UITipId::WaitingTip, false},
    {UITipId::ExitTip, true},
};

TEST_F(InterfaceBuildersTest, StartUpBuildsNoDialogOrTipAndEachIsBuiltInItsPlaceWhenAskedFor) {
    // On failure the number printed is only the kind of id: 0 for a dialog, 1 for a tip.
    for (auto [id, hasBack] : kRegistered) EXPECT_FALSE(built(id)) << id.index();
    eng::SceneObject* effects = s->world().find("UIRoot/Effects");
    eng::SceneObject* mainWindow = s->world().find("UIRoot/MainWindow");
    ASSERT_TRUE(effects && mainWindow);

    // Drops what start-up logged, so that the check below sees only messages from building the
    // elements.
    s->recentLog.clear();
    // Asked for from the top down, so that each must slide under the ones built before it.
    for (auto it = kRegistered.rbegin(); it != kRegistered.rend(); ++it)
        ASSERT_NE(element(it->first), nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(s->recentLog.empty()) << s->recentLog.front();
    // Rises with each element: AddSpeedDlg must lie above the main window, OffLineDlg above
    // AddSpeedDlg, and so on, with all of them below the effects.
    int below = mainWindow->siblingIndex();
    for (auto [id, hasBack] : kRegistered) {
        AbstractUIWindow* e = element(id);
        // Sibling indexes can be compared only under one parent, so this check gives the next two
        // their meaning.
        EXPECT_EQ(e->owner().parent(), effects->parent());
        EXPECT_GT(e->owner().siblingIndex(), below) << e->owner().path();
        EXPECT_LT(e->owner().siblingIndex(), effects->siblingIndex()) << e->owner().path();
        below = e->owner().siblingIndex();
        // Asking for an element builds it but does not open it.
        EXPECT_FALSE(e->owner().activeSelf()) << e->owner().path();
        EXPECT_EQ(e->backButton != nullptr, hasBack) << e->owner().path();
    }
}

}  // namespace
}  // namespace vx
