// The comma-list parsers must never fault, and the strict one must agree with the lenient one whenever it
// accepts the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lenient = vx::Common::ParseCommaString(text);
    const auto strict = vx::Common::ParseCommaStringStrict(text);
    if (strict && *strict != lenient) std::abort();
    if (lenient.size() > size) std::abort();
    return 0;
}
