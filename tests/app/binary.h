#pragma once
// The real binary, headless, from a fresh save folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vx::test {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Binary : public ::testing::Test {
protected:
    struct Result {
        int code = -1;
        std::string out, err;
    };

    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_app_test_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Both streams together in `out`.
    int run(const std::string& args, std::string* out = nullptr) {
        const std::string file = (dir / "out.txt").string();
        const int rc = system(args, " >" + file + " 2>&1");
        if (out) *out = readAll(file);
        return rc;
    }
    // The streams apart, to tell what the player sees on stderr.
    Result runApart(const std::string& args) {
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        Result r;
        r.code = system(args, " >" + out.string() + " 2>" + err.string());
        r.out = readAll(out);
        r.err = readAll(err);
        return r;
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    fs::path dir;

private:
    int system(const std::string& args, const std::string& redirect) {
        // A run that never ends fails the test instead of holding up the suite.
        const std::string cmd = "timeout 600 " + std::string(VX_BINARY) + " --headless --save-dir " +
                                dir.string() + " " + args + redirect;
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
};

}  // namespace vx::test
