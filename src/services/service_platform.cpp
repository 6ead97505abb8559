#include "services/service_platform.h"

#include "core/game_session.h"

namespace vx {

ServicePlatform& ServicePlatform::Instance() { return GameSession::current().manager<ServicePlatform>(); }

ServicePlatform::ServicePlatform()
    : attribution_(std::make_unique<LocalAttribution>()),
      installTracking_(std::make_unique<LocalInstallTracking>()),
      eventAnalytics_(std::make_unique<LocalEventAnalytics>()),
      gameAnalytics_(std::make_unique<LocalGameAnalytics>()) {}

}  // namespace vx
