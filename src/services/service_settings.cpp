#include "services/service_settings.h"

#include <algorithm>
#include <random>

namespace vx {

namespace {

struct Entry {
    std::string_view name;
    // A pointer to member, so the same row can read or write this setting in any ServiceSettings
    // object.
    std::string ServiceSettings::*field;
    std::string_view alphabet;  // generated values draw from it; empty: not generated
    size_t length;
};

constexpr std::string_view kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kUpperAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHex = "0123456789abcdef";
constexpr std::string_view kUpperHex = "0123456789ABCDEF";

const std::vector<Entry>& entries() {
    static const std::vector<Entry> e = {
        {"ad_sdk_key", &ServiceSettings::adSdkKey, kAlnum, 86},
        {"reward_unit_id", &ServiceSettings::rewardUnitID, kHex, 16},
        {"interstitial_unit_id", &ServiceSettings::interstitialUnitID, kHex, 16},
        {"banner_unit_id", &ServiceSettings::bannerUnitID, kHex, 16},
        {"mrec_unit_id", &ServiceSettings::mrecUnitID, kHex, 16},
        {"attribution_api_key", &ServiceSettings::attributionApiKey, kUpperAlnum, 32},
        {"install_tracking_dev_key", &ServiceSettings::installTrackingDevKey, kLetters, 21},
        {"install_tracking_app_id", &ServiceSettings::installTrackingAppId, kDigits, 10},
        {"event_analytics_app_key", &ServiceSettings::eventAnalyticsAppKey, kHex, 24},
        {"game_analytics_app_id", &ServiceSettings::gameAnalyticsAppId, kUpperHex, 32},
        {"game_analytics_channel", &ServiceSettings::gameAnalyticsChannel, {}, 0},
        {"native_receiver", &ServiceSettings::nativeReceiver, {}, 0},
        {"interstitial_min_seconds", &ServiceSettings::interstitialMinSeconds, {}, 0},
    };
    return e;
}

const Entry* entry(std::string_view name) {
    for (const Entry& e : entries())
        if (e.name == name) return &e;
    return nullptr;
}

// The length is compared first; then every character must occur in the alphabet, which makes the
// test case-sensitive.
bool shaped(std::string_view s, size_t length, std::string_view alphabet) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [&](char c) {
               return alphabet.find(c) != std::string_view::npos;
           });
}

// A carriage return is dropped at the end only, which lets files with Windows line ends parse the
// same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool isAdSdkKey(std::string_view s) { return shaped(s, 86, kAlnum); }
bool isAttributionApiKey(std::string_view s) { return shaped(s, 32, kUpperAlnum); }
bool isInstallTrackingDevKey(std::string_view s) { return shaped(s, 21, kLetters); }
bool isInstallTrackingAppId(std::string_view s) { return shaped(s, 10, kDigits); }
// Accepts both letter cases, although generated values use lower case only.
bool isEventAnalyticsAppKey(std::string_view s) { return shaped(s, 24, "0123456789abcdefABCDEF"); }
bool isGameAnalyticsAppId(std::string_view s) { return shaped(s, 32, kUpperHex); }

int ServiceSettings::interstitialGapSeconds() const {
    constexpr int kDefault = 60, kMax = 3600;
    const std::string& v = interstitialMinSeconds;
    if (v.empty() || v.size() > 4 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kDefault;
    const int n = std::stoi(v);
    return n <= kMax ? n : kDefault;
}

bool ServiceSettings::set(std::string_view name, std::string_view value) {
    const Entry* e = entry(name);
    if (!e) return false;
    this->*(e->field) = std::string(value);
    return true;
}

// An empty string means the setting exists but has no value; nullopt means there is no such name.
std::optional<std::string> ServiceSettings::get(std::string_view name) const {
    const Entry* e = entry(name);
    if (!e) return std::nullopt;
    return this->*(e->field);
}

// The views point at string literals in the table, so they stay valid after the call.
std::vector<std::string_view> ServiceSettings::names() {
    std::vector<std::string_view> out;
    for (const Entry& e : entries()) out.push_back(e.name);
    return out;
}

// Later lines win when a name is repeated. "name =" stores an empty value, replacing even a
// default.
void ServiceSettings::parse(std::string_view text, std::vector<std::string>* problems) {
    int lineNo = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        // Without a further line break nl is npos, and substr then takes the whole rest, so a last
        // line without an end is still read.
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so reported numbers match what an
        // editor shows.
        ++lineNo;
        // A "#" starts a comment only at the front of a line; after a value it is part of that
        // value.
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (problems)
                problems->push_back("line " + std::to_string(lineNo) + ": no \"=\" in \"" +
                                    std::string(line) + "\"");
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        // set stands first in the condition so that the value is stored even when the caller
        // passes no problem list.
        if (!set(name, trim(line.substr(eq + 1))) && problems)
            problems->push_back("line " + std::to_string(lineNo) + ": unknown setting \"" +
                                std::string(name) + "\"");
    }
}

std::string ServiceSettings::toText() const {
    std::string out =
        "# Keys and unit identifiers of the outside services (ad network, attribution, install tracking,\n"
        "# event and game analytics). This build talks to local stand-ins only; they check each key's "
        "shape.\n";
    // An empty value is written as "name = ", which parse reads back as empty.
    for (const Entry& e : entries()) out += std::string(e.name) + " = " + this->*(e.field) + "\n";
    return out;
}

// The same seed gives the same values, since the generator's sequence is fixed by the C++ standard
// and no library distribution is involved.
ServiceSettings ServiceSettings::generated(uint64_t seed) {
    ServiceSettings s;
    std::mt19937_64 rng(seed);
    for (const Entry& e : entries()) {
        // Such rows use up no random numbers, so they do not shift the values of later ones.
        if (e.alphabet.empty()) continue;
        std::string v;
        // The remainder picks the character: a draw of 130 with the 62 characters of kAlnum gives
        // index 6, "G".
        for (size_t i = 0; i < e.length; ++i) v += e.alphabet[rng() % e.alphabet.size()];
        s.*(e.field) = v;
    }
    return s;
}

}  // namespace vx
