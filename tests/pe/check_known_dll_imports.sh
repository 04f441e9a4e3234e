#!/usr/bin/env bash
# Checks that every DLL the given programs import statically is on Windows'
# KnownDLLs list. The loader resolves static imports before a program's first
# line runs, looking in the program's own folder first for any DLL that is not
# a KnownDLL; the installer runs elevated from a downloads folder and starts
# the reporting tool from the temporary folder, so a DLL outside the list
# could be planted beside either. Everything else is loaded at run time from
# the system folder (platform/system_library.h).
# Usage: check_known_dll_imports.sh <program.exe>...
set -u
pe_image="$(dirname "$0")/pe_image.py"

# The values of HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs
# on Windows 10 (22H2, x64), lower case, without the WOW64 and ARM emulation
# entries (wow64, wow64win, wow64cpu, _wow64cpu, _wowarmhw, _xtajit), which no
# program imports. The loader's use of the key: "Known DLLs" in Microsoft's
# "Dynamic-link library search order" (learn.microsoft.com/windows/win32/dlls/
# dynamic-link-library-search-order). Windows 7's list is shorter (no
# gdiplus, combase, shcore, coml2): importing those statically would be
# plantable there.
known_dlls=" advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll gdiplus.dll
 imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll
 rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll wldap32.dll ws2_32.dll "
# ntdll.dll is on no such list: the kernel maps it into every process before
# anything is loaded, so it is never searched for.
known_dlls="$known_dlls ntdll.dll "
# One blank between names, none at the line ends: each name is matched as " name ".
known_dlls=" $(echo $known_dlls) "
# What Windows 7 and 8 lack of that list: a program whose application manifest
# declares either (its supportedOS GUID) is checked against the shorter list.
not_known_before_81=" combase.dll coml2.dll gdiplus.dll shcore.dll "
windows_7_or_8_ids=(35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38)

failures=0
for exe in "$@"; do
  name=$(basename "$exe")
  if ! table=$(python3 "$pe_image" imports "$exe" 2>&1); then
    echo "FAIL  $name: pe_image.py could not read it: $table"
    failures=$((failures + 1))
    continue
  fi
  imports=$(cut -d' ' -f1 <<<"$table" | tr 'A-Z' 'a-z' | uniq)
  # Every Windows program imports kernel32: none found means the table was not read.
  if ! grep -qx 'kernel32.dll' <<<"$imports"; then
    echo "FAIL  $name: no import of kernel32.dll found (imports: $(echo $imports))"
    failures=$((failures + 1))
    continue
  fi
  older=""
  for id in "${windows_7_or_8_ids[@]}"; do
    if grep -aqi "$id" "$exe"; then older=" (it declares Windows 7 or 8, whose list lacks$(echo "$not_known_before_81" | sed 's/ \+$//'))"; fi
  done
  outside=()
  for dll in $imports; do
    if [[ "$known_dlls" != *" $dll "* ]] || { [ -n "$older" ] && [[ "$not_known_before_81" == *" $dll "* ]]; }; then
      outside+=("$dll")
    fi
  done
  if [ ${#outside[@]} -eq 0 ]; then
    echo "ok    $name imports only KnownDLLs: $(echo $imports)"
  else
    echo "FAIL  $name imports DLLs outside KnownDLLs: ${outside[*]}$older (load them with LoadSystemLibrary)"
    failures=$((failures + 1))
  fi
done

[ "$#" -gt 0 ] || { echo "FAIL  no program given"; failures=1; }
exit $((failures > 0))
