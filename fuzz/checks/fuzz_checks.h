#pragma once
// What each fuzz target checks, one function per parser of outside text. A check reads one input through
// the same entry point the game uses and answers the first property that broke, or the empty text when
// all held. The libFuzzer targets (fuzz/*_fuzz.cpp), the suite's bounded random runs and the suite's
// replay of earlier findings (tests/fuzz_cases/<name>/) all call these, so a finding replays exactly.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx::fuzz {

using Check = std::string (*)(std::string_view input);

// Table text as every kind of game table, the header put in front (the reader and each record's cells).
std::string checkCsv(std::string_view input);
// One whole table file, header included, through its loader and its checks.
std::string checkPlanesTable(std::string_view input);
std::string checkStagesTable(std::string_view input);
std::string checkEnemiesTable(std::string_view input);
std::string checkWeaponsTable(std::string_view input);
std::string checkTasksTable(std::string_view input);
std::string checkTipsTable(std::string_view input);
// The save's text form: parse, export, import.
std::string checkSaveText(std::string_view input);
// A save text imported as --import-save does, then every saved value read as the start-up reads it.
std::string checkSaveLoad(std::string_view input);
// The same with the second start (on what the first saved) for one input in four, so the fuzzer runs more.
std::string checkSaveLoadSampled(std::string_view input);
// Scenario scripts.
std::string checkScript(std::string_view input);
// services.cfg.
std::string checkServiceSettings(std::string_view input);
// The command line, one argument a line.
std::string checkOptions(std::string_view input);
// Lists of integers and the short number text.
std::string checkParseComma(std::string_view input);
std::string checkConvertInt(std::string_view input);
// Local date-time texts of the save.
std::string checkDateTime(std::string_view input);
// Messages of the native side about videos.
std::string checkNativeMessage(std::string_view input);

struct Target {
    std::string_view name;  // the target is fuzz/<name>_fuzz.cpp; its findings are tests/fuzz_cases/<name>/
    Check check;
};
std::span<const Target> targets();

// Runs `check` on raw fuzz input; a broken property is printed and aborts, so libFuzzer keeps the input.
int runTarget(Check check, const uint8_t* data, size_t size);

}  // namespace vx::fuzz

#define VX_FUZZ_TARGET(check)                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        return vx::fuzz::runTarget(vx::fuzz::check, data, size);              \
    }
