#pragma once
// The plane catalogue: one row per plane level with its battle stats, prices, income and looks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/abstract_config.h"

namespace vx {

struct PlaneMergeInfo {
    int index = 0;                  // the plane level; the key
    int level = 0;                  // the level the shop item of this row sells and the skin dialog shows
    float shootSpeed = 0;           // bullet group level of the craft (taken as an integer)
    float shootFire = 0;            // fire power of the craft (taken as a 64-bit integer)
    float moveSpeed = 0;            // not read by the game
    int64_t initialPrice = 0;       // base coin price; also the trash refund and a battle reward
    float pricePercent = 0;         // not read by the game
    int64_t productGoldNumber = 0;  // coins per 5-second earning cycle
    std::string name;
    std::string desc;
    std::string percentNumber;  // stat values shown in the gallery, integers separated by ","
    int jewelAwardNum = 0;      // gems when the level is first reached
    int buyJewelNum = 0;        // gem price when the shop sells the level for gems
    std::string bulletName;     // bullet template the level fires

    static constexpr std::array<std::string_view, 14> kColumns = {
        "index",         "level",         "shootSpeed",        "shootFire", "moveSpeed",
        "initialPrice",  "pricePercent",  "productGoldNumber", "name",      "desc",
        "percentNumber", "jewelAwardNum", "buyJewelNum",       "bulletName"};
    static PlaneMergeInfo Parse(CellReader& row);
    int key() const { return index; }
    // The numbers of percentNumber (shoot speed, fire power, move speed, each out of 100).
    std::vector<int32_t> PercentValues() const;
};

class PlaneMergeConfig : public AbstractConfig<PlaneMergeInfo, int> {
public:
    // The game has exactly this many plane levels.
    static constexpr int kLevelCount = 40;

    // The record of a level; nothing for a level the table lacks.
    const PlaneMergeInfo* GetPlaneMergeInfo(int level) const { return find(level); }
    // Number of distinct levels.
    int GetPlaneNumber() const { return static_cast<int>(distinctKeys()); }
    // The record whose level equals the number of rows: the top level.
    const PlaneMergeInfo* MaxPlaneInfo() const { return find(static_cast<int>(_list.size())); }

    // What the game relies on: levels 1..40 in order, positive prices and incomes, three stat values,
    // a bullet name. Names the file and line of the first offending row.
    ConfigError Validate() const;
};

}  // namespace vx
