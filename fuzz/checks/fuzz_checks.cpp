/*
 * Pairs each target name with its check and turns a check's text answer into a process result:
 * empty text returns 0, anything else is printed to stderr and aborts.
 */
#include "checks/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

namespace vx::fuzz {

namespace {

// save_load takes the check with the second start, not the sampled one.
constexpr Target kTargets[] = {
    {"csv", checkCsv},
    {"planes_table", checkPlanesTable},
    {"stages_table", checkStagesTable},
    {"enemies_table", checkEnemiesTable},
    {"weapons_table", checkWeaponsTable},
    {"tasks_table", checkTasksTable},
    {"tips_table", checkTipsTable},
    {"save_text", checkSaveText},
    {"save_load", checkSaveLoad},
    {"script", checkScript},
    {"service_settings", checkServiceSettings},
    {"options", checkOptions},
    {"parse_comma", checkParseComma},
    {"convert_int", checkConvertInt},
    {"date_time", checkDateTime},
    {"native_message", checkNativeMessage},
};

}  // namespace

std::span<const Target> targets() { return kTargets; }

int runTarget(Check check, const uint8_t* data, size_t size) {
    // The length travels with the view, so zero bytes in the input reach the check.
    const std::string problem = check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace vx::fuzz
