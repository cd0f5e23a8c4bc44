#pragma once
// Message and caption texts shown after start-up. They start as the built-in
// English texts and are replaced when a language file is applied; the
// language-file key of each is its member name.
#include <string>

struct TBuiltinTexts {
  std::string strDeleteQuery = "Are you shure, that you want to delete ' %s ' from menu?";
  std::string mesAlreadyExist = "Item ' %s ' already exists in menu";
  std::string strError = "Error";
  std::string mesNullString = "The form mustn`t has null strings";
  std::string mesImpossibleExecute = "It`s imposible to run ' %s '";
  std::string strAttention = "Attention!";
  std::string FormnAddingCaption = "Add menu item";
  std::string FormnEditCaption = "Edit menu item";
  std::string DuButtons = "  RC buttons:";
  std::string Keyboard = "  Keyboard:";
  std::string TrayHint = "Remote console";
};

TBuiltinTexts& BuiltinTexts();

// Shown before any language is applied, so never translated.
inline constexpr char kNoPluginsFormat[] = "Necessary files not found in folder ' %s '";
inline constexpr char kNoPluginsFolder[] = "Drivers\\";
inline constexpr char kAttentionCaption[] = "Attention!";
// Not in the language files: shown when the selected receiver's plug-in can
// no longer be loaded (for instance its file was removed after start).
inline constexpr char kDriverNotLoadedFormat[] =
    "The receiver plug-in ' %s ' cannot be loaded; the remote will not work until another receiver is chosen";
