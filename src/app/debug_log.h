#pragma once
// The game's log file in the save folder: every line of the switchable log, shown or not, so that a
// player's report can carry what happened. Bounded: each start moves the last run's file aside as
// vantorix.log.1, and a file that grows past its limit is moved aside the same way.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vx {

class DebugLogFile {
public:
    static constexpr const char* kFileName = "vantorix.log";
    static constexpr long kMaxBytes = 1 << 20;

    // Nothing when the folder cannot take the file: the game plays on without it.
    static std::unique_ptr<DebugLogFile> open(const std::string& saveDir, long maxBytes = kMaxBytes);
    DebugLogFile(std::string path, long maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

    void write(std::string_view line);
    const std::string& path() const { return path_; }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool start();  // moves the old file aside and opens a fresh one

    std::string path_;
    long maxBytes_;
    long written_ = 0;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace vx
