#pragma once
// The settings window's control messages to the on-screen menu carry a
// pointer to a record of 32-bit integers. The menu acts on one only when it
// comes from SendControlRecord in this process: a sent or posted message of
// the same number from anywhere else carries an address that means nothing
// here, and reading it would crash Kestrum.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Sends message with record to the menu window, synchronously.
void SendControlRecord(HWND menu, UINT message, const std::vector<int32_t>& record);
// Whether the control message being handled now, with this LParam, is one
// that SendControlRecord is sending from this thread.
bool IsOwnControlRecord(LPARAM lParam);
// The number of 32-bit integers in that record; 0 when it is no such record.
size_t OwnControlRecordSize(LPARAM lParam);
