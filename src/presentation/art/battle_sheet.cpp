#include "presentation/art/battle_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "presentation/art/battle_sprites.h"

namespace vx::art {

namespace {

// Premultiplied colour lets samples be added and averaged directly: a transparent pixel adds
// nothing, whatever colour its bytes hold.
struct Px {
    float a, r, g, b;  // premultiplied, 0..1
};

// Unpacks ARGB and multiplies the colour by alpha: 0x80FF0000 becomes a = r = 128 / 255, about
// 0.502, with g and b at 0.
Px load(uint32_t p) {
    float a = static_cast<float>(p >> 24) / 255.0f;
    return {a, a * static_cast<float>((p >> 16) & 255) / 255.0f,
            a * static_cast<float>((p >> 8) & 255) / 255.0f, a * static_cast<float>(p & 255) / 255.0f};
}

uint32_t store(Px p) {
    auto ch = [&](float v) {
        // Undoes the multiplication by alpha; a fully transparent pixel has no colour to recover
        // and would divide by zero, so it becomes 0.
        float c = p.a > 0 ? v / p.a : 0;
        return static_cast<uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    uint32_t a = static_cast<uint32_t>(std::clamp(p.a, 0.0f, 1.0f) * 255.0f + 0.5f);
    return a << 24 | ch(p.r) << 16 | ch(p.g) << 8 | ch(p.b);
}

// Bilinear sample in premultiplied space, transparent outside.
Px sample(const eng::Bitmap& b, float x, float y) {
    // Whole coordinates fall on pixel centres. floor, unlike a plain cast, also rounds negative
    // positions down, so -0.25 lies between pixels -1 and 0 with fx = 0.75.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    Px out{0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int sx = x0 + i, sy = y0 + j;
            // A neighbour outside the bitmap is skipped without rescaling the other weights, so
            // the sprite fades out over its border instead of ending in a hard step.
            if (sx < 0 || sy < 0 || sx >= b.width || sy >= b.height) continue;
            // The four weights add up to 1: fx = 0.25 and fy = 0 give 0.75 to the left pixel and
            // 0.25 to the right one.
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            Px p = load(b.pixels[static_cast<size_t>(sy * b.width + sx)]);
            out.a += p.a * w, out.r += p.r * w, out.g += p.g * w, out.b += p.b * w;
        }
    }
    return out;
}

// Table-driven CRC with the reflected polynomial that PNG uses. The inversions on entry and exit
// cancel between calls, so passing an earlier result as crc continues over further data.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

// Writes the highest byte first, the order PNG needs for its lengths and checksums: 720 becomes 00
// 00 02 D0.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // An offset is kept rather than a pointer because the inserts may move the vector's storage.
    // The checksum covers the type and the data but not the length written before them.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool writePng(const eng::Bitmap& b, const std::string& path, std::string* err) {
    auto fail = [&](const char* why) {
        if (err) *err = why;
        return false;
    };
    // The size must match exactly, since the loops below index pixels by width and height alone.
    // Widening width before the product keeps that check from overflowing int.
    if (b.width <= 0 || b.height <= 0 || b.pixels.size() != static_cast<size_t>(b.width) * b.height)
        return fail("the picture is empty");
    // Rows of filter byte 0 and RGBA, in stored deflate blocks of at most 65535 bytes.
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(b.height) * (1 + 4 * static_cast<size_t>(b.width)));
    for (int y = 0; y < b.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < b.width; ++x) {
            // Reorders the packed ARGB pixel into R, G, B, A bytes. Alpha is already straight in
            // the bitmap, so no division is needed.
            uint32_t p = b.pixels[static_cast<size_t>(y * b.width + x)];
            raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    // Cuts the rows into blocks without regard to where a row ends. A 720 x 1280 picture has 1280
    // * 2881 = 3,687,680 bytes and so takes 57 blocks, the last one holding 17,720.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        // Only the final block carries the end mark. Length and its complement follow, low byte
        // first: 18 bytes give 12 00 ED FF.
        z.push_back(last ? 1 : 0);
        z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32 over the unpacked rows, not over the block headers in z; a reader checks it after
    // unpacking. Reducing at each step keeps both sums far below the 32-bit limit.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    put32(z, s2 << 16 | s1);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> head;
    put32(head, static_cast<uint32_t>(b.width));
    put32(head, static_cast<uint32_t>(b.height));
    // 8 bits a channel, colour type 6 (RGBA), then the standard compression and filter methods and
    // no interlacing.
    head.insert(head.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", head);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    if (!out) return fail("the file cannot be opened for writing");
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the stream's buffer, so the test after it also catches a write that fails
    // only at that point, such as on a full disk.
    out.close();
    if (!out) return fail("the file could not be written whole");
    return true;
}

void blitOver(eng::Bitmap& dst, const eng::Bitmap& src, float x, float y, float scale, float alpha) {
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (src.width <= 0 || src.height <= 0 || !(scale > 0)) return;
    // The range is rounded outwards to include partly covered edge pixels, then cut to the target.
    // A sprite wholly outside leaves an empty range and draws nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 =
        std::min(dst.width, static_cast<int>(std::ceil(x + static_cast<float>(src.width) * scale)));
    const int y1 =
        std::min(dst.height, static_cast<int>(std::ceil(y + static_cast<float>(src.height) * scale)));
    // Shrinking by more than half takes a few samples per pixel so thin lines do not shimmer.
    const int taps = scale < 0.5f ? 3 : 1;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            Px s{0, 0, 0, 0};
            for (int j = 0; j < taps; ++j) {
                for (int i = 0; i < taps; ++i) {
                    float ox = (static_cast<float>(i) + 0.5f) / static_cast<float>(taps);
                    float oy = (static_cast<float>(j) + 0.5f) / static_cast<float>(taps);
                    // Maps a point inside the target pixel back to the source. The final 0.5 moves
                    // from pixel edges to the centres sample expects: at scale 1 and a whole x,
                    // target pixel x + 3 reads exactly source pixel 3.
                    Px p = sample(src, (static_cast<float>(px) + ox - x) / scale - 0.5f,
                                  (static_cast<float>(py) + oy - y) / scale - 0.5f);
                    s.a += p.a, s.r += p.r, s.g += p.g, s.b += p.b;
                }
            }
            // Averages the taps and applies the opacity in one factor; colour and alpha are scaled
            // alike, which keeps the sample premultiplied.
            const float k = alpha / static_cast<float>(taps * taps);
            s.a *= k, s.r *= k, s.g *= k, s.b *= k;
            uint32_t& d = dst.pixels[static_cast<size_t>(py * dst.width + px)];
            Px o = load(d);
            float inv = 1 - s.a;
            d = store({s.a + o.a * inv, s.r + o.r * inv, s.g + o.g * inv, s.b + o.b * inv});
        }
    }
}

eng::Bitmap paintBattleSheet(eng::SpriteRegistry& registry) {
    eng::Bitmap sheet;
    sheet.width = kSheetW;
    sheet.height = kSheetH;
    sheet.pixels.assign(static_cast<size_t>(kSheetW * kSheetH), 0xFF000000u);
    // Places sprite `name` with its centre at (cx, cy), `px` pixels across.
    auto put = [&](const std::string& name, float cx, float cy, float px, float alpha = 1) {
        const eng::Bitmap* b = registry.get(name);
        if (!b || b->width <= 0) return;
        float s = px / static_cast<float>(b->width);
        blitOver(sheet, *b, cx - static_cast<float>(b->width) * s / 2,
                 cy - static_cast<float>(b->height) * s / 2, s, alpha);
    };
    put("battle_bg_0", 360, 640, 720);
    // The seven tiers, large, then at the smallest size a battle shows them, with their burst particles.
    for (int t = 0; t < kVirusTiers; ++t) {
        const std::string n = std::to_string(t);
        float cx = 54 + static_cast<float>(t) * 102;
        put("virus_ring_" + n, cx, 66, 100);
        put("virus_" + n, cx, 66, 100);
        // Its two other looks, small, and its burst particles.
        put("virus_ring_" + n + "_1", cx - 26, 150, 44);
        put("virus_" + n + "_1", cx - 26, 150, 44);
        put("virus_ring_" + n + "_2", cx + 16, 150, 44);
        put("virus_" + n + "_2", cx + 16, 150, 44);
        put("virus_drop_" + n, cx + 42, 128, 16);
        put("virus_shard_" + n, cx + 42, 172, 16);
    }
    // A flinch and divisions.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i * 3);
        float cx = 80 + static_cast<float>(i) * 240;
        put("virus_ring_" + n, cx - 40, 250, 110);
        put("virus_" + n, cx - 40, 250, 110);
        put("virus_flash_" + n, cx - 40, 250, 110, 0.7f);
        put("virus_half_l_" + n, cx + 50, 250, 110);
        put("virus_half_r_" + n, cx + 66, 250, 110);
    }
    // The boss and the special properties.
    put("boss_ring", 150, 460, 260);
    put("boss", 150, 460, 260);
    put("virus_ring_4", 390, 430, 120);
    put("virus_4", 390, 430, 120);
    put("shield_ring", 390, 430, 160);
    put("heal_glow", 580, 430, 150);
    put("virus_ring_2", 580, 430, 110);
    put("virus_2", 580, 430, 110);
    put("big_mouth", 470, 550, 100);
    put("virus_5", 620, 560, 70);
    put("big_mouth", 620, 575, 40);
    // Every kind of shot, a hit and the gun's flash.
    for (int band = 1; band <= kBulletBands; ++band)
        put("bullet_" + std::to_string(band), 30 + static_cast<float>(band - 1) * 44, 680, 40);
    put("bullet_double", 382, 680, 40);
    put("laser_beam", 430, 660, 48);
    put("laser_beam", 430, 788, 48);
    put("shell_power", 490, 660, 72);
    put("shell_split", 560, 660, 72);
    put("shell_split_child", 610, 700, 36);
    put("shell_split_child", 640, 690, 36);
    put("shell_rotate", 490, 760, 80);
    put("spark_hit", 570, 760, 64);
    put("muzzle_flash", 650, 760, 64);
    // The luck box and the buff icons.
    put("luckbox", 70, 820, 100);
    for (int b = 1; b <= kBuffTypes; ++b)
        put("buff_" + std::to_string(b), 150 + static_cast<float>(b - 1) * 40, 820, 38);
    // The wing weapons' pods and the revenge burst.
    for (int w = 1; w <= kWingWeapons; ++w)
        put("weapon_" + std::to_string(w), 474 + static_cast<float>(w - 1) * 40, 820, 40);
    put("revenge_burst", 690, 820, 52);
    // The field's variants, each shown twice stacked to show the seam.
    for (int v = 0; v < kBattleBackgrounds; ++v) {
        const std::string n = "battle_bg_" + std::to_string(v);
        float cx = 90 + static_cast<float>(v) * 180;
        put(n, cx, 965, 96);
        put(n, cx, 965 + 170.667f, 96);
    }
    return sheet;
}

}  // namespace vx::art
