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

    // A later registration under the same name replaces the earlier one (and drops its pixels).
    void add(std::string name, Painter painter);
    bool has(std::string_view name) const;
    // The pixels of `name`, painted on first use; nothing for an unknown name.
    const Bitmap* get(std::string_view name);
    // Bumped whenever a sprite is replaced, so renderers know to drop stale textures.
    uint64_t generation() const { return generation_; }

private:
    struct Entry {
        Painter painter;
        Bitmap bitmap;
        bool painted = false;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    uint64_t generation_ = 0;
};

}  // namespace eng
