#pragma once
// Message and caption texts shown after start-up. They start as the built-in
// English texts and are replaced when a language file is applied; the
// language-file key of each is its member name.
#include <string>

struct MessageTexts {
  std::wstring strDeleteQuery = L"Are you shure, that you want to delete ' %s ' from menu?";
  std::wstring mesAlreadyExist = L"Item ' %s ' already exists in menu";
  std::wstring strError = L"Error";
  std::wstring mesNullString = L"The form mustn`t has null strings";
  std::wstring mesImpossibleExecute = L"It`s imposible to run ' %s '";
  std::wstring strAttention = L"Attention!";
  std::wstring FormnAddingCaption = L"Add menu item";
  std::wstring FormnEditCaption = L"Edit menu item";
  std::wstring DuButtons = L"  RC buttons:";
  std::wstring Keyboard = L"  Keyboard:";
  std::wstring TrayHint = L"Remote console";
};

// The texts in force.
MessageTexts& CurrentTexts();

// Shown before any language is applied, so never translated.
inline constexpr wchar_t kNoPluginsFormat[] = L"Necessary files not found in folder ' %s '";
inline constexpr wchar_t kNoPluginsFolder[] = L"Drivers\\";
inline constexpr wchar_t kAttentionCaption[] = L"Attention!";
// Not in the language files: shown when the selected receiver's plug-in can
// no longer be loaded (for instance its file was removed after start).
inline constexpr wchar_t kDriverNotLoadedFormat[] =
    L"The receiver plug-in ' %s ' cannot be loaded; the remote will not work until another receiver is chosen";
