#pragma once
// The one list of the interface's dialogs and tips: each identifier with its builder and the button the
// back key presses. Adding a dialog is its own file and one line here.
namespace vx {

class UIMgr;

void registerInterface(UIMgr& mgr);

}  // namespace vx
