#!/usr/bin/env bash
# A private PostgreSQL 15 server for the tests, on 127.0.0.1 and a free port, with a random password.
# Source this file, then: pg_throwaway_start (exports STOKDEPO_TEST_PG) ... pg_throwaway_stop.

pg_bin() {
  local dir
  for dir in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    [[ -x "$dir/pg_ctl" ]] && { echo "$dir"; return; }
  done
  echo "PostgreSQL sunucu programları bulunamadı (postgresql-15 kurulu mu?)" >&2
  return 1
}

free_port() {
  python3 - <<'PY' 2>/dev/null || echo 55432
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

pg_throwaway_start() {
  local bin; bin="$(pg_bin)"
  PG_THROWAWAY_DIR="$(mktemp -d /tmp/stokdepo-pg.XXXXXX)"
  local port; port="$(free_port)"
  local password; password="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  local as=()
  if [[ $(id -u) -eq 0 ]]; then
    # initdb and postgres refuse to run as root
    chown postgres:postgres "$PG_THROWAWAY_DIR"
    as=(runuser -u postgres --)
  fi
  printf '%s\n' "$password" > "$PG_THROWAWAY_DIR/pw"
  [[ $(id -u) -eq 0 ]] && chown postgres:postgres "$PG_THROWAWAY_DIR/pw"
  "${as[@]}" "$bin/initdb" -D "$PG_THROWAWAY_DIR/data" -U postgres --pwfile="$PG_THROWAWAY_DIR/pw" \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_THROWAWAY_DIR/initdb.log" 2>&1 \
    || { cat "$PG_THROWAWAY_DIR/initdb.log" >&2; return 1; }
  rm -f "$PG_THROWAWAY_DIR/pw"
  "${as[@]}" "$bin/pg_ctl" -D "$PG_THROWAWAY_DIR/data" -l "$PG_THROWAWAY_DIR/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$PG_THROWAWAY_DIR -c fsync=off -c max_connections=200" \
    start >/dev/null || { cat "$PG_THROWAWAY_DIR/server.log" >&2; return 1; }
  export PG_THROWAWAY_DIR
  export STOKDEPO_TEST_PG="host=127.0.0.1 port=$port user=postgres password=$password"
  echo "Geçici PostgreSQL: 127.0.0.1:$port"
}

pg_throwaway_stop() {
  [[ -n "${PG_THROWAWAY_DIR:-}" && -d "$PG_THROWAWAY_DIR" ]] || return 0
  local bin; bin="$(pg_bin)"
  local as=()
  [[ $(id -u) -eq 0 ]] && as=(runuser -u postgres --)
  "${as[@]}" "$bin/pg_ctl" -D "$PG_THROWAWAY_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_THROWAWAY_DIR"
}
