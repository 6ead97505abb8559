#include "engine/render/sprite_registry.h"

#include <cctype>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/store/cache_file.h"

namespace eng {

void SpriteRegistry::add(std::string name, Painter painter, bool keepOnDisk, SpriteSet set) {
    auto [it, fresh] = entries_.try_emplace(name);
    Entry& e = it->second;
    if (!fresh) {
        drop(e);
        forgetMember(e);
    }
    if (e.id == 0) e.id = nextId_++;
    e.painter = std::move(painter);
    e.keepOnDisk = keepOnDisk;
    e.aliasOf.clear();
    e.set = std::move(set);
    e.version += 1;
    e.name = std::move(name);
    if (!e.set.kind.empty()) families_[e.set.kind].members[e.set.id].push_back(&e);
    ++generation_;
}

bool SpriteRegistry::alias(std::string name, std::string_view target) {
    const Entry* t = resolve(target);
    if (!t || name == t->name) return false;
    Entry& e = entries_[name];
    drop(e);
    forgetMember(e);
    e = Entry{};
    e.aliasOf = t->name;
    e.name = std::move(name);
    ++generation_;
    return true;
}

bool SpriteRegistry::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

const SpriteRegistry::Entry* SpriteRegistry::resolve(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    if (!it->second.aliasOf.empty()) it = entries_.find(it->second.aliasOf);
    return it == entries_.end() ? nullptr : &it->second;
}

SpriteRegistry::Entry* SpriteRegistry::resolve(std::string_view name) {
    return const_cast<Entry*>(std::as_const(*this).resolve(name));
}

const Bitmap* SpriteRegistry::get(std::string_view name) {
    Entry* e = resolve(name);
    if (!e) return nullptr;
    touch(*e);
    if (!e->painted) {
        paint(e->name, *e);
        bytes_ += e->bitmap.pixels.size() * sizeof(uint32_t);
        e->recent = recent_.insert(recent_.begin(), e);
        trim();
    }
    return &e->bitmap;
}

void SpriteRegistry::paint(const std::string& key, Entry& e) {
    if (e.keepOnDisk && readCache(key, e.bitmap)) {
        ++cached_;
    } else if (e.painter) {
        e.bitmap = e.painter();
        ++painted_;
        if (e.keepOnDisk) writeCache(key, e.bitmap);
    }
    e.painted = true;
}

SpriteRef SpriteRegistry::use(std::string_view name) {
    Entry* e = resolve(name);
    if (!e) return {};
    touch(*e);
    return SpriteRef{e->id, e->version};
}

void SpriteRegistry::release(std::string_view name) {
    if (Entry* e = resolve(name)) drop(*e);
}

void SpriteRegistry::touch(Entry& e) {
    e.lastFrame = frame_;
    if (e.painted) recent_.splice(recent_.begin(), recent_, e.recent);
    touchSet(e);
}

void SpriteRegistry::touchSet(const Entry& e) {
    if (e.set.kind.empty()) return;
    auto fit = families_.find(e.set.kind);
    if (fit == families_.end() || fit->second.keep <= 0) return;
    Family& f = fit->second;
    f.lastFrame[e.set.id] = frame_;
    if (f.inUse.empty() || f.inUse.front() != e.set.id) {
        f.inUse.remove(e.set.id);
        f.inUse.push_front(e.set.id);
    }
    // The set least recently used goes whole, unless this frame draws it too.
    while (static_cast<int>(f.inUse.size()) > f.keep && f.lastFrame[f.inUse.back()] < frame_) {
        for (Entry* m : f.members[f.inUse.back()]) {
            if (m->painted) ++dropped_;
            drop(*m);
            droppedSets_.push_back(m->id);
        }
        f.inUse.pop_back();
    }
}

void SpriteRegistry::drop(Entry& e) {
    if (!e.painted) return;
    bytes_ -= e.bitmap.pixels.size() * sizeof(uint32_t);
    Bitmap none;
    std::swap(e.bitmap, none);
    e.painted = false;
    recent_.erase(e.recent);
}

void SpriteRegistry::trim() {
    while (budget_ > 0 && bytes_ > budget_ && !recent_.empty() && recent_.back()->lastFrame < frame_) {
        drop(*recent_.back());
        ++dropped_;
    }
}

void SpriteRegistry::forgetMember(Entry& e) {
    if (e.set.kind.empty()) return;
    auto& list = families_[e.set.kind].members[e.set.id];
    std::erase(list, &e);
}

void SpriteRegistry::setBudget(size_t bytes) {
    budget_ = bytes;
    trim();
}

void SpriteRegistry::limitSets(std::string kind, int keep) { families_[std::move(kind)].keep = keep; }

std::vector<int> SpriteRegistry::setsInUse(std::string_view kind) const {
    auto it = families_.find(kind);
    if (it == families_.end()) return {};
    return {it->second.inUse.begin(), it->second.inUse.end()};
}

std::vector<uint32_t> SpriteRegistry::takeDroppedSets() { return std::exchange(droppedSets_, {}); }

namespace {
// The mark of this layout: width and height (int32), then the pixels.
constexpr std::string_view kMark = "VXS2";
constexpr int kMaxSide = 8192;

std::string cacheFile(const std::string& dir, const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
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
