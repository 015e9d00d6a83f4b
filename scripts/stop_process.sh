# Sourced by scripts that start programs of their own.
# stop PID: SIGTERM, then SIGKILL after two seconds, for a program that does not end on SIGTERM
# (Kvarnel's own end on it at once; the kill is for whatever else was started, such as Xvfb).
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 20); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
