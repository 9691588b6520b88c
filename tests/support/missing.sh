# SPDX-License-Identifier: MIT
# Sourced by the shell checks. missing REASON: a real component the check needs (a server, a
# bus, a mount namespace) is missing here. In CI (CI=true) the check fails with the reason, so
# that a run cannot pass without it; elsewhere it is skipped, saying why, with status 77.
missing() {
    if [[ ${CI:-} == true ]]; then
        echo "  FAIL  missing in CI: $1"
        exit 1
    fi
    echo "  skipped: $1"
    exit 77
}
