/*
 * Appends lines to a log file, flushing each one, and swaps in a fresh file when the size limit
 * would be passed.
 */
#include "app/debug_log.h"

#include <filesystem>

namespace vx {

namespace fs = std::filesystem;

std::unique_ptr<DebugLogFile> DebugLogFile::open(const std::string& saveDir, long maxBytes) {
    auto log = std::make_unique<DebugLogFile>((fs::path(saveDir) / kFileName).string(), maxBytes);
    if (!log->start()) return nullptr;
    return log;
}

bool DebugLogFile::start() {
    // Closed before the rename, since Windows may refuse to move an open file.
    file_.reset();
    std::error_code ec;
    if (fs::exists(path_, ec)) fs::rename(path_, path_ + ".1", ec);
    file_.reset(std::fopen(path_.c_str(), "w"));
    written_ = 0;
    return file_ != nullptr;
}

void DebugLogFile::write(std::string_view line) {
    if (!file_) return;
    // An empty file takes a line of any length; otherwise 95 bytes written and a 5-character line
    // make 101, which passes a limit of 100.
    if (written_ + static_cast<long>(line.size()) + 1 > maxBytes_ && written_ > 0 && !start()) return;
    std::fprintf(file_.get(), "%.*s\n", static_cast<int>(line.size()), line.data());
    // Line by line, so that the file holds everything up to a crash.
    std::fflush(file_.get());
    written_ += static_cast<long>(line.size()) + 1;
}

}  // namespace vx
