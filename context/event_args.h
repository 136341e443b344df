// What a control event carries to its handler.
#pragma once

struct EventArgs {
  int x = 0;  // pointer position in the control's own coordinates, where the event has one
  int y = 0;
};
