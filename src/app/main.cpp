// Vantorix: the command line and the game.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    // Pictures and textures come and go in blocks of a few hundred kB: each gets its own mapping, handed
    // back when freed. Left to itself the allocator raises this threshold after the first such free and
    // keeps them in a heap that never shrinks below its high-water mark.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = vx::parseOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "vantorix: %s\n", error.c_str());
        return 2;
    }
    options->processStart = processStart;
    if (options->help) {
        std::fputs(vx::usageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s\n", vx::versionText().c_str());
        return 0;
    }
    return vx::runGame(*options);
}
