/*
 * Checks how the log file is opened, rolled over and refused. Opening a log keeps the file of the
 * run before under a ".1" name and drops older ones, and a write that would pass the size limit
 * moves the full file aside the same way. The tests share one folder per process, emptied before
 * and after each of them, so no file carries over.
 */
#include "app/debug_log.h"

#include <gtest/gtest.h>

#include <string>

#include "app/binary.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::readAll;

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_debug_log_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / DebugLogFile::kFileName; }
    fs::path previous() const { return dir / (std::string(DebugLogFile::kFileName) + ".1"); }
    fs::path dir;
};

TEST_F(DebugLogTest, EachStartKeepsOnlyTheRunBefore) {
    for (const char* run : {"first", "second", "third"}) {
        // The log goes out of scope with each pass, so every open stands for a new start.
        auto log = DebugLogFile::open(dir.string());
        ASSERT_TRUE(log);
        log->write(run);
    }
    EXPECT_EQ(readAll(file()), "third\n");
    EXPECT_EQ(readAll(previous()), "second\n");
}

TEST_F(DebugLogTest, AFullFileIsMovedAsideSoTheLogStaysBounded) {
    constexpr long kLimit = 64;
    auto log = DebugLogFile::open(dir.string(), kLimit);
    ASSERT_TRUE(log);
    const std::string line(20, 'x');
    // A line is 22 bytes with its digit and newline, so two fit in 64 and a third would make 66.
    for (int i = 0; i < 40; ++i) log->write(line + std::to_string(i % 10));
    EXPECT_LE(fs::file_size(file()), static_cast<uintmax_t>(kLimit));
    EXPECT_LE(fs::file_size(previous()), static_cast<uintmax_t>(kLimit));
    // The newest line is kept.
    const std::string now = readAll(file());
    EXPECT_EQ(now.substr(now.size() - line.size() - 2), line + "9\n");
    // A line longer than the limit is still written whole, in a file of its own.
    log->write(std::string(100, 'y'));
    EXPECT_EQ(readAll(file()), std::string(100, 'y') + "\n");
}

TEST_F(DebugLogTest, AFolderThatCannotTakeTheFileGivesNoLog) {
    EXPECT_FALSE(DebugLogFile::open((dir / "missing" / "deeper").string()));
}

}  // namespace
}  // namespace vx
