/*
 * Plays the part of an ad service on a clock of its own. Requests queue their answers with
 * later(), and tick() moves the clock and fires those that are due, so events reach the game from
 * tick() and not from inside the call that asked. Each format has one slot with its unit and load
 * state, and loads succeed only once initialisation has been answered. Full-screen ads go from
 * load to showFullScreen() to the overlay, which reports back through fullScreenFinished() and
 * fullScreenClosed(); banner and medium rectangle are shown by refreshViews() from their slots.
 */
#include "services/local_ad_network.h"

#include <algorithm>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/ad_overlay.h"
#include "services/analytics_sdks.h"
#include "services/analytics_sink.h"
#include "services/service_settings.h"

namespace vx {

namespace {

// These names also start the event names in the analytics sink, such as "rewarded_shown", so
// changing one changes the records.
const char* formatName(LocalAdNetwork::Format f) {
    switch (f) {
        case LocalAdNetwork::Format::Rewarded:
            return "rewarded";
        case LocalAdNetwork::Format::Interstitial:
            return "interstitial";
        case LocalAdNetwork::Format::Banner:
            return "banner";
        case LocalAdNetwork::Format::MRec:
            return "mrec";
    }
    return "";
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(LocalAdOptions options) : options_(options) {
    options_.failLoads = std::max(0, options_.failLoads);
}

LocalAdNetwork::~LocalAdNetwork() = default;

// The overlay can be destroyed with its scene object, so the raw pointer is handed out only while
// the owner's life token is alive.
AdOverlay* LocalAdNetwork::overlay() const { return overlayLife_.expired() ? nullptr : overlay_; }

void LocalAdNetwork::note(const std::string& what) const {
    if (verbose_) Debugger::Log("local ad network: " + what);
}

void LocalAdNetwork::later(double seconds, std::function<void()> fire) {
    pending_.push_back({now_ + seconds, seq_++, std::move(fire)});
}

void LocalAdNetwork::tick(double seconds) {
    now_ += seconds;
    // Only answers made before this tick: one made by an answer goes out on the next.
    const uint64_t before = seq_;
    // Due answers are taken out of the queue before any is fired, because an answer may call
    // later() and grow pending_, which would invalidate the iterator.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small allowance covers rounding in summed frame times: ten ticks of 0.1 add up to
        // slightly less than 1.0, and an answer due at 1.0 still goes out.
        if (it->due <= now_ + 1e-9 && it->seq < before) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // After a long tick, answers go out by due time; the stable sort keeps those with equal times
    // in the order they were queued.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (auto& p : due) p.fire();
}

void LocalAdNetwork::InitializeSdk() {
    // Repeated calls change nothing. A refused key sets neither flag, so a later call with a
    // well-formed key can still start.
    if (initializing_ || initialized_) return;
    if (!isAdSdkKey(sdkKey_)) {
        Debugger::LogError("local ad network: the SDK key is not 86 letters and digits; no ads this run");
        return;
    }
    initializing_ = true;
    // Needed before the answer is queued, since the overlay is what drives tick().
    if (!overlay()) {
        AdOverlay& o = AdOverlay::build(GameSession::current().world(), *this);
        overlay_ = &o;
        overlayLife_ = o.owner().lifeToken();
    }
    // Even with a delay of 0 the answer waits for a tick, and loads asked for until then fail as
    // not initialised.
    later(options_.instant ? 0 : kInitSeconds, [this] {
        initialized_ = true;
        note("initialised");
        events.sdkInitialized();
    });
}

bool LocalAdNetwork::ready(Format f, const std::string& unit) const {
    const Slot& s = slot(f);
    // An ad on screen makes every format unready, so two full-screen ads cannot overlap.
    return initialized_ && s.loaded && s.unit == unit && !showing_;
}

void LocalAdNetwork::load(Format f, const std::string& unit) {
    Slot& s = slot(f);
    // A load refused here leaves the slot untouched and does not use up one of the failLoads
    // attempts.
    if (!initialized_) {
        later(0, [this, f, unit] {
            if (f == Format::Rewarded) events.rewardedLoadFailed(unit, kErrorNotInitialized);
            if (f == Format::Interstitial) events.interstitialLoadFailed(unit, kErrorNotInitialized);
        });
        return;
    }
    // An ad loaded for another unit is dropped. A load already under way carries on and answers
    // for the unit set last, because loadDone() reads it from the slot.
    if (s.unit != unit) s.loaded = false;
    s.unit = unit;
    // One ad per format: a load while one is loading or waiting to be shown changes nothing.
    if (s.loading || s.loaded) return;
    s.loading = true;
    ++s.loads;
    // The count already includes this load: with failLoads at 2, loads 1 and 2 fail and the third
    // succeeds.
    const bool fails = options_.noFill || s.loads <= options_.failLoads;
    later(options_.instant ? 0 : kLoadSeconds, [this, f, fails] { loadDone(f, fails); });
}

void LocalAdNetwork::loadDone(Format f, bool fails) {
    Slot& s = slot(f);
    // Cleared before any event goes out, so a handler can ask for the next load straight away.
    s.loading = false;
    const std::string unit = s.unit;
    if (fails) {
        const int code = options_.noFill ? kErrorNoFill : kErrorNoNetwork;
        note(std::string(formatName(f)) + " load failed " + std::to_string(code));
        // Failed views send no event. They retry after ten seconds, in instant mode too, with the
        // unit the slot holds by then.
        switch (f) {
            case Format::Rewarded:
                events.rewardedLoadFailed(unit, code);
                break;
            case Format::Interstitial:
                events.interstitialLoadFailed(unit, code);
                break;
            case Format::Banner:
            case Format::MRec:
                // Ad views keep trying on their own.
                later(kViewRetrySeconds, [this, f] { load(f, slot(f).unit); });
                break;
        }
        return;
    }
    s.loaded = true;
    note(std::string(formatName(f)) + " loaded");
    switch (f) {
        case Format::Rewarded:
            events.rewardedLoaded(unit);
            break;
        case Format::Interstitial:
            events.interstitialLoaded(unit);
            break;
        case Format::Banner:
            refreshViews();
            events.bannerLoaded(unit);
            break;
        case Format::MRec:
            refreshViews();
            events.mrecLoaded(unit);
            break;
    }
}

void LocalAdNetwork::showFullScreen(Format f, const std::string& unit) {
    // A second show while an ad is up also ends here: it is answered as a display failure and the
    // first ad is left alone.
    if (!ready(f, unit) || !overlay()) {
        later(0, [this, f, unit] {
            if (f == Format::Rewarded)
                events.rewardedDisplayFailed(unit, kErrorNotReady);
            else
                events.interstitialDisplayFailed(unit, kErrorNotReady);
        });
        return;
    }
    // Showing uses the ad up, so the next one can be loaded while this one is still on screen.
    slot(f).loaded = false;
    // Set before the overlay opens, because its callbacks are ignored while showing_ is empty.
    showing_ = f;
    showingUnit_ = unit;
    paid_ = false;
    const bool rewarded = f == Format::Rewarded;
    overlay()->openFullScreen(rewarded, options_.instant ? 0 : kVideoSeconds);
    AnalyticsSink::Instance().report(kAdsSink, std::string(formatName(f)) + "_shown", {{"unit", unit}});
    if (rewarded) later(0, [this, unit] { events.rewardedDisplayed(unit); });
}

void LocalAdNetwork::fullScreenFinished() {
    // paid_ limits a showing to one reward, and an interstitial never gets one.
    if (showing_ != Format::Rewarded || paid_) return;
    paid_ = true;
    const std::string unit = showingUnit_;
    AnalyticsSink::Instance().report(kAdsSink, "rewarded_completed", {{"unit", unit}});
    later(0, [this, unit] { events.rewardedReward(unit); });
}

void LocalAdNetwork::fullScreenClosed() {
    if (!showing_) return;
    const Format f = *showing_;
    const std::string unit = showingUnit_;
    // Cleared before the hidden event goes out, so its handler can show another ad.
    showing_.reset();
    AnalyticsSink::Instance().report(
        kAdsSink, std::string(formatName(f)) + "_closed",
        {{"unit", unit}, {"watched", paid_ || f != Format::Rewarded ? "yes" : "no"}});
    // If the countdown finished first, its reward is already queued, so rewardedReward arrives
    // before rewardedHidden.
    later(0, [this, f, unit] {
        if (f == Format::Rewarded)
            events.rewardedHidden(unit);
        else
            events.interstitialHidden(unit);
    });
}

void LocalAdNetwork::createView(Format f, const std::string& unit) {
    Slot& s = slot(f);
    s.created = true;
    // Wanted from the start, so the view appears when its load succeeds, unless it was hidden
    // meanwhile.
    s.wanted = true;
    load(f, unit);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string&, eng::Color color) {
    // Kept here as well as drawn, so a colour set before the banner exists still applies.
    bannerBackground_ = color;
    refreshViews();
}

void LocalAdNetwork::setViewWanted(Format f, const std::string& unit, bool wanted) {
    Slot& s = slot(f);
    // Calls for a view that was not created, or for a unit other than the slot's, are ignored.
    if (!s.created || s.unit != unit) return;
    s.wanted = wanted;
    refreshViews();
}

bool LocalAdNetwork::viewVisible(Format f) const {
    const Slot& s = slot(f);
    // Hiding clears only wanted, so a loaded view can come back without a new load.
    return s.created && s.loaded && s.wanted;
}

void LocalAdNetwork::refreshViews() {
    // Both views are sent each time, so callers need not say which one changed; without an overlay
    // the slots simply keep their state.
    if (AdOverlay* o = overlay()) {
        o->showBanner(viewVisible(Format::Banner), bannerBackground_);
        o->showMRec(viewVisible(Format::MRec));
    }
}

}  // namespace vx
