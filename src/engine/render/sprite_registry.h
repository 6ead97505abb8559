#pragma once
// Named pictures the game draws with its own code. A sprite is rasterised the first time it is needed
// and kept; renderers upload it to a texture once.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/draw_list.h"

namespace eng {

class SpriteRegistry {
public:
    using Painter = std::function<Bitmap()>;

    // A later registration under the same name replaces the earlier one (and drops its pixels). Pictures
    // that are cheap to paint and many (`keepOnDisk` false) stay out of the cache folder.
    void add(std::string name, Painter painter, bool keepOnDisk = true);
    bool has(std::string_view name) const;
    // The pixels of `name`, painted on first use; nothing for an unknown name.
    const Bitmap* get(std::string_view name);
    // Bumped whenever a sprite is replaced, so renderers know to drop stale textures.
    uint64_t generation() const { return generation_; }
    // Keeps painted pictures in `dir`, compressed, so the next start reads them instead of painting them
    // again. The folder must be specific to the painters (the game names it after its build); unreadable,
    // short or damaged files are painted afresh, and a folder that cannot be written, or whose disk is
    // short of room (`kCacheMinFreeBytes`), only costs the saving.
    void setCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
    // How many pictures were painted and how many were read from the cache (start-up measurements).
    int paintedCount() const { return painted_; }
    int cachedCount() const { return cached_; }

private:
    struct Entry {
        Painter painter;
        Bitmap bitmap;
        bool painted = false;
        bool keepOnDisk = true;
    };
    bool readCache(const std::string& name, Bitmap& out) const;
    void writeCache(const std::string& name, const Bitmap& b) const;
    std::map<std::string, Entry, std::less<>> entries_;
    uint64_t generation_ = 0;
    std::string cacheDir_;
    int painted_ = 0, cached_ = 0;
};

}  // namespace eng
