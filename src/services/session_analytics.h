#pragma once
// Play sessions for the game analytics service: one starts when the game comes to the front and ends
// when it goes to the background or quits.
#include <string>
#include <string_view>

#include "core/published.h"

namespace vx {

class SessionAnalytics final : public Published<SessionAnalytics> {
public:
    static constexpr int kAccountLevel = 12;

    // The component, created on first use under the objects kept across scenes.
    static SessionAnalytics& Instance();

    std::string appId;    // the service's application id (a setting)
    std::string account;  // the account set by InitAccountId

    void InitSDK();
    void InitAccountId();
    // An ad result by its label.
    void StatisticsAdEvent(std::string_view eventName, std::string_view param);

    bool inSession() const { return inSession_; }

protected:
    void awake() override;
    // The game is in front when it starts, as if it had just gained focus.
    void start() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

private:
    void startSession();
    void endSession();
    bool inSession_ = false;
};

}  // namespace vx
