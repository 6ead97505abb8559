#pragma once
// The builders of the generic tips: the exit confirmation, the wheel's reward notice, the reward notice
// after a video and the waiting spinner. Each builds its tip, inactive, under the interface root; the
// window manager builds it when it first opens.
#include "engine/scene/scene_object.h"

namespace vx {

eng::SceneObject& buildExitTip(eng::SceneObject& uiRoot);
eng::SceneObject& buildAwardTip(eng::SceneObject& uiRoot);
eng::SceneObject& buildVedioHintTip(eng::SceneObject& uiRoot);
eng::SceneObject& buildWaitingTip(eng::SceneObject& uiRoot);

}  // namespace vx
