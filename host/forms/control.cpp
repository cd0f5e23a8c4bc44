#include "host/forms/control.h"

#include <algorithm>

TControl::TControl(std::string name, TControlKind kind, TControl* parent)
    : name_(std::move(name)), kind_(kind), parent_(parent) {
  if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  for (TControl* child : children_) child->parent_ = nullptr;
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

HWND TControl::DetachHandle() {
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  return hwnd;
}

std::string TControl::Caption() const {
  if (!hwnd_) return {};
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void TControl::SetCaption(const std::string& caption) {
  if (hwnd_) SetWindowTextA(hwnd_, caption.c_str());
}

void TControl::CreateSystemControl(const char* windowClass, DWORD style, int x, int y, int width,
                                   int height, int id) {
  hwnd_ = CreateWindowExA(0, windowClass, "", WS_CHILD | style, x, y, width, height,
                          parent_ ? parent_->Handle() : nullptr,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}
