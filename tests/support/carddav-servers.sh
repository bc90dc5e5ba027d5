# Shell functions, sourced, for CardDAV servers on 127.0.0.1 with
# throw-away folders: the tests' with-carddav-servers and scripts/demo.
# Only functions and no traps: the caller stops what it started.

# A port on 127.0.0.1 that nothing listens on; $1, when given and free,
# rather than any (a fixed port keeps a demo's pictures the same).
carddav_free_port() {
  python3 - "${1:-0}" <<'EOF'
import socket, sys
s = socket.socket()
try:
    # As a server binds it: a port whose last connections linger in
    # TIME_WAIT is free to listen on.
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    s.close()
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()
EOF
}

# Polls until <url> answers any HTTP status, for at most 30 seconds; <pid>
# ending first, or the deadline, prints <log> and fails.
# Usage: carddav_wait_until_answering <url> <name> <pid> <log>
carddav_wait_until_answering() {
  local url=$1 name=$2 pid=$3 log=$4 code deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "$name ended at start:" >&2; cat "$log" >&2; return 1; }
    # -k only here, to see that an untrusted server is up at all.
    code=$(curl -s -k --noproxy '*' -o /dev/null -m 2 -w '%{http_code}' "$url" || true)
    [ "$code" != "000" ] && [ -n "$code" ] && return 0
    sleep 0.1
  done
  echo "$name did not answer in time:" >&2
  cat "$log" >&2
  return 1
}

# Starts Radicale in <folder> (made if missing) with the user "ann" and a
# random password (Basic authorization, each user owning only their own
# collections), on <port> when given and free, and waits until it answers.
# Sets radicale_pid, radicale_url, radicale_user and radicale_password;
# its output goes to <folder>/radicale.log.
# Usage: carddav_start_radicale <folder> [port]
carddav_start_radicale() {
  local folder=$1 port
  port=$(carddav_free_port "${2:-0}")
  mkdir -p "$folder/collections"
  radicale_user=ann
  radicale_password="s3cret-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
  printf '%s:%s\n' "$radicale_user" "$radicale_password" >"$folder/users"
  radicale -C /dev/null -H "127.0.0.1:$port" \
    --auth-type htpasswd --auth-htpasswd-filename "$folder/users" --auth-htpasswd-encryption plain \
    --storage-filesystem-folder "$folder/collections" --rights-type owner_only \
    >"$folder/radicale.log" 2>&1 &
  radicale_pid=$!
  radicale_url="http://127.0.0.1:$port"
  carddav_wait_until_answering "$radicale_url/" radicale "$radicale_pid" "$folder/radicale.log"
}
