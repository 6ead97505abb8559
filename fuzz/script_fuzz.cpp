// Scenario scripts come from players' bug reports: any text must parse or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto cmds = vx::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!cmds && error.rfind("line ", 0) != 0) __builtin_trap();  // a refusal always names its line
    return 0;
}
