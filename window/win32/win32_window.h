// The program's real window on Windows: every control of the control table as a
// standard Windows control, implementing the controls interface.
//
// create() and runMessageLoop() belong to one thread, the window's thread. The
// controls operations may be called from any thread: on another thread they are
// carried out on the window's thread as one step (the caller waits), except message
// boxes and file dialogs, which are shown on the calling thread. After the window has
// been destroyed they do nothing and read back empty values.
//
// Text appended to the log pane 编辑框_输出 is queued instead, and the caller goes on
// at once: the window's thread puts it in, whole and in order, in turns of about 20 ms,
// answering its other messages in between. Reading the pane through text() takes
// everything queued first; setText() drops it, as it replaces the whole text.
#pragma once

#include "context/controls.h"
#include "window/event_sink.h"

#include <memory>
#include <string>
#include <vector>

class Win32Window : public Controls {
 public:
  Win32Window();
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window and its controls, tells the sink windowCreated() and shows the
  // window. The sink hears every event until the window is destroyed. False when the
  // window could not be created.
  bool create(EventSink& sink);
  // Dispatches the thread's messages until the window has been closed.
  void runMessageLoop();

  std::string text(ControlId id) override;
  void setText(ControlId id, const std::string& text) override;
  void appendText(ControlId id, const std::string& text) override;
  bool isEnabled(ControlId id) override;
  void setEnabled(ControlId id, bool enabled) override;
  void setFocus(ControlId id) override;
  bool isChecked(ControlId id) override;
  void setChecked(ControlId id, bool checked) override;
  std::vector<std::string> items(ControlId id) override;
  void setItems(ControlId id, const std::vector<std::string>& items) override;
  void addItem(ControlId id, const std::string& item) override;
  void setSelectionFieldHeight(ControlId id, int pixels) override;
  int selectedIndex(ControlId id) override;
  void setSelectedIndex(ControlId id, int index) override;
  int rowCount(ControlId id) override;
  void clearRows(ControlId id) override;
  int addRow(ControlId id, const std::vector<std::string>& cells) override;
  void setRows(ControlId id, const std::vector<std::vector<std::string>>& rows) override;
  std::string cell(ControlId id, int row, int column) override;
  void setCell(ControlId id, int row, int column, const std::string& text) override;
  void setListColours(ControlId id, Colour background, Colour text) override;
  std::unique_ptr<DrawRouting> routeCustomDraw(ControlId id, CustomDrawAnswerer& answerer) override;
  std::string statusPart(int index) override;
  void setStatusPart(int index, const std::string& text) override;
  BoxAnswer messageBox(const std::string& text, const std::string& title, BoxButtons buttons) override;
  BoxAnswer ownedMessageBox(const std::string& text, const std::string& title, BoxButtons buttons) override;
  std::string chooseOpenFile(const std::string& title, const std::string& filter,
                             const std::string& initialFolder) override;
  std::string chooseFolder(const std::string& title) override;
  StorageMenuItem popupStorageMenu() override;
  void setMenuItemEnabled(StorageMenuItem item, bool enabled) override;
  std::optional<std::vector<std::string>> askForm(const std::string& title,
                                                  const std::vector<FormField>& fields) override;

  struct Impl;

 private:
  void setVirtualRows(ControlId id, const std::vector<std::vector<std::string>>& rows);

  std::unique_ptr<Impl> impl_;
};
