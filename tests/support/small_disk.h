#pragma once
// A small, real file system for tests of a full disk: a tmpfs of a given size mounted on a fresh folder
// (which needs root; `available()` says whether it could be had), and a filler file that takes all but a
// given number of bytes of it.
#include <cstdint>
#include <string>

namespace vx::testing {

class SmallDisk {
public:
    explicit SmallDisk(uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const std::string& dir() const { return dir_; }
    // Fills the disk so that about `leave` bytes stay free; 0 fills it to the last block.
    void fillLeaving(uint64_t leave);
    // Removes the filler.
    void freeUp();
    uint64_t freeBytes() const;

private:
    std::string dir_;
    std::string filler_;
    bool mounted_ = false;
};

}  // namespace vx::testing
