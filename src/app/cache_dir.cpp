#include "app/cache_dir.h"

#include <filesystem>
#include <system_error>

namespace vx {

namespace fs = std::filesystem;

namespace {

// Removes the folders in `dir` whose names start with `prefix`, but `keep`.
void removeFolders(const std::string& dir, const std::string& prefix, const std::string& keep) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(prefix, 0) == 0 && n != keep && e.is_directory(ec)) fs::remove_all(e.path(), ec);
    }
}

}  // namespace

std::string cacheRootDir(const std::string& cacheDirFlag, bool saveDirGiven, const char* xdgCacheHome,
                         const char* home) {
    if (!cacheDirFlag.empty()) return cacheDirFlag;
    if (saveDirGiven) return {};
    if (xdgCacheHome && xdgCacheHome[0] == '/') return (fs::path(xdgCacheHome) / "Vantorix").string();
    if (home && home[0] == '/') return (fs::path(home) / ".cache" / "Vantorix").string();
    return {};
}

std::string buildCacheDir(const std::string& root, const std::string& saveDir) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Earlier builds kept their pictures in the save folder.
    if (!saveDir.empty()) removeFolders(saveDir, "sprites-", "");
    if (root.empty()) return {};
    const auto size = fs::file_size(exe, ec);
    if (ec) return {};
    const auto stamp = fs::last_write_time(exe, ec).time_since_epoch().count();
    if (ec) return {};
    const std::string name =
        "build-" + std::to_string(size) + "-" + std::to_string(static_cast<long long>(stamp));
    removeFolders(root, "build-", name);
    return (fs::path(root) / name).string();
}

}  // namespace vx
