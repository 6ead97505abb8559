#pragma once
// Our small renderer for the showcase: a plane model seen from a camera above and in front of it,
// projected in perspective, back faces culled, a depth buffer, flat shading with one light and ambient,
// dark seams between parts and a dark outline for the game's drawn look, and the grand planes' aura.
// It renders into a picture that the interface draws like any other sprite.
#include "engine/render/draw_list.h"
#include "presentation/showcase/plane_mesh.h"

namespace vx::showcase {

struct StandShot {
    float yawDeg = 0;     // the turntable's angle about the up axis
    float pitchDeg = 24;  // how far the camera looks down on the plane
    float fovDeg = 30;    // vertical field of view the picture is framed for
    int width = 240, height = 136;
    eng::Color outline{24, 30, 44, 255};
    float glow = 0;  // 0..1, the aura of the grand planes
    eng::Color glowColor{255, 255, 255, 255};
};

eng::Bitmap renderStand(const Mesh& mesh, const StandShot& shot);

// The picture of plane `level` on the stand at turntable angle `yawDeg`, with its livery's outline and aura.
eng::Bitmap renderPlaneStand(int level, float yawDeg, int width, int height);

}  // namespace vx::showcase
