#pragma once
// A pilot for the craft, as a careful player flies it: stay under the viruses to shoot them, slide out of
// the way of one that would touch the craft, never leave the field, and catch a falling luck box when the
// way to it is clear. It reads the battle as the player
// sees it (where the craft is, where each virus is, how it drifts and how big it is) and answers where the
// craft should be on the next frame, no faster than a finger slides. The autoplay bot and the ramp tests
// fly with it. Its only chance is a seeded wobble that breaks ties, so a seed replays the same flight.
#include <cstdint>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/time/random.h"
#include "engine/ui/ui.h"

namespace vx {

class Spawner;
class Player;

class BattlePilot {
public:
    // A virus as the pilot sees it: centre, drift at full battle speed, and the reach of its body.
    struct Virus {
        eng::Vec3 pos;
        eng::Vec3 vel;
        float radius = 0.5f;
    };
    // A luck box as the pilot sees it: centre and drift at full battle speed.
    struct Box {
        eng::Vec3 pos;
        eng::Vec3 vel;
    };
    struct View {
        eng::Vec3 craft;
        std::vector<Virus> viruses;
        std::vector<Box> boxes = {};
    };

    // The craft's own reach, added to a virus's: the two touch inside the sum.
    static constexpr float kCraftReach = 0.7f;
    // How fast a finger slides across the field, in world units a second.
    static constexpr float kFingerSpeed = 26.f;
    // The box the craft is kept in (the craft's own limits are a little wider).
    static constexpr float kMinX = -6.8f, kMaxX = 6.8f, kMinY = -19.f, kMaxY = -8.f;
    // A box is worth going for only while the way there and the wait under it stay this calm (the danger
    // of a place; a virus passing within about two units is already more).
    static constexpr float kSafeForBox = 1.5f;

    explicit BattlePilot(uint64_t seed = 1) : random_(seed) {}

    // What the player sees of the battle now: the craft, every live virus and every falling luck box.
    static View look(const Spawner& spawner, const Player& player);
    // Where the craft should be after `dt` seconds: toward the best place, at most a finger's slide away.
    eng::Vec3 steer(const View& view, float dt);
    // The place the pilot is heading for (after the last steer).
    eng::Vec3 goal() const { return goal_; }

    // The screen pixel of a world point of the field (the battle camera's mapping).
    static eng::Vec2 toScreen(eng::Vec3 world);

private:
    // The look-ahead's steps: one second in tenths.
    static constexpr int kLookSteps = 10;
    // A virus over the look-ahead: its reach against the craft and where it is at each step.
    struct Track {
        float reach = 0;
        eng::Vec3 at[kLookSteps + 1];
        // The box around those places, and the square of the distance beyond which it cannot matter.
        float minX = 0, maxX = 0, minY = 0, maxY = 0, clear2 = 0;
    };
    // The tracks of the viruses in `view`, into tracks_ (they are the same for every place weighed).
    void plot(const View& view);
    // The parts a score adds to the danger, in the order it adds them (zeros for the danger alone).
    struct Rest {
        float a, b, c;
    };
    // How dangerous it is to head from `from` to `to` and stay there over the next second, given the
    // tracks. Weighing stops once the sum with `rest` added reaches `enough`: the danger returned then
    // gives at least `enough` with `rest` added.
    float danger(eng::Vec3 from, eng::Vec3 to, float enough, Rest rest) const;
    // The best place to be, of the craft's own and a row of columns at each height (see steer).
    eng::Vec3 choosePlace(eng::Vec3 craft, float aim);
    // Where to sit to hit the virus that matters most (the nearest one above the craft); none: the centre.
    float aimX(const View& view) const;
    // Where to meet the box that can be caught soonest with nothing dangerous on the way; false: none.
    bool boxGoal(const View& view, eng::Vec3& goal) const;

    eng::Random random_;
    std::vector<Track> tracks_;
    // A place weighed: its parts of the score but the danger, and the floor they make.
    struct Place {
        eng::Vec3 at;
        int index = 0;
        float offAim = 0, offGoal = 0, wobble = 0, floor = 0;
    };
    std::vector<Place> places_;
    std::vector<const Place*> order_;
    eng::Vec3 goal_{0, -15, 0};
    bool haveGoal_ = false;
};

}  // namespace vx
