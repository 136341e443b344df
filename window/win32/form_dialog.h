// The form dialog of Controls::askForm on Windows: a modal dialog built in memory, one
// label and one single-line edit box per field, OK and Cancel.
#pragma once

#include "context/controls.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// Shown on the calling thread, which waits until it is closed. `owner` may be null.
std::optional<std::vector<std::string>> showFormDialog(HWND owner, const std::string& title,
                                                       const std::vector<FormField>& fields);
