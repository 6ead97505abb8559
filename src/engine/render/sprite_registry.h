#pragma once
// Named pictures the game draws with its own code. A sprite is rasterised the first time it is needed;
// what stays painted is bounded: beyond a budget in bytes the pictures least recently asked for are
// dropped (never one asked for since the current frame began) and painted again, to the same pixels, on
// their next use. Renderers upload a picture to a texture once and may then let its pixels go.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng {

// Pictures shown together, such as the sixty turntable angles of one model: `kind` names the family
// ("stand"), `id` the member (the level). See SpriteRegistry::limitSets.
struct SpriteSet {
    std::string kind;
    int id = 0;
};

// What a name draws: `id` the picture (names made aliases of one another share it, 0 for an unknown
// name) and `version`, which changes when the picture is replaced.
struct SpriteRef {
    uint32_t id = 0;
    uint32_t version = 0;
    explicit operator bool() const { return id != 0; }
};

class SpriteRegistry {
public:
    using Painter = std::function<Bitmap()>;

    // A later registration under the same name replaces the earlier one (and drops its pixels). Pictures
    // that are cheap to paint and many (`keepOnDisk` false) stay out of the cache folder.
    void add(std::string name, Painter painter, bool keepOnDisk = true, SpriteSet set = {});
    // `name` draws the picture of `target` (one painting, one texture); false when `target` is unknown.
    bool alias(std::string name, std::string_view target);
    bool has(std::string_view name) const;
    // The pixels of `name`, painted on first use (or after being dropped); nothing for an unknown name.
    // The pointer holds until the next beginFrame at least.
    const Bitmap* get(std::string_view name);
    // Marks `name` drawn this frame without painting it (a renderer that already has its texture).
    SpriteRef use(std::string_view name);
    // Lets the pixels of `name` go now (a renderer has them in a texture); the next get paints again.
    void release(std::string_view name);
    // A new frame: what was asked for in the last one may now be dropped.
    void beginFrame() { ++frame_; }

    // At most `bytes` of painted pixels (0: no bound).
    void setBudget(size_t bytes);
    size_t budget() const { return budget_; }
    size_t residentBytes() const { return bytes_; }
    // At most `keep` sets of `kind` in use at once: when another is asked for, the set used least
    // recently is dropped whole, its textures too (see takeDroppedSets).
    void limitSets(std::string kind, int keep);
    // The sets of `kind` whose pictures are in use, most recent first.
    std::vector<int> setsInUse(std::string_view kind) const;
    // The pictures whose sets were dropped since the last call: their textures should go as well.
    std::vector<uint32_t> takeDroppedSets();

    // Bumped whenever a sprite is replaced.
    uint64_t generation() const { return generation_; }
    // Keeps painted pictures in `dir`, compressed, so the next start reads them instead of painting them
    // again. The folder must be specific to the painters (the game names it after its build); unreadable,
    // short or damaged files are painted afresh, and a folder that cannot be written, or whose disk is
    // short of room (`kCacheMinFreeBytes`), only costs the saving.
    void setCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
    // How many pictures were painted and how many were read from the cache (start-up measurements).
    int paintedCount() const { return painted_; }
    int cachedCount() const { return cached_; }
    // How many painted pictures the budget or a set's limit dropped.
    int droppedCount() const { return dropped_; }

private:
    struct Entry;
    using Recent = std::list<Entry*>;
    struct Entry {
        Painter painter;
        Bitmap bitmap;
        bool painted = false;
        bool keepOnDisk = true;
        uint32_t id = 0, version = 0;
        std::string name;
        std::string aliasOf;  // not empty: this name draws that one's picture
        SpriteSet set;
        uint64_t lastFrame = 0;
        Recent::iterator recent;  // its place among the painted pictures, while painted
    };
    struct Family {
        int keep = 0;
        std::list<int> inUse;  // most recent first
        std::map<int, std::vector<Entry*>> members;
        std::map<int, uint64_t> lastFrame;
    };
    Entry* resolve(std::string_view name);
    const Entry* resolve(std::string_view name) const;
    void touch(Entry& e);
    void touchSet(const Entry& e);
    void paint(const std::string& key, Entry& e);
    void drop(Entry& e);
    void trim();
    void forgetMember(Entry& e);
    bool readCache(const std::string& name, Bitmap& out) const;
    void writeCache(const std::string& name, const Bitmap& b) const;

    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, Family, std::less<>> families_;
    Recent recent_;  // the painted pictures, most recently asked for first
    std::vector<uint32_t> droppedSets_;
    uint64_t generation_ = 0, frame_ = 1;
    uint32_t nextId_ = 1;
    size_t budget_ = 0, bytes_ = 0;
    std::string cacheDir_;
    int painted_ = 0, cached_ = 0, dropped_ = 0;
};

}  // namespace eng
