// A fixed row of a catalogue list, part of the window's description (the control
// table) and of the catalogues that fill it: cells beyond the list's columns are kept
// but neither shown nor read.
#pragma once

struct RowDef {
  const char* cells[5];
};
