// The bot's answers to dialogs and tips: the one on top is read, then one button a time is tapped, the
// offers and prizes before closing; the hub's dialogs are answered for what the errand went for.
#include <algorithm>

#include "app/autoplay.h"
#include "app/autoplay_parts.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/turn_table_mgr.h"
#include "services/advertise_mgr.h"
#include "ui/airfield/shop_dlg.h"
#include "ui/gallery/skin_dlg.h"
#include "ui/kit/ui_mgr.h"
#include "ui/rewards/air_drop_dlg.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

namespace autoplay {

void shownButtons(eng::SceneObject& o, std::vector<eng::Button*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* b = o.get<eng::Button>(); b && b->interactable && o.get<eng::RectTransform>()) out.push_back(b);
    for (const auto& c : o.children()) shownButtons(*c, out);
}

bool inView(const eng::Button& b) {
    const eng::Vec2 at = b.owner().get<eng::RectTransform>()->worldCenter();
    for (const eng::SceneObject* o = b.owner().parent(); o; o = o->parent())
        if (o->get<eng::ScrollView>()) {
            const auto* rt = o->get<eng::RectTransform>();
            return !rt || rt->worldRect().contains(at.x, at.y);
        }
    return true;
}

}  // namespace autoplay

using namespace autoplay;  // NOLINT: the bot's shared helpers

namespace {

// How keen a player is on a button of a dialog: lower first. Revives and the offers first, the prizes
// next, closing last; a button the bot does not know comes after closing.
int keenness(const std::string& name, bool wantsVideo) {
    if (name == "ReviveButton") return 0;
    if (contains(name, "Vedio") || contains(name, "Video")) return wantsVideo ? 1 : 4;
    if (name.rfind("Card", 0) == 0) return 2;
    if (name == "ReturnButton" || name == "GetButton" || name == "SureButton" || contains(name, "Collect") ||
        contains(name, "Get"))
        return 3;
    if (name == "CloseButton" || name == "NextButton" || name == "CancelButton") return 5;
    return 6;
}

// The gems a player keeps in hand for a revive-free rainy day: spent above this only.
constexpr int64_t kGemReserve = 40;

// The gallery's pages turned: this many once the bot has looked around.
constexpr int kLookedAround = 1000;

int64_t gems() { return CurrencyMgr::Instance().GetJewel(); }

}  // namespace

AbstractUIWindow* Autoplay::openDialog() const {
    UIMgr* ui = UIMgr::Instance();
    AbstractUIWindow* top = ui ? ui->topmost() : nullptr;
    // The tutorial's tip covers the screen while it points at one control: it is followed, not closed.
    if (const auto* tip = dynamic_cast<const NewUITip*>(top);
        tip && tip->tip == UITipId::GuidanceTip && GuideMgr::Instance().GetGuideSate() != GuideStep::Finish)
        return nullptr;
    return top;
}

bool Autoplay::answerDialog() {
    AbstractUIWindow* top = openDialog();
    if (!top) {
        answering_ = nullptr;
        under_.clear();
        return false;
    }
    if (top != answering_) {
        // A dialog under a tip (a prize, the wait for a video) is the same visit when the tip is gone:
        // what was tapped and decided there is remembered, so an offer once taken is not taken again.
        std::erase_if(under_, [](const Visit& v) { return !v.dialog->owner().activeInHierarchy(); });
        if (answering_ && answering_->owner().activeInHierarchy())
            under_.push_back({answering_, tapped_, wantsVideo_, paged_, shopRoom_});
        answering_ = top;
        const auto back =
            std::find_if(under_.begin(), under_.end(), [&](const Visit& v) { return v.dialog == top; });
        if (back != under_.end()) {
            tapped_ = back->tapped;
            wantsVideo_ = back->wantsVideo;
            paged_ = back->paged;
            shopRoom_ = back->shopRoom;
            under_.erase(back, under_.end());
        } else {
            tapped_.clear();
            wantsVideo_ = random_.range(0, 100) < 60;
            paged_ = 0;
            shopRoom_ = freeSlots();
        }
        // A person reads a dialog once it has popped open; a tap during its open animation misses.
        pause(0.7, 1.2);
        return true;
    }
    std::vector<eng::Button*> buttons;
    shownButtons(top->owner(), buttons);
    const auto* tip = dynamic_cast<const NewUITip*>(top);
    const bool exitTip = tip && tip->tip == UITipId::ExitTip;
    eng::Button* const chosen = exitTip ? nullptr : featureChoice(*top, buttons);
    eng::Button* best = chosen;
    int bestRank = 1 << 20;
    for (eng::Button* b : buttons) {
        if (chosen) break;
        const std::string& name = b->owner().name();
        // The exit confirmation is cancelled, but for a battle being given up: the bot never leaves the game.
        if (exitTip && name != (givingUp_ ? "SureButton" : "CancelButton")) continue;
        if (std::find(tapped_.begin(), tapped_.end(), b) != tapped_.end()) continue;
        const int rank = keenness(name, wantsVideo_);
        if (rank < bestRank) best = b, bestRank = rank;
    }
    if (best) {
        if (tip && tip->tip == UITipId::GuideHintTip) tally_.hints += 1;
        tapped_.push_back(best);
        tap(best->owner().get<eng::RectTransform>()->worldCenter());
        tally_.answered += 1;
        pause(0.6, 1.4);
        return true;
    }
    // Every button tried (or none shown, as while a tip waits for a video): the back key, now and then.
    if (!buttons.empty() || waitedOn_++ > 40) {
        waitedOn_ = 0;
        tapped_.clear();
        if (!exitTip) key(eng::Key::Escape);
    }
    pause(0.4, 0.8);
    return true;
}

eng::Button* Autoplay::untapped(const std::vector<eng::Button*>& buttons, std::string_view name) const {
    for (eng::Button* b : buttons)
        if (b->owner().name() == name && std::find(tapped_.begin(), tapped_.end(), b) == tapped_.end())
            return b;
    return nullptr;
}

eng::Button* Autoplay::featureChoice(AbstractUIWindow& top, const std::vector<eng::Button*>& buttons) {
    const std::string& dlg = top.owner().name();
    // Closing may be asked again: a dialog busy with a spin or a flight ignores it for a while.
    auto close = [&]() -> eng::Button* {
        for (eng::Button* b : buttons)
            if (b->owner().name() == "CloseButton") return b;
        return nullptr;
    };
    auto take = [&](eng::Button* b, int& count) {
        if (b) count += 1;
        return b;
    };
    if (dlg == "TaskDlg") return taskChoice(buttons);
    if (dlg == "ShopDlg") return shopChoice(buttons);
    if (dlg == "SkinDlg") return galleryChoice(buttons);
    if (dlg == "SignInDlg") {
        if (eng::Button* claim = untapped(buttons, "SignInButton")) {
            eng::Button* twice = wantsVideo_ ? untapped(buttons, "DoubleButton") : nullptr;
            return take(twice ? twice : claim, tally_.signIns);
        }
        return close();
    }
    if (dlg == "TurnTableDlg") {
        if (TurnTableMgr::Instance().GetTurnTimes() > 0)
            if (eng::Button* b = untapped(buttons, "VedioButton")) return take(b, tally_.spins);
        // Now and then a gem spin, by a player with gems to spare who came for the wheel.
        if (errand_ == Errand::Wheel && gems() >= kGemReserve + TurnTableMgr::kJewelPrice &&
            random_.range(0, 100) < 30)
            if (eng::Button* b = untapped(buttons, "JewelButton")) return take(b, tally_.spins);
        return close();
    }
    if (dlg == "LuckDrawDlg") {
        // The keys open boxes picked at random; with none left, the key video some of the time.
        if (CurrencyMgr::Instance().GetBoxKey() > 0) {
            std::vector<eng::Button*> shut;
            for (eng::Button* b : buttons) {
                const eng::SceneObject* award = b->owner().find("Award");
                if (b->owner().name().rfind("Item", 0) == 0 && !(award && award->activeInHierarchy()) &&
                    std::find(tapped_.begin(), tapped_.end(), b) == tapped_.end())
                    shut.push_back(b);
            }
            if (!shut.empty())
                return take(shut[static_cast<size_t>(random_.range(0, static_cast<int>(shut.size())))],
                            tally_.draws);
        }
        if (wantsVideo_)
            if (eng::Button* b = untapped(buttons, "VedioButton")) return b;
        return close();
    }
    if (dlg == "AirDropBoxDlg" || dlg == "AddSpeedDlg") {
        int& count = dlg == "AddSpeedDlg" ? tally_.boosts : tally_.airDrops;
        const bool fresh =
            untapped(buttons, "VedioButton") != nullptr && untapped(buttons, "JewelButton") != nullptr;
        if (!fresh) return close();
        if (eng::Button* b = wantsVideo_ ? untapped(buttons, "VedioButton") : nullptr) return take(b, count);
        const int64_t price = dlg == "AddSpeedDlg" ? AddSpeedDlg::kJewelPrice : AirDropBoxDlg::kJewelPrice;
        if (gems() >= kGemReserve + price && random_.range(0, 100) < 50)
            if (eng::Button* b = untapped(buttons, "JewelButton")) return take(b, count);
        return close();
    }
    if (dlg == "TimePropDlg") {
        // One prop a visit, the dearest the gems allow above the reserve.
        TimePropItem* best = nullptr;
        eng::Button* button = nullptr;
        for (eng::Button* b : buttons) {
            if (std::find(tapped_.begin(), tapped_.end(), b) != tapped_.end()) return close();
            auto* item = b->owner().parent() ? b->owner().parent()->get<TimePropItem>() : nullptr;
            if (item && gems() >= kGemReserve + item->jewelNum && (!best || item->jewelNum > best->jewelNum))
                best = item, button = b;
        }
        return button ? take(button, tally_.timeProps) : close();
    }
    return nullptr;
}

eng::Button* Autoplay::taskChoice(const std::vector<eng::Button*>& buttons) {
    // Every finished task in view is claimed, the daily ones first, then the achievements' tab.
    for (eng::Button* b : buttons) {
        if (b->owner().name() != "GetButton" || !inView(*b)) continue;
        const eng::SceneObject* gray = b->owner().find("GrayBtn");
        if (gray && gray->activeInHierarchy()) continue;
        if (std::find(tapped_.begin(), tapped_.end(), b) != tapped_.end()) continue;
        tally_.tasks += 1;
        return b;
    }
    if (eng::Button* b = untapped(buttons, "AchievementButton")) return b;
    for (eng::Button* b : buttons)
        if (b->owner().name() == "CloseButton") return b;
    return nullptr;
}

eng::Button* Autoplay::shopChoice(const std::vector<eng::Button*>& buttons) {
    eng::Button* closeButton = nullptr;
    eng::Button* pick = nullptr;
    int pickLevel = 0;
    for (eng::Button* b : buttons) {
        if (b->owner().name() == "CloseButton") closeButton = b;
        auto* item = b->owner().parent() ? b->owner().parent()->get<PlaneItem>() : nullptr;
        if (!item || b->owner().name() != "BuyButton" || !inView(*b)) continue;
        bool wanted = false;
        switch (item->_buyType) {
            case BuyPlaneType::Vedio:
                wanted = wantsVideo_ && !(item->CDImageGo && item->CDImageGo->activeInHierarchy()) &&
                         std::find(tapped_.begin(), tapped_.end(), b) == tapped_.end();
                break;
            case BuyPlaneType::Gold:
                wanted = CurrencyMgr::Instance().GetGold() >= item->currencyNumber;
                break;
            case BuyPlaneType::Jewel:
                wanted = gems() >= kGemReserve + item->currencyNumber;
                break;
            default:
                break;
        }
        // The best plane on offer that the purse allows.
        if (wanted && item->index > pickLevel) pick = b, pickLevel = item->index;
    }
    // As many purchases as the board had room for when the shop opened; each lands as a crate.
    if (!pick || shopRoom_ <= 0 || MergeMgr::Instance().IsFullVacancy()) return closeButton;
    shopRoom_ -= 1;
    tally_.shopBuys += 1;
    return pick;
}

eng::Button* Autoplay::galleryChoice(const std::vector<eng::Button*>& buttons) {
    eng::Button *video = nullptr, *select = nullptr, *left = nullptr, *right = nullptr,
                *closeButton = nullptr;
    for (eng::Button* b : buttons) {
        const std::string& n = b->owner().name();
        if (contains(n, "Vedio") || contains(n, "Video"))
            video = b;
        else if (contains(n, "Enter") || contains(n, "Select"))
            select = b;
        else if (contains(n, "Left"))
            left = b;
        else if (contains(n, "Right"))
            right = b;
        else if (n == "CloseButton")
            closeButton = b;
    }
    // The try-out: the gallery opens on the offered plane, whose video button is shown.
    if (video && AdvertiseMgr::Instance().IsShowMaxLevelPlane() &&
        (errand_ == Errand::TryOut || wantsVideo_) &&
        std::find(tapped_.begin(), tapped_.end(), video) == tapped_.end()) {
        tally_.tryOuts += 1;
        return video;
    }
    if (touring_ && errand_ == Errand::Gallery) return tourChoice(select, left, right, closeButton);
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    // The gallery opens on the try-out plane while it is offered, else on the plane flown.
    const int opened = AdvertiseMgr::Instance().IsShowMaxLevelPlane() ? planes.TryOutPlaneLevel()
                                                                      : planes.GetCurPlaneLevel();
    const int best = planes.GetMaxUnlockLevel();
    // The best plane back in the hangar: page to it and choose it.
    if (errand_ == Errand::Gallery && planes.GetCurPlaneLevel() < best && paged_ != kLookedAround) {
        const int toGo = best - opened - paged_;
        if (toGo > 0 && right) {
            paged_ += 1;
            return right;
        }
        if (toGo < 0 && left) {
            paged_ -= 1;
            return left;
        }
        if (toGo == 0 && select && std::find(tapped_.begin(), tapped_.end(), select) == tapped_.end()) {
            tally_.skins += 1;
            return select;
        }
    }
    // A look around: a page down and back, then home.
    const bool browsing = errand_ == Errand::Gallery && planes.GetCurPlaneLevel() >= best;
    if (browsing && paged_ == 0 && left) {
        paged_ = -1;
        return left;
    }
    if (browsing && paged_ < 0 && right) {
        paged_ = kLookedAround;
        return right;
    }
    return closeButton;
}

eng::Button* Autoplay::tourChoice(eng::Button* select, eng::Button* left, eng::Button* right,
                                  eng::Button* close) {
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    NewUIDlg* dlg = UIMgr::Instance()->dlg(UIDlgId::SkinDlg);
    const SkinDlg* gallery = dlg ? dlg->owner().get<SkinDlg>() : nullptr;
    if (!gallery) return close;
    const int top = std::max(1, planes.GetMaxUnlockLevel());
    // The tour goes down a page a visit from the plane flown, and round from the top again.
    if (tourLevel_ == 0) tourLevel_ = planes.GetCurPlaneLevel() > 1 ? planes.GetCurPlaneLevel() - 1 : top;
    if (planes.GetCurPlaneLevel() == tourLevel_) {
        tourLevel_ = tourLevel_ > 1 ? tourLevel_ - 1 : top;
        return close;
    }
    const int page = gallery->curIndex + 1;
    if (page < tourLevel_ && right) return right;
    if (page > tourLevel_ && left) return left;
    if (page == tourLevel_ && select) {
        tally_.skins += 1;
        return select;
    }
    return close;
}

}  // namespace vx
