#pragma once
// The exports of VexloRC_API.dll, bound at run time by name: plain names,
// __stdcall. Texts are NUL-terminated ANSI and owned by the library.
#include <cstdint>

#if defined(_WIN32)
#define VEXLORC_CALL __stdcall
#else
#define VEXLORC_CALL
#endif

// Number of video capture devices (Vexlo cards or not); makes the list.
using GetCardCountFn = int32_t(VEXLORC_CALL*)();
// The device's name, or an empty text outside the list; valid until UnInit.
using GetCardNameFn = const char*(VEXLORC_CALL*)(int32_t index);
// 1 when that device opened as a supported card; always closes the previous.
using OpenCardFn = int32_t(VEXLORC_CALL*)(int32_t index);
// The button held now, 0 to 31, or 255 for none or no open card.
using GetRemoteCodeFn = int32_t(VEXLORC_CALL*)();
// 1 when there was a list to close and free, else 0.
using UnInitFn = int32_t(VEXLORC_CALL*)();

inline constexpr char kVexloRcApiFile[] = "VexloRC_API.dll";
inline constexpr char kGetCardCountExport[] = "GetCardCount";
inline constexpr char kGetCardNameExport[] = "GetCardName";
inline constexpr char kOpenCardExport[] = "OpenCard";
inline constexpr char kGetRemoteCodeExport[] = "GetRemoteCode";
inline constexpr char kUnInitExport[] = "UnInit";
