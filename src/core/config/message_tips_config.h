#pragma once
// The hint sentences, one of which the defeat dialog shows. A plain list: no lookup by key.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/abstract_config.h"

namespace eng {
class Random;
}

namespace vx {

struct MessageTipsInfo {
    std::string msg;

    static constexpr std::array<std::string_view, 1> kColumns = {"msg"};
    static MessageTipsInfo Parse(CellReader& row) { return MessageTipsInfo{row.Text(0)}; }
};

class MessageTipsConfig : public AbstractConfig<MessageTipsInfo> {
public:
    ConfigError reset(const TableData& data) override;

    // The first cell of every row, in order.
    const std::vector<std::string>& list() const { return _msgs; }
    // A sentence drawn uniformly; the empty text when the table is empty.
    std::string GetMsg(eng::Random& random) const;

    // At least one sentence and no empty one.
    ConfigError Validate() const;

private:
    std::vector<std::string> _msgs;
};

}  // namespace vx
