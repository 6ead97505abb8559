// The bot's errands on the hub: now and then it looks at the main screen's markers (a task to claim, the
// sign-in's red point, the wheel's free spin, a box key, an air drop, the try-out) and goes where one
// calls, by the hub's buttons or the rewards side menu; the boost, the time props and the shop it visits
// when the purse allows and the mood takes it.
#include "app/autoplay.h"
#include "app/autoplay_parts.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "services/advertise_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

using namespace autoplay;  // NOLINT: the bot's shared helpers

namespace {

bool shown(GameSession& s, const std::string& path) {
    const eng::SceneObject* o = s.world().find(path);
    return o && o->activeInHierarchy();
}

std::string textOf(GameSession& s, const std::string& path) {
    const eng::SceneObject* o = s.world().find(path);
    const auto* t = o ? o->get<eng::Text>() : nullptr;
    return t ? t->text : std::string();
}

}  // namespace

bool Autoplay::goTo(Errand e, const std::string& path) {
    eng::Vec2 at;
    if (!centreOf(path, at)) return false;
    errand_ = e;
    tap(at);
    return true;
}

bool Autoplay::tryShopping() {
    if (clock_ < nextShoppingAt_ || freeSlots() < 2 || !rich()) return false;
    nextShoppingAt_ = clock_ + errandRandom_.range(3.f, 8.f);
    return goTo(Errand::Shop, "BuyPanel/ShopButton");
}

bool Autoplay::tryErrand() {
    if (clock_ < nextErrandAt_) return false;
    nextErrandAt_ = clock_ + errandRandom_.range(8.f, 20.f);
    GameSession& s = session_;
    CurrencyMgr& purse = CurrencyMgr::Instance();
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    // The gallery is there once its dialog is registered; until then its button is left alone.
    UIMgr* ui = UIMgr::Instance();
    const bool gallery = ui && ui->dlg(UIDlgId::SkinDlg) != nullptr;
    const int chance = errandRandom_.range(0, 100);

    struct Call {
        Errand errand;
        std::string path;
        std::string menuEntry;  // the side menu's way there, taken half the time
    };
    std::vector<Call> calls;
    if (gallery && shown(s, "Stand/Showcase/TryOut"))
        calls.push_back({Errand::TryOut, "Stand/Showcase/TryOut", {}});
    if (gallery && !AdvertiseMgr::Instance().GetUseTryPlaneState() &&
        (planes.GetCurPlaneLevel() < planes.GetMaxUnlockLevel() || chance < 3))
        calls.push_back({Errand::Gallery, "Hub/SkinButton", {}});
    if (shown(s, "Hub/TaskButton/Hint")) calls.push_back({Errand::Tasks, "Hub/TaskButton", "TaskEntry"});
    if (shown(s, "Hub/SignInButton/RedPoint"))
        calls.push_back({Errand::SignIn, "Hub/SignInButton", "SignInEntry"});
    if (shown(s, "Hub/WheelButton/FreeSpin") || (purse.GetJewel() >= 60 && chance < 5))
        calls.push_back({Errand::Wheel, "Hub/WheelButton", {}});
    if (purse.GetBoxKey() > 0 && chance < 25) calls.push_back({Errand::Draw, "Hub/LuckDrawButton", {}});
    if (shown(s, "Stand/AirDropParent/AirDropBox"))
        calls.push_back({Errand::AirDrop, "Stand/AirDropParent/AirDropBox", {}});
    // The boost when none runs (the income reads its plain rate), the props and the shop on a whim.
    if (textOf(s, "InfoBar/SpeedButton/SpeedText") == "x100%" && chance < 35)
        calls.push_back({Errand::Boost, "InfoBar/SpeedButton", {}});
    if (purse.GetJewel() >= 300 || (purse.GetJewel() >= 80 && chance < 8))
        calls.push_back({Errand::TimeProp, "Hub/TimePropButton", "TimePropEntry"});
    // The shop on a whim (a rich player goes there first: tryShopping).
    if (freeSlots() >= 2 && chance < 10) calls.push_back({Errand::Shop, "BuyPanel/ShopButton", {}});
    if (touring_ && gallery) calls.assign(1, {Errand::Gallery, "Hub/SkinButton", {}});
    if (calls.empty()) return false;

    const Call& c = calls[static_cast<size_t>(errandRandom_.range(0, static_cast<int>(calls.size())))];
    if (!c.menuEntry.empty() && errandRandom_.range(0, 2) == 0 && goTo(c.errand, "TaskOptions/MenuButton")) {
        menuEntry_ = "TaskOptions/SideRect/" + c.menuEntry;
        return true;
    }
    return goTo(c.errand, c.path);
}

}  // namespace vx
