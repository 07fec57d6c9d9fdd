# The main program's part of scripts/run, apart so that a test can run it
# on fakes: BrixoW started, its end waited for and told. The caller sets
#   run_folder     the folder BrixoW starts from
#   instance_tool  brixo-instance (which program holds a single-instance name)
#   run_mark       a text that marks the programs of this run
# and, when it is stopped, stops waiter_pid with the rest and removes
# waiter_list.

program_pid=""
program_started=""
waiter_pid=""
waiter_list=""

# BrixoW's name for its single start.
brixow_instance='ブリクソ（配布版）'

# When a process started, in clock ticks since boot (field 22 of its stat,
# counted after the name, which may hold blanks and parentheses).
start_time_of() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo "${20}"
}

# BrixoW in a session of its own; what it starts carries the run's mark.
start_program() {
  # The start of a subshell just now: BrixoW itself may be gone (and
  # reaped) before its own could be read.
  program_started=$(start_time_of "$BASHPID") || program_started=""
  BRIXO_RUN_MARK="$run_mark" setsid "$run_folder/BrixoW" &
  program_pid=$!
}

# After BrixoW's end: a BrixoW of this user that holds the name now and ran
# before this one started is the one this start brought to the front.
tell_handover() {
  local pid program started
  pid=$("$instance_tool" "$brixow_instance" 2>/dev/null) || return 0
  started=$(start_time_of "$pid") || return 0
  [ -n "$program_started" ] && [ "$started" -le "$program_started" ] || return 0
  program=$(readlink "/proc/$pid/exe" 2>/dev/null) || program="?"
  echo "run: BrixoW ended at once: another BrixoW of this user runs (process $pid, $program);" \
    "it was brought to the front, and this run stops"
}

# The Updraft programs of the run folder that carry the run's mark: those
# this run's BrixoW started.
updrafts_of_run() {
  local pid updraft
  updraft=$(readlink -f "$run_folder/Updraft")
  for pid in $(pgrep -x -u "$(id -u)" Updraft); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$updraft" ] || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "BRIXO_RUN_MARK=$run_mark" || continue
    echo "$pid"
  done
}

# An Updraft that BrixoW started for its update downloads from the stand-in
# and shows on the display: both stay until it ends.
wait_for_updraft() {
  local pids
  pids=$(updrafts_of_run)
  [ -n "$pids" ] || return 0
  echo "run: BrixoW closed for its update; the stand-in stays until Updraft (process" $pids") ends"
  waiter_list=$(mktemp)
  echo "$pids" >"$waiter_list"
  # In the background, so that a stop signal does not wait for it.
  pidwait -F "$waiter_list" &
  waiter_pid=$!
  wait "$waiter_pid" || true
  waiter_pid=""
  rm -f "$waiter_list"
  waiter_list=""
  echo "run: Updraft ended"
}

# Waits for BrixoW and what it handed over to; BrixoW's exit status.
await_program() {
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  tell_handover
  wait_for_updraft
  return "$status"
}
