#pragma once
// The stand-in for VexloRC_API.dll that the Vexlor tests load in its place.
// It reads its script from this process's environment at each call, so a
// test sets the variable before the plug-in starts:
//   KESTRUM_VEXLO_STANDIN  "count=3;open=1,2;names=Cam|Card|Other;codes=26,255,30"
//     count  what GetCardCount answers
//     open   the indices for which OpenCard answers 1
//     names  GetCardName's texts by index ("" beyond them)
//     codes  GetRemoteCode's answers in turn; 255 once they are used up
//   KESTRUM_VEXLO_STANDIN_CALLS  the stand-in appends "<call>;" per call,
//     e.g. "GetCardCount;OpenCard 0;GetCardName 0;GetRemoteCode;UnInit;".
inline constexpr char kVexloStandInScript[] = "KESTRUM_VEXLO_STANDIN";
inline constexpr char kVexloStandInCalls[] = "KESTRUM_VEXLO_STANDIN_CALLS";
