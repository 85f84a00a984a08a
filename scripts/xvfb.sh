# Sourced: start_xvfb LOGFILE starts a virtual X display on a free number, exports
# DISPLAY and sets xvfb_pid.
start_xvfb() {
  local display="" n lock pid
  for n in $(seq 90 120); do
    lock="/tmp/.X$n-lock"
    if [ -e "$lock" ]; then
      # A server killed outside its own shutdown leaves its lock behind; Xvfb takes the
      # number over when the process named in the lock is gone.
      pid=$(tr -d ' \n' < "$lock" 2>/dev/null || true)
      [ -n "$pid" ] && [ -d "/proc/$pid" ] && continue
    elif [ -e "/tmp/.X11-unix/X$n" ]; then
      continue
    fi
    display=":$n"
    break
  done
  [ -n "$display" ] || { echo "no free X display number" >&2; return 1; }
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > "$1" 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
}
