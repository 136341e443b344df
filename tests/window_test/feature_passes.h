// The window test's passes of each feature, in the order they run. They run after
// the core passes (start-up, controls, console, devices) and before the screenshot
// and the close; each one leaves the window as it found it (page 0 selected).
#pragma once

#include "tests/window_test/session.h"

#include <vector>

// One function a feature: append its passes in order.
using FeaturePasses = void (*)(std::vector<PassDef>& passes);

void logPanePasses(std::vector<PassDef>& passes);
// files_transfer_passes.cpp: the download group, the upload and the move.
void filesTransferPasses(std::vector<PassDef>& passes);
// tests/window_test/apps_list_passes.cpp: the installed application list.
void appsListPasses(std::vector<PassDef>& passes);
// The remote file browser and the system partition unlock.
void filesBrowserPasses(std::vector<PassDef>& passes);
void consolePasses(std::vector<PassDef>& passes);
void appsInstallPasses(std::vector<PassDef>& passes);
// devices_tracking_passes.cpp: a phone appears and leaves without a click.
void devicesTrackingPasses(std::vector<PassDef>& passes);
