#pragma once
// What the local ad network draws: a canvas of its own among the objects kept across scenes, in the
// interface's top band, above every screen, dialog and tip of the game. A full-screen ad (rewarded video
// or interstitial) marked "TEST ADVERTISEMENT" with its countdown and close button; the banner strip and
// the medium rectangle as marked placeholders at the bottom centre. While a full-screen ad is up it takes
// every tap and key, as the ad's own screen does on a phone, so nothing of the game below reacts: its
// backdrop is the topmost element under every tap, and it takes the frame's keys.
#include <string>

#include "engine/render/draw_list.h"
#include "engine/ui/ui.h"

namespace vx {

class LocalAdNetwork;

class AdOverlay final : public eng::Behaviour {
public:
    static constexpr int kSortingOrder = 30000;
    static constexpr const char* kObjectName = "AdOverlay";

    // Builds the overlay under the world's kept objects, for `network` (which outlives the scene).
    static AdOverlay& build(eng::World& world, LocalAdNetwork& network);

    void openFullScreen(bool rewarded, double seconds);
    // The close button: ends the full-screen ad now, watched to the end or not.
    void closeFullScreen();
    bool fullScreenOpen() const { return open_; }
    double remaining() const { return remaining_; }

    void showBanner(bool visible, eng::Color background);
    void showMRec(bool visible);

    // Parts, for the network and for tests.
    eng::SceneObject* fullScreen = nullptr;
    eng::SceneObject* banner = nullptr;
    eng::SceneObject* mrec = nullptr;
    eng::Text* kindText = nullptr;
    eng::Text* hintText = nullptr;
    eng::Text* countdownText = nullptr;
    eng::Text* statusText = nullptr;
    eng::Image* bannerStrip = nullptr;

    void earlyUpdate() override;
    void update() override;
    void lateUpdate() override { closedThisFrame_ = false; }

private:
    void showTexts();

    LocalAdNetwork* network_ = nullptr;
    bool open_ = false;
    bool rewarded_ = false;
    bool finished_ = false;
    bool closedThisFrame_ = false;
    double remaining_ = 0;
};

}  // namespace vx
