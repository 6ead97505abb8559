// The save as text: what the debug menu exports and imports, what bug reports carry, and what scenario
// scripts compare against. One entry a line, "key<TAB>kind<TAB>value".
#include <fmt/format.h>

#include <map>

#include "engine/store/pref_text.h"
#include "engine/store/prefs_store.h"

namespace eng {

namespace {

// Escapes just the characters that carry structure in the text form, so a raw tab or newline in
// the output can only be a separator. Other bytes pass through unchanged.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            // parseSaveText drops a raw CR at the end of a line, so a value ending in CR would
            // lose it if written as is.
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

// Undoes appendEscaped; nothing when a backslash is not followed by one of the four letters it writes.
std::optional<std::string> unescape(std::string_view text, std::string* why) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Without this check the ++i below would read past the end of the view.
        if (i + 1 == text.size()) {
            *why = "a backslash ends the field (write \\\\ for a backslash)";
            return std::nullopt;
        }
        // The letter is consumed together with its backslash, so two backslashes followed by n
        // give one backslash and an n, not a newline.
        switch (const char c = text[++i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                *why = fmt::format("unknown escape {:?} (only \\t, \\n, \\r and \\\\ are known)",
                                   std::string{'\\', c});
                return std::nullopt;
        }
    }
    return out;
}

// Reads one non-empty line into `e`; on failure says why, without the line number.
bool parseLine(std::string_view line, PrefEntry& e, std::string* why) {
    // The line is split while still escaped, so a tab inside a value, written as \t, cannot be
    // taken for a separator.
    std::string_view fields[3];
    size_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        // Counting goes on past the third field so the message can give the real number, while the
        // array stays within bounds.
        if (count < 3) fields[count] = field;
        ++count;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != 3) {
        *why = fmt::format("expected 3 fields separated by tabs (key, kind, value), found {}", count);
        return false;
    }
    auto key = unescape(fields[0], why);
    if (!key) {
        *why = "key: " + *why;
        return false;
    }
    // replaceAll refuses a whole list for one empty key; stopping here gives the user the line
    // number instead.
    if (key->empty()) {
        *why = "the key is empty";
        return false;
    }
    const auto kind = prefKindFromName(fields[1]);
    if (!kind) {
        *why = fmt::format("unknown kind {:?} (expected \"int\", \"float\" or \"string\")", fields[1]);
        return false;
    }
    auto value = unescape(fields[2], why);
    if (!value) {
        *why = "value: " + *why;
        return false;
    }
    // The parsed number is only a check: the entry keeps the text as it was written.
    if (*kind == PrefKind::Int && !parsePrefInt(*value)) {
        *why = fmt::format("{:?} is not a 32-bit decimal integer", *value);
        return false;
    }
    if (*kind == PrefKind::Float && !parsePrefFloat(*value)) {
        *why = fmt::format("{:?} is not a finite 32-bit float", *value);
        return false;
    }
    // Assigned only once every check has passed, so a refused line leaves the caller's entry
    // untouched.
    e = PrefEntry{std::move(*key), *kind, std::move(*value)};
    return true;
}

}  // namespace

// Keeps the order given and checks nothing: an entry with an empty key is written, but parseLine
// will refuse it. An empty value still gets both tabs, so its line has three fields.
std::string formatSaveText(const std::vector<PrefEntry>& entries) {
    std::string out;
    for (const PrefEntry& e : entries) {
        appendEscaped(out, e.key);
        out += '\t';
        out += prefKindName(e.kind);
        out += '\t';
        appendEscaped(out, e.value);
        out += '\n';
    }
    return out;
}

// Empty text is valid and gives an empty list, not nothing; passed to replaceAll, that list
// empties the store. `error` may be null.
std::optional<std::vector<PrefEntry>> parseSaveText(std::string_view text, std::string* error) {
    std::map<std::string, PrefEntry, std::less<>> byKey;
    size_t lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        // Counted before empty lines are skipped, so N matches the line shown in an editor.
        ++lineNo;
        const size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // After a final newline this equals the text's size and the loop ends.
        start = nl == std::string_view::npos ? text.size() : nl + 1;
        // A save passed through a Windows editor comes back with CRLF; a real CR in a value is always "\r".
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        PrefEntry e;
        std::string why;
        if (!parseLine(line, e, &why)) {
            if (error) *error = fmt::format("line {}: {}", lineNo, why);
            return std::nullopt;
        }
        // Copied first, because moving the entry into the map takes its own key along.
        std::string key = e.key;
        byKey.insert_or_assign(std::move(key), std::move(e));
    }
    std::vector<PrefEntry> out;
    out.reserve(byKey.size());
    for (auto& [k, e] : byKey) out.push_back(std::move(e));
    if (error) error->clear();
    return out;
}

}  // namespace eng
