/*
 * Draws the local test ads and runs the clock of the full-screen one. build() creates the banner,
 * the medium rectangle and the full-screen ad once, all hidden, and later calls just switch them
 * on and off and change their texts. openFullScreen starts a countdown that update() takes to
 * zero, and the network is told separately when the ad has finished and when it is closed. The
 * same update() also drives the network's own time, so the network depends on the overlay being
 * updated.
 */
#include "services/ad_overlay.h"

#include <cmath>

#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "services/local_ad_network.h"

namespace vx {

namespace {

constexpr eng::Color kBackdrop{12, 14, 30, 250};
constexpr eng::Color kMarker{255, 204, 0};  // the yellow of every test-ad marking
constexpr eng::Color kDarkInk{40, 30, 20};
constexpr eng::Color kLightInk{255, 255, 255};
constexpr eng::Color kPlaceholder{250, 240, 200};

// The anchor is a fraction of the parent, with y growing downwards: {0.5, 1} is the bottom centre
// and {1, 0} the top right corner.
eng::SceneObject& element(eng::SceneObject& parent, const char* name, eng::Vec2 anchor, float x, float y,
                          float w, float h) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    eng::rectOf(o).at(anchor, x, y, w, h);
    return o;
}

eng::Image& fill(eng::SceneObject& o, eng::Color c, const std::string& sprite = {}, float radius = 0) {
    auto& img = o.add<eng::Image>();
    img.color = c;
    img.sprite = sprite;
    img.radius = radius;
    return img;
}

eng::Text& text(eng::SceneObject& parent, const char* name, const std::string& s, float size, eng::Color c,
                float x, float y, float w, float h, bool bold = false) {
    eng::SceneObject& o = element(parent, name, {0.5f, 0.5f}, x, y, w, h);
    auto& t = o.add<eng::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = c;
    t.bold = bold;
    return t;
}

}  // namespace

// The overlay hangs under the persistent objects and keeps a plain pointer to the network, which
// it uses without a check. The network must therefore stay alive as long as the overlay is
// updated.
AdOverlay& AdOverlay::build(eng::World& world, LocalAdNetwork& network) {
    eng::SceneObject& root = world.create(kObjectName, &world.persistent());
    root.add<eng::RectTransform>().stretch();
    root.add<eng::Canvas>();
    root.add<eng::SortingBand>(layers::kFullScreenAd);
    root.add<eng::SortingOrder>(kSortingOrder);
    AdOverlay& self = root.add<AdOverlay>();
    self.network_ = &network;

    // Banner: a strip across the bottom in the background colour, the placeholder in its centre.
    eng::SceneObject& banner = element(root, "Banner", {0.5f, 1}, 0, 0, eng::kCanvasWidth, 112);
    // This black is a starting value; showBanner sets the colour it is given.
    self.bannerStrip = &fill(banner, {0, 0, 0, 255});
    // Banner and rectangle fills take no raycasts, so they do not catch taps meant for the game's
    // interface.
    self.bannerStrip->raycastTarget = false;
    eng::SceneObject& slot = element(banner, "Placeholder", {0.5f, 0.5f}, 0, 0, 640, 100);
    fill(slot, kPlaceholder).raycastTarget = false;
    eng::SceneObject& tag = element(slot, "Tag", {0, 0.5f}, 0, 0, 150, 100);
    fill(tag, kMarker).raycastTarget = false;
    text(tag, "Label", "TEST AD", 28, kDarkInk, 0, 0, 150, 100, true);
    // The tag covers the left 150 units of the slot. Moving the label right by half of that, 75,
    // centres it in the remaining 490.
    text(slot, "Label", "Banner placeholder 320 x 50", 28, kDarkInk, 75, 0, 480, 100);
    banner.setActive(false);
    self.banner = &banner;

    // Medium rectangle: a framed placeholder at the bottom centre.
    eng::SceneObject& mrec = element(root, "MRec", {0.5f, 1}, 0, -(layers::kBottomAdHeight - 508), 608, 508);
    fill(mrec, kDarkInk).raycastTarget = false;
    eng::SceneObject& face = element(mrec, "Placeholder", {0.5f, 0.5f}, 0, 0, 600, 500);
    fill(face, kPlaceholder).raycastTarget = false;
    eng::SceneObject& ribbon = element(face, "Tag", {0.5f, 0}, 0, 0, 600, 90);
    fill(ribbon, kMarker).raycastTarget = false;
    text(ribbon, "Label", "TEST AD", 44, kDarkInk, 0, 0, 600, 90, true);
    eng::SceneObject& icon = element(face, "Icon", {0.5f, 0.5f}, 0, 10, 150, 150);
    fill(icon, {255, 255, 255}, "icon_video").raycastTarget = false;
    text(face, "Label", "Medium rectangle placeholder 300 x 250", 26, kDarkInk, 0, 160, 580, 60);
    mrec.setActive(false);
    self.mrec = &mrec;

    // The full-screen ad, drawn over everything the overlay has.
    eng::SceneObject& full = eng::uiElement(root, "FullScreen");
    eng::rectOf(full).stretch();
    fill(full, kBackdrop);
    eng::SceneObject& top = element(full, "Ribbon", {0.5f, 0}, 0, 0, eng::kCanvasWidth, 100);
    fill(top, kMarker);
    text(top, "Label", "TEST ADVERTISEMENT", 46, kDarkInk, 0, 0, 700, 100, true);
    eng::SceneObject& card = element(full, "Card", {0.5f, 0.5f}, 0, -90, 600, 520);
    fill(card, {255, 255, 255}, "panel");
    eng::SceneObject& video = element(card, "Icon", {0.5f, 0.5f}, 0, -130, 170, 170);
    fill(video, {255, 255, 255}, "icon_video");
    self.kindText = &text(card, "Kind", "", 44, kDarkInk, 0, 20, 560, 70, true);
    text(card, "About", "A local test ad. No advertiser, no network.", 26, kDarkInk, 0, 95, 560, 50);
    self.hintText = &text(card, "Hint", "", 26, kDarkInk, 0, 145, 560, 50);
    eng::SceneObject& ring = element(full, "CountdownRing", {0.5f, 0.5f}, 0, 300, 160, 160);
    // A radius of 80, half the side of 160, turns the square into a disc.
    fill(ring, kMarker, {}, 80);
    self.countdownText = &text(full, "Countdown", "", 84, kDarkInk, 0, 300, 160, 160, true);
    self.statusText = &text(full, "Status", "", 30, kLightInk, 0, 430, 680, 60);
    text(full, "Footer", "Vantorix local ad network", 24, {180, 180, 200}, 0, 590, 600, 40);
    eng::SceneObject& close = element(full, "CloseButton", {1, 0}, -24, 124, 96, 96);
    fill(close, {255, 255, 255}, "icon_close");
    AdOverlay* ptr = &self;
    // The button works at any time. A rewarded video closed before its countdown ends reaches the
    // network as closed without having been reported as finished.
    close.add<eng::Button>().addListener([ptr] { ptr->closeFullScreen(); });
    full.setActive(false);
    self.fullScreen = &full;
    return self;
}

void AdOverlay::openFullScreen(bool rewarded, double seconds) {
    open_ = true;
    rewarded_ = rewarded;
    finished_ = false;
    // A negative length counts as zero. Such an ad still opens and is finished by the next
    // update(), not here.
    remaining_ = std::max(0.0, seconds);
    kindText->text = rewarded ? "Rewarded video" : "Interstitial";
    hintText->text = rewarded ? "Watch to the end to earn the reward." : "Close it whenever you like.";
    showTexts();
    // The ad's own screen comes to the front of the overlay too.
    fullScreen->setAsLastSibling();
    fullScreen->setActive(true);
}

void AdOverlay::closeFullScreen() {
    // A second close of the same ad does nothing, so the network hears of each closing once.
    if (!open_) return;
    open_ = false;
    closedThisFrame_ = true;
    fullScreen->setActive(false);
    // Told last, when the overlay's state is already cleared: an ad opened from inside this call
    // would keep its own state.
    network_->fullScreenClosed();
}

void AdOverlay::showBanner(bool visible, eng::Color background) {
    bannerStrip->color = background;
    banner->setActive(visible);
}

void AdOverlay::showMRec(bool visible) { mrec->setActive(visible); }

void AdOverlay::showTexts() {
    if (!finished_) {
        // Rounds up, so 4.2 seconds left shows 5 and the count reaches 0 only at the end. The tiny
        // subtraction keeps a rounding error such as 3.0000000001 from showing 4.
        countdownText->text = std::to_string(static_cast<int>(std::ceil(remaining_ - 1e-9)));
        statusText->text = rewarded_ ? "Reward in " + countdownText->text + " s"
                                     : "Ad ends in " + countdownText->text + " s";
        return;
    }
    countdownText->text = "0";
    statusText->text = rewarded_ ? "Reward earned! Close the ad to collect it." : "Close the ad to go on.";
}

void AdOverlay::earlyUpdate() {
    // Taps reach the ad through the interface's one order: its full-screen backdrop is the topmost element
    // that takes raycasts, so nothing of the game below is hit. Keys have no such order: the ad takes them,
    // also in the frame its close button was tapped.
    if (open_ || closedThisFrame_) input().takeKeys();
}

void AdOverlay::update() {
    // Ads run on real time: a battle slowed down or paused does not slow the countdown.
    const double dt = time().unscaledDeltaTime();
    // Runs before the early return because the network's time must pass with no ad open as well.
    // An ad opened during this tick already loses this frame's dt below.
    network_->tick(dt);
    if (!open_ || finished_) return;
    remaining_ = std::max(0.0, remaining_ - dt);
    if (remaining_ <= 0) {
        // Set before the network is told, and checked by the early return above, so an ad is
        // reported as finished once. It then stays open until the player closes it.
        finished_ = true;
        network_->fullScreenFinished();
        // In instant mode the ad closes itself, still in the order finished, then closed. The
        // return skips the texts of a screen that is already hidden.
        if (network_->options().instant) {
            closeFullScreen();
            return;
        }
    }
    showTexts();
}

}  // namespace vx
