; The Windows installer: per-user (default) or for all users, a Start-menu entry, and an
; uninstaller that removes exactly what was installed. The settings under the roaming
; application-data folder are the user's: kept unless the user asks otherwise.
; makensis -DVERSION=x.y.z.w -DSOURCE=<portable folder> -DOUTFILE=<setup.exe> pelmaris.nsi
; A 64-bit installer for a 64-bit program (and for a Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma

!define APPNAME "Pelmaris"
!define MAKER "Wendelmoor"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPNAME}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APPNAME}"
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh

Name "${APPNAME}"
OutFile "${OUTFILE}"
; No RequestExecutionLevel here: MultiUser.nsh asks for "highest" itself, so that an
; administrator under UAC can choose the install for all users.
ShowInstDetails show

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "${APPNAME} setup"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "${MAKER}"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Deletes the shortcut file on the stack when it points at this installation's program:
; the program places shortcuts to itself under its title, and one of that name pointing
; elsewhere (another copy of the program) is not ours to remove.
Function un.RemoveOwnShortcut
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  StrCpy $R3 ""
  IfFileExists "$R0" 0 done
  ; CLSID_ShellLink, IID_IShellLinkW; then IID_IPersistFile.
  System::Call "ole32::CoCreateInstance(g '{00021401-0000-0000-C000-000000000046}', p 0, i 1, g '{000214F9-0000-0000-C000-000000000046}', *p .R1) i .R2"
  IntCmp $R2 0 0 done done
  System::Call "$R1->0(g '{0000010b-0000-0000-C000-000000000046}', *p .R4) i .R2"
  IntCmp $R2 0 0 release_link release_link
  ; IPersistFile::Load (read), then IShellLinkW::GetPath with SLGP_UNCPRIORITY.
  System::Call "$R4->5(w R0, i 0) i .R2"
  IntCmp $R2 0 0 release_file release_file
  System::Call "$R1->3(w .R3, i ${NSIS_MAX_STRLEN}, p 0, i 2) i .R2"
release_file:
  System::Call "$R4->2()"
release_link:
  System::Call "$R1->2()"
  ; StrCmp ignores case, as the file system does.
  StrCmp "$R3" "$INSTDIR\Pelmaris.exe" 0 done
  Delete "$R0"
done:
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  ; The file list is generated from the portable folder, so the uninstaller can remove
  ; exactly these files and nothing else.
  !include "${FILELIST}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\Pelmaris.exe" "" "$INSTDIR\Pelmaris.exe" 0
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "${MAKER}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\Pelmaris.exe"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !include "${UNFILELIST}"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  ; The shortcuts the program placed to itself in the user's folders.
  System::Call "ole32::CoInitialize(p 0)"
  SetShellVarContext current
  Push "$SENDTO\ペルマリス.lnk"
  Call un.RemoveOwnShortcut
  Push "$DESKTOP\ペルマリス.lnk"
  Call un.RemoveOwnShortcut
  Push "$SMPROGRAMS\ペルマリス.lnk"
  Call un.RemoveOwnShortcut
  Push "$SMSTARTUP\ペルマリス.lnk"
  Call un.RemoveOwnShortcut
  StrCmp $MultiUser.InstallMode "AllUsers" 0 +2
    SetShellVarContext all
  ; Removed only when empty: anything the user put there stays.
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR\imageformats"
  RMDir "$INSTDIR\translations"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTKEY}"
  ; The settings are the user's. A silent uninstall keeps them unless /REMOVESETTINGS is
  ; given; otherwise the user is asked, and No keeps them.
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  IfErrors 0 remove_settings
  IfSilent keep_settings
  MessageBox MB_YESNO|MB_DEFBUTTON2 "設定ファイルも削除しますか?" IDYES remove_settings
  Goto keep_settings
remove_settings:
  SetShellVarContext current
  Delete "$APPDATA\${MAKER}\${APPNAME}\${APPNAME}.ini"
  RMDir "$APPDATA\${MAKER}\${APPNAME}"
  RMDir "$APPDATA\${MAKER}"
keep_settings:
SectionEnd
