/*
 * Builds and queries the name indexes of the three template lists. Deserialize makes an index
 * through indexTemplateNames, and the GetMode and GetbulletMode calls share lookUp, which returns
 * a pointer into the list itself. The lists are public and can change after indexing, so lookUp
 * checks each hit against the list.
 */
#include "battle/template_lists.h"

#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {

TemplateIndex indexTemplateNames(const std::vector<std::string>& names, const eng::World& world,
                                 std::string_view listName) {
    TemplateIndex index;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty()) continue;
        if (!world.hasTemplate(name)) {
            Debugger::LogError(std::string(listName) + ": entry " + std::to_string(i) + " names \"" + name +
                               "\", which is no template");
            continue;
        }
        // The position counts skipped entries too, so it fits the original list: for A, empty, B,
        // A the index holds A at 3 and B at 2.
        index.insert_or_assign(name, i);
    }
    return index;
}

namespace {

// Every list is indexed before the battle looks anything up; a lookup that comes first indexes the list
// itself rather than failing for a name that is there.
const std::string* lookUp(std::optional<TemplateIndex>& dic, const std::vector<std::string>& names,
                          std::string_view listName, std::string_view name, std::string_view missingText) {
    if (!dic) dic = indexTemplateNames(names, GameSession::current().world(), listName);
    auto it = dic->find(name);
    // An index made before the list was edited can point past the end or at another name; both
    // count as missing, so a caller never gets a different template from the one it asked for.
    if (it == dic->end() || it->second >= names.size() || names[it->second] != name) {
        Debugger::LogError(std::string(missingText) + std::string(name));
        return nullptr;
    }
    // Points into the vector, so it holds only until the list is changed.
    return &names[it->second];
}

}  // namespace

void EnemyListConfig::Deserialize() {
    // Calling it again replaces the whole index, which is how later edits to the list or newly
    // added templates become findable.
    _dicMode = indexTemplateNames(modeList, GameSession::current().world(), "EnemyListConfig");
}

const std::string* EnemyListConfig::GetMode(std::string_view name) {
    return lookUp(_dicMode, modeList, "EnemyListConfig", name, "Cannot find image with name ");
}

void EnemyPropertyListConfig::Deserialize() {
    _dicMode = indexTemplateNames(modeList, GameSession::current().world(), "EnemyPropertyListConfig");
}

const std::string* EnemyPropertyListConfig::GetMode(std::string_view name) {
    return lookUp(_dicMode, modeList, "EnemyPropertyListConfig", name, "Cannot find image with name ");
}

void BulletListConfig::Deserialize() {
    _dic = indexTemplateNames(lists, GameSession::current().world(), "BulletListConfig");
}

const std::string* BulletListConfig::GetbulletMode(std::string_view name) {
    return lookUp(_dic, lists, "BulletListConfig", name, "Cannot find bullet with name ");
}

}  // namespace vx
