#pragma once
// Scenario scripts: one command per line, "#" starts a comment line.
//   wait S | tap PATH | press PATH | release | drag PATH PATH | key NAME
//   expect-pref KEY VALUE | expect-active PATH | expect-text PATH TEXT | screenshot FILE
// VALUE and TEXT are the rest of the line (they may hold blanks).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct ScriptCommand {
    enum class Op {
        Wait,
        Tap,
        Press,
        Release,
        Drag,
        Key,
        ExpectPref,
        ExpectActive,
        ExpectInactive,
        ExpectText,
        Screenshot
    };
    Op op = Op::Wait;
    int line = 0;
    std::string text;  // the line as written
    double seconds = 0;
    std::string a, b;  // paths, key name, file, expected value
};

// All or nothing: the first bad line gives "line N: ..." in `error`.
std::optional<std::vector<ScriptCommand>> parseScript(std::string_view source, std::string* error);

}  // namespace vx
