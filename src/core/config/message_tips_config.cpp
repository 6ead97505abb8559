/*
 * Keeps the sentences in a flat list of their own, refilled at each reset, from which one is drawn
 * at random and which is checked for blank entries.
 */
#include "core/config/message_tips_config.h"

#include "engine/time/random.h"

namespace vx {

ConfigError MessageTipsConfig::reset(const TableData& data) {
    ConfigError e = AbstractConfig::reset(data);
    _msgs.clear();
    // Position i here matches row i of _list, so Validate can hand it to lineOf.
    for (const auto& r : _list) _msgs.push_back(r.msg);
    return e;
}

std::string MessageTipsConfig::GetMsg(eng::Random& random) const {
    if (_msgs.empty()) return {};
    return _msgs[static_cast<size_t>(random.range(0, static_cast<int>(_msgs.size())))];
}

ConfigError MessageTipsConfig::Validate() const {
    for (size_t i = 0; i < _msgs.size(); ++i)
        if (_msgs[i].find_first_not_of(" \t") == std::string::npos)
            return TableMessage(_path, lineOf(i), "the sentence is empty");
    if (_msgs.empty()) return _path + ": no hint sentence";
    return std::nullopt;
}

}  // namespace vx
