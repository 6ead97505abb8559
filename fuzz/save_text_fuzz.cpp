// The save's text form comes back from players' bug reports and hand edits. Whatever the input, parsing
// must not crash; what parses must format and parse back to the same entries, and must be a save the
// store takes as it stands, every value reading in its kind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = eng::parseSaveText(text, &error);
    if (!entries) {
        if (error.rfind("line ", 0) != 0) std::abort();  // every refusal names its line
        return 0;
    }
    const std::string formatted = eng::formatSaveText(*entries);
    const auto again = eng::parseSaveText(formatted, &error);
    if (!again || *again != *entries || eng::formatSaveText(*again) != formatted) std::abort();

    bool complained = false;
    eng::MemoryPrefs store([&](eng::LogLevel, std::string_view) { complained = true; });
    store.replaceAll(*entries);
    if (store.entries() != *entries) std::abort();
    for (const eng::PrefEntry& e : *entries) {
        switch (e.kind) {
            case eng::PrefKind::Int:
                store.getInt(e.key);
                break;
            case eng::PrefKind::Float:
                store.getFloat(e.key);
                break;
            case eng::PrefKind::String:
                store.getString(e.key);
                break;
        }
    }
    if (complained) std::abort();
    return 0;
}
