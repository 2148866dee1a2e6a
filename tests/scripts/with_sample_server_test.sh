#!/usr/bin/env bash
# Runs scripts/with_sample_server with a stand-in server (notes its arguments, prints an address,
# then waits) and a program that prints the hosts it was given: the hosts point at the server
# only when neither the environment nor settings.json names a global host, the server keeps its
# state in the data root, and it ends with the program.
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/server" <<SERVER
#!/usr/bin/env bash
echo \$\$ > "$work/server.pid"
echo "\$*" > "$work/server.args"
echo http://127.0.0.1:4321
exec sleep 600
SERVER
cat > "$work/program" <<'PROGRAM'
#!/usr/bin/env bash
echo "${ZELVO_GLOBAL_HOST:-none} ${ZELVO_CDN_API_BASE:-none} ${ZELVO_PICTURE_HOST:-none} ${ZELVO_UPLOAD_HOST:-none} $*"
PROGRAM
chmod +x "$work/server" "$work/program"

failures=0
expect() {
  local name="$1" expected="$2" got="$3"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name: expected '$expected', got '$got'"
    failures=$((failures + 1))
  fi
}

mkdir -p "$work/home"
base=http://127.0.0.1:4321
got="$(env -u ZELVO_GLOBAL_HOST ZELVO_HOME="$work/home" bash "$script" "$work/server" "$work/program" a b 2>/dev/null)"
expect "no host named" "$base $base/api/v1 $base/pictures $base/upload a b" "$got"
expect "the server's state folder" "--state $work/home/sample_server/" "$(cat "$work/server.args" 2>/dev/null)"
# The server is told to stop as the program ends; give it time to go.
for _ in $(seq 50); do
  [ -f "$work/server.pid" ] && kill -0 "$(cat "$work/server.pid")" 2>/dev/null || break
  sleep 0.1
done
if [ ! -f "$work/server.pid" ] || kill -0 "$(cat "$work/server.pid")" 2>/dev/null; then
  echo "FAIL: the server did not start, or still runs after the program ended"
  failures=$((failures + 1))
fi
rm -f "$work/server.pid"

got="$(ZELVO_GLOBAL_HOST=https://own.example ZELVO_HOME="$work/home" bash "$script" "$work/server" "$work/program" 2>/dev/null)"
expect "host in the environment" "https://own.example none none none " "$got"

printf '{"global_host": "https://settings.example"}\n' > "$work/home/settings.json"
got="$(env -u ZELVO_GLOBAL_HOST ZELVO_HOME="$work/home" bash "$script" "$work/server" "$work/program" 2>/dev/null)"
expect "host in settings.json" "none none none none " "$got"
if [ -f "$work/server.pid" ]; then
  echo "FAIL: a server started although a global host was named"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ]
