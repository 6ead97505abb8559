#pragma once
// Builds a battle: the field with its walls, the spawner, the craft, the pools and the physics driver,
// all headless; a battle screen shows it and a test drives it with pointer events and session.advance.
#include <string>

#include "battle/template_lists.h"

namespace eng {
class PhysicsDriver;
class SceneObject;
class World;
}  // namespace eng

namespace vx {

class Spawner;
class Player;
class SceneControl;
class SkinSys;
class WeaponSys;
struct GameTables;

// Adds the battle's templates to the world (enemy looks, bullets, effects), once.
void registerBattleTemplates(eng::World& world);
// Fills start-up's template lists with the names of those templates.
void fillBattleTemplateLists(EnemyListConfig& enemies, EnemyPropertyListConfig& properties,
                             BulletListConfig& bullets);

struct BattleScene {
    eng::SceneObject* root = nullptr;
    eng::PhysicsDriver* physics = nullptr;
    Spawner* spawner = nullptr;
    Player* player = nullptr;
    SkinSys* skin = nullptr;
    WeaponSys* weapons = nullptr;
    SceneControl* control = nullptr;
    eng::SceneObject* virusRoot = nullptr;
    eng::SceneObject* bulletRoot = nullptr;
    eng::SceneObject* effectRoot = nullptr;
};

// The lists are start-up's; the scene keeps pointers to them, so they must outlive it.
struct BattleLists {
    EnemyListConfig* enemies = nullptr;
    BulletListConfig* bullets = nullptr;
    EnemyPropertyListConfig* properties = nullptr;  // none: viruses get no special properties
};

BattleScene buildBattleScene(eng::World& world, const GameTables& tables, BattleLists lists,
                             eng::SceneObject* parent = nullptr);

}  // namespace vx
