// Routing a list view's custom-draw notifications, which the list sends to its parent
// window, to a CustomDrawAnswerer: the parent's procedure is replaced, and what the
// answerer does not answer goes on to the parent's previous procedure.
#pragma once

#include "context/list_colouring.h"

#include <windows.h>

// Installs the routing; window's thread of `parent`.
void routeListCustomDraw(HWND parent, HWND list, CustomDrawAnswerer& answerer);

// Removes it again; nothing when it is not installed (or the parent is gone). Window's
// thread of `parent`.
void unrouteListCustomDraw(HWND parent, HWND list);
