# Sourced by scripts that start programs of their own.
# stop PID: SIGTERM, then SIGKILL after two seconds (once a database has been attached, the
# client library's engine catches SIGTERM and carries on).
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 20); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
