// The small text forms: scenario scripts, services.cfg, the command line, integer lists, the short number
// text and the save's date-times.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "checks/fuzz_checks.h"
#include "core/common.h"
#include "engine/time/wall_clock.h"
#include "services/service_settings.h"

namespace vx::fuzz {

namespace {

// Wait carries its number in seconds and Release lifts the pointer where it last was, so neither
// fills a; the runner reads a for every other op.
bool needsArgument(ScriptCommand::Op op) {
    using Op = ScriptCommand::Op;
    return op != Op::Wait && op != Op::Release;
}

bool sameCommand(const ScriptCommand& x, const ScriptCommand& y) {
    return x.op == y.op && x.text == y.text && x.a == y.a && x.b == y.b &&
           (x.seconds == y.seconds || (std::isnan(x.seconds) && std::isnan(y.seconds)));
}

}  // namespace

// An empty result means the text passed; anything else names the broken rule. A refused script
// passes too, provided its error starts with "line ".
std::string checkScript(std::string_view text) {
    std::string error;
    const auto cmds = parseScript(text, &error);
    if (!cmds) return error.rfind("line ", 0) == 0 ? "" : "a refusal that names no line: " + error;
    int last = 0;
    std::string lines;
    for (const ScriptCommand& c : *cmds) {
        // Since last starts at 0, line numbers must begin at 1 or more, and two commands sharing a
        // line fail as well.
        if (c.line <= last) return "command lines do not rise";
        last = c.line;
        if (c.text.empty() || c.text.find('\n') != std::string::npos) return "a command is not one line";
        // The runner waits until elapsed time reaches the target, so an infinite wait would hold
        // the script until the run itself stopped.
        if (c.op == ScriptCommand::Op::Wait && !(std::isfinite(c.seconds) && c.seconds >= 0))
            return "a wait that never ends or goes back";
        if (needsArgument(c.op) && c.a.empty()) return "a command without its argument";
        if (c.op == ScriptCommand::Op::Drag && c.b.empty()) return "a drag without its target";
        // The newline check above guarantees that each command adds exactly one line here, so both
        // lists can be compared index by index.
        lines += c.text + "\n";
    }
    // The lines as the parser kept them make the same script.
    const auto again = parseScript(lines, &error);
    // Sizes are compared first because the loop below indexes both lists by the first one's
    // length.
    if (!again || again->size() != cmds->size()) return "the kept lines do not make the same script";
    for (size_t i = 0; i < cmds->size(); ++i)
        if (!sameCommand((*cmds)[i], (*again)[i])) return "a kept line reads as another command";
    return "";
}

std::string checkServiceSettings(std::string_view text) {
    ServiceSettings s;
    std::vector<std::string> problems;
    s.parse(text, &problems);
    for (const std::string& p : problems)
        if (p.rfind("line ", 0) != 0) return "a problem that names no line: " + p;
    // What the game writes back reads as the same settings, with no complaint.
    ServiceSettings again;
    // A separate list keeps complaints about the raw input from counting against the rewritten
    // text.
    std::vector<std::string> none;
    again.parse(s.toText(), &none);
    if (!none.empty()) return "the written settings do not read: " + none.front();
    for (std::string_view name : ServiceSettings::names())
        if (s.get(name) != again.get(name)) return "setting " + std::string(name) + " changed on rereading";
    return "";
}

std::string checkOptions(std::string_view text) {
    std::vector<std::string> args;
    size_t start = 0;
    // Each line becomes one argument, blank ones included: "a\n\nb" gives "a", "" and "b", while a
    // final newline adds nothing.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        args.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    std::string error;
    const auto o = parseOptions(args, &error);
    if (!o) return error.empty() ? "a refusal without a message" : "";
    // Negating the accepted range makes NaN fail too, which testing for too small or too large
    // would let through.
    if (o->seconds && !(*o->seconds >= 0 && *o->seconds <= kMaxRunSeconds))
        return "--seconds outside 0..a year";
    if (o->adsFailLoads < 0 || o->adsFailLoads > 1000000) return "--ads-fail-loads outside its range";
    // The index is checked only when its switch was given.
    if (o->dev.isOpenLevelTest && (o->dev.index < 1 || o->dev.index > 100000))
        return "--test-level outside its range";
    if (o->dev.isOpenTestPlane && (o->dev.planeIndex < 1 || o->dev.planeIndex > 40))
        return "--test-plane outside 1..40";
    if (o->autoplayReport && !o->autoplay) return "--autoplay-report without --autoplay";
    for (const std::string& s : o->serviceSettings)
        if (s.find('=') == std::string::npos) return "a service setting without =";
    return "";
}

std::string checkParseComma(std::string_view text) {
    const auto lenient = Common::ParseCommaString(text);
    const auto strict = Common::ParseCommaStringStrict(text);
    // The strict parser may refuse what the lenient one reads, but may not accept it with other
    // numbers.
    if (strict && *strict != lenient) return "the strict list differs from the lenient one";
    if (lenient.size() > text.size()) return "more numbers than characters";
    // Every number of the list, written back with commas, reads as the same list.
    std::string written;
    // Every number gets a comma, so 1 and 2 become "1,2," and the strict parser has to take a
    // trailing comma.
    for (int32_t v : lenient) written += std::to_string(v) + ",";
    const auto again = Common::ParseCommaStringStrict(written);
    if (!again || *again != lenient) return "the written list does not read back";
    return "";
}

std::string checkConvertInt(std::string_view text) {
    int64_t n = 0;
    // Up to eight raw bytes become the number and missing ones stay zero, so "1" (byte 0x31) gives
    // 49 on a little-endian machine.
    std::memcpy(&n, text.data(), text.size() < sizeof n ? text.size() : sizeof n);
    const std::string shown = Common::ConvertIntToString(n);
    if (shown.empty() || shown.size() > 16) return "the short text is empty or long";
    if (n >= 0 && (shown[0] < '0' || shown[0] > '9')) return "the short text of a count starts with no digit";
    // The text form of the input as a number too (players' saves hold decimal texts).
    if (const auto parsed = Common::ParseInt32(text)) {
        // Signs and leading zeros are excused because "+5" and "007" print as 5 and 7. Other
        // accepted texts must print back exactly, so " 5" read as 5 would fail.
        if (std::to_string(*parsed) != text && text[0] != '+' && text[0] != '0' && text.substr(0, 2) != "-0")
            return "a plain decimal read as another number";
        (void)Common::ConvertIntToString(*parsed);
    }
    return "";
}

std::string checkDateTime(std::string_view text) {
    const auto t = eng::parseDateTime(text);
    if (!t) return "";
    // A time that reads is a real instant, and the game writes it back as it stood.
    if (!std::isfinite(*t)) return "a date-time that reads as no instant";
    // Comparing texts catches dates that roll over: 30 February read as 2 March would write back
    // differently.
    if (eng::formatDateTime(*t) != text) return "a date-time that writes back as another text";
    return "";
}

}  // namespace vx::fuzz
