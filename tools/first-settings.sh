#!/usr/bin/env bash
# Makes a first settings folder for the program in the given folder (default: ~/Documents/Harvelle) when
# the user's store names none for the program's folder: the settings file aldrane.ini, the folders the
# file kinds default to, and the store entry that records the folder for the program's folder.
# Usage: tools/first-settings.sh <program folder> [settings folder]
set -euo pipefail
program=$(cd "$1" && pwd)
settings=${2:-$HOME/Documents/Harvelle}
store=${XDG_CONFIG_HOME:-$HOME/.config}/Harvelle/aldrane.ini
section='[SOFTWARE\Harvelle\aldrane\documents]'
if [[ -f $store ]] && grep -qF "$program/=" "$store"; then exit 0; fi
mkdir -p "$settings" "$(dirname "$store")"
for sub in data data/notebooks param service service/userdiag service/template Libraries referenc scripts spc models; do
  mkdir -p "$settings/$sub"
done
[[ -f $settings/aldrane.ini ]] || printf '[private]\nShowSplash=0\n' > "$settings/aldrane.ini"
if [[ -f $store ]] && grep -qF "$section" "$store"; then
  tmp=$(mktemp "$store.XXXXXX")
  awk -v s="$section" -v line="$program/=$settings/" '{ print } $0 == s { print line }' "$store" > "$tmp"
  mv "$tmp" "$store"
else
  printf '%s\n%s\n' "$section" "$program/=$settings/" >> "$store"
fi
