// Interstitials as players and stores expect them: never two within the setting's gap, never over a
// dialog the player is using, under a finger or just after a tap.
#include <gtest/gtest.h>

#include <string>

#include "services/ads_manager.h"
#include "services/service_platform.h"
#include "services_fixture.h"

namespace vx {
namespace {

using test::ServicesSession;

// Asks for one, lets it come (or not), and closes any shown, as the player would; the count shown so far.
size_t askAndWait(ServicesSession& env, double seconds = 1.0) {
    AdsManager::Instance().ShowInterstitialAd();
    env.session->advance(seconds);
    const size_t shown = env.fake->count("ShowInterstitial");
    if (!env.fake->interstitialReady) env.fake->events.interstitialHidden("inter-unit");
    return shown;
}

eng::InputEvent pointer(eng::InputEvent::Type type) {
    eng::InputEvent e;
    e.type = type;
    e.pointer = 1;
    e.x = 100;
    e.y = 100;
    return e;
}

TEST(InterstitialPacing, NeverTwoWithinTheGapOfTheSetting) {
    struct Case {
        const char* setting;
        double secondsBetween;
        size_t shown;  // of two asked for
    } cases[] = {
        {"60", 10, 1},   {"60", 59, 1},    {"60", 61, 2},  // the default
        {"0", 1, 2},     {"120", 90, 1},   {"120", 121, 2},
        {"soon", 30, 1}, {"99999", 61, 2},  // not a sane number: the default 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / " + std::to_string(c.secondsBetween));
        ServicesSession env;
        ServicePlatform::Instance().settings.interstitialMinSeconds = c.setting;
        AdsManager::Instance();
        env.frames(3);
        askAndWait(env);
        env.session->advance(c.secondsBetween - 1);
        EXPECT_EQ(askAndWait(env), c.shown);
    }
}

TEST(InterstitialPacing, OneAskedForInADialogComesOnlyOnceTheDialogIsClosedAndTheFingerRests) {
    ServicesSession env;
    bool dialog = true;
    ServicePlatform::Instance().dialogOpen = [&dialog] { return dialog; };
    AdsManager& ads = AdsManager::Instance();
    env.frames(3);
    // Four claims in the tasks dialog: four asks, none shown while the player is at it.
    for (int i = 0; i < 4; ++i) {
        ads.ShowInterstitialAd();
        env.session->advance(2);
    }
    EXPECT_EQ(env.fake->count("ShowInterstitial"), 0u);
    // The dialog closes under the finger: still nothing while it is down and just after it lifts.
    env.session->frame(1.0 / 60, {pointer(eng::InputEvent::Type::PointerDown)});
    dialog = false;
    env.session->advance(1);
    EXPECT_EQ(env.fake->count("ShowInterstitial"), 0u);
    env.session->frame(1.0 / 60, {pointer(eng::InputEvent::Type::PointerUp)});
    env.session->advance(0.2);
    EXPECT_EQ(env.fake->count("ShowInterstitial"), 0u);
    env.session->advance(1);
    EXPECT_EQ(env.fake->count("ShowInterstitial"), 1u);  // one, not four
    env.fake->events.interstitialHidden("inter-unit");
    env.session->advance(30);
    EXPECT_EQ(env.fake->count("ShowInterstitial"), 1u);
}

}  // namespace
}  // namespace vx
