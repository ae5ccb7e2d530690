#!/usr/bin/env bash
# Private PostgreSQL and MariaDB servers on loopback for the tests, each in a temporary folder.
# Source this file, then call start_services; stop_services runs on exit.

free_port() {
  local port=$1
  while (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  echo "$port"
}

# Runs a command as the given service account when we are root (servers refuse root).
as_account() {
  local account=$1; shift
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$account" -- "$@"; else "$@"; fi
}

start_postgres() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$bin/initdb" ] || { echo "PostgreSQL not installed: skipping its tests"; return 0; }
  PG_DIR=$(mktemp -d /tmp/dqx-pg.XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres "$PG_DIR"
  local port password=dqx-test-pg
  port=$(free_port 55432)
  echo "$password" >"$PG_DIR/pw"
  [ "$(id -u)" -eq 0 ] && chown postgres "$PG_DIR/pw"
  as_account postgres "$bin/initdb" -D "$PG_DIR/data" -U dqx --pwfile="$PG_DIR/pw" \
    --auth-local=trust --auth-host=scram-sha-256 --no-locale -E UTF8 >"$PG_DIR/initdb.log" 2>&1
  as_account postgres "$bin/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w \
    -o "-p $port -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null
  PG_BIN=$bin
  export DQX_TEST_PG="127.0.0.1:$port" DQX_TEST_PG_USER=dqx DQX_TEST_PG_PASSWORD=$password
  echo "PostgreSQL on 127.0.0.1:$port"
}

stop_postgres() {
  [ -n "${PG_DIR:-}" ] || return 0
  as_account postgres "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=
}

start_mariadb() {
  command -v mariadbd >/dev/null || [ -x /usr/sbin/mariadbd ] || { echo "MariaDB not installed: skipping its tests"; return 0; }
  MY_DIR=$(mktemp -d /tmp/dqx-my.XXXXXX)
  local port user_opt=() password=dqx-test-my
  port=$(free_port 53306)
  if [ "$(id -u)" -eq 0 ]; then chown mysql "$MY_DIR"; user_opt=(--user=mysql); fi
  mariadb-install-db --no-defaults --datadir="$MY_DIR/data" "${user_opt[@]}" \
    --auth-root-authentication-method=normal --skip-test-db >"$MY_DIR/install.log" 2>&1
  /usr/sbin/mariadbd --no-defaults --datadir="$MY_DIR/data" --socket="$MY_DIR/sock" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$MY_DIR/pid" --log-error="$MY_DIR/error.log" \
    --skip-log-bin --innodb-flush-log-at-trx-commit=0 "${user_opt[@]}" >/dev/null 2>&1 &
  local i
  for i in $(seq 1 100); do
    mariadb --no-defaults -S "$MY_DIR/sock" -uroot -e 'select 1' >/dev/null 2>&1 && break
    sleep 0.2
  done
  mariadb --no-defaults -S "$MY_DIR/sock" -uroot -e \
    "CREATE USER 'dqx'@'127.0.0.1' IDENTIFIED BY '$password'; GRANT ALL ON *.* TO 'dqx'@'127.0.0.1';"
  export DQX_TEST_MYSQL="127.0.0.1:$port" DQX_TEST_MYSQL_USER=dqx DQX_TEST_MYSQL_PASSWORD=$password
  echo "MariaDB on 127.0.0.1:$port"
}

stop_mariadb() {
  [ -n "${MY_DIR:-}" ] || return 0
  if [ -f "$MY_DIR/pid" ]; then kill "$(cat "$MY_DIR/pid")" 2>/dev/null || true; fi
  for _ in $(seq 1 50); do [ -f "$MY_DIR/pid" ] || break; sleep 0.2; done
  rm -rf "$MY_DIR"
  MY_DIR=
}

start_services() {
  trap stop_services EXIT
  start_postgres
  start_mariadb
}

stop_services() {
  stop_postgres
  stop_mariadb
}
