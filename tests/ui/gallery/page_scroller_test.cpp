#include "ui/gallery/page_scroller.h"

#include <gtest/gtest.h>

#include "core/game_session.h"
#include "engine/scene/world.h"

namespace vx {
namespace {

struct Pager {
    Pager() {
        eng::SceneObject& o = s->world().create("Pager");
        o.add<eng::RectTransform>();
        scroller = &o.add<PageScroller>();
        scroller->ResetPos(42);
        sub = scroller->OnItemChangedEvent.subscribe([this](int page) { changes.push_back(page); });
        s->frame(1.0 / 60);
    }
    bool logged(const std::string& text) const {
        for (const auto& line : s->recentLog)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::unique_ptr<GameSession> s = GameSession::forTests(3);
    PageScroller* scroller = nullptr;
    std::vector<int> changes;
    Subscription sub;
};

TEST(PageScroller, PagesStepAndSnapAndTheEndIsNoPage) {
    Pager p;
    ASSERT_EQ(p.scroller->posList.size(), 42u);
    p.scroller->pageTo(-5);  // counts as the first page
    p.scroller->pageTo(0);   // no change, no notice
    p.scroller->HandleOnRightClick();
    p.scroller->HandleOnLeftClick();
    p.scroller->HandleOnLeftClick();  // already on the first page
    EXPECT_EQ(p.changes, (std::vector<int>{0, 1, 0}));

    p.scroller->pageTo(40);
    p.s->advance(1);
    EXPECT_TRUE(p.scroller->stopMove);
    EXPECT_FLOAT_EQ(p.scroller->horizontalNormalizedPosition, p.scroller->posList[40]);
    // From the last page a step right only warns.
    p.scroller->HandleOnRightClick();
    EXPECT_EQ(p.scroller->currentItemIndex, 40);
    EXPECT_TRUE(p.logged("页码不存在42"));
}

}  // namespace
}  // namespace vx
