#include "window/win32/form_dialog.h"

#include "window/win32/wide_text.h"

#include <cstdint>

namespace {

// Dialog units: each field is a label line above its edit box.
constexpr short kWidth = 220;
constexpr short kMargin = 7;
constexpr short kLabelHeight = 9;
constexpr short kEditHeight = 14;
constexpr short kFieldHeight = kLabelHeight + 2 + kEditHeight + 6;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr WORD kFirstEditId = 100;
constexpr WORD kButtonClass = 0x0080, kEditClass = 0x0081, kStaticClass = 0x0082;

// A DLGTEMPLATE and its items, written into WORDs as DialogBoxIndirectParamW reads them.
class TemplateWriter {
 public:
  void word(WORD value) { words_.push_back(value); }
  void dword(DWORD value) {
    word(LOWORD(value));
    word(HIWORD(value));
  }
  void text(const std::wstring& value) {
    for (wchar_t c : value) word(static_cast<WORD>(c));
    word(0);
  }
  void alignToDword() {
    if (words_.size() % 2 != 0) word(0);
  }
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD windowClass, const std::wstring& caption) {
    alignToDword();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);  // extended style
    for (short value : {x, y, cx, cy}) word(static_cast<WORD>(value));
    word(id);
    word(0xFFFF);
    word(windowClass);
    text(caption);
    word(0);  // no creation data
  }
  const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

struct FormState {
  std::size_t fieldCount;
  std::vector<std::string> texts;
};

std::wstring editText(HWND dialog, int id) {
  HWND edit = GetDlgItem(dialog, id);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  return text;
}

INT_PTR CALLBACK formProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return TRUE;  // the first edit box takes the focus
  }
  if (message != WM_COMMAND) return FALSE;
  auto* state = reinterpret_cast<FormState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const WORD id = LOWORD(wParam);
  if (id == IDOK) {
    for (std::size_t i = 0; i < state->fieldCount; ++i)
      state->texts.push_back(fromWide(editText(dialog, kFirstEditId + static_cast<int>(i))));
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::optional<std::vector<std::string>> showFormDialog(HWND owner, const std::string& title,
                                                       const std::vector<FormField>& fields) {
  const auto count = static_cast<short>(fields.size());
  const short buttonsTop = static_cast<short>(kMargin + count * kFieldHeight);
  TemplateWriter form;
  form.dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  form.dword(0);
  form.word(static_cast<WORD>(2 * count + 2));
  for (short value : {short{0}, short{0}, kWidth, static_cast<short>(buttonsTop + kButtonHeight + kMargin)})
    form.word(static_cast<WORD>(value));
  form.word(0);  // no menu
  form.word(0);  // the standard dialog class
  form.text(toWide(title));
  form.word(9);
  form.text(L"SimSun");
  const short innerWidth = kWidth - 2 * kMargin;
  for (short i = 0; i < count; ++i) {
    const short top = static_cast<short>(kMargin + i * kFieldHeight);
    form.item(SS_LEFT, kMargin, top, innerWidth, kLabelHeight, static_cast<WORD>(-1), kStaticClass,
              toWide(fields[i].label));
    form.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kMargin, static_cast<short>(top + kLabelHeight + 2), innerWidth,
              kEditHeight, static_cast<WORD>(kFirstEditId + i), kEditClass, toWide(fields[i].initial));
  }
  const short okLeft = static_cast<short>(kWidth - kMargin - 2 * kButtonWidth - 4);
  form.item(BS_DEFPUSHBUTTON | WS_TABSTOP, okLeft, buttonsTop, kButtonWidth, kButtonHeight, IDOK, kButtonClass,
            L"确定");
  form.item(BS_PUSHBUTTON | WS_TABSTOP, static_cast<short>(okLeft + kButtonWidth + 4), buttonsTop, kButtonWidth,
            kButtonHeight, IDCANCEL, kButtonClass, L"取消");

  FormState state{fields.size(), {}};
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), form.data(), owner, formProc,
                                                 reinterpret_cast<LPARAM>(&state));
  if (result != IDOK) return std::nullopt;
  return state.texts;
}
