#include "game/battle_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle/enemy.h"
#include "battle/enemy_boss.h"
#include "battle/player.h"
#include "engine/render/world_camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "presentation/battle_camera.h"

namespace vx {
namespace {

// Depth of each kind of look: shots under the viruses, the craft over them, the effects on top.
namespace Z {
constexpr float background = -100, shot = 10, glow = 19, virus = 20, ring = 21, flash = 22, mark = 22.5f,
                hp = 23, box = 25, weapon = 29, craft = 30, effect = 40, bar = 41;
}

// How large the painted art is drawn against the look's size (the size of the body the battle collides):
// a virus's spikes and ring reach past its body, the craft's wings past its hit box, a plain shot is a
// streak twice as tall as wide (its painting is 40 x 80).
struct Span {
    float w = 1, h = 1;
};
// A plain shot's band, from its sprite's name ("bullet_3"); 0 for any other shot.
int bulletBand(std::string_view sprite) {
    if (!sprite.starts_with("bullet_") || sprite.size() != 8) return 0;
    const char d = sprite[7];
    return d >= '1' && d <= '9' ? d - '0' : 0;
}

Span spanOf(std::string_view sprite) {
    // A stronger plane's shots are drawn a little larger, band by band (their trigger stays the same).
    if (const int band = bulletBand(sprite))
        return {2.f + 0.16f * static_cast<float>(band - 1), 4.f + 0.2f * static_cast<float>(band - 1)};
    if (sprite.starts_with("bullet")) return {2.f, 4.f};
    if (sprite.starts_with("plane")) return {2.f, 2.f};
    // Drawn larger than its body, so that a virus and its hit points read at a glance on a phone.
    if (sprite.starts_with("virus")) return {1.9f, 1.9f};
    if (sprite.starts_with("trail")) return {0.5f, 3.f};
    // The beam's look is as wide as its trigger and reaches as far up the field (20 units).
    if (sprite.starts_with("laser")) return {1.6f, 20.f / 0.7f};
    if (sprite.starts_with("weapon") || sprite.starts_with("luckbox") || sprite.starts_with("shield"))
        return {1.25f, 1.25f};
    if (sprite.starts_with("big_mouth") || sprite.starts_with("revenge")) return {1.f, 1.f};
    return {1.5f, 1.5f};
}

float depthOf(std::string_view sprite) {
    if (sprite.starts_with("bullet") || sprite.starts_with("shell") || sprite.starts_with("laser"))
        return Z::shot;
    if (sprite.starts_with("heal")) return Z::glow;
    if (sprite.starts_with("shield") || sprite.starts_with("big_mouth")) return Z::mark;
    if (sprite.starts_with("luckbox")) return Z::box;
    if (sprite.starts_with("weapon")) return Z::weapon;
    if (sprite.starts_with("plane")) return Z::craft;
    if (sprite.starts_with("trail")) return Z::craft - 1;
    if (sprite.starts_with("virus")) return Z::virus;
    return Z::effect;
}

eng::DrawCmd sprite(std::string name, eng::Vec3 at, float w, float h, float rotation = 0, float alpha = 1) {
    eng::DrawCmd c;
    c.kind = eng::DrawKind::Sprite;
    c.sprite = std::move(name);
    c.rect = {at.x, at.y, w, h};
    c.rotation = rotation;
    c.color = eng::Color{}.withAlpha(alpha);
    return c;
}

// Viruses in a crowd overlap: each is drawn whole (its glow, body, ring, marks and points) over those
// farther up the field, so the one nearest the craft reads in full and its body covers the points of the
// one behind it instead of two labels running into one. `inner` is the look's own depth among the kinds.
float virusGroupDepth(float worldY) { return Z::virus + std::clamp((14.f - worldY) / 40.f, 0.f, 1.f) * 4.f; }
float inGroup(float group, float inner) { return group + (inner - Z::virus) * 1e-4f; }

// A virus's points, kept aside until every virus is known: in a crowd, a label that would run into the
// label of a virus nearer the craft is left out, so no two ever print over each other.
struct HpLabel {
    float z;
    eng::DrawCmd cmd;
    float halfW, halfH;  // the printed text's extent about its centre, in world units
};
using HpLabels = std::vector<HpLabel>;

void addLabels(eng::WorldLayer& layer, HpLabels& labels) {
    std::stable_sort(labels.begin(), labels.end(),
                     [](const HpLabel& a, const HpLabel& b) { return a.z > b.z; });
    std::vector<const HpLabel*> shown;
    for (HpLabel& l : labels) {
        const bool clear = std::none_of(shown.begin(), shown.end(), [&](const HpLabel* o) {
            return std::abs(o->cmd.rect.x - l.cmd.rect.x) < o->halfW + l.halfW &&
                   std::abs(o->cmd.rect.y - l.cmd.rect.y) < o->halfH + l.halfH;
        });
        if (clear) shown.push_back(&l);
    }
    for (const HpLabel* l : shown) layer.add(l->z, l->cmd);
}

// Which of its tier's looks a virus wears: fixed by its place in the stage (its wave and number), so the
// same virus keeps its look, its halves share it, and neighbours differ; the battle's dice are untouched.
int virusVariant(const Enemy& e) {
    if (!e.index) return 0;
    const unsigned k =
        static_cast<unsigned>(e.index->waveindex) * 7u + static_cast<unsigned>(e.index->index) * 5u;
    return static_cast<int>(k % 3u);
}

void addVirus(eng::WorldLayer& layer, HpLabels& labels, Enemy& e, eng::Vec3 at, float across, float group) {
    const int t = static_cast<int>(e.hpType);
    const std::string tier = std::to_string(t < 0 || t > 6 ? 0 : t);
    const int variant = virusVariant(e);
    const std::string look = variant ? tier + "_" + std::to_string(variant) : tier;
    layer.add(inGroup(group, Z::virus), sprite("virus_" + look, at, across, across));
    if (e.outerRingMode) {
        // The battle turns the ring counter-clockwise about z; the screen's rotation runs clockwise.
        const float turn = -e.outerRingMode->transform().rotation.z;
        layer.add(inGroup(group, Z::ring),
                  sprite("virus_ring_" + look, at, across * 1.2f, across * 1.2f, turn));
    }
    if (e.isBingHit)
        layer.add(inGroup(group, Z::flash), sprite("virus_flash_" + look, at, across, across, 0, 0.7f));
    // The points fade in below the HUD's top band, which stays readable over a virus coming into view.
    const float fontSize = across * 0.34f;
    const float shown = std::clamp((BattleField::hudBottomY - (at.y + fontSize * 0.6f)) / 1.2f, 0.f, 1.f);
    if (shown <= 0) return;
    eng::DrawCmd hp;
    hp.kind = eng::DrawKind::Text;
    hp.text = e.hpText();
    hp.rect = {at.x, at.y, across, across * 0.5f};
    hp.fontSize = fontSize;
    hp.bold = true;
    hp.color = eng::Color{}.withAlpha(shown);
    hp.outline = eng::rgb(0x1a1030);
    // Bold digits are about 0.62 of the font size wide; the label is at most the virus's width.
    const float halfW = std::min(across, 0.62f * fontSize * static_cast<float>(hp.text.size())) / 2;
    labels.push_back({inGroup(group, Z::hp), std::move(hp), halfW, fontSize * 0.4f});
}

// The boss: its turning ring under the body, and its own health bar with its points above it.
void addBoss(eng::WorldLayer& layer, EnemyBoss& b, eng::Vec3 at, float across) {
    layer.add(Z::ring,
              sprite("boss_ring", at, across * 1.25f, across * 1.25f, b.owner().transform().position.x * 12));
    layer.add(Z::virus, sprite("boss", at, across, across));
    const float w = across * 1.1f, h = across * 0.09f, y = at.y + across * 0.62f;
    eng::DrawCmd back = sprite("white", {at.x, y, 0}, w + h * 0.5f, h * 1.5f);
    back.color = eng::rgb(0x1a1030).withAlpha(0.85f);
    layer.add(Z::bar, std::move(back));
    const float share = std::clamp(b.hpShare(), 0.f, 1.f);
    eng::DrawCmd fill = sprite("white", {at.x - w / 2 + w * share / 2, y, 0}, w * share, h);
    fill.color = share > 0.3f ? eng::rgb(0xFF4FA8) : eng::rgb(0xFF3B3B);
    layer.add(Z::bar + 0.1f, std::move(fill));
    eng::DrawCmd hp;
    hp.kind = eng::DrawKind::Text;
    hp.text = b.hpText();
    hp.rect = {at.x, y + h * 2.2f, w, h * 3};
    hp.fontSize = h * 2.4f;
    hp.bold = true;
    hp.outline = eng::rgb(0x1a1030);
    layer.add(Z::bar + 0.2f, std::move(hp));
}

// The craft banks into a sideways move: `Player` turns its model about y (180 straight, 150 and 210 at
// full bank), drawn as a narrower body leaning into the turn. After a revive it blinks inside a shield
// ring for as long as nothing can touch it.
void addCraft(eng::WorldLayer& layer, const Player& p, std::string sprite, eng::Vec3 at, float w, float h) {
    const float bank = p.flyMode ? p.flyMode->transform().rotation.y - 180.f : 0.f;
    const float narrow = std::cos(bank * std::numbers::pi_v<float> / 180.f);
    float alpha = 1;
    if (p.InvincibleState()) {
        // Four blinks a second, seen at the same pace at full speed and in slow motion.
        const bool dim = std::fmod(p.invincibleShown * 8.f, 2.f) >= 1.f;
        alpha = dim ? 0.35f : 1.f;
        const float pulse = 1.f + 0.06f * std::sin(p.invincibleShown * 12.f);
        eng::DrawCmd ring = ::vx::sprite("shield_ring", at, w * 1.35f * pulse, w * 1.35f * pulse);
        ring.color = eng::rgb(0x8FE9FF).withAlpha(0.9f);
        layer.add(Z::craft + 0.5f, std::move(ring));
    }
    layer.add(Z::craft, ::vx::sprite(std::move(sprite), at, w * narrow, h, bank * 0.5f, alpha));
}

// `craft`: the craft whose subtree this is (its model is a child of it), or none. `group`: the depth of
// the virus whose subtree this is (its property marks are children of it), or NaN.
void collect(const eng::SceneObject& o, eng::WorldLayer& layer, HpLabels& labels,
             const Player* craft = nullptr, float group = NAN) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    if (const Player* p = o.get<Player>()) craft = p;
    if (const auto* look = o.get<BattleLook>(); look && !look->sprite.empty()) {
        eng::Vec3 at, scale;
        o.worldPlace(at, scale);
        const float across = look->size * scale.x;
        const Span span = spanOf(look->sprite);
        if (auto* e = o.get<Enemy>()) {
            group = virusGroupDepth(at.y);
            addVirus(layer, labels, *e, at, across * span.w, group);
        } else if (auto* boss = o.get<EnemyBoss>())
            addBoss(layer, *boss, at, across);
        else if (craft && look->sprite.starts_with("plane"))
            addCraft(layer, *craft, std::string(look->sprite), at, across * span.w, across * span.h);
        else {  // the battle turns counter-clockwise about z, the screen clockwise
            const float z = std::isnan(group) ? depthOf(look->sprite) : inGroup(group, depthOf(look->sprite));
            layer.add(z, sprite(std::string(look->sprite), at, across * span.w, across * span.h,
                                -o.transform().rotation.z));
        }
    } else if (o.get<Enemy>()) {
        group = virusGroupDepth(o.worldPosition().y);
    }
    for (const auto& c : o.children()) collect(*c, layer, labels, craft, group);
}

void addBackground(eng::WorldLayer& layer, const eng::OrthoCamera& cam, const std::string& name,
                   const background& bg) {
    if (name.empty()) return;
    float first, second;
    bg.tileTops(cam.screen.h, first, second);
    const float k = cam.pixelsPerUnit();
    const float h = cam.worldHeight, w = cam.worldWidth() * 1.04f;  // a little wider: the shake shows no edge
    // Three tiles cover the screen and the shake's margin above and below.
    for (float top : {first - cam.screen.h, first, second}) {
        const float centreRow = top + cam.screen.h / 2;
        const float y = cam.centreY + (cam.screen.h / 2 - centreRow) / k;
        layer.add(Z::background, sprite(name, {cam.centreX, y, 0}, w, h));
    }
}

}  // namespace

void attachBattleView(eng::SceneObject& battleRoot) {
    if (battleRoot.get<CameraBehavior>()) return;
    battleRoot.add<CameraBehavior>();
    auto& env = battleRoot.add<EnvironmentSetting>();
    auto& bg = battleRoot.add<background>();
    // The field drifts down slowly; sideways it stands still.
    bg.HorSpeed = 0;
    bg.VerSpeed = 0.04f;
    env.InitEnvironment();
}

bool drawBattle(eng::World& world, eng::DrawList& out) {
    const eng::SceneObject* root = world.find("Battle");
    if (!root || !root->activeInHierarchy()) return false;
    const auto* cam = root->get<CameraBehavior>();
    const auto* env = root->get<EnvironmentSetting>();
    const auto* bg = root->get<background>();
    if (!cam || !env || !bg) return false;  // a battle built without its view is not drawn
    eng::WorldLayer layer;
    addBackground(layer, cam->camera, env->current(), *bg);
    HpLabels labels;
    collect(*root, layer, labels);
    addLabels(layer, labels);
    layer.emit(cam->camera, out);
    return true;
}

}  // namespace vx
