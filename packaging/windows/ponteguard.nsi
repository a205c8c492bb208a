; The Italian installer of Ponteguard for Windows, made by scripts/package-windows with makensis:
;   makensis -DVERSION=x.y.z -DSOURCE=folder -DOUTFILE=setup.exe -DFILES=files.nsh ponteguard.nsi
; It installs for the current user only, into a folder the user can write (the settings and the log
; live beside the program), and its uninstaller leaves the settings and the log where they are.

Unicode true
; 64-bit, like the program: Wine and Windows run it without a 32-bit layer.
Target amd64-unicode
!include "MUI2.nsh"

Name "Ponteguard ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Ponteguard"
BrandingText "Ponteguard ${VERSION}"
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ponteguard"
!define MUI_ICON "${SOURCE}\..\ponteguard.ico"
!define MUI_UNICON "${SOURCE}\..\ponteguard.ico"
; The program's logo instead of NSIS's own pictures.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SOURCE}\..\installer-welcome.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SOURCE}\..\installer-welcome.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${SOURCE}\..\installer-header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${SOURCE}\..\installer-header.bmp"
; Scaled to the height of their place and no more: at 200 % the places' proportions differ from the
; pictures', and stretching to fit drew the round logo as an oval.
!define MUI_WELCOMEFINISHPAGE_BITMAP_STRETCH AspectFitHeight
!define MUI_UNWELCOMEFINISHPAGE_BITMAP_STRETCH AspectFitHeight
!define MUI_HEADERIMAGE_BITMAP_STRETCH AspectFitHeight
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ponteguard.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia Ponteguard ora"
!define MUI_WELCOMEPAGE_TEXT "Questa procedura installa Ponteguard ${VERSION} per l'utente attuale.$\r$\n$\r$\nPonteguard affianca il software EchoLink: installalo e avvialo con lo stesso utente Windows con cui usi EchoLink.$\r$\n$\r$\nLe impostazioni e il registro restano nella cartella del programma, che deve essere scrivibile dall'utente."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Section "Ponteguard" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\Disinstalla Ponteguard.exe"
  CreateDirectory "$SMPROGRAMS\Ponteguard"
  CreateShortcut "$SMPROGRAMS\Ponteguard\Ponteguard.lnk" "$INSTDIR\ponteguard.exe"
  CreateShortcut "$SMPROGRAMS\Ponteguard\Guida di Ponteguard.lnk" "$INSTDIR\Guida_Ponteguard_plx.pdf"
  CreateShortcut "$SMPROGRAMS\Ponteguard\Disinstalla Ponteguard.lnk" "$INSTDIR\Disinstalla Ponteguard.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Ponteguard"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ponteguard.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Disinstalla Ponteguard.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; A short name: the components list is narrow, and the description below says the rest.
Section /o "Avvio con Windows" SecStartup
  CreateShortcut "$SMSTARTUP\Ponteguard.lnk" "$INSTDIR\ponteguard.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Il programma, la guida e i messaggi vocali."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartup} "Avvia Ponteguard all'accesso a Windows. Avvia EchoLink prima di Ponteguard: se EchoLink non è già attivo, Ponteguard si ferma alla finestra di avvio (se non ha ancora fatto il login al server, lo aspetta)."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Only what the installer put there is removed: the settings (*.dat), the Kerchunk log and the
; journal stay, and so does the folder that holds them.
Section "Uninstall"
  !include "${FILES}"
  Delete "$INSTDIR\Disinstalla Ponteguard.exe"
  ; Left by a copy that was ended abruptly; a running copy holds it open, and it stays.
  Delete "$INSTDIR\Ponteguard.lock"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Ponteguard\Ponteguard.lnk"
  Delete "$SMPROGRAMS\Ponteguard\Guida di Ponteguard.lnk"
  Delete "$SMPROGRAMS\Ponteguard\Disinstalla Ponteguard.lnk"
  RMDir "$SMPROGRAMS\Ponteguard"
  Delete "$SMSTARTUP\Ponteguard.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
