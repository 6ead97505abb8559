// Table text from anywhere (a damaged data file) must give a clean message or a table, never a fault. The
// text is read as each kind of game table in turn, with the header the table expects put in front.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/config/game_tables.h"

namespace {

template <class Table>
void readAs(const std::string& header, std::string_view body) {
    vx::TableData data;
    if (vx::ParseTableText(header + std::string(body), "fuzz.csv", data)) return;
    Table table;
    if (table.resetData(data)) return;
    (void)table.records().size();
}

std::string headerOf(const auto& columns) {
    std::string h;
    for (auto c : columns) {
        if (!h.empty()) h += ',';
        h += c;
    }
    return h + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vx::TableData raw;
    (void)vx::ParseTableText(text, "fuzz.csv", raw);

    readAs<vx::PlaneMergeConfig>(headerOf(vx::PlaneMergeInfo::kColumns), text);
    readAs<vx::EnemyConfig>(headerOf(vx::EnemyInfo::kColumns), text);
    readAs<vx::WeaponConfig>(headerOf(vx::WeaponInfo::kColumns), text);
    readAs<vx::TaskConfig>(headerOf(vx::TaskInfo::kColumns), text);
    readAs<vx::MessageTipsConfig>(headerOf(vx::MessageTipsInfo::kColumns), text);

    vx::StageConfig stages;
    vx::TableData stageData;
    if (!vx::ParseTableText(headerOf(vx::StageInfo::kColumns) + std::string(text), "fuzz.csv", stageData) &&
        !stages.resetData(stageData)) {
        vx::EnemyConfig enemies;
        (void)stages.Validate(enemies);
        for (int i = 0; i < stages.GetStageCount(); ++i) (void)stages.GetInfo(i);
    }
    return 0;
}
