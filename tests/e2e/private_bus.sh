# Sourced first by a script that needs a D-Bus session of its own: the script runs again inside
# one, which ends with it. The accessibility bus's launcher and its registry (Debian's
# at-spi2-core) are started by it on the first request, and end when it ends. The session lasts
# at most bus_seconds (150 unless the script sets it before).
if [ -z "${KESTROVA_PRIVATE_BUS:-}" ]; then
    if ! command -v dbus-run-session >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
        echo "missing dbus-run-session or at-spi2-core: run scripts/install-deps.sh" >&2
        exit 1
    fi
    export KESTROVA_PRIVATE_BUS=1
    exec timeout --kill-after=10 "${bus_seconds:-150}" dbus-run-session -- bash "$0" "$@"
fi

# For a script whose client reads the accessibility tree in Python: sets python to Debian's
# python3, which has the GObject bindings, whatever python3 comes first in PATH, and ends the
# script when the bindings are missing.
use_atspi_python() {
    python=/usr/bin/python3
    [ -x "$python" ] || python=python3
    if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
        echo "missing python3-gi or gir1.2-atspi-2.0: run scripts/install-deps.sh" >&2
        exit 1
    fi
}
