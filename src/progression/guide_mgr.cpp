#include "progression/guide_mgr.h"

#include <string>

#include "core/common.h"
#include "core/game_session.h"

namespace vx {

GuideMgr& GuideMgr::Instance() { return GameSession::current().manager<GuideMgr>(); }

namespace {

bool isSeparator(char c) { return c == ',' || c == ' '; }

// Pieces between "," and " ", empty ones dropped.
std::vector<std::string_view> splitFlags(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i])) ++i;
        size_t j = i;
        while (j < text.size() && !isSeparator(text[j])) ++j;
        // After trailing separators i and j both stand at the end of the text; this test keeps
        // that empty piece out.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

void GuideMgr::LoadingData() {
    // The default "1" makes a missing entry read as the first step without logging an error.
    const std::string text = GameSession::current().prefs().getString(Key_Corvane_GuideStatue, "1");
    auto step = Common::ParseInt32(text);
    if (step && *step >= static_cast<int>(GuideStep::One_FirstPlayGame) &&
        *step <= static_cast<int>(GuideStep::Finish)) {
        _guideState = static_cast<GuideStep>(*step);
    } else {
        Debugger::LogError(std::string(Key_Corvane_GuideStatue) + " holds \"" + text +
                           "\", not a tutorial step; starting at step 1");
        _guideState = GuideStep::One_FirstPlayGame;
    }
    readStageGuide();
}

void GuideMgr::readStageGuide() {
    eng::PrefsStore& prefs = GameSession::current().prefs();
    // A default that no save writes: getting it back while the key exists means the entry could
    // not be read as text, and getting it back without the key means there is no entry.
    static constexpr std::string_view kOtherKind = "\x01";
    const std::string text = prefs.getString(Key_Corvane_StageGuide, kOtherKind);
    if (text == kOtherKind && prefs.hasKey(Key_Corvane_StageGuide)) {
        // Stored under another kind (the store has logged it): nothing seen, and the entry is left alone.
        _stageGuideList = std::vector<int>(kStageGuideCount, 0);
        return;
    }
    // An absent entry, an empty text and a text of separators alone all end up with no pieces and
    // take the first-start path below.
    const auto pieces = splitFlags(text == kOtherKind ? std::string_view() : std::string_view(text));
    if (pieces.empty()) {
        // The first form is written without the trailing comma that every later save has.
        _stageGuideList = std::vector<int>(kStageGuideCount, 0);
        prefs.setString(Key_Corvane_StageGuide, "0,0,0,0,0,0,0");
        return;
    }
    std::vector<int> flags;
    bool bad = false;
    for (std::string_view piece : pieces) {
        auto v = Common::ParseInt32(piece);
        if (!v) bad = true;
        // A zero is pushed even for an unreadable piece, since a flag's position is its hint's
        // number: "1,x,1" becomes 1, 0, 1 and then four more zeros.
        flags.push_back(v ? *v : 0);
    }
    // A damaged or short list keeps every flag it has in its place; what is missing reads as not seen.
    if (flags.size() < static_cast<size_t>(kStageGuideCount)) {
        bad = true;
        flags.resize(kStageGuideCount, 0);
    }
    if (bad)
        Debugger::LogError(std::string(Key_Corvane_StageGuide) + " holds \"" + text +
                           "\"; unreadable or missing hints read as not seen");
    // The list now has at least kStageGuideCount entries, which the index checks in
    // ChangeStageGuide and IsFinishGuideStage rely on. A longer stored list keeps its extra
    // entries, and the next save writes them back.
    _stageGuideList = std::move(flags);
}

void GuideMgr::SetGuideState(GuideStep step) {
    _guideState = step;
    SaveGuideStatue();
}

void GuideMgr::SaveGuideStatue() {
    GameSession::current().prefs().setString(Key_Corvane_GuideStatue,
                                             std::to_string(static_cast<int>(_guideState)));
}

void GuideMgr::UpdateGuideEvent() { OnGuideEvent(_guideState); }

void GuideMgr::ChangeStageGuide(GuideStageType type) {
    if (!_stageGuideList) {
        Debugger::LogError("The list data is null or not instance!");
        return;
    }
    const int i = static_cast<int>(type);
    // Catches None (-1) as well as the level limits, whose numbers start at 7, just past the last
    // flag.
    if (i < 0 || i >= kStageGuideCount) {
        Debugger::LogError("ChangeStageGuide: hint " + std::to_string(i) + " has no flag");
        return;
    }
    (*_stageGuideList)[i] = 1;
    saveStageGuide();
}

bool GuideMgr::IsFinishGuideStage(GuideStageType type) const {
    const int i = static_cast<int>(type);
    if (!_stageGuideList || i < 0 || i >= kStageGuideCount) return false;
    // Only an exact 1 counts as seen; another stored number, such as 2, reads as not seen.
    return (*_stageGuideList)[i] == 1;
}

void GuideMgr::saveStageGuide() {
    if (!_stageGuideList) {
        Debugger::LogError("The list data is null or not instance!");
        return;
    }
    std::string out;
    // Each flag is followed by a comma, the last one too; splitFlags drops the empty piece after
    // it, so the text reads back with the same flags.
    for (int flag : *_stageGuideList) out += std::to_string(flag) + ",";
    GameSession::current().prefs().setString(Key_Corvane_StageGuide, out);
}

}  // namespace vx
