// The window test's passes of each feature, in the order they run. They run after
// the core passes (start-up, controls, console, devices) and before the screenshot
// and the close; each one leaves the window as it found it (page 0 selected).
#pragma once

#include "tests/window_test/session.h"

#include <vector>

// One function a feature: append its passes in order.
using FeaturePasses = void (*)(std::vector<PassDef>& passes);

void devicesTrackingPasses(std::vector<PassDef>& passes);
