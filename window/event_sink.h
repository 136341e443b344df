// What a window implementation tells the program: created, an event of a control,
// about to be destroyed. Called on the window's thread only.
#pragma once

#include "context/control_ids.h"
#include "context/event_args.h"
#include "window/control_table.h"

#include <string>
#include <vector>

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void windowCreated() = 0;
  virtual void controlEvent(ControlId id, Event event, const EventArgs& args) = 0;
  virtual void aboutToBeDestroyed() = 0;
  // Files were dropped onto the tab control 高级选择夹1 while its page `page` showed:
  // their full paths, in the order given.
  virtual void filesDropped(int page, const std::vector<std::string>& paths) = 0;
};
