; Installer of the Windows release: the programs in Program Files, a Start-menu entry for the
; window, and an uninstaller listed among the installed programs. script/windows passes VERSION,
; STAGE (the folder holding the programs) and OUTFILE. A 64-bit installer, as the programs
; are: it writes to the 64-bit Program Files and registry, and runs where only 64-bit Windows
; programs run.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "雀羽星盘"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\queyuxingpan"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\queyuxingpan"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
Icon "${__FILEDIR__}/queyuxingpan.ico"
UninstallIcon "${__FILEDIR__}/queyuxingpan.ico"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Install"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${STAGE}/queyuxingpan.exe"
    File "${STAGE}/queyuxingpan-cli.exe"
    File "${STAGE}/queyuxingpan-watches.exe"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\queyuxingpan.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\queyuxingpan.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "云杉晓筑"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; The watches' check that "watch schedule" registered, if any; nothing when there is none.
    nsExec::Exec 'schtasks.exe /Delete /TN "queyuxingpan-watches" /F'
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\queyuxingpan.exe"
    Delete "$INSTDIR\queyuxingpan-cli.exe"
    Delete "$INSTDIR\queyuxingpan-watches.exe"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
