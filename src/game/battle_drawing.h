#pragma once
// Draws the battle: every active look of the battle field, the viruses' rings, flashes and hit points,
// over the scrolling background, under the shaking battle camera. It lives with the start-up wiring
// because it reads both the battle's objects and the presentation's camera, which do not know each other.
namespace eng {
struct DrawList;
class SceneObject;
class World;
}  // namespace eng

namespace vx {

// Gives the battle's root its camera, background choice and scrolling surface (once), as the battle is
// built: drawing only reads them.
void attachBattleView(eng::SceneObject& battleRoot);
// Appends the battle's world sprites, in canvas units and z order, to `out` when the battle field is in
// the scene and active with its view attached. False when there is nothing to draw. Changes nothing.
bool drawBattle(eng::World& world, eng::DrawList& out);

}  // namespace vx
