#include "progression/air_box_mgr.h"

#include <optional>
#include <string>

#include "core/common.h"
#include "core/crate_board.h"
#include "core/game_session.h"

namespace vx {

AirBoxMgr& AirBoxMgr::Instance() { return GameSession::current().manager<AirBoxMgr>(); }

AirBoxMgr::AirBoxMgr() { GetAirBoxData(); }

void AirBoxMgr::AddAirBoxSelf(AirBoxType type) {
    if (!CrateBoard::Instance().freeSlot()) return;
    AddAirBox({CrateBoard::Instance().crateLevel(), type});
    CreateAirBox(true);
}

void AirBoxMgr::VedioAddAirBox(AirBoxType type) {
    for (int i = 0; i < 4; ++i) AddAirBox({CrateBoard::Instance().crateLevel() + 1, type});
    CreateAirBox(true);
}

Reward AirBoxMgr::ClaimAirDrop(int64_t price, const std::function<void()>& handOut) {
    auto tx = GameSession::current().prefs().batch();  // the gems and the prize in one save
    if (price > 0) {
        if (!CurrencyMgr::Instance().SpendCurrency(CurrencyType::Jewel, price))
            return Reward::refused(Refusal::NotEnough);
    }
    if (handOut) handOut();
    return {};
}

void AirBoxMgr::BuyAirBox(AirBoxInfo info) {
    AddAirBox(info);
    CreateAirBox(false);
}

void AirBoxMgr::UpdateCreateAirBox() { CreateAirBox(true); }

void AirBoxMgr::CreateAirBox(bool isFreeBox) {
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    const CrateBoard& crates = CrateBoard::Instance();
    while (!_airBoxList.empty() && crates.freeSlot()) {
        // The head is copied because pop_front destroys it. It is removed and saved before it
        // lands, so a landing that led back here would not find it again.
        const AirBoxInfo head = _airBoxList.front();
        _airBoxType = head.boxType;
        _airBoxList.pop_front();
        SaveAirBoxData();
        crates.land(head.boxID, isFreeBox);
    }
}

void AirBoxMgr::AddAirBox(AirBoxInfo info) {
    if (info.boxID < 1) {
        Debugger::LogError("AddAirBox: a crate needs a plane level, not " + std::to_string(info.boxID));
        return;
    }
    _airBoxList.push_back(info);
    SaveAirBoxData();
}

std::string AirBoxMgr::FormatAirBoxList(const std::deque<AirBoxInfo>& list) {
    std::string text;
    for (const AirBoxInfo& b : list)
        text += std::to_string(b.boxID) + "-" + std::to_string(static_cast<int>(b.boxType)) + ";";
    return text;
}

void AirBoxMgr::SaveAirBoxData() const {
    GameSession::current().prefs().setString(Key_Vantorix_AirBoxList, FormatAirBoxList(_airBoxList));
}

void AirBoxMgr::GetAirBoxData() {
    _airBoxList.clear();
    const std::string text = GameSession::current().prefs().getString(Key_Vantorix_AirBoxList, "");
    int bad = 0;
    const int top = CrateBoard::Instance().topLevel();
    // With a top level of 5 or more, "5-2;6;7-1-3;" keeps the first piece; the second has no dash
    // and the third has two, so bad ends at 2. A minus sign counts as a dash, which turns "-5-2"
    // away as well.
    for (std::string_view piece : Common::SplitNonEmpty(text, ';')) {
        // Exactly "level-type": one dash between two whole numbers.
        const size_t dash = piece.find('-');
        std::optional<int32_t> level, type;
        if (dash != std::string_view::npos && piece.find('-', dash + 1) == std::string_view::npos) {
            level = Common::ParseInt32(piece.substr(0, dash));
            type = Common::ParseInt32(piece.substr(dash + 1));
        }
        if (!level || !type || *level < 1 || *level > top || *type < 0 ||
            *type > static_cast<int>(AirBoxType::VedioBuyBox)) {
            ++bad;
            continue;
        }
        _airBoxList.push_back({*level, static_cast<AirBoxType>(*type)});
    }
    // The stored text is not rewritten here; the dropped pieces disappear from it at the next
    // save.
    if (bad > 0)
        Debugger::LogError(std::string(Key_Vantorix_AirBoxList) + " holds \"" + text +
                           "\": " + std::to_string(bad) + " unreadable crate(s) dropped");
}

}  // namespace vx
