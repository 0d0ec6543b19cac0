#!/usr/bin/env bash
# The bash completion of velnor-table, run in a real bash with
# bash-completion loaded, as Tab would run it.
#   completion_test.sh BASH_COMPLETION_SCRIPT COMPLETION_FILE VELNOR_TABLE
set -u
bash_completion_script=$1
completion_file=$2
tool=$3

# shellcheck disable=SC1090
source "$bash_completion_script"
# shellcheck disable=SC1090
source "$completion_file"

failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run_completion WORD...: COMPREPLY for the command line "velnor-table
# WORD...", the cursor at the end of the last word.
run_completion() {
  COMP_WORDS=("$tool" "$@")
  COMP_CWORD=$#
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _comp_velnor_table "$tool" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
}

# complete_line WORD...: those replies sorted, on one line.
complete_line() {
  run_completion "$@"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}

# expect NAME GOT WANTED
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: got [$2], wanted [$3]"
    failures=$((failures + 1))
  fi
}

# Every long option --help lists, and nothing else, after "--".
help_options=$("$tool" --help | grep -oE '^ +(-[a-z], ?)?--[a-z-]+' | grep -oE -- '--[a-z-]+' | LC_ALL=C sort -u |
  tr '\n' ' ' | sed 's/ $//')
got=$(complete_line -- | tr ' ' '\n' | grep -E -- '^--' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//')
expect "options after --" "$got" "$help_options"
case " $got " in *" --format "*" --latitude "*" --tz "*) ;; *) expect "options include the main ones" "$got" "... --format ... --latitude ... --tz ..." ;; esac

# --format: the values --help shows, which are at least text, csv and json.
formats=$(complete_line --format '')
for value in csv json text; do
  case " $formats " in *" $value "*) ;; *) expect "--format offers $value" "$formats" "... $value ..." ;; esac
done
for value in $formats; do
  case $value in text | csv | json | ics | pdf) ;; *) expect "--format offers only formats" "$formats" "text csv json [ics] [pdf]" ;; esac
done

while IFS='|' read -r name words wanted; do
  # shellcheck disable=SC2086
  expect "$name" "$(complete_line $words)" "$wanted"
done <<'CASES'
--format prefix|--format c|csv
--format=prefix|--format=j|json
--layout|--layout ''|day night
--paper|--paper ''|a4 letter
--month names|--month Ma|Mar May
--month all|--month J|Jan Jul Jun
--tz|--tz Europe/Be|Europe/Belfast Europe/Belgrade Europe/Berlin
--tz every zone|--tz Fac|Factory
--tz outside|--tz Etc/GMT+1|Etc/GMT+1 Etc/GMT+10 Etc/GMT+11 Etc/GMT+12
--tz none of posix or right|--tz posix/Eur|
--latitude takes no file|--latitude 3|
--events names|--events sunr|sunrise
--events after a comma|--events sunrise,moonr|sunrise,moonrise
--sun-altitude names|--sun-altitude gol|golden-hour
--sun-altitude after a comma|--sun-altitude -4,bl|-4,blue-hour
--place needs a letter|--place ''|
--no-table|--no-t|--no-table
--no-table takes no value|--no-table --lay|--layout
CASES

# replies_include NAME WANTED WORD...: one of the replies for "velnor-table
# WORD..." is WANTED (a place name may hold spaces).
replies_include() {
  local name=$1 wanted=$2 reply
  shift 2
  run_completion "$@"
  for reply in "${COMPREPLY[@]}"; do
    [ "$reply" = "$wanted" ] && return
  done
  expect "$name" "${COMPREPLY[*]}" "... $wanted ..."
}

# Every --events name --help lists is offered, and nothing else.
help_events=$("$tool" --help | awk '$1 == "--events" { on = 1 } on && /\(default/ { print; exit } on { print }' |
  grep -oE '[a-z]+_[a-z_]+|moonrise|moonset|sunrise|sunset|supermoon|conjunction|opposition|elongation' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//')
expect "--events offers every event" "$(complete_line --events '')" "$help_events"

# --place and --find-place: the gazetteer's names, accents and case aside,
# in English and in other languages, with spaces.
# Each reply begins with what was typed, as typed, and goes on as the name
# is written: Tab never takes back a letter.
replies_include "--place accents" "Zürich" --place Zür
replies_include "--place without accents" "reykjavík" --place reykjav
replies_include "--place accents left out" "Zurich" --place Zur
replies_include "--place other language" "wien" --place wie
replies_include "--place spaces" "new york city" --place "new york c"
replies_include "--place hyphens" "aix en-Provence" --place "aix en"
replies_include "--place as typed" "Lisbon" --place Lisb
replies_include "--find-place" "Portsmouth" --find-place Portsm
for typed in Lisb lisb Zur zür "new y" "Sao P"; do
  run_completion --place "$typed"
  erased=
  for reply in "${COMPREPLY[@]}"; do
    [ "${reply:0:${#typed}}" = "$typed" ] || erased="$erased [$reply]"
  done
  expect "--place $typed: replies begin as typed" "${#COMPREPLY[@]}${erased}" "${#COMPREPLY[@]}"
  [ "${#COMPREPLY[@]}" -gt 0 ] || expect "--place $typed: some reply" "none" "some"
done

# The months in calendar order, as bash is told to leave them.
run_completion --month J
expect "--month in calendar order" "${COMPREPLY[*]}" "Jan Jun Jul"
run_completion --month ''
expect "--month all in order" "${COMPREPLY[*]}" "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"
expect "--from today" "$(complete_line --from t)" "today"
expect "--remind takes no file" "$(complete_line --remind 3)" ""

# The zone list leaves out what is not a zone file and the posix/ and
# right/ copies.
mkdir -p "$scratch/zoneinfo/Europe" "$scratch/zoneinfo/posix/Europe" "$scratch/zoneinfo/right/Europe"
for zone in Europe/Berlin posix/Europe/Bern right/Europe/Berlin; do
  printf 'TZif2\n' > "$scratch/zoneinfo/$zone"
done
printf '# tz zone descriptions\nDE\t+5230+01322\tEurope/Berlin\n' > "$scratch/zoneinfo/zone.tab"
printf 'not a zone\n' > "$scratch/zoneinfo/Europe/Notes"
ln -s Berlin "$scratch/zoneinfo/Europe/Busingen"
ln -s Europe/Berlin "$scratch/zoneinfo/localtime"
offered=$(VELNOR_ZONEINFO=$scratch/zoneinfo complete_line --tz '')
expect "--tz fixture" "$offered" "Europe/Berlin Europe/Busingen"
# The tool takes as a zone exactly what is offered: the others it refuses
# as no zone (exit 2), the offered ones it reads (these, not being whole
# zone files, as damaged: exit 1).
for name in Europe/Berlin Europe/Busingen posix/Europe/Bern right/Europe/Berlin zone.tab Europe/Notes localtime Europe; do
  VELNOR_ZONEINFO=$scratch/zoneinfo "$tool" --latitude 52N --longitude 13E --tz "$name" --year 2027 --month 3 \
    >/dev/null 2>&1
  status=$?
  case " $offered " in *" $name "*) wanted=1 ;; *) wanted=2 ;; esac
  expect "--tz $name as offered" "$status" "$wanted"
done

# Files after -o, --output, --chart, --phases and --sites.
mkdir -p "$scratch/files/out"
touch "$scratch/files/out/table.csv" "$scratch/files/out/table.svg"
cd "$scratch/files" || exit 1
for option in -o --output --chart --phases --sites; do
  expect "files after $option" "$(complete_line "$option" out/t)" "out/table.csv out/table.svg"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures completion checks failed"
  exit 1
fi
echo "all completion checks passed"
