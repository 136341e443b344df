// A list view's cells as the screen shows them: the colour of a point near the right
// end of a cell (clear of its text when the text is short), read from the screen.
// The window must lie on top, on the display the test runs on.
#pragma once

#include <windows.h>

#include <optional>

// The screen's colour at the cell's right end, nothing when the cell has no rectangle.
std::optional<COLORREF> listCellPixel(HANDLE process, HWND list, int row, int column);
