#pragma once
// The air-box queue: every plane that reaches the board other than through the buy button (the board's
// free crate, shop purchases, wheel and air-drop prizes) waits here as a crate and lands on a free slot
// as soon as there is one. The queue is saved at every change and survives restarts.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "core/crate_board.h"
#include "core/manager.h"
#include "progression/reward.h"

namespace vx {

struct AirBoxInfo {
    int boxID = 0;  // the level of the plane inside
    AirBoxType boxType = AirBoxType::None;
    bool operator==(const AirBoxInfo&) const = default;
};

class AirBoxMgr : public Manager {
public:
    static AirBoxMgr& Instance();

    static constexpr std::string_view Key_Vantorix_AirBoxList = "Key_Vantorix_AirBoxList";
    static constexpr int64_t kAirDropJewels = 3;  // the air drop's price in gems

    // Reads the stored queue.
    AirBoxMgr();

    // The board's free crate: one crate of the current air-box level, only when a slot is free (a full
    // board gets nothing, the crate is not queued); then crates land.
    void AddAirBoxSelf(AirBoxType type);
    // Four crates one level above the current air-box level (a four-plane prize); then crates land.
    void VedioAddAirBox(AirBoxType type);
    // The air drop's prize, paid for with `price` gems (none when a watched video paid for it) and handed
    // out by `handOut` (the ad layer's, by the prize drawn), in one save. Refused with too few gems.
    Reward ClaimAirDrop(int64_t price, const std::function<void()>& handOut);
    // A crate bought in the shop; it lands as a purchase.
    void BuyAirBox(AirBoxInfo info);
    // Crates land on free slots, not as purchases (the board shows itself, a drop freed a slot ...).
    void UpdateCreateAirBox();
    // While crates wait and a slot is free: the oldest lands. `isFreeBox` false counts each landing as a
    // purchase of its level.
    void CreateAirBox(bool isFreeBox);
    // Queues a crate (and saves) without landing it.
    void AddAirBox(AirBoxInfo info);

    int GetAirBoxNumber() const { return static_cast<int>(_airBoxList.size()); }
    bool IsNullForList() const { return _airBoxList.empty(); }
    // The type of the crate that landed last; the crate on the board takes its look from it.
    AirBoxType GetAirBoxType() const { return _airBoxType; }
    const std::deque<AirBoxInfo>& airBoxList() const { return _airBoxList; }

    // "5-2;6-3;": level "-" type ";" per crate, oldest first; an empty queue is an empty text.
    void SaveAirBoxData() const;
    // Reads the stored queue; a piece that is not "level-type" with a plane level and a crate type is
    // dropped, with one log line for the lot.
    void GetAirBoxData();
    static std::string FormatAirBoxList(const std::deque<AirBoxInfo>& list);

private:
    std::deque<AirBoxInfo> _airBoxList;
    AirBoxType _airBoxType = AirBoxType::FreeBox;
};

}  // namespace vx
