#!/bin/sh
# Runs the account tests under nss_wrapper and pam_wrapper as an unprivileged uid, as they must hold for
# a user without rights. Run as root only (it drops to the uid); otherwise it skips (code 77), since the
# ordinary wrapped run already is unprivileged.
# Usage: run-unprivileged.sh <security_tests> <pam_wrapper.so> <nss_wrapper.so> <pam service file>
set -eu
[ "$(id -u)" -eq 0 ] || exit 77
command -v setpriv >/dev/null || exit 77
uid=64123
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/pam" "$folder/tmp"
cp "$4" "$folder/pam/aldrane"
chown -R "$uid:$uid" "$folder"
chmod 755 "$folder"
cd "$folder/tmp"
setpriv --reuid="$uid" --regid="$uid" --clear-groups \
  env -i PATH=/usr/bin:/bin HOME="$folder/tmp" TMPDIR="$folder/tmp" LANG=C.UTF-8 \
  LD_PRELOAD="$2:$3" PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$folder/pam" \
  NSS_WRAPPER_PASSWD="$folder/passwd" NSS_WRAPPER_GROUP="$folder/group" NSS_WRAPPER_SHADOW="$folder/shadow" \
  NSS_WRAPPER_HOSTNAME=labhost ALDRANE_ACCOUNTS_DIR="$folder" \
  "$1" --gtest_filter='Accounts*'
