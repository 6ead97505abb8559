#include "ui/battle/buff_show.h"

#include <algorithm>

#include "battle/player.h"
#include "presentation/art/palette.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kPlate{18, 34, 74, 210};
constexpr eng::Color kRingTrack{255, 255, 255, 40};
constexpr float kIconSize = 64, kRingSize = 84;

}  // namespace

void BuffeShow::onEnable() {
    const int t = static_cast<int>(_info.buffType);
    if ((_info.showType == BuffShowType::Left || _info.showType == BuffShowType::Right) && icon && t >= 1 &&
        t <= static_cast<int>(buffSprites.size()))
        icon->sprite = buffSprites[static_cast<size_t>(t - 1)];
    refresh(false);
}

void BuffeShow::update() { refresh(true); }

void BuffeShow::refresh(bool mayHide) {
    const Player* p = Player::Instance();
    // The power buffs are counted from a share above 1 for their first moment: the ring stays full.
    const float share = p ? std::min(1.f, p->GetBuffTimer(static_cast<int>(_info.buffType),
                                                          _info.showType == BuffShowType::Left))
                          : 0.f;
    if (share <= 0) {
        if (mayHide) owner().setActive(false);
        return;
    }
    if (fill) {
        fill->fillAmount = share;
        fill->color = share < kLowShare ? palette::rgb(0xFF5A4E) : palette::Gold;
    }
}

BuffeShow& buildBuffIcon(eng::SceneObject& parent, const std::string& name, BuffShowInfo info, float x,
                         float y) {
    eng::SceneObject& o = eng::uiElement(parent, name);
    ui::place(o, ui::at({0, 0}, x, y, kRingSize, kRingSize));
    eng::rectOf(o).pivot = {0.5f, 0.5f};
    ui::rect(o, kPlate, kRingSize / 2).raycastTarget = false;
    eng::Image& track = ui::imageChild(o, "Track", "buff_ring", ui::centered(0, 0, kRingSize, kRingSize));
    track.color = kRingTrack;
    eng::Image& ring = ui::imageChild(o, "Ring", "buff_ring", ui::centered(0, 0, kRingSize, kRingSize));
    ring.fillMethod = eng::FillMethod::Radial;
    ring.color = palette::Gold;
    BuffeShow& show = o.add<BuffeShow>();
    show._info = info;
    show.fill = &ring;
    const int t = static_cast<int>(info.buffType);
    show.icon =
        &ui::imageChild(o, "Icon", t >= 1 && t <= 7 ? show.buffSprites[static_cast<size_t>(t - 1)] : "buff_1",
                        ui::centered(0, 0, kIconSize, kIconSize));
    o.setActive(false);
    return show;
}

}  // namespace vx
