// The small UI icons: chunky, coloured, outlined in ink, on a 100-unit square.
#include <cmath>
#include <map>
#include <numbers>

#include "presentation/art/art_kit.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;

// Paints the interface icons as bitmaps, one drawing function per icon. paintIcon looks the name
// up in a table of these functions, runs the match on a canvas measured in units, not pixels, and
// then adds one shadow behind the finished drawing. The drawing functions share only the constant
// tones and small helpers, and they depend on paint order: later shapes hide the ends and edges of
// earlier ones. The list of names and the lookup table are written out separately, so a new icon
// needs an entry in both.
constexpr float kPi = std::numbers::pi_v<float>;

Tone inked(eng::Color light, eng::Color base, eng::Color dark) { return {light, base, dark, Ink}; }
const Tone kSteel = inked(SteelLight, Steel, SteelDark);
const Tone kRed = inked(lighten(Red, 0.45f), Red, RedDark);
const Tone kGreen = inked(lighten(Green, 0.45f), Green, GreenDark);
const Tone kBlue = inked(lighten(Blue, 0.45f), Blue, BlueDark);
const Tone kOrange = inked(lighten(Orange, 0.45f), Orange, OrangeDark);
const Tone kYellow = inked(GoldLight, Yellow, GoldDark);
const Tone kPurple = inked(lighten(Purple, 0.45f), Purple, PurpleDark);
const Tone kPaper = inked(White, PanelCream, mix(PanelCream, SteelDark, 0.35f));
const Tone kWood = inked(WoodLight, Wood, WoodDark);

// Every icon part: ink outline, shaded fill, bevel.
void part(Canvas& c, const Path& p, const Tone& t, Shade s = Shade::Dome) { piece(c, p, t, s, 3.0f, 2.0f); }

// A thick inked line: the ink first, the colour on top.
void inkLine(Canvas& c, const Path& p, float width, eng::Color col) {
    // The ink is 6 units wider than the colour, so 3 show on each side, the same outline width
    // that part gives to filled shapes. A width of 6 puts 12 units of ink underneath.
    c.stroke(p, width + 6, Ink);
    c.stroke(p, width, col);
}

// Builds the arc from straight chords of about 10 degrees, never fewer than two. Angles are in
// degrees with y pointing down, so 180 is the left end, 270 the top, and rising angles run
// clockwise. They may pass 360, as in 180 to 395, which gives 21 chords. The path is left open so
// that callers can go on from its last point with lineTo.
Path arc(float cx, float cy, float r, float fromDeg, float toDeg) {
    Path p;
    int n = std::max(2, static_cast<int>(std::fabs(toDeg - fromDeg) / 10));
    for (int i = 0; i <= n; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) * kPi / 180;
        float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            p.moveTo(x, y);
        } else {
            p.lineTo(x, y);
        }
    }
    return p;
}

void gear(Canvas& c) {
    std::vector<Vec2> pts;
    const int teeth = 8;
    // Each tooth takes four of the 32 points, two at radius 42 for its tip and two at 32 for the
    // gap after it. A change to the number of teeth needs no other edit.
    for (int i = 0; i < teeth * 4; ++i) {
        float a = (static_cast<float>(i) + 0.5f) * 2 * kPi / (teeth * 4);
        float r = (i % 4 == 0 || i % 4 == 1) ? 42 : 32;
        pts.push_back({50 + r * std::cos(a), 50 + r * std::sin(a)});
    }
    Path g = Path::roundedPolygon(pts, {2.5f});
    // The circle is added reversed so that its winding cuts the axle hole out of the gear instead
    // of filling it.
    g.add(Path::circle(50, 50, 13).reversed());
    part(c, g, kSteel);
    c.stroke(Path::circle(50, 50, 22), 2, alpha(SteelDark, 0.5f));
}

void trash(Canvas& c) {
    part(c, Path::roundedPolygon({{24, 34}, {76, 34}, {70, 90}, {30, 90}}, {4}), kRed, Shade::Cylinder);
    for (float x : {40.0f, 50.0f, 60.0f}) {
        c.stroke(Path().moveTo(x, 44).lineTo(x + (x - 50) * 0.08f, 80), 4, alpha(RedDark, 0.8f));
    }
    // The handle comes before the lid, which starts at y 20 and hides the handle's last four
    // units.
    part(c, Path::roundedRect(40, 12, 20, 12, 4), kRed);
    part(c, Path::roundedRect(16, 20, 68, 13, 5), kRed, Shade::Plate);
}

void cart(Canvas& c) {
    // The frame goes down first; the basket then covers the stretch that runs behind it.
    inkLine(c, Path().moveTo(8, 18).lineTo(20, 18).lineTo(28, 66).lineTo(78, 66), 6, SteelDark);
    part(c, Path::roundedPolygon({{22, 28}, {90, 28}, {82, 58}, {28, 58}}, {4}), kOrange, Shade::Plate);
    for (float x : {42.0f, 56.0f, 70.0f})
        c.stroke(Path().moveTo(x, 32).lineTo(x - 2, 54), 3, alpha(OrangeDark, 0.8f));
    for (float x : {34.0f, 72.0f}) part(c, Path::circle(x, 80, 8), kSteel);
}

void lightning(Canvas& c) {
    Path bolt =
        Path::roundedPolygon({{58, 6}, {22, 56}, {46, 56}, {36, 94}, {78, 40}, {54, 40}, {66, 6}}, {2.5f});
    part(c, bolt, kYellow, Shade::Plate);
    c.fill(Path::polygon({{56, 12}, {30, 50}, {38, 50}, {60, 14}}), alpha(White, 0.6f));
}

void clipboard(Canvas& c) {
    part(c, Path::roundedRect(16, 14, 68, 80, 8), kWood, Shade::Plate);
    part(c, Path::roundedRect(24, 24, 52, 62, 4), kPaper, Shade::Plate);
    part(c, Path::roundedRect(36, 8, 28, 14, 5), kSteel);
    for (int i = 0; i < 3; ++i) {
        float y = 40 + static_cast<float>(i) * 15;
        c.stroke(Path().moveTo(30, y).lineTo(35, y + 5).lineTo(43, y - 4), 3.5f, GreenDark);
        c.stroke(Path().moveTo(50, y).lineTo(70, y), 3.5f, alpha(InkSoft, 0.6f));
    }
}

void calendar(Canvas& c) {
    part(c, Path::roundedRect(12, 18, 76, 72, 10), kPaper, Shade::Plate);
    c.save();
    // The red header is a plain rectangle, so it is clipped to the page to follow the rounded top
    // corners.
    c.clip(Path::roundedRect(12, 18, 76, 72, 10));
    c.fill(Path::rect(12, 18, 76, 20), Paint::linear({0, 18}, {0, 38}, {{0, lighten(Red, 0.3f)}, {1, Red}}));
    c.restore();
    // The header was painted up to the page's edge, so the outline is drawn again. This has to
    // wait for the restore, as the clip would cut off the outer half of the stroke.
    c.stroke(Path::roundedRect(12, 18, 76, 72, 10), 3, Ink);
    for (float x : {32.0f, 68.0f}) part(c, Path::roundedRect(x - 4, 8, 8, 20, 4), kSteel);
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) {
            c.fill(
                Path::roundedRect(22 + static_cast<float>(k) * 15, 46 + static_cast<float>(r) * 13, 9, 8, 2),
                alpha(InkSoft, 0.35f));
        }
    }
    inkLine(c, Path().moveTo(40, 64).lineTo(50, 74).lineTo(68, 50), 6, Green);
}

void wheel(Canvas& c) {
    const eng::Color seg[] = {Red, Yellow, Blue, Green, Orange, Purple, Red, Blue};
    // This ink disc of radius 44 stays visible as the rim around the slices, which reach only to
    // 38.
    c.fill(Path::circle(50, 54, 44), Ink);
    for (int i = 0; i < 8; ++i) {
        // Slices are 45 degrees each, and the -90 starts the first one at the top. Its dot then
        // sits at the middle angle, -90 + 22.5 = -67.5 degrees.
        float a0 = static_cast<float>(i) * 45 - 90, a1 = a0 + 45;
        Path s = arc(50, 54, 38, a0, a1);
        s.lineTo(50, 54).close();
        c.fill(s, Paint::radial({50, 54}, 38, {{0, lighten(seg[i], 0.5f)}, {1, seg[i]}}));
        float am = (a0 + 22.5f) * kPi / 180;
        c.fill(Path::circle(50 + 30 * std::cos(am), 54 + 30 * std::sin(am), 3), alpha(White, 0.8f));
    }
    // The ring covers radii 36 to 40, which also hides the slices' slightly flattened outer edges,
    // since each is made of four chords.
    c.stroke(Path::circle(50, 54, 38), 4, Gold);
    part(c, Path::circle(50, 54, 9), kYellow);
    part(c, Path::roundedPolygon({{40, 4}, {60, 4}, {50, 22}}, {3}), kRed);
}

void cards(Canvas& c) {
    const Tone tones[] = {kPurple, kBlue, kOrange};
    const float angles[] = {-18, 0, 18};
    for (int i = 0; i < 3; ++i) {
        c.save();
        // Each card turns about (50, 88), below its bottom edge at y 76, so the three spread like
        // a held hand. Without the save and restore around it, the angles would add up from card
        // to card.
        c.translate(50, 88);
        c.rotate(angles[i]);
        c.translate(-50, -88);
        Path card = Path::roundedRect(30, 14, 40, 62, 7);
        part(c, card, tones[i], Shade::Plate);
        c.stroke(Path::roundedRect(35, 19, 30, 52, 4), 2, alpha(White, 0.6f));
        // Only the last card gets a star, because it lies on top and the others are partly
        // covered.
        if (i == 2) c.fill(Path::star(50, 45, 12, 5, 5), White);
        c.restore();
    }
}

void hanger(Canvas& c) {
    Path hook = arc(50, 22, 9, 180, 395);
    hook.lineTo(50, 40);
    Path frame = Path()
                     .moveTo(50, 40)
                     .lineTo(10, 74)
                     .quadTo(6, 80, 14, 80)
                     .lineTo(86, 80)
                     .quadTo(94, 80, 90, 74)
                     .close();
    // The hook is drawn before the frame, so the frame's thick lines cover the joint at (50, 40).
    inkLine(c, hook, 6, SteelLight);
    c.stroke(frame, 14, Ink);
    c.stroke(frame, 8, Purple);
    c.stroke(frame.transformed(Affine::translation(-0.8f, -1.2f)), 2.5f, alpha(White, 0.55f));
}

void playTriangle(Canvas& c) {
    part(c, Path::roundedPolygon({{28, 14}, {86, 50}, {28, 86}}, {10}), kGreen, Shade::Plate);
}

void clock(Canvas& c) {
    part(c, Path::circle(50, 52, 42), kBlue);
    part(c, Path::circle(50, 52, 32), kPaper);
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 30 * kPi / 180;
        // Every third mark starts at radius 23 instead of 26, so the quarter hours are longer. All
        // marks end at 29, inside the dial's radius of 32.
        float r0 = i % 3 == 0 ? 23 : 26;
        c.stroke(Path()
                     .moveTo(50 + r0 * std::cos(a), 52 + r0 * std::sin(a))
                     .lineTo(50 + 29 * std::cos(a), 52 + 29 * std::sin(a)),
                 2.2f, alpha(InkSoft, 0.7f));
    }
    c.stroke(Path().moveTo(50, 52).lineTo(50, 30), 5, Ink);
    // The red hand points about 30 degrees below the horizontal, which is four o'clock, with the
    // ink hand on twelve.
    c.stroke(Path().moveTo(50, 52).lineTo(64, 60), 5, Red);
    c.fill(Path::circle(50, 52, 4), Ink);
}

void gift(Canvas& c) {
    // The side factor mirrors the bow's loops, with centres at x 37 and 63. They meet at x 50,
    // where the knot, drawn last, covers the joint.
    for (float side : {-1.0f, 1.0f}) {
        Path loop = Path::ellipse(50 + side * 13, 22, 13, 9);
        loop.add(Path::ellipse(50 + side * 13, 22, 5, 3).reversed());
        part(c, loop, kYellow);
    }
    part(c, Path::roundedRect(16, 50, 68, 42, 5), kRed, Shade::Plate);
    part(c, Path::roundedRect(10, 32, 80, 20, 5), kRed, Shade::Plate);
    part(c, Path::rect(43, 32, 14, 60), kYellow, Shade::Cylinder);
    part(c, Path::circle(50, 30, 7), kYellow);
}

void closeX(Canvas& c) {
    Path x;
    for (float a : {45.0f, -45.0f}) {
        // The product applies from right to left: move the centre to the origin, turn, move back.
        // Both bars go into one path so that they are shaded as a single cross, not as one bar
        // lying over another.
        x.add(Path::roundedRect(40, 8, 20, 84, 10)
                  .transformed(Affine::translation(50, 50) * Affine::rotation(a) *
                               Affine::translation(-50, -50)));
    }
    part(c, x, kRed, Shade::Plate);
}

// Three bars: the side menu.
void menuBars(Canvas& c) {
    Path bars;
    for (float y : {14.0f, 40.0f, 66.0f}) bars.add(Path::roundedRect(8, y, 84, 20, 10));
    part(c, bars, kBlue, Shade::Plate);
}

void videoCamera(Canvas& c) {
    // The lens part comes first so that the body, which reaches x 70, covers its narrow end at x
    // 66.
    part(c, Path::roundedPolygon({{66, 46}, {94, 28}, {94, 76}, {66, 58}}, {4}), kBlue, Shade::Plate);
    part(c, Path::roundedRect(6, 24, 64, 56, 12), kBlue, Shade::Plate);
    c.fill(Path::roundedPolygon({{28, 38}, {52, 52}, {28, 66}}, {4}), White);
}

void padlock(Canvas& c) {
    Path shackle = Path().moveTo(33, 52).lineTo(33, 40);
    // The arc starts at (33, 40), exactly where the left leg ends, and the right leg continues
    // from its other end. Both legs run down to y 52, so the body, whose top is at y 46, hides
    // their ends.
    shackle.add(arc(50, 40, 17, 180, 360).lineTo(67, 52));
    inkLine(c, shackle, 9, SteelLight);
    part(c, Path::roundedRect(18, 46, 64, 48, 9), kYellow, Shade::Plate);
    c.fill(Path::circle(50, 64, 7), Ink);
    c.fill(Path::roundedPolygon({{46, 66}, {54, 66}, {56, 82}, {44, 82}}, {2}), Ink);
}

void speaker(Canvas& c) {
    part(c, Path::roundedPolygon({{14, 38}, {32, 38}, {54, 18}, {54, 82}, {32, 62}, {14, 62}}, {4}), kBlue);
    inkLine(c, arc(54, 50, 16, -45, 45), 6, White);
    inkLine(c, arc(54, 50, 30, -50, 50), 6, White);
}

void musicNote(Canvas& c) {
    // Stems and beam are one line; the note heads come afterwards to cover the stems' lower ends.
    inkLine(c, Path().moveTo(38, 72).lineTo(38, 22).lineTo(76, 14).lineTo(76, 64), 7, Purple);
    part(c, Path::circle(28, 74, 13), kPurple);
    part(c, Path::circle(66, 66, 13), kPurple);
}

void vibratePhone(Canvas& c) {
    part(c, Path::roundedRect(32, 12, 36, 76, 8), kSteel, Shade::Plate);
    c.fill(Path::roundedRect(37, 20, 26, 52, 3), Glass);
    c.fill(Path::circle(50, 80, 3), Ink);
    for (float side : {-1.f, 1.f}) {
        const float x = 50 + side * 30;
        inkLine(c,
                Path()
                    .moveTo(x, 30)
                    .lineTo(x + side * 6, 38)
                    .lineTo(x, 46)
                    .lineTo(x + side * 6, 54)
                    .lineTo(x, 62)
                    .lineTo(x + side * 6, 70),
                4, Orange);
    }
}

// A battery two thirds full, its charge a green leaf-shaped bar: the battery saver.
void battery(Canvas& c) {
    part(c, Path::roundedRect(82, 40, 10, 20, 3), kSteel, Shade::Plate);
    part(c, Path::roundedRect(8, 26, 78, 48, 10), kSteel, Shade::Plate);
    c.fill(Path::roundedRect(16, 34, 62, 32, 5), Glass);
    part(c, Path::roundedRect(19, 37, 38, 26, 4), kGreen, Shade::Plate);
    inkLine(c, Path().moveTo(34, 57).lineTo(44, 44), 4, White);
}

// Stands in for any name the table lacks, so a mistyped icon shows up as a question mark instead
// of failing.
void unknown(Canvas& c) {
    part(c, Path::circle(50, 50, 42), kSteel);
    Path q = arc(50, 38, 13, 180, 400);
    q.lineTo(50, 56).lineTo(50, 62);
    inkLine(c, q, 8, White);
    // The dot is made of two discs because inkLine only strokes paths; radii 8 and 5 give it the
    // same 3 units of ink.
    c.fill(Path::circle(50, 77, 8), Ink);
    c.fill(Path::circle(50, 77, 5), White);
}

using IconPainter = void (*)(Canvas&);

const std::map<std::string_view, IconPainter>& painters() {
    static const std::map<std::string_view, IconPainter> table{
        {"settings", gear},   {"trash", trash},          {"shop", cart},     {"speed", lightning},
        {"task", clipboard},  {"signin", calendar},      {"wheel", wheel},   {"cards", cards},
        {"skin", hanger},     {"play", playTriangle},    {"clock", clock},   {"gift", gift},
        {"close", closeX},    {"video", videoCamera},    {"lock", padlock},  {"sound", speaker},
        {"music", musicNote}, {"vibrate", vibratePhone}, {"menu", menuBars}, {"battery", battery},
    };
    return table;
}

}  // namespace

const std::vector<std::string_view>& iconNames() {
    static const std::vector<std::string_view> names{
        "settings", "trash", "shop",  "speed", "task", "signin", "wheel", "cards",   "skin", "play",
        "clock",    "gift",  "close", "video", "lock", "sound",  "music", "vibrate", "menu", "battery"};
    return names;
}

eng::Bitmap paintIcon(std::string_view name, int size) {
    Canvas c = unitCanvas(size, size, 100);
    // Icons are drawn a touch inside their square so the outline and shadow have room.
    c.translate(50, 50);
    // Shrinks about the centre, so the square from 0 to 100 lands on 7 to 93. The two translates
    // must stay around the scale, or the icon would slide towards a corner.
    c.scale(0.86f, 0.86f);
    c.translate(-50, -50);
    auto it = painters().find(name);
    (it == painters().end() ? unknown : it->second)(c);
    // This has to follow the drawing, since the shadow is cast from what is already on the canvas.
    c.shadowBehind(alpha(Shadow, 0.4f), 2.5f, {0, 3.5f});
    return c.toBitmap();
}

}  // namespace vx::art
