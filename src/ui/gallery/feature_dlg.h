#pragma once
// The close-up of the plane flown (`FeatureDlg`): the main screen has slid its controls away and its
// showcase has flown the plane to the middle; the dialog names the plane at the top, tells its story at
// the bottom and leaves the plane itself in clear view, where a finger turns it and a pinch zooms it.
// Closing brings the main screen's controls back.
#include <string>

#include "engine/ui/ui.h"

namespace vx {

class DlgAction;

class FeatureDlg final : public eng::Behaviour {
public:
    eng::Text* nameText = nullptr;
    eng::Text* mesText = nullptr;
    DlgAction* dlgAction = nullptr;
    // The fingers of the last frames: where a lone finger came down, where two fingers were when the
    // second one joined.
    eng::Vec2 oldPosition1, oldPosition2, lastSingleTouchPosition;
    bool m_IsSingleFinger = false;  // the previous frame had exactly one finger down

    // "Lv.12   Falcon": the level, three blanks, the name.
    static std::string NameText(int level, const std::string& name);
    // The story, indented by two ideographic spaces.
    static std::string MesText(const std::string& desc);

    void Btn_OnReturnMainWindowClick();
    void Btn_OnCloseClick() { Btn_OnReturnMainWindowClick(); }  // the corner button and the back key

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void keepTouches();
};

eng::SceneObject& buildFeatureDlg(eng::SceneObject& uiRoot);

}  // namespace vx
