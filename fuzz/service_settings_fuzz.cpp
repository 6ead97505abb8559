/*
 * Makes a fuzz target of checkServiceSettings through the shared macro.
 */
#include "checks/fuzz_checks.h"

VX_FUZZ_TARGET(checkServiceSettings)
