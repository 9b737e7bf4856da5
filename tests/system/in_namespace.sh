#!/usr/bin/env bash
# Runs a command in a network namespace of its own, with its loopback up: the servers of
# the system tests listen on the programs' built-in patch address, and two workers (or a
# worker and anybody else on this machine) then never meet on it. As root the namespace
# is made directly; otherwise inside a user namespace whose root is the caller.
set -euo pipefail
if unshare --net true 2>/dev/null; then
  exec unshare --net -- bash -c 'ip link set lo up && exec "$@"' in_namespace "$@"
fi
exec unshare --net --map-root-user -- bash -c 'ip link set lo up && exec "$@"' in_namespace "$@"
