// The save's text form and what the game does with an imported save: parse it (all or nothing), export
// it, import it, and start the game on it. A damaged save is read value by value: what does not read, or
// lies outside what the game keeps there, gives that value's default; the game never faults on it.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/scene_manager.h"
#include "checks/fuzz_checks.h"
#include "core/config/game_tables.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/timer_mgr.h"
#include "game/launch.h"
#include "game/service_connection.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/sound_manager.h"
#include "progression/air_box_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/sign_in_mgr.h"
#include "progression/task_mgr.h"
#include "progression/turn_table_mgr.h"
#include "services/advertise_mgr.h"

namespace vx::fuzz {

std::string checkSaveText(std::string_view text) {
    std::string error;
    const auto entries = eng::parseSaveText(text, &error);
    if (!entries) return error.rfind("line ", 0) == 0 ? "" : "a refusal that names no line: " + error;
    const std::string formatted = eng::formatSaveText(*entries);
    const auto again = eng::parseSaveText(formatted, &error);
    if (!again || *again != *entries || eng::formatSaveText(*again) != formatted)
        return "the written save does not read back the same";

    // The import takes the save as it stands, and every value reads in its kind without a complaint.
    bool complained = false;
    eng::MemoryPrefs store([&](eng::LogLevel, std::string_view) { complained = true; });
    if (!store.replaceAll(*entries)) return "the store refused a save that parsed";
    if (store.entries() != *entries) return "the store changed the imported save";
    if (store.durableEntries() != *entries) return "the import was not saved whole";
    for (const eng::PrefEntry& e : *entries) {
        switch (e.kind) {
            case eng::PrefKind::Int:
                store.getInt(e.key);
                break;
            case eng::PrefKind::Float:
                store.getFloat(e.key);
                break;
            case eng::PrefKind::String:
                store.getString(e.key);
                break;
        }
    }
    if (complained) return "an imported value does not read in its kind";
    // The export of the imported save imports again to the same keys.
    const auto exported = eng::parseSaveText(eng::formatSaveText(store.entries()), &error);
    if (!exported || *exported != *entries) return "the export does not import to the same save";
    return "";
}

namespace {

// What the start-up makes of a save, as the game then shows and uses it.
struct Loaded {
    int64_t gold = 0, jewel = 0, keys = 0;
    int curPlane = 0, maxUnlock = 0;
    std::vector<int> payNum;
    std::vector<int> board;
    int vacancies = 0;
    int curLevel = 0;
    int signInDay = 0;
    bool signInTaken = false;
    int guide = 0;
    std::vector<int> stageGuide;
    std::vector<int> taskDegrees;
    std::vector<std::vector<bool>> taskClaims;
    std::vector<AirBoxInfo> crates;
    int spins = 0;
    float speedUp = 0, fiveFold = 0;
    int offlineSeconds = 0;
    std::vector<float> timersLeft;
    float musicVolume = 0, effectVolume = 0;
};

// The name of the first value two starts saw differently; empty when they agree.
std::string firstDifference(const Loaded& a, const Loaded& b) {
#define VX_SAME(field) \
    if (!(a.field == b.field)) return #field
    VX_SAME(gold);
    VX_SAME(jewel);
    VX_SAME(keys);
    VX_SAME(curPlane);
    VX_SAME(maxUnlock);
    VX_SAME(payNum);
    VX_SAME(board);
    VX_SAME(vacancies);
    VX_SAME(curLevel);
    VX_SAME(signInDay);
    VX_SAME(signInTaken);
    VX_SAME(guide);
    VX_SAME(stageGuide);
    VX_SAME(taskDegrees);
    VX_SAME(taskClaims);
    VX_SAME(crates);
    VX_SAME(spins);
    VX_SAME(speedUp);
    VX_SAME(fiveFold);
    VX_SAME(offlineSeconds);
    VX_SAME(timersLeft);
    VX_SAME(musicVolume);
    VX_SAME(effectVolume);
#undef VX_SAME
    return "";
}

const GameTables& shippedTables() {
    static const GameTables t = [] {
        GameTables g;
        if (auto e = loadGameTables(VX_FUZZ_DATA_DIR, g)) std::abort();
        return g;
    }();
    return t;
}

std::unique_ptr<GameSession> sessionOn(const std::vector<eng::PrefEntry>& save) {
    auto s = std::make_unique<GameSession>(
        std::make_unique<eng::MemoryPrefs>(save,
                                           [](eng::LogLevel, std::string_view m) { Debugger::LogError(m); }),
        std::make_unique<eng::ManualClock>(static_cast<double>(eng::civilFromFields(2026, 12, 22, 12, 0, 0))),
        1);
    s->isDebug = false;
    s->logOutput = nullptr;
    s->noticeOutput = nullptr;
    // Loading reads only the catalogue and the task table; the rest stay empty, which keeps a run short.
    auto tables = std::make_unique<GameTables>();
    tables->planes = shippedTables().planes;
    tables->tasks = shippedTables().tasks;
    s->setTables(std::move(tables));
    return s;
}

// The start-up's loading steps in their order, then the values read when first used.
Loaded startOn(GameSession& s) {
    connectSubsystems();
    {
        auto tx = s.prefs().batch();
        if (s.prefs().getInt(Launch::Key_Corvane_FirstEnterGame, 0) == 0)
            s.prefs().setInt(Launch::Key_Corvane_FirstEnterGame, 1);
        CurrencyMgr::Instance().LoadingData(1000000, false);
        PlaneMergeMgr::Instance().LoadingData(1, false);
        MergeMgr::Instance().LoadingData(false);
        SceneManager::Instance().LoadingData(1, false);
        TimerMgr::Instance().LoadTimersData();
        SignInMgr::Instance().InitData();
        TaskMgr::Instance().LoadTaskData();
        GuideMgr::Instance().LoadingData();
    }
    Loaded l;
    CurrencyMgr& c = CurrencyMgr::Instance();
    l.gold = c.GetGold();
    l.jewel = c.GetJewel();
    l.keys = c.GetBoxKey();
    PlaneMergeMgr& p = PlaneMergeMgr::Instance();
    l.curPlane = p.GetCurPlaneLevel();
    l.maxUnlock = p.GetMaxUnlockLevel();
    l.payNum = p.payNumList();
    MergeMgr& m = MergeMgr::Instance();
    l.board = m.GetPlaneList();
    l.vacancies = m.GetCurVacancyNumber();
    l.curLevel = SceneManager::Instance().CurLevel();
    l.signInDay = SignInMgr::Instance().days();
    l.signInTaken = SignInMgr::Instance().GetState();
    l.guide = static_cast<int>(GuideMgr::Instance().GetGuideSate());
    l.stageGuide = GuideMgr::Instance().stageGuideList().value_or(std::vector<int>{});
    l.taskDegrees = TaskMgr::Instance().DayTaskDegreeList();
    l.taskClaims = TaskMgr::Instance().dayTaskStatueList();
    // Groups past the last task are kept as read, but no task shows them (an empty one is written as
    // nothing and so reads as no group the next time).
    const size_t taskCount = static_cast<size_t>(TaskMgr::Instance().GetTaskNumber());
    if (l.taskClaims.size() > taskCount) l.taskClaims.resize(taskCount);
    const auto& crates = AirBoxMgr::Instance().airBoxList();
    l.crates.assign(crates.begin(), crates.end());
    l.spins = TurnTableMgr::Instance().GetTurnTimes();
    EarningMgr& e = EarningMgr::Instance();
    e.LoadBoosts();
    l.speedUp = e.addSpeedTime;
    l.fiveFold = e.earningTime;
    l.offlineSeconds = e.ComputeOffLineEarning().secondsNum;
    for (const char* name : {"airDropBoxStr", "turnTableStr", "freeLevelUp", "shopFreeBuy"})
        l.timersLeft.push_back(TimerMgr::Instance().GetCurTimerSeconds(name));
    l.musicVolume = SoundManager::Instance().GetMusicVolume();
    l.effectVolume = SoundManager::Instance().GetEffectVolume();
    AdvertiseMgr::Instance();
    return l;
}

std::string outOfRange(const Loaded& l) {
    constexpr int kTop = PlaneMergeConfig::kLevelCount;
    if (l.gold < 0 || l.jewel < 0 || l.keys < 0 || l.keys > 3) return "a currency outside its range";
    if (l.curPlane < 1 || l.curPlane > kTop || l.maxUnlock < 1 || l.maxUnlock > kTop)
        return "a plane level outside 1..40";
    if (l.payNum.size() < static_cast<size_t>(kTop)) return "purchase counts for fewer than 40 levels";
    for (int n : l.payNum)
        if (n < 0) return "a negative purchase count";
    if (l.vacancies < 1 || l.vacancies > 12) return "open slots outside 1..12";
    if (l.board.size() < static_cast<size_t>(l.vacancies)) return "a board shorter than its open slots";
    for (int v : l.board)
        if (v < -kTop || v > kTop) return "a slot that holds no plane level";
    if (l.curLevel < 1) return "a stage below 1";
    if (l.signInDay < 1 || l.signInDay > 7) return "a sign-in day outside 1..7";
    if (l.guide < 1 || l.guide > 5) return "a tutorial step outside 1..5";
    if (l.stageGuide.size() < 7) return "fewer than seven hint flags";
    const size_t tasks = static_cast<size_t>(TaskMgr::Instance().GetTaskNumber());
    if (l.taskDegrees.size() < tasks || l.taskClaims.size() < tasks)
        return "task lists shorter than the task table";
    for (int d : l.taskDegrees)
        if (d < 0) return "a negative task counter";
    for (const AirBoxInfo& b : l.crates)
        if (b.boxID < 1 || b.boxID > kTop || b.boxType < AirBoxType::None ||
            b.boxType > AirBoxType::VedioBuyBox)
            return "a queued crate that holds no plane";
    if (l.spins < 0) return "negative wheel spins";
    if (!(l.speedUp >= -1 && l.speedUp <= EarningMgr::kMaxAddSpeedTime) || !(l.fiveFold >= -1))
        return "a boost time outside its range";
    if (l.offlineSeconds < 0 || l.offlineSeconds > EarningMgr::kOffLineMaxSeconds)
        return "time away outside a day";
    for (float t : l.timersLeft)
        if (!(t >= 0) || !std::isfinite(t)) return "a countdown with a negative or endless time";
    if (!(l.musicVolume >= 0 && l.musicVolume <= 1 && l.effectVolume >= 0 && l.effectVolume <= 1))
        return "a volume outside 0..1";
    return "";
}

}  // namespace

namespace {

std::string startTwice(std::string_view text, bool secondStart) {
    std::string error;
    const auto entries = eng::parseSaveText(text, &error);
    if (!entries || entries->empty()) return "";  // the import refuses it and the save stays as it was

    auto first = sessionOn({});
    if (!first->prefs().replaceAll(*entries)) return "the store refused a save that parsed";
    const Loaded a = startOn(*first);
    if (auto p = outOfRange(a); !p.empty()) return p;
    if (!secondStart) return "";

    // What the start-up mended is saved: the next start on that save finds the same game.
    const auto saved = dynamic_cast<eng::MemoryPrefs&>(first->prefs()).durableEntries();
    first.reset();
    auto second = sessionOn(saved);
    const Loaded b = startOn(*second);
    if (auto field = firstDifference(a, b); !field.empty())
        return "a second start on the mended save found another game (" + field + ")";
    return "";
}

}  // namespace

std::string checkSaveLoad(std::string_view text) { return startTwice(text, true); }

std::string checkSaveLoadSampled(std::string_view text) {
    // A second start doubles the cost of a run: one input in four, picked by its bytes, has it.
    size_t h = 0;
    for (char ch : text) h = h * 31 + static_cast<unsigned char>(ch);
    return startTwice(text, h % 4 == 0);
}

}  // namespace vx::fuzz
