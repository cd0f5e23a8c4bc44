; Kestrum's installer: Kestrum.exe, Drivers\, localization\ and Help\ into a
; folder of the user's choice, the registry value that tells the plug-ins
; where that folder is, a Start-menu shortcut, optionally a Startup shortcut,
; and an entry in "Apps and features".
;
; The build runs makensis with these definitions (cmake/Shipping.cmake):
;   ARCH           x86 (the shipped installer) or amd64 (its twin over the
;                  x86-64 build, for the tests under wine64)
;   VERSION        1.2.3
;   PUBLISHER      shown in "Apps and features"
;   STAGE          the build's stage folder: the installation as built
;   PROGRAM_FILES  an include that lists the shipped binaries
;   ICON           the program's icon
;   OUTFILE        the installer to write
;
; Both the installer and the uninstaller run silently with /S; /D=<folder>
; (last on the command line) chooses the folder. The uninstaller keeps the
; user's settings unless told otherwise, or given /REMOVESETTINGS.
;
; The installation folder keeps the rights it inherits: Kestrum writes its
; settings under each user's application data folder, so no user needs to
; write where the program, its plug-ins and the uninstaller lie.

!if "${ARCH}" == "amd64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "${PROGRAM_FILES}"

!define REG_KEY "Software\Kestrum"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrum"
; The menu window is the program's main window: closing it ends Kestrum.
!define MENU_WINDOW_CLASS "TForm1"

Name "Kestrum"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
!if "${ARCH}" == "amd64"
  InstallDir "$PROGRAMFILES64\Kestrum"
!else
  InstallDir "$PROGRAMFILES\Kestrum"
!endif
; An update goes where the last installation went.
InstallDirRegKey HKLM "${REG_KEY}" "Install_Dir"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Kestrum"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Kestrum installer"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start Kestrum, ticked. The installer runs as
; administrator: Kestrum is started through Explorer, so that it runs as
; the user who is logged on, without elevation, and keeps that user's
; settings.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Kestrum now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartKestrumAsTheUser
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Asks a running Kestrum of this installation to close, and waits for it (at
; most ten seconds), so that its files can be replaced or removed. Only a
; menu window whose process runs $INSTDIR\Kestrum.exe is asked: other
; programs may use the same window class name.
!macro CloseRunningKestrum UN
Function ${UN}CloseRunningKestrum
  Push $0
  Push $1
  Push $2
  Push $3
  StrCpy $0 0
  loop:
    FindWindow $0 "${MENU_WINDOW_CLASS}" "" "" $0
    StrCmp $0 0 done
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    ; PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE
    System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i r1) p .r2'
    StrCmp $2 0 loop
    System::Call 'kernel32::QueryFullProcessImageName(p r2, i 0, t .r3, *i ${NSIS_MAX_STRLEN})'
    ${If} $3 == "$INSTDIR\Kestrum.exe"
      DetailPrint "Closing the running Kestrum"
      SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
      System::Call 'kernel32::WaitForSingleObject(p r2, i 10000)'
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r2)'
    Goto loop
  done:
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro CloseRunningKestrum ""
!insertmacro CloseRunningKestrum "un."

!macro InstallFile SUBDIR FILE
  SetOutPath "$INSTDIR\${SUBDIR}"
  File "${STAGE}\${SUBDIR}\${FILE}"
!macroend

; The phone remote's port (the plug-in's default), let through Windows
; Firewall for phones on private networks only; an update replaces the rule.
!define PHONE_RULE "Kestrum phone remote"
!define PHONE_PORT 8766
!macro RemovePhoneRule
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall delete rule name="${PHONE_RULE}"'
  Pop $0
!macroend

!macro RemoveFile SUBDIR FILE
  Delete "$INSTDIR\${SUBDIR}\${FILE}"
!macroend

Section "Kestrum" SecProgram
  SectionIn RO
  SetShellVarContext all
  Call CloseRunningKestrum

  ; Earlier versions let the Users group change everything in this folder:
  ; withdraw that explicit grant from a folder that is there already. What
  ; the folder inherits from its parent stays, and the files below follow
  ; the folder, whose rights they inherit.
  ${If} ${FileExists} "$INSTDIR\*.*"
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$INSTDIR" /remove:g *S-1-5-32-545 /T /C'
    Pop $0
    ${If} $0 != 0
      DetailPrint "Could not withdraw the Users group's rights to change $INSTDIR ($0)"
    ${EndIf}
  ${EndIf}

  ; Program files only: the settings (Preferences.ini, driver folders, menu
  ; files) are never part of the installation, so an update leaves them be,
  ; in each user's application data folder and in the program folder where
  ; an earlier version left them.
  !insertmacro KestrumProgramFiles InstallFile
  ; Language files, from whatever the build staged.
  !pragma warning push
  !pragma warning disable 7010
  SetOutPath "$INSTDIR\localization"
  File /nonfatal "${STAGE}\localization\*.ini"
  !pragma warning pop
  ; The help file, which every build makes: F1 in the settings window opens it.
  SetOutPath "$INSTDIR\Help"
  File "${STAGE}\Help\Kestrum.chm"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A 32-bit installer writes to the 32-bit view of HKLM, which is the one
  ; the 32-bit plug-ins read; the x86-64 twin writes the 64-bit view, which
  ; its x86-64 plug-ins read.
  WriteRegStr HKLM "${REG_KEY}" "Install_Dir" "$INSTDIR"

  !insertmacro RemovePhoneRule
  nsExec::ExecToLog '"$SYSDIR\netsh.exe" advfirewall firewall add rule name="${PHONE_RULE}" dir=in action=allow protocol=TCP localport=${PHONE_PORT} profile=private'
  Pop $0
  ${If} $0 != 0
    DetailPrint "Could not add the firewall rule for the phone remote's port ${PHONE_PORT} ($0)"
  ${EndIf}

  CreateShortcut "$SMPROGRAMS\Kestrum.lnk" "$INSTDIR\Kestrum.exe" "" "$INSTDIR\Kestrum.exe" 0
  ; The optional section below puts it back when it is chosen.
  Delete "$SMSTARTUP\Kestrum.lnk"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kestrum"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Kestrum.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Start Kestrum with Windows" SecStartup
  SetShellVarContext all
  CreateShortcut "$SMSTARTUP\Kestrum.lnk" "$INSTDIR\Kestrum.exe" "" "$INSTDIR\Kestrum.exe" 0
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.CloseRunningKestrum

  !insertmacro KestrumProgramFiles RemoveFile
  !insertmacro RemovePhoneRule
  RMDir /r "$INSTDIR\localization"
  RMDir /r "$INSTDIR\Help"
  Delete "$SMPROGRAMS\Kestrum.lnk"
  Delete "$SMSTARTUP\Kestrum.lnk"
  DeleteRegValue HKLM "${REG_KEY}" "Install_Dir"
  DeleteRegKey /ifempty HKLM "${REG_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The settings are the user's work (menus, hot keys, buttons): kept unless
  ; the user says otherwise, and kept by a silent uninstall unless it is
  ; given /REMOVESETTINGS. They are the uninstalling user's: the settings
  ; folder in that user's application data folder (the current user's
  ; context, not all users'), and what an earlier version kept in the
  ; program folder. Other users' settings stay in their profiles.
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  IfErrors 0 remove_settings
  MessageBox MB_YESNO|MB_ICONQUESTION \
    "Keep your Kestrum settings (menus, hot keys, buttons and preferences)?$\r$\n$\r$\nThey are in your application data folder, $APPDATA\Kestrum. No removes them, and any settings an earlier version left in $INSTDIR." \
    /SD IDYES IDYES keep
  remove_settings:
    ${If} $APPDATA != ""
      RMDir /r "$APPDATA\Kestrum"
    ${EndIf}
    Delete "$INSTDIR\Preferences.ini"
    FindFirst $0 $1 "$INSTDIR\Drivers\*"
    remove_driver_folder:
      StrCmp $1 "" driver_folders_done
      ${If} $1 != "."
      ${AndIf} $1 != ".."
      ${AndIf} ${FileExists} "$INSTDIR\Drivers\$1\*.*"
        RMDir /r "$INSTDIR\Drivers\$1"
      ${EndIf}
      FindNext $0 $1
      Goto remove_driver_folder
    driver_folders_done:
    FindClose $0
  keep:
  SetShellVarContext all

  Delete "$INSTDIR\uninstall.exe"
  ; Removed only when nothing of the user's is left in them.
  RMDir "$INSTDIR\Drivers"
  RMDir "$INSTDIR"
SectionEnd

Function StartKestrumAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\Kestrum.exe"'
FunctionEnd

; An update keeps the earlier choice of starting with Windows.
Function .onInit
  SetShellVarContext all
  ReadRegStr $0 HKLM "${REG_KEY}" "Install_Dir"
  ${If} $0 != ""
  ${AndIfNot} ${FileExists} "$SMSTARTUP\Kestrum.lnk"
    !insertmacro UnselectSection ${SecStartup}
  ${EndIf}
FunctionEnd
