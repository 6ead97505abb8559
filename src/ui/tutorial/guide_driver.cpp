#include "ui/tutorial/guide_driver.h"

#include "core/game_session.h"
#include "core/ui_layers.h"

namespace vx {

namespace {

// The band and order an object would take from its parents alone, as the canvas reads them.
void inherited(const eng::SceneObject& o, int& band, int& order) {
    band = layers::kWindow;
    order = 0;
    bool orderFound = false;
    for (const eng::SceneObject* p = o.parent(); p; p = p->parent()) {
        if (!orderFound)
            if (const auto* so = p->get<eng::SortingOrder>()) {
                order = so->order;
                orderFound = true;
            }
        if (const auto* sb = p->get<eng::SortingBand>()) {
            band = sb->band;
            return;
        }
    }
}

}  // namespace

void GuideDriver::onEnable() {
    guideSub_ = GuideMgr::Instance().OnGuideEvent.subscribe([this](GuideStep step) { OnGuideEvent(step); });
    GuideMgr::Instance().UpdateGuideEvent();
}

void GuideDriver::onDisable() {
    guideSub_.reset();
    drop();
}

void GuideDriver::onDestroy() {
    if (GameSession::hasCurrent() && GuideMgr::Instance().TargetGuideDriver() == this)
        GuideMgr::Instance().TargetGuideDriver(nullptr);
}

void GuideDriver::OnGuideEvent(GuideStep step) {
    if (step == curGuideState)
        lift();
    else
        drop();
}

void GuideDriver::lift() {
    eng::SceneObject& o = owner();
    if (!ownKnown_) {
        if (const auto* sb = o.get<eng::SortingBand>()) ownBand_ = sb->band;
        if (const auto* so = o.get<eng::SortingOrder>()) ownOrder_ = so->order;
        ownKnown_ = true;
    }
    // The engine keeps components for good, so the lift is a change of their values.
    auto* band = o.get<eng::SortingBand>();
    if (!band) band = &o.add<eng::SortingBand>();
    auto* order = o.get<eng::SortingOrder>();
    if (!order) order = &o.add<eng::SortingOrder>();
    band->band = layers::kGuide;
    order->order = kLiftedOrder;
    lifted_ = true;
    GuideMgr::Instance().TargetGuideDriver(this);
}

void GuideDriver::drop() {
    if (GameSession::hasCurrent() && GuideMgr::Instance().TargetGuideDriver() == this)
        GuideMgr::Instance().TargetGuideDriver(nullptr);
    if (!lifted_) return;
    lifted_ = false;
    eng::SceneObject& o = owner();
    int band = 0, order = 0;
    inherited(o, band, order);
    if (auto* sb = o.get<eng::SortingBand>()) sb->band = ownBand_.value_or(band);
    if (auto* so = o.get<eng::SortingOrder>()) so->order = ownOrder_.value_or(ownBand_ ? 0 : order);
}

}  // namespace vx
