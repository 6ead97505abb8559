/*
 * Holds named pictures that are produced only when first asked for. get() takes the pixels from a
 * file in the cache folder when the entry allows it and a valid file is there, and otherwise runs
 * the painter and stores the result for the next start. Cache trouble is not reported to the
 * caller: a failed read falls back to painting, and a failed write is dropped.
 */
#include "engine/render/sprite_registry.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cctype>
#include <memory>

namespace eng {

// The counter rises for new names too, not just for replacements.
void SpriteRegistry::add(std::string name, Painter painter, bool keepOnDisk) {
    entries_[std::move(name)] = Entry{std::move(painter), {}, false, keepOnDisk};
    ++generation_;
}

bool SpriteRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

// The pointer refers to the entry inside the map, so adding other names leaves it valid, while
// add() under the same name overwrites the bitmap behind it.
const Bitmap* SpriteRegistry::get(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.painted) {
        const std::string key(name);
        if (e.keepOnDisk && readCache(key, e.bitmap)) {
            ++cached_;
        } else if (e.painter) {
            e.bitmap = e.painter();
            ++painted_;
            if (e.keepOnDisk) writeCache(key, e.bitmap);
        }
        // Set even when there was neither a file nor a painter; such a name yields an empty
        // bitmap, not null.
        e.painted = true;
    }
    return &e.bitmap;
}

namespace {
constexpr char kMagic[4] = {'V', 'X', 'S', '1'};
constexpr int kMaxSide = 8192;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string cacheFile(const std::string& dir, const std::string& name) {
    std::string safe;
    // "ui/ok" becomes "ui_ok.sprite". The cast is needed because isalnum() is undefined for
    // negative char values.
    for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return dir + "/" + safe + ".sprite";
}
}  // namespace

bool SpriteRegistry::readCache(const std::string& name, Bitmap& out) const {
    if (cacheDir_.empty()) return false;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(cacheFile(cacheDir_, name).c_str(), "rb"));
    if (!f) return false;
    char magic[4];
    int32_t wh[2];
    if (std::fread(magic, 1, 4, f.get()) != 4 || std::memcmp(magic, kMagic, 4) != 0) return false;
    if (std::fread(wh, sizeof(int32_t), 2, f.get()) != 2) return false;
    // Checked before the resize, so a damaged header cannot ask for more than 8192 * 8192 pixels.
    if (wh[0] < 0 || wh[1] < 0 || wh[0] > kMaxSide || wh[1] > kMaxSide) return false;
    Bitmap b;
    b.width = wh[0];
    b.height = wh[1];
    b.pixels.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    if (std::fread(b.pixels.data(), sizeof(uint32_t), b.pixels.size(), f.get()) != b.pixels.size()) return false;
    // `out` is touched only after a complete read, so on failure get() still has the entry as it
    // was.
    out = std::move(b);
    return true;
}

void SpriteRegistry::writeCache(const std::string& name, const Bitmap& b) const {
    if (cacheDir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    // Written beside and renamed into place, so a start that is killed halfway leaves no short file behind.
    const std::string path = cacheFile(cacheDir_, name), tmp = path + ".part";
    {
        // The inner scope closes the file, flushing its buffer, before the rename. A short write
        // returns early and leaves the final name untouched.
        std::unique_ptr<std::FILE, FileCloser> f(std::fopen(tmp.c_str(), "wb"));
        if (!f) return;
        const int32_t wh[2] = {b.width, b.height};
        if (std::fwrite(kMagic, 1, 4, f.get()) != 4 || std::fwrite(wh, sizeof(int32_t), 2, f.get()) != 2 ||
            std::fwrite(b.pixels.data(), sizeof(uint32_t), b.pixels.size(), f.get()) != b.pixels.size())
            return;
    }
    std::filesystem::rename(tmp, path, ec);
}

}  // namespace eng
