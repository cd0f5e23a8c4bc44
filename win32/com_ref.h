#pragma once
// Holds one reference to a COM interface and releases it when it goes. Its
// methods are named as HandleOwner's (win32/handles.h).
#include <unknwn.h>

#include <utility>

#include "win32/process_end.h"

template <class T>
class ComRef {
 public:
  ComRef() = default;
  // At process end the object's library may be gone already: leave it to
  // the system.
  ~ComRef() {
    if (!ProcessIsEnding()) reset();
  }
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the out-parameter of a call that hands over a reference: releases
  // what is held first.
  T** Put() {
    reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};
