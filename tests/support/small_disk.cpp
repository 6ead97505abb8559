#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::testing {

SmallDisk::SmallDisk(uint64_t bytes) {
    char pattern[] = "/tmp/vx-small-disk-XXXXXX";
    if (!mkdtemp(pattern)) return;
    dir_ = pattern;
    filler_ = dir_ + "/.filler";
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

uint64_t SmallDisk::freeBytes() const {
    struct statvfs s {};
    if (::statvfs(dir_.c_str(), &s) != 0) return 0;
    return static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
}

void SmallDisk::fillLeaving(uint64_t leave) {
    const int fd = ::open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::vector<char> chunk(4096, 'x');
    while (freeBytes() > leave) {
        const uint64_t over = freeBytes() - leave;
        const size_t n = over < chunk.size() ? static_cast<size_t>(over) : chunk.size();
        if (::write(fd, chunk.data(), n) <= 0) break;
    }
    ::close(fd);
}

void SmallDisk::freeUp() {
    std::error_code ec;
    std::filesystem::remove(filler_, ec);
}

}  // namespace vx::testing
