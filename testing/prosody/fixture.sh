#!/bin/sh
# Starts, restarts or stops one throw-away XMPP server (Debian's prosody) for tests and the demo run.
#   fixture.sh start <folder> [<user>:<password>…]   fresh folder, free port, accounts, server
#   fixture.sh restart <folder>                      the same server again on the same port
#   fixture.sh stop <folder>
# Everything lives in <folder>, which this script empties and owns (it must lie inside a build
# folder): the configuration, the server's data, "port" (the port it listens on, on 127.0.0.1
# only), "pid" and "prosody.log". The domain is "localhost". An account's password is stored as the
# client derives its login secret from it: the Base64 text of the MD5 of the password. The secret
# goes to the registering program on its input (it asks for it twice), never on a command line,
# which every user of the machine can read. "prosody.cfg.lua" is the configuration a loopback game
# server is given to make the accounts of users who register with it.
# The server never runs without its own configuration (the default one listens on every interface),
# and never longer than PROSODY_LIFETIME seconds (default 3600).
set -eu

die() {
  echo "$*" >&2
  exit 1
}

# A port nobody listens on now, asked of the system.
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

# The password on the helper's input too, not among its arguments.
secret_of() {
  printf '%s' "$1" |
    python3 -c 'import base64, hashlib, sys; print(base64.b64encode(hashlib.md5(sys.stdin.buffer.read()).digest()).decode())'
}

write_config() {
  dir=$1 port=$2
  cat >"$dir/prosody.cfg.lua" <<EOF
-- Throw-away server for Felbix tests and demo runs: loopback only, data in this folder.
run_as_root = true
pidfile = "$dir/prosody.pid"
data_path = "$dir/data"
log = { { levels = { min = "info" }, to = "file", filename = "$dir/prosody.log" } }
interfaces = { "127.0.0.1" }
c2s_interfaces = { "127.0.0.1" }
c2s_ports = { $port }
s2s_ports = { }
component_ports = { }
http_ports = { }
https_ports = { }
modules_enabled = { "roster", "saslauth", "disco", "private", "presence", "message", "iq", "ping", "posix" }
modules_disabled = { "s2s", "offline", "c2s_limits", "limits", "tls" }
authentication = "internal_plain"
storage = "internal"
c2s_require_encryption = false
allow_unencrypted_plain_auth = true
allow_registration = false
VirtualHost "localhost"
EOF
}

# Runs the server in the background and waits until it accepts connections.
launch() {
  dir=$1
  port=$(cat "$dir/port")
  # It also ends by itself after its lifetime, should nobody stop it (a run cut short).
  timeout "${PROSODY_LIFETIME:-3600}" prosody --config "$dir/prosody.cfg.lua" -F >>"$dir/prosody.out" 2>&1 </dev/null &
  echo $! >"$dir/pid"
  i=0
  until python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()' "$port" 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 200 ] || ! kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
      cat "$dir/prosody.out" "$dir/prosody.log" >&2 2>/dev/null || true
      die "prosody did not start"
    fi
    sleep 0.05
  done
}

halt() {
  dir=$1
  [ -s "$dir/pid" ] || return 0
  pid=$(cat "$dir/pid")
  kill "$pid" 2>/dev/null || true
  i=0
  while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" != Z ]; do
    i=$((i + 1))
    if [ $i -gt 200 ]; then
      kill -9 "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.05
  done
  rm -f "$dir/pid"
}

[ $# -ge 2 ] || die "usage: fixture.sh start|restart|stop <folder> [user:password…]"
command -v prosody >/dev/null || die "prosody is not installed"
action=$1 dir=$2
shift 2
case $dir in
  */build/*) ;;
  *) die "refusing a folder outside a build folder: $dir" ;;
esac

case $action in
start)
  halt "$dir" 2>/dev/null || true
  rm -rf "$dir"
  mkdir -p "$dir/data"
  port=$(free_port)
  echo "$port" >"$dir/port"
  write_config "$dir" "$port"
  for account in "$@"; do
    user=${account%%:*} password=${account#*:}
    secret=$(secret_of "$password")
    printf '%s\n%s\n' "$secret" "$secret" | prosodyctl --config "$dir/prosody.cfg.lua" register "$user" localhost \
      >>"$dir/prosody.out" 2>&1 || die "cannot register $user"
  done
  launch "$dir"
  ;;
restart)
  halt "$dir"
  launch "$dir"
  ;;
stop)
  halt "$dir"
  ;;
*)
  die "unknown action $action"
  ;;
esac
