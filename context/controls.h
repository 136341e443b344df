// The controls interface: the only way feature code reads and writes the window.
//
// Every operation may be called from any thread (the window's thread or a worker)
// and acts as one whole step: a text set or appended by one thread is never cut by
// another. All texts are code page 936. Two implementations: the Win32 window
// (win32_window.cpp) and the in-memory window of the tests (memory_window.h).
#pragma once

#include "context/control_ids.h"
#include "context/list_colouring.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class BoxButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel };

inline constexpr char kDefaultBoxTitle[] = "信息：";

// One labelled single-line text field of a form dialog.
struct FormField {
  std::string label;
  std::string initial;  // the text the field opens with
};

class Controls {
 public:
  virtual ~Controls() = default;

  // Caption or content: edit boxes, labels, buttons, the edit field of a combo box,
  // the dotted address of an IP address box.
  virtual std::string text(ControlId id) = 0;
  virtual void setText(ControlId id, const std::string& text) = 0;
  // Inserts the text whole at the very end, caret after it and scrolled into view,
  // whatever the user selected or typed before.
  virtual void appendText(ControlId id, const std::string& text) = 0;

  virtual bool isEnabled(ControlId id) = 0;
  virtual void setEnabled(ControlId id, bool enabled) = 0;
  virtual void setFocus(ControlId id) = 0;
  virtual bool isChecked(ControlId id) = 0;
  virtual void setChecked(ControlId id, bool checked) = 0;

  // Items of a combo box's list. setItems replaces all of them in one step.
  virtual std::vector<std::string> items(ControlId id) = 0;
  virtual void setItems(ControlId id, const std::vector<std::string>& items) = 0;
  virtual void addItem(ControlId id, const std::string& item) = 0;
  // The height of a combo box's selection field, in pixels.
  virtual void setSelectionFieldHeight(ControlId id, int pixels) = 0;

  // The chosen item of a combo box or the selected row of a list view; -1 for none.
  virtual int selectedIndex(ControlId id) = 0;
  virtual void setSelectedIndex(ControlId id, int index) = 0;

  // Rows of a list view.
  virtual int rowCount(ControlId id) = 0;
  virtual void clearRows(ControlId id) = 0;
  virtual int addRow(ControlId id, const std::vector<std::string>& cells) = 0;  // its index
  virtual std::string cell(ControlId id, int row, int column) = 0;
  virtual void setCell(ControlId id, int row, int column, const std::string& text) = 0;
  // Replaces every row of a list view with these, as clearRows and addRow for each
  // would, but quickly for thousands of rows. The list never shows a mix of the old
  // and the new rows; a large fill may let the window's other messages run between
  // parts of it. Returns when every row is in.
  virtual void setRows(ControlId id, const std::vector<std::vector<std::string>>& rows) = 0;
  // The list view's own background and text colours; the list repaints.
  virtual void setListColours(ControlId id, Colour background, Colour text) = 0;
  // Sends the custom-draw notifications of the list view to `answerer` until the
  // returned routing is destroyed (on any thread; the window must still exist, or
  // have been destroyed, not be in the middle of it). Notifications the answerer does
  // not answer go on to the window as before.
  virtual std::unique_ptr<DrawRouting> routeCustomDraw(ControlId id, CustomDrawAnswerer& answerer) = 0;

  // Parts of the status bar 状态条1; an index outside 0 to 3 is ignored.
  virtual std::string statusPart(int index) = 0;
  virtual void setStatusPart(int index, const std::string& text) = 0;

  // A message box modal to the application and without owner; the calling thread
  // waits until it is closed. Closing a box with Cancel available answers Cancel.
  virtual BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons) = 0;
  BoxAnswer inform(const std::string& text) { return messageBox(text, kDefaultBoxTitle, BoxButtons::Ok); }
  // The same, owned by the main window when shown on the window's thread (a worker's
  // box stays without owner: a window of another thread cannot own it safely).
  virtual BoxAnswer ownedMessageBox(const std::string& text, const std::string& title, BoxButtons buttons) = 0;

  // The open-file dialog: the chosen file's path, empty when cancelled. `filter` is
  // the Windows form: description "|" pattern pairs, for example "APK|*.apk".
  virtual std::string chooseOpenFile(const std::string& title, const std::string& filter) = 0;
  // The folder-choosing dialog: the chosen folder, empty when cancelled.
  virtual std::string chooseFolder(const std::string& title) = 0;
  // Shows the popup menu "存储菜单" at the pointer and returns the chosen item, or
  // StorageMenuItem::Count when none was chosen.
  virtual StorageMenuItem popupStorageMenu() = 0;
  // Enables or greys an item of "存储菜单" for the next time it opens; all start enabled.
  virtual void setMenuItemEnabled(StorageMenuItem item, bool enabled) = 0;
  // A small modal dialog titled `title`, owned by the main window: one labelled
  // single-line field per entry, OK and Cancel. The texts as typed, in the fields'
  // order; nothing when cancelled. The calling thread waits until it is closed.
  virtual std::optional<std::vector<std::string>> askForm(const std::string& title,
                                                          const std::vector<FormField>& fields) = 0;
};
