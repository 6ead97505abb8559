#include "services/statistics.h"

#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "services/native_bridge.h"
#include "services/session_analytics.h"

namespace vx {

// Looks for the published component first, so repeated calls return the same one as long as it
// lives.
StatisticsData& StatisticsData::Instance() {
    GameSession& s = GameSession::current();
    if (StatisticsData* d = s.published<StatisticsData>()) return *d;
    eng::SceneObject& o = s.world().create("StatisticsData", &s.world().persistent());
    return o.add<StatisticsData>();
}

// The senders below do not read these labels; they transmit the number. The map is built once and
// its views refer to literals, so both can be kept by callers.
const std::map<StatisticsID, std::string_view>& StatisticsData::staEventNameDic() {
    static const std::map<StatisticsID, std::string_view> names = {
        {StatisticsID::CurMaxPlaneLevel, "最高飞机_统计"},
        {StatisticsID::CurMaxLevel, "最高等级_统计"},
        {StatisticsID::StarFighting, "进入战斗_统计"},
        {StatisticsID::EndFighting, "结束战斗_统计"},
        {StatisticsID::ShopBuyByDiamond, "商城界面钻石购买_统计"},
        {StatisticsID::ShopBuyByVedio, "商城界面广告购买_统计"},
        {StatisticsID::TimerProp_4h, "四小时收益_统计"},
        {StatisticsID::TimerProp_1d, "一天收益_统计"},
        {StatisticsID::TimerProp_2d, "两天收益_统计"},
        {StatisticsID::ShowAirdropBox, "出现空投包_统计"},
        {StatisticsID::BuyAirdropBoxByVedio, "视频购买空投包_统计"},
        {StatisticsID::BuyAirdropBoxByDiamond, "钻石购买空投包_统计"},
        {StatisticsID::ShowPlaneLevelUpTip, "出现免费升级界面_统计"},
        {StatisticsID::ClickPlaneLevelUp, "点击免费升级广告_统计"},
        {StatisticsID::ShowTryOutPlane, "出现满级试用提示_统计"},
        {StatisticsID::ClickTryOutPlane, "点击满级试用_统计"},
        {StatisticsID::SignIn, "点击签到_统计"},
        {StatisticsID::EnterLuckTable, "进入九宫格界面_统计"},
        {StatisticsID::LuckTableHighestTimes, "抽到最高奖励时的次数_统计"},
    };
    return names;
}

// This map also decides what can be sent: SendData(EventCode) refuses a code that has no row. The
// label itself is what the analytics service receives, so editing a text changes the reported
// event.
const std::map<EventCode, std::string_view>& StatisticsData::adEventNameDic() {
    static const std::map<EventCode, std::string_view> names = {
        {EventCode::Revive, "********复活_AD"},
        {EventCode::AirDropFree, "******空投箱_AD"},
        {EventCode::FastBuyFreeUp, "免费升级飞机_AD"},
        {EventCode::ShopBuyForVedio, "**商店买飞机_AD"},
        {EventCode::AddSpeedEaring, "金币双倍加速_AD"},
        {EventCode::OffLineDouble, "****离线收益_AD"},
        {EventCode::LoginSignIn, "****签到双倍_AD"},
        {EventCode::LucyWheel, "****幸运转盘_AD"},
        {EventCode::SuccessReceiveMore, "****结算三倍_AD"},
        {EventCode::FreeTryHightPlane, "****满级试用_AD"},
        {EventCode::UnLocakPlaneDouble, "****解锁双倍_AD"},
    };
    return names;
}

namespace {
// Joins both numbers with a comma and no blank: LuckTableHighestTimes with 7 gives "19,7".
std::string idAndValue(StatisticsID id, int value) {
    return std::to_string(static_cast<int>(id)) + "," + std::to_string(value);
}
}  // namespace

void StatisticsData::SendData(StatisticsID id) {
    Debugger::LogError("StatisticsID" + std::to_string(static_cast<int>(id)));
    AndroidUtil::Instance().SendStatisticsData(static_cast<int>(id));
}

// Unlike the form without a level, this one writes no log line of its own.
void StatisticsData::SendData(StatisticsID id, int level) {
    AndroidUtil::Instance().SendStatisticsData(idAndValue(id, level));
}

void StatisticsData::SendDataLuck(StatisticsID id, int times) {
    // Built once so that the log line and the native call carry the same text.
    const std::string param = idAndValue(id, times);
    Debugger::LogError("StatisticsID" + param);
    AndroidUtil::Instance().SendStatisticsDataLuck(param);
}

void StatisticsData::SendData(EventCode id) {
    const auto& names = adEventNameDic();
    auto it = names.find(id);
    // Checked before the component is looked up, so a code without a label is logged even when
    // nothing could have been reported.
    if (it == names.end()) {
        Debugger::LogError("SendData: no label for video result " + std::to_string(static_cast<int>(id)));
        return;
    }
    // published is used instead of Instance because sending must not create the component. Either
    // it or its link may be null, and the result is then dropped without a log line.
    StatisticsData* self = GameSession::current().published<StatisticsData>();
    if (self && self->sessionAnalytics) self->sessionAnalytics->StatisticsAdEvent(it->second, "");
}

}  // namespace vx
