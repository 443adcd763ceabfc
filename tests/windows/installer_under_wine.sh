#!/usr/bin/env bash
# The setup program under Wine: installed silently for the current user, the program
# started from where it was installed, then uninstalled silently. The uninstaller removes
# what it installed and nothing else: a file the user put in the program's folder and the
# settings stay, and so does a shortcut of the program's name that points elsewhere; the
# shortcuts the program placed to itself go. The same for all users, which an
# administrator can choose: the setup program asks for the highest rights the user has.
#   installer_under_wine.sh BUILD_DIR SETUP.exe MAKESHORTCUT.exe
set -euo pipefail
build=$(cd "$1" && pwd)
setup=$2
makeshortcut=$3
run="$(dirname "$0")/../../scripts/wine-run.sh"
[ -f "$setup" ] || { echo "FAIL: $setup is missing (build the pelmaris_setup target)"; exit 1; }
export WINEPREFIX=$build/wine-prefix
"$run" "$build" cmd /c echo prefix-ready >/dev/null
drive=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}
[ -d "$drive" ] || drive=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v Public | head -1)
installed="$drive/AppData/Local/Programs/Pelmaris"
settings="$drive/AppData/Roaming/Wendelmoor/Pelmaris"
rm -rf "$installed"
failed=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failed=1; fi; }
winpath() { echo "Z:${1//\//\\}"; }

# Under UAC the all-users install can be chosen only when the setup program asks for more
# than the user's rights (Wine's user is an administrator, so the manifest tells).
check "asks for the highest rights available" \
  'grep -aq "requestedExecutionLevel level=\"highestAvailable\"" "$setup"'

"$run" "$build" "$setup" /S /CurrentUser
wineserver -w
check "installed for the current user" '[ -f "$installed/Pelmaris.exe" ] && [ -f "$installed/uninstall.exe" ]'
check "Qt's Japanese catalogue beside it" '[ -f "$installed/translations/qtbase_ja.qm" ] && [ -f "$installed/qt.conf" ]'
check "Start-menu entry" '[ -f "$drive/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pelmaris.lnk" ]'
# Still running after 20 s is started; a missing DLL or plugin ends it at once.
set +e
PELMARIS_WINE_TIMEOUT=20 "$run" "$build" "$installed/Pelmaris.exe" -platform offscreen >/dev/null 2>&1
started=$?
set -e
check "the installed program starts (exit $started)" '[ $started -eq 124 ] || [ $started -eq 0 ]'

mkdir -p "$settings"
printf '[Settings]\r\n' >"$settings/Pelmaris.ini"
echo "mine" >"$installed/notes.txt"
# The program's own shortcuts, as its buttons place them; the Startup one points at
# another copy of the program.
roaming="$drive/AppData/Roaming/Microsoft/Windows"
own=("$roaming/SendTo" "$drive/Desktop" "$roaming/Start Menu/Programs")
other="$roaming/Start Menu/Programs/Startup"
for folder in "${own[@]}" "$other"; do mkdir -p "$folder"; done
# The target as the installer names it, on the prefix's own drive.
target="C:\\users\\$(basename "$drive")\\AppData\\Local\\Programs\\Pelmaris\\Pelmaris.exe"
for folder in "${own[@]}"; do
  "$run" "$build" "$makeshortcut" "$(winpath "$folder/ペルマリス.lnk")" "$target"
done
"$run" "$build" "$makeshortcut" "$(winpath "$other/ペルマリス.lnk")" 'C:\Tools\Pelmaris\Pelmaris.exe'
check "the program's shortcuts placed" '[ -f "$drive/Desktop/ペルマリス.lnk" ] && [ -f "$other/ペルマリス.lnk" ]'
"$run" "$build" "$installed/uninstall.exe" /S /CurrentUser
wineserver -w
sleep 2
check "program removed" '[ ! -f "$installed/Pelmaris.exe" ] && [ ! -f "$installed/uninstall.exe" ]'
check "Start-menu entry removed" '[ ! -f "$drive/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Pelmaris.lnk" ]'
for folder in "${own[@]}"; do
  check "its shortcut in $(basename "$folder") removed" '[ ! -f "$folder/ペルマリス.lnk" ]'
done
check "a shortcut to another copy stays" '[ -f "$other/ペルマリス.lnk" ]'
check "the user's file stays" '[ -f "$installed/notes.txt" ]'
check "the settings stay" '[ -f "$settings/Pelmaris.ini" ]'
rm -rf "$installed" "$settings" "$other/ペルマリス.lnk"

# For all users: under Program Files, the uninstall entry in the machine's hive.
everyone="$WINEPREFIX/drive_c/Program Files/Pelmaris"
"$run" "$build" "$setup" /S /AllUsers
wineserver -w
check "installed for all users" '[ -f "$everyone/Pelmaris.exe" ] && [ -f "$everyone/uninstall.exe" ]'
check "uninstall entry for all users" \
  '"$run" "$build" reg query "HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelmaris" /v DisplayVersion 2>/dev/null | grep -q DisplayVersion'
"$run" "$build" "$everyone/uninstall.exe" /S /AllUsers
wineserver -w
sleep 2
check "removed for all users" '[ ! -f "$everyone/Pelmaris.exe" ] && [ ! -f "$everyone/uninstall.exe" ]'
rm -rf "$everyone"
exit $failed
