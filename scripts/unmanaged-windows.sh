# Sourced: how the Wine prefix in $WINEPREFIX ($WINE runs it) shows windows.
# On a virtual display there is no window manager: Wine then waits two seconds for each
# managed window it hides, and clicks can go astray, so `unmanaged_windows on` makes
# windows unmanaged. On the user's own display the setting is the user's:
# `unmanaged_windows off` only puts back what an earlier `on` replaced, as noted in a file
# inside the prefix.
managed_windows_key='HKCU\Software\Wine\X11 Driver'

# The prefix's value of Managed, empty when it has none. A new prefix has none, and reg
# query then fails: that is the answer, not an error (callers run under set -e and
# pipefail).
managed_windows_value() {
  { "$WINE" reg query "$managed_windows_key" /v Managed 2>/dev/null || true; } | tr -d '\r' |
    awk '$1 == "Managed" { print $3 }'
}

unmanaged_windows() {
  local note="$WINEPREFIX/palvetta-managed-before"
  if [ "$1" = on ]; then
    if [ ! -e "$note" ]; then
      local before
      before=$(managed_windows_value)
      "$WINE" reg add "$managed_windows_key" /v Managed /d N /f > /dev/null
      echo "${before:-absent}" > "$note"
    fi
  elif [ -e "$note" ]; then
    local before
    before=$(cat "$note")
    if [ "$before" = absent ]; then
      "$WINE" reg delete "$managed_windows_key" /v Managed /f > /dev/null 2>&1 || true
    else
      "$WINE" reg add "$managed_windows_key" /v Managed /d "$before" /f > /dev/null
    fi
    rm -f "$note"
  fi
}
