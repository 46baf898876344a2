#!/usr/bin/env bash
# Prints lists of windows on a real printer through the program's print
# routine and default-printer backend: a private CUPS server on the loopback
# interface, with a cups-pdf queue as its default printer. Checks that one
# page per window arrives with the texts the windows held, and that each of
# these gives one print-error message per sheet and prints nothing: no
# printing system at all, one that accepts connections and never answers
# (the list must end within seconds), a printer that refuses jobs, a default
# printer named by the user that does not exist, and no printer. Against two
# hostile servers (tests/cups/hostile_server.py), one answering a byte every
# two seconds and one passing on the first requests to the real server and
# then falling silent, a nine-sheet list ends within nine deadlines and a
# few seconds with one message per failed sheet, the program repaints within
# a second throughout and ends at once afterwards.
#
# Usage: test_cups_print.sh <path-to-ouvrix> <build-dir>
# Installs nothing: it needs cups, printer-driver-cups-pdf and poppler-utils
# (tools/ouvrix.sh test installs them) and root, since the cups-pdf backend
# only runs as root under a cupsd started as root. Without them it prints
# "skipped: ..." and exits with 77, which CTest reports as a skip.
set -u

build=${2:?usage: $0 <path-to-ouvrix> <build-dir>}
tool=$build/tests/ouvrix_print_list
silent_server=$build/tests/ouvrix_silent_server
hostile_server=$(cd "$(dirname "$0")/../cups" && pwd)/hostile_server.py
export PATH=$PATH:/usr/sbin:/sbin

skip() {
  echo "skipped: $*"
  exit 77
}

for t in "$tool" "$silent_server"; do
  [ -x "$t" ] || { echo "FAIL: $t is missing (build the tests first)"; exit 1; }
done

tmp=$(mktemp -d /tmp/ouvrix-cups.XXXXXX)
chmod 755 "$tmp"  # cupsd's filters run as lp and must reach the spool
queue=ouvrix$$
cupsd_pid=
silent_pid=
hostile_pid=
etc_conf=  # a cups-pdf configuration written into /etc/cups, when one had to be

cleanup() {
  local status=$?
  for pid in "$silent_pid" "$hostile_pid"; do
    [ -n "$pid" ] || continue
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
    kill -TERM "$cupsd_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  [ -n "$etc_conf" ] && rm -f "$etc_conf"
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

show_logs() {
  for f in "$tmp"/log/error_log "$tmp"/log/cups-pdf-*_log; do
    [ -f "$f" ] || continue
    echo "--- $f (last lines)"
    tail -n 40 "$f"
  done
}

fail() {
  echo "FAIL: $*"
  show_logs
  exit 1
}

mkdir -p "$tmp"/{etc,spool/tmp,cache,state,log,out,cups-pdf-spool,client,home,run}

# The clients have no options file of their own and no default named for them.
export CUPS_SERVERROOT=$tmp/client
export HOME=$tmp/home
export XDG_RUNTIME_DIR=$tmp/run
export QT_QPA_PLATFORM=offscreen
unset LPDEST PRINTER

run_tool() {
  timeout 120 "$tool" "$@" 2>"$tmp/log/tool.err"
}

failures=0
check() {
  if eval "$1"; then echo "ok: $2"; else echo "not ok: $2"; failures=$((failures + 1)); fi
}

# The print-error messages in the tool's output.
count_messages() {
  grep -c "^message: Impossible d'imprimer la feuille.$" <<<"$1"
}

# A free port on 127.0.0.1: nothing answers there.
free_port() {
  local p
  for _ in $(seq 30); do
    p=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

# The seven sheets of the longest print list of the guide.
long_list=(Form4 Form5 Form7 Form6 Form8 Form9 Form12)

# 1. No printing system at all: nothing listens where the server is named.
nothing=$(free_port) || skip "found no free port on 127.0.0.1"
out=$(CUPS_SERVER=127.0.0.1:$nothing run_tool Form90 Form12 Form54)
status=$?
echo "$out"
messages=$(count_messages "$out")
check '[ $status -eq 1 ] && [ "$messages" -eq 3 ] && grep -q "^printed 0 failed 3$" <<<"$out"' \
  "no printing system gives three messages for three sheets (got $messages)"

# 2. A printing system that accepts the connection and never answers: every
#    sheet of the longest list fails, and the list ends within seconds (the
#    library's own waits would take minutes).
"$silent_server" 60 >"$tmp/silent.port" &
silent_pid=$!
for _ in $(seq 50); do [ -s "$tmp/silent.port" ] && break; sleep 0.1; done
silent_port=$(head -n 1 "$tmp/silent.port")
[ -n "$silent_port" ] || fail "the silent server did not start"
started=$(date +%s%N)
out=$(CUPS_SERVER=127.0.0.1:$silent_port timeout 30 "$tool" "${long_list[@]}" 2>"$tmp/log/tool.err")
status=$?
took_ms=$((($(date +%s%N) - started) / 1000000))
echo "$out"
messages=$(count_messages "$out")
check '[ $status -eq 1 ] && [ "$messages" -eq 7 ] && grep -q "^printed 0 failed 7$" <<<"$out"' \
  "a silent printing system gives seven messages for seven sheets (got $messages, status $status)"
check '[ "$took_ms" -lt 12000 ]' "the list against a silent printing system ended in ${took_ms} ms"
kill -TERM "$silent_pid" 2>/dev/null
wait "$silent_pid" 2>/dev/null
silent_pid=

# The longest list of the guide, nine sheets ("Rubrique complète" of Form23),
# and the bound of one request to the printing system, in milliseconds.
nine_list=(Form23 Form24 Form27 Form25 Form28 Form26 Form29 Form30 Form31)
request_ms=3000

# Starts a hostile server (the arguments of hostile_server.py); sets $hostile_port.
start_hostile() {
  python3 "$hostile_server" "$@" >"$tmp/hostile.port" &
  hostile_pid=$!
  for _ in $(seq 50); do [ -s "$tmp/hostile.port" ] && break; sleep 0.1; done
  hostile_port=$(head -n 1 "$tmp/hostile.port")
  [ -n "$hostile_port" ] || fail "the hostile server ($*) did not start"
}
stop_hostile() {
  kill -TERM "$hostile_pid" 2>/dev/null
  wait "$hostile_pid" 2>/dev/null
  hostile_pid=
}

# Prints the nine-sheet list against the hostile server on $hostile_port and
# checks what any print server's misdeeds must leave: one message per failed
# sheet, the list over within nine request bounds and a few seconds, every
# ping answered within a second, the program ended at once afterwards. Sets
# $printed to the number of sheets printed.
nine_sheets_against() {
  local what=$1 started finished took_ms status messages ping ended_at
  started=$(date +%s%3N)
  out=$(CUPS_SERVER=127.0.0.1:$hostile_port timeout 120 "$tool" "${nine_list[@]}" 2>"$tmp/log/tool.err")
  status=$?
  finished=$(date +%s%3N)
  took_ms=$((finished - started))
  echo "$out"
  messages=$(count_messages "$out")
  printed=$(sed -n 's/^printed \([0-9]*\) failed [0-9]*$/\1/p' <<<"$out")
  ping=$(sed -n 's/^longest ping \([0-9]*\) ms$/\1/p' <<<"$out")
  ended_at=$(sed -n 's/^ended at \([0-9]*\)$/\1/p' <<<"$out")
  check '[ $status -eq 1 ] && [ -n "$printed" ] && [ "$messages" -ge 1 ] && [ $((printed + messages)) -eq 9 ] &&
    grep -q "^printed $printed failed $messages$" <<<"$out"' \
    "$what: one message per failed sheet ($messages failed, ${printed:-?} printed, status $status)"
  check '[ "$took_ms" -lt $((9 * request_ms + 5000)) ]' "$what: the list ended in ${took_ms} ms"
  check '[ -n "$ping" ] && [ "$ping" -lt 1000 ]' "$what: every ping answered, the longest in ${ping:-?} ms"
  check '[ -n "$ended_at" ] && [ $((finished - ended_at)) -lt 1000 ]' \
    "$what: the program ended $((finished - ${ended_at:-0})) ms after the list"
}

command -v python3 >/dev/null || skip "python3 not found (the hostile servers are Python scripts)"

# 3. A server that answers one byte every two seconds, whatever it is asked:
#    no wait of the library runs out, only the request's own bound.
start_hostile trickle
nine_sheets_against "a server answering a byte every two seconds"
check '[ "$printed" = 0 ]' "nothing printed through the trickling server"
stop_hostile

# What follows needs a private CUPS server with a PDF queue.
skip_rest() {
  [ "$failures" -eq 0 ] || fail "$failures check(s) failed"
  skip "$@"
}
[ "$(id -u)" -eq 0 ] || skip_rest "needs root: the cups-pdf backend runs only as root under a cupsd started as root"
for t in cupsd lpadmin lpstat cupsreject cupsaccept cancel pdftotext pdfinfo; do
  command -v "$t" >/dev/null || skip_rest "$t not found (install cups, cups-client and poppler-utils)"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x "$backend" ] && [ -f "$ppd" ] || skip_rest "the cups-pdf backend or its PPD is missing (install printer-driver-cups-pdf)"
id lp >/dev/null 2>&1 || skip_rest "no user lp for cupsd's filters"

port=$(free_port) || skip_rest "found no free port on 127.0.0.1"

cat >"$tmp/etc/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$tmp/etc/cups-files.conf" <<EOF
ServerRoot $tmp/etc
RequestRoot $tmp/spool
TempDir $tmp/spool/tmp
CacheDir $tmp/cache
StateDir $tmp/state
AccessLog $tmp/log/access_log
ErrorLog $tmp/log/error_log
PageLog $tmp/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
EOF
# cups-pdf reads /etc/cups/cups-pdf-<queue>.conf for the queue cups-pdf:/<queue>;
# its folder is built in. This one sends the PDFs into the test's folder.
cat >"$tmp/etc/cups-pdf-$queue.conf" <<EOF
Out $tmp/out
AnonDirName $tmp/out
Spool $tmp/cups-pdf-spool
Log $tmp/log
LogType 3
Grp root
EOF

# cupsd, as root in the foreground with its own files. Where a private mount
# namespace is allowed, the test's folder stands in for /etc/cups for cupsd
# and its children alone; else the queue's cups-pdf file goes into /etc/cups
# for the length of the test.
cupsd_cmd=(cupsd -f -c "$tmp/etc/cupsd.conf" -s "$tmp/etc/cups-files.conf")
if unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private \
    sh -c 'mount --bind "$1" /etc/cups && shift && exec "$@"' sh "$tmp/etc" "${cupsd_cmd[@]}" \
    >"$tmp/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  echo "cupsd on 127.0.0.1:$port in a private mount namespace"
else
  [ -d /etc/cups ] && [ -w /etc/cups ] || skip_rest "/etc/cups is not writable and no private mount namespace is allowed"
  etc_conf=/etc/cups/cups-pdf-$queue.conf
  cp "$tmp/etc/cups-pdf-$queue.conf" "$etc_conf"
  "${cupsd_cmd[@]}" >"$tmp/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  echo "cupsd on 127.0.0.1:$port, with $etc_conf"
fi

# The clients talk to this server only.
export CUPS_SERVER=127.0.0.1:$port

ready=
for _ in $(seq 100); do
  kill -0 "$cupsd_pid" 2>/dev/null || break
  if lpstat -r 2>/dev/null | grep -q "is running"; then ready=1; break; fi
  sleep 0.2
done
if [ -z "$ready" ]; then
  echo "cupsd did not start:"
  cat "$tmp/log/cupsd.out"
  show_logs
  skip_rest "cupsd could not run here (see its messages above)"
fi

# The queue. The default PDF-to-PostScript step (Ghostscript) turns embedded
# TrueType text into Type 3 glyphs without Unicode; pdftocairo keeps the text
# readable, so that the sheets can be read back.
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" -o pdftops-renderer-default=pdftocairo 2>"$tmp/log/lpadmin.err" ||
  fail "lpadmin could not add the queue: $(cat "$tmp/log/lpadmin.err")"
lpadmin -d "$queue" || fail "lpadmin could not make $queue the default printer"
lpstat -d | grep -q "system default destination: $queue" || fail "$queue is not the default printer: $(lpstat -d)"

# Waits until the queue has no job left to do; the PDFs are written by then.
wait_for_jobs() {
  for _ in $(seq 600); do
    if [ -z "$(lpstat -W not-completed -o "$queue" 2>/dev/null)" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Texts of every page of every PDF that arrived: one line per page, blanks squeezed.
page_texts() {
  local f n i
  for f in "$tmp"/out/*.pdf; do
    [ -f "$f" ] || continue
    n=$(pdfinfo "$f" 2>/dev/null | sed -n 's/^Pages: *//p')
    for i in $(seq "${n:-0}"); do
      pdftotext -layout -f "$i" -l "$i" "$f" - 2>/dev/null | tr -s ' \n\f' '  '
      echo
    done
  done
}

# 4. A list of five windows, none of them shown: three test sheets (one with
#    a text box and a result label set beforehand, one wider than a page),
#    the under-construction notice and the about window.
list=(Form90 Form91 Form92 Form12 Form54)
out=$(run_tool "${list[@]}")
status=$?
echo "$out"
check '[ $status -eq 0 ] && grep -q "^printed 5 failed 0$" <<<"$out"' "five sheets printed without a message"
wait_for_jobs || fail "the jobs did not finish within 60 s: $(lpstat -o "$queue")"
texts=$(page_texts)
pages=$(grep -c '' <<<"$texts")
check '[ "$pages" -eq 5 ]' "five pages arrived (got $pages)"
# Each window's texts on exactly one page, and every window on a page of its own.
declare -A page_of=()
for expect in "Form90:Premier feuillet imprimé" "Form91:123,45" "Form91:Résultat 67,89" "Form91:Second feuillet" \
  "Form92:Troisième feuillet réduit" "Form12:En construction" "Form54:TOUS DROITS RÉSERVÉS"; do
  window=${expect%%:*}
  want=${expect#*:}
  hits=$(grep -nF -- "$want" <<<"$texts" | cut -d: -f1)
  check '[ "$(grep -c "" <<<"$hits")" -eq 1 ] && [ -n "$hits" ]' "\"$want\" of $window on one page"
  if [ -n "${page_of[$window]:-}" ] && [ "${page_of[$window]}" != "$hits" ]; then
    check false "texts of $window on one page"
  fi
  page_of[$window]=$hits
done
distinct=$(printf '%s\n' "${page_of[@]}" | sort -u | grep -c '')
check '[ "$distinct" -eq 5 ]' "each window on a page of its own"
[ "$failures" -eq 0 ] || { echo "--- page texts"; echo "$texts"; }

# 5. A server that answers the first requests of its connection as the real
#    one does (it passes them on) and then falls silent, as a print server
#    whose process has stopped: the sheets before print, the one it stops
#    on and every later one fail, each with its message.
for allowed in 3 7; do
  rm -f "$tmp"/out/*.pdf
  start_hostile proxy "$port" "$allowed"
  nine_sheets_against "a server silent after $allowed requests"
  stop_hostile
  # The job the server fell silent on never had its document.
  cancel -a "$queue" 2>/dev/null
  wait_for_jobs || fail "the jobs did not finish within 60 s: $(lpstat -o "$queue")"
  pages=$(page_texts | grep -c '')
  check '[ "$pages" = "$printed" ]' "each sheet printed through the server silent after $allowed requests arrived (got $pages)"
done

# 6. A printer that refuses jobs: one message per sheet, nothing printed.
rm -f "$tmp"/out/*.pdf
cupsreject "$queue" || fail "cupsreject failed"
out=$(run_tool Form90 Form12 Form54)
status=$?
echo "$out"
messages=$(count_messages "$out")
check '[ $status -eq 1 ] && [ "$messages" -eq 3 ] && grep -q "^printed 0 failed 3$" <<<"$out"' \
  "a refusing printer gives three messages for three sheets (got $messages)"
wait_for_jobs
check '[ -z "$(ls "$tmp"/out)" ]' "nothing came out of the refusing printer"

# 7. The user names a default printer that the server does not have, while
#    the server's own default accepts jobs: the named one is the default, so
#    every sheet fails and nothing comes out of the other.
cupsaccept "$queue" || fail "cupsaccept failed"
out=$(PRINTER=nosuchqueue$$ run_tool Form90 Form12 Form54)
status=$?
echo "$out"
messages=$(count_messages "$out")
check '[ $status -eq 1 ] && [ "$messages" -eq 3 ] && grep -q "^printed 0 failed 3$" <<<"$out"' \
  "a missing named printer gives three messages for three sheets (got $messages)"
wait_for_jobs
check '[ -z "$(ls "$tmp"/out)" ]' "nothing came out of the server's default printer"

# 8. No printer at all: the default printer is gone, every sheet fails.
lpadmin -x "$queue" || fail "lpadmin could not remove the queue"
out=$(run_tool Form90 Form91 Form12 Form54)
status=$?
echo "$out"
messages=$(count_messages "$out")
check '[ $status -eq 1 ] && [ "$messages" -eq 4 ] && grep -q "^printed 0 failed 4$" <<<"$out"' \
  "no printer gives four messages for four sheets (got $messages)"

if [ "$failures" -ne 0 ]; then
  [ -s "$tmp/log/tool.err" ] && { echo "--- tool stderr"; tail -n 20 "$tmp/log/tool.err"; }
  fail "$failures check(s) failed"
fi
echo "all printer checks passed"
