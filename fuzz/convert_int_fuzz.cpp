// The short number text must be total: any 64-bit number gives a short, well-formed text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int64_t n = 0;
    std::memcpy(&n, data, size < sizeof n ? size : sizeof n);
    const std::string text = vx::Common::ConvertIntToString(n);
    if (text.empty() || text.size() > 16) std::abort();
    if (n >= 0 && (text[0] < '0' || text[0] > '9')) std::abort();
    // The text form of the input as a number too (players' saves hold decimal texts).
    const std::string asText(reinterpret_cast<const char*>(data), size);
    const auto parsed = vx::Common::ParseInt32(asText);
    if (parsed) (void)vx::Common::ConvertIntToString(*parsed);
    return 0;
}
