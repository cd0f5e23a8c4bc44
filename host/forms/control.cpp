/*
 * Keeps a tree of controls by raw pointers: each constructor adds itself to its parent's children,
 * and each destructor unlinks itself and orphans its child controls, which it does not delete. A
 * control's window is created scaled to its parent's DPI and tagged with its name as a global atom
 * property for outside tools, and LayOut moves it again when the DPI changes.
 */
#include "host/forms/control.h"

#include <algorithm>

#include "host/forms/dpi.h"

Control::Control(std::string name, ControlKind kind, Control* parent)
    : name_(std::move(name)), kind_(kind), parent_(parent) {
  if (parent_) parent_->children_.push_back(this);
}

void Control::AttachHandle(HWND hwnd) {
  hwnd_ = hwnd;
  if (!hwnd_) return;
  // Widens byte by byte; if the atom cannot be made, the window simply carries no name.
  const std::wstring name(name_.begin(), name_.end());  // our names are ASCII
  if (const ATOM atom = GlobalAddAtomW(name.c_str())) {
    SetPropW(hwnd_, kControlNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
  }
}

namespace {
void ForgetName(HWND hwnd) {
  if (const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropW(hwnd, kControlNameProperty)))) {
    GlobalDeleteAtom(atom);
  }
}
}  // namespace

Control::~Control() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Children are not owned: they outlive this control with no parent.
  for (Control* child : children_) child->parent_ = nullptr;
  if (hwnd_ && IsWindow(hwnd_)) {
    // Each AttachHandle added one atom reference; this releases it before the window goes.
    ForgetName(hwnd_);
    DestroyWindow(hwnd_);
  }
}

HWND Control::DetachHandle() {
  HWND hwnd = hwnd_;
  // The caller takes the window; this control no longer destroys it or releases its name.
  if (hwnd) ForgetName(hwnd);
  hwnd_ = nullptr;
  return hwnd;
}

std::wstring Control::Caption() const {
  if (!hwnd_) return {};
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  // Cut to the count actually copied, dropping the terminating zero.
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Control::SetCaption(const std::wstring& caption) {
  if (hwnd_) SetWindowTextW(hwnd_, caption.c_str());
}

void Control::SetEnabled(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

bool Control::Enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

void Control::SetVisible(bool visible) {
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

void Control::CreateSystemControl(const wchar_t* windowClass, DWORD style, Bounds96 bounds, int id, DWORD exStyle) {
  bounds_ = bounds;
  id_ = id;
  HWND parent = parent_ ? parent_->Handle() : nullptr;
  const UINT dpi = WindowDpi(parent);
  // Example: Left 10 at 144 DPI becomes 15. The id goes in as the menu handle, which is how a
  // child window gets its control id.
  AttachHandle(CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | style, ScaleForDpi(bounds.Left, dpi),
                               ScaleForDpi(bounds.Top, dpi), ScaleForDpi(bounds.Width, dpi),
                               ScaleForDpi(bounds.Height, dpi), parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr));
}

void Control::LayOut(UINT dpi, HFONT font) {
  for (Control* child : children_) {
    // Children with no window, and the zero-size ones below, are skipped together with everything
    // inside them.
    if (!child->Handle()) continue;
    const Bounds96& b = child->Bounds();
    // Self-sizing controls (the centred labels) place themselves.
    if (b.Width == 0 && b.Height == 0) continue;
    SetWindowPos(child->Handle(), nullptr, ScaleForDpi(b.Left, dpi), ScaleForDpi(b.Top, dpi), ScaleForDpi(b.Width, dpi),
                 ScaleForDpi(b.Height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    if (font) SendMessageW(child->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    child->LayOut(dpi, font);
  }
}

Control* FindControl(Control& root, const std::string& name) {
  // Depth first, each control before its children, so the first match in that order is returned
  // and later duplicates are never reached.
  if (root.Name() == name) return &root;
  for (Control* child : root.Children()) {
    if (Control* found = FindControl(*child, name)) return found;
  }
  return nullptr;
}
