// Every input that once broke a parser (tests/fuzz_cases/<target>/<case>) goes through the same check its
// fuzz target runs, so a finding that comes back fails here under g++ and the sanitizers of the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "checks/fuzz_checks.h"

namespace vx::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kCases = VX_FUZZ_CASES_DIR;

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FuzzCases, EveryEarlierFindingPassesItsTargetsCheck) {
    int replayed = 0;
    for (const Target& t : targets()) {
        const fs::path dir = kCases / t.name;
        if (!fs::is_directory(dir)) continue;
        for (const fs::path& f : filesIn(dir)) {
            SCOPED_TRACE(f.string());
            EXPECT_EQ(t.check(contents(f)), "");
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no case found under " << kCases;
}

// A folder whose name is no target's would never be replayed.
TEST(FuzzCases, EveryFolderNamesATarget) {
    for (const auto& e : fs::directory_iterator(kCases)) {
        if (!e.is_directory()) continue;
        const std::string name = e.path().filename().string();
        const auto all = targets();
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Target& t) { return t.name == name; }))
            << name << " is not a fuzz target";
    }
}

}  // namespace
}  // namespace vx::fuzz
