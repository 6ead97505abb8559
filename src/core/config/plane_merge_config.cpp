/*
 * Turns catalogue rows into records and checks the finished list as a whole. Parse reads cells by
 * position, so its numbers must follow the order of kColumns. The stat list stays text in the
 * record, and PercentValues splits it anew at each call. Validate stops at the first problem,
 * going row by row and looking at the row count last.
 */
#include "core/config/plane_merge_config.h"

#include "core/common.h"

namespace vx {

PlaneMergeInfo PlaneMergeInfo::Parse(CellReader& row) {
    PlaneMergeInfo r;
    r.index = row.Int(0);
    r.level = row.Int(1);
    r.shootSpeed = row.Float(2);
    r.shootFire = row.Float(3);
    r.moveSpeed = row.Float(4);
    r.initialPrice = row.Int64(5);
    r.pricePercent = row.Float(6);
    r.productGoldNumber = row.Int64(7);
    r.name = row.Text(8);
    r.desc = row.Text(9);
    r.percentNumber = row.Text(10);
    // The text is stored unsplit, so a malformed list has to be reported here; PercentValues later
    // uses the parser that reports no failure.
    if (!Common::ParseCommaStringStrict(r.percentNumber)) row.Fail(10, "is not an integer");
    r.jewelAwardNum = row.Int(11);
    r.buyJewelNum = row.Int(12);
    r.bulletName = row.Text(13);
    return r;
}

std::vector<int32_t> PlaneMergeInfo::PercentValues() const { return Common::ParseCommaString(percentNumber); }

ConfigError PlaneMergeConfig::Validate() const {
    for (size_t i = 0; i < _list.size(); ++i) {
        const PlaneMergeInfo& r = _list[i];
        auto bad = [&](const std::string& what) { return TableMessage(_path, lineOf(i), what); };
        // Row 0 must hold index 1, row 1 index 2. This rules out gaps and duplicates, and lets
        // MaxPlaneInfo use the row count as the key of the last row.
        const int want = static_cast<int>(i) + 1;
        if (r.index != want)
            return bad("plane level " + std::to_string(want) + " expected here, found " +
                       std::to_string(r.index) + " (levels run 1, 2, 3 ... in order)");
        if (r.level < 1 || r.level > kLevelCount)
            return bad("level " + std::to_string(r.level) + " is not a plane level");
        if (r.initialPrice <= 0) return bad("initialPrice must be above 0");
        if (r.productGoldNumber <= 0) return bad("productGoldNumber must be above 0");
        if (r.shootSpeed < 1) return bad("shootSpeed must be at least 1");
        if (r.shootFire < 1) return bad("shootFire must be at least 1");
        if (r.buyJewelNum < 0 || r.jewelAwardNum < 0) return bad("gem amounts must not be negative");
        const auto stats = r.PercentValues();
        if (stats.size() != 3) return bad("percentNumber must hold three numbers");
        for (int32_t s : stats)
            if (s < 0 || s > 100) return bad("percentNumber values are out of 100");
        if (r.bulletName.empty()) return bad("bulletName is empty");
    }
    // A 41st row with index 41 and level 40 passes the checks above, so the surplus shows up here.
    if (_list.size() != static_cast<size_t>(kLevelCount))
        return _path + ": " + std::to_string(_list.size()) + " plane levels, the game needs " +
               std::to_string(kLevelCount);
    return std::nullopt;
}

}  // namespace vx
