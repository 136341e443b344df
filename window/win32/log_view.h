// The log pane's window on Windows: a view of its own in place of a multi-line edit
// control, whose line wrapping takes seconds per megabyte under load. It holds its
// text (LogText), lays out only what is appended, and draws only the rows in sight,
// white on black in the font it is given (WM_SETFONT).
//
// For the user it is what the edit control was: a vertical scroll bar and the mouse
// wheel, selection with the mouse (click, drag, Shift+click, double-click a word) and
// the keys, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, typing, Backspace and Delete at the caret.
// WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT read and set its whole text, so other
// programs and screen readers read it as they read an edit control.
//
// Everything here belongs to the window's thread.
#pragma once

#include <windows.h>

#include <string_view>

inline constexpr wchar_t kLogViewClass[] = L"VelmoraLogView";

// Registers the window class (once; later calls do nothing).
void registerLogViewClass();

// Appends at the very end: the caret goes after the text and the end comes into
// sight; whatever the user had selected is deselected. Only the text changes at once;
// the scroll bar, the caret and the rows in sight follow with showLogViewChanges, so
// that many appends in a row cost the window one update.
void appendToLogView(HWND view, std::u16string_view text);
void showLogViewChanges(HWND view);
