#pragma once
// The shop (`ShopDlg`): a card per plane level in a scrolled grid of three columns. A card sells its
// level for coins, for gems, once in a while for a video, or shows it as not for sale or still locked.
// A bought plane waits as a crate in the air-box queue and lands on a free slot as a purchase.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/event_dictionary.h"
#include "engine/ui/ui.h"
#include "merge/plane_merge_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

class DlgAction;
class ShopGroup;

// One card.
class PlaneItem final : public eng::Behaviour {
public:
    int index = 0;  // the plane level sold
    BuyPlaneType _buyType = BuyPlaneType::NotUnLock;
    eng::Text* levelText = nullptr;
    eng::Image* icon = nullptr;
    eng::SceneObject* questionGo = nullptr;
    eng::Image* brightGo = nullptr;  // the buy button's highlight
    eng::SceneObject* darkGo = nullptr;
    eng::SceneObject* goldGo = nullptr;
    eng::SceneObject* jewelGo = nullptr;
    eng::Text* currencyText = nullptr;
    eng::SceneObject* vedioGo = nullptr;
    eng::Text* norUnlockText = nullptr;
    eng::SceneObject* CDImageGo = nullptr;
    eng::Text* countDownText = nullptr;
    eng::Image* background = nullptr;
    eng::Image* button = nullptr;
    // By sale kind: [0] coins, [1] video, [2] gems.
    std::array<eng::Color, 3> loadSprites{};
    std::array<std::string, 3> btnSprites{"button_orange", "button_green", "button_blue"};
    ShopGroup* _shopGroup = nullptr;
    CurrencyType _currencyType = CurrencyType::Gold;
    int64_t currencyNumber = 0;

    void Refresh();
    void RegistEvent();
    void RemoveEvent();
    void Btn_OnBuyClick();
    void VedioCallBack(bool isSuccess);
    void update() override;

private:
    // A card not for sale says what makes it sell.
    void explainLocked() const;

    ScopedEvent<EventCode, bool> videoSub_;
};

// The grid of cards.
class ShopGroup final : public eng::Behaviour {
public:
    static constexpr const char* kItemTemplate = "ShopPlaneItem";

    std::string _planeItemGo = kItemTemplate;
    std::vector<PlaneItem*> _itemList;
    bool isCreate = false;
    int vedioItemID = -1;
    eng::ScrollView* scroll = nullptr;
    float viewHeight = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void RefreshItem();
    // Scrolls so that the levels around the highest one show, then refreshes every card.
    void PlaceGrid();
    PlaneItem* vedioItem() const;

private:
    void create();
};

class ShopDlg final : public eng::Behaviour {
public:
    DlgAction* dlgAction = nullptr;
    ShopGroup* shopGroup = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void Btn_OnCloseClick();

private:
    NewUIDlg* _dlg = nullptr;
    bool _closing = false;
};

// Builds the dialog, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildShopDlg(eng::SceneObject& uiRoot);

}  // namespace vx
