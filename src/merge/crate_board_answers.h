#pragma once
// The board answers the air-box queue's questions (core/crate_board.h) from the merge managers.
namespace vx {

void connectCrateBoard();

}  // namespace vx
