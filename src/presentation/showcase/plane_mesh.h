#pragma once
// The plane models of the showcase, built by code from the same families, liveries and trims as the
// drawn planes: low-poly solids that grow grander with the level. A model is built once per level and
// kept; building all forty is cheap.
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace vx::showcase {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// One triangle, wound counter-clockwise seen from outside. Faces of one part share `part`, so the
// renderer can draw the outlined look along the seams between parts.
struct Face {
    int a = 0, b = 0, c = 0;
    eng::Color color;
    uint16_t part = 0;
    bool glow = false;  // lit from within (engine flames, lights): not shaded
};

// Model space: x to the right wing, y up, z towards the nose; the plane spans about -50..50.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Face> faces;
    float radius = 0;  // of the bounding sphere about the origin
};

// The model of `level` (clamped to 1..40), built afresh.
Mesh buildPlaneMesh(int level);
// The model of `level`, built on first use and kept for the rest of the run.
const Mesh& planeMesh(int level);

}  // namespace vx::showcase
