#pragma once
// Our small form layer. A control knows its name, kind, caption, parent and
// children, so that a caption walk (localization) can find it by name. It is
// not a general toolkit: it does what Kestrum's windows need.
#include <windows.h>

#include <string>
#include <vector>

enum class TControlKind { Form, Label, Button, ComboBox, Other };

class TControl {
 public:
  TControl(std::string name, TControlKind kind, TControl* parent);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return name_; }
  TControlKind Kind() const { return kind_; }
  TControl* Parent() const { return parent_; }
  const std::vector<TControl*>& Children() const { return children_; }
  HWND Handle() const { return hwnd_; }

  std::string Caption() const;
  virtual void SetCaption(const std::string& caption);

  // Creates a child control of a system window class ("BUTTON", "COMBOBOX").
  void CreateSystemControl(const char* windowClass, DWORD style, int x, int y, int width, int height,
                           int id);

 protected:
  void AttachHandle(HWND hwnd) { hwnd_ = hwnd; }
  HWND DetachHandle();

 private:
  std::string name_;
  TControlKind kind_;
  TControl* parent_;
  std::vector<TControl*> children_;
  HWND hwnd_ = nullptr;
};
