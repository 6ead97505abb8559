#pragma once
// The game's own local ad network: what the ad mediation service is on the desktop. Ads are drawn by the
// game on an overlay that stays above every screen, clearly marked as test advertisements. A rewarded
// video counts down five seconds and pays when it reaches zero; closing it earlier pays nothing. An
// interstitial is the same without a reward. Banner and medium rectangle are placeholders at the bottom
// centre. Loads take a second of real time; the command line can make them all answer "no fill", make
// the first few of each format fail, or make everything instant for scenario scripts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ad_mediation.h"

namespace vx {

class AdOverlay;

struct LocalAdOptions {
    bool noFill = false;   // every load answers "no fill"
    int failLoads = 0;     // the first N loads of each format fail as if the network were down
    bool instant = false;  // loads answer at once, videos end at once and close themselves
};

class LocalAdNetwork final : public AdMediation {
public:
    enum class Format { Rewarded = 0, Interstitial = 1, Banner = 2, MRec = 3 };

    static constexpr int kErrorNoFill = 204;
    static constexpr int kErrorNoNetwork = -1009;
    static constexpr int kErrorNotReady = -24;
    static constexpr int kErrorNotInitialized = -5601;
    static constexpr double kInitSeconds = 0.25;
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kViewRetrySeconds = 10.0;  // banner and medium rectangle retry on their own
    static constexpr double kVideoSeconds = 5.0;

    explicit LocalAdNetwork(LocalAdOptions options = {});
    ~LocalAdNetwork() override;

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    void SetVerboseLogging(bool on) override { verbose_ = on; }

    void LoadRewardedAd(const std::string& unit) override { load(Format::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready(Format::Rewarded, unit); }
    void ShowRewardedAd(const std::string& unit) override { showFullScreen(Format::Rewarded, unit); }

    void LoadInterstitial(const std::string& unit) override { load(Format::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override {
        return ready(Format::Interstitial, unit);
    }
    void ShowInterstitial(const std::string& unit) override { showFullScreen(Format::Interstitial, unit); }

    void CreateBanner(const std::string& unit, AdViewPosition) override { createView(Format::Banner, unit); }
    void SetBannerBackgroundColor(const std::string& unit, eng::Color color) override;
    void ShowBanner(const std::string& unit) override { setViewWanted(Format::Banner, unit, true); }
    void HideBanner(const std::string& unit) override { setViewWanted(Format::Banner, unit, false); }

    void CreateMRec(const std::string& unit, AdViewPosition) override { createView(Format::MRec, unit); }
    void ShowMRec(const std::string& unit) override { setViewWanted(Format::MRec, unit, true); }
    void HideMRec(const std::string& unit) override { setViewWanted(Format::MRec, unit, false); }

    // Real seconds pass: answers that are due go out, in the order they were made. The overlay calls it
    // every frame.
    void tick(double seconds);
    // From the overlay: the countdown of the full-screen ad reached zero; the player closed it.
    void fullScreenFinished();
    void fullScreenClosed();

    const LocalAdOptions& options() const { return options_; }
    bool initialized() const { return initialized_; }
    AdOverlay* overlay() const;
    bool loaded(Format f) const { return slot(f).loaded; }
    int loadsTried(Format f) const { return slot(f).loads; }
    // A banner or medium rectangle on screen.
    bool viewVisible(Format f) const;

private:
    struct Slot {
        std::string unit;
        bool created = false;  // banner and medium rectangle: made, shown as soon as loaded until hidden
        bool loading = false;
        bool loaded = false;
        bool wanted = false;
        int loads = 0;
    };
    struct Pending {
        double due;
        uint64_t seq;
        std::function<void()> fire;
    };

    Slot& slot(Format f) { return slots_[static_cast<int>(f)]; }
    const Slot& slot(Format f) const { return slots_[static_cast<int>(f)]; }
    bool ready(Format f, const std::string& unit) const;
    void load(Format f, const std::string& unit);
    void loadDone(Format f, bool fails);
    void showFullScreen(Format f, const std::string& unit);
    void createView(Format f, const std::string& unit);
    void setViewWanted(Format f, const std::string& unit, bool wanted);
    void refreshViews();
    void later(double seconds, std::function<void()> fire);
    void note(const std::string& what) const;

    LocalAdOptions options_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool verbose_ = false;
    Slot slots_[4];
    eng::Color bannerBackground_{0, 0, 0, 255};
    std::optional<Format> showing_;
    std::string showingUnit_;
    bool paid_ = false;
    double now_ = 0;
    uint64_t seq_ = 0;
    std::vector<Pending> pending_;
    AdOverlay* overlay_ = nullptr;
    std::weak_ptr<void> overlayLife_;
};

}  // namespace vx
