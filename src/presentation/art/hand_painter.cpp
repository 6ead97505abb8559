// The pointing hand of the first-run tutorial: a friendly cartoon hand in a pilot's blue cuff, the index
// finger up and leaning left, so it reads as "press here" over any control it is laid next to.
#include "presentation/art/art_kit.h"
#include "presentation/art/sprites.h"

namespace vx::art {

namespace {

using namespace palette;

const Tone kSkin{rgb(0xFFE3C8), rgb(0xF7BF96), rgb(0xD98E62), Ink};
const Tone kCuff{lighten(Blue, 0.45f), Blue, BlueDark, Ink};

// The hand drawn upright in its own units: the fingertip at (0, 0), the cuff's end 92 units below.
void uprightHand(Canvas& c) {
    // The fist first; fingers and thumb lie over it.
    Path fist = Path::roundedRect(-14, 36, 46, 44, 15);
    piece(c, fist, kSkin, Shade::Dome, 2.6f, 1.6f);
    // The three curled fingers, knuckles stacked down the right of the fist.
    for (int i = 0; i < 3; ++i) {
        const float y = 41 + 11.5f * static_cast<float>(i);
        piece(c, Path::roundedRect(6, y, 29, 13, 6.5f), kSkin, Shade::Cylinder, 2.2f, 1.2f);
    }
    // The thumb folded across the front.
    Path thumb = Path::roundedPolygon({{-15, 55}, {-4, 52}, {14, 60}, {12, 70}, {-10, 70}}, {6, 6, 6, 6, 6});
    piece(c, thumb, kSkin, Shade::Dome, 2.4f, 1.2f);
    // The pointing finger, with its nail.
    Path finger = Path::roundedRect(-8.5f, 0, 17, 52, 8.5f);
    piece(c, finger, kSkin, Shade::Cylinder, 2.8f, 1.4f);
    c.fill(Path::roundedRect(-4.5f, 3, 9, 9, 4), alpha(White, 0.55f));
    c.stroke(Path().moveTo(-5, 30).lineTo(3, 30), 1.6f, alpha(kSkin.dark, 0.8f));
    // The cuff of the flight jacket, with a white band.
    Path cuff = Path::roundedRect(-13, 77, 46, 17, 5);
    piece(c, cuff, kCuff, Shade::Plate, 2.6f, 1.4f);
    c.fill(Path::rect(-12, 82, 44, 4), alpha(White, 0.8f));
}

}  // namespace

eng::Bitmap paintHand(int size) {
    Canvas c = unitCanvas(size, size, 100);
    c.translate(kHandTip.x * 100, kHandTip.y * 100);
    c.rotate(-24);
    c.scale(0.86f, 0.86f);
    uprightHand(c);
    // Lifted off the screen: a soft dark shadow below and a faint glow all round, so it stands out on
    // the dim cover and on the bright airfield alike.
    c.shadowBehind({{alpha(Shadow, 0.45f), 3.5f, {2.5f, 4}, 1}, {alpha(White, 0.35f), 4, {0, 0}, 1.6f}});
    return c.toBitmap();
}

}  // namespace vx::art
