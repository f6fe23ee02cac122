#!/usr/bin/env bash
# Whatever keeps the player's progress from the disk is told, not only logged: one line on
# standard error, a notice in the game (seen in the dump), and an exit status of 1 when the run's
# progress could not be saved. Only a damaged save is moved aside (and its rows carried over);
# every other fault leaves the files exactly as they were.
#
# Permission faults run the game as an ordinary user (uid 65534) when this runs as root, which
# ignores file modes. A full disk is a 1 MB tmpfs, where root may mount one; elsewhere those two
# cases are skipped (the store's own tests cover them through a SQLite VFS shim).
source "$(dirname "$0")/support/lib.sh"

chmod 755 "$WORK"  # the player must reach their data folder
OUT="$WORK/out"
mkdir -p "$OUT"
chmod 777 "$OUT"
as_player=()
root=false
permissions=true
if [ "$(id -u)" -eq 0 ]; then
  root=true
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  command -v setpriv >/dev/null || permissions=false
fi
disk=""
cleanup() {
  [ -n "$disk" ] && umount "$disk" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# A returning player's store: the record seeded by a first run, then 283 coins.
players_store() {
  mkdir -p "$1"
  "$TAMBLOR" --headless --frames 2 --data-dir "$1" >/dev/null 2>&1
  sqlite3 "$1/settings.db" "UPDATE prefs SET value = 283 WHERE key = 'coins'"
  if $root; then chown -R 65534:65534 "$1"; fi
}
give_away() {  # FILE: it now belongs to another user (or, not as root, to no one who may read it)
  if $root; then
    chown 0:0 "$1"
    chmod 600 "$1"
  else
    chmod 000 "$1"
  fi
}
# Names, modes, owners and contents of everything in the data folder.
state_of() {
  if [ -d "$1" ]; then (cd "$1" && ls -ln --time-style=+ . && find . -type f -exec sha256sum {} + | sort); else sha256sum "$1"; fi
}

# told NAME DATA_DIR STATUS TITLE SAYS COINS DISK [RUNNER...]
#   STATUS: the exit status; TITLE: the notice's title; SAYS: words of the stderr line;
#   COINS: the coins the run played with (283 read from the store, or the 100 of a fresh record);
#   DISK: "untouched" or "moved aside".
told() {
  local name=$1 dir=$2 want_status=$3 title=$4 says=$5 coins=$6 disk_after=$7
  shift 7
  local before status=0
  before=$(state_of "$dir" 2>&1)
  "$@" "$TAMBLOR" --headless --frames 30 --data-dir "$dir" --dump "$OUT/$name.json" \
    >"$OUT/$name.out" 2>"$OUT/$name.err" || status=$?
  expect_eq "$name: exit status" "$status" "$want_status"
  expect_eq "$name: lines on stderr" "$(wc -l <"$OUT/$name.err")" 1
  grep -qF -- "$says" "$OUT/$name.err" || fail "$name: stderr does not say '$says': $(cat "$OUT/$name.err")"
  [ -f "$OUT/$name.json" ] || { fail "$name: no dump"; return; }
  expect_eq "$name: notice up" "$(dumped "$OUT/$name.json" 'obj("SaveNoticeCanvas/noticePanel")["active"]')" True
  expect_eq "$name: notice title" "$(dumped "$OUT/$name.json" 'obj("SaveNoticeCanvas/noticePanel/noticeTitle")["text"]')" "$title"
  local sentence
  sentence=$(dumped "$OUT/$name.json" 'obj("SaveNoticeCanvas/noticePanel/noticeText")["text"]' || true)
  [ -n "$sentence" ] || fail "$name: the notice says nothing"
  case "$sentence" in */*) fail "$name: the notice shows a path: $sentence" ;; esac
  expect_eq "$name: coins played with" "$(dumped "$OUT/$name.json" 'd["prefs"].get("coins")')" "$coins"
  if [ "$disk_after" = untouched ]; then
    expect_eq "$name: files on disk" "$(state_of "$dir" 2>&1)" "$before"
  else
    [ -n "$(find "$dir" -maxdepth 1 -name 'settings.db.corrupt-*')" ] || fail "$name: nothing moved aside: $(ls "$dir")"
    expect_eq "$name: fresh store" "$(sqlite3 "$dir/settings.db" 'PRAGMA integrity_check')" ok
  fi
  echo "$name: $(cat "$OUT/$name.err")"
}

# The data folder is a file.
d=$(fresh_dir)
rmdir "$d" && echo "not a folder" >"$d"
told folder_is_a_file "$d" 1 "NOT SAVING" "tamblor: cannot use the data folder" 100 untouched

# A damaged save: replaced by a fresh one that saves again, so the run succeeds.
d=$(fresh_dir)
head -c 8192 /dev/urandom >"$d/settings.db"
told damaged "$d" 0 "SAVE REPAIRED" "is unusable (not a database)" 100 "moved aside"

# Locked by another program: a sqlite3 shell in the middle of an exclusive transaction.
d=$(fresh_dir)
players_store "$d"
mkfifo "$WORK/hold"
sqlite3 "$d/settings.db" <"$WORK/hold" >/dev/null &
holder=$!
exec 7>"$WORK/hold"
echo "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 1;" >&7
sleep 0.5
told locked "$d" 1 "NOT SAVING" "database is locked" 100 untouched
exec 7>&-
wait "$holder" || true

if $permissions; then
  d=$(fresh_dir)
  players_store "$d"
  chmod 444 "$d/settings.db"
  told read_only_file "$d" 1 "NOT SAVING" "the file may not be written" 283 untouched "${as_player[@]}"

  d=$(fresh_dir)
  players_store "$d"
  chmod 555 "$d"
  told read_only_folder "$d" 1 "NOT SAVING" "its folder may not be written" 283 untouched "${as_player[@]}"
  chmod 755 "$d"

  d=$(fresh_dir)
  players_store "$d"
  give_away "$d/settings.db"
  told file_of_another_user "$d" 1 "NOT SAVING" "Permission denied" 100 untouched "${as_player[@]}"

  # The -wal and -shm of a session that died, left by another user.
  d=$(fresh_dir)
  players_store "$d"
  python3 - "$d/settings.db" <<'PY'
import os, sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("PRAGMA wal_autocheckpoint=0")
c.execute("UPDATE prefs SET value = 284 WHERE key = 'coins'")
os._exit(0)  # no close, no checkpoint: the last frames stay in the -wal
PY
  give_away "$d/settings.db-wal"
  give_away "$d/settings.db-shm"
  told wal_of_another_user "$d" 1 "NOT SAVING" "its -wal may not be read or written" 100 untouched "${as_player[@]}"
else
  echo "skipped the permission cases: no setpriv to run the game as another user"
fi

# Closing the notice: it goes, and the same cause does not bring it back.
d=$(fresh_dir)
rmdir "$d" && echo "not a folder" >"$d"
printf '0.5 click closeNotice\n3 quit\n' >"$WORK/close.script"
status=0
"$TAMBLOR" --headless --data-dir "$d" --script "$WORK/close.script" --dump "$OUT/closed.json" >/dev/null 2>&1 || status=$?
expect_eq "closed: exit status" "$status" 1
expect_eq "closed: notice gone" "$(dumped "$OUT/closed.json" 'obj("SaveNoticeCanvas/noticePanel")["active"]')" False

# A full disk, at start-up and for the first frame's save.
disk="$WORK/disk"
mkdir -p "$disk"
if mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
  fill_leaving() {  # KB: fills the small disk but for KB kilobytes
    local avail
    avail=$(df -k --output=avail "$disk" | tail -1)
    dd if=/dev/zero of="$disk/fill.$RANDOM" bs=1k count=$((avail - $1)) 2>/dev/null || true
  }
  players_store "$disk/full"
  fill_leaving 0
  told disk_full_at_start "$disk/full" 1 "NOT SAVING" "disk I/O error" 283 untouched
  rm -f "$disk"/fill.*

  # Room for the -shm that opening makes (32 KB), none for the first frame's writes.
  mkdir -p "$disk/fills"
  sqlite3 "$disk/fills/settings.db" "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')), value NOT NULL)" >/dev/null
  fill_leaving 32
  told disk_fills_in_play "$disk/fills" 1 "NOT SAVING" "database or disk is full" 100 untouched
  rm -f "$disk"/fill.*
else
  echo "skipped the full-disk cases: no permission to mount a tmpfs here"
fi

finish
