#pragma once
// Making the system's own controls (labels, buttons, group boxes, lists) as
// lines of a window's layout, and painting our own controls on their
// parent's background.
#include <memory>
#include <string>

#include "host/forms/control.h"

// A visible child control of a system window class at its 96-DPI place.
std::unique_ptr<Control> MakeControl(const char* name, ControlKind kind, Control* parent, const wchar_t* windowClass,
                                     DWORD style, Bounds96 bounds, int id = 0, const wchar_t* caption = L"",
                                     DWORD exStyle = 0);
std::unique_ptr<Control> MakeLabel(const char* name, Control* parent, Bounds96 bounds, const wchar_t* caption);
std::unique_ptr<Control> MakeButton(const char* name, Control* parent, Bounds96 bounds, int id, const wchar_t* caption);
std::unique_ptr<Control> MakeGroup(const char* name, Control* parent, Bounds96 bounds, const wchar_t* caption = L"");

// Fills area with the brush window's parent gives its static controls, as a
// label that stands on it must.
void FillWithParentBackground(HWND window, HDC dc, const RECT& area);
