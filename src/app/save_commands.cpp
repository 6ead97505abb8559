#include "app/save_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/save_keys.h"
#include "engine/input/input_event.h"

namespace vx {

namespace fs = std::filesystem;

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::optional<std::string> cannotWrite(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return std::string("it is a folder");
    if (const fs::path parent = p.parent_path(); !parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return "cannot make the folder " + parent.string() + ": " + ec.message();
    }
    const bool existed = fs::exists(p, ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return std::string(std::strerror(errno));
    std::fclose(f);
    if (!existed) fs::remove(p, ec);
    return std::nullopt;
}

std::optional<std::string> importProblem(const std::vector<eng::PrefEntry>& entries) {
    for (const eng::PrefEntry& e : entries) {
        const auto kind = savedKeyKind(e.key);
        if (!kind) return "the key \"" + e.key + "\" is not one the game keeps";
        if (*kind != e.kind)
            return "the key \"" + e.key + "\" is kept as " + std::string(eng::prefKindName(*kind)) +
                   ", not as " + std::string(eng::prefKindName(e.kind));
    }
    return std::nullopt;
}

namespace {

// The import, all or nothing: the save is replaced only by a file that is wholly a save of the game.
int importSave(const std::string& file, eng::PrefsStore& prefs) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxImportBytes) {
        std::fprintf(stderr,
                     "Refused: %s holds %ju bytes, more than a save of the game (at most %ju); the save was "
                     "left as it was\n",
                     file.c_str(), size, static_cast<uintmax_t>(kMaxImportBytes));
        return 2;
    }
    std::string text, err;
    if (!readWholeFile(file, text)) {
        std::fprintf(stderr, "Cannot read %s\n", file.c_str());
        return 1;
    }
    auto entries = eng::parseSaveText(text, &err);
    if (!entries) {
        std::fprintf(stderr, "%s: %s; the save was left as it was\n", file.c_str(), err.c_str());
        return 1;
    }
    if (entries->empty()) {
        // Replacing a save with nothing would wipe it: an empty file is far likelier a mistake.
        std::fprintf(stderr, "%s holds no keys; the save was left as it was\n", file.c_str());
        return 2;
    }
    if (auto problem = importProblem(*entries)) {
        std::fprintf(stderr, "Refused: %s: %s; the save was left as it was\n", file.c_str(),
                     problem->c_str());
        return 2;
    }
    if (!prefs.replaceAll(*entries)) {
        std::fprintf(stderr, "The save could not be replaced by %s; it was left as it was\n", file.c_str());
        return 1;
    }
    std::printf("Imported %zu keys from %s\n", entries->size(), file.c_str());
    return 0;
}

}  // namespace

int saveCommands(const AppOptions& o, eng::PrefsStore& prefs, bool& handled) {
    handled = false;
    if (!o.importSave.empty()) {
        if (const int code = importSave(o.importSave, prefs)) {
            handled = true;
            return code;
        }
        if (o.script.empty() && !o.seconds && !o.dumpPrefs && o.exportSave.empty()) {
            handled = true;
            return 0;
        }
    }
    if (o.dumpPrefs || !o.exportSave.empty()) {
        const std::string text = eng::formatSaveText(prefs.entries());
        if (o.dumpPrefs) std::fwrite(text.data(), 1, text.size(), stdout);
        if (!o.exportSave.empty()) {
            std::ofstream out(o.exportSave, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out) {
                std::fprintf(stderr, "Cannot write %s\n", o.exportSave.c_str());
                handled = true;
                return 1;
            }
        }
        handled = true;
        return 0;
    }
    return 0;
}

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string* error) {
    std::string text, err;
    if (!readWholeFile(path, text)) {
        *error = "Cannot read the script " + path;
        return std::nullopt;
    }
    auto parsed = parseScript(text, &err);
    if (!parsed) {
        *error = path + ": " + err;
        return std::nullopt;
    }
    for (const ScriptCommand& c : *parsed) {
        std::string why;
        if (c.op == ScriptCommand::Op::Key && !eng::keyFromName(c.a))
            why = "no key is named " + c.a;
        else if (c.op == ScriptCommand::Op::Screenshot)
            if (auto problem = cannotWrite(c.a))
                why = "the screenshot " + c.a + " cannot be written: " + *problem;
        if (!why.empty()) {
            *error = path + ": line " + std::to_string(c.line) + ": " + why + ": " + c.text;
            return std::nullopt;
        }
    }
    return parsed;
}

}  // namespace vx
