#pragma once
// Our small form layer. A control knows its name, kind, caption, parent and
// children, so that a caption walk (localization) can find it by name, and
// its bounds at 96 DPI, so that a window can lay itself out again when it
// moves to a monitor of another DPI. It is not a general toolkit: it does
// what Kestrum's windows need. Everything is UTF-16 inside.
#include <windows.h>

#include <string>
#include <vector>

enum class ControlKind { Form, TabControl, Page, GroupBox, Panel, Label, Button, Edit, ComboBox, ListBox, Other };

// Where a control stands in its parent's client area, in 96-DPI pixels.
struct Bounds96 {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

class Control {
 public:
  Control(std::string name, ControlKind kind, Control* parent);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  HWND Handle() const { return hwnd_; }
  const Bounds96& Bounds() const { return bounds_; }
  int Id() const { return id_; }

  std::wstring Caption() const;
  virtual void SetCaption(const std::wstring& caption);
  void SetEnabled(bool enabled);
  bool Enabled() const;
  void SetVisible(bool visible);
  // A caption that is the same in every language (a path, a version, an
  // address): the languages pass this control by.
  void KeepCaptionInEveryLanguage() { keepsCaption_ = true; }
  bool KeepsCaptionInEveryLanguage() const { return keepsCaption_; }

  // Creates this control as a child window of a system class (L"BUTTON",
  // WC_COMBOBOXW, ...) in its parent, scaled to the parent's DPI.
  void CreateSystemControl(const wchar_t* windowClass, DWORD style, Bounds96 bounds, int id = 0, DWORD exStyle = 0);
  // Moves this control and everything in it to its 96-DPI bounds scaled to
  // dpi, and gives the children font.
  void LayOut(UINT dpi, HFONT font);
  // New 96-DPI bounds, taken at the next LayOut.
  void SetBounds(Bounds96 bounds) { bounds_ = bounds; }

 protected:
  void AttachHandle(HWND hwnd);
  HWND DetachHandle();

 private:
  std::string name_;
  ControlKind kind_;
  Control* parent_;
  std::vector<Control*> children_;
  HWND hwnd_ = nullptr;
  Bounds96 bounds_;
  int id_ = 0;
  bool keepsCaption_ = false;
};

// The first control named name in root's tree (root included), or null.
Control* FindControl(Control& root, const std::string& name);

// Each control's window carries its name as this window property (a global
// atom), so that tools outside the process (automation, our end-to-end
// tests) can find a control by the name the language files use.
inline constexpr wchar_t kControlNameProperty[] = L"KestrumControlName";
