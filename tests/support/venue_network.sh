#!/usr/bin/env bash
# Runs a command in a network of its own in which multicast works as on a venue network: a fresh
# network namespace whose loopback interface is up, carries multicast and routes 224.0.0.0/4, so
# discovery pings and replies pass between processes inside it, and port 80 is free for a
# simulated controller. The namespace is removed when the command ends; its exit status is the
# command's. Needs root (network namespaces); anyone else gets an error, nothing is run.
# Usage: venue_network.sh COMMAND [ARGUMENTS...]
set -u
if [ "$(id -u)" -ne 0 ]; then
  echo "venue_network.sh: network namespaces need root" >&2
  exit 2
fi
name="vsvenue$$"
ip netns add "$name" || exit 2
trap 'ip netns delete "$name" 2>/dev/null' EXIT
ip -n "$name" link set lo up &&
  ip netns exec "$name" ip link set lo multicast on &&
  ip netns exec "$name" ip route add 224.0.0.0/4 dev lo || exit 2
ip netns exec "$name" "$@"
