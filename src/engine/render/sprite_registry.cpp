#include "engine/render/sprite_registry.h"

#include <cctype>
#include <span>
#include <vector>

#include "engine/store/cache_file.h"

namespace eng {

void SpriteRegistry::add(std::string name, Painter painter, bool keepOnDisk) {
    entries_[std::move(name)] = Entry{std::move(painter), {}, false, keepOnDisk};
    ++generation_;
}

bool SpriteRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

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
        e.painted = true;
    }
    return &e.bitmap;
}

namespace {
// The mark of this layout: width and height (int32), then the pixels.
constexpr std::string_view kMark = "VXS2";
constexpr int kMaxSide = 8192;

std::string cacheFile(const std::string& dir, const std::string& name) {
    std::string safe;
    for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return dir + "/" + safe + ".sprite";
}

template <class T>
std::span<uint8_t> bytesOf(std::vector<T>& v) {
    return {reinterpret_cast<uint8_t*>(v.data()), v.size() * sizeof(T)};
}
}  // namespace

bool SpriteRegistry::readCache(const std::string& name, Bitmap& out) const {
    if (cacheDir_.empty()) return false;
    int32_t wh[2] = {0, 0};
    Bitmap b;
    const bool read =
        readCacheFile(cacheFile(cacheDir_, name), kMark, {reinterpret_cast<uint8_t*>(wh), sizeof wh},
                      [&](std::span<const uint8_t>) -> std::optional<std::span<uint8_t>> {
                          if (wh[0] < 0 || wh[1] < 0 || wh[0] > kMaxSide || wh[1] > kMaxSide)
                              return std::nullopt;
                          b.width = wh[0];
                          b.height = wh[1];
                          b.pixels.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
                          return bytesOf(b.pixels);
                      });
    if (!read) return false;
    out = std::move(b);
    return true;
}

void SpriteRegistry::writeCache(const std::string& name, const Bitmap& b) const {
    if (cacheDir_.empty()) return;
    const int32_t wh[2] = {b.width, b.height};
    writeCacheFile(cacheFile(cacheDir_, name), kMark,
                   {{reinterpret_cast<const uint8_t*>(wh), sizeof wh},
                    {reinterpret_cast<const uint8_t*>(b.pixels.data()), b.pixels.size() * sizeof(uint32_t)}});
}

}  // namespace eng
