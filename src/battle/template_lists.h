#pragma once
// Lists of battle templates by name: enemy looks, enemy special-property objects and bullets. Each list
// keeps its template names in order (the spawner and the enemies index them directly; an entry may be
// empty) and, once indexed, finds a template by name. Names resolve against the world's templates.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace vx {

// Name -> position in the list: later entries win, empty entries and names the world has no template
// for are left out (the latter logged, since a misspelt name would otherwise fail silently in battle).
using TemplateIndex = std::map<std::string, size_t, std::less<>>;
TemplateIndex indexTemplateNames(const std::vector<std::string>& names, const eng::World& world,
                                 std::string_view listName);

// Enemy templates; every enemy takes one drawn uniformly from `modeList`.
class EnemyListConfig {
public:
    std::vector<std::string> modeList;

    // Indexes `modeList` against the current session's world (start-up does this once).
    void Deserialize();
    // The template name, or null after logging "Cannot find image with name " and the name.
    const std::string* GetMode(std::string_view name);

private:
    std::optional<TemplateIndex> _dicMode;
};

// Special-property templates; skill id k names entry k - 1.
class EnemyPropertyListConfig {
public:
    std::vector<std::string> modeList;

    void Deserialize();
    const std::string* GetMode(std::string_view name);

private:
    std::optional<TemplateIndex> _dicMode;
};

// Bullet templates; the plane catalogue names each level's bullet.
class BulletListConfig {
public:
    std::vector<std::string> lists;

    void Deserialize();
    // The template name, or null after logging "Cannot find bullet with name " and the name.
    const std::string* GetbulletMode(std::string_view name);

private:
    std::optional<TemplateIndex> _dic;
};

}  // namespace vx
