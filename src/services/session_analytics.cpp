#include "services/session_analytics.h"

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/service_platform.h"
#include "services/statistics.h"

namespace vx {

// An already published component is returned; otherwise one is created under the persistent root.
SessionAnalytics& SessionAnalytics::Instance() {
    GameSession& s = GameSession::current();
    if (SessionAnalytics* a = s.published<SessionAnalytics>()) return *a;
    eng::SceneObject& o = s.world().create("SessionAnalytics", &s.world().persistent());
    return o.add<SessionAnalytics>();
}

void SessionAnalytics::awake() {
    Published<SessionAnalytics>::awake();
    // An id that was set before this point is kept; the setting only fills an empty one.
    if (appId.empty()) appId = ServicePlatform::Instance().settings.gameAnalyticsAppId;
}

void SessionAnalytics::start() { startSession(); }

void SessionAnalytics::onApplicationFocus(bool focused) {
    if (focused) startSession();
}

// Resuming does nothing here; the next session begins with the focus notice.
void SessionAnalytics::onApplicationPause(bool paused) {
    if (paused) endSession();
}

void SessionAnalytics::onApplicationQuit() { endSession(); }

void SessionAnalytics::onDestroy() {
    endSession();
    // The statistics hold a plain pointer to this component, so it is cleared before the object
    // goes, but only if it still points here.
    if (StatisticsData* d = GameSession::current().published<StatisticsData>();
        d && d->sessionAnalytics == this)
        d->sessionAnalytics = nullptr;
    Published<SessionAnalytics>::onDestroy();
}

// A focus notice while a session runs (a dialog of the system came and went) keeps the session.
void SessionAnalytics::startSession() {
    if (inSession_) return;
    inSession_ = true;
    ServicePlatform& p = ServicePlatform::Instance();
    p.gameAnalytics().StartSession(appId, p.settings.gameAnalyticsChannel);
}

// Pause, quit and destroy may follow one another; the first ends the session and the others find
// the flag cleared.
void SessionAnalytics::endSession() {
    if (!inSession_) return;
    inSession_ = false;
    ServicePlatform::Instance().gameAnalytics().EndSession();
}

// Has no effect when start has already opened the session.
void SessionAnalytics::InitSDK() { startSession(); }

void SessionAnalytics::InitAccountId() {
    GameAnalyticsSdk& sdk = ServicePlatform::Instance().gameAnalytics();
    account = sdk.DeviceId();
    sdk.SetAccount(account, GameAccountType::Anonymous, kAccountLevel);
}

void SessionAnalytics::StatisticsAdEvent(std::string_view eventName, std::string_view param) {
    ServicePlatform::Instance().gameAnalytics().AdEvent(eventName, param);
}

}  // namespace vx
