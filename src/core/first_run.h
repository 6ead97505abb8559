#pragma once
// Whether this run is the very first on the device: a property of the session. Start-up decides it from
// the save; the window manager reads it before offering the offline earnings.
namespace vx {

bool firstRunOfDevice();
void setFirstRunOfDevice(bool first);

}  // namespace vx
