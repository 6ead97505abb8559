#include "engine/render/sprite_registry.h"

namespace eng {

void SpriteRegistry::add(std::string name, Painter painter) {
    entries_[std::move(name)] = Entry{std::move(painter), {}, false};
    ++generation_;
}

bool SpriteRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

const Bitmap* SpriteRegistry::get(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.painted) {
        if (e.painter) e.bitmap = e.painter();
        e.painted = true;
    }
    return &e.bitmap;
}

}  // namespace eng
