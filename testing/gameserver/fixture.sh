#!/bin/sh
# Starts or stops one loopback game server for a ctest fixture.
#   fixture.sh start <program> <port-file> <pid-file> <server arguments…>
#   fixture.sh stop <pid-file>
set -eu
case $1 in
start)
  program=$2 ports=$3 pidfile=$4
  shift 4
  rm -f "$ports"
  "$program" --port-file "$ports" --lifetime 300 "$@" >/dev/null 2>&1 </dev/null &
  echo $! >"$pidfile"
  # The server renames its port file into place once every listener is open.
  i=0
  while [ ! -s "$ports" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
      echo "the game server did not start" >&2
      exit 1
    fi
    sleep 0.05
  done
  cat "$ports"
  ;;
stop)
  pidfile=$2
  if [ -s "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  fi
  ;;
esac
