#pragma once
// What the disk sound driver recorded: 16-bit samples in a raw file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vx::test {

// Samples louder than a faint hiss (1,000 of 32,767): 0 for a silent or missing recording.
inline size_t loudSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s;
        std::memcpy(&s, &bytes[i], 2);
        n += std::abs(s) > 1000 ? 1 : 0;
    }
    return n;
}

}  // namespace vx::test
