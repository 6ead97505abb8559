#include "app/script.h"

#include <charconv>
#include <cmath>

#include "engine/text/number_text.h"

namespace vx {

namespace {

// The carriage return is dropped at the end only, which lets files with Windows line ends parse
// like others.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The next blank-separated word; `rest` keeps what follows.
std::string_view word(std::string_view& rest) {
    rest = trim(rest);
    size_t n = 0;
    while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
    // From "A  B" this returns "A" and leaves "B". When nothing is left the word is empty, which
    // is how callers notice a missing argument.
    std::string_view w = rest.substr(0, n);
    rest = trim(rest.substr(n));
    return w;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(std::string_view source, std::string* error) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = trim(source.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') {
            if (end == source.size()) break;
            continue;
        }
        auto fail = [&](const std::string& why) -> std::optional<std::vector<ScriptCommand>> {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + std::string(line);
            return std::nullopt;
        };
        ScriptCommand c;
        c.line = lineNo;
        c.text = std::string(line);
        std::string_view rest = line;
        const std::string_view verb = word(rest);
        using Op = ScriptCommand::Op;
        if (verb == "wait") {
            std::string_view s = word(rest);
            const double v = eng::parseDouble(s).value_or(-1);
            if (!(v >= 0)) return fail("wait needs a number of seconds");
            c.op = Op::Wait;
            c.seconds = v;
        } else if (verb == "tap" || verb == "press" || verb == "expect-active" || verb == "expect-inactive" ||
                   verb == "key" || verb == "screenshot") {
            c.op = verb == "tap"               ? Op::Tap
                   : verb == "press"           ? Op::Press
                   : verb == "key"             ? Op::Key
                   : verb == "screenshot"      ? Op::Screenshot
                   : verb == "expect-inactive" ? Op::ExpectInactive
                                               : Op::ExpectActive;
            c.a = std::string(word(rest));
            if (c.a.empty()) return fail(std::string(verb) + " needs an argument");
        } else if (verb == "release") {
            c.op = Op::Release;
        } else if (verb == "drag") {
            c.op = Op::Drag;
            c.a = std::string(word(rest));
            c.b = std::string(word(rest));
            if (c.a.empty() || c.b.empty()) return fail("drag needs two paths");
        } else if (verb == "expect-pref" || verb == "expect-text") {
            c.op = verb == "expect-pref" ? Op::ExpectPref : Op::ExpectText;
            c.a = std::string(word(rest));
            c.b = std::string(rest);
            if (c.a.empty()) return fail(std::string(verb) + " needs a key or path");
            // A value left out is far likelier a slip than a check for the empty text.
            if (c.op == Op::ExpectPref && c.b.empty()) return fail("expect-pref needs a key and a value");
        } else {
            return fail("unknown command");
        }
        if (!rest.empty() && c.op != Op::ExpectPref && c.op != Op::ExpectText)
            return fail("unexpected text after the command");
        out.push_back(std::move(c));
        if (end == source.size()) break;
    }
    return out;
}

}  // namespace vx
