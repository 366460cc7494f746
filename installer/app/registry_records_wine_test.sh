#!/usr/bin/env bash
# Runs registry_records_wine_check.exe under Wine with a comma as the user's decimal separator,
# then reads what it wrote with Wine's reg.exe and the shortcuts with lnkinfo.
set -euo pipefail
check_exe="$1"
wine_run="$2"
view="${3:-32}"  # the registry view the check program writes to: its own bitness
fail=0
expect() {  # expect <description> <haystack> <needle>
  if ! grep -qF -- "$3" <<<"$2"; then
    echo "FAIL: $1: missing: $3"
    fail=1
  fi
}

"$wine_run" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d ',' /f >/dev/null
out="$("$wine_run" "$check_exe" | tr -d '\r')"
"$wine_run" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d '.' /f >/dev/null
echo "$out"
get() { sed -n "s/^$1=//p" <<<"$out"; }
hash_a="$(get hashA)"
hash_b="$(get hashB)"
[ "$(get md5)" = "900150983CD24FB0D6963F7D28E17F72" ] || { echo "FAIL: system MD5"; fail=1; }
[ "$(get decimal)" = "," ] || { echo "FAIL: decimal separator from the user locale"; fail=1; }

# A program's HKLM\SOFTWARE is the view of its own bitness.
listing="$("$wine_run" reg query 'HKLM\SOFTWARE\Halvorn\GTA San Andreas' /s "/reg:$view" | tr -d '\r')"
echo "$listing"
section() {  # the value lines of one key in the listing
  KEY="$1" awk 'BEGIN{key = tolower(ENVIRON["KEY"])} /^HKEY_/{on = (tolower($0) == key)} on && /^    /' <<<"$listing"
}
root='HKEY_LOCAL_MACHINE\SOFTWARE\Halvorn\GTA San Andreas'
expect "account counter" "$(section "$root")" "Account    REG_DWORD    0x3"
rec_a="$(section "$root\\$hash_a")"
expect "record A" "$rec_a" 'install    REG_SZ    C:\quillon-records-check\A\'
expect "record A" "$rec_a" "GameName    REG_SZ    GTA San Andreas"
expect "record A" "$rec_a" "AccountNum    REG_DWORD    0x1"
rec_b="$(section "$root\\$hash_b")"
expect "record B, made again" "$rec_b" "GameName    REG_SZ    GTA San Andreas(3)"
expect "record B, made again" "$rec_b" "AccountNum    REG_DWORD    0x3"
# Wine's registry lists values sorted by name (Windows keeps the order they were written in,
# which the native tests check), so here the values are compared as a set.
mod_a="$(section "$root\\$hash_a\\4242" | sed 's/ *$//' | sort)"
expected_mod="$(sed 's/ *$//' <<'VALUES' | sort
    4242    REG_SZ    abc
    ID    REG_SZ    4242
    name    REG_SZ    First person
    autor    REG_SZ    Author
    email    REG_SZ
    category    REG_SZ    2
    uploader    REG_SZ
    site    REG_SZ
    discription    REG_SZ
    published    REG_SZ    1
    uninst    REG_SZ    Uninstall abc.exe
    install    REG_SZ    abc.exe
    version    REG_SZ    3,02
VALUES
)"
if [ "$mod_a" != "$expected_mod" ]; then
  echo "FAIL: mod record values:"
  diff <(echo "$expected_mod") <(echo "$mod_a") || true
  fail=1
fi
expect "model record" "$(section "$root\\$hash_a\\Models\\411")" "Name    REG_SZ    Infernus"
if grep -qF "\\Models\\541" <<<"$listing"; then echo "FAIL: removed model record is there"; fail=1; fi

# The shortcuts, read by an independent reader of the .lnk format.
for n in 1 3; do
  link="$(get link$n)"
  unix="$("$wine_run" winepath -u "$link" 2>/dev/null | tr -d '\r')"
  if [ ! -f "$unix" ]; then echo "FAIL: no shortcut $link"; fail=1; continue; fi
  info="$(lnkinfo "$unix" | tr -s '\t' ' ')"
  echo "$info"
  game=$([ $n = 1 ] && echo A || echo B)
  folder="C:\\quillon-records-check\\$game\\Halvorn"
  expect "shortcut $n target" "$info" "Local path : $folder\\Uninstall abc.exe"
  expect "shortcut $n working folder" "$info" "Working directory : $folder"
  expect "shortcut $n icon" "$info" "Icon location : $folder\\Uninstall abc.exe"
  expect "shortcut $n icon index" "$info" "Icon index : 0"
  expect "shortcut $n arguments" "$info" "Command line arguments : "
done
case "$(get link1)" in *'\Halvorn\GTA San Andreas\Uninstall abc.lnk') ;; *) echo "FAIL: link1 path"; fail=1;; esac
case "$(get link3)" in *'\Halvorn\GTA San Andreas(3)\Uninstall abc.lnk') ;; *) echo "FAIL: link3 path"; fail=1;; esac
# B's first Start-menu folder went with its record.
unix2="$("$wine_run" winepath -u "$(get link2)" 2>/dev/null | tr -d '\r')"
if [ -e "$unix2" ]; then echo "FAIL: the stale Start-menu folder is still there"; fail=1; fi
exit $fail
