#pragma once
// The little effects that come with a plane model: the engine flames it shows in battle and the sparkle it
// shows turning on the main screen's stand. Each set is shown only where it belongs.
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace vx {

enum class ShowParticleType { ShowStand = 0, PlayGame = 1 };

class PlaneModeParticleControl final : public eng::Behaviour {
public:
    std::vector<eng::SceneObject*> showStandList;  // shown on the stand
    std::vector<eng::SceneObject*> gamePlayList;   // shown in battle

    void ParticleControl(ShowParticleType type) {
        for (eng::SceneObject* o : showStandList)
            if (o) o->setActive(type == ShowParticleType::ShowStand);
        for (eng::SceneObject* o : gamePlayList)
            if (o) o->setActive(type == ShowParticleType::PlayGame);
    }
};

}  // namespace vx
