/*
 * Draws a mesh into a bitmap on the processor. The vertices are turned and projected, the faces
 * are filled into a depth buffer at two by two samples per pixel, and a second pass darkens seams
 * and adds the outline while averaging samples down to pixels. The coverage from that pass is then
 * blurred to lay a glow under the model. The sample buffers are shared by successive pictures on a
 * thread, so each picture must record the rows it wrote for the next one to clear.
 */
#include "presentation/showcase/stand_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "presentation/art/plane_parts.h"

namespace vx::showcase {

namespace {

constexpr int kSuper = 2;  // samples per pixel along each axis, for smooth edges
constexpr float kPi = 3.14159265f;

// The first three hold one entry per sample, four to a pixel. Part 0 means an empty sample, so a
// mesh has to number its parts from 1.
struct Scratch {
    std::vector<float> zbuf;
    std::vector<uint32_t> col;
    std::vector<uint16_t> part;
    std::vector<float> cover, tmp, blur;      // the picture's coverage and the aura's blur passes
    int width = 0, usedFrom = 0, usedTo = 0;  // rows [usedFrom, usedTo) hold the last picture
};

struct Projected {
    float x, y, invZ;
};

uint32_t pack(float r, float g, float b) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 255.f) + 0.5f); };
    return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

}  // namespace

eng::Bitmap renderStand(const Mesh& mesh, const StandShot& shot) {
    eng::Bitmap out;
    out.width = std::clamp(shot.width, 1, 2048);
    out.height = std::clamp(shot.height, 1, 2048);
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const int W = out.width * kSuper, H = out.height * kSuper;

    // The camera stands back far enough for the whole model in the field of view, whichever way it turns.
    const float half = std::clamp(shot.fovDeg, 5.f, 120.f) * kPi / 360;
    // At least 1, so an empty mesh does not put the eye at the origin.
    const float radius = std::max(1.f, mesh.radius);
    // At radius / sin(half) the bounding sphere would just touch the edges of the view; 0.8 of
    // that brings the eye nearer. A radius of 50 and a field of 30 degrees give 50 / 0.259 * 0.8,
    // about 155.
    const float dist = radius / std::sin(half) * 0.8f;
    const float focal = static_cast<float>(H) * 0.5f / std::tan(half);
    const float yaw = shot.yawDeg * kPi / 180, pitch = shot.pitchDeg * kPi / 180;
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    // Yaw turns about the up axis first, then pitch tips the result. The eye sits on +z, so
    // without pitch the nose points at it at yaw 0 and to the picture's right at yaw 90.
    auto view = [&](Vec3 v) {
        const Vec3 r{v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
        return Vec3{r.x, r.y * cp - r.z * sp, r.y * sp + r.z * cp};
    };

    std::vector<Vec3> vv(mesh.vertices.size());
    std::vector<Projected> pv(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        vv[i] = view(mesh.vertices[i]);
        // The floor keeps 1 / depth finite and positive for points at or behind the eye.
        const float depth = std::max(0.1f, dist - vv[i].z);
        pv[i] = {static_cast<float>(W) * 0.5f + focal * vv[i].x / depth,
                 static_cast<float>(H) * 0.5f - focal * vv[i].y / depth, 1 / depth};
    }

    // Scratch buffers kept between pictures: a turn renders many of the same size.
    thread_local Scratch scratch;
    const size_t samples = static_cast<size_t>(W) * H;
    // The width is compared too: 240x136 and 136x240 have equally many samples but different rows.
    if (scratch.zbuf.size() != samples || scratch.width != W) {
        scratch.zbuf.assign(samples, 0);  // 1 / depth; 0 is empty
        scratch.col.assign(samples, 0);   // read only where a part is drawn
        scratch.part.assign(samples, 0);
        scratch.width = W;
    } else {
        // Only the rows the last picture drew on need clearing.
        const size_t from = static_cast<size_t>(scratch.usedFrom) * W,
                     to = static_cast<size_t>(scratch.usedTo) * W;
        std::fill(scratch.zbuf.begin() + from, scratch.zbuf.begin() + to, 0.f);
        std::fill(scratch.part.begin() + from, scratch.part.begin() + to, uint16_t{0});
    }
    // Reset now, so a picture that draws nothing leaves no rows to clear next time.
    scratch.usedFrom = scratch.usedTo = 0;
    std::vector<float>& zbuf = scratch.zbuf;
    std::vector<uint32_t>& col = scratch.col;
    std::vector<uint16_t>& part = scratch.part;
    int minX = W, minY = H, maxX = -1, maxY = -1;  // the samples the model covers
    const Vec3 eye{0, 0, dist};
    Vec3 light{-0.45f, 0.8f, 0.55f};
    light = light * (1 / std::sqrt(dot(light, light)));

    for (const Face& f : mesh.faces) {
        const Vec3 &a = vv[f.a], &b = vv[f.b], &c = vv[f.c];
        Vec3 n = cross(b - a, c - a);
        // The winding makes n point outwards. It is tested against the line to the eye, since with
        // perspective the z axis alone would misjudge faces off centre.
        if (dot(n, eye - a) <= 0) continue;  // turned away
        const float len = std::sqrt(dot(n, n));
        if (len <= 0) continue;
        n = n * (1 / len);
        // The light is fixed in view space, so shading changes as the model turns. A face straight
        // at the light gets 0.5 + 0.62 + 0.06 = 1.18; one turned from it keeps between 0.42 and
        // 0.58.
        const float lit = f.glow ? 1.1f : 0.5f + 0.62f * std::max(0.f, dot(n, light)) + 0.08f * n.y;
        const uint32_t shade = pack(f.color.r * lit, f.color.g * lit, f.color.b * lit);
        const Projected &p0 = pv[f.a], &p1 = pv[f.b], &p2 = pv[f.c];
        const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (std::fabs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
        const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
        const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
        const float inv = 1 / area;
        // Edge functions, stepped along each row.
        const float e0x = -(p2.y - p1.y) * inv, e1x = -(p0.y - p2.y) * inv;
        bool drew = false;
        // 1 / depth is linear across the picture: stepped along the row with the edge functions.
        const float dz0 = p0.invZ - p2.invZ, dz1 = p1.invZ - p2.invZ, dzx = e0x * dz0 + e1x * dz1;
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f, px0 = static_cast<float>(x0) + 0.5f;
            float w0 = ((p1.x - px0) * (p2.y - py) - (p1.y - py) * (p2.x - px0)) * inv;
            float w1 = ((p2.x - px0) * (p0.y - py) - (p2.y - py) * (p0.x - px0)) * inv;
            // Only the run of the row inside all three edges is visited.
            float tMin = 0, tMax = static_cast<float>(x1 - x0);
            const float w2r = 1 - w0 - w1, e2x = -(e0x + e1x);
            // Each edge is solved for the step t where w + e * t reaches 0, rounded outwards: w
            // -0.5 and e 0.2 give 2.5, so tMin is 2, and the loop's own test drops the extra
            // sample. An edge level with the row and with w below 0 rules the whole row out.
            for (auto [w, e] : {std::pair{w0, e0x}, std::pair{w1, e1x}, std::pair{w2r, e2x}}) {
                if (e > 0)
                    tMin = std::max(tMin, std::floor(-w / e));
                else if (e < 0)
                    tMax = std::min(tMax, std::ceil(-w / e));
                else if (w < 0)
                    tMax = -1;
            }
            if (tMax < tMin) continue;
            const int from = x0 + static_cast<int>(tMin), to = x0 + static_cast<int>(tMax);
            w0 += e0x * tMin, w1 += e1x * tMin;
            size_t i = static_cast<size_t>(y) * W + from;
            float iz = p2.invZ + w0 * dz0 + w1 * dz1;
            for (int x = from; x <= to; ++x, ++i, w0 += e0x, w1 += e1x, iz += dzx) {
                if (w0 < 0 || w1 < 0 || w0 + w1 > 1) continue;
                // A larger 1 / depth is nearer; on a tie the face drawn first stays.
                if (iz <= zbuf[i]) continue;
                zbuf[i] = iz;
                col[i] = shade;
                part[i] = f.part;
                drew = true;
            }
        }
        // The face's whole clipped box is added, not just the samples drawn, so the range covers
        // every row written.
        if (drew)
            minX = std::min(minX, x0), maxX = std::max(maxX, x1), minY = std::min(minY, y0),
            maxY = std::max(maxY, y1);
    }
    if (maxX < 0) return out;
    // Set before the range is widened: the outline is never written to the sample buffers, and
    // these are the rows the next picture must clear.
    scratch.usedFrom = minY, scratch.usedTo = maxY + 1;
    // The outline reaches two samples beyond the model; the picture's pixels are whole blocks of samples.
    minX = std::max(0, (minX - 3) / kSuper * kSuper), minY = std::max(0, (minY - 3) / kSuper * kSuper);
    maxX = std::min(W - 1, maxX + 3), maxY = std::min(H - 1, maxY + 3);

    // Seams: a sample next to another part that lies behind it is darkened, so every part reads as a
    // piece of its own; empty samples near the model become the outline.
    const uint32_t outline =
        0xFF000000u | uint32_t{shot.outline.r} << 16 | uint32_t{shot.outline.g} << 8 | shot.outline.b;
    // An empty sample takes the outline when a drawn one lies one or two steps along its row or
    // column; diagonals are not looked at.
    auto finalColour = [&](int x, int y) -> uint32_t {
        const size_t i = static_cast<size_t>(y) * W + x;
        if (part[i] == 0) {
            for (int d = 1; d <= 2; ++d) {
                if ((x >= d && part[i - d]) || (x + d < W && part[i + d]) ||
                    (y >= d && part[i - static_cast<size_t>(d) * W]) ||
                    (y + d < H && part[i + static_cast<size_t>(d) * W]))
                    return outline;
            }
            return 0;
        }
        // Only the nearer side of a seam darkens, and only for a real step in depth: at depth 100
        // the neighbour must lie beyond about 101.5.
        auto behind = [&](size_t j) { return part[j] && part[j] != part[i] && zbuf[j] < zbuf[i] * 0.985f; };
        if ((x + 1 < W && behind(i + 1)) || (x > 0 && behind(i - 1)) || (y + 1 < H && behind(i + W)) ||
            (y > 0 && behind(i - W))) {
            const uint32_t c = col[i];
            return pack(((c >> 16) & 255) * 0.45f, ((c >> 8) & 255) * 0.45f, (c & 255) * 0.45f);
        }
        return col[i];
    };

    // Down to the picture's size, averaging colour by coverage.
    std::vector<float>& cover = scratch.cover;
    cover.assign(out.pixels.size(), 0);
    for (int y = minY / kSuper; y <= std::min(out.height - 1, maxY / kSuper); ++y) {
        for (int x = minX / kSuper; x <= std::min(out.width - 1, maxX / kSuper); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy2 = 0; sy2 < kSuper; ++sy2) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    const uint32_t c = finalColour(x * kSuper + sx, y * kSuper + sy2);
                    if (!(c >> 24)) continue;
                    r += (c >> 16) & 255, g += (c >> 8) & 255, b += c & 255, a += 1;
                }
            }
            const size_t o = static_cast<size_t>(y) * out.width + x;
            if (a == 0) continue;
            // Three of four samples give alpha 0.75, stored as 191. Colour is divided by the
            // samples drawn, not by four, so edges do not turn dark.
            const float alpha = a / (kSuper * kSuper);
            cover[o] = alpha;
            out.pixels[o] =
                (static_cast<uint32_t>(alpha * 255 + 0.5f) << 24) | (pack(r / a, g / a, b / a) & 0xFFFFFFu);
        }
    }

    // The aura of the grand planes: the model's coverage, blurred, laid under it in the glow colour.
    if (shot.glow > 0) {
        // A height of 136 gives 6, a window of 13 pixels.
        const int R = std::max(2, out.height / 22);
        // Only the model's box widened by the blur's reach can catch any of the aura.
        const int bx0 = std::max(0, minX / kSuper - R - 1),
                  bx1 = std::min(out.width - 1, maxX / kSuper + R + 1);
        const int by0 = std::max(0, minY / kSuper - R - 1),
                  by1 = std::min(out.height - 1, maxY / kSuper + R + 1);
        const int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
        std::vector<float>& tmp = scratch.tmp;
        std::vector<float>& blur = scratch.blur;
        tmp.assign(static_cast<size_t>(bw) * bh, 0);
        blur.assign(tmp.size(), 0);
        const float norm = 1.f / static_cast<float>(2 * R + 1);
        auto cov = [&](int x, int y) { return cover[static_cast<size_t>(y) * out.width + x]; };
        for (int y = 0; y < bh; ++y) {
            float acc = 0;
            // A running sum: one pixel enters and one leaves at each step, so the cost per pixel
            // does not grow with R. Starting at -R fills the window before the first write.
            for (int x = -R; x < bw + R; ++x) {
                if (x + R < bw) acc += cov(bx0 + x + R, by0 + y);
                if (x - R - 1 >= 0) acc -= cov(bx0 + x - R - 1, by0 + y);
                if (x >= 0 && x < bw) tmp[static_cast<size_t>(y) * bw + x] = acc * norm;
            }
        }
        for (int x = 0; x < bw; ++x) {
            float acc = 0;
            for (int y = -R; y < bh + R; ++y) {
                if (y + R < bh) acc += tmp[static_cast<size_t>(y + R) * bw + x];
                if (y - R - 1 >= 0) acc -= tmp[static_cast<size_t>(y - R - 1) * bw + x];
                if (y >= 0 && y < bh) blur[static_cast<size_t>(y) * bw + x] = acc * norm;
            }
        }
        const float gr = shot.glowColor.r, gg = shot.glowColor.g, gb = shot.glowColor.b;
        const float strength = 0.75f * std::clamp(shot.glow, 0.f, 1.f);
        for (int y = 0; y < bh; ++y) {
            for (int x = 0; x < bw; ++x) {
                const float bl = blur[static_cast<size_t>(y) * bw + x];
                const size_t i = static_cast<size_t>(by0 + y) * out.width + bx0 + x;
                const float ma = cover[i];
                // A fully covered pixel hides the aura. Past this test a is above 0, which the
                // divisions below need.
                if (bl <= 0 || ma >= 1) continue;
                const float ga = std::min(1.f, bl * 1.6f) * strength;
                // The aura fills only what the model leaves open: coverage 0.5 and aura 0.6 give k
                // 0.3 and alpha 0.8, with the colours weighted 0.5 to 0.3.
                const float k = ga * (1 - ma), a = ma + k;
                const uint32_t c = out.pixels[i];
                const float mr = (c >> 16) & 255, mg = (c >> 8) & 255, mb = c & 255;
                out.pixels[i] =
                    (static_cast<uint32_t>(a * 255 + 0.5f) << 24) |
                    (pack((mr * ma + gr * k) / a, (mg * ma + gg * k) / a, (mb * ma + gb * k) / a) &
                     0xFFFFFFu);
            }
        }
    }
    return out;
}

// Takes outline and glow from the level's look and the shape from the kept mesh; pitch and field
// of view stay as StandShot sets them. The picture itself is rendered anew on each call.
eng::Bitmap renderPlaneStand(int level, float yawDeg, int width, int height) {
    const art::PlaneLook look = art::PlaneLook::forLevel(level);
    StandShot shot;
    shot.yawDeg = yawDeg;
    shot.width = width;
    shot.height = height;
    shot.outline = look.body.outline;
    shot.glow = look.glow;
    shot.glowColor = look.glowColor;
    return renderStand(planeMesh(level), shot);
}

}  // namespace vx::showcase
