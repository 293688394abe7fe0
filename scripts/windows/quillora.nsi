; The Quillora installer: per user, no administrator rights, silent with /S.
; makensis -DVERSION=2.0 -DSTAGE=<folder of the files> -DUNINSTALL_FILES=<Delete/RMDir lines>
;          -DOUTFILE=<installer> quillora.nsi          (scripts/windows/make-installer does this)
; A 64-bit installer for the 64-bit programs (it also runs under wine64 alone).
Target amd64-unicode
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillora"

Name "Quillora ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quillora"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "Quillora ${VERSION}"

!define MUI_ICON "${STAGE}\quillora.ico"
!define MUI_UNICON "${STAGE}\quillora.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quillora.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Quillora"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "$SMPROGRAMS\Quillora"
    CreateShortcut "$SMPROGRAMS\Quillora\Quillora.lnk" "$INSTDIR\quillora.exe" "" \
        "$INSTDIR\quillora.ico"

    ; The member's list of programs (Settings, Apps), for this user.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillora"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quillora"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quillora.ico"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what was installed and nothing else: the member's files (under %APPDATA%\Quillora, or
; a comment library kept beside the program) stay.
Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\Quillora\Quillora.lnk"
    RMDir "$SMPROGRAMS\Quillora"
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
