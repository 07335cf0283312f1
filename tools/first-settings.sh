#!/usr/bin/env bash
# Makes a first settings folder for the program in the given folder (default: ~/Documents/Harvelle) when
# the user's store names none for the program's folder: the settings file aldrane.ini, the folders the
# file kinds default to, the default library beside the program (library/: adsorptives, methods and reference
# tables; a file already there is kept), and the store entry that records the folder for the program's folder.
# It also lays the fluid files the program ships into the settings folder's "fluids/".
# With --demo the settings file configures one demonstration analyzer (unit 1, serial DEM1).
# Usage: tools/first-settings.sh [--demo] <program folder> [settings folder]
set -euo pipefail
demo=0
if [[ ${1:-} == --demo ]]; then demo=1; shift; fi
program=$(cd "$1" && pwd)
settings=${2:-$HOME/Documents/Harvelle}
# The demonstration unit in the settings file, also when the folder was made before.
demo_unit() {
  local ini=$1
  [[ $demo == 1 ]] || return 0
  [[ -f $ini ]] || printf '[private]\nShowSplash=0\n' > "$ini"
  /usr/bin/python3 - "$ini" <<'PY'
import configparser, sys
path = sys.argv[1]
ini = configparser.ConfigParser(interpolation=None, strict=False, delimiters=('=',))
ini.optionxform = str
ini.read(path, encoding='utf-8')
for section, values in (('private', {'Units': '1'}), ('Unit 1', {'Serial': 'DEM1', 'Model': 'K618'})):
    if not ini.has_section(section):
        ini.add_section(section)
    for key, value in values.items():
        ini.set(section, key, value)
with open(path, 'w', encoding='utf-8') as out:
    ini.write(out, space_around_delimiters=False)
PY
}
# The fluid files the program ships, in the settings folder's "fluids/" where the fluid-property evaluator
# looks for them; a folder the user already has is left as it is.
lay_fluids() {
  local folder=$1/fluids
  [[ -d $folder || ! -d $program/resources/fluids ]] && return 0
  mkdir -p "$folder"
  cp "$program"/resources/fluids/*.fld "$folder/"
}
store=${XDG_CONFIG_HOME:-$HOME/.config}/Harvelle/aldrane.ini
section='[SOFTWARE\Harvelle\aldrane\documents]'
if [[ -f $store ]] && grep -qF "$program/=" "$store"; then
  known=$(grep -F "$program/=" "$store" | head -1)
  demo_unit "${known#*=}aldrane.ini"
  lay_fluids "${known#*=}"
  exit 0
fi
mkdir -p "$settings" "$(dirname "$store")"
for sub in data data/notebooks param service service/userdiag service/template Libraries referenc scripts spc models; do
  mkdir -p "$settings/$sub"
done
[[ ! -d $program/library ]] || cp -Rn "$program/library/." "$settings/"
[[ -f $settings/aldrane.ini ]] || printf '[private]\nShowSplash=0\n' > "$settings/aldrane.ini"
demo_unit "$settings/aldrane.ini"
lay_fluids "$settings"
if [[ -f $store ]] && grep -qF "$section" "$store"; then
  tmp=$(mktemp "$store.XXXXXX")
  # Through the environment: awk -v would read the section's backslashes as escapes.
  s="$section" line="$program/=$settings/" awk '{ print } $0 == ENVIRON["s"] { print ENVIRON["line"] }' "$store" > "$tmp"
  mv "$tmp" "$store"
else
  printf '%s\n%s\n' "$section" "$program/=$settings/" >> "$store"
fi
