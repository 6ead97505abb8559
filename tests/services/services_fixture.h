#pragma once
// Shared pieces of the services' tests: a mediation service that records what it is asked and answers
// when told, and a fresh session with the services' hooks set to plain values.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/ad_mediation.h"
#include "services/service_platform.h"

namespace vx::test {

inline bool logged(const GameSession& s, const std::string& line) {
    for (const auto& l : s.recentLog)
        if (l == line) return true;
    return false;
}

// Records every call with the real time it came at; answers go out one frame later, in order, like a
// real service's callbacks (never from inside the call).
class FakeMediation final : public AdMediation {
public:
    struct Call {
        std::string what;
        double at;
    };
    std::vector<Call> calls;
    // What loads answer: true loads, false fails with error 204.
    bool rewardedLoads = true;
    bool interstitialLoads = true;
    bool viewsLoad = true;
    bool rewardedReady = false;
    bool interstitialReady = false;
    bool bannerShown = false;
    bool mrecShown = false;

    void SetSdkKey(const std::string&) override { note("SetSdkKey"); }
    void InitializeSdk() override {
        note("InitializeSdk");
        answer([this] { events.sdkInitialized(); });
    }
    void SetVerboseLogging(bool on) override { note(on ? "Verbose on" : "Verbose off"); }

    void LoadRewardedAd(const std::string& u) override {
        note("LoadRewardedAd " + u);
        answer([this, u] {
            rewardedReady = rewardedLoads;
            if (rewardedLoads)
                events.rewardedLoaded(u);
            else
                events.rewardedLoadFailed(u, 204);
        });
    }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& u) override {
        note("ShowRewardedAd " + u);
        rewardedReady = false;
    }

    void LoadInterstitial(const std::string& u) override {
        note("LoadInterstitial " + u);
        answer([this, u] {
            interstitialReady = interstitialLoads;
            if (interstitialLoads)
                events.interstitialLoaded(u);
            else
                events.interstitialLoadFailed(u, 204);
        });
    }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& u) override {
        note("ShowInterstitial " + u);
        interstitialReady = false;
    }

    void CreateBanner(const std::string& u, AdViewPosition) override {
        note("CreateBanner " + u);
        answer([this, u] {
            if (viewsLoad) events.bannerLoaded(u);
        });
    }
    void SetBannerBackgroundColor(const std::string&, eng::Color c) override {
        note("BannerColor " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    void ShowBanner(const std::string&) override { bannerShown = true; }
    void HideBanner(const std::string&) override { bannerShown = false; }
    void CreateMRec(const std::string& u, AdViewPosition) override {
        note("CreateMRec " + u);
        answer([this, u] {
            if (viewsLoad) events.mrecLoaded(u);
        });
    }
    void ShowMRec(const std::string&) override { mrecShown = true; }
    void HideMRec(const std::string&) override { mrecShown = false; }

    // Sends the answers made so far.
    void deliver() {
        auto now = std::move(queued_);
        queued_.clear();
        for (auto& f : now) f();
    }
    std::vector<double> timesOf(const std::string& what) const {
        std::vector<double> out;
        for (const auto& c : calls)
            if (c.what.rfind(what, 0) == 0) out.push_back(c.at);
        return out;
    }
    size_t count(const std::string& what) const { return timesOf(what).size(); }

private:
    void note(std::string what) {
        calls.push_back({std::move(what), GameSession::current().world().time().unscaledTime()});
    }
    void answer(std::function<void()> f) { queued_.push_back(std::move(f)); }
    std::vector<std::function<void()>> queued_;
};

// Delivers the fake's answers every frame (whichever fake the session has now).
class MediationPump final : public eng::Behaviour {
public:
    void update() override {
        if (auto* f = dynamic_cast<FakeMediation*>(ServicePlatform::Instance().mediation())) f->deliver();
    }
};

// A fresh session whose ad service is a FakeMediation, at stage `stage`; counts watched videos.
struct ServicesSession {
    explicit ServicesSession(int stageNumber = 10) : stage(stageNumber) {
        auto m = std::make_unique<FakeMediation>();
        fake = m.get();
        ServicePlatform& p = ServicePlatform::Instance();
        p.setMediation(std::move(m));
        p.settings.rewardUnitID = "reward-unit";
        p.settings.interstitialUnitID = "inter-unit";
        p.settings.bannerUnitID = "banner-unit";
        p.settings.mrecUnitID = "mrec-unit";
        p.currentLevel = [this] { return stage; };
        p.curPlaneLevel = [this] { return plane; };
        p.onVideoWatched = [this] { ++videosWatched; };
        session->world().create("Pump", &session->world().persistent()).add<MediationPump>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(1.0 / 60);
    }

    std::unique_ptr<GameSession> session = GameSession::forTests();
    FakeMediation* fake = nullptr;
    int stage;
    int plane = 1;
    int videosWatched = 0;
};

}  // namespace vx::test
