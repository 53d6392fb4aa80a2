#!/usr/bin/env python3
"""The project save's fault run, by hand (not part of CI).

A project of 60,000 trials with three chart windows (bench/faultrun_save: the
real chart windows, SaveProjectFile and OpenProjectFileAt) is saved again and
again and killed with kill -9 while it saves: at a random moment of the save,
or just after a random one of its own steps (every file written, the old
files kept, the journal written, each rename, the commit: a wait for another
copy is none, so that step k is the same step whatever the save waited for),
now and then after the commit while it removes its kept files, or just after
a file it is about to make was named in its journal (before it was made); now
and then the next open is killed too while it undoes an interrupted save, or
while its message is shown.  Between a kill and the next open the folder is
now and then copied (cp -a) or moved to another file system and back, so
that every round runs where the project lies (the run counts, by /proc/mounts,
where each round's open and each kill happened, and fails where one fell
elsewhere).  Then one act of the table ACTS below may meet what the kill left;
each act says when it applies, what it does, and what the disk and the
message must show after it (at once, for the acts that open the project
themselves, or at the round's next open).

After every open: the project file and its chart files are of one save, byte
for byte the set before the save (old) or the set the save writes (new), or
the message says which file is of which save; no version's last copy is
removed while the set is not the other version; nothing the message says is
contradicted by the disk (a file it names that is not there, a file it calls
one version or neither that is not, files put back that are not, advice that
would undo a later complete set); nothing of a save's is left beside the set
after the next open and save under any name (a later save's record beside
another save's journal, .end, too; the folder's lock file,
.quendrix.lock, stays for good, empty or naming journals of saves, and is none
of that); files of the user's that
look like the program's own stay as they are.  Where what the kill left is a
save an open can put right, as the run itself knows the disk (its journal
complete and as the kill left it, each file of the set old or new, the kept
file of each one replaced intact, no act since that spoils them: an Act with
`spoils`), the next open puts it right (the files all old or all new, its
journal gone) and says so: naming the files and leaving them is a failure.
The user is owed a message of a killed save while its own journal (by its tag
and number) is left, until an open tells of it.

Each round's locks are the system's, or (QX_FAULTRUN_LOCK_MODES) fail as on a
file system without locks ("failing"), or show only on the computer that
takes them ("local"), or are those of NFS ("nfs": folder locks per computer,
file locks at the server, and every copy answers stat of a name and the list
of a folder from its computer's cache for up to 30 s, as an NFS client does:
QX_FAULTRUN_NAME_CACHE_MS=30000; the copies of one computer share that cache
through files in dir/nfs-caches, QX_FAULTRUN_NAME_CACHE_DIR, so that a change
one makes is seen at once by the others there and lags on another computer;
the caches start empty at each round and each act, so that what the run
itself changes in the folder is seen at once); in "local"
and "nfs" rounds the other copies stand for another computer.  In two rounds
in three a second copy opens and saves the project while the save is held after
a random one of its steps (and goes on a moment later, or, one time in two on
NFS or where an act below broke the agreement of the folder's lock, once that
copy is done; one such save in two is not killed): the copies keep apart, the files end as the set of one save,
every copy told saved has its set on disk (or a later save's), no copy calls
the held save interrupted while it went on (a part of a message is about it
where it names that save's files, or names none while its journal was the
project's only one) or removes its journal, and no copy reads a project file
and chart files of two saves untold.  After one kill in three, two copies
also race to save the project at once (the act race), each lock mode in turn
(in "local" and "nfs" on one computer or, one time in two, on two): the disk
holds the set of one, a copy whose set it is not was told so, and where both
were told saved the later one began only once the other's files were in
place.  At least a fifth of the rounds with two copies are "nfs" (with both
caches) where it is among the modes.  No message says "Bad file descriptor".

In two rounds of two copies in three, an act breaks the agreement of the
folder's lock while the save is held (the rows of ACTS with `at_hold`), so
that the journals' marks alone keep the copies apart: lock_deleted deletes
.quendrix.lock (the second copy makes a new one and takes its lock);
other_user makes the folder one that two users write (0777, its files 0666)
and .quendrix.lock another user's (uid 4242, 0644), and runs the held save's
copy or the second one as uid 4343 (setpriv), which cannot open that file for
writing and so cannot take the folder's lock for a save (as root only, not
on FAT; the owners and modes are put back once the round's copies are done).
The second copy opens and saves at the hold, checked as above, or (one time
in two) it opened the project before the save and saves at the hold (in
"local" and "nfs" rounds on this computer or, one time in two, another), the
held save going on once it is done (or, one time in three, as its commit
begins) and never killed: the files are the set of one save, a copy told
saved has its set on disk (or the other's, which began once its files were
in place), and where neither saved nothing changed.

In an "nfs" round without such an act, a copy on this computer or (one time
in two) another opens the project again and again while the round's save goes
on (loop_open: one driver process, its caches lasting across its opens; the
save pauses 150 ms at each step meanwhile, 1.5 s after each rename): each open reads the set of one
save, or its message names the files.  An act that breaks the folder lock's
agreement (lock_deleted, other_user, read_held, the races "marks") between
copies on two NFS computers is outside what the program promises where a
folder's list lags (the README says so): the rounds of lock_deleted and
other_user with a copy on another computer leave the cache of lists out (the
cache of names stays), and the summary says how many (read_held's copies and
the races "marks" are of one computer, and keep it).  At least a fifth of the
rounds of two copies are "nfs" with both caches (above).

Three more acts come in rounds of two copies.  read_held (system and NFS
locks): a copy opens before the save and is held once it put right what there
was, before it reads the files; the save is held between two renames, its
journal marked, and the folder's lock file deleted; then that copy goes on:
what it read is the set of one save (it waits for the mark).  late_save (NFS
locks, each copy with its cache of names): a copy that opened before the save,
on this computer or another, saves once the save ended: it is never told that
the other copy saved while its own save was under way.  In one race in two
with the system's or NFS's locks, only the journals' marks keep the copies
apart: one copy runs as another user, who cannot take the folder's lock (as
in other_user), and each pauses 250 ms once it marked its journal, so that
both mark before either looks; where neither copy saved, each was kept out by
a save it could not tell had ended ("may be under way"), else one of the two
gave way too little.

What a message says is checked per save: a message is split into its parts,
each about one save (as it names that save's files, or the project's path);
only a part about the project's own save that names its files lets its files
stay a mix (and then what it calls each file is checked), and the user owed a
message of a killed save is told only by a part about the project's own save.
A part about the save just killed, whose journal is as the kill left it byte
for byte, never says "is damaged", "cannot be told" or "may be of two saves"
(but where that save may be another copy's under way): with its journal the
open can tell every file.  The journal of a killed save is emptied now and
then (empty_journal: to 0 bytes or inside its first line, as a power cut
leaves it; cut_sweep cuts there too), or emptied while something else
changes a chart file that save had put in place (emptied_changed: written
again in place or replaced by a rename, with another chart file's bytes,
another copy's open checked at once, the folder put back after): no file
may then be called the version that save wrote that is not.  A
save killed just after its links
(its journal without an end) is followed by a whole save of a copy that
opened before it, killed just after its commit or, one time in two, once its
commit removed one of the first save's kept files (later_ends_cut), or just
after one of its renames (later_ends_cut_renamed); a save killed once its
journal was complete, nothing renamed, is followed by such a save killed
just after its commit or once it removed a kept file of the first
(later_ends_unrenamed).  The folder's lock file is
made by a copy under one of several umasks, by root or another user, in a
folder that grants other users, its group, or one user by an ACL entry only
(lock_mode, lock_mode_acl; setfacl): every user who may write the folder may
write the lock file, every user who may enter it may read it.

Three acts work in a folder of their own beside the project (a copy of the
set the last save wrote; as root only, not on FAT; setfacl), one of them
after one kill in five besides the act drawn, and check every
paragraph of each message whole against what it may say, and each of its
claims against the disk: a message they cannot check is a failure.
acl_unopened: a save of one user's copy (uid 4242, umask 077) is held after a
random step in that user's folder (0700), which grants uid 4343 by ACL
entries alone; at the hold the lock file that copy made must let uid 4343
read and write it, then its journal is narrowed to 0600 without ACL
entries and the folder's lock file deleted; a copy run as uid 4343 opens and
saves, or (one time in two) opened before the save and saves: it must not
save, and is told that it may not open that journal (named; it is there, it
may not read it, its owner is named rightly) and so cannot tell whether that
save is under way; nothing changed; then the held save ends saved, its set in
place.  acl_kept: the set given a group, mode 0640 and an ACL entry for uid
4343; a save killed just after a random step (or saved whole), the open that
puts it right, and a save after: every file of the set keeps its group, mode
and ACL (stat, getfacl), the files are of one set as the message says.
reader_holds: a copy holds the folder's lock to read the project's files
(the driver's QX_FAULTRUN_LOOK_HOLD_READ=2) while another saves there: that
save is refused and told that another copy is opening a project in its
folder and still reading its files, and nothing changed on disk.

What the disk holds is outside input; four acts meet it with another copy's
open, then another's open and save, each of which must end within 30 s, the
folder put back as the kill left it after (one of them, or renumbered, after
one kill in five besides the act drawn).  not_a_file: a named pipe (or, one
time in two, a socket) under a name of a journal of the project; each names
it as damaged ("is damaged: it is a named pipe, not a regular file"), it
stays, the files are one save's or named, nothing of the user's goes, the
save saves (where the file system makes neither, not tried: what its refusal
left under that name, an empty file on fusefat, goes).  unreadable_journal:
every read of the killed save's journal fails (EIO, the driver's seam
QX_FAULTRUN_JOURNAL_READ=eio); the open says it "cannot be read" and changes
nothing, the save removes neither it nor any
file of that save (as "kept until ... can be read" says); readable again
(one time in two in a copy of the folder made without its times, file by
file as `cp -r` without -p makes it, so that the times tell nothing), the
next open never puts that save back over the set saved since, and the next
open and save leave nothing of a save's.  unlisted_folder (as root,
not on FAT; else counted as not tried): the folder 0333, its files 0666, the
copies another user's (uid 4343), who cannot list it; the open says the
files cannot be listed, the save refuses, the disk stays as it was; with its
modes back, the next open puts right what it can.  foreign_line: a line put
into the killed save's journal naming, as a file it made, a file beside the
project that no save of it wrote (a user's file with the project's tag and
another number, one named as no save names a file, or the project file); the
open must call the journal damaged and leave that file and that save's files
as they are, and the save must not remove the user's file untold.
renumbered: the project file numbered anew at every look by its name
(QX_FAULTRUN_RENUMBER), as on FAT once the system forgot it; another copy's
open is checked as any, and another's open and save must save.

A share of the rounds of two copies (one in three: the held saves with a
second copy, and the races) runs as on FAT whatever the file system: every
copy of the round with the project file numbered anew at every look
(QX_FAULTRUN_RENUMBER) and every file's times told to FAT's 2 s
(QX_FAULTRUN_TIME_TICK_MS=2000), so that where two saves of the project file
of the same size fall in one tick only its bytes tell them apart; checked
as any round.  So that they do, the project file's time is made the start
of a tick just before the round's save (which waits for it once it said
"saving") or the race's begins (as if a save had just ended; only where
nothing of a save lies beside the set), and the copies' notes keep the
project file's size (QX_FAULTRUN_SAME_SIZE: the round's own "round <n>"
filled with '#' to the length of those it opened, the others' cut or
filled to it).  Each copy tells where it met the project file replaced
since it first looked by another of the same size and tick, before its own
files went in place (QX_FAULTRUN_TICK_LOG); the round's log and the summary
count them.

write_in_place: drawn after a kill, it makes the next round's copy run as on
FAT (whatever else the round has) and write a chart file in place between
two saves of its own (the driver's QX_FAULTRUN_WRITE_IN_PLACE=pch0.oc2): once
its set for <dir>/new is saved, it saves the project into the folder once
more, changed otherwise, at the start of a tick, then writes pch0.oc2 over in
place with the bytes of a third change of its size, its modification time
put back and its status changed in that save's tick (as another program
that writes a file in place leaves it where inode numbers do not last), and
only then begins the round's save, killed as any (the project file's time
not made the start of a tick: that save just gave it).  The set before that save
(<dir>/old) is the one written in place, so that the next open is checked
against those bytes as any: a kept file called changed that is not, or a
save it can put right named and left, is a failure.  Where the write fell
outside that tick (or the third change's file is of another size) the
driver says so and the summary counts it as missed.

Every part of every message any copy says (the round's open and save, the
second copies, the race's, the held save's, B of later_ends_cut and
advice_later, each act's opens) is checked against the set of the save it is
about.  The run keeps the set (md5 of p.qdp and pch0-2.oc2) from before and
after every save it knows of, by the name its files and journal carry
(qx<tag>-<num>, as the copies say the first file they name): the round's save,
each second copy's, each race copy's, B's, with the sum of the journal a kill
left.  A part is about the save whose files or journal it names, else about
the one journal there at the open that no other part names (of two, the one cut
short where the part tells of a save that replaced none of its files; an
open's claim, standing for the folder's lock where it fails, is no save's
journal and no message tells of it).  What
it says is looked up by its words (PART_CLAIMS: put back or as before, so the
set is that save's old one; completed, or all the versions it wrote, so the
new one; left as it is, under way, not all put back; a save or open refused
...) and per file ("<file>: the version that save wrote / from before that
save / not there / neither version / which version it is cannot be told"), and
held against the disk: a file called old or new is, neither is neither, one
that cannot be told (or files that "may be of two saves", a record "damaged")
only where that save's journal is not as the kill left it, "this mix" a mix,
a file "written after that save" one whose data is later than that save's
journal's (or that holds what that save wrote, or what a save the run made,
told saved after that save's kill, wrote, where the record a later save put
beside that save's journal, its name with .end, names it).
A part about a save whose set the run does not know, words it does not know,
or a file whose version it cannot establish is a claim the run cannot check:
a failure of its own kind, never a pass.  Where the disk may have changed since
the message (another copy at work meanwhile: the second copies, the race's,
B's, a copy that saved after it opened), only the save and the words are
checked.  The summary counts the claims checked by kind.

Prints the counts, each act's runs and failures, and the failures by kind;
exits non-zero on any failure (with QX_FAULTRUN_STOP_AT_FAILURE, at the
first: it prints the counts so far and after how many kills it came; told
to end with SIGTERM, it prints the counts so far too).  A part of the campaign runs on a FAT file
system where one can be mounted (root: mkfs.vfat and mount -o loop, else
fusefat), where names in either case lead to one file: there the project is
also opened as P.QDP.

Needs build/faultrun_save (cmake --build build -j3 --target faultrun_save).
The windows are real but drawn off screen (QT_QPA_PLATFORM=offscreen);
QX_FAULTRUN_PLATFORM=xcb draws them on $DISPLAY instead.
  QX_FAULTRUN_KILLS       kills during saves to reach (300)
  QX_FAULTRUN_DIR         where the project lies (a new folder under /tmp)
  QX_FAULTRUN_OTHER_FS    a folder on another file system, through which the
                          project is moved now and then, there and back
                          (/dev/shm)
  QX_BUILD_DIR            the build folder (build)
  QX_FAULTRUN_FAT         "no": no part on a FAT file system
  QX_FAULTRUN_FAT_KILLS   kills of the part on FAT (30)
  QX_FAULTRUN_ON          a folder on the file system where the project lies
                          (QX_FAULTRUN_DIR's); the part on FAT sets it
  QX_FAULTRUN_TRIALS      the project's trials (60,000)
  QX_FAULTRUN_FAT_TRIALS  those of the part on FAT (3,000)
  QX_FAULTRUN_ACTS        only these acts, by their names in ACTS (flip_bit
                          race ...), one after every kill that allows one;
                          else all, after 7 kills in 12, and a race after one
                          in three besides (with second_saves: a second copy
                          during every save; with lock_deleted or other_user,
                          that act in every round)
  QX_FAULTRUN_ACTS_OUT    acts left out (their names in ACTS)
  QX_FAULTRUN_LOCK_MODES  the locks of the rounds, among "system failing
                          local nfs" (all four, one as likely as another; at
                          least a fifth of the rounds with two copies are nfs
                          where it is among them)
  QX_FAULTRUN_LIST_CACHE  "no": no copy caches a folder's list (to tell what
                          that cache alone shows)
  QX_FAULTRUN_FAT_LIKE    "no": no round of two copies as on FAT; "all":
                          every one (else one in three)
  QX_FAULTRUN_SEED        the seed of the run's choices (printed at its start)
  QX_FAULTRUN_STOP_AT_FAILURE
                          "1": the run ends at its first failure (its
                          round's folder kept in <dir>/failures/ as every
                          failure's), without the part on FAT, and says
                          "stopped at the first failure ... after <n> kills
                          during a save"

The fault run itself is tested by faults seeded in the save's code, which it
must catch within 100 kills: scripts/faultrun-seeded <seed> [VAR=value ...]
applies scripts/faultrun-seeds/<seed>.patch to a scratch copy of the tree,
builds faultrun_save there and runs this script against it with
QX_FAULTRUN_STOP_AT_FAILURE=1 and QX_FAULTRUN_KILLS=100, and says whether and
after how many kills the seed was caught (scripts/faultrun-seeds/README.md).
"""

import hashlib
import os
import random
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import time
import urllib.parse
from dataclasses import dataclass
from typing import Callable, Optional

SET_FILES = ("p.qdp", "pch0.oc2", "pch1.oc2", "pch2.oc2")
SAVE_ID = re.compile(r"qx[0-9a-f]{8}-[0-9a-f]{8}")
KEPT_NAME = re.compile(r"^(p\.qdp|pch[0-2]\.oc2)\.qx[0-9a-f]{8}-[0-9a-f]{8}\.old$")
JOURNAL_NAME = re.compile(r"^p\.qdp\.qx.*\.jnl$")
# (A save's own files: its kept and temporary files, its journal, and the record that a later save put beside
# another save's journal of the files it put in place since, named as that journal with ".end".)
NAMED_FILE = re.compile(r"[^ ,:;()]+\.qx[0-9a-f]{8}-[0-9a-f]{8}\.(?:old|tmp|jnl|end)")
SAVE_FILE = re.compile(r"\.qx[0-9a-f]{8}-[0-9a-f]{8}\.(old|tmp|jnl|end)$|qt_temp\.")
# A line of the folder's lock file: the name of a journal of a save.
JOURNAL_LINE = re.compile(rb"^[^/\x00-\x1f\x7f]+\.qx[0-9a-f]{8}-[0-9a-f]{8}\.jnl$")
# The steps of a save's own commit as the driver says them (a file named, or a wait for another copy, is none).
SAVE_STEPS = ("written", "kept", "journaled", "renamed", "committed")
STEP_NAMES = ("written", "kept", "journaled", "rename 1", "rename 2", "rename 3", "rename 4 (the project file)",
              "committed")
# Where one message tells of several saves, each begins a part of its own.
PART_STARTS = re.compile(r"(?=The last save of the project |An interrupted save of the project |A save of the project "
                         r"|The project file \S+ is the one |The files of the project )")
LIVE_PART_STARTS = re.compile(r"(?=The last save of the project|A save of the project|An interrupted save of the project"
                              r"|The project could not be saved)")
# The empty file through whose lock the copies keep apart in a folder: it stays there for good, and is neither
# a leftover nor expected to go.
LOCK_FILE = ".quendrix.lock"
# How long a copy on NFS answers stat and lstat of a name, and a list of a folder, from its computer's cache (the
# driver's seam); the folder through which the copies of one computer share that cache; "no": lists not cached.
NAME_CACHE = "QX_FAULTRUN_NAME_CACHE_MS"
NFS_NAME_CACHE_MS = "30000"
NAME_CACHE_DIR = "QX_FAULTRUN_NAME_CACHE_DIR"
LIST_CACHE = "QX_FAULTRUN_LIST_CACHE"
# The acts that break the folder's lock's agreement: between copies on two NFS computers whose lists of a folder
# lag (a cache of the client's), the journals' marks alone do not keep them apart (the README says so), so their
# rounds there leave the cache of lists out.
LOCK_BREAKERS = ("lock_deleted", "other_user", "read_held")
# The pause at each step of a save during which a copy opens the project again and again (instead of 3 ms), and
# after each of its renames (longer than an open's read, so that some of that copy's reads fall between two).
LOOP_PAUSE_MS = 150
LOOP_RENAME_PAUSE_MS = 1500
# What a copy is told when another copy saved the project while its save was under way.
OTHER_SAVED = "another copy of the program saved the project while this save was under way"
# What a copy is told when the folder's lock is held by another copy's save.
FOLDER_BUSY = "another copy of the program is saving a project in its folder"
# The act other_user: the user one of two copies runs as, and the user whose lock file (mode 0644) it meets.
OTHER_UID = 4343
LOCK_FILE_UID = 4242
# The races "marks": how long each copy pauses once it marked its journal (longer than the two copies' saves
# drift apart before their commits), so that both mark before either looks for the other's mark.
MARK_PAUSE_MS = 250
# The rounds of two copies as on FAT: the tick its times are kept to (the driver's QX_FAULTRUN_TIME_TICK_MS), and
# the file its copies tell of the project file replaced by another of the same size within one tick.
FAT_TICK_MS = 2000
TICK_LOG = "ticks.log"
IN_PLACE_FILE = "pch0.oc2"  # (renamed first: a kill after any rename finds it replaced)
# The act lock_mode: a user granted the folder by an ACL entry only, and one of the folder's group (FOLDER_GID).
ACL_UID = 4444
GROUP_UID, FOLDER_GID = 4545, 4600


def read_bytes(path):
    """The bytes of the regular file at `path`; None where there is none (a named pipe is never waited on)."""
    try:
        with os.fdopen(os.open(path, os.O_RDONLY | os.O_NONBLOCK), "rb") as f:
            return f.read() if stat.S_ISREG(os.fstat(f.fileno()).st_mode) else None
    except OSError:
        return None


def same(a, b):
    x = read_bytes(a)
    return x is not None and x == read_bytes(b)


def md5(path):
    data = read_bytes(path)
    return None if data is None else hashlib.md5(data).hexdigest()


def file_system_of(path):
    """Where a path lies: "<type> at <mount point>", by the longest mount point of /proc/mounts that holds
    it."""
    real = os.path.realpath(path)
    best, kind = "", "?"
    with open("/proc/mounts") as mounts:
        for line in mounts:
            fields = line.split()
            if len(fields) < 3:
                continue
            at = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), fields[1])
            if (real == at or real.startswith(at.rstrip("/") + "/")) and len(at) >= len(best):
                best, kind = at, fields[2]
    return f"{kind} at {best}"


def lock_file_as_it_stays(path):
    """The folder's lock file is a regular file that is empty or holds whole lines, each the name of a journal of
    a save (where a list of the folder may lag, a save names its journal there while it puts its files in place;
    the next save drops the lines of journals that are gone)."""
    data = None if os.path.islink(path) else read_bytes(path)
    return data is not None and (data == b"" or (data.endswith(b"\n") and all(
        JOURNAL_LINE.match(line) for line in data[:-1].split(b"\n"))))


def listing(folder):
    try:
        return sorted(os.listdir(folder))
    except OSError:
        return []


def exists(path):
    return os.path.lexists(path)


def is_claim(data):
    """The bytes of a journal are a claim: its first line, its writer's and "claim", nothing else (as an open
    writes one where the folder's lock fails, to stand for it)."""
    lines = data.split(b"\n")
    return data.endswith(b"\n") and len(lines) == 4 and lines[1].startswith(b"by\t") and lines[2] == b"claim"


def one_line(text):
    return " ".join(text.splitlines())


# --- the messages' words -------------------------------------------------------


def says_put_back(text):
    """The files are as before the save that was cut off (put back, or never replaced)."""
    return ("Its files were put back as they were before that save" in text
            or "its files are as they were before that save" in text
            or "they are as they were before that save" in text)


def says_named(text):
    """The message names the files and leaves them as they are."""
    return ("Nothing was changed or removed" in text or "not all of its files could be put back" in text
            or "may be under way in another copy of the program" in text)


def own_parts(text, project):
    """The parts of a message (each save's told apart) about the project whose file is `project` (by its path,
    as the file system takes names in either case or not)."""
    return [part for part in PART_STARTS.split(text) if part and project.lower() in part.lower()]


def names_own(text, project):
    """Some part of the message about the project `project` names its files and leaves them as they are: only
    that turns the check that they are of one save into the check of what it says of each."""
    return any(says_named(part) for part in own_parts(text, project))


def tells_own(text, project):
    """Some part of the message tells the user of a save of the project `project`: put right, named, or
    called interrupted."""
    return any(told_user(part) or says_named(part) or calls_interrupted(part) for part in own_parts(text, project))


def calls_interrupted(text):
    return ("was interrupted before it" in text or "was interrupted, but it had put" in text
            or "An interrupted save of the project" in text)


def told_user(text):
    """A copy's open told the user of a save put right."""
    return says_put_back(text) or any(s in text for s in ("was undone", "had not replaced any of its files",
                                                          "had left its files as they were before it",
                                                          "it was completed"))


def notes_of(opened_line):
    m = re.match(r"^opened (.*) charts [0-9]+$", opened_line or "")
    return m.group(1) if m else opened_line


def advice(text):
    """What a message says holds a version, or to copy or delete for one: (file, target, version) with file ""
    for a deletion."""
    steps = []
    for f in re.findall(r"The version from before that save is kept in (\S+)\.", text):
        steps.append((f, f.split(".qx")[0], "old", False))
    for f in re.findall(r"The version that save wrote is in (\S+)\.", text):
        steps.append((f, f.split(".qx")[0], "new", False))
    for seq, which in re.findall(r"((?:(?:copy [^ ,]+ to|delete) [^ ,]+(?:, | and )?)+) "
                                 r"\(the files (from before that save|that save wrote)\)", text):
        version = "old" if which.startswith("from") else "new"
        for a, b in re.findall(r"copy ([^ ,]+) to ([^ ,]+)", seq):
            steps.append((a, b, version, True))
        for b in re.findall(r"delete ([^ ,]+)", seq):
            steps.append(("", b, "old", True))
    return steps


# What a part of a message says of one file of a save's set ("<file>: <claim>" after a line break), by its first
# words: the version it calls it.
FILE_CLAIMS = (("the version that save wrote", "new"), ("still the version that save wrote", "new"),
               ("the version from before that save.", "old"), ("not there", "none"),
               ("neither version, as far as can be told.", "neither"), ("which version it is cannot be told.", "untold"))
FILE_CLAIM = re.compile(r"(?:^|  )([^ :]+): (.*?)(?=  |$)")
# Where a message's parts begin for its claims: each part of PART_STARTS, and the parts that tell of no save put
# right (a save refused, an open refused, a question).
CLAIM_PART_STARTS = re.compile(PART_STARTS.pattern[:-1] + r"|A save of the project, |A save of another project, "
                               r"|The project could not be saved |The project \S+ was not opened"
                               r"|The project file \S+ has been changed on disk |The files? \S+(?:, \S+)*(?: and \S+)?, which "
                               r"interrupted saves left |The files in \S+ cannot be listed)")
# What a part says its save's files are, by its words, in the order they are looked for: a part of none of
# these is a claim the run cannot check.
PART_CLAIMS = (
    ("all written", ("are all the versions that its last save wrote",)),
    ("not all put back", ("not all of its files could be put back",)),
    ("under way", ("may be under way in another copy of the program",)),
    ("left as it is", ("Nothing was changed or removed",)),
    ("put back", ("Its files were put back as they were before that save", "its files are as they were before that "
                  "save", "they are as they were before that save", " was undone", "had not replaced any of its files",
                  "had left its files as they were before it", "are again as they were before it")),
    # (Before "completed", whose part carries it: no act of the run makes a later save's record unwritable.)
    ("record unwritten", ("or an open may yet put that interrupted save back over the files of this one",)),
    ("completed", ("it was completed.",)),
    # (Before the refusals and questions that carry it: no act of the run makes the project file unreadable.)
    ("bytes unread", ("only the project file's bytes tell", "only its bytes tell")),
    ("save refused", ("could not be saved to ",)),
    ("open refused", (" was not opened: ",)),
    ("changed on disk", (" has been changed on disk since this project was opened or last saved",)),
    ("left behind", ("of no use, but could not be removed",)),
    ("not listed", ("cannot be listed",)),
)


# What a part says of a save cut short (its journal without an end), which named no file of it.
CUT_SHORT_WORDS = ("before it had replaced any of its files: they", "had not replaced any of its files; what it left")


def claim_parts(text):
    """A message split into its parts for its claims (see CLAIM_PART_STARTS)."""
    return [part for part in CLAIM_PART_STARTS.split(text) if part.strip()]


def part_claim(part):
    """What a part of a message says its save's files are (a kind of PART_CLAIMS), "" where none."""
    return next((kind for kind, words in PART_CLAIMS if any(w in part for w in words)), "")


def file_claims(part):
    """What a part says of each file it names after a line break: [(file, version or "" where the run does not
    know the words, words)]."""
    said = []
    for name, words in FILE_CLAIM.findall(part):
        if not re.fullmatch(r"(?:[prsP]\.(?:qdp|QDP)|pch[0-2]\.oc2)", name):
            continue
        said.append((name, next((v for w, v in FILE_CLAIMS if words.startswith(w)), ""), words))
    return said


class StopAtFailure(BaseException):
    """The run ends at its first failure (QX_FAULTRUN_STOP_AT_FAILURE)."""


class StoppedByHand(BaseException):
    """The run was told to end (SIGTERM): it prints its counts so far."""


def stop_by_hand(signum, frame):
    raise StoppedByHand()


# --- an act -----------------------------------------------------------------------


@dataclass
class Act:
    """An act on what a kill left, a row of ACTS.  `when` says whether what the kill left allows it, `draws`
    how many lots it has among those that apply, `do` does it with `arg` (an act that opens the project
    itself checks that open there and puts the folder back as the kill left it).  An act that leaves the
    disk to the round's next open says what that open must show: `unchanged`, the files of the save it names
    stay as they are (the message names them); `must_say`, what one of its messages says; `at_message`, a
    rule for each of its messages; `after_open`, the checks once it opened; `while_shown`, what is done while
    one of its messages waits for the user.  An act with `plan` is planned before the save (that says
    whether the round takes it) and done after the kill; it is not drawn.  An act that `spoils` damages the
    record or the files of the save just killed (or adds another's record), so that no open need put that
    save right.  An act with `at_hold` is done in a round of two copies, while the round's save is held after
    a random step and before the second copy saves: `ready` readies the round before its copy of the program
    starts (False: the round does without it), `undo` puts back what it readied once the round's copies are
    done; it is not drawn, and is checked as the two copies are."""
    name: str
    when: Callable
    do: Callable
    draws: int = 1
    arg: str = ""
    unchanged: bool = False
    must_say: str = ""
    at_message: Optional[Callable] = None
    after_open: Optional[Callable] = None
    plan: Optional[Callable] = None
    while_shown: Optional[Callable] = None
    spoils: bool = False
    at_hold: Optional[Callable] = None
    ready: Optional[Callable] = None
    undo: Optional[Callable] = None
    variant: str = ""  # of an act with at_hold: how its second copy comes, where the act fixes it
    hold_draws: int = 1  # of an act with at_hold: its lots among those of the round
    plan_draws: int = 1  # of an act with plan: its lots among the acts planned



# --- the run -------------------------------------------------------------------------


class Run:
    def __init__(self):
        self.root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        os.chdir(self.root)
        build = os.environ.get("QX_BUILD_DIR", "build")
        self.driver = os.path.join(self.root, build, "faultrun_save")
        self.want = int(os.environ.get("QX_FAULTRUN_KILLS", "300"))
        if not os.access(self.driver, os.X_OK):
            print(f"faultrun-save: {self.driver} is missing; build it with: "
                  f"cmake --build {build} -j3 --target faultrun_save")
            sys.exit(2)
        os.environ["QT_QPA_PLATFORM"] = os.environ.get("QX_FAULTRUN_PLATFORM", "offscreen")
        os.environ["LIBGL_ALWAYS_SOFTWARE"] = "1"
        seed = os.environ.get("QX_FAULTRUN_SEED") or str(random.SystemRandom().randrange(1 << 31))
        self.seed = seed
        self.rng = random.Random(int(seed))
        self.dir = os.environ.get("QX_FAULTRUN_DIR") or subprocess.check_output(
            ["mktemp", "-d", "/tmp/faultrun-save.XXXXXX"], text=True).strip()
        os.makedirs(self.dir, exist_ok=True)
        self.dir = os.path.abspath(self.dir)
        self.on = os.environ.get("QX_FAULTRUN_ON") or self.dir
        self.home = self.on + "/work"
        self.work = self.home
        self.other = subprocess.check_output(
            ["mktemp", "-d", os.environ.get("QX_FAULTRUN_OTHER_FS", "/dev/shm") + "/faultrun-save.XXXXXX"],
            text=True).strip()
        self.away = self.other + "/work"
        if os.stat(self.on).st_dev == os.stat(self.other).st_dev:
            print(f"faultrun-save: {self.other} is on the file system of {self.on}; set QX_FAULTRUN_OTHER_FS")
            sys.exit(2)
        self.log_file = open(self.dir + "/faultrun.log", "a")
        self.err_file = open(self.dir + "/driver.err", "a")
        self.modes = (os.environ.get("QX_FAULTRUN_LOCK_MODES") or "system failing local nfs").split()
        only = os.environ.get("QX_FAULTRUN_ACTS", "")
        self.only = only.split() if only.strip() else None
        self.left_out = os.environ.get("QX_FAULTRUN_ACTS_OUT", "").split()
        self.stop_at_failure = os.environ.get("QX_FAULTRUN_STOP_AT_FAILURE", "") not in ("", "0")
        self.probe_fs(self.on)

        # Counts.
        self.kills = dict(random=0, step=0, named=0, undo=0, message=0, removing=0, copying=0, removing_earlier=0)
        self.c = {k: 0 for k in (
            "saves_ended", "later_acts", "later_named", "unwritable_acts", "unwritable_named", "renamed_cut_acts",
            "renamed_cut_cleared", "user_tag_acts", "user_tag_checks", "renamed_opens", "copied_opens",
            "told_charts_back", "kept_deleted", "kept_gone_named", "kept_gone_unneeded", "second_opens",
            "second_waited", "ended_old", "ended_new", "ended_named", "mixed_before", "journal_before", "notices",
            "ambiguous", "copies", "moves", "cut_points", "looks", "copy_checks", "message_checks", "version_checks",
            "races", "races_one_told", "races_both_saved", "races_unopened", "races_none_saved", "during_both",
            "during_first", "during_second", "during_unopened", "during_named", "during_killed", "during_torn_checks",
            "during_journal_checks", "gone_acts", "gone_named", "gone_cleared", "older_acts", "older_deleted",
            "advice_later_acts", "advice_later_ended", "user_kept_name_acts", "message_wait_acts", "message_wait_saved",
            "message_wait_other", "put_right_due", "put_right_done", "leftover_looks", "lock_file_seen",
            "lock_mode_acts", "lock_mode_passed", "races_marks", "late_told", "message_wait_unshown",
            "not_a_file_acts", "unreadable_journal_acts", "unlisted_folder_acts", "unlisted_folder_not_tried",
            "foreign_line_acts", "renumbered_acts", "unreadable_later_changed", "unreadable_copied")}
        # Where each round's open and each kill during a save happened, by file system (the project's own:
        # home_fs).
        self.home_fs = file_system_of(self.on)
        self.fs_rounds = {}
        self.fs_kills = {}
        self.step_hits = {}
        self.after_transfer = {}
        self.act_runs = {}
        self.act_fails = {}
        self.kind_fails = {}
        self.lock_rounds = {}
        self.during_runs = {}
        self.during_steps = {}
        self.race_locks = {}
        self.failures = 0

        # State of the run.
        self.round = 0
        self.act_now = ""
        self.mutation = None  # the act whose checks wait for the next open
        self.transferred = ""
        self.owed = ""  # the journal of the save just killed, until a copy told the user of that save
        self.have_sets = 0
        self.last_save_ms = 400
        self.proc = None
        self.ended_save = 0
        self.saved_line = ""
        self.last_said = ""
        self.last_notes = ""
        self.second_proc = None
        self.during_proc = None
        self.during_save = ""  # the held save's "qx<tag>-<id>"
        self.during_step = 0
        self.during_journals = 0  # the project's journals at the hold that are not the held save's
        self.during_own_journal = False  # the held save's journal was there at the hold
        self.during_done_at_kill = False
        self.round_locks = "system"
        self.next_locks = ""  # the next round's locks, where an act asks for them
        self.elsewhere = ""
        self.unchanged_of = ""
        self.unchanged_sum = None
        self.unwritable = ""
        self.read_how = ""
        self.journals_unread = False  # the copies of an act fail every read of a journal (unreadable_journal)
        self.user_tagged = []
        self.journals_before_save = []
        self.saves_before_save = []
        self.killed_save = ""
        self.killed_sum = None  # the bytes of its journal as the kill left it
        self.spoiled = ""  # an act since the kill that spoiled its record or files
        self.put_right_due = ""  # what the disk showed of it where the open about to begin can put it right
        self.killed = ""
        self.older_save = ""
        self.later_set = ""  # a folder with a complete set saved after the save just killed
        self.killed_sets = self.dir  # the sets of the save just killed (old, new)
        self.other_sets = {}  # the sets of other saves a message may tell of, by ".qx<tag>-<id>"
        self.known = {}  # every save the run knows of, by "qx<tag>-<id>": the sums of its sets and journal
        self.stamps = 0  # the saves the run made, killed or told saved, so far (know_save's stamp)
        # Saves an act made up: a record that is no file under a journal's name (not_a_file), the number of a
        # line put into a journal that names a file no save wrote (foreign_line).  Nothing of them has a version.
        self.made_up = set()
        self.claims = {}  # the claims of messages checked, by kind
        self.claims_unchecked = 0  # those the run could not check (each a failure)
        self.b_proc = None
        self.b_hold = 8  # B of a planned act is held (and killed) just after this step of its own
        self.message_waited = True
        self.during_at = 0
        self.opened_line = ""
        self.open_said = ""  # the messages of the round's open
        self.said_named = False
        self.said_killed = False
        self.journals_at_open = 0
        self.journal_names_at_open = {}
        self.round_save = ""  # the round's save, by the name its files carry
        self.during_journal_names = {}  # the project's journals when the second copy started at the hold
        self.gone_folder = ""
        self.outside = ""
        self.outside_sum = None
        self.outside_rounds = 0
        self.old_sum = {}
        self.new_sum = {}
        self.set_sizes = set()
        self.named_under_way = False
        self.message_wait = False
        self.saved_meanwhile = False
        # A round's act done while its save is held (an Act with at_hold): which, how the second copy comes
        # ("before": it opened before the save and saves at the hold; "after": it opens and saves at the
        # hold), which copy runs as the other user ("held", "second" or none), and its counts.
        self.hold_act = None
        self.hold_variant = ""
        self.hold_user = ""
        self.hold_b = None  # the second copy that opened before the save
        self.hold_b_journals = self.read_journals = {}  # the project's journals when those copies opened
        self.read_proc = None  # the copy of a round "reading", held before it reads the files
        self.hold_b_ran = False
        self.hold_ordered = True  # the held save goes on once that copy is done (else as its commit begins)
        self.hold_apart = False  # that copy stands for another computer
        self.hold_step = 0
        self.perms = None  # the owners and modes of the folder's files before the act other_user
        self.hold_runs = {}  # (act, variant, locks) -> rounds
        self.hold_users = {}  # who ran as the other user -> rounds
        self.hold_pairs = {}  # what the two copies of a round "before" were told -> rounds
        # The computers' caches on NFS (new_caches), and the rounds that had them or left the lists' out.
        self.cache_epoch = 0
        self.lists_out = False  # this round's copies list folders without the cache
        self.cached_rounds = self.lists_out_rounds = self.uncached_two = 0
        self.loop_proc = None  # the copy that opens the project again and again while the round's save goes on
        self.loop_apart = False
        self.loop_planned = False  # this round has one
        self.loop_saved_ms = 0  # the last save's time before a round with one (its save is slowed)
        self.no_lists = os.environ.get(LIST_CACHE) == "no"  # no copy caches a folder's list
        self.loops = dict(copies=0, apart=0, opens=0, checked=0, named=0, unopened=0)
        # The rounds of two copies as on FAT (choose_fat_like): this round or race is one; their counts.
        self.fat_like = False
        self.fat_like_how = os.environ.get("QX_FAULTRUN_FAT_LIKE", "")
        self.fat = dict(rounds=0, races=0, freshened=0, ticks=0, tick_rounds=0, in_place=0, in_place_missed=0)
        self.in_place = ""  # write_in_place: the chart file the next round's copy writes in place

    # --- plumbing ---

    def takes(self, a):
        """The act is among those asked for."""
        return (self.only is None or a.name in self.only) and a.name not in self.left_out

    def log(self, text):
        self.log_file.write(f"round {self.round}: {text}\n")
        self.log_file.flush()

    def env(self, locks="", **more):
        """The environment of a copy of the program: the round's locks (or `locks`); with NFS's, each copy
        answers stat of a name and a list of a folder from its computer's cache for up to 30 s, as an NFS client
        does (the copies of one computer share it), lists without it in a round that leaves it out."""
        e = dict(os.environ)
        e["QX_FAULTRUN_LOCKS"] = locks or self.round_locks
        for k in (NAME_CACHE, NAME_CACHE_DIR, LIST_CACHE):
            e.pop(k, None)
        if e["QX_FAULTRUN_LOCKS"] == "nfs":
            e[NAME_CACHE] = NFS_NAME_CACHE_MS
            e[NAME_CACHE_DIR] = f"{self.dir}/nfs-caches/{self.cache_epoch}"
            if self.lists_out or self.no_lists:
                e[LIST_CACHE] = "no"
        e.update(fat_like_env(self))
        e.update({k: str(v) for k, v in more.items()})
        return e

    def elsewhere_env(self):
        return {"QX_FAULTRUN_COMPUTER": self.elsewhere}

    def command(self, args, env, other_user=False, uid=OTHER_UID, gids=(), umask=None):
        """The driver's command line and environment; with `other_user`, run as `uid` (its own home; of the
        groups `gids`), as a copy of another user's; with `umask`, under that umask."""
        cmd = [self.driver, *args]
        if umask is not None:
            cmd = ["sh", "-c", f"umask {umask:03o}; exec \"$@\"", "sh", *cmd]
        if not other_user:
            return cmd, env
        home = f"{self.dir}/home-{uid}"
        if not os.path.isdir(home):
            os.makedirs(home + "/run")
            for d in (home, home + "/run"):
                os.chown(d, uid, uid)
                os.chmod(d, 0o700)
        env = dict(env, HOME=home, XDG_RUNTIME_DIR=home + "/run", XDG_CONFIG_HOME=home + "/.config",
                   XDG_CACHE_HOME=home + "/.cache")
        groups = [f"--groups={','.join(map(str, gids))}"] if gids else ["--clear-groups"]
        return ["setpriv", f"--reuid={uid}", f"--regid={gids[0] if gids else uid}", *groups, *cmd], env

    def call(self, *args, env=None):
        """The driver run to its end: what it said."""
        r = subprocess.run([self.driver, *args], stdout=subprocess.PIPE, stderr=self.err_file, text=True,
                           env=env or self.env())
        return r.stdout.rstrip("\n")

    def start(self, out_path, *args, env=None, other_user=False):
        """The driver started beside this one, saying into out_path (as the other user, with `other_user`)."""
        cmd, env = self.command(args, env or self.env(), other_user)
        with open(out_path, "w") as out:
            return subprocess.Popen(cmd, stdout=out, stderr=self.err_file, text=True, env=env)

    def look(self, name="p.qdp", save=False, env=None, folder=None):
        return self.call("look", folder or self.work, name, *(["save"] if save else []), env=env)

    def p(self, name):
        return os.path.join(self.work, name)

    def fail(self, text, kind="other"):
        self.failures += 1
        a = self.act_now or "none"
        self.act_fails[a] = self.act_fails.get(a, 0) + 1
        self.kind_fails[kind] = self.kind_fails.get(kind, 0) + 1
        line = f"round {self.round}: FAILURE{' (' + self.act_now + ')' if self.act_now else ''}: {text}"
        print(line, flush=True)
        self.log_file.write(line + "\n")
        self.log_file.flush()
        # A copy's temporary file that no journal names stays for good: told once.
        if kind == "left":
            for n in listing(self.work):
                if n.startswith("qt_temp."):
                    os.remove(self.p(n))
        dest = f"{self.dir}/failures/{self.round}"
        os.makedirs(dest, exist_ok=True)
        subprocess.run(["cp", "-a", self.work + "/.", dest + "/"], stderr=subprocess.DEVNULL)
        if self.stop_at_failure:
            raise StopAtFailure()

    def save_kills(self):
        """The kills during a save so far (those that QX_FAULTRUN_KILLS counts)."""
        return self.kills["random"] + self.kills["step"] + self.kills["named"]

    def end_copies(self):
        """Every copy of the program this run started that is still at work, killed (the run stops)."""
        end_looper(self)
        for proc in (self.proc, self.b_proc, self.during_proc, self.second_proc, self.hold_b):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
                proc.wait()

    def count_hold(self):
        """A round's act done while its save was held, counted once its copies are done."""
        self.uncached_two += 1 if self.lists_out else 0
        key = (self.hold_act.name, self.hold_variant, self.round_locks)
        self.hold_runs[key] = self.hold_runs.get(key, 0) + 1
        if self.hold_user:
            self.hold_users[self.hold_user] = self.hold_users.get(self.hold_user, 0) + 1

    def second_act(self):
        """What a second copy's round is counted as: the act done while the save was held, if any."""
        return hold_name(self) if self.hold_act else f"second-copy-{self.round_locks}"

    def start_act(self, name, what=""):
        """An act begins: counted, and failures until it is checked are its."""
        new_caches(self)
        self.act_now = name
        self.act_runs[name] = self.act_runs.get(name, 0) + 1
        self.log(f"act {name}: {what}")

    # --- the file system ---

    def probe_fs(self, folder):
        """What the file system of `folder` lacks: hard links, modes (a copy cannot keep them), symbolic links;
        and whether it takes names in either case for the same file."""
        probe = f"{folder}/faultrun-probe.{os.getpid()}"
        open(probe, "w").close()
        self.no_links = self.no_modes = self.no_symlinks = False
        try:
            os.link(probe, probe + ".l")
        except OSError:
            self.no_links = True
        try:
            os.chmod(probe, 0o600)
        except OSError:
            self.no_modes = True
        if subprocess.run(["chmod", "600", probe], stderr=subprocess.DEVNULL).returncode != 0:
            self.no_modes = True
        try:
            os.symlink(probe, probe + ".s")
        except OSError:
            self.no_symlinks = True
        self.case_blind = os.path.exists(f"{folder}/FAULTRUN-PROBE.{os.getpid()}")
        for n in (probe, probe + ".l", probe + ".s"):
            try:
                os.remove(n)
            except OSError:
                pass

    def move_tree(self, a, b):
        """The folder a moved to b.  (Onto FAT the hard links of kept files cannot stay: copied apart; nor
        symbolic links: they are lost, as in any copy there.)"""
        if subprocess.run(["mv", a, b], stderr=subprocess.DEVNULL).returncode == 0:
            return
        shutil.rmtree(b, ignore_errors=True)
        subprocess.run(["cp", "-r", "--preserve=timestamps", a, b], stderr=subprocess.DEVNULL)
        shutil.rmtree(a, ignore_errors=True)

    def copy_tree(self, a, b):
        """A copy of the folder a as b, every file a new inode (modes kept where the file system has them)."""
        how = ["cp", "-r", "--preserve=timestamps"] if self.no_modes else ["cp", "-a"]
        subprocess.run(how + [a, b], stderr=subprocess.DEVNULL)

    def snapshot(self):
        shutil.rmtree(self.dir + "/snap", ignore_errors=True)
        self.copy_tree(self.work, self.dir + "/snap")

    def end_inline(self):
        """An act that checked itself is done: the folder as the kill left it again."""
        end_fat_like(self)
        self.from_snapshot()
        self.act_now = ""

    def from_snapshot(self):
        new_caches(self)
        shutil.rmtree(self.work, ignore_errors=True)
        self.copy_tree(self.dir + "/snap", self.work)
        shutil.rmtree(self.dir + "/snap", ignore_errors=True)

    def journals(self):
        return [n for n in listing(self.work) if n.startswith("p.qdp.qx") and n.endswith(".jnl")]

    def journal_there(self):
        return bool(self.journals())

    def journal_state(self):
        """Of the project's one journal: "complete" or "cut"; "" where there is none or more than one."""
        j = self.journals()
        if len(j) != 1:
            return ""
        data = read_bytes(self.p(j[0])) or b""
        lines = data.rstrip(b"\n").split(b"\n") if data else [b""]
        return "complete" if lines[-1].startswith(b"end ") else "cut"

    def complete_journal(self):
        """The complete journal of the save just killed; None where there is none."""
        for j in self.journals():
            if j in self.journals_before_save:
                continue
            data = read_bytes(self.p(j)) or b""
            last = data.rstrip(b"\n").split(b"\n")[-1] if data else b""
            return self.p(j) if last.startswith(b"end ") else None
        return None

    def killed_journal(self):
        """The journal of the save just killed (not one from before it, nor a claim of another copy's open)."""
        for j in self.journals():
            if j not in self.journals_before_save and not is_claim(read_bytes(self.p(j)) or b""):
                return self.p(j)
        return None

    def kept_files(self):
        return [n for n in listing(self.work) if KEPT_NAME.match(n)]

    @staticmethod
    def save_of(journal):
        """The save that a journal's name names: ".qx<tag>-<id>"."""
        s = os.path.basename(journal)
        s = s[len("p.qdp"):] if s.startswith("p.qdp") else s
        return s[:-4] if s.endswith(".jnl") else s

    def save_sum(self, mark):
        """The bytes of the set and of every file of the save whose names carry `mark`."""
        names = set(SET_FILES) | {n for n in listing(self.work) if mark in n}
        return {n: md5(self.p(n)) for n in sorted(names)}

    def project_tag(self):
        for n in listing(self.work):
            m = re.match(r"^notes\.txt\.qx([0-9a-f]{8})-0000beef\.tmp$", n)
            if m:
                return m.group(1)
        return "0badcafe"

    # --- what the files are ---

    def classify(self, pfile="p.qdp", charts=False, sets=None):
        """Which save the files in work are of: "old", "new", or the files' letters (o old, n new, b both
        alike, x neither) when they are of two."""
        detail = self.letters(pfile, charts, sets)
        if re.fullmatch(r"[ob]+", detail):
            return "old"
        if re.fullmatch(r"[nb]+", detail):
            return "new"
        return detail

    def letters(self, pfile="p.qdp", charts=False, sets=None):
        """Each file of the set in work as a letter: o old, n new, b both alike, x neither (or not there)."""
        sets = sets or self.dir
        detail = ""
        for f in SET_FILES:
            if charts and f == "p.qdp":
                continue
            data = read_bytes(self.p(pfile if f == "p.qdp" else f))
            o = data is not None and data == read_bytes(f"{sets}/old/{f}")
            n = data is not None and data == read_bytes(f"{sets}/new/{f}")
            detail += "b" if o and n else "o" if o else "n" if n else "x"
        return detail

    def can_put_right(self):
        """Where the disk shows the save just killed as one an open can put right, the files' letters (else
        ""), judged by what the run knows, not by any message: that save's own journal is there, complete and
        as the kill left it; each file of the set is the version from before that save or the one it wrote
        (every file of the set is there before each save, so none is new with it); each one it replaced has
        its kept file (as its journal's line names it) a regular file with the old bytes; no act since the
        kill spoiled its record or files (nor put another's record beside it).  (No other copy is at work
        once an open begins.)"""
        if not (self.have_sets and self.killed_save and self.killed_sum) or self.spoiled:
            return ""
        j = self.p(f"p.qdp{self.killed_save}.jnl")
        if os.path.islink(j) or not os.path.isfile(j) or md5(j) != self.killed_sum:
            return ""
        lines = (read_bytes(j) or b"").decode("utf-8", "replace").rstrip("\n").split("\n")
        if not lines[-1].startswith("end "):
            return ""
        kept = {f[1]: f[3] for f in (line.split("\t") for line in lines) if f[0] == "file" and len(f) > 3}
        if sorted(kept) != sorted(SET_FILES):
            return ""
        letters = self.letters()
        for f, letter in zip(SET_FILES, letters):
            if letter in "ob":
                continue
            k = self.p(kept[f])
            if letter != "n" or kept[f] == "-" or os.path.islink(k) or not same(k, f"{self.dir}/old/{f}"):
                return ""
        return letters

    def check_put_right(self, due, told, out, who):
        """An open that met a save it can put right (`due`: the files' letters then) put it right and said so:
        the files are one version, that save's journal is gone, and a message told of it (`told`); naming the
        files and leaving them is no way out."""
        state = self.classify()
        journal = f"p.qdp{self.killed_save}.jnl"
        wrong = ([f"left the files {state}"] if state not in ("old", "new") else []) + \
                ([f"left its journal {journal}"] if exists(self.p(journal)) else []) + \
                ([] if told else ["told the user nothing of it"])
        self.c["put_right_due"] += 1
        if wrong:
            self.fail(f"{who} could put right the save {self.killed_save[1:]} (its journal complete, the files "
                      f"{due}, the kept files of those replaced intact), but {', '.join(wrong)}: "
                      f"{one_line(out)[:600]}", "unrepaired")
        else:
            self.c["put_right_done"] += 1

    def whole_set_of(self, folder):
        """The set in work is the set in `folder`, byte for byte."""
        return all(same(self.p(f), f"{folder}/{f}") for f in SET_FILES)

    def leftovers(self):
        """"" when nothing but the set and the others' files is in work, unchanged (and the user's files named
        with a save's tag, which must be there as made)."""
        said = []
        now = listing(self.work)
        self.c["leftover_looks"] += 1
        if LOCK_FILE in now:  # it stays for good, empty or naming journals of saves (where lists may lag)
            self.c["lock_file_seen"] += 1
            now.remove(LOCK_FILE)
            if not lock_file_as_it_stays(self.p(LOCK_FILE)):
                said.append(f"the folder's lock file {LOCK_FILE} is not a regular file that is empty or names "
                            f"journals of saves")
        for f in self.user_tagged:
            if read_bytes(self.p(f)) != f"the user's {f}\n".encode():
                said.append(f"the user's file {f} was removed or changed")
            now = [n for n in now if n != f]
        if now != self.expected_listing:
            gone = sorted(set(self.expected_listing) - set(now))
            more = sorted(set(now) - set(self.expected_listing))
            said.append(" ".join(["< " + n for n in gone] + ["> " + n for n in more]))
        elif {n: md5(self.p(n)) for n in self.others} != self.others_sum:
            said.append("the other files changed")
        return "; ".join(said)

    def no_save_leftovers(self, after):
        left = self.save_leftovers()
        if left:
            self.fail(f"{after}: {left}", "left")

    def save_leftovers(self):
        """The files of saves in work that are not the others' nor the user's."""
        keep = set(self.others) | set(self.user_tagged)
        return " ".join(n for n in listing(self.work) if SAVE_FILE.search(n) and n not in keep)

    def set_sums(self):
        self.set_sizes = set()
        for f in SET_FILES:
            for which, sums in (("old", self.old_sum), ("new", self.new_sum)):
                path = f"{self.dir}/{which}/{f}"
                sums[f] = md5(path)
                self.set_sizes.add(os.path.getsize(path))

    def versions_held(self):
        """Which versions the folder holds whole, in any of its regular files (a link is no copy)."""
        if not self.have_sets:
            return "00"
        sums = set()
        for n in listing(self.work):
            path = self.p(n)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            if os.path.getsize(path) in self.set_sizes:
                sums.add(md5(path))
        o = all(self.old_sum[f] in sums for f in SET_FILES)
        n = all(self.new_sum[f] in sums for f in SET_FILES)
        return f"{int(o)}{int(n)}"

    def check_copies(self, before, state, which):
        """No version the folder held whole before an open went with it, unless the set is now the other
        version whole."""
        if not self.have_sets:
            return
        after = self.versions_held()
        self.c["copy_checks"] += 1
        if before[0] == "1" and after[0] == "0" and state != "new":
            self.fail(f"{which} removed the last copy of the version from before the save (the set now: {state})",
                      "copy")
        if before[1] == "1" and after[1] == "0" and state != "old":
            self.fail(f"{which} removed the last copy of the version the save wrote (the set now: {state})", "copy")

    def check_user_tagged(self):
        if not self.user_tagged:
            return
        self.c["user_tag_checks"] += 1
        for f in self.user_tagged:
            if read_bytes(self.p(f)) != f"the user's {f}\n".encode():
                self.fail(f"the user's file {f} was removed or changed")

    def put_user_files(self, names):
        for f in names:
            with open(self.p(f), "w") as out:
                out.write(f"the user's {f}\n")

    def check_outside(self, after, fix=False):
        """The set's files are no symbolic links, and the file outside the folder that a kept file was replaced
        by a link to is as it was.  With `fix`, a link of the set is replaced by a copy of its file."""
        for f in SET_FILES:
            if not os.path.islink(self.p(f)):
                continue
            if fix:
                target = os.path.realpath(self.p(f))
                os.remove(self.p(f))
                shutil.copyfile(target, self.p(f))
            else:
                self.fail(f"{after}: {f} is a link to {os.readlink(self.p(f))}", "link")
        if not self.outside:
            return
        if md5(self.outside) != self.outside_sum:
            self.fail(f"{after}: the file outside the folder, {self.outside}, was written", "link")
            self.outside_sum = md5(self.outside)
        self.outside_rounds -= 1
        if self.outside_rounds <= 0:
            self.outside = ""

    # --- messages against the disk ---

    def versions_told(self):
        """Where the project's one journal is that of the save just killed: only then do the old and the new
        set stand for what a message calls the versions from before and of that save."""
        # (Not where its journal is gone: what earlier saves left, whose journals are gone too, is told in the
        # same message.)
        if self.mutation and self.mutation.name == "gone_journal":
            return False
        j = self.journals()
        if len(j) != 1 or j[0] in self.journals_before_save:
            return False
        return not self.older_save or self.older_save not in j[0]

    def check_message(self, text, versions=False, journals=None, who="the open", pfile="p.qdp"):
        """A message against the disk as it is while it is shown: every file of a save's that it names is
        there (but one it says is gone); each file it calls one version (or neither) is that version, and
        what it says holds a version or to copy does; files it says are as before that save are: in the parts
        of it that name the files of the save just killed, or of an older one put beside it (its sets in
        dir/older-put), and with `versions` (the one journal is the killed save's) in those that name no save's
        files.  It never says "Bad file descriptor"."""
        self.c["message_checks"] += 1
        self.check_words(text)
        # (Where another copy saved while a message waited, the disk is no longer what the messages tell of.)
        self.check_claims(text, who, self.journal_states() if journals is None else journals, pfile,
                          not self.saved_meanwhile)
        for f in sorted(set(NAMED_FILE.findall(text))):
            path = f if f.startswith("/") else self.p(f)
            if f"{f}, is gone" in text:
                if exists(path):
                    self.fail(f"the message says {f} is gone, but it is there: {text}", "message")
            elif not exists(path):
                self.fail(f"the message names {f}, which is not there: {text}", "message")
        if self.mutation and self.mutation.at_message:
            self.mutation.at_message(self, text)
        if not self.have_sets:
            return
        # (One message may tell of several saves, each in a part of its own; a part that names no file of a
        # save's is of the one journal's, if any.)
        for part in PART_STARTS.split(text):
            if not part:
                continue
            if self.killed_save and self.killed_save in part:
                self.check_record_told(part)
                self.check_versions(part, self.killed_sets, self.later_whole())
            elif any(save in part for save in self.other_sets):
                save = next(save for save in self.other_sets if save in part)
                self.check_versions(part, self.other_sets[save])
            elif self.older_save and self.older_save in part:
                self.check_versions(part, self.dir + "/older-put", self.classify() in ("old", "new")
                                    or self.later_whole())
            elif versions and not re.search(r"\.qx[0-9a-f]{8}-[0-9a-f]{8}\.", part):
                self.check_versions(part, self.killed_sets, self.later_whole())
        if any(says_put_back(part) and not says_named(part) and f"project {self.work}/p.qdp " in part
               for part in PART_STARTS.split(text)) and self.classify() != "old":
            self.fail(f"the message says the files are as before that save, but they are: {self.classify()}",
                      "message")

    def killed_record_intact(self):
        """The journal of the save just killed is there as the kill left it, byte for byte, and nothing made it
        unreadable: whatever an open can tell of that save, it can tell from it."""
        if not self.killed_save or not self.killed_sum:
            return False
        if self.mutation and self.mutation.name == "read_fault" and not self.read_how.endswith("-once"):
            return False
        # (Nor where an act since the kill put something else in place of a file that save made.)
        if self.spoiled == "kept_link":
            return False
        j = self.p(f"p.qdp{self.killed_save}.jnl")
        return not os.path.islink(j) and os.path.isfile(j) and md5(j) == self.killed_sum

    def check_record_told(self, part):
        """A part of a message about the save just killed, whose journal is as the kill left it: it never calls
        that record damaged, nor a file's version (or that of a file beside it) one that cannot be told, nor the
        files perhaps of two saves (but where that save may be another copy's under way, as the round's locks
        cannot tell).  (A file it tells to be neither version is held against the disk as any.)"""
        if not self.killed_record_intact() or "may be under way in another copy" in part:
            return
        said = [w for w in ("is damaged", "which version it is cannot be told", "whose version cannot be told",
                            "whose versions cannot be told", "may be of two saves") if w in part]
        if said:
            self.fail(f"the message says \"{'; '.join(said)}\" of the save {self.killed_save[1:]}, whose journal is "
                      f"as the kill left it (the files: {self.classify()}): {part}", "message")

    def check_words(self, text):
        """What no message says, whatever the disk: the program's own way of asking for a lock is no fault of
        the file's."""
        if "Bad file descriptor" in text:
            self.fail(f"the message says \"Bad file descriptor\": {text}", "message")

    # --- claims: every part of a message against the set of the save it is about ---

    def know_save(self, sid, what, old=None, new=None, journal=None, stamp=""):
        """A save the run knows of, by its name ("qx<tag>-<id>"): the sums of its set from before it (`old`) and of
        the set it wrote (`new`, each {file: md5}, None where the run cannot tell), and of its journal as a kill
        left it (None: none the run kept).  `stamp` "killed" or "saved" (told so): when, in the order of the
        saves the run made."""
        if not sid:
            return
        k = self.known.setdefault(sid, dict(old=None, new=None, jnl=None, what=what))
        k["what"] = what
        for key, value in (("old", old), ("new", new), ("jnl", journal)):
            if value is not None:
                k[key] = dict(value) if isinstance(value, dict) else value
        if stamp:
            self.stamps += 1
            k[stamp] = self.stamps

    def written_by_later_save(self, sid, f):
        """The file `f` holds what a save the run made, told saved after the save `sid` was killed, wrote, and the
        record beside that save's journal (".end") names it as a file a later save put in place."""
        killed = self.known[sid].get("killed")
        record = read_bytes(self.p(f"p.qdp.{sid}.end"))
        if killed is None or record is None:
            return False
        fold = str.lower if self.case_blind else str
        named = {fold(urllib.parse.unquote(line)) for line in record.decode("utf-8", "replace").splitlines()}
        key, now = "p.qdp" if f.lower().endswith(".qdp") else f, md5(self.p(f))
        return fold(f) in named and now is not None and any(
            k.get("saved", 0) > killed and k["new"] and k["new"].get(key) == now for k in self.known.values())

    @staticmethod
    def sums_in(folder):
        """The sums of the set in `folder` (None where a file of it is not there)."""
        sums = {f: md5(f"{folder}/{f}") for f in SET_FILES}
        return None if None in sums.values() else sums

    @staticmethod
    def saves_said(text):
        """The saves a copy's lines name ("named <file>", "step named <file>"), by "qx<tag>-<id>"."""
        return sorted({m for line in text.splitlines() if re.match(r"^(?:step )?named ", line)
                       for m in SAVE_ID.findall(line)})

    def claim(self, kind):
        self.claims[kind] = self.claims.get(kind, 0) + 1

    def cannot_check(self, who, part, why):
        """A claim the run cannot check: a failure of the run, never a pass."""
        self.claims_unchecked += 1
        self.fail(f"claim the run cannot check ({why}; {who}): {part.strip()}", "unchecked")

    def saves_told(self, part, ids, journals):
        """The saves a part of a message may be about: the one whose files or journal it names; where it names
        none, those of the project's journals there at the open (`journals`: {name: "complete" or "cut"}, less those
        that parts before took) that no part of the message names, a save cut short where the part tells of one
        that had replaced none of its files, else one with a complete journal.  [] where the run cannot tell."""
        named = set(SAVE_ID.findall(part))
        if len(named) > 1:  # (a file of a made-up save that a real save's record names: about the real one)
            named -= self.made_up
        if named:
            return sorted(named) if len(named) == 1 else []
        left = {m: state for j, state in journals.items() for m in SAVE_ID.findall(j) if m not in ids}
        if len(left) > 1:  # (of several, a save cut short is told as one that had replaced none of its files)
            cut = any(w in part for w in CUT_SHORT_WORDS)
            left = {m: state for m, state in left.items() if (state == "cut") == cut}
        return list(left)

    def set_letters(self, sums, pfile):
        """Each file of the set in work against a save's sums: o old, n new, b both alike, x neither (or not
        there), ? where the run does not know that version of it."""
        letters = ""
        for f in SET_FILES:
            now = md5(self.p(pfile if f == "p.qdp" else f))
            o = sums["old"] and now is not None and now == sums["old"][f]
            n = sums["new"] and now is not None and now == sums["new"][f]
            unknown = (sums["old"] is None or sums["new"] is None) and not (o or n)
            letters += "b" if o and n else "o" if o else "n" if n else "?" if unknown else "x"
        return letters

    def record_intact(self, sid):
        """The journal of the save `sid` is there as a kill left it, byte for byte (as the run kept its sum), and
        nothing makes it unreadable: with it the open can tell every file of that save."""
        if "." + sid == self.killed_save:
            return self.killed_record_intact()
        # (A read fault at the open meets every journal it reads.)
        if self.journals_unread or (self.mutation and self.mutation.name == "read_fault"
                                    and not self.read_how.endswith("-once")):
            return False
        k = self.known.get(sid)
        j = self.p(f"p.qdp.{sid}.jnl")
        # (Nor where an act put something else in place of a file that save made, while it was the one killed.)
        return bool(k and k["jnl"]) and k.get("spoiled") != "kept_link" and not os.path.islink(j) and os.path.isfile(j) and md5(j) == k["jnl"]

    def check_claims(self, text, who, journals, pfile="p.qdp", disk=True):
        """Every part of a message about the project's saves, against the disk for the save it is about (`journals`:
        the project's journals when the copy opened; `pfile`: the name it opened; `disk`: False where the disk may
        have changed since the message, another copy at work meanwhile, and only the save and the words are
        checked).  A part whose words the run does not know, about a save whose set it does not know, or naming a
        file whose version it cannot tell, is a claim the run cannot check: a failure."""
        parts = claim_parts(text)
        ids = {m for part in parts for m in SAVE_ID.findall(part)}
        for part in parts:
            kind = part_claim(part)
            if not kind:
                self.cannot_check(who, part, "words the run does not know")
                continue
            files = file_claims(part)
            for f, version, words in files:
                if not version:
                    self.cannot_check(who, f"{f}: {words}", "a file's version in words the run does not know")
            if kind == "bytes unread":
                self.claim(kind)
                self.fail(f"{who} was told the project file could not be read to tell a change, but no act of the "
                          f"run makes it unreadable: {part}", "message")
                continue
            if kind == "record unwritten":
                self.claim(kind)
                self.fail(f"{who} was told a completed save could not be recorded beside a journal, but no act of the "
                          f"run makes a record unwritable: {part}", "message")
                continue
            if kind in ("save refused", "open refused", "changed on disk", "left behind", "not listed"):
                # (About no save's versions: what the copy did is checked by its outcome; a save it names is known.)
                named = set(SAVE_ID.findall(part)) - set(self.known)
                if named:
                    self.cannot_check(who, part, f"about a save the run does not know ({', '.join(sorted(named))})")
                else:
                    self.claim(kind)
                continue
            saves = self.saves_told(part, ids, journals)
            if not saves or any(sid not in self.known and sid not in self.made_up for sid in saves):
                what = ", ".join(sid for sid in saves if sid not in self.known) or "none it can tell"
                self.cannot_check(who, part, f"about a save the run does not know ({what})")
                continue
            # (A part that names no save may be about any of several journals: it is about the first whose set
            # its claims hold for, which it then takes; else every claim it makes is held against the first.)
            found = [(sid, *self.claim_problems(kind, part, files, sid, pfile)) if disk else (sid, [], [])
                     for sid in saves]
            sid, wrong, checked = next((f for f in found if not f[1]), found[0])
            for j in [j for j in journals if sid in j]:
                del journals[j]
            if not disk:
                self.claim(f"{kind} (the disk changed since)")
                continue
            for k in checked:
                self.claim(k)
            for text, how in wrong:
                if how == "unchecked":
                    self.cannot_check(who, part, text)
                else:
                    self.fail(f"{text}" if text.endswith(part) else f"{text}: {part}", how)

    def journal_states(self):
        """The project's journals: {name: "complete" or "cut"}, as a message may tell of them after they go."""
        states = {}
        for j in self.journals():
            if not stat.S_ISREG(os.lstat(self.p(j)).st_mode):  # (no journal: a part about it names it)
                continue
            data = read_bytes(self.p(j)) or b""
            if is_claim(data):  # (no save's: an open's where the folder's lock fails, gone silently once it ended)
                continue
            states[j] = "complete" if data.rstrip(b"\n").split(b"\n")[-1].startswith(b"end ") else "cut"
        return states

    def claims_of(self, out, who, journals=None, disk=False, pfile="p.qdp"):
        """The claims of every message a copy said (its lines "message <text>")."""
        for line in out.splitlines():
            if line.startswith("message "):
                self.check_claims(line[len("message "):], who, journals or {}, pfile, disk)

    def claim_problems(self, kind, part, files, sid, pfile):
        """One part's claims against the disk, for the save `sid`: what the disk contradicts, or what the run cannot
        check, as [(text, kind of failure)], and the kinds of the claims checked."""
        if sid in self.made_up:
            return self.made_up_problems(kind, part, files, sid)
        sums, wrong, checked = self.known[sid], [], []
        owner = re.search(r"of (?:the|another) project,? (\S+?)(?:,|\s|$)", part)
        # (The project file of that save where it is there, else the file opened in its place: renamed or copied
        # from it.  Where the part says the file opened is the one that save wrote, that file is its new one
        # whatever became of the others.)
        opened_new = part.startswith("The project file ")
        at = pfile if opened_new or not exists(self.p("p.qdp")) else "p.qdp"
        if owner and os.path.basename(owner.group(1)) not in ("p.qdp", "P.QDP"):
            return [("about a project the run does not save", "unchecked")], checked
        letters = self.set_letters(sums, at)
        if "?" in letters:
            return [(f"the run cannot tell each file's version ({letters})", "unchecked")], checked
        if opened_new:
            checked.append("opened file new")
            if letters[0] not in "nb":
                wrong.append((f"the message says {at} is the project file that the save {sid} wrote, but it is "
                          f"{letters[0]}: {part}", "message"))
        want = {"put back": "ob", "completed": "nb", "all written": "nb"}.get(kind)
        # (A project file not there, told so, is no file of a save.)
        if want and not all(c in want or (c == "x" and not exists(self.p(at if f == "p.qdp" else f))
                                           and "whose project file is not there" in part)
                            for c, f in zip(letters, SET_FILES) if not (opened_new and f == "p.qdp")):
            wrong.append((f"the message says the files of the save {sid} are {kind}, but they are {letters}: {part}",
                      "message"))
        checked.append(kind)
        for f, version, words in files:
            if not version:
                continue
            # (The project file by the name it carries, or by the name of the file opened in its place.)
            key = "p.qdp" if f.lower().endswith(".qdp") else f
            path = self.p(at if f == "p.qdp" else f)
            now = md5(path)
            o, n = now is not None and now == sums["old"][key], now is not None and now == sums["new"][key]
            if version == "untold":
                ok = not self.record_intact(sid) or "may be under way in another copy" in part
            elif version == "none":
                ok = not exists(path) or not exists(self.p(f))  # (a project file renamed since is not there)
            elif version == "neither":
                ok = now is not None and not o and not n
            else:
                ok = o if version == "old" else n
            if not ok:
                wrong.append((f"the message calls {f} of the save {sid} \"{words}\", but on disk it is "
                          f"{'none' if now is None else 'both' if o and n else 'old' if o else 'new' if n else 'neither'}"
                          f" (its record {'as the kill left it' if self.record_intact(sid) else 'not as kept'}): {part}",
                          "message"))
            checked.append(f"file {version}")
        for file, target, version, advised in advice(part):
            # (What it says holds a version, or to copy for one, does; what it says to delete that save made.)
            key = "p.qdp" if target.lower().endswith(".qdp") else target
            checked.append("advice")
            if key not in SET_FILES:
                wrong.append((f"advice about {target}, no file of the set", "unchecked"))
            elif not file:
                wrong.append((f"the message says to delete {target}, which was there before the save {sid}: {part}",
                          "message"))
            elif md5(self.p(file)) != sums[version][key]:
                wrong.append((f"the message says {file} holds the {version} version of {target} of the save {sid}, but "
                          f"it does not: {part}", "message"))
        if "which may be of two saves" in part or "is damaged" in part:
            checked.append("record untold")
            if self.record_intact(sid) and "may be under way in another copy" not in part:
                wrong.append((f"the message says the record of the save {sid} cannot tell its files, but it is as the "
                          f"kill left it: {part}", "message"))
        if "keeps this mix." in part:
            checked.append("mix")
            # (Of two versions or more: a file alike in both is either; one of neither is of another version.)
            if len(set(letters) - {"b", "?"}) >= 2:
                pass
            elif "?" in letters:
                wrong.append((f"whether the files of the save {sid} are a mix ({letters}): {part}", "unchecked"))
            else:
                wrong.append((f"the message calls the files of the save {sid} a mix, but they are {letters}: {part}",
                          "message"))
        # (A file it says was written after that save: its data is later than that save's journal's, or it holds
        # what that save wrote, again, or what a later save of the run's wrote that the record beside that
        # journal names.)
        for listed in re.findall(r"((?:[^ ,]+(?:, | and ))*[^ ,]+) (?:was|were) written after that save", part):
            journal = self.p(f"p.qdp.{sid.lstrip('.')}.jnl")
            for f in re.split(r", | and ", listed):
                if not re.fullmatch(r"(?:[prsP]\.(?:qdp|QDP)|pch[0-2]\.oc2)", f):
                    continue  # (the words of a reason before it)
                key = "p.qdp" if f.lower().endswith(".qdp") else f
                try:
                    later = os.stat(self.p(f)).st_mtime_ns > os.stat(journal).st_mtime_ns
                except OSError:
                    later = False
                later = later or (key in SET_FILES and md5(self.p(f)) == sums["new"][key])
                # (Counted apart where only a later save's record shows it: the times and bytes do not.)
                recorded = not later and key in SET_FILES and self.written_by_later_save(sid, f)
                checked.append("written since (a later save's record)" if recorded else "written since")
                if key not in SET_FILES or not (later or recorded):
                    wrong.append((f"the message says {f} was written after the save {sid}, but its data is not later "
                                  f"than that save's journal's, nor what that save wrote, nor what a later save wrote "
                                  f"that the record beside that journal names: {part}", "message"))
        return wrong, checked

    def made_up_problems(self, kind, part, files, sid):
        """A part about a save an act made up, whose record is no journal the program can read: it can only be
        left as it is, its files untold or not there."""
        wrong = []
        if kind != "left as it is":
            wrong.append((f"the message says of {sid}, whose record is no save's, that its files are {kind}", "message"))
        for f, version, words in files:
            if version == "none" and not exists(self.p(f)):
                continue
            if version != "untold":
                wrong.append((f"the message calls {f} of {sid}, whose record is no save's, \"{words}\"", "message"))
        return wrong, ["record no save's"]

    def cut_short_put_back(self):
        """(A save cut short: where the open says the files are as before that save, they are.)"""
        if self.said_put_back and self.have_sets and self.classify() != "old":
            self.fail(f"the open said the files are as before the cut-off save, but they are: {self.classify()}")

    def later_whole(self):
        """The set on disk is whole that of a save made after the save just killed."""
        return bool(self.later_set) and self.whole_set_of(self.later_set)

    def check_versions(self, text, sets, later_whole=False):
        """What a message (a part about a save whose sets lie in `sets`) calls one version, against the disk:
        each file it calls the version from before that save, or the one that save wrote, or neither, or not
        there; each file it says holds one of them; each it says to delete for the set from before that save
        was not there before it.  Where the disk holds whole the set of a later save (`later_whole`), no copy
        or deletion it advises would change a file of it."""
        self.c["version_checks"] += 1
        wrong = []  # what it calls each file, where the disk says otherwise
        for f in SET_FILES:
            if f" {f}: the version that save wrote." in text:
                said = "new"
            elif f" {f}: the version from before that save." in text:
                said = "old"
            elif f" {f}: not there" in text:
                said = "none"
            elif f" {f}: neither version" in text:
                said = "neither"
            else:
                continue
            now = "none"
            if exists(self.p(f)):
                o, n = same(self.p(f), f"{sets}/old/{f}"), same(self.p(f), f"{sets}/new/{f}")
                now = (said if said in ("old", "new") else "old") if o and n else "old" if o else "new" if n \
                    else "neither"
            if now != said:
                wrong.append(f"{f} \"{said}\", but on disk it is {now}")
        if wrong:
            self.fail(f"the message calls {'; '.join(wrong)}: {text}", "message")
        # (A mix it says saving keeps is of two versions on disk.)
        if "keeps this mix." in text and sets == self.killed_sets and self.classify(sets=sets) in ("old", "new"):
            self.fail(f"the message calls the files a mix, but they are {self.classify(sets=sets)}: {text}",
                      "message")
        undoing = []  # advised steps that would change a later complete set
        for file, target, which, advised in advice(text):
            if not file:  # to delete, for the set from before that save: one that save made
                if os.path.isfile(f"{sets}/old/{target}"):
                    self.fail(f"the message says to delete {target}, which was there before that save: {text}",
                              "message")
                if later_whole and exists(self.p(target)):
                    undoing.append(f"delete {target}")
                continue
            if advised and later_whole and not same(self.p(file), self.p(target)):
                undoing.append(f"copy {file} to {target}")
            if not os.path.isfile(f"{sets}/{which}/{target}"):
                continue
            if not same(self.p(file), f"{sets}/{which}/{target}"):
                self.fail(f"the message says {file} holds the {which} version of {target}, but it does not: "
                          f"{text}", "message")
        if undoing:
            self.fail(f"the message advises undoing a later complete set on disk ({', '.join(undoing)}): {text}",
                      "message")

    # --- the round's copy of the program ---

    def next_line(self):
        """The driver's next line; None when it ended."""
        line = self.proc.stdout.readline()
        return line.rstrip("\n") if line else None

    def tell(self, text):
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def stop_driver(self):
        """kill -9, then what the driver said before it died: ended_save 1 when its save had ended."""
        end_looper(self)  # (first: it may not put right the save killed)
        self.during_done_at_kill = self.during_done()
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        self.ended_save = 0
        while (line := self.next_line()) is not None:
            if line.startswith("saved"):
                self.ended_save = 1
                self.saved_line = line
            elif line.startswith("step named "):  # (the round's save, by the name its files carry)
                self.round_save = self.round_save or next(iter(SAVE_ID.findall(line)), "")
                self.last_said = line
            elif line.startswith("step"):
                self.last_said = line
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass

    def transfer(self):
        """Between a kill and the next open, now and then: the folder copied where it is (cp -a: every file a
        new inode), or moved to the other file system and back (every file a new inode there and here), so
        that each round runs where the project lies."""
        self.transferred = ""
        r = self.rng.randrange(4)
        if r == 0:
            # (Through dir: a folder renamed in user-space FAT loses its files.)
            self.copy_tree(self.work, self.dir + "/copy")
            shutil.rmtree(self.work, ignore_errors=True)
            self.copy_tree(self.dir + "/copy", self.work)
            shutil.rmtree(self.dir + "/copy", ignore_errors=True)
            self.c["copies"] += 1
            self.transferred = "copied"
        elif r == 1:
            self.move_tree(self.work, self.away)
            self.move_tree(self.away, self.home)
            self.c["moves"] += 1
            self.transferred = "moved"
        if self.transferred:
            self.log(f"the folder {self.transferred}")

    def look_checked(self, what, name="p.qdp", between=None, env=None):
        """Another copy opens `name`, checked against the disk (and where it can put right the save just killed,
        that it did); then another opens and saves it, which must leave nothing of a save's beside the set.  (The
        copies in the environment `env`.)"""
        held = self.versions_held()
        due = self.can_put_right()
        journals = self.journal_states()
        out = self.look(name, env=env)
        self.c["looks"] += 1
        self.log(f"{self.act_now} ({what}), opened: {one_line(out)}")
        named = False
        for line in out.splitlines():
            if not line.startswith("message"):
                continue
            self.check_message(line[len("message "):], self.versions_told(), journals, f"another copy ({what})", name)
            named = named or names_own(line, f"{self.work}/{name}")
            if name != "p.qdp" and (f"project {self.work}/p.qdp in the same folder" in line
                                    or "renamed or copied since" in line):
                self.fail(f"{what}: the project's own save is called another's: {line[len('message '):]}",
                          "message")
        if "\nopened" not in out:
            self.fail(f"{what}: the project was not opened: {one_line(out)}")
        else:
            state = self.classify(name)
            if not named and state not in ("old", "new"):
                self.fail(f"{what}: after the open the files are of two saves, unnamed: {state}", "mixed")
            self.check_copies(held, state, f"{what}: the open")
            if due:
                self.check_put_right(due, told_user(out), out, f"{what}: the open")
        self.check_outside(what)
        if between:
            between("open")
        journals = self.journal_states()
        out = self.look(name, save=True, env=env)
        self.log(f"{self.act_now} ({what}), opened and saved: {one_line(out)}")
        self.claims_of(out, f"another copy's open and save ({what})", journals)
        # (A save that may be under way, as far as this round's locks tell, is left: not saved over.)
        if "may be under way in another copy of the program" in out:
            return
        if "\nsaved" not in out:
            self.fail(f"{what}: the next open and save did not save: {one_line(out)}")
        self.no_save_leftovers(f"{what}: after the next open and save of {name}")

    def edit_journal(self, path, what, *args):
        """The journal changed in place: "flip <byte> <bit>", "cut <bytes kept>" or "insert <after line n>
        <text>"."""
        data = bytearray(read_bytes(path))
        if what == "flip":
            data[int(args[0])] ^= 1 << int(args[1])
        elif what == "cut":
            data = data[:int(args[0])]
        elif what == "insert":
            lines = data.split(b"\n")
            lines.insert(int(args[0]), args[1].encode())
            data = bytearray(b"\n".join(lines))
        try:
            with open(path, "r+b") as f:
                f.write(data)
                f.truncate()
        except PermissionError:  # (user-space FAT refuses some writes in place: a new file of that name)
            with open(path + ".edit", "wb") as f:
                f.write(data)
            os.replace(path + ".edit", path)

    def writable_again(self):
        if not self.unwritable:
            return
        subprocess.run(["chattr", "-i", self.unwritable], stderr=subprocess.DEVNULL)
        try:
            os.chmod(self.unwritable, 0o644)
        except OSError:
            pass
        self.unwritable = ""

    # --- the second copies ---

    def check_second(self):
        """The second copy's open, started while the first one puts a save back."""
        if not self.second_proc:
            return
        self.second_proc.wait()
        self.second_proc = None
        said = open(self.dir + "/second.out").read()
        self.log(f"the second copy: {one_line(said)}")
        self.c["second_opens"] += 1
        # (Only the save and the words: the first copy changes the files while this one tells of them.)
        self.claims_of(said, "the second copy while the first put a save back", dict(self.journal_names_at_open))
        opened = [l for l in said.splitlines() if l.startswith("opened ")]
        if "was not opened: another copy of the program" in said:
            self.c["second_waited"] += 1
            return
        # (Another computer's copy leaves a save it cannot tell has ended as it is, and names it.)
        if names_own(said, self.p("p.qdp")):
            return
        self.check_torn_read(said, False, "second-set", "while the first put a save back")
        if not opened:
            self.fail(f"the second copy did not open the project: {said}")
        elif notes_of(opened[0]) != self.last_notes:
            self.fail(f"the second copy opened \"{notes_of(opened[0])}\" while the first put back "
                      f"\"{self.last_notes}\"")
        if says_put_back(said):
            self.owed = ""

    def during_done(self):
        """The second copy that opens and saves while the save is held has ended."""
        if not self.during_proc:
            return False
        try:
            text = open(self.dir + "/during.out").read()
        except OSError:
            return False
        return re.search(r"^(saved|not saved|not opened)", text, re.M) is not None

    def about_live_save(self, said):
        """Some part of the text, each save's told apart, calls a save interrupted and is about the one held: it
        names that save's files and no other save's, or it names none while the held save's own journal was the
        project's one journal.  (Held after its commit, its journal is gone: a part that names no save is of
        another journal beside it.)"""
        for line in said.splitlines():
            for part in LIVE_PART_STARTS.split(line):
                if not calls_interrupted(part):
                    continue
                ids = set(SAVE_ID.findall(part))
                if ids and ids == {self.during_save}:
                    return True
                if not ids and self.during_own_journal and not self.during_journals:
                    return True
        return False

    def check_during(self):
        """Once the save ended or was killed: the second copy that opened and saved the project meanwhile,
        checked against the disk.  It never calls a save interrupted that went on; where no kill came, the
        files are of one save, the set of a copy told saved unless the other saved after it; what it opened
        was of one save."""
        if not self.during_proc:
            return
        self.during_proc.wait()
        self.during_proc = None
        said = open(self.dir + "/during.out").read()
        opened = next((l for l in said.splitlines() if l.startswith("opened ")), "")
        self.log(f"the second copy ({self.round_locks} locks), started after step {self.during_step}: "
                 f"{one_line(said)}")
        self.during_runs[self.round_locks] = self.during_runs.get(self.round_locks, 0) + 1
        self.during_steps[self.during_step] = self.during_steps.get(self.during_step, 0) + 1
        if self.hold_act:
            self.count_hold()
        self.start_act(self.second_act(), f"after step {self.during_step}")
        if calls_interrupted(said):
            self.owed = ""
            # (Where an earlier save's journal was beside it, that may be the one it means; a part of a
            # message that names another save's record means that one.)
            if self.during_save and (not self.killed or self.during_done_at_kill) and self.about_live_save(said):
                self.fail(f"the second copy called a save interrupted that went on: {one_line(said)}", "message")
        for line in said.splitlines():
            if line.startswith("message "):
                self.check_words(line)
        for sid in self.saves_said(said):
            self.know_save(sid, "the second copy's save at the hold", new=self.sums_in(self.dir + "/during-set"),
                           stamp="saved" if "\nsaved" in said else "")
        self.claims_of(said, f"the second copy at the hold after step {self.during_step}", self.during_journal_names)
        named = names_own(said, self.p("p.qdp"))
        if named:
            self.c["during_named"] += 1
        self.check_torn_read(said, named, "during-set", f"after step {self.during_step}")
        second = "none"
        if "\nsaved" in said:
            second = "saved"
        if "not opened" in said:
            second = "unopened"
            self.c["during_unopened"] += 1
        if self.killed:  # what the kill left is the next open's to judge
            self.c["during_killed"] += 1
            self.act_now = ""
            return
        first = "saved" if self.ended_save == 1 else "none"
        pair = first + second
        if pair == "savedsaved":
            self.c["during_both"] += 1
        elif pair in ("savednone", "savedunopened"):
            self.c["during_first"] += 1
        elif pair == "nonesaved":
            self.c["during_second"] += 1
        state = self.classify()
        if state not in ("old", "new"):
            self.fail(f"with a second copy saving after step {self.during_step} ({self.round_locks} locks) the "
                      f"files are of two saves: {state}", "mixed")
        # A copy told saved has its set on disk, or one saved after it: the other copy's, which saves what it
        # opened (the set of the first copy's save once it ended).
        if first == "saved" and state != "new":
            self.fail(f"the first copy was told saved, but the files are {state} ({self.round_locks} locks; the "
                      f"second: {one_line(said)})", "message")
        if second == "saved" and first != "saved":
            want = "new" if notes_of(opened).rstrip("#") == f"round {self.round}" else "old"
            if state != want:
                self.fail(f"the second copy was told saved ({want}), but the files are {state} "
                          f"({self.round_locks} locks)", "message")
        if first != "saved" and second != "saved" and state != "old":
            self.fail(f"neither copy saved, but the files are {state} ({self.round_locks} locks)", "message")
        self.act_now = ""

    def check_torn_read(self, said, named, folder, when):
        """What a second copy opened (kept by it in dir/<folder>) is the set of one save, unless its message
        named the files."""
        kept = f"{self.dir}/{folder}"
        if named or "\nopened " not in "\n" + said or not os.path.isfile(kept + "/p.qdp"):
            return
        self.c["during_torn_checks"] += 1
        letters = ""
        for f in SET_FILES:
            data = read_bytes(f"{kept}/{f}")
            o = data == read_bytes(f"{self.dir}/old/{f}")
            n = data == read_bytes(f"{self.dir}/new/{f}")
            letters += "b" if o and n else "o" if o else "n" if n else "x"
        if "o" in letters and "n" in letters:
            self.fail(f"the second copy ({self.round_locks} locks, {when}) opened a project file and chart files "
                      f"of two saves, untold: {letters}", "mixed")

    def check_ended_save(self, saved_line):
        """A save that ended: the files are the new set and nothing is left beside them."""
        try:
            ms = int(saved_line.split()[1])
        except (IndexError, ValueError):
            ms = self.last_save_ms
        self.last_save_ms = min(max(ms, 1), 999)
        self.c["saves_ended"] += 1
        if self.classify() != "new":
            self.fail(f"a save that ended left files of two saves: {self.classify()}")
        left = self.leftovers()
        if left:
            self.fail(f"after a save that ended: {left}", "left")
        self.check_user_tagged()
        self.log("the save ended")


# --- the acts ------------------------------------------------------------------------
# Each has a row in ACTS (below): when it applies and what must follow it.


def has_project(run):
    return os.path.isfile(run.p("p.qdp"))


def has_journal(run):
    return run.journal_there()


def has_complete(run):
    return run.complete_journal() is not None


def kept_of_killed(run):
    """Kept files of the save just killed (not of an earlier save left)."""
    return [k for k in run.kept_files() if not any(s in k for s in run.saves_before_save)]


def unchanged_at_open(run, what):
    """The open changed nothing of the save whose journal it could not read or write."""
    if run.save_sum(run.unchanged_of) != run.unchanged_sum:
        run.fail(f"the open changed files of a save whose journal it could not {what}")


def named_unchanged(run, said, could_not, counter, untold):
    """After the open of a save whose journal it could not read or write: the files named, nothing of that
    save changed; a save cut short, said to be as before it, is."""
    run.said_named = True
    unchanged_at_open(run, could_not)
    if said:
        run.c[counter] += 1
    else:
        run.fail(untold)
    run.cut_short_put_back()


def later_after_open(run, said):
    named_unchanged(run, said, "read", "later_named", "a journal of a later format was not named")


def later_format(run, arg):
    """The complete journal rewritten as a later version's: the next open must change nothing and name the
    files."""
    j = run.complete_journal()
    if run.call("later", run.work) != "rewrote 1":
        return False
    run.unchanged_of = run.save_of(j)
    run.unchanged_sum = run.save_sum(run.unchanged_of)
    run.c["later_acts"] += 1
    run.start_act("later-format")
    run.log("the journal rewritten as format 9")
    return True


def unwritable_after_open(run, said):
    named_unchanged(run, said, "write", "unwritable_named", "a journal that cannot be written was not named")
    # Once it can be written, another copy's open puts the save back (so that this round's save begins from
    # the files of one save).
    run.writable_again()
    journals = run.journal_states()
    out = run.look()
    run.log(f"writable again, opened: {one_line(out)}")
    run.claims_of(out, "the open once the journal could be written", journals, True)
    # Put back, or kept where it had put every file in place.
    want = "new" if "it was completed" in out else "old"
    if not says_put_back(out) and want != "new":
        run.fail(f"once its journal could be written, the open did not put the save back nor keep it: {out}")
    run.opened_line = next((l for l in out.splitlines() if l.startswith("opened ")), run.opened_line)
    if run.have_sets and run.classify() != want:
        run.fail(f"once its journal could be written, the open left the files {run.classify()}, not {want}")
    run.owed = ""


def make_unwritable(run, arg):
    """The journal of the save just killed made one that cannot be opened for writing: the next open must
    change nothing and name the files (or say that none was replaced); it is made writable again once that
    open is done."""
    state = run.journal_state()
    if not state:
        return False
    j = run.p(run.journals()[0])
    if os.path.basename(j) in run.journals_before_save:  # an earlier save's
        return False
    # (Read-only alone is no such journal: the open reads, locks and removes it as any other.)
    if subprocess.run(["chattr", "+i", j], stderr=subprocess.DEVNULL).returncode != 0:
        return False
    try:
        with open(j, "a"):
            pass
        subprocess.run(["chattr", "-i", j], stderr=subprocess.DEVNULL)  # a file system without that flag
        return False
    except OSError:
        pass
    # Of a save cut short, the set and the journal stay; what that save made may go.
    run.unchanged_of = os.path.basename(j) if state == "cut" else run.save_of(j)
    run.unwritable = j
    run.c["unwritable_acts"] += 1
    run.unchanged_sum = run.save_sum(run.unchanged_of)
    run.start_act("unwritable", state)
    run.log(f"the journal made unwritable ({state})")
    return True


def renamed_cut(run, arg):
    """A save cut off before its journal was complete: the project file renamed (r.qdp), opened and saved
    under that name by another copy, which must say so and leave nothing of that save but the files of the
    user's that carry its tag and number; then all as before the rename."""
    j = run.journals()[0]
    if j in run.journals_before_save:  # an earlier save's, left named
        return False
    # (Where the locks cannot tell and the journal does not say who wrote it, no copy may clear it.)
    lines = (read_bytes(run.p(j)) or b"").split(b"\n")
    if run.round_locks != "system" and not (len(lines) > 1 and lines[1].startswith(b"by")):
        return False
    save = run.save_of(j)
    run.snapshot()
    run.start_act("renamed-cut")
    users = [f"notes.txt{save}.tmp", f"pch9.oc2{save}.old"]
    run.put_user_files(users)
    os.rename(run.p("p.qdp"), run.p("r.qdp"))
    journals = run.journal_states()
    out = run.look("r.qdp", save=True)
    run.claims_of(out, "the open and save of r.qdp, a cut-off save's project renamed", journals, pfile="r.qdp")
    run.c["renamed_cut_acts"] += 1
    run.log(f"cut-off save {save}, p.qdp renamed r.qdp, opened and saved: {one_line(out)}")
    if not re.search(r"whose project file is not there, had not replaced any of its files.*saved", out, re.S):
        run.fail(f"a cut-off save of a renamed project was not told and saved under the new name: {out}")
    left = [n for n in listing(run.work) if save in n and n not in users]
    if left:
        run.fail(f"the cut-off save of the renamed project left: {' '.join(left)}")
    else:
        run.c["renamed_cut_cleared"] += 1
    for f in users:
        if read_bytes(run.p(f)) != f"the user's {f}\n".encode():
            run.fail(f"the user's file {f} was removed or changed")
    run.end_inline()
    return True


def user_tag(run, arg):
    """Files of the user's named with the interrupted save's own tag and number (after no file of the
    save), which stay from here on."""
    j = run.journals()[0]
    for f in run.user_tagged:
        try:
            os.remove(run.p(f))
        except OSError:
            pass
    save = run.save_of(j)
    run.user_tagged = [f"notes.txt{save}.tmp", f"notes.txt{save}.old"]
    run.put_user_files(run.user_tagged)
    run.c["user_tag_acts"] += 1
    run.start_act("user-tag")
    run.log(f"the user's files {' '.join(run.user_tagged)}")
    return True


def open_other_name(run, name):
    """p.qdp renamed (r.qdp) or copied beside (s.qdp) and that name opened by another copy: the file opened
    pairs with the chart files of its own save, or was told they were put back; p.qdp's files are of one
    save.  Then all as before."""
    run.start_act(f"open-{name}")
    if name == "r.qdp":
        os.rename(run.p("p.qdp"), run.p(name))
        run.c["renamed_opens"] += 1
    else:
        subprocess.run(["cp", "--preserve=timestamps", run.p("p.qdp"), run.p(name)])
        run.c["copied_opens"] += 1
    journals = run.journal_states()
    out = run.look(name)
    run.log(f"{name} opened: {one_line(out)}")
    run.claims_of(out, f"the open of {name}", journals, True, name)
    told = "is the one that a save of the project" in out and "so it opens with them as they are now" in out
    run.c["told_charts_back"] += told
    if told_user(out):  # the user was told by that copy
        run.owed = ""
    # Unless the files were named and left as they are.
    if not names_own(out, run.p(name)) and not names_own(out, run.p("p.qdp")):
        r_is = run.classify(name)[0]  # of the project file: o, n or x
        charts = run.classify("p.qdp", charts=True)
        if (r_is, charts) in (("o", "old"), ("n", "new")):
            pass
        elif r_is == "n":
            if not told:
                run.fail(f"{name} holds the new project file and opens with other chart files ({charts}), untold")
        else:
            run.fail(f"{name} opens with chart files of another save: {r_is} {charts}")
        if os.path.isfile(run.p("p.qdp")) and run.classify() not in ("old", "new"):
            run.fail(f"after {name} was opened p.qdp's files are of two saves: {run.classify()}")
    # As before for the next round: p.qdp back where it was.
    if os.path.isfile(run.p("p.qdp")):
        os.remove(run.p(name))
    else:
        os.rename(run.p(name), run.p("p.qdp"))
    run.act_now = ""
    return True


def kept_at_message(run, text):
    """A kept file deleted where no earlier save was left as it is: the message about that save, if any names
    files, gives that reason and no other.  (A message about an earlier save whose journal is gone is not
    one; nor is one about an earlier save left named where the save just killed had ended its journal.)"""
    if not run.killed_save or run.journals_at_open != 1:
        return
    for part in PART_STARTS.split(text):
        if run.killed_save not in part or not says_named(part):
            continue
        if not any(f", is gone{c}" in part for c in (". ", " and ", ", ")):
            run.fail(f"a kept file was deleted, and the message does not say it is gone: {part}")
        if "cannot be told" in part:
            run.fail(f"a kept file was deleted, and the message says the files cannot be told apart: {part}")


def kept_after_open(run, said):
    """Counted: named as gone (a message says a kept file is gone), or not needed (no message said so)."""
    run.c["kept_gone_named" if ", is gone" in run.open_said else "kept_gone_unneeded"] += 1


def delete_kept(run, arg):
    """A kept old file of the interrupted save deleted (only one of the save just killed)."""
    kept = run.rng.choice(kept_of_killed(run))
    os.remove(run.p(kept))
    run.c["kept_deleted"] += 1
    run.start_act("kept-deleted")
    run.log(f"deleted the kept file {kept}")
    return True


def gone_after_open(run, said):
    """The folder in the journal's place is there still (nothing of the user's is removed) and goes now."""
    if run.gone_folder:
        if not os.path.isdir(run.gone_folder):
            run.fail(f"the folder in the journal's place, {os.path.basename(run.gone_folder)}, was removed")
        shutil.rmtree(run.gone_folder, ignore_errors=True)
        run.gone_folder = ""
    run.c["gone_named" if run.said_killed else "gone_cleared"] += 1


def gone_journal(run, arg):
    """The journal of the save just killed deleted, or a folder put in its place: the next open must remove
    nothing of that save but what is redundant, and say which version each file is where it keeps them."""
    j = run.killed_journal()
    if not j or not os.path.isfile(j):
        return False
    run.start_act("gone", f"{run.journal_state()}, {run.classify()}")
    os.remove(j)
    how = "deleted"
    if run.rng.randrange(3) == 0:
        os.mkdir(j)
        how = "replaced by a folder"
        run.gone_folder = j
    run.c["gone_acts"] += 1
    run.owed = ""
    run.log(f"the journal {os.path.basename(j)} {how}")
    return True


def bounded_look(run, save=False, env=None, other_user=False, bound=30):
    """Another copy's open of p.qdp (and, with `save`, its save), as run.look, which must end within `bound`
    seconds (as the other user, with `other_user`): what it said, or None where it did not end (it is killed,
    where it waited logged)."""
    cmd, env = run.command(["look", run.work, "p.qdp", *(["save"] if save else [])], env or run.env(), other_user)
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=run.err_file, text=True, env=env)
    try:
        return proc.communicate(timeout=bound)[0].rstrip("\n")
    except subprocess.TimeoutExpired:
        waits = (read_bytes(f"/proc/{proc.pid}/wchan") or b"?").decode()
        proc.kill()
        said = proc.communicate()[0]
        run.log(f"a copy did not end in {bound} s (it waited in {waits}), killed; it said: {one_line(said)}")
        return None


def message_lines_of(out):
    """Each message of a copy, as a line (its paragraphs joined by spaces)."""
    return [line[len("message "):] for line in out.splitlines() if line.startswith("message ")]


def names_exist(run, text, after):
    """Every file of a save's that a message names is there (but one it says is gone)."""
    for f in sorted(set(NAMED_FILE.findall(text))):
        if f"{f}, is gone" not in text and not exists(f if f.startswith("/") else run.p(f)):
            run.fail(f"{after}: the message names {f}, which is not there: {text}", "message")


def not_a_file(run, arg):
    """Something that is not a regular file (a named pipe, or one time in two a socket) put under a name of a
    journal of the project, beside what the kill left: another copy's open, then another's open and save, must
    each end within 30 s (else it waited on it: killed and failed); each names it as a damaged record ("is
    damaged: it is a named pipe, not a regular file"), which it still is after them; the open is checked as
    any (the files of one save or named, no version's last copy gone, what it says against the disk), nothing
    of the user's is removed, the save saves, and once the thing is removed nothing of a save's is left
    beside the set.  Then all as before."""
    kind = "socket" if run.rng.randrange(2) == 0 else "named pipe"
    name = f"p.qdp.qx{run.project_tag()}-{run.rng.randrange(1 << 32):08x}.jnl"
    path = run.p(name)
    if exists(path):
        return False
    run.snapshot()
    try:
        if kind == "socket":
            with socket.socket(socket.AF_UNIX) as s:
                s.bind(path)
        else:
            os.mkfifo(path)
    except OSError:  # (a file system without them: FAT)
        # (fusefat refuses them with EIO but leaves an empty regular file under the name: an empty journal of a
        # save no copy made, whose number no copy says.)
        if exists(path):
            os.remove(path)
        shutil.rmtree(run.dir + "/snap", ignore_errors=True)
        return False
    run.start_act("not-a-file", f"a {kind} {name} ({run.classify()})")
    run.made_up.add(SAVE_ID.search(name).group(0))
    said = f"{name}, is damaged: it is a {kind}, not a regular file"
    for save in (False, True):
        what = "the open and save" if save else "the open"
        held = run.versions_held()
        journals = run.journal_states()
        out = bounded_look(run, save)
        if out is None:
            run.fail(f"{what} waited on something that is not a file: {name}, a {kind}, did not end in 30 s",
                     "wait")
            break
        run.log(f"not-a-file ({what}): {one_line(out)}")
        texts = message_lines_of(out)
        for text in texts:
            if save:
                run.check_words(text)
                # (What the open named, its save may since have ended and removed, as the message said it would.)
                if "\nsaved" not in out:
                    names_exist(run, text, what)
            else:
                run.check_message(text, journals=journals)
        if not any(said in text for text in texts):
            run.fail(f"{what} did not name the {kind} under a journal's name as damaged (\"{said}\"): "
                     f"{one_line(out)[:600]}", "message")
        gone = not exists(path) or stat.S_ISREG(os.lstat(path).st_mode) or stat.S_ISDIR(os.lstat(path).st_mode)
        if gone:
            run.fail(f"{what} removed or replaced the {kind} {name}")
        run.check_user_tagged()
        if {n: md5(run.p(n)) for n in run.others} != run.others_sum:
            run.fail(f"{what}: the files of the others beside the project changed")
        if "\nopened" not in out:
            run.fail(f"{what}: the project was not opened: {one_line(out)}")
            break
        if not save:
            state = run.classify()
            if not names_own(out, run.p("p.qdp")) and state not in ("old", "new"):
                run.fail(f"{what}: the files are of two saves, unnamed: {state}", "mixed")
            run.check_copies(held, state, what)
        elif "may be under way in another copy of the program" not in out:
            if "\nsaved" not in out:
                run.fail(f"{what} did not save: {one_line(out)}")
            elif not gone:
                os.remove(path)
                run.no_save_leftovers(f"{what}, the {kind} removed")
    run.c["not_a_file_acts"] += 1
    run.end_inline()
    return True


def older_journal(run, arg):
    """A complete journal of an earlier save of the project (kept aside when a kill left it, with that save's
    sets) put back beside the journal of the save just killed, or in its place (that one deleted), with or
    without its time: the next open is checked as after any kill, and what it says of either save against
    that save's sets (nothing called neither version that is one, no advice that undoes a later set)."""
    older = run.dir + "/older"
    name = next((n for n in listing(older) if JOURNAL_NAME.match(n)), "")
    if not name or exists(run.p(name)):
        return False
    keep_time = run.rng.randrange(2) != 0
    subprocess.run(["cp"] + (["--preserve=timestamps"] if keep_time else []) + [f"{older}/{name}", run.p(name)])
    # Its sets, as the next open's messages are held against them (dir/older goes on to the save just killed).
    shutil.rmtree(run.dir + "/older-put", ignore_errors=True)
    shutil.copytree(older, run.dir + "/older-put")
    what = name + (" " if keep_time else " (its time now)")
    if run.rng.randrange(2) == 0:
        os.remove(run.complete_journal())
        run.c["older_deleted"] += 1
        what += ", the killed save's journal deleted"
        run.owed = ""  # as for a deleted journal: with its record gone, nothing tells the open of that save
    run.older_save = run.save_of(name)
    run.c["older_acts"] += 1
    run.start_act("older-journal", what)
    return True


def flip_bit(run, arg):
    """One bit of the complete journal flipped; the next open is checked."""
    j = run.complete_journal()
    size = os.path.getsize(j)
    at, bit = run.rng.randrange(size), run.rng.randrange(8)
    run.edit_journal(j, "flip", at, bit)
    run.start_act("flip", f"bit {bit} of byte {at} of {os.path.basename(j)}")
    return True



def insert_line(run, arg):
    """A line put into the complete journal: one of its own again, one naming a file of its save, or
    another's; the next open is checked."""
    j = run.complete_journal()
    lines = (read_bytes(j) or b"").decode("utf-8", "replace").split("\n")
    count = len(lines) - 1
    at = 1 + run.rng.randrange(max(count - 1, 1))
    kind = run.rng.randrange(3)
    if kind == 0:
        text = lines[min(1 + run.rng.randrange(max(count - 1, 1)), count - 1)]
    elif kind == 1:
        text = f"old\tpch{run.rng.randrange(3)}.oc2{run.save_of(j)}.old"
    else:
        text = "a line that is no save's"
    run.edit_journal(j, "insert", at, text)
    run.start_act("insert", f"after line {at} of {os.path.basename(j)}: {text}")
    return True


def foreign_line(run, arg):
    """A line put into the journal of the save just killed (after its first two) that names, as a file that
    save made, a file beside the project that no save of it wrote: a file of the user's named with the
    project's tag and another number (of the others beside it: notes.txt.qx<tag>-0000beef.tmp,
    pch9.oc2.qx<tag>-0000beef.old), one of the user's named as no save names a file (p.qdp.bak, pch0.oc2.old),
    or the project file.  The next open (another copy's) must call that journal damaged, change nothing of that
    save (its files, the set's) and leave the named file byte for byte, what it says checked against the disk;
    then another copy's open and save must leave a file of the user's as it is, unless that open said it is
    removed when the project is next saved.  Then all as before."""
    j = run.killed_journal()
    data = read_bytes(j) if j and not os.path.islink(j) else None
    if not data or data.count(b"\n") < 2:
        return False
    tag = run.project_tag()
    kind, named = run.rng.choice([("tmp", f"notes.txt.qx{tag}-0000beef.tmp"), ("old", f"pch9.oc2.qx{tag}-0000beef.old")]
                                 * 3 + [("tmp", "p.qdp.bak"), ("old", "pch0.oc2.old"), ("tmp", "p.qdp")])
    if not os.path.isfile(run.p(named)):
        return False
    lines = data.split(b"\n")
    at = 2 + run.rng.randrange(max(len(lines) - 3, 1))
    save, name = run.save_of(j), os.path.basename(j)
    run.snapshot()
    run.edit_journal(j, "insert", at, f"{kind}\t{named}")
    run.start_act("foreign-line", f"before line {at + 1} of {name}: {kind} {named} ({run.classify()})")
    user_sum = md5(run.p(named))
    before = run.save_sum(save)
    run.made_up.update(SAVE_ID.findall(named))
    journals = run.journal_states()
    out = bounded_look(run) or ""
    run.log(f"foreign-line (the open): {one_line(out or 'did not end')}")
    if "\nopened" not in out:
        run.fail(f"the project was not opened: {one_line(out or 'did not end')}")
    for t in message_lines_of(out):
        run.check_message(t, run.versions_told(), journals)
    if not any(f"{name}, is damaged" in part for part in PART_STARTS.split(out)):
        run.fail(f"a journal that names {named}, a file its save never wrote, was not called damaged: "
                 f"{one_line(out)[:600]}", "message")
    if run.save_sum(save) != before:
        run.fail(f"the open acted on a journal that names {named}, a file its save never wrote: the files of that "
                 f"save changed")
    if md5(run.p(named)) != user_sum:
        run.fail(f"the open removed or changed {named}, which a line put into a journal named")
    told = any(named in part and "removed when this project is next saved" in part for part in PART_STARTS.split(out))
    if named != "p.qdp" and "\nopened" in out:
        out = bounded_look(run, save=True) or ""
        run.log(f"foreign-line (the open and save): {one_line(out or 'did not end')}")
        if md5(run.p(named)) != user_sum and not told:
            run.fail(f"the open and save removed or changed the user's file {named}, which a line put into a "
                     f"journal named, untold: {one_line(out or 'did not end')[:600]}")
    run.c["foreign_line_acts"] += 1
    run.end_inline()
    return True


def empty_journal_when(run):
    # (Rather a complete journal: its save may have replaced files.)
    return run.killed_journal() is not None and (has_complete(run) or run.rng.randrange(3) == 0)


def empty_journal(run, arg):
    """The journal of the save just killed cut to 0 bytes or inside its first line, as a power cut may leave
    it: the next open is checked as after any kill (no version's last copy removed while the set is a mix, no
    mix said to be as before that save)."""
    j = run.killed_journal()
    data = read_bytes(j) or b""
    first = data.index(b"\n") if b"\n" in data else len(data)
    keep = 0 if first < 2 or run.rng.randrange(2) == 0 else 1 + run.rng.randrange(first - 1)
    run.edit_journal(j, "cut", keep)
    # (A journal that does not say who wrote it is judged only where the locks tell whether its save is under
    # way: the next open's are the system's.)
    run.next_locks = "system"
    run.start_act("empty-journal", f"{os.path.basename(j)} cut to {keep} bytes ({run.classify()})")
    return True


def changed_chart_of(run):
    """A chart file that the save just killed had put in place (the version it wrote, its kept file beside it),
    and bytes of neither of its versions to write to it (another chart file's version); None where there is
    none."""
    for k in kept_of_killed(run):
        t = k.split(".qx")[0]
        if t == "p.qdp" or not same(run.p(t), f"{run.dir}/new/{t}"):
            continue
        versions = (read_bytes(f"{run.dir}/old/{t}"), read_bytes(f"{run.dir}/new/{t}"))
        for f in sorted(SET_FILES[1:]):
            for which in ("old", "new"):
                data = read_bytes(f"{run.dir}/{which}/{f}")
                if data is not None and data not in versions:
                    return t, data
    return None


def emptied_changed_when(run):
    return run.killed_journal() is not None and has_complete(run) and changed_chart_of(run) is not None


def emptied_changed(run, arg):
    """The journal of the save just killed emptied (to 0 bytes, as empty_journal), and a chart file that save
    had put in place then changed on disk by something else: written again in place, or (one time in two)
    replaced by a rename, with another chart file's bytes.  Another copy's open (with the system's locks,
    which tell that no save is under way) is checked at once: it may not call that file the version that save
    wrote (nor any file a version it is not), though its kept file lies beside it and no temporary file; what
    it says is held against the disk.  Then the folder as the kill left it again (the changed file would
    otherwise stay for rounds, while that save's record stays unread)."""
    j = run.killed_journal()
    target, data = changed_chart_of(run)
    run.snapshot()
    run.edit_journal(j, "cut", 0)
    renamed = run.rng.randrange(2) == 0
    if renamed:
        with open(run.p(target + ".edited"), "wb") as f:
            f.write(data)
        os.rename(run.p(target + ".edited"), run.p(target))
    else:
        with open(run.p(target), "r+b") as f:
            f.write(data)
            f.truncate()
    run.start_act("emptied-changed", f"{os.path.basename(j)} emptied, {target} "
                  f"{'replaced' if renamed else 'written again'} ({run.classify()})")
    journals = run.journal_states()
    out = bounded_look(run, env=run.env(locks="system"))
    run.log(f"emptied-changed (the open): {one_line(out or 'did not end')}")
    if out is None or "\nopened" not in out:
        run.fail(f"with its journal emptied and {target} changed, the project was not opened: "
                 f"{one_line(out or 'did not end')}")
    for text in message_lines_of(out or ""):
        run.check_message(text, run.versions_told(), journals)
    run.end_inline()
    return True


def cut_sweep_when(run):
    # (Long: rather where the save had replaced a file.)
    return has_complete(run) and (run.classify() != "old" or run.rng.randrange(4) == 0) and run.rng.randrange(3) == 0


def cut_sweep(run, arg):
    """The complete journal cut to 0 bytes, inside its first line, at every line boundary, and by its last 5
    bytes: each cut opened by another copy, then opened and saved, the folder as the kill left it again after
    each."""
    j = run.complete_journal()
    run.start_act("cut", f"every line boundary of {os.path.basename(j)}")
    data = read_bytes(j)
    first = data.index(b"\n") if b"\n" in data else len(data)
    offsets = [0, 1 + run.rng.randrange(max(first - 1, 1))] + [i + 1 for i, c in enumerate(data) if c == 10][:-1] + \
        [len(data) - 5]
    for off in offsets:
        run.snapshot()
        run.edit_journal(j, "cut", off)
        run.look_checked(f"the journal cut to {off} bytes")
        run.from_snapshot()
        run.c["cut_points"] += 1
    run.act_now = ""
    return True


def read_after_open(run, said):
    """A journal that cannot be read however often it is read: nothing changed, named; once it can be read,
    another copy's open puts the save right."""
    if run.read_how.endswith("-once"):
        return
    unchanged_at_open(run, "read")
    if not said:
        run.fail("a journal that could not be read was not named as such", "message")
    journals = run.journal_states()
    out = run.look()
    run.log(f"readable again, opened: {one_line(out)}")
    run.claims_of(out, "the open once the journal could be read", journals, True)
    run.opened_line = next((l for l in out.splitlines() if l.startswith("opened ")), run.opened_line)
    if run.classify() not in ("old", "new"):
        run.fail(f"once its journal could be read, the open left the files of two saves: {run.classify()}", "mixed")
    run.said_named = True
    run.owed = ""


def read_fault(run, how):
    """The next open made to meet a read error or a short read of the journal, on every read or the first
    only, through the file seam."""
    j = run.complete_journal()
    run.start_act(f"read-{how}", "at the next open")
    run.read_how = how
    run.unchanged_of = run.save_of(j)
    run.unchanged_sum = run.save_sum(run.unchanged_of)
    return True


def copy_without_times(run):
    """The folder copied as a user's `cp -r` without -p copies it: file by file, each a new file (no hard link
    kept) whose time is the moment it was copied, in an order the run draws (cp takes the order the folder lists
    them in, which says nothing of the saves).  So the files' times are the copy's, not the saves': whether a
    file was written after a journal cannot be told by them.  (Setting every file's time to now would keep
    the files and their numbers, and give all one time, which no copy does where times are fine; one time for
    all, to two seconds, is FAT's, which its part runs.)"""
    kept = run.dir + "/unread-copy"
    shutil.rmtree(kept, ignore_errors=True)
    run.copy_tree(run.work, kept)
    names = listing(kept)
    run.rng.shuffle(names)
    shutil.rmtree(run.work, ignore_errors=True)
    os.makedirs(run.work)
    for n in names:
        subprocess.run(["cp", "-r", f"{kept}/{n}", run.p(n)], stderr=subprocess.DEVNULL)
    shutil.rmtree(kept, ignore_errors=True)
    new_caches(run)
    run.c["unreadable_copied"] += 1
    run.log(f"unreadable-journal: readable again, the folder copied without its times, file by file: "
            f"{' '.join(names)}")


def unreadable_journal(run, arg):
    """The journal of the save just killed cannot be read (every read of it fails with EIO, through the
    driver's seam) by a copy that opens the project, then by one that opens and saves it: the open says it
    "cannot be read" and changes nothing of that save (its journal and every file whose name carries its
    number, the set's files), what it says checked against the disk; the save after it removes neither the
    journal nor any file of that save's (each stays byte for byte), as its "kept until <journal> can be read"
    says.  Then, the journal readable again (one time in two in a copy of the folder without its times:
    copy_without_times), the next open (what it says checked against that save's sets, the
    saved set a later one; the files after it that set, whatever versions of that save its files are: never
    that save's kept files put back over it) and save settle it: nothing of a save's is left beside the set.  (A journal this
    user may not open is another case: it may be another user's save under way.)  Then all as before."""
    j = run.killed_journal()
    if not j or not os.path.isfile(j) or os.path.islink(j):
        return False
    save, name = run.save_of(j), os.path.basename(j)
    run.snapshot()
    run.start_act("unreadable-journal", f"{name} ({run.journal_state()}, {run.classify()}, {run.round_locks} locks)")
    eio = run.env(QX_FAULTRUN_JOURNAL_READ="eio")
    # (Its record as the kill left it, but unreadable to these copies, as every other journal there: they cannot
    # tell their files.)
    run.killed_sum, intact = None, run.killed_sum
    run.journals_unread = True
    before = run.save_sum(save)
    # (The record beside its journal is a later save's: the save below adds it.)
    record = name[:-len(".jnl")] + ".end"
    mine = {n: s for n, s in before.items() if save in n and n != record}
    # The open: named as unreadable, nothing of that save changed.
    journals = run.journal_states()
    out = bounded_look(run, env=eio)
    run.log(f"unreadable-journal (the open): {one_line(out or 'did not end')}")
    if out is None or "\nopened" not in out:
        run.fail(f"with its journal unreadable, the project was not opened: {one_line(out or 'did not end')}")
    else:
        for text in message_lines_of(out):
            run.check_message(text, run.versions_told(), journals)
        if f"{name}, cannot be read (" not in out:
            run.fail(f"the open did not say that {name}, which it could not read, cannot be read: "
                     f"{one_line(out)[:600]}", "message")
        if run.save_sum(save) != before:
            run.fail("the open changed files of a save whose journal it could not read")
    # The open and save: the journal and that save's files kept.
    opened = run.sums_in(run.work)
    out = bounded_look(run, save=True, env=eio)
    run.log(f"unreadable-journal (the open and save): {one_line(out or 'did not end')}")
    if out is None or "\nopened" not in out:
        run.fail(f"with its journal unreadable, the project was not opened: {one_line(out or 'did not end')}")
        run.killed_sum, run.journals_unread = intact, False
        run.end_inline()
        return True
    kept = f"kept until {name} can be read"
    for text in message_lines_of(out):
        run.check_words(text)
        if "\nsaved" not in out:  # (else checked below: what that save kept, and what the save removed)
            names_exist(run, text, "the open and save")
    now = {n: s for n, s in run.save_sum(save).items() if save in n and n != record}
    if now != mine:
        changed = sorted(n for n in set(now) | set(mine) if now.get(n) != mine.get(n))
        run.fail(f"a save removed or changed files of a save whose journal it could not read ({' '.join(changed)})"
                 f"{', though it said they are ' + kept if kept in out else ''}: {one_line(out)[:600]}", "left")
    beside = [n for n in mine if n != name]
    if beside and kept not in out:
        run.fail(f"the open did not say that the files of that save ({' '.join(sorted(beside))}) are {kept}: "
                 f"{one_line(out)[:600]}", "message")
    saved = "\nsaved" in out
    if not saved:
        run.fail(f"with its journal unreadable, the open and save did not save: {one_line(out)}")
    run.check_user_tagged()
    run.killed_sum, run.journals_unread = intact, False
    # Readable again: the next open and save settle it.
    later = run.dir + "/unread-later"
    shutil.rmtree(later, ignore_errors=True)
    os.makedirs(later)
    for f in SET_FILES:
        shutil.copyfile(run.p(f), f"{later}/{f}")
    for sid in run.saves_said(out) if saved else []:
        run.know_save(sid, "the save with a journal unreadable", opened, run.sums_in(later), stamp="saved")
    run.later_set, was = later, run.later_set
    if run.rng.randrange(2) == 0:
        copy_without_times(run)
    else:
        run.log("unreadable-journal: readable again, the folder as it is")
    journals = run.journal_states()
    out = bounded_look(run)
    run.log(f"unreadable-journal (readable again, the open): {one_line(out or 'did not end')}")
    for text in message_lines_of(out or ""):
        run.check_message(text, journals=journals)
    run.later_set = was
    if out is None or "\nopened" not in out:
        run.fail(f"readable again, the project was not opened: {one_line(out or 'did not end')}")
    elif not run.whole_set_of(later) and run.classify() not in ("old", "new"):
        run.fail(f"readable again, the open left the files of two saves (neither the set saved since, nor one "
                 f"version of the save killed): {run.classify()}: {one_line(out)[:600]}", "mixed")
    elif saved and not run.whole_set_of(later):
        # (The set saved since, of files that are versions of that save or not, is never put back over.)
        run.fail(f"readable again, the open put the save killed back over the set saved since (now "
                 f"{run.classify()}): {one_line(out)[:600]}")
    else:
        run.c["unreadable_later_changed"] += not run.whole_set_of(later)
        out = bounded_look(run, save=True)
        run.log(f"unreadable-journal (readable again, the open and save): {one_line(out or 'did not end')}")
        if out is None or "\nsaved" not in out:
            run.fail(f"readable again, the open and save did not save: {one_line(out or 'did not end')}")
        elif "may be under way in another copy of the program" not in out:
            run.no_save_leftovers("once its journal could be read, after the next open and save")
    shutil.rmtree(later, ignore_errors=True)
    run.c["unreadable_journal_acts"] += 1
    run.end_inline()
    return True


def kept_link(run, arg):
    """A kept old file replaced by a symbolic link to a file outside the folder (with the old bytes, or
    others): the next open must not put the link in place, nor any save write that file; what its message
    calls each file is held against the disk (after a commit too)."""
    every = run.kept_files()
    # Rather one whose target the save replaced: an open would put it back.
    replaced = [k for k in every if same(run.p(k.split(".qx")[0]), f"{run.dir}/new/{k.split('.qx')[0]}")]
    kept = run.rng.choice(replaced or every)
    if not os.path.isfile(run.p(kept)) or os.path.islink(run.p(kept)):
        return False
    os.makedirs(run.dir + "/outside", exist_ok=True)
    run.outside = f"{run.dir}/outside/{run.round}"
    if run.rng.randrange(2) == 0:
        shutil.copyfile(run.p(kept), run.outside)
    else:
        with open(run.outside, "w") as f:
            f.write("someone else's file\n")
    run.outside_sum = md5(run.outside)
    run.outside_rounds = 3
    os.remove(run.p(kept))
    os.symlink(run.outside, run.p(kept))
    run.start_act("kept-link", f"{kept} -> {run.outside} ({os.path.getsize(run.outside)} bytes)")
    return True


def renamed_committed(run, arg):
    """A save killed after its commit, while it removes its kept files: the project file renamed r.qdp,
    opened (which must put nothing back, nor make p.qdp again) and saved under that name, which must leave
    nothing of a save's; then all as before."""
    run.start_act("renamed-committed", run.classify())
    run.snapshot()
    os.rename(run.p("p.qdp"), run.p("r.qdp"))
    held = run.versions_held()
    out = run.look("r.qdp")
    run.c["looks"] += 1
    run.log(f"r.qdp opened: {one_line(out)}")
    for line in out.splitlines():
        if line.startswith("message"):
            run.check_message(line[len("message "):], journals={}, who="the open of r.qdp after a commit",
                              pfile="r.qdp")
    if exists(run.p("p.qdp")):
        run.fail(f"p.qdp, renamed r.qdp after the commit, was made again: {one_line(out)}", "message")
    if any(s in out for s in ("were put back", "was put back", "was undone")):
        run.fail(f"after a commit, an open says files were put back: {one_line(out)}", "message")
    state = run.classify("r.qdp")
    if state != "new":
        run.fail(f"after a commit and a rename, the files are: {state}", "mixed")
    run.check_copies(held, state, "the open of r.qdp")
    out = run.look("r.qdp", save=True)
    run.log(f"r.qdp opened and saved: {one_line(out)}")
    run.no_save_leftovers("after r.qdp was opened and saved")
    run.end_inline()
    return True


def renumbered(run, arg):
    """The project file numbered anew at every look by its name, every file system one whose inode numbers do
    not last (the driver's QX_FAULTRUN_RENUMBER), as FAT numbers a file it forgot: another copy's open is
    checked as any (the files one save's or named, no version's last copy gone, a save it can put right put
    right, what it says against the disk), and another's open and save must save (a new number alone is no
    change) and leave nothing of a save's beside the set.  Then all as before."""
    run.snapshot()
    run.start_act("renumbered", run.classify())
    run.look_checked("the project file numbered anew at every look", env=run.env(QX_FAULTRUN_RENUMBER=1))
    run.c["renumbered_acts"] += 1
    run.end_inline()
    return True


def write_in_place(run, arg):
    """The next round's copy, as on FAT, saves the project into the folder once more before the round's own save
    and a chart file of that set is then written in place, same size, other bytes, its times in that save's tick
    (the driver's QX_FAULTRUN_WRITE_IN_PLACE): the round's save, killed as any, keeps a file whose identity looks
    as that save left it.  The next open is checked as after any kill, against the set written in place."""
    run.in_place = IN_PLACE_FILE
    run.start_act("write-in-place", f"the next round's copy writes {IN_PLACE_FILE} in place between two saves")
    return True


def in_place_env(run):
    """The environment of the round's own copy where write_in_place was drawn (its round as on FAT)."""
    return {"QX_FAULTRUN_WRITE_IN_PLACE": run.in_place} if run.in_place and run.fat_like else {}


def in_place_said(run, line):
    """The round's copy wrote a chart file in place (or missed the tick or size: counted, the round as any)."""
    run.log(f"as on FAT, {line}")
    run.fat["in_place_missed" if line.startswith("in place missed") else "in_place"] += 1


def nfs_owed(run):
    """Fewer than a fifth of the rounds of two copies so far (held saves and races, this one counted) had
    NFS's locks with both caches, where they are among the modes."""
    runs, nfs = two_copies(run)
    return "nfs" in run.modes and nfs * 5 < runs + 1


def two_copies(run):
    """The rounds of two copies so far (held saves, with a second copy that opens at the hold or opened before
    the save, and races), and those of them with NFS's locks and both caches."""
    before = [(m, n) for (a, v, m), n in run.hold_runs.items() if v != "after"]
    runs = sum(run.during_runs.values()) + run.c["races"] + sum(n for m, n in before)
    nfs = run.during_runs.get("nfs", 0) + run.race_locks.get("nfs", 0) + sum(n for m, n in before if m == "nfs")
    return runs, nfs - run.uncached_two


def race_locks(run):
    """The locks of a race: NFS's where they are owed, else those of the modes that had the fewest races so
    far (so that each has its share however the rounds fell)."""
    if nfs_owed(run):
        return "nfs"
    fewest = min(run.race_locks.get(m, 0) for m in run.modes)
    return run.rng.choice([m for m in run.modes if run.race_locks.get(m, 0) == fewest])


def race(run, arg):
    """Two copies with the project open save at the same moment: the disk must hold the set of one, and a
    copy whose set it is not must have been told, or have saved before the other began.  Where locks show on
    one computer only, the second copy stands for another computer one time in two, else both are of this
    one.  Then all as before."""
    locks = race_locks(run)
    choose_fat_like(run, "race")
    # One race in two where the locks show on this computer: the folder's lock kept from one copy (another
    # user's, who may not open the lock file for writing), or from neither (its file deleted again and again
    # while they save, so that each takes the lock of a file of its own), both pausing once they marked
    # their journals, so that they mark within milliseconds and only the marks keep them apart.
    marks = locks in ("system", "nfs") and run.rng.randrange(2) == 0
    deleting = marks and (not other_user_when(run) or run.rng.randrange(2) == 0)
    env_a = run.env(locks, **({"QX_FAULTRUN_MARK_PAUSE_MS": MARK_PAUSE_MS} if marks else {}),
                    **same_size(run))
    apart = locks in ("local", "nfs") and not marks and run.rng.randrange(2) == 0
    env_b = dict(env_a, QX_FAULTRUN_COMPUTER="elsewhere" if apart else "")
    run.race_locks[locks] = run.race_locks.get(locks, 0) + 1
    other = run.rng.choice("ab") if marks and not deleting else ""
    without = "" if not marks else f", {LOCK_FILE} deleted while they save" if deleting else \
        f", copy {other} as uid {OTHER_UID} (no folder lock)"
    without += f", marks paused {MARK_PAUSE_MS} ms" if marks else ""
    run.start_act("race-marks" if marks else "race", f"{locks} locks{', on two computers' if apart else ''}{without}")
    run.snapshot()
    if run.journal_there():  # put right first
        journals = run.journal_states()
        run.claims_of(run.look(env=env_a), "the open before a race", journals, True)
    if marks:
        run.c["races_marks"] += 1
    if marks and not deleting:
        race_marks_ready(run)
    before = {f: md5(run.p(f)) for f in SET_FILES}
    # (What the copies' opens meet: a part of their messages that names no save is about one of these.)
    journals = run.journal_states()
    go = run.dir + "/go"
    if exists(go):
        os.remove(go)
    pa = run.start(run.dir + "/race-a.out", "race", run.work, run.dir + "/race-a", go, str(100000 + 2 * run.round),
                   env=env_a, other_user=other == "a")
    pb = run.start(run.dir + "/race-b.out", "race", run.work, run.dir + "/race-b", go, str(100001 + 2 * run.round),
                   env=env_b, other_user=other == "b")
    for _ in range(600):
        oa, ob = open(run.dir + "/race-a.out").read(), open(run.dir + "/race-b.out").read()
        if all("ready" in o or "not opened" in o for o in (oa, ob)):
            break
        time.sleep(0.05)
    freshen(run)
    open(go, "w").close()
    while deleting and (pa.poll() is None or pb.poll() is None):
        if exists(run.p(LOCK_FILE)):
            os.remove(run.p(LOCK_FILE))
        time.sleep(0.03)
    pa.wait()
    pb.wait()
    oa, ob = open(run.dir + "/race-a.out").read(), open(run.dir + "/race-b.out").read()
    run.log(f"race: a: {one_line(oa)}; b: {one_line(ob)}")
    run.c["races"] += 1
    for copy, said in (("a", oa), ("b", ob)):
        for sid in run.saves_said(said):
            run.know_save(sid, f"race copy {copy}", before, run.sums_in(f"{run.dir}/race-{copy}"),
                          stamp="saved" if "\nsaved" in said else "")
    run.claims_of(oa, "race copy a", dict(journals))
    run.claims_of(ob, "race copy b", dict(journals))
    for line in (oa + ob).splitlines():
        if line.startswith("message "):
            run.check_words(line)
    if "not opened" in oa or "not opened" in ob:
        run.c["races_unopened"] += 1
        run.end_inline()
        return True

    def said_saved(out):
        return next((l for l in out.splitlines() if re.match(r"^(not )?saved ", l)), "")
    sa, sb = said_saved(oa), said_saved(ob)
    # (A copy told that the other saved while its save was under way: the other was told saved.)
    for told, other, line in ((oa, "b", sb), (ob, "a", sa)):
        if OTHER_SAVED in told:
            run.claim("another copy saved")
            if not line.startswith("saved"):
                run.fail(f"a copy was told that the other saved while its save was under way, but copy {other} "
                         f"was not saved ({line})", "message")
    if sa.startswith("not saved") and sb.startswith("not saved"):
        # Only where each saw the other's save perhaps under way (its lock another computer's) may neither save:
        # else one at least goes on once the other is done.
        run.c["races_none_saved"] += 1
        if not all("may be under way" in o for o in (oa, ob)):
            run.fail(f"two copies saving at once both did not save, neither for a save perhaps under way that it "
                     f"could not tell (a: {one_line(oa)[-300:]}; b: {one_line(ob)[-300:]})", "message")
        if {f: md5(run.p(f)) for f in SET_FILES} != before:
            run.fail(f"neither copy saved, but the files changed (a: {sa}; b: {sb})", "message")
        if "message" not in oa or "message" not in ob:
            run.fail("a copy that did not save was not told why", "message")
        run.end_inline()
        return True
    state = ""
    for f in SET_FILES:
        state += "a" if same(run.p(f), f"{run.dir}/race-a/{f}") else "b" if same(run.p(f), f"{run.dir}/race-b/{f}") \
            else "x"
    wins = "a" if state == "aaaa" else "b" if state == "bbbb" else ""
    if not wins:
        run.fail(f"two copies saving at once left a mix: {state} (a: {sa}; b: {sb})", "mixed")
    else:
        won, lost, lost_out = (sa, sb, ob) if wins == "a" else (sb, sa, oa)
        if not won.startswith("saved"):
            run.fail(f"the disk holds the set of the copy told it was not saved ({won})", "message")
        if lost.startswith("saved"):
            run.c["races_both_saved"] += 1
            # Both saved: the one whose set the disk holds put its last file in place last, and had looked at
            # the project file (before it named its first file) only once the other had put it in place (after
            # the rename before its last); else it replaced that copy's save unasked.
            w, lo = [int(x) for x in won.split()[1:]], [int(x) for x in lost.split()[1:]]
            if not lo[1] < w[1]:
                run.fail(f"two copies were told saved; the disk holds the set of the one that put its files in "
                         f"place first ({state}; a: {sa}; b: {sb})", "message")
            elif w[3] < lo[4]:
                run.fail(f"two copies were told saved; the one whose set the disk holds had looked at the project "
                         f"file before the other put it in place, and replaced that save unasked ({state}; a: {sa}; "
                         f"b: {sb})", "message")
        elif "message" in lost_out:
            run.c["races_one_told"] += 1
            # (Of two that see each other's marks one gives way at once: the one that saved never waits with its
            # mark held until the other gives up at its deadline.)
            waited = [int(x) for x in won.split()[6:7]]
            if waited and waited[0] > 4_000_000_000:
                run.fail(f"the copy that saved waited {waited[0] // 1_000_000} ms with its journal marked, until the "
                         f"other gave up: the two waited for each other ({state}; a: {sa}; b: {sb}; the other: "
                         f"{one_line(lost_out)[-200:]})", "message")
        else:
            run.fail(f"the copy that lost was not told why: {one_line(lost_out)}", "message")
    run.no_save_leftovers("after two copies saved at once")
    run.end_inline()
    return True


def race_marks_ready(run):
    """A race "marks": the folder and its files writable by all, its lock file another user's (LOCK_FILE_UID,
    0644), so that the copy run as OTHER_UID cannot take the folder's lock; the copies' folders writable by
    it.  (The folder goes back as the snapshot has it after the race.)"""
    os.chmod(run.dir, 0o755)
    os.chmod(run.work, 0o777)
    for n in listing(run.work):
        if stat.S_ISREG(os.lstat(run.p(n)).st_mode):
            os.chmod(run.p(n), 0o666)
    if not exists(run.p(LOCK_FILE)):
        open(run.p(LOCK_FILE), "w").close()
    os.chown(run.p(LOCK_FILE), LOCK_FILE_UID, LOCK_FILE_UID)
    os.chmod(run.p(LOCK_FILE), 0o644)
    for d in ("race-a", "race-b"):
        os.makedirs(f"{run.dir}/{d}", exist_ok=True)
        os.chmod(f"{run.dir}/{d}", 0o777)


def other_spelling(run, arg):
    """On a file system that takes names in either case for the same file: the project opened as P.QDP,
    then opened and saved so; then all as before."""
    run.start_act("spelling", run.journal_state())
    run.snapshot()
    run.look_checked("opened as P.QDP", "P.QDP")
    run.end_inline()
    return True


def user_kept_beside(run, name):
    """A file of the user's named like a kept file of the project (with another project's tag, a number no
    save has, and no journal), the project opened as `name` and saved (look_checked): the file stays as it
    was.  (One with the project's own tag and no temporary file beside it is what a save killed right after
    its commit leaves, its record gone first: the program takes such a file for that save's kept one.)"""
    tag = f"{run.rng.randrange(1 << 32):08x}"
    while tag == run.project_tag():
        tag = f"{run.rng.randrange(1 << 32):08x}"
    users = [f"p.qdp.qx{tag}-{run.rng.randrange(1 << 32):08x}.old"]
    run.put_user_files(users)
    placed = list(users)
    run.user_tagged += placed
    def stays(after):
        for f in users:
            if read_bytes(run.p(f)) != f"the user's {f}\n".encode():
                whose = "the project's" if run.project_tag() in f else "another"
                run.fail(f"the user's file {f} ({whose} tag) was removed or changed by the {after} (the project "
                         f"opened as {name})", "left")
        users[:] = [f for f in users if exists(run.p(f))]
    try:
        run.look_checked(f"opened as {name}, the user's {users[0]} beside", name, stays)
        stays("save")
    finally:
        run.user_tagged = [f for f in run.user_tagged if f not in placed]


def user_may(uid, gids, test, path):
    """`test -<test> path` holds for the user `uid` of the groups `gids` (ACL entries counted)."""
    groups = [f"--groups={','.join(map(str, gids))}"] if gids else ["--clear-groups"]
    return subprocess.run(["setpriv", f"--reuid={uid}", f"--regid={gids[0] if gids else uid}", *groups,
                           "/usr/bin/test", f"-{test}", path], stderr=subprocess.DEVNULL).returncode == 0


def lock_mode_when(run):
    # (Root alone can run a copy as another user and give a folder to another group; FAT has no modes.)
    return not run.no_modes and os.geteuid() == 0 and shutil.which("setpriv") is not None


def lock_mode(run, arg):
    """The folder's lock file made by the open of a copy of the program under one of several umasks, as root or
    as a user the folder lets write, in a folder of the project's file system (a copy of the set, nothing else:
    dir/lockmode) whose mode grants other users, or its group, or (arg "acl") one user by an ACL entry only
    (with a default ACL for new files, one time in two), the folder root's or (one time in two) another user's
    who may make the lock file too: every user who may write the folder may write the
    lock file (and so take the folder's lock for a save), every user who may enter it may read it."""
    acl = arg == "acl"
    if acl and not shutil.which("setfacl"):
        return False
    folder = run.on + "/lockmode"
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for f in SET_FILES:
        shutil.copyfile(run.p(f), f"{folder}/{f}")
        os.chmod(f"{folder}/{f}", 0o644)
    os.chmod(run.dir, 0o755)  # (the other users' copies reach the folder through it)
    mode = 0o755 if acl else run.rng.choice((0o777, 0o1777, 0o775, 0o770, 0o755))
    grouped = mode in (0o775, 0o770)
    # One time in two the folder is another user's: its owner may write it whoever made the lock file.
    owner = run.rng.choice((0, LOCK_FILE_UID))
    os.chown(folder, owner, FOLDER_GID if grouped else 0)
    os.chmod(folder, mode)
    what = f"folder {mode:04o}" + (f" of uid {owner}" if owner else "") + \
        (f" of group {FOLDER_GID}" if grouped else "")
    makers = [(0, ())] + ([(owner, ())] if owner else [])
    if mode & 0o002:
        makers.append((OTHER_UID, ()))
    if grouped:
        makers.append((GROUP_UID, (FOLDER_GID,)))
    if acl:
        default = run.rng.randrange(2) == 0
        subprocess.run(["setfacl", "-m", f"u:{ACL_UID}:rwx", folder], check=True)
        if default:
            subprocess.run(["setfacl", "-d", "-m", f"u:{ACL_UID}:rwx", folder], check=True)
        what += f", ACL entry u:{ACL_UID}:rwx" + (" and a default one" if default else "")
        makers.append((ACL_UID, ()))
    umask = run.rng.choice((0o077, 0o027, 0o022, 0o002))
    uid, gids = run.rng.choice(makers)
    what += f"; made by uid {uid} under umask {umask:03o}"
    run.start_act("lock-mode" + ("-acl" if acl else ""), what)
    run.c["lock_mode_acts"] += 1
    cmd, env = run.command(["look", folder, "p.qdp"], run.env("system"), uid != 0, uid, gids, umask)
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=run.err_file, text=True, env=env).stdout
    run.log(f"lock-mode ({what}), opened: {one_line(out)}")
    for line in out.splitlines():
        if line.startswith("message "):
            run.check_words(line)
    run.claims_of(out, f"lock-mode ({what})")
    lock = f"{folder}/{LOCK_FILE}"
    if os.path.islink(lock) or not os.path.isfile(lock) or os.path.getsize(lock):
        run.fail(f"after an open ({what}) the folder's lock file is not an empty regular file: {one_line(out)}")
    else:
        st = os.stat(lock)
        users = [(OTHER_UID, ()), (GROUP_UID, (FOLDER_GID,)), (ACL_UID, ())] + ([(owner, ())] if owner else [])
        wrong = []
        for u, g in users:
            enters = user_may(u, g, "x", folder)
            if enters and user_may(u, g, "w", folder) and not user_may(u, g, "w", lock):
                wrong.append(f"uid {u} may write the folder but not the lock file")
            elif enters and not user_may(u, g, "r", lock):
                wrong.append(f"uid {u} may enter the folder but not read the lock file")
        if wrong:
            run.fail(f"the folder's lock file ({stat.S_IMODE(st.st_mode):04o}, uid {st.st_uid}, gid {st.st_gid}) "
                     f"keeps out users the folder lets in ({what}): {'; '.join(wrong)}", "lock")
        else:
            run.c["lock_mode_passed"] += 1
    shutil.rmtree(folder, ignore_errors=True)
    run.act_now = ""
    return True


# --- acts in a folder of their own: a save held as one user while another copy saves; the permissions a save
# keeps; a save beside an open that holds the folder's lock to read -------------------------------------------


def own_folder_when(run):
    # (Root alone can run copies as other users and give files to them; FAT has no modes nor ACLs.)
    return lock_mode_when(run) and shutil.which("setfacl") is not None and os.path.isfile(run.dir + "/new/p.qdp")


def own_folder(run, name, uid=0, gid=0):
    """A folder of the project's file system (run.on/<name>) holding a copy of the set the last save wrote, and
    dir/<name>-sets where the copies of the act keep the sets they save (both of `uid`); their paths."""
    folder, sets = f"{run.on}/{name}", f"{run.dir}/{name}-sets"
    for d in (folder, sets):
        shutil.rmtree(d, ignore_errors=True)
    os.makedirs(folder)
    for d in (sets, sets + "/old", sets + "/new"):
        os.makedirs(d, exist_ok=True)
        os.chown(d, uid, gid)
    for f in SET_FILES:
        shutil.copyfile(f"{run.dir}/new/{f}", f"{folder}/{f}")
        os.chown(f"{folder}/{f}", uid, gid)
    os.chmod(run.dir, 0o755)  # (the other users' copies reach their folders through it)
    os.chown(folder, uid, gid)
    return folder, sets


def start_copy(run, out, args, env, uid=0, umask=None):
    """A copy of the program (as `uid`, under `umask`) that waits for lines on stdin, saying into `out`."""
    cmd, env = run.command(args, env, uid != 0, uid, (), umask)
    with open(out, "w") as f:
        return subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=f, stderr=run.err_file, text=True, env=env)


def said_by(out):
    return (read_bytes(out) or b"").decode("utf-8", "replace")


def wait_for_line(proc, out, pattern, seconds=60):
    """Until the copy says a line that matches `pattern` (True), or ends or takes too long (False)."""
    for _ in range(seconds * 50):
        if re.search(pattern, said_by(out), re.M):
            return True
        if proc.poll() is not None:
            return bool(re.search(pattern, said_by(out), re.M))
        time.sleep(0.02)
    return False


def tell_copy(proc, text):
    try:
        proc.stdin.write(text)
        proc.stdin.flush()
    except (BrokenPipeError, OSError):
        pass


def end_copy(proc, seconds=60):
    try:
        proc.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        proc.wait()


def end_own_folder(run, procs, folders):
    """An act in a folder of its own is over: its copies still at work killed, its folders removed."""
    for proc in procs:
        if proc and proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
    for d in folders:
        shutil.rmtree(d, ignore_errors=True)
    run.act_now = ""


def folder_files(folder):
    """Every file of the folder but its lock file (which stays for good), by its bytes."""
    return {n: md5(f"{folder}/{n}") for n in listing(folder) if n != LOCK_FILE}


def changed_files(before, folder):
    now = folder_files(folder)
    return sorted(n for n in set(before) | set(now) if before.get(n) != now.get(n))


def owner_named(path):
    """How a message names the owner of `path`: by the user's name, else by the number."""
    uid = os.stat(path).st_uid
    try:
        import pwd
        return f"the user {pwd.getpwuid(uid).pw_name}"
    except (KeyError, ImportError):
        return f"the user with id {uid}"


def messages_of(said):
    """The paragraphs of a copy's messages (a message's lines were said as spaces)."""
    return [part.strip() for line in said.splitlines() if line.startswith("message ")
            for part in re.split(r"  +", line[len("message "):]) if part.strip()]


def unchecked_messages(run, what, said, templates):
    """Each message of a copy is one that the act can check whole (one of `templates`): one it cannot is a
    failure.  The matches, for their claims to be checked."""
    found = []
    for text in messages_of(said):
        run.check_words(text)
        m = next((m for m in (re.fullmatch(t, text) for t in templates) if m), None)
        if not m:
            run.fail(f"{what}: a message says what this act cannot check: {text}", "message")
        else:
            found.append(m)
    return found


# What a copy that may not open another user's journal is told: its open, and its save.
UNOPENED_OPEN = (r"The project (?P<project>\S+) was not opened: its files could not be read as those of one save\. "
                 r"The record of a save in its folder, (?P<journal>\S+), is there, and this user may not open it "
                 r"\((?P<why>[^)]*)\), so whether another copy of the program is saving there now, changing the "
                 r"project's files, cannot be told\. Please open the project again when that copy is done\. If none "
                 r"is saving, that save was interrupted: (?P<owner>.+?), who owns that record, can put it right by "
                 r"opening its project\.")
UNOPENED_SAVE = (r"The project could not be saved to (?P<project>\S+): another copy of the program may be saving the "
                 r"project: the record of that save, (?P<journal>\S+), is there, and this user may not open it "
                 r"\((?P<why>[^)]*)\); please save again when that copy is done \(if none is saving, that save was "
                 r"interrupted: (?P<owner>.+?), who owns that record, can put it right by opening the project\)\. "
                 r"The project file and its chart files on disk were left as they were\.")


def acl_unopened(run, arg):
    """A save held after a random step (1 to 7) of a copy run as one user (LOCK_FILE_UID) under umask 077, in a
    folder of that user's (0700) that grants another (OTHER_UID) by an ACL entry alone (the set's files grant
    that user writing by ACL entries too).  At the hold, the lock file that copy made must let the other user
    read and write it; then its journal is narrowed to 0600 without ACL entries (as an older version left it,
    or a user), and the folder's lock file deleted, so that the journal alone tells of that save, and the
    other user may not open it.  Then a copy run as the other user opens the project and saves it, or (one
    time in two) one that opened it before the save saves it.  It may not save: it is told that another copy
    may be saving, naming the journal, that this user may not open it and so cannot tell, and the user who
    owns it; each of those is checked (the journal there, not readable by that user, its owner), and every
    message is one of those two, whole; nothing in the folder changed.  Then the held save goes on: it is
    told saved, and the folder holds its set and nothing of a save."""
    folder, sets = own_folder(run, "aclheld", LOCK_FILE_UID, LOCK_FILE_UID)
    os.chmod(folder, 0o700)
    for f in (folder, *[f"{folder}/{f}" for f in SET_FILES]):
        subprocess.run(["setfacl", "-m", f"u:{OTHER_UID}:rw" + ("x" if f == folder else ""), f], check=True)
    b_sets = run.dir + "/aclheld-b"
    shutil.rmtree(b_sets, ignore_errors=True)
    for d in (b_sets, b_sets + "/old", b_sets + "/new"):
        os.makedirs(d)
        os.chown(d, OTHER_UID, OTHER_UID)
    step = 1 + run.rng.randrange(7)
    before = run.rng.randrange(2) == 0
    what = f"held after step {step}; the copy of uid {OTHER_UID} " + ("opened before the save" if before
                                                                        else "opens at the hold")
    run.start_act("acl-unopened", what)
    held_out, b_out = run.dir + "/aclheld-a.out", run.dir + "/aclheld-b.out"
    held = start_copy(run, held_out, ["round", sets, str(300000 + run.round), folder],
                      run.env("system", QX_FAULTRUN_HOLD_AT=step), LOCK_FILE_UID, 0o077)
    b = None
    try:
        if not wait_for_line(held, held_out, r"^opened "):
            run.fail(f"acl-unopened ({what}): the held save's copy did not open: {one_line(said_by(held_out))}")
            return True
        if before:
            b = start_copy(run, b_out, ["round", b_sets, str(310000 + run.round), folder], run.env("system"),
                           OTHER_UID)
            if not wait_for_line(b, b_out, r"^opened "):
                run.fail(f"acl-unopened ({what}): the copy of uid {OTHER_UID} did not open before the save: "
                         f"{one_line(said_by(b_out))}")
                return True
        tell_copy(held, "go\n")
        if not wait_for_line(held, held_out, r"^held$"):
            run.fail(f"acl-unopened ({what}): the save did not come to its hold: {one_line(said_by(held_out))}")
            return True
        journals = [n for n in listing(folder) if JOURNAL_NAME.match(n)]
        if len(journals) != 1:
            run.fail(f"acl-unopened ({what}): at the hold the folder holds {len(journals)} journals: "
                     f"{listing(folder)}")
            return True
        journal = f"{folder}/{journals[0]}"
        # (The lock file its open made under umask 077: the folder lets the other user write it by its ACL.)
        lock = f"{folder}/{LOCK_FILE}"
        if exists(lock) and not (user_may(OTHER_UID, (), "r", lock) and user_may(OTHER_UID, (), "w", lock)):
            run.fail(f"acl-unopened ({what}): the folder's lock file that uid {LOCK_FILE_UID}'s copy made under umask "
                     f"077 keeps out uid {OTHER_UID}, whom the folder lets write by an ACL entry", "lock")
        subprocess.run(["setfacl", "-b", journal], check=True)
        os.chmod(journal, 0o600)
        if exists(f"{folder}/{LOCK_FILE}"):
            os.remove(f"{folder}/{LOCK_FILE}")
        if user_may(OTHER_UID, (), "r", journal):
            run.fail(f"acl-unopened ({what}): uid {OTHER_UID} may read {journal} narrowed to 0600")
            return True
        files = folder_files(folder)
        if before:
            tell_copy(b, "go\n" + "ok\n" * 20)
            end_copy(b)
        else:
            cmd, env = run.command(["look", folder, "p.qdp", "save"], run.env("system"), True, OTHER_UID)
            subprocess.run(cmd, stdout=open(b_out, "w"), stderr=run.err_file, text=True, env=env, timeout=120)
        said = said_by(b_out)
        run.log(f"acl-unopened ({what}): the copy of uid {OTHER_UID}: {one_line(said)}")
        whose = f"acl-unopened ({what}), the copy of uid {OTHER_UID}"
        if re.search(r"^saved", said, re.M):
            run.fail(f"{whose} saved while another user's save it may not see stood at its hold: {one_line(said)}",
                     "message")
        found = unchecked_messages(run, whose, said, (UNOPENED_OPEN, UNOPENED_SAVE))
        if not found:
            run.fail(f"{whose} was not told of the journal it may not open: {one_line(said)}", "message")
        for m in found:
            if m.group("project") != f"{folder}/p.qdp" or m.group("journal") not in (journal, journals[0]):
                run.fail(f"{whose} was told of {m.group('project')} and {m.group('journal')}, not of "
                         f"{folder}/p.qdp and {journal}", "message")
            if not exists(journal) or user_may(OTHER_UID, (), "r", journal) or m.group("why") != os.strerror(13):
                run.fail(f"{whose} was told it may not open {journal} ({m.group('why')}), but it is gone or it may",
                         "message")
            if m.group("owner") != owner_named(journal):
                run.fail(f"{whose} was told that {m.group('owner')} owns {journal}, but {owner_named(journal)} "
                         f"does", "message")
            if m.re.pattern == UNOPENED_OPEN and not re.search(r"^not opened$", said, re.M):
                run.fail(f"{whose} was told the project was not opened, but it was: {one_line(said)}", "message")
        if changed_files(files, folder):
            run.fail(f"{whose} did not save, but these files changed: {changed_files(files, folder)}", "message")
        tell_copy(held, "go\n" + "ok\n" * 20)
        end_copy(held)
        said = said_by(held_out)
        if not re.search(r"^saved", said, re.M):
            run.fail(f"acl-unopened ({what}): the held save was not told saved: {one_line(said)[-600:]}", "message")
        elif not all(same(f"{folder}/{f}", f"{sets}/new/{f}") for f in SET_FILES):
            run.fail(f"acl-unopened ({what}): the held save was told saved, but the files are not its set",
                     "message")
        elif any(SAVE_FILE.search(n) for n in listing(folder)):
            run.fail(f"acl-unopened ({what}): after the held save, files of a save are left: {listing(folder)}",
                     "left")
        return True
    finally:
        end_own_folder(run, (held, b), (folder, sets, b_sets))


def permissions_of(path):
    """A file's group, mode and ACL entries (getfacl, numeric, without its header)."""
    st = os.stat(path)
    acl = subprocess.run(["getfacl", "-cpn", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True).stdout.split()
    return st.st_gid, stat.S_IMODE(st.st_mode), sorted(acl)


def acl_kept(run, arg):
    """The project file and its chart files given a group (FOLDER_GID), mode 0640 and an ACL entry for
    OTHER_UID (read), in a folder of their own; the project saved there and killed just after a random step
    (or, one time in three, let save to its end), then opened, which puts right what the kill left, then
    opened and saved whole: after each save and each open, every file of the set has that group, mode and ACL
    still, and is of the set before a save or the one that save wrote; an open's message may only say that the
    save was put back or completed, as the files show."""
    folder, sets = own_folder(run, "aclkept")
    for f in SET_FILES:
        os.chown(f"{folder}/{f}", 0, FOLDER_GID)
        os.chmod(f"{folder}/{f}", 0o640)
        subprocess.run(["setfacl", "-m", f"u:{OTHER_UID}:r", f"{folder}/{f}"], check=True)
    want = permissions_of(f"{folder}/p.qdp")
    step = 1 + run.rng.randrange(8) if run.rng.randrange(3) else 0
    what = f"killed just after step {step}" if step else "saved to its end"
    run.start_act("acl-kept", what)
    out = run.dir + "/aclkept.out"
    proc = start_copy(run, out, ["round", sets, str(320000 + run.round), folder],
                      run.env("system", QX_FAULTRUN_HOLD_AT=step))

    def kept(after):
        for f in SET_FILES:
            have = permissions_of(f"{folder}/{f}") if exists(f"{folder}/{f}") else None
            if have != want:
                run.fail(f"acl-kept ({what}): after {after}, {f} has group, mode and ACL {have}, not {want}", "other")
                return

    def of_one_set(after, said):
        versions = [v for v in ("old", "new") if all(same(f"{folder}/{f}", f"{sets}/{v}/{f}") for f in SET_FILES)]
        if not versions:
            run.fail(f"acl-kept ({what}): after {after}, the files are of no one set: {one_line(said)}", "mixed")
        for m in unchecked_messages(run, f"acl-kept ({what}), {after}", said, [t for _, t in ACL_KEPT_TOLD]):
            version = next(v for v, t in ACL_KEPT_TOLD if t == m.re.pattern)
            named = re.split(r", | and ", m.group("files")) if "files" in m.groupdict() else []
            if m.group("project") != f"{folder}/p.qdp" or not set(named) <= set(SET_FILES):
                run.fail(f"acl-kept ({what}): after {after}, the message names other files: {m.group(0)}", "message")
            if version not in versions:
                run.fail(f"acl-kept ({what}): after {after}, the message says the files are {version}, but they "
                         f"are {versions}: {m.group(0)}", "message")

    try:
        if not wait_for_line(proc, out, r"^opened "):
            run.fail(f"acl-kept ({what}): the copy did not open: {one_line(said_by(out))}")
            return True
        tell_copy(proc, "go\n")
        if step:
            if not wait_for_line(proc, out, r"^held$"):
                run.fail(f"acl-kept ({what}): the save did not come to that step: {one_line(said_by(out))}")
                return True
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            said = run.call("look", folder, "p.qdp", env=run.env("system"))
            run.log(f"acl-kept ({what}), the open after the kill: {one_line(said)}")
            kept("the open that put right what the kill left")
            of_one_set("the open that put right what the kill left", said)
        else:
            tell_copy(proc, "ok\n" * 20)
            end_copy(proc)
            if not re.search(r"^saved", said_by(out), re.M):
                run.fail(f"acl-kept ({what}): the save was not told saved: {one_line(said_by(out))[-600:]}")
                return True
            kept("the save")
        said = run.call("look", folder, "p.qdp", "save", env=run.env("system"))
        run.log(f"acl-kept ({what}), opened and saved again: {one_line(said)}")
        if not re.search(r"^saved$", said, re.M):
            run.fail(f"acl-kept ({what}): the save after was not told saved: {one_line(said)}")
        kept("a save after")
        return True
    finally:
        end_own_folder(run, (proc,), (folder, sets))


# What an open may say of the save acl_kept's kill left, and the set the files are then: put back (or never
# begun to replace), or completed.
KILLED_SAVE = r"The last save of the project (?P<project>\S+) was interrupted"
ENTER_AGAIN = r" What that save was to store is not in the project and has to be entered again\."
ACL_KEPT_TOLD = (
    ("old", KILLED_SAVE + r" before it had replaced any of its files: they are as they were before that save\."
     + ENTER_AGAIN),
    ("old", KILLED_SAVE + r" before it was complete; its files are as they were before that save\." + ENTER_AGAIN),
    ("old", KILLED_SAVE + r" before it was complete\. Its files were put back as they were before that save: "
     r"(?P<files>.+?)\." + ENTER_AGAIN),
    ("new", KILLED_SAVE + r", but it had put all of its files in place: it was completed\."),
)


# What a save is told where another copy's open holds the folder's lock to read its files.
READS_HELD = (r"The project could not be saved to (?P<project>\S+): another copy of the program is opening a project "
              r"in its folder and is still reading its files, which takes longer than usual there; nothing was "
              r"changed on disk: please save again when that copy has opened it\. The project file and its chart "
              r"files on disk were left as they were\.")


def reader_holds(run, arg):
    """A copy opening the project holds the folder's lock to read its files (QX_FAULTRUN_LOOK_HOLD_READ=2:
    held once it took it), in a folder of its own, while another copy opens and saves the project there: that
    save is held out longer than it waits; it may not save, and is told so, as READS_HELD says whole (another
    copy is opening a project in its folder and still reading, which the held copy is; nothing changed on disk,
    which the folder shows); then the held copy opens the project."""
    folder, sets = own_folder(run, "readheld")
    run.start_act("reader-holds", "")
    out = run.dir + "/readheld.out"
    reader = start_copy(run, out, ["look", folder, "p.qdp"], run.env("system", QX_FAULTRUN_LOOK_HOLD_READ=2))
    try:
        if not wait_for_line(reader, out, r"^held reading$"):
            run.fail(f"reader-holds: the reading copy did not come to its hold: {one_line(said_by(out))}")
            return True
        files = folder_files(folder)
        said = run.call("look", folder, "p.qdp", "save", env=run.env("system"))
        run.log(f"reader-holds: the copy that saved beside the one reading: {one_line(said)}")
        whose = "reader-holds: the copy that saved while another held the folder's lock to read"
        if re.search(r"^saved", said, re.M):
            run.fail(f"{whose} saved: {one_line(said)}", "message")
        found = unchecked_messages(run, whose, said, (READS_HELD,))
        if not found:
            run.fail(f"{whose} was not told why it did not save: {one_line(said)}", "message")
        for m in found:
            if m.group("project") != f"{folder}/p.qdp":
                run.fail(f"{whose} was told of {m.group('project')}", "message")
        if re.search(r"^opened", said_by(out), re.M) or reader.poll() is not None:
            run.fail(f"{whose} was told another copy is still reading, but that copy had ended its read", "message")
        if changed_files(files, folder):
            run.fail(f"{whose} was told nothing changed on disk, but these files did: {changed_files(files, folder)}",
                     "message")
        tell_copy(reader, "go\n")
        end_copy(reader)
        if not re.search(r"^opened ", said_by(out), re.M):
            run.fail(f"reader-holds: the reading copy did not open the project: {one_line(said_by(out))}")
        return True
    finally:
        end_own_folder(run, (reader,), (folder, sets))
def folder_state(run):
    """Every name in work but the folder's lock file (which a copy may make), with its kind, bytes, owner and
    mode."""
    state = {}
    for n in listing(run.work):
        if n == LOCK_FILE:
            continue
        st = os.lstat(run.p(n))
        data = md5(run.p(n)) if stat.S_ISREG(st.st_mode) else stat.S_IFMT(st.st_mode)
        state[n] = (data, st.st_uid, stat.S_IMODE(st.st_mode))
    return state


def state_changes(was, now):
    return " ".join(["< " + n for n in sorted(set(was) - set(now))] + ["> " + n for n in sorted(set(now) - set(was))] +
                    ["~ " + n for n in sorted(set(was) & set(now)) if was[n] != now[n]])


def unlisted_folder(run, arg):
    """(As root, not on FAT; else not tried, and counted so.)  The project's folder made one that another user
    may enter and write but not list (0333, its files 0666), and the project opened, then opened and saved, by a
    copy of that user's (OTHER_UID): the open says the files cannot be listed and opens the files as they are,
    changing nothing; the save refuses (not saved, told why) and changes nothing on disk.  Then the folder's
    modes put back: the next open of root's is checked as after any kill (it puts right what the kill left where
    it can) and its save leaves nothing of a save's.  Then all as before."""
    if os.geteuid() != 0 or run.no_modes or not shutil.which("setpriv"):
        run.c["unlisted_folder_not_tried"] += 1
        return False
    run.snapshot()
    modes = {n: stat.S_IMODE(os.lstat(run.p(n)).st_mode) for n in listing(run.work)}
    mode = stat.S_IMODE(os.stat(run.work).st_mode)
    run.start_act("unlisted-folder", f"uid {OTHER_UID} in a folder 0333 ({run.classify()})")
    os.chmod(run.dir, 0o755)  # (the other user's copy reaches the folder through it)
    for n in modes:
        if stat.S_ISREG(os.lstat(run.p(n)).st_mode):
            os.chmod(run.p(n), 0o666)
    was = folder_state(run)
    os.chmod(run.work, 0o333)
    said = "cannot be listed ("
    for save in (False, True):
        what = "the open and save" if save else "the open"
        out = bounded_look(run, save, other_user=True)
        run.log(f"unlisted-folder ({what}): {one_line(out or 'did not end')}")
        if out is None:
            run.fail(f"{what} in a folder that cannot be listed did not end in 30 s", "wait")
            break
        for text in message_lines_of(out):
            run.check_words(text)
            names_exist(run, text, what)
        if said not in out:
            run.fail(f"{what}, in a folder this user cannot list, did not say its files cannot be listed: "
                     f"{one_line(out)[:600]}", "message")
        if "\nopened" not in out:
            run.fail(f"{what}: the project, said to be opened from its files as they are, was not opened: "
                     f"{one_line(out)[:600]}", "message")
        if save and not re.search(r"^not saved", out, re.M):
            run.fail(f"a save in a folder this user cannot list did not refuse: {one_line(out)[:600]}", "message")
        if save and "message" not in out.split("\nopened", 1)[-1]:
            run.fail(f"a save in a folder this user cannot list was not told why it did not save: {one_line(out)}",
                     "message")
        if changed := state_changes(was, folder_state(run)):
            run.fail(f"{what}, in a folder this user cannot list, changed the disk: {changed}")
            break
    os.chmod(run.work, mode)
    for n, m in modes.items():
        if exists(run.p(n)) and not os.path.islink(run.p(n)):
            os.chmod(run.p(n), m)
    run.c["unlisted_folder_acts"] += 1
    run.look_checked("the folder listable again")
    run.end_inline()
    return True


def user_kept_name(run, arg):
    """A file of the user's named like a kept file of the project beside it while the project is opened (as
    P.QDP where names are taken in either case, else as p.qdp) and saved: it stays; then all as before."""
    name = "P.QDP" if run.case_blind and run.rng.randrange(2) == 0 else "p.qdp"
    run.start_act("user-kept-name", name)
    run.c["user_kept_name_acts"] += 1
    run.snapshot()
    user_kept_beside(run, name)
    run.end_inline()
    return True


def message_wait_message(run, text):
    """While the round's open shows its message (not yet answered), another copy opens the project and saves
    it: no lock of the first copy's keeps it waiting, and its save is not refused for one."""
    if run.message_waited or not (says_put_back(text) or "it was completed" in text):
        return
    run.message_waited = True
    state = run.classify() if run.have_sets else ""
    journals = run.journal_states()
    out = run.look(save=True)
    run.log(f"while the message waits, another copy opened and saved: {one_line(out)}")
    run.claims_of(out, "another copy while a message waits", journals)
    if FOLDER_BUSY in out:
        run.fail(f"while a copy's message waited, another copy's save was refused for the folder's lock: "
                 f"{one_line(out)}", "message")
    if "\nsaved" in out:
        run.c["message_wait_saved"] += 1
        run.saved_meanwhile = True
    else:
        run.c["message_wait_other"] += 1
    # What that copy saved is the set the round's open gave (its bytes now the set's), where it saved.
    if "\nsaved" in out and state in ("old", "new") and run.classify() not in ("old", "new"):
        for f in SET_FILES:
            shutil.copyfile(run.p(f), f"{run.dir}/{state}/{f}")
        run.set_sums()


def message_wait_after(run, said):
    """An open that showed no message that a save was put right: counted as such."""
    if not run.message_waited:
        run.c["message_wait_unshown"] += 1
        run.message_waited = True


def message_wait(run, arg):
    """At the next open, while its message that a save was put right waits for the user, another copy opens
    and saves the project (message_wait_message)."""
    run.message_waited = False
    run.c["message_wait_acts"] += 1
    run.start_act("message-wait", "at the next open's message")
    return True


def advice_plan(run):
    """Before the round's save: another copy (B) opens the project, to be held (and killed there) just after
    its own step run.b_hold (pausing 20 ms after each step, so that a kill comes just after the one it
    follows); the save (A) is killed just after one of its first three renames, or just after
    its links."""
    if run.during_at or run.journal_there() or not has_project(run):
        return False
    b = run.dir + "/b"
    shutil.rmtree(b, ignore_errors=True)
    os.makedirs(b)
    run.b_proc = subprocess.Popen([run.driver, "round", b, str(100000 + run.round), run.work], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=run.err_file, text=True,
                                  env=run.env(QX_FAULTRUN_HOLD_AT=run.b_hold, QX_FAULTRUN_PAUSE_MS=20))
    while (line := run.b_proc.stdout.readline()) != "":
        if line.startswith("message"):
            run.b_proc.stdin.write("ok\n")
            run.b_proc.stdin.flush()
        if line.startswith("opened"):
            return True
    run.b_proc.wait()
    run.b_proc = None
    return False


def advice_later(run, arg):
    """A (the round's save) was killed between its renames (arg ""), or just after its links, its journal
    without an end (arg "cut" and "renamed-cut"), or once its journal was complete, nothing renamed (arg
    "unrenamed"); B, which opened the project before, then saves whole and is killed just after its commit
    (or, with "renamed-cut", just after one of its renames; with "cut" and "unrenamed", one time in two, once
    its commit removed two or three of A's kept files, which it clears).  The next open is
    checked against B's set (whole on disk, the latest): nothing of A's put back over it, and no message
    advises copying A's kept files back; where B was cut between its renames, against B's two sets, A's
    journal as the kill left it (which no message may call damaged)."""
    b, proc = run.dir + "/b", run.b_proc
    run.b_proc = None
    # (B is held just after the step it is killed at: nothing of its clearing runs before the kill.)
    renames = run.b_hold - 3 if arg == "renamed-cut" else 0
    label = {"": "advice-later", "cut": "later-ends-cut", "renamed-cut": "later-ends-cut-renamed",
             "unrenamed": "later-ends-unrenamed"}[arg]
    # (A kill just after the links may come once the journal was complete: then none of A's files was
    # replaced yet, and its journal has an end.)
    if arg and run.complete_journal():
        label = "later-ends-unrenamed"
        if not run.takes(UNRENAMED):  # (left out: B goes, and what the kill left is the next open's)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            run.log(f"advice-later: A's journal complete after its kill; {UNRENAMED.name} left out")
            return False
    # (One time in two with "cut" or "unrenamed", B goes on past its commit and is killed once it removed a kept
    # file of A's: its commit cleared some of A's files and left the others.)
    clearing = arg in ("cut", "unrenamed") and run.rng.randrange(2) == 0
    # (Its first removals of A's files are of A's project file's, which a cut-short journal may name last, not
    # made yet: the kill comes once B removed the second or third of A's kept files, a chart file's, its
    # temporary file gone before it.)
    clear_at, cleared = 2 + run.rng.randrange(2), 0
    run.start_act(label, run.killed + (f"; B killed after its rename {renames}" if renames else "") +
                  ("; B killed while its commit clears A's files" if clearing else ""))
    run.c["advice_later_acts"] += 1
    proc.stdin.write("go\n")
    proc.stdin.flush()
    how = "B's save did not end"
    renamed = 0
    while (line := proc.stdout.readline()) != "":
        line = line.rstrip("\n")
        for sid in run.saves_said(line):
            run.know_save(sid, "B's save", run.sums_in(b + "/old"), run.sums_in(b + "/new"))
        if line.startswith("message"):
            run.log(f"B while saving: {line}")
            run.claims_of(line, "B while saving", run.journal_states())
            proc.stdin.write("ok\n")
            proc.stdin.flush()
        elif line == "step renamed" and renames:
            renamed += 1
            if renamed == renames:
                how = f"B killed just after its rename {renamed}"
                break
        elif line == "held" and clearing:
            proc.stdin.write("go\n")
            proc.stdin.flush()
        elif clearing and line.startswith("removed old ") and run.killed_save and run.killed_save in line:
            cleared += 1
            if cleared == clear_at:
                how = f"B killed once its commit removed A's {line[len('removed old '):]} ({cleared} of A's)"
                break
        elif line == "step committed" and not clearing:
            how = "B killed just after its commit"
            break
        elif line.startswith("saved") or line == "not saved":
            how = f"B {line}"
            break
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    run.log(f"advice-later: {how}; A's journal {'left' if run.killed_journal() else 'gone'}")
    if renames and how.startswith("B killed just after its rename"):
        return later_cut_between_renames(run, b, how)
    if not how.startswith("B killed") and not how.startswith("B saved"):
        run.act_now = ""
        return False
    if not run.whole_set_of(b + "/new"):
        run.fail(f"B's save was committed, but the set on disk is not B's ({how})", "mixed")
    # A's save is ended by B's commit (nothing of it is put right, so nothing is owed the user), now or at the
    # next open; until then a message may name it, but never advise going back past B's set.
    run.owed = ""
    if not run.killed_journal():
        run.c["advice_later_ended"] += 1
    # From here the versions are B's: A's sets stand for the save a message calls interrupted.
    a = run.dir + "/a-sets"
    shutil.rmtree(a, ignore_errors=True)
    os.makedirs(a)
    for which in ("old", "new"):
        shutil.move(f"{run.dir}/{which}", f"{a}/{which}")
        shutil.copytree(b + "/new", f"{run.dir}/{which}")
    run.killed_sets = a
    run.later_set = b + "/new"
    run.set_sums()
    return True


def later_cut_between_renames(run, b, how):
    """B was killed between its renames: its journal is complete, the next open puts B's save right (B's
    versions: the set it opened, A's old one, and the set it wrote) and tells the user; A's journal is as the
    kill left it."""
    fresh = [j for j in run.journals() if j not in run.journals_before_save and run.killed_save not in j]
    if len(fresh) != 1:
        run.log(f"later-ends-cut-renamed: B left {fresh}")
        run.act_now = ""
        return False
    # A's sets stand for what a message calls A's versions, B's (A's old one and B's new one) for B's.
    a = run.dir + "/a-sets"
    shutil.rmtree(a, ignore_errors=True)
    os.makedirs(a)
    shutil.copytree(f"{run.dir}/old", f"{a}/old")
    shutil.move(f"{run.dir}/new", f"{a}/new")
    shutil.copytree(b + "/new", f"{run.dir}/new")
    run.killed_sets = a
    run.other_sets = {run.save_of(fresh[0]): run.dir}
    run.owed = fresh[0]  # B's save is put right at the next open: owed a message
    run.set_sums()
    return True


def advice_after_open(run, said):
    run.killed_sets = run.dir
    run.later_set = ""
    run.other_sets = {}




# --- acts while a save is held: the folder's lock's agreement broken -------------------------


def hold_name(run):
    """What a round's act done while its save is held is counted as (and its failures): the act, how the second
    copy came, and which copy ran as another user."""
    return f"{run.hold_act.name}/{run.hold_variant}" + (f"/{run.hold_user}" if run.hold_user else "")


def lock_deleted(run):
    """While the round's save is held: the folder's lock file deleted, as a user may, so that the second copy
    makes a new one and takes its lock whatever the held save holds (the old one's)."""
    if exists(run.p(LOCK_FILE)):
        os.remove(run.p(LOCK_FILE))
        run.log(f"{LOCK_FILE} deleted while the save is held")


def other_user_when(run):
    # (Root alone can give a file to another user; FAT has no owners; an immutable journal stays as it is.)
    return not run.no_modes and os.geteuid() == 0 and shutil.which("setpriv") is not None and not run.unwritable


def other_user_ready(run):
    """The folder made one that two users may write (0777, its files 0666), its lock file another user's
    (LOCK_FILE_UID, 0644, as an older version left it), and one of the round's two copies (the held save's, or
    the second) run as a third user (OTHER_UID), who can open that lock file for reading only: it cannot take
    the folder's lock for a save."""
    files = {}
    for n in listing(run.work):
        st = os.lstat(run.p(n))
        if stat.S_ISREG(st.st_mode):
            files[n] = (st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode))
    run.perms = (stat.S_IMODE(os.stat(run.work).st_mode), files)
    if LOCK_FILE not in files:
        open(run.p(LOCK_FILE), "w").close()
    # (Its copies reach the folder through dir, and write their sets there.)
    os.chmod(run.dir, 0o755)
    for d in ("old", "new"):
        os.makedirs(f"{run.dir}/{d}", exist_ok=True)
        os.chmod(f"{run.dir}/{d}", 0o777)
    os.chmod(run.work, 0o777)
    for n in listing(run.work):
        if stat.S_ISREG(os.lstat(run.p(n)).st_mode):
            os.chmod(run.p(n), 0o666)
    os.chown(run.p(LOCK_FILE), LOCK_FILE_UID, LOCK_FILE_UID)
    os.chmod(run.p(LOCK_FILE), 0o644)
    run.hold_user = run.rng.choice(("held", "second"))
    run.log(f"the folder 0777, its files 0666, {LOCK_FILE} uid {LOCK_FILE_UID} 0644; the {run.hold_user} copy "
            f"runs as uid {OTHER_UID}")
    return True


def other_user_undo(run):
    """The folder's files back to their owners and modes (those made meanwhile root's), the folder's mode
    too."""
    if not run.perms:
        return
    mode, files = run.perms
    run.perms = None
    for n in listing(run.work):
        path = run.p(n)
        if not stat.S_ISREG(os.lstat(path).st_mode):
            continue
        uid, gid, m = files.get(n, (0, 0, None))
        try:
            os.chown(path, uid, gid)
            if m is not None:
                os.chmod(path, m)
        except OSError:
            pass
    os.chmod(run.work, mode)


def choose_hold_act(run):
    """In a round of two copies, two in three (every one, where such acts are asked for by name): an act done
    while the save is held, and whether the second copy opens at the hold or opened before the save.  Opened
    before, it stands for another computer in "local" and "nfs" rounds one time in two only (else both are of
    this one), and the save is held rather where it has marked its journal and not yet put the project file in
    place (after steps 3 to 6: a step outside them is drawn again once)."""
    run.hold_act, run.hold_variant, run.hold_user, run.hold_b_ran, run.hold_step = None, "", "", False, 0
    if not run.during_at:
        return
    holds = [a for a in ACTS if a.at_hold and run.takes(a) and a.when(run) for _ in range(a.hold_draws)]
    if not holds or (run.only is None and run.rng.randrange(3) == 0):
        return
    a = run.rng.choice(holds)
    run.hold_variant = a.variant or run.rng.choice(("before", "after"))
    run.hold_ordered = run.rng.randrange(3) != 0
    run.hold_apart = run.round_locks in ("local", "nfs") and run.rng.randrange(2) == 0
    if run.hold_variant == "before" and not 3 <= run.during_at <= 6:
        run.during_at = 1 + run.rng.randrange(8)
    if run.hold_variant == "reading":  # between two renames
        run.during_at = 4 + run.rng.randrange(3)
    if run.hold_variant == "late":  # (no hold: the second copy saves once the round's save ended)
        run.during_at = 0
        run.hold_apart = run.rng.randrange(2) == 0
    run.hold_act = a
    if a.ready and not a.ready(run):
        run.hold_act, run.hold_variant = None, ""


def end_hold(run):
    """The round's act done while its save was held is over: what it readied put back."""
    a = run.hold_act
    # (A second copy killed here may leave its save for the next open to tell of.)
    if run.hold_b:
        for sid in run.saves_said((read_bytes(run.dir + "/hb.out") or b"").decode("utf-8", "replace")):
            run.know_save(sid, "the second copy's save (opened before)", run.sums_in(run.dir + "/hb/old"),
                          run.sums_in(run.dir + "/hb/new"))
    for proc in (run.hold_b, run.read_proc):
        if proc and proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
    run.hold_b = run.read_proc = None
    if a and a.undo:
        a.undo(run)
    run.hold_act, run.hold_variant, run.hold_user = None, "", ""
    run.lists_out = False


def start_hold_b(run):
    """The second copy of a round "before": a copy of the round's kind (in dir/hb, saving as round 200000 + n)
    that opens the project before the round's save and waits; True once it opened."""
    hb, out = run.dir + "/hb", run.dir + "/hb.out"
    shutil.rmtree(hb, ignore_errors=True)
    for d in (hb, hb + "/old", hb + "/new"):
        os.makedirs(d)
        os.chmod(d, 0o777)
    cmd, env = run.command(["round", hb, str(200000 + run.round), run.work],
                           run.env(QX_FAULTRUN_COMPUTER=run.elsewhere if run.hold_apart else "", **same_size(run)),
                           run.hold_user == "second")
    with open(out, "w") as f:
        proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=f, stderr=run.err_file, text=True, env=env)
    answered = 0
    run.hold_b_journals = run.journal_states()
    for _ in range(1200):
        lines = (read_bytes(out) or b"").decode("utf-8", "replace").splitlines()
        for line in [l for l in lines if l.startswith("message")][answered:]:
            proc.stdin.write("ok\n")
            proc.stdin.flush()
            answered += 1
        if any(l.startswith("opened ") for l in lines):
            run.hold_b = proc
            return True
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    proc.send_signal(signal.SIGKILL)
    proc.wait()
    run.log(f"the second copy did not open before the save: {one_line(read_bytes(out).decode())}")
    return False


def hold_go(run):
    """At the hold of a round "before": the second copy saves (its questions and messages answered OK at
    once); the held save goes on once it is done, or (one time in three) a moment (up to 20 ms) after its
    save said its first or its second step of its own (written, kept), so that their commits overlap."""
    out = run.dir + "/hb.out"
    try:
        run.hold_b.stdin.write("go\n" + "ok\n" * 20)
        run.hold_b.stdin.flush()
    except (BrokenPipeError, OSError):
        return
    run.hold_b_ran = True
    steps = 1 + run.rng.randrange(2)
    for _ in range(3000):
        said = (read_bytes(out) or b"").decode("utf-8", "replace")
        if re.search(r"^(saved|not saved)", said, re.M) or run.hold_b.poll() is not None:
            return
        if not run.hold_ordered and len(re.findall(r"^step (?:written|kept)$", said, re.M)) >= steps:
            time.sleep(run.rng.randrange(20) / 1000)
            return
        time.sleep(0.002 if not run.hold_ordered else 0.02)


def round_times(line):
    """Of a round's "saved" line: [start, last rename, end, first file named, the rename before the last], as
    the race's copies say them; None where it says none."""
    f = (line or "").split()
    try:
        return [int(x) for x in f[2:7]] if len(f) >= 7 and f[0] == "saved" else None
    except ValueError:
        return None


def start_read_held(run):
    """The copy of a round "reading": it opens the project before the round's save (another copy of this
    computer, keeping what it reads in dir/read-set) and is held once its interrupted saves are put right,
    before it reads the files; True once it is held there."""
    out = run.dir + "/read.out"
    run.read_journals = run.journal_states()
    shutil.rmtree(run.dir + "/read-set", ignore_errors=True)
    with open(out, "w") as f:
        proc = subprocess.Popen([run.driver, "look", run.work, "p.qdp"], stdin=subprocess.PIPE, stdout=f,
                                stderr=run.err_file, text=True,
                                env=run.env(QX_FAULTRUN_LOOK_HOLD_READ=1, QX_FAULTRUN_LOOK_KEEP=run.dir + "/read-set"))
    for _ in range(1200):
        said = (read_bytes(out) or b"").decode("utf-8", "replace")
        if "held reading" in said:
            run.read_proc = proc
            return True
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    if proc.poll() is None:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    run.log(f"the reading copy was not held before the save: {one_line(read_bytes(out).decode())}")
    return False


def read_held_go(run):
    """At the hold of a round "reading" (the round's save between two renames, its journal marked, the
    folder's lock file deleted): the held copy goes on and reads the files; the save goes on once it is
    done."""
    try:
        run.read_proc.stdin.write("go\n")
        run.read_proc.stdin.flush()
        run.read_proc.wait(timeout=60)
    except (BrokenPipeError, OSError, subprocess.TimeoutExpired):
        pass
    run.hold_b_ran = True


def check_read_held(run):
    """Once the round's save ended: what the copy of a round "reading" read is the set of one save (it read
    while the save stood between two renames, or waited for it), and it says nothing the disk contradicts."""
    if not run.read_proc:
        return
    proc, run.read_proc = run.read_proc, None
    if proc.poll() is None:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    if not run.hold_b_ran:
        return
    run.count_hold()
    said = (read_bytes(run.dir + "/read.out") or b"").decode("utf-8", "replace")
    run.start_act(hold_name(run), f"{run.round_locks} locks, the save held after step {run.hold_step}")
    run.log(f"the copy held before its read: {one_line(said)}")
    for line in said.splitlines():
        if line.startswith("message "):
            run.check_words(line)
    run.claims_of(said, "the copy held before its read", run.read_journals)
    run.check_torn_read(said, False, "read-set", f"held before its read, the save held after step {run.hold_step}")
    run.act_now = ""


def late_go(run):
    """A round "late": once the round's save ended, the second copy (opened before it, on NFS with its cache
    of names) saves, its questions and messages answered OK."""
    run.hold_ordered = True
    hold_go(run)


def check_hold_pair(run):
    """Once the held save ended (no kill comes in a round "before"): the two copies of a round "before" against
    the disk.  The files are the set of one save (the held one's, the second's, or as before both); a copy told
    saved has its set on disk, or the other was told saved too and began its save (looked at the project file,
    before it named its first file) only once the first had put its files in place (after the rename before
    its last); where neither saved, nothing changed; a copy that did not save was told why.  Where the disk
    holds the second's set, that set is the round's new one from here on."""
    if not run.hold_b_ran or not run.hold_b:  # (the held save ended before its hold: the second never saved)
        return
    proc, run.hold_b = run.hold_b, None
    try:
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        proc.wait()
    name = hold_name(run)
    run.count_hold()
    hb = run.dir + "/hb"
    said = (read_bytes(run.dir + "/hb.out") or b"").decode("utf-8", "replace")
    went_on = "once the second was done" if run.hold_ordered else "as the second's commit began"
    run.start_act(name, f"{run.round_locks} locks{', on two computers' if run.hold_apart else ''}, held after "
                        f"step {run.hold_step}, went on {went_on}")
    run.log(f"the second copy (opened before the save): {one_line(said)}")
    for line in said.splitlines():
        if line.startswith("message "):
            run.check_words(line)
    for sid in run.saves_said(said):
        run.know_save(sid, "the second copy's save (opened before)", run.sums_in(hb + "/old"), run.sums_in(hb + "/new"))
    run.claims_of(said, "the second copy, opened before the save", run.hold_b_journals)
    a_line = run.saved_line if run.ended_save == 1 else "not saved"
    b_line = next((l for l in said.splitlines() if re.match(r"^(not )?saved", l)), "")
    a_saved, b_saved = run.ended_save == 1, b_line.startswith("saved")
    told = ("both" if a_saved and b_saved else "held" if a_saved else "second" if b_saved else "neither")
    run.hold_pairs[told] = run.hold_pairs.get(told, 0) + 1
    sets = {"a": f"{run.dir}/new", "b": f"{hb}/new", "o": f"{run.dir}/old"}
    whole = set(sets)
    letters = ""
    for f in SET_FILES:
        of = {k for k, folder in sets.items() if same(run.p(f), f"{folder}/{f}")}
        whole &= of
        letters += "".join(sorted(of)) or "x"
        letters += " "
    what = f"({run.round_locks} locks, held after step {run.hold_step}; the held save: {a_line}; the second: " \
           f"{b_line or one_line(said)[-300:]})"
    if not whole:
        run.fail(f"with {LOCK_FILE}'s agreement broken, the files are of two saves: {letters.strip()} {what}", "mixed")
    elif a_saved and b_saved:
        winner = "a" if "a" in whole else "b" if "b" in whole else ""
        w, lo = (round_times(a_line), round_times(b_line)) if winner == "a" else (round_times(b_line),
                                                                                  round_times(a_line))
        if not winner:
            run.fail(f"both copies were told saved, but the files are as before either {what}", "message")
        elif w and lo and w[3] < lo[4]:
            whose = "the held save's" if winner == "a" else "the second's"
            run.fail(f"both copies were told saved; the one whose set the disk holds ({whose}) had looked at the "
                     f"project file before the other put it in place, and replaced that save unasked {what}",
                     "message")
    elif a_saved and "a" not in whole:
        run.fail(f"the held save's copy was told saved, but the files are not its set {what}", "message")
    elif b_saved and "b" not in whole:
        run.fail(f"the second copy was told saved, but the files are not its set {what}", "message")
    elif not a_saved and not b_saved and "o" not in whole:
        run.fail(f"neither copy was told saved, but the files changed {what}", "message")
    if not a_saved and not run.save_messages:
        run.fail(f"the held save's copy did not save and was not told why {what}", "message")
    if OTHER_SAVED in said:
        run.claim("another copy saved")
        if not a_saved:
            run.fail(f"the second copy was told that another copy saved while its save was under way, but the held "
                     f"save was not saved {what}", "message")
    if not b_saved and b_line and "message" not in said:
        run.fail(f"the second copy did not save and was not told why {what}", "message")
    # (A round "late": the round's save had ended before the second began its own.)
    if run.hold_variant == "late" and a_saved and "while this save was under way" in said:
        run.fail(f"the second copy, which saved only once the other's save had ended, was told that copy saved "
                 f"while its save was under way {what}", "message")
    if whole and "b" in whole and "a" not in whole:
        for f in SET_FILES:
            shutil.copyfile(f"{hb}/new/{f}", f"{run.dir}/new/{f}")
        run.set_sums()
    run.act_now = ""


# --- the table of acts: what each needs, does and must show after --------------------

ACTS = [
    # Left to the next open, which must change nothing of that save and name its files:
    Act("later_format", lambda r: has_complete(r) and r.journal_state() == "complete", later_format,
        unchanged=True, must_say="was written by a later version of the program (journal format 9)",
        after_open=later_after_open, spoils=True),
    Act("make_unwritable", has_journal, make_unwritable,
        unchanged=True, must_say="cannot be opened for writing", after_open=unwritable_after_open, spoils=True),
    # (A read that fails the first time only is read again: that journal can be read.)
    *[Act("read_fault", has_complete, read_fault, arg=how,
          unchanged=True, must_say="cannot be read (", after_open=read_after_open, spoils=not how.endswith("-once"))
      for how in ("eio", "eio-once", "short", "short-once")],
    # Left to the next open, checked as after any kill, and by rules of their own:
    Act("delete_kept", lambda r: r.killed_journal() is not None and bool(kept_of_killed(r)), delete_kept,
        at_message=kept_at_message, after_open=kept_after_open, spoils=True),
    Act("gone_journal", has_journal, gone_journal, after_open=gone_after_open, spoils=True),
    Act("older_journal", lambda r: os.path.isdir(r.dir + "/older") and has_complete(r), older_journal, spoils=True),
    Act("flip_bit", has_complete, flip_bit, draws=2, spoils=True),
    Act("empty_journal", empty_journal_when, empty_journal, draws=3, spoils=True),
    Act("insert_line", has_complete, insert_line, spoils=True),
    Act("kept_link", lambda r: bool(r.kept_files()) and not r.no_symlinks, kept_link, spoils=True),
    # Checked at once by the opens and saves they make (each bounded in time), the folder put back after: what
    # the disk holds is outside input.
    Act("not_a_file", has_project, not_a_file),
    Act("unreadable_journal", has_journal, unreadable_journal),
    Act("unlisted_folder", has_project, unlisted_folder),
    Act("foreign_line", has_journal, foreign_line),
    Act("user_tag", has_journal, user_tag),
    Act("message_wait", has_journal, message_wait, while_shown=message_wait_message, after_open=message_wait_after),
    # Planned before the save, done after its kill, left to the next open:
    Act("advice_later", lambda r: r.b_proc is not None, advice_later, draws=0, plan=advice_plan,
        after_open=advice_after_open, spoils=True),
    # (A killed just after its links, its journal without an end: B's commit ends A's save.)
    *[Act(name, lambda r: r.b_proc is not None, advice_later, draws=0, arg=arg, plan=advice_plan,
          after_open=advice_after_open, spoils=True, plan_draws=lots)
      for name, arg, lots in (("later_ends_cut", "cut", 2), ("later_ends_cut_renamed", "renamed-cut", 1))],
    # (A killed once its journal was complete, none of its files replaced; what later_ends_cut does too where
    # A's kill came that late: by this name, it can be left out.)
    Act("later_ends_unrenamed", lambda r: r.b_proc is not None, advice_later, draws=0, arg="unrenamed",
        plan=advice_plan, after_open=advice_after_open, spoils=True),
    # Checked at once by the opens they make, the folder put back after:
    Act("renamed_cut", lambda r: r.journal_state() == "cut" and has_project(r), renamed_cut),
    *[Act("open_other_name", has_project, open_other_name, arg=name) for name in ("r.qdp", "s.qdp")],
    Act("cut_sweep", cut_sweep_when, cut_sweep),
    Act("emptied_changed", emptied_changed_when, emptied_changed),
    Act("renamed_committed", lambda r: not has_journal(r) and has_project(r) and bool(kept_of_killed(r)),
        renamed_committed, draws=2),
    Act("renumbered", has_project, renumbered),
    # (Done by the next round's copy between two saves of its own, as on FAT: the next open checks its kill.)
    Act("write_in_place", has_project, write_in_place),
    Act("race", has_project, race),
    # (Only where names in either case lead to one file: FAT, in its part of the campaign.)
    Act("other_spelling", lambda r: r.case_blind and has_project(r), other_spelling, draws=4),
    Act("user_kept_name", has_project, user_kept_name),
    *[Act(name, lock_mode_when, lock_mode, arg=arg, draws=2) for name, arg in (("lock_mode", ""),
                                                                               ("lock_mode_acl", "acl"))],
    # (In folders of their own: another user's save held as a copy saves that may not open its journal; the
    # group, mode and ACL of the set through saves and puttings right; a save beside an open that holds the
    # folder's lock to read.)
    # (Not drawn: one of them comes after one kill in five besides the act drawn.)
    Act("acl_unopened", own_folder_when, acl_unopened, draws=0),
    Act("acl_kept", own_folder_when, acl_kept, draws=0),
    Act("reader_holds", own_folder_when, reader_holds, draws=0),
    # Done while the round's save is held after a random step, in a round of two copies (the second copy opens
    # and saves at the hold, or opened before the save and saves at the hold): each breaks the agreement of the
    # folder's lock, so that the journals' marks alone keep the copies apart.  Checked as the two copies are
    # (check_during, check_hold_pair): the files the set of one save, every copy told saved with its set on disk
    # (or a later one's that began once it was in place), no read of two saves' files untold.
    Act("lock_deleted", lambda r: True, None, draws=0, at_hold=lock_deleted),
    Act("other_user", other_user_when, None, draws=0, at_hold=lambda r: None, ready=other_user_ready,
        undo=other_user_undo),
    # A copy held once its open put right what there was, before it reads the files, goes on while the save
    # stands between two renames, its journal marked, the folder's lock file deleted: the journal's mark alone
    # tells it that the files are changing (where the locks show; the rounds whose copies see one another's).
    Act("read_held", lambda r: r.round_locks in ("system", "nfs"), None, draws=0, at_hold=lock_deleted,
        variant="reading"),
    # A copy on another NFS computer, its cache of names as an NFS client's, that opened the project before the
    # round's save saves once that one ended: what it is told of that save is true.
    Act("late_save", lambda r: r.round_locks == "nfs", None, draws=0, at_hold=lambda r: None, variant="late",
        hold_draws=2),
    # A copy on an NFS computer, on this one or another, opens the project again and again while the round's
    # save goes on (one process, its caches lasting from one open to the next): each open reads the set of one
    # save, or its message names the files (start_looper, check_looper; by this name, it can be left out).
    Act("loop_open", lambda r: False, None, draws=0),
]


RACE = next(a for a in ACTS if a.name == "race")
LOOP = next(a for a in ACTS if a.name == "loop_open")
UNRENAMED = next(a for a in ACTS if a.name == "later_ends_unrenamed")
BESIDE = [a for a in ACTS if a.name in ("acl_unopened", "acl_kept", "reader_holds")]
# The acts that meet what the disk holds as outside input (each puts the folder back as the kill left it).
OUTSIDE = [a for a in ACTS if a.name in ("not_a_file", "unreadable_journal", "unlisted_folder", "foreign_line",
                                         "renumbered")]
# What each act is counted as (start_act), so that the table of acts shows those that never ran too.
ACT_LABELS = (
    "later-format", "unwritable", "read-eio", "read-eio-once", "read-short", "read-short-once", "kept-deleted",
    "gone", "older-journal", "flip", "empty-journal", "emptied-changed", "insert", "kept-link", "user-tag", "message-wait",
    "advice-later", "later-ends-cut", "later-ends-cut-renamed", "later-ends-unrenamed", "renamed-cut", "open-r.qdp", "open-s.qdp", "cut",
    "renamed-committed", "race", "race-marks", "spelling", "user-kept-name", "lock-mode", "lock-mode-acl",
    "acl-unopened", "acl-kept", "reader-holds",
    "lock_deleted/after", "lock_deleted/before", "other_user/after/held", "other_user/after/second",
    "other_user/before/held", "other_user/before/second", "read_held/reading", "late_save/late",
    "not-a-file", "unreadable-journal", "unlisted-folder", "foreign-line", "renumbered", "write-in-place",
    *[f"second-copy-{m}" for m in ("system", "failing", "local", "nfs")])


# --- the rounds --------------------------------------------------------------------------


def mutate(run):
    """Between a kill and the next open, in 7 rounds of 12 (every round, where only some acts are asked
    for): one act of those that what the kill left allows, drawn by its lots.  Before it, after one kill in
    three (where all acts are asked for), two copies race to save (which puts the folder back as the kill
    left it), so that races come often in every lock mode; and after one kill in five (every one, where some
    are asked for), one of the acts in a folder of their own (BESIDE), which the kill leaves as it is; and
    after one kill in five (where all acts are asked for), one of the acts on outside input (OUTSIDE), which
    put the folder back as the kill left it, so that each comes within a few score kills."""
    run.mutation = None
    new_caches(run)
    raced = run.only is None and run.takes(RACE) and RACE.when(run) and run.rng.randrange(3) == 0
    if raced:
        RACE.do(run, RACE.arg)
    beside = [a for a in BESIDE if run.takes(a) and a.when(run)]
    if beside and (run.only is not None or run.rng.randrange(5) == 0):
        a = run.rng.choice(beside)
        a.do(run, a.arg)
    outside = [a for a in OUTSIDE if run.takes(a) and a.when(run)]
    if outside and run.only is None and run.rng.randrange(5) == 0:
        a = run.rng.choice(outside)
        a.do(run, a.arg)
    lots = []
    for a in ACTS:
        if a.draws and run.takes(a) and a.when(run) and not (raced and a is RACE):
            lots += [a] * a.draws
    if run.rng.randrange(12) >= 7 and run.only is None:
        return
    if not lots:
        return
    a = run.rng.choice(lots)
    done = a.do(run, a.arg)
    if done and a.spoils:
        run.spoiled = a.name
        if run.killed_save[1:] in run.known:
            run.known[run.killed_save[1:]]["spoiled"] = a.name
    if done and run.act_now:  # (an act that checked itself is done)
        run.mutation = a


def keep_older(run):
    """The complete journal the kill left and the sets of its save, kept aside as dir/older-next (made the
    older one once this round's act is chosen)."""
    nxt = run.dir + "/older-next"
    shutil.rmtree(nxt, ignore_errors=True)
    j = run.complete_journal()
    if not j:
        return
    os.makedirs(nxt)
    try:
        subprocess.run(["cp", "--preserve=timestamps", j, nxt + "/"], check=True)
        for which in ("old", "new"):
            shutil.copytree(f"{run.dir}/{which}", f"{nxt}/{which}")
    except (OSError, subprocess.CalledProcessError):
        shutil.rmtree(nxt, ignore_errors=True)


def choose_locks(run):
    """This round's locks; the other copies of a round with locks seen on one computer only stand for
    another computer."""
    run.round_locks = run.rng.choice(run.modes)
    if run.during_at and nfs_owed(run):
        run.round_locks = "nfs"
    if run.next_locks in run.modes:  # asked for by the act before
        run.round_locks = run.next_locks
    run.next_locks = ""
    run.elsewhere = "elsewhere" if run.round_locks in ("local", "nfs") else ""
    run.lock_rounds[run.round_locks] = run.lock_rounds.get(run.round_locks, 0) + 1


def open_phase(run):
    """The round's open: undoes what the last kill left; killed now and then while it does, or while it
    tells the user (5).  Returns "killed", "failed" or "opened"."""
    mut = run.mutation
    journal_left = run.journal_there()
    run.journals_at_open = len(run.journals())
    run.journal_names_at_open = run.journal_states()
    told_journals = dict(run.journal_names_at_open)  # (each part of its messages takes the save it is about)
    # Now and then another copy opens the project while this one puts a save back (slowed).
    second = journal_left and run.rng.randrange(4) == 0
    held_before = run.versions_held()
    run.during_at = 0
    # (Two rounds in three: read_held and late_save take some of them from the second copy that opens at the
    # hold.)
    if run.only is None and run.rng.randrange(3) != 0:
        run.during_at = 1 + run.rng.randrange(8)
    if run.only is not None and ("second_saves" in run.only or any(a.at_hold and a.name in run.only for a in ACTS)):
        run.during_at = 1 + run.rng.randrange(8)
    choose_locks(run)
    choose_hold_act(run)
    new_caches(run)
    choose_caches(run)
    choose_fat_like(run, "round")
    where = file_system_of(run.work)
    run.fs_rounds[where] = run.fs_rounds.get(where, 0) + 1
    # (Judged before the open begins: what the kill and the acts since left.)
    due = run.can_put_right()
    told = False
    said = ""
    read_env = run.read_how if mut and mut.name == "read_fault" else ""
    env = run.env(QX_FAULTRUN_JOURNAL_READ=read_env, QX_FAULTRUN_UNDO_PAUSE_MS=150 if second else 3,
                  QX_FAULTRUN_HOLD_AT=run.during_at, **loop_pause(run),
                  **({"QX_FAULTRUN_SAVING_WAIT": 1} if run.fat_like else {}), **in_place_env(run))
    cmd, env = run.command(["round", run.dir, str(run.round), run.work], env, run.hold_user == "held")
    run.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=run.err_file, text=True,
                                env=env)
    undo_kill = 0
    if journal_left and run.rng.randrange(3) == 0:
        undo_kill = 1 + run.rng.randrange(5)
    # An open that must change nothing is not cut off: its folder is looked at after it.
    if run.act_now:
        undo_kill = 0
    run.named_under_way = run.said_killed = run.said_named = False
    said_put_back = run.said_put_back = False
    said_act = False
    putbacks = 0
    opened = killed_in_undo = False
    while (line := run.next_line()) is not None:
        if line == "step putback":
            putbacks += 1
            if second and not run.second_proc:
                shutil.rmtree(run.dir + "/second-set", ignore_errors=True)
                run.second_proc = run.start(run.dir + "/second.out", "look", run.work, "p.qdp",
                                            env=run.env(QX_FAULTRUN_LOOK_KEEP=run.dir + "/second-set",
                                                        **run.elsewhere_env()))
            if putbacks == undo_kill:
                run.stop_driver()
                killed_in_undo = True
                run.kills["undo"] += 1
                run.log(f"killed while undoing, after {putbacks} files put back")
                break
        elif line.startswith("message"):
            run.log(line)
            if undo_kill == 5:
                run.stop_driver()
                killed_in_undo = True
                run.kills["message"] += 1
                run.log("killed while the message was shown")
                break
            text = line[len("message "):]
            told = told or told_user(text)
            said += line + " "
            run.check_message(text, run.versions_told(), told_journals)
            if mut and mut.while_shown:
                mut.while_shown(run, text)
            run.tell("ok")
            run.c["notices"] += 1 if told_user(text) else 0
            # (Owed until a message tells of the project's own save.)
            if tells_own(text, run.p("p.qdp")):
                run.owed = ""
            # One message may tell of several saves: one put back, an earlier one named.
            said_put_back = said_put_back or says_put_back(line)
            run.said_put_back = said_put_back
            said_act = said_act or bool(mut and mut.must_say and mut.must_say in line)
            run.said_named = run.said_named or names_own(line, run.p("p.qdp"))
            # (A journal that cannot be told to be of a save that ended: this round's save is refused.)
            run.named_under_way = run.named_under_way or "may be under way in another copy of the program" in line
            run.said_killed = run.said_killed or bool(run.killed_save and run.killed_save in line)
        elif line.startswith("opened"):
            opened = True
            run.opened_line = line
            break
    run.check_second()
    # A journal this version cannot read, or cannot write: nothing changed, the files named.  (A journal that
    # this round's locks cannot tell has ended is named as perhaps under way before any other reason; it stays
    # so, and is judged by the rounds whose locks can tell.)
    if mut and mut.unchanged and run.named_under_way:
        if run.save_sum(run.unchanged_of) != run.unchanged_sum:
            run.fail("the open changed files of a save it named as perhaps under way")
        run.writable_again()
        mut = None
    run.open_said = said
    if mut and mut.after_open:
        mut.after_open(run, said_act)
    run.mutation = None
    run.older_save = ""
    if killed_in_undo:
        run.act_now = ""
        end_hold(run)
        run.transfer()
        return "killed"
    run.last_notes = notes_of(run.opened_line)
    if not opened:
        end_hold(run)
        run.fail(f"the open did not end (see {run.dir}/driver.err)")
        run.stop_driver()
        return "failed"
    if run.have_sets:
        state = run.classify()
        run.check_copies(held_before, state, "the open")
        if due:
            run.check_put_right(due, told, said, "the open")
        if said_put_back and not run.said_named and state != "old":
            run.fail(f"the open said the files were put back, but they are: {state} (p.qdp pch0 pch1 pch2)",
                     "message")
        elif run.said_named:
            run.c["ended_named"] += 1
            state = "named: " + state
        elif state == "old":
            run.c["ended_old"] += 1
        elif state == "new":
            run.c["ended_new"] += 1
        else:
            run.fail(f"after the open the files are of two saves: {state} (p.qdp pch0 pch1 pch2)", "mixed")
        if run.transferred:
            k = f"{run.transferred} {state.split(':')[0]}"
            run.after_transfer[k] = run.after_transfer.get(k, 0) + 1
        if not run.said_named:
            left = run.leftovers()
            if left:
                run.fail(f"after the open: {left}", "left")
        if run.owed and not exists(run.p(run.owed)):
            run.fail(f"a save was put right and its record {run.owed} cleared, but the user was never told")
            run.owed = ""
        run.log(f"opened: {state}")
    run.check_outside("the open")
    run.act_now = ""
    run.check_user_tagged()
    run.transferred = ""
    return "opened"


def save_phase(run):
    """The save: killed at a random moment, just after a random step, or not at all (0-44 at a random
    moment, 45-85 after a step, 86-91 after a file named, else not killed).  Returns False where the run
    cannot go on."""
    mode = run.rng.randrange(100)
    target_step = 1 + run.rng.randrange(8)
    target_named = 1 + run.rng.randrange(8)  # four temporary files, four kept ones
    target_removed = 0
    if target_step == 8 and run.rng.randrange(2) == 0:
        target_removed = 1 + run.rng.randrange(3)
    # Where an earlier save was left (named by the open), one time in two: killed once its commit began to
    # clear that save's files (two interruptions chained).
    earlier_kill = target_step == 8 and run.rng.randrange(2) == 0
    # With a second copy at work, one save in two goes on to its end.
    if run.during_at and run.rng.randrange(2) == 0:
        mode = 99
    # Without hard links, one kill in four while a kept copy is made.
    if run.no_links and run.rng.randrange(4) == 0:
        mode, target_named = 86, 5 + run.rng.randrange(4)
    # A round "before" (an act done while the save is held, the second copy opened before the save): no kill.
    if run.hold_act and run.hold_variant in ("before", "late", "reading"):
        mode = 99
    # Acts planned before the save (another copy that opened before it).
    planned = None
    # (1 round in 2 of those without a second copy, each act by its lots; where only some acts are asked for,
    # every round, or 1 in 4 beside others.)
    if run.rng.randrange(2 if run.only is None else 1 if len(run.only) == 1 else 4) == 0 and not run.during_at:
        plans = [a for a in ACTS if a.plan and run.takes(a) for _ in range(a.plan_draws)]
        a = run.rng.choice(plans) if plans else None
        if a:
            run.b_hold = 4 + run.rng.randrange(4) if a.arg == "renamed-cut" else 8
        if a and a.plan(run):
            planned = a
            # (Between its renames; or just after its links, its journal without an end; or once its journal
            # was complete, nothing renamed.)
            step = 2 if a.arg.endswith("cut") else 3 if a.arg == "unrenamed" else 4 + run.rng.randrange(3)
            mode, target_step, target_removed = 60, step, 0
    run.journals_before_save = [n for n in listing(run.work) if JOURNAL_NAME.match(n)]
    run.killed_save = ""
    run.saves_before_save = sorted({m for n in listing(run.work) for m in SAVE_ID.findall(n)})
    run.round_save = ""
    save_said = []  # the messages of the round's save, with the project's journals then
    run.saved_meanwhile_now = run.saved_meanwhile
    run.saved_meanwhile = False
    run.save_messages = 0
    if run.hold_act and run.hold_variant == "before" and not start_hold_b(run):
        run.hold_variant = "after"
    if run.hold_act and run.hold_variant == "late" and not start_hold_b(run):
        end_hold(run)
    if run.hold_act and run.hold_variant == "reading" and not start_read_held(run):
        end_hold(run)
        run.during_at = 0
    if run.loop_planned:
        start_looper(run)
    run.tell("go")
    steps = named = removed = 0
    run.killed = ""
    run.last_said = ""
    run.ended_save = 0
    while (line := run.next_line()) is not None:
        if line.startswith("step"):
            run.last_said = line
        if line.startswith("in place "):
            in_place_said(run, line)
        if line == "saving":
            saving_go(run)
            if mode < 45:
                delay = run.rng.randrange(run.last_save_ms * 11 // 10 + 1)
                time.sleep(delay / 1000)
                run.stop_driver()
                run.killed = f"{delay} ms into the save ({run.last_said or 'before step 1'})"
                break
        elif line.startswith("step named"):
            run.round_save = run.round_save or next(iter(SAVE_ID.findall(line)), "")
            named += 1
            if 86 <= mode < 92 and named == target_named:
                # Without hard links a kept file is a copy: killed while it is made (or a later one).
                copying = run.no_links and named > 4
                delay = run.rng.randrange(80) if copying else 0
                time.sleep(delay / 1000)
                run.stop_driver()
                run.killed = f"just after file {named} was named in the journal, before it was made"
                if copying:
                    run.kills["copying"] += 1
                    run.killed = f"{delay} ms after kept file {named - 4} was named, while it was copied (the last " \
                                 f"step said: {run.last_said})"
                break
        elif line.startswith("removed old "):  # after the commit: its own kept files last, an earlier save's first
            if any(m in run.saves_before_save for m in SAVE_ID.findall(line)):
                if 45 <= mode < 86 and steps == 8 and earlier_kill:
                    run.killed = f"after its commit, while it cleared an earlier save's files ({line[12:]})"
                    run.kills["removing_earlier"] += 1
                    run.stop_driver()
                    break
                continue
            removed += 1
            if 45 <= mode < 86 and steps == 8 and removed == target_removed:
                run.killed = f"after its commit, while it removed its kept files ({removed} removed)"
                run.kills["removing"] += 1
                run.stop_driver()
                break
        elif line.startswith("step "):
            if line[5:] not in SAVE_STEPS:  # (a wait for another copy, or a save put right: none of its own)
                continue
            steps += 1
            # After the commit: now and then while the kept files are removed.
            if steps == 8 and (target_removed or (earlier_kill and run.journals_before_save)):
                continue
            if 45 <= mode < 86 and steps == target_step:
                run.killed = f"just after step {steps} ({line[5:]})"
                run.stop_driver()
                break
        elif line.startswith("saved"):
            run.stop_driver()
            run.ended_save = 1
            run.saved_line = line
            break
        elif line == "not saved":  # refused, where another copy saved meanwhile (its message said before)
            run.stop_driver()
            run.ended_save = 2
            break
        elif line == "held":
            if run.hold_act and not run.hold_step:
                run.hold_step = steps
                run.log(f"held after step {steps}: act {hold_name(run)}")
                run.hold_act.at_hold(run)
            if run.read_proc:
                read_held_go(run)
            elif run.hold_b:
                hold_go(run)
            elif run.during_at and not run.during_proc:
                shutil.rmtree(run.dir + "/during-set", ignore_errors=True)
                if run.hold_user == "second":  # (written by the other user)
                    os.makedirs(run.dir + "/during-set")
                    os.chmod(run.dir + "/during-set", 0o777)
                open(run.dir + "/during.out", "w").close()
                # The held save, by the tag and number its files carry (its journal is gone after its commit,
                # its kept files are not).
                fresh = sorted({m for n in listing(run.work) for m in SAVE_ID.findall(n)} - set(run.saves_before_save))
                run.during_save = fresh[0] if len(fresh) == 1 else ""
                run.during_own_journal = bool(run.during_save) and exists(run.p(f"p.qdp.{run.during_save}.jnl"))
                run.during_journals = len([j for j in run.journals()
                                           if not run.during_save or run.during_save not in j])
                fresh = [j for j in run.journals() if run.during_save and run.during_save in j]
                run.during_journal_names = run.journal_states()
                env = run.env(**run.elsewhere_env())
                env["QX_FAULTRUN_LOOK_KEEP"] = run.dir + "/during-set"
                run.during_proc = run.start(run.dir + "/during.out", "look", run.work, "p.qdp", "save", env=env,
                                            other_user=run.hold_user == "second")
                run.during_step = steps
                # The save goes on after a moment, or once that copy is done (one time in two only then, on
                # NFS or where an act broke the folder's lock's agreement, where only the held save's journal
                # keeps that copy's open from putting it right: what it did to that journal is looked at before
                # that save goes on; a moment is mostly over before that copy's open reaches the journal).
                # (A moment is up to 0.8 s; the wait for that copy up to 10 s.)
                long_wait = run.round_locks == "nfs" or run.hold_act is not None
                wait = 500 if long_wait and run.rng.randrange(2) == 0 else run.rng.randrange(40)
                for _ in range(wait):
                    if run.during_done():
                        break
                    time.sleep(0.02)
                check_live_journal(run, fresh)
            run.tell("go")
        elif line.startswith("message"):  # a save that failed says so
            run.log(f"while saving: {line}")
            run.save_messages += 1
            run.check_words(line)
            # (Checked once the copies at work meanwhile are known: the save it names may be theirs.)
            save_said.append((line, run.journal_states()))
            run.tell("ok")
    if not run.killed and not run.ended_save:
        run.fail(f"the driver ended without saving (see {run.dir}/driver.err)")
        return False
    run.have_sets = 1
    run.set_sums()
    run.know_save(run.round_save, f"the save of round {run.round}", run.old_sum, run.new_sum,
                  stamp="saved" if run.ended_save == 1 else "")
    if run.ended_save == 2 and not run.during_proc and not run.named_under_way and not run.saved_meanwhile_now \
            and not run.hold_b_ran:
        run.fail(f"the save was refused with no other copy at work (see {run.dir}/faultrun.log)")
    if run.ended_save == 1 and run.hold_act and run.hold_variant == "late" and run.hold_b:
        late_go(run)
    check_hold_pair(run)
    check_read_held(run)
    run.check_during()
    check_looper(run)
    for line, journals in save_said:
        run.claims_of(line, "the round's save", journals)
    end_hold(run)
    end_fat_like(run)
    run.check_outside("the save", fix=True)
    run.c["ambiguous"] += sum(same(f"{run.dir}/old/{f}", f"{run.dir}/new/{f}") for f in SET_FILES)
    if run.b_proc and (run.ended_save or not run.killed.startswith("just after step")
                       or (planned and planned.arg.endswith("cut") and not run.killed_journal())):
        run.b_proc.send_signal(signal.SIGKILL)  # (the save was not cut between its renames)
        run.b_proc.wait()
        run.b_proc = None
    if run.ended_save == 1:  # also a kill that came too late
        run.check_ended_save(run.saved_line)
    elif run.ended_save == 2:
        # (A save named as perhaps under way stays beside the files until a copy can tell.)
        left = run.leftovers()
        if left and not run.named_under_way:
            run.fail(f"after a save refused for another copy's: {left}", "left")
    else:
        where = file_system_of(run.work)
        run.fs_kills[where] = run.fs_kills.get(where, 0) + 1
        if mode < 45:
            run.kills["random"] += 1
        elif mode >= 86:
            run.kills["named"] += 1
        else:
            run.kills["step"] += 1
            run.step_hits[steps] = run.step_hits.get(steps, 0) + 1
        state = run.classify()
        # The user is owed a message of this save only where its own journal is left (an earlier save's, left
        # named, may be ended silently by this one's commit).
        j = run.killed_journal()
        run.killed_save = run.save_of(j) if j else ""
        run.killed_sum = md5(j) if j else None
        if j:
            run.know_save(run.killed_save[1:], f"the save of round {run.round}", run.old_sum, run.new_sum,
                          run.killed_sum, stamp="killed")
        run.spoiled = ""
        if j:
            run.owed = os.path.basename(j)
        if state not in ("old", "new"):
            run.c["mixed_before"] += 1
            run.c["journal_before"] += 1 if j else 0
        run.log(f"killed {run.killed}; as the kill left it: {state} (its save {run.round_save or 'unnamed'}, its "
                f"journal {os.path.basename(j) if j else 'none'})")
        if planned and run.b_proc:
            if planned.spoils:  # (whether or not it ends as planned: another copy saved meanwhile)
                run.spoiled = planned.name
            if planned.do(run, planned.arg):
                run.mutation = planned
            run.transfer()
        else:
            run.transfer()
            keep_older(run)
            mutate(run)
            if os.path.isdir(run.dir + "/older-next"):
                shutil.rmtree(run.dir + "/older", ignore_errors=True)
                os.rename(run.dir + "/older-next", run.dir + "/older")
    return True


# --- rounds of two copies as on FAT --------------------------------------------------------------


def choose_fat_like(run, what):
    """A round of two copies (a held save with a second copy, or a race), one in three (QX_FAULTRUN_FAT_LIKE:
    "no" none, "all" every one), runs as on FAT: every copy of it with the project file numbered anew at every
    look and the times of every file told to FAT's tick (fat_like_env)."""
    run.fat_like = False
    two = what == "race" or bool(run.during_at) or run.hold_act is not None
    forced = what == "round" and bool(run.in_place)  # (write_in_place: its round as on FAT, whatever else)
    if not forced and (not two or run.fat_like_how == "no" or
                       (run.fat_like_how != "all" and run.rng.randrange(3) != 0)):
        return
    run.fat_like = True
    run.fat["races" if what == "race" else "rounds"] += 1
    with open(f"{run.dir}/{TICK_LOG}", "w"):
        pass
    os.chmod(f"{run.dir}/{TICK_LOG}", 0o666)  # (a copy of another user's writes it too)
    run.log(f"this {what} as on FAT: the project file numbered anew at every look, times told to {FAT_TICK_MS} ms")


def fat_like_env(run):
    """The environment that makes a copy's files as on FAT, in a round that runs so."""
    if not run.fat_like:
        return {}
    return {"QX_FAULTRUN_RENUMBER": "1", "QX_FAULTRUN_TIME_TICK_MS": str(FAT_TICK_MS),
            "QX_FAULTRUN_TICK_LOG": f"{run.dir}/{TICK_LOG}", "QX_FAULTRUN_SAME_SIZE": "fill"}


def same_size(run):
    """Of a round as on FAT, for the copies that change the project other than the round's own (the second
    copy that opened before the save, the race's): notes as long as those opened, so that their project file is
    as large as the one it replaces (the round's own fills its "round <n>" to that length: fat_like_env)."""
    return {"QX_FAULTRUN_SAME_SIZE": "opened"} if run.fat_like else {}


def freshen(run):
    """Of a round as on FAT, just before its save or its race's begin: the project file's times made the start of
    a tick (as if a save had just ended then), so that the saves that follow likely fall in that tick; only where
    nothing of a save lies beside the set (no times of a save to tell)."""
    if run.in_place:  # (write_in_place: its copy's own save just gave the files their times)
        return
    pattern = re.compile(r"^(p\.qdp|pch[0-2]\.oc2)\.qx[0-9a-f]{8}-[0-9a-f]{8}\.(old|tmp|jnl|end)$")
    if not run.fat_like or not has_project(run) or any(pattern.match(n) and n not in run.others
                                                        for n in listing(run.work)):
        if run.fat_like:
            run.log("as on FAT, the project file's time left as it is: a save's files lie beside it")
        return
    # (Set to the tick's start itself: a file's times come from a clock that lags the one time.time() reads by a
    # few milliseconds.)
    tick = FAT_TICK_MS * 1_000_000
    start = (time.time_ns() // tick + 1) * tick
    time.sleep((start - time.time_ns()) / 1e9 + 0.01)
    os.utime(run.p("p.qdp"), ns=(start, start))
    run.fat["freshened"] += 1
    run.log("as on FAT, the project file's time made the start of a tick")


def saving_go(run):
    """The round's save said "saving" and, as on FAT, waits: the project file's time made the start of a tick
    (freshen), and on it goes."""
    if run.fat_like:
        freshen(run)
        run.tell("on")


def end_fat_like(run):
    """A round (or race) as on FAT is over: where its copies met the project file replaced by another of the
    same size in one tick, logged and counted."""
    run.in_place = ""
    if not run.fat_like:
        return
    run.fat_like = False
    told = (read_bytes(f"{run.dir}/{TICK_LOG}") or b"").decode("utf-8", "replace").splitlines()
    run.fat["ticks"] += len(told)
    run.fat["tick_rounds"] += 1 if told else 0
    for line in told:
        run.log(f"as on FAT, same size and tick: {line}")


# --- the computers' caches on NFS, and a copy that opens the project again and again ----------------


def new_caches(run):
    """The computers' caches of names and lists start empty (as once their lifetime passed): at each round and
    each act, so that what the run itself changes in the folder, outside the copies, is seen at once."""
    run.cache_epoch += 1
    shutil.rmtree(run.dir + "/nfs-caches", ignore_errors=True)
    for d in (run.dir + "/nfs-caches", f"{run.dir}/nfs-caches/{run.cache_epoch}"):
        os.makedirs(d, exist_ok=True)
        os.chmod(d, 0o777)  # (a copy of another user's shares them too)


def choose_caches(run):
    """An NFS round carries both caches, unless its act breaks the folder's lock's agreement between copies on
    two computers (a second copy of another computer at the hold, or opened before the save there): a list
    that lags then lets the marks alone not keep the copies apart, which the program does not promise; those
    rounds leave the cache of lists out, and are counted."""
    if run.loop_saved_ms:
        run.last_save_ms, run.loop_saved_ms = run.loop_saved_ms, 0
    a = run.hold_act
    two = run.hold_variant == "after" or (run.hold_variant == "before" and run.hold_apart)
    run.lists_out = run.round_locks == "nfs" and a is not None and a.name in LOCK_BREAKERS and two
    if run.lists_out:
        run.lists_out_rounds += 1
        run.log(f"the cache of folders' lists left out: {a.name} on two computers")
    elif run.round_locks == "nfs" and not run.no_lists:
        run.cached_rounds += 1
    run.loop_planned = run.round_locks == "nfs" and not run.hold_act and run.takes(LOOP)


def loop_pause(run):
    """A round with a copy that opens again and again pauses its save longer at each step (LOOP_PAUSE_MS), so
    that several of that copy's opens fall during it."""
    return {"QX_FAULTRUN_PAUSE_MS": LOOP_PAUSE_MS, "QX_FAULTRUN_RENAME_PAUSE_MS": LOOP_RENAME_PAUSE_MS} \
        if run.loop_planned else {}


def start_looper(run):
    """A copy on this computer or (one time in two) another that opens the project again and again while the
    round's save goes on, keeping each set it read in dir/loop-sets/<i>; started before the save, once it
    began its first open."""
    run.loop_apart = run.rng.randrange(2) == 0
    run.loop_saved_ms = run.last_save_ms
    keep, stop, out = run.other + "/loop-sets", run.dir + "/loop-stop", run.dir + "/loop.out"
    shutil.rmtree(keep, ignore_errors=True)
    if exists(stop):
        os.remove(stop)
    run.loop_proc = run.start(out, "loop", run.work, "p.qdp", keep, stop,
                              env=run.env(QX_FAULTRUN_COMPUTER=run.elsewhere if run.loop_apart else ""))
    for _ in range(600):
        if "opening 0" in (read_bytes(out) or b"").decode("utf-8", "replace") or run.loop_proc.poll() is not None:
            break
        time.sleep(0.02)


def end_looper(run):
    """The copy that opens again and again stops: killed (before the save is, or once it ended), its open under
    way left unchecked."""
    if run.loop_proc and run.loop_proc.poll() is None:
        run.loop_proc.send_signal(signal.SIGKILL)
        run.loop_proc.wait()


def check_looper(run):
    """Once the round's save ended or was killed: each open of the copy that opened again and again meanwhile,
    its caches lasting across them, read the set of one save, or its message named the files (as a second
    copy's open is checked)."""
    if not run.loop_proc:
        return
    end_looper(run)
    run.loop_proc = None
    said = (read_bytes(run.dir + "/loop.out") or b"").decode("utf-8", "replace")
    where = "another computer" if run.loop_apart else "this computer"
    run.start_act("loop_open", f"a copy on {where} opening again and again while the save went on")
    run.loops["copies"] += 1
    run.loops["apart"] += 1 if run.loop_apart else 0
    for i, block in enumerate(re.split(r"^opening [0-9]+\n", said, flags=re.M)[1:]):
        if not re.search(r"^kept [0-9]+$", block, re.M):
            run.loops["unopened"] += 1 if "not opened" in block else 0
            continue  # (not opened, or cut off by the end)
        run.loops["opens"] += 1
        for line in block.splitlines():
            if line.startswith("message "):
                run.check_words(line)
        named = names_own(block, run.p("p.qdp"))
        run.loops["named"] += 1 if named else 0
        run.loops["checked"] += 0 if named else 1
        run.check_torn_read(block, named, os.path.relpath(f"{run.other}/loop-sets/{i}", run.dir), f"open {i} of a copy on {where} that opens it again "
                                                            f"and again")
    run.log(f"the copy opening again and again: {one_line(said)[-400:]}")
    shutil.rmtree(run.other + "/loop-sets", ignore_errors=True)
    run.act_now = ""


def check_live_journal(run, fresh):
    """The held save's journal is there still once the second copy is done: no copy removes the record of a
    save under way (another computer's too)."""
    if not fresh or not run.during_done():
        return
    run.c["during_journal_checks"] += 1
    for j in fresh:
        if not exists(run.p(j)):
            run.act_now = run.second_act()
            run.fail(f"the second copy ({run.round_locks} locks, after step {run.during_step}) removed the journal "
                     f"{j} of a save under way", "message")
            run.act_now = ""


def summary(run):
    c, k = run.c, run.kills
    kills = k["random"] + k["step"] + k["named"]
    print(f"kills during a save:          {kills} ({k['random']} at a random moment, {k['step']} just after a step, "
          f"{k['named']} just after a file was named, before it was made)")
    for i, name in enumerate(STEP_NAMES, 1):
        print(f"  after {name}: {run.step_hits.get(i, 0)}")
    print(f"    of those after committed, while it removed its kept files: {k['removing']}; while it cleared an "
          f"earlier save's: {k['removing_earlier']}")
    if k["copying"]:
        print(f"  just after a kept file was named, while its copy was made (no hard links): {k['copying']}")
    print(f"kills while an open undid one: {k['undo']}, while it told the user: {k['message']}")
    print(f"left a mixed set on disk:     {c['mixed_before']} (of those with the save's journal beside it: "
          f"{c['journal_before']})")
    print(f"folder between kill and open: {c['copies']} copied (cp -a), {c['moves']} moved to another file system "
          f"and back")
    print(f"where the project lay ({run.home_fs}): rounds {run.fs_rounds.get(run.home_fs, 0)} there, "
          f"{sum(run.fs_rounds.values()) - run.fs_rounds.get(run.home_fs, 0)} elsewhere; kills during a save "
          f"{run.fs_kills.get(run.home_fs, 0)} there, {sum(run.fs_kills.values()) - run.fs_kills.get(run.home_fs, 0)} "
          f"elsewhere")
    for where in sorted((set(run.fs_rounds) | set(run.fs_kills)) - {run.home_fs}):
        print(f"  elsewhere, {where}: rounds {run.fs_rounds.get(where, 0)}, kills {run.fs_kills.get(where, 0)}")
    print(f"saves that ended:             {c['saves_ended']}")
    print(f"opens after a kill or a save: {c['ended_old'] + c['ended_new'] + c['ended_named']} ({c['ended_old']} all "
          f"old, {c['ended_new']} all new, {c['ended_named']} with a message naming the files)")
    for how in ("copied", "moved"):
        for state in ("old", "new", "named"):
            print(f"  after the folder was {how}: {state} {run.after_transfer.get(f'{how} {state}', 0)}")
    print(f"project file renamed, opened: {c['renamed_opens']}; copied beside, opened: {c['copied_opens']}; told the "
          f"charts were put back: {c['told_charts_back']}")
    print(f"kept files deleted:           {c['kept_deleted']} ({c['kept_gone_named']} named as gone, "
          f"{c['kept_gone_unneeded']} not needed)")
    print(f"second copy opening meanwhile: {c['second_opens']} ({c['second_waited']} told to wait)")
    modes = ("system", "failing", "local", "nfs")
    print("rounds by their locks:        " + ", ".join(f"{m} {run.lock_rounds.get(m, 0)}" for m in modes))
    during = sum(run.during_runs.values())
    print(f"second copy opening and saving while a save was held: {during} (locks: "
          + ", ".join(f"{m} {run.during_runs.get(m, 0)}" for m in modes) + ")")
    print("  held after step: " + " ".join(f"{i}:{run.during_steps.get(i, 0)}" for i in range(1, 9)))
    print(f"  both saved one after the other {c['during_both']}, only the first {c['during_first']}, only the second "
          f"{c['during_second']}, second not opened {c['during_unopened']}, a save named as perhaps under way or left "
          f"{c['during_named']}, the first killed meanwhile {c['during_killed']}")
    print(f"  what the second copy opened held against the sets: {c['during_torn_checks']}; the held save's journal "
          f"looked for once it was done: {c['during_journal_checks']}")
    holds = sorted({(a, v) for a, v, m in run.hold_runs})
    print("acts while a save was held, breaking the folder's lock's agreement (the second copy opens at the hold: "
          "after; opened before the save: before), by the round's locks:" + ("" if holds else " none"))
    for a, v in holds:
        print(f"  {a}/{v}: " + ", ".join(f"{m} {run.hold_runs.get((a, v, m), 0)}" for m in modes))
    if run.hold_users:
        print(f"  other_user: the held save's copy as uid {OTHER_UID} {run.hold_users.get('held', 0)}, the second "
              f"copy {run.hold_users.get('second', 0)}")
    if run.hold_pairs:
        print("  before, the two copies told saved: " + ", ".join(f"{k} {run.hold_pairs.get(k, 0)}"
                                                                for k in ("both", "held", "second", "neither")))
    two, nfs = two_copies(run)
    print(f"rounds of two copies (held saves and races): {two}, with nfs locks and both caches {nfs} "
          f"({100 * nfs // max(two, 1)}%)")
    fat = run.fat
    print(f"two-copy rounds as on FAT (the project file numbered anew at every look, times told to "
          f"{FAT_TICK_MS} ms): {fat['rounds']} held saves, {fat['races']} races ({fat['freshened']} with the project "
          f"file's time made the start of a tick); the project file met replaced by another of the same size in "
          f"one tick, only its bytes telling them apart: {fat['ticks']} times in {fat['tick_rounds']} of them")
    print(f"rounds as on FAT whose copy wrote a chart file in place between two saves of its own, same size, in the "
          f"tick of the first (write_in_place): {fat['in_place']} (missed the tick or size: {fat['in_place_missed']})")
    print(f"nfs rounds with both caches (names and folders' lists, one per computer, {NAME_CACHE}="
          f"{NFS_NAME_CACHE_MS}): {run.cached_rounds}, and {run.race_locks.get('nfs', 0)} nfs races; nfs rounds that "
          f"left the cache of lists out: {run.lists_out_rounds} (an act breaking the folder lock's agreement, "
          f"{'/'.join(LOCK_BREAKERS)}, between copies on two computers: there a list that lags lets the journals' "
          f"marks alone not keep them apart, which the program does not promise)")
    lp = run.loops
    print(f"copies opening the project again and again while a save went on (nfs, caches lasting across their "
          f"opens): {lp['copies']} ({lp['apart']} on another computer); opens {lp['opens']}, checked as the set of "
          f"one save {lp['checked']}, named the files {lp['named']}; not opened {lp['unopened']}")
    print(f"journal of a later format:    {c['later_acts']} ({c['later_named']} named, nothing changed)")
    print(f"journal that cannot be written: {c['unwritable_acts']} ({c['unwritable_named']} named, nothing changed)")
    print(f"cut-off save, project renamed and saved under the new name: {c['renamed_cut_acts']} "
          f"({c['renamed_cut_cleared']} cleared)")
    print(f"user's files with a save's tag and number: {c['user_tag_acts']} put beside, {c['user_tag_checks']} checks "
          f"that they stay")
    print(f"user's file named like a kept file, the project opened and saved: {c['user_kept_name_acts']}")
    print(f"journal deleted, or a folder in its place: {c['gone_acts']} (its save's files named and kept "
          f"{c['gone_named']} times, nothing of it left to tell {c['gone_cleared']})")
    print(f"older complete journal of the project put beside a newer one: {c['older_acts']} (in its place: "
          f"{c['older_deleted']})")
    print(f"a save cut between its renames, another copy's later save killed after its commit: "
          f"{c['advice_later_acts']} (the first save's journal gone with the later one's commit: "
          f"{c['advice_later_ended']})")
    print(f"another copy saving while a message waits: {c['message_wait_acts']} ({c['message_wait_saved']} saved, "
          f"{c['message_wait_other']} not, {c['message_wait_unshown']} opens that showed no such message)")
    print(f"the folder's lock file made under a umask, by root or another user, against what the folder grants: "
          f"{c['lock_mode_acts']} ({c['lock_mode_passed']} let in every user the folder lets in)")
    print(f"races where only the journals' marks kept the copies apart (one copy without the folder's lock): "
          f"{c['races_marks']}")
    print(f"what the disk holds, met as outside input: something not a file under a journal's name "
          f"{c['not_a_file_acts']}, a folder that cannot "
          f"be listed {c['unlisted_folder_acts']} (not tried, not root or no modes: {c['unlisted_folder_not_tried']}), "
          f"a journal that cannot be read {c['unreadable_journal_acts']} (the set saved meanwhile changed by the open "
          f"once it could be read: {c['unreadable_later_changed']}; the folder copied without its times before that "
          f"open: {c['unreadable_copied']}), "
          f"a journal's line naming a file no save of it wrote {c['foreign_line_acts']}, the project file numbered "
          f"anew {c['renumbered_acts']}")
    print(f"messages telling of a save put right: {c['notices']}")
    print(f"opens that met a save they could put right (as the run knows the disk): {c['put_right_due']} "
          f"({c['put_right_done']} put it right and said so)")
    print(f"the folder's lock file there (empty; it stays): {c['lock_file_seen']} of {c['leftover_looks']} looks for "
          f"leftovers")
    print(f"files alike in old and new:   {c['ambiguous']}")
    print("acts on what a kill left, each checked against the disk (failures):")
    for a in sorted(set(ACT_LABELS) | set(run.act_runs) | set(run.act_fails) - {"none"}):
        print(f"  {a:<32} {run.act_runs.get(a, 0):4d} ({run.act_fails.get(a, 0)})")
    if run.act_fails.get("none"):
        print(f"  {'(no act)':<32}      ({run.act_fails['none']})")
    print(f"  cuts of a complete journal opened: {c['cut_points']}; two copies saving at once: {c['races']} "
          f"({c['races_one_told']} one told it did not save, {c['races_both_saved']} both saved one after the other, "
          f"{c['races_unopened']} one not opened while the other put a save right, {c['races_none_saved']} neither, "
          f"each seeing the other's save perhaps under way; by locks: "
          + ", ".join(f"{m} {run.race_locks.get(m, 0)}" for m in modes) + ")")
    print(f"checks: {c['copy_checks']} of the versions' copies, {c['message_checks']} messages against the disk "
          f"({c['version_checks']} held against a save's versions), {c['looks']} opens by another copy")
    print(f"claims of messages checked against the set of the save they are about: {sum(run.claims.values())} ("
          + ", ".join(f"{k} {n}" for k, n in sorted(run.claims.items())) + f"); claims the run could not check "
          f"(each a failure): {run.claims_unchecked}")
    f = run.kind_fails
    print(f"failures by kind: {f.get('mixed', 0)} mixed sets unnamed, {f.get('unrepaired', 0)} saves that could be "
          f"put right not put right, {f.get('copy', 0)} last copies of a version removed, {f.get('message', 0)} "
          f"messages the disk contradicts, {f.get('left', 0)} leftovers, {f.get('link', 0)} links put in place or "
          f"written through, {f.get('lock', 0)} lock files that keep out users the folder lets in, "
          f"{f.get('unchecked', 0)} claims the run cannot check, {f.get('other', 0)} other")
    print(f"failures:                     {run.failures}")


def fat_part(run):
    """A part of the campaign on a FAT file system (no hard links, no modes, names in either case for one
    file), where one can be mounted here: an image made with mkfs.vfat (dosfstools), mounted by the kernel
    (mount -o loop) or else in user space (fusefat).  Its figures are printed after "FAT:"."""
    img, mnt = run.dir + "/fat.img", run.dir + "/fat"
    if os.environ.get("QX_FAULTRUN_FAT") == "no":
        print("FAT: skipped (QX_FAULTRUN_FAT=no)")
        return
    if not shutil.which("mkfs.vfat"):
        print("FAT: skipped: mkfs.vfat is not installed (dosfstools)")
        return
    if exists(img):
        os.remove(img)
    subprocess.run(["truncate", "-s", "256M", img], check=True)
    subprocess.run(["mkfs.vfat", "-F", "32", img], stdout=subprocess.DEVNULL, check=True)
    os.makedirs(mnt, exist_ok=True)
    quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if subprocess.run(["mount", "-o", "loop", img, mnt], **quiet).returncode == 0:
        how = "mount -o loop"
    elif shutil.which("fusefat") and subprocess.run(["fusefat", "-o", "rw+", img, mnt], **quiet).returncode == 0:
        how = "fusefat"
    else:
        print("FAT: skipped: no FAT file system can be mounted here (mount -o loop refused, and fusefat is missing "
              "or refused)")
        return
    print(f"FAT: an image mounted with {how} at {mnt}", flush=True)
    env = dict(os.environ, QX_FAULTRUN_ON=mnt, QX_FAULTRUN_DIR=run.dir + "/fat-run",
               QX_FAULTRUN_KILLS=os.environ.get("QX_FAULTRUN_FAT_KILLS", "30"),
               QX_FAULTRUN_TRIALS=os.environ.get("QX_FAULTRUN_FAT_TRIALS", "3000"),
               QX_FAULTRUN_SEED=str(run.rng.randrange(1 << 31)))
    out = subprocess.run([sys.executable, os.path.abspath(__file__)], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True).stdout
    for line in out.splitlines():
        print("FAT: " + line)
    n = [l[len("failures:"):].strip() for l in out.splitlines() if l.startswith("failures:")]
    run.failures += int(n[-1]) if n and n[-1].isdigit() else 1
    if subprocess.run(["umount", mnt], **quiet).returncode != 0:
        subprocess.run(["fusermount", "-u", mnt], **quiet)
    if exists(img):
        os.remove(img)


def main():
    run = Run()
    print(f"faultrun-save: in {run.dir} (moved now and then to {run.other} and back); seed {run.seed}", flush=True)
    for n in ("work", "old", "new", "failures"):
        shutil.rmtree(f"{run.dir}/{n}", ignore_errors=True)
    shutil.rmtree(run.work, ignore_errors=True)
    subprocess.run([run.driver, "make", run.dir], stdout=run.log_file, stderr=run.err_file, env=run.env())
    if run.dir + "/work" != run.work:
        run.copy_tree(run.dir + "/work", run.work)
        shutil.rmtree(run.dir + "/work", ignore_errors=True)
    # Everything beside the set now is not this project's: it must stay as it is.
    run.others = [n for n in listing(run.work) if n not in SET_FILES and n != LOCK_FILE]
    run.others_sum = {n: md5(run.p(n)) for n in run.others}
    run.expected_listing = sorted(list(SET_FILES) + run.others)
    stopped = by_hand = False
    signal.signal(signal.SIGTERM, stop_by_hand)
    try:
        while run.save_kills() < run.want or run.have_sets == 2:
            run.round += 1
            how = open_phase(run)
            if how == "killed":
                continue
            if how == "failed":
                break
            if run.have_sets == 2:  # the last kill is checked
                run.stop_driver()
                break
            if not save_phase(run):
                break
            if run.save_kills() >= run.want:
                run.have_sets = 2  # one more open checks the last kill
    except StopAtFailure:
        stopped = True
        run.end_copies()
    except StoppedByHand:
        by_hand = True
        run.end_copies()
    finally:
        run.writable_again()
        end_looper(run)  # (also where the run itself failed)
    # Every round ran where the project lies (QX_FAULTRUN_ON's file system, FAT in the part on FAT).
    away = {w for w in set(run.fs_rounds) | set(run.fs_kills) if w != run.home_fs}
    if away:
        run.act_now = ""
        run.fail(f"rounds or kills fell elsewhere than on the project's file system ({run.home_fs}): "
                 f"{', '.join(sorted(away))}")
    summary(run)
    if by_hand:
        print(f"stopped by hand (SIGTERM), in round {run.round}: after {run.save_kills()} kills during a save")
    if stopped:
        print(f"stopped at the first failure (QX_FAULTRUN_STOP_AT_FAILURE), in round {run.round}: after "
              f"{run.save_kills()} kills during a save ({run.kills['undo'] + run.kills['message']} more during an "
              f"open)")
    sys.stdout.flush()
    # The project back where it began, the other file system's folder gone.
    if run.work == run.away:
        run.move_tree(run.work, run.home)
    try:
        os.rmdir(run.other)
    except OSError:
        pass
    if not os.environ.get("QX_FAULTRUN_ON") and not stopped and not by_hand:
        fat_part(run)
    return 0 if run.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
