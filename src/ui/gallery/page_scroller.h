#pragma once
// The horizontal pager that browses every plane in the gallery (`PageScroller`) and one page of it
// (`ScrollPlaneItem`). A drag's end snaps to the nearest page; left and right step one page.
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace vx {

class PageScroller final : public eng::Behaviour {
public:
    eng::ScrollView* rect = nullptr;  // found on the same object when it comes alive
    std::vector<float> posList;
    int currentItemIndex = -1;
    float targethorizontal = 0;
    bool isDrag = false;
    float startDragHorizontal = 0;
    bool stopMove = true;
    float smooting = 4;
    float sensitivity = 0;
    float startTime = 0;
    float horizontalNormalizedPosition = 0;
    float offset = 0.025f;
    Signal<int> OnItemChangedEvent;

    void awake() override;
    void onEnable() override;
    void update() override;

    void ResetPos(int count);
    void pageTo(int index);
    void HandleOnLeftClick();
    void HandleOnRightClick();
    void OnBeginDrag();
    void OnEndDrag();

private:
    void moveTo(int index);
    void setCurrent(int index);
    float position() const;
};

class ScrollPlaneItem final : public eng::Behaviour {
public:
    static constexpr int kSpacerLast = 41;  // levels 0 and 41 are empty spacer pages

    eng::Text* text = nullptr;
    eng::Image* planeIcon = nullptr;
    eng::Text* nameText = nullptr;
    eng::Text* lvText = nullptr;
    eng::Text* fireText = nullptr;
    eng::Text* speedText = nullptr;
    eng::Text* moveText = nullptr;
    eng::SceneObject* loadGo = nullptr;
    eng::SceneObject* quesGo = nullptr;
    int indexId = 0;
    std::string state;  // the last faded-to state, "FadeIn" or "FadeOut"

    void InitItem(int level, const std::string& icon);
    void ItemRefresh();
    void FadeIn();
    void FadeOut();

private:
    void fade(const char* to, float alpha);
    eng::TweenPtr fade_;
};

}  // namespace vx
