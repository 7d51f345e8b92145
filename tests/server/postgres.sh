#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server's tests and load runs.
#   postgres.sh start DIR PORT   initialises DIR/data and starts it on 127.0.0.1:PORT; prints the URL (no
#                                password in it: that is in DIR/password, for PGPASSWORD)
#   postgres.sh stop DIR         stops it
# PostgreSQL refuses to run as root, so as root the cluster belongs to, and runs as, the user nobody.
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "postgres.sh: no PostgreSQL server found under /usr/lib/postgresql (scripts/setup.sh installs it)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

case $cmd in
  start)
    port=${3:?port}
    mkdir -p "$dir"
    head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$dir/password"
    chmod 600 "$dir/password"
    if [ "$(id -u)" -eq 0 ]; then chown -R nobody "$dir"; fi
    chmod 700 "$dir"
    # The cluster's owner may not be able to enter the folder we were started from.
    cd "$dir"
    if ! as_owner test -w "$dir"; then
      echo "postgres.sh: $dir is not reachable by the cluster's owner (nobody); use a folder under /tmp" >&2
      exit 1
    fi
    as_owner "$bindir/initdb" -D "$dir/data" -U skarvel --auth=scram-sha-256 --pwfile="$dir/password" \
      -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    if ! as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200" start >/dev/null; then
      echo "postgres.sh: PostgreSQL did not start; its log:" >&2
      cat "$dir/server.log" >&2 || true
      exit 1
    fi
    echo "postgresql://skarvel@127.0.0.1:$port/postgres"
    ;;
  stop)
    cd /
    [ -d "$dir/data" ] && as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    ;;
  *)
    echo "postgres.sh: start or stop" >&2
    exit 2
    ;;
esac
