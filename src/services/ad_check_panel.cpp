/*
 * Builds a small panel of test buttons and status lines and wires them to the ad services. A
 * button press goes to AdControl or AdsManager, a revive result comes back through the event bus
 * into two counters, and update() rewrites the lines from the current state. The counters move
 * only while the panel is enabled, because its handler is registered for just that time.
 */
#include "services/ad_check_panel.h"

#include <string>

#include "engine/scene/world.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"

namespace vx {

namespace {

constexpr eng::Color kPanel{20, 28, 52, 230};
constexpr eng::Color kInk{255, 255, 255};

eng::Text& line(eng::SceneObject& parent, const char* name, float y) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    eng::rectOf(o).at({0, 0}, 20, y, 660, 34);
    auto& t = o.add<eng::Text>();
    t.fontSize = 22;
    t.color = kInk;
    t.hAlign = eng::HAlign::Left;
    return t;
}

// The caption is a child stretched over the button, so it follows the button's rectangle. The
// listener is moved into the button, which then owns whatever it captured.
void button(eng::SceneObject& parent, const char* name, const char* caption, const char* sprite, float x,
            float y, std::function<void()> onClick) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    eng::rectOf(o).at({0, 0}, x, y, 200, 64);
    o.add<eng::Image>().sprite = sprite;
    eng::SceneObject& l = eng::uiElement(o, "Label");
    eng::rectOf(l).stretch();
    auto& t = l.add<eng::Text>();
    t.text = caption;
    t.fontSize = 24;
    t.bold = true;
    t.color = kInk;
    o.add<eng::Button>().addListener(std::move(onClick));
}

const char* yesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace

AdCheckPanel& AdCheckPanel::build(eng::SceneObject& parent) {
    eng::SceneObject& o = eng::uiElement(parent, kObjectName);
    eng::rectOf(o).at({0.5f, 0}, 0, 250, 700, 364);
    auto& bg = o.add<eng::Image>();
    bg.color = kPanel;
    bg.radius = 18;
    AdCheckPanel& self = o.add<AdCheckPanel>();
    // The listeners hold this raw pointer. The buttons are children of the object that carries the
    // panel, so they belong to the same subtree.
    AdCheckPanel* p = &self;
    eng::Text& title = line(o, "Title", 10);
    title.text = "Ad check (developer)";
    title.bold = true;
    button(o, "VideoButton", "Video", "button_green", 20, 52, [p] { p->requestVideo(true); });
    button(o, "QuitVideoButton", "Video, no code", "button_blue", 250, 52, [p] { p->requestVideo(false); });
    button(o, "InterstitialButton", "Interstitial", "button_orange", 480, 52,
           [p] { p->requestInterstitial(); });
    button(o, "BannerButton", "Banner", "button_blue", 20, 126, [p] { p->toggleBanner(); });
    button(o, "MRecButton", "Medium rect", "button_blue", 250, 126, [p] { p->toggleMRec(); });
    self.ready_ = &line(o, "Ready", 200);
    self.loads_ = &line(o, "Loads", 232);
    self.rewards_ = &line(o, "Rewards", 264);
    self.waiting_ = &line(o, "WaitingTip", 296);
    self.views_ = &line(o, "Views", 328);
    // Fills the lines at once instead of leaving them blank until the first frame. It must come
    // after the five text pointers are set, since update() uses them without a check.
    self.update();
    return self;
}

void AdCheckPanel::onEnable() {
    revive_ = ScopedEvent<EventCode, bool>(
        AdControl::Instance().eventDic(), EventCode::Revive,
        Callback<bool>([this](bool paid) { ++(paid ? rewardsPaid : rewardsRefused); }));
}

void AdCheckPanel::onDisable() { revive_.reset(); }

// With a result the request uses Revive, whose code 1 returns to this panel's handler. Without one
// it uses Quit, number 14, which lies outside the codes AdControl announces, so neither counter
// moves.
void AdCheckPanel::requestVideo(bool withResult) {
    AdControl::Instance().ShowAd(withResult ? AdLocation::Revive : AdLocation::Quit);
    if (openWaitingTip) openWaitingTip();
}

void AdCheckPanel::requestInterstitial() { AdsManager::Instance().ShowInterstitialAd(); }

void AdCheckPanel::toggleBanner() {
    // The flag records what was last asked for, not whether an ad has loaded. The loaded state is
    // read from AdsManager in update().
    banner_ = !banner_;
    if (banner_)
        AdsManager::Instance().ShowBanner();
    else
        AdsManager::Instance().HideBanner();
}

void AdCheckPanel::toggleMRec() {
    mrec_ = !mrec_;
    if (mrec_)
        AdsManager::Instance().ShowMRecAds();
    else
        AdsManager::Instance().HideMRecAds();
}

void AdCheckPanel::update() {
    AdsManager& ads = AdsManager::Instance();
    ready_->text = std::string("Video ready: ") + yesNo(ads.isRewardedAdsReady());
    loads_->text = "Failed loads in a row: " + std::to_string(ads.retryAttempt);
    rewards_->text =
        "Revive rewards: " + std::to_string(rewardsPaid) + ", refused: " + std::to_string(rewardsRefused);
    // The scene may leave this callback unset; the tip then reads as closed.
    waiting_->text = std::string("Waiting tip: ") + (waitingTipOpen && waitingTipOpen() ? "open" : "closed");
    views_->text = std::string("Banner loaded: ") + yesNo(ads.isBannerLoaded) +
                   ", rectangle loaded: " + yesNo(ads.isMRecAdLoaded) + ", stage " +
                   std::to_string(ads.CurrentLevel());
}

}  // namespace vx
