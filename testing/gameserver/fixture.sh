#!/bin/sh
# Starts or stops one loopback game server for a ctest fixture.
#   fixture.sh start <program> <port-file> <pid-file> <server arguments…>
#   fixture.sh stop <pid-file>
# The server's error output goes to "<pid-file>.log". The server is built with the build's
# sanitizers, so stop waits for it to end and fails, showing the log, when a sanitizer reported.
set -eu
case $1 in
start)
  program=$2 ports=$3 pidfile=$4
  shift 4
  rm -f "$ports"
  "$program" --port-file "$ports" --lifetime 3600 "$@" >/dev/null 2>"$pidfile.log" </dev/null &
  echo $! >"$pidfile"
  # The server renames its port file into place once every listener is open (beside a chat
  # server, once its accounts' chat accounts are made: about a second).
  i=0
  while [ ! -s "$ports" ]; do
    i=$((i + 1))
    if [ $i -gt 600 ] || ! kill -0 "$(cat "$pidfile")" 2>/dev/null; then
      echo "the game server did not start" >&2
      cat "$pidfile.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  cat "$ports"
  ;;
stop)
  pidfile=$2
  if [ -s "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    # It stops on the signal and ends within its 50 ms poll; a zombie counts as ended.
    i=0
    while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != Z ]; do
      i=$((i + 1))
      [ $i -gt 200 ] && break
      sleep 0.05
    done
    rm -f "$pidfile"
  fi
  if [ -f "$pidfile.log" ] && grep -q -e 'Sanitizer' -e 'runtime error' "$pidfile.log"; then
    echo "the game server reported:" >&2
    cat "$pidfile.log" >&2
    exit 1
  fi
  ;;
esac
