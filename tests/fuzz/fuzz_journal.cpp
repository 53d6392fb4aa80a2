// Fuzz target for the reader of a save's journal (clang's libFuzzer; built
// and run by scripts/fuzz).  For any text, read as the journal
// "p.qdp.qx<tag>-<id>.jnl" of the project p.qdp:
// - a journal read whole is of a format this version reads, and each of its
//   files' temporary and kept files is named after its target, beside it
//   (only such files are ever renamed or removed);
// - one of a later format, or damaged, gives no files to put back; one cut
//   short names as made, or in its lines, only files named after a target,
//   beside it;
// - the same text with a valid end line is never taken for one cut short;
// - from format 4 on, no file of another save's number is given to act on
//   (one not read whole may name it, for the user to be told);
// - no name it gives holds a control byte (a NUL, at which the system would
//   cut the name).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QFileInfo>

#include "QxCheckedFileJournal.h"
#include "QxCheckedFileNames.h"

namespace {

using namespace quendrix;
using namespace quendrix::checkedfile;

// The number of the journal read.
const QString kId = QStringLiteral("0000abcd");

[[noreturn]] void Stop(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Check(const QByteArray& text, const QString& journal, const QString& tag) {
    using State = JournalRead::State;
    const JournalRead r = ReadJournal(text, journal, tag);
    switch (r.Is) {
    case State::Complete:
        if (r.Format < 1 || r.Format > kJournalFormat) Stop("a journal of no format this version reads was read whole");
        for (const JournalEntry& e : r.Entries)
            if (!NamedAfter(e.Temp, e.Target, tag, "tmp") ||
                (!e.Kept.isEmpty() && !NamedAfter(e.Kept, e.Target, tag, "old")))
                Stop("a file of a journal read whole is not named after its target");
        break;
    case State::Later:
        if (r.Format <= kJournalFormat) Stop("a journal of a format this version reads was taken for a later one");
        [[fallthrough]];
    case State::Damaged:
    case State::Unread:
        if (!r.Entries.empty()) Stop("a journal not read whole gave files to put back");
        break;
    case State::CutShort:
        if (!r.Entries.empty() || !r.Named.empty()) Stop("a journal cut short gave files");
        for (const JournalEntry& e : r.Made)
            if (e.Temp.isEmpty() == e.Kept.isEmpty()) Stop("a journal cut short names not one file made in a line");
        if (r.Written.size() > static_cast<size_t>(r.FileLines)) Stop("a journal cut short gave more files than lines");
        for (const JournalEntry& e : r.Written)
            if (!NamedAfter(e.Temp, e.Target, tag, "tmp") ||
                (!e.Kept.isEmpty() && !NamedAfter(e.Kept, e.Target, tag, "old")))
                Stop("a file of a journal cut short is not named after its target");
        break;
    }
    for (const std::vector<JournalEntry>* named : {&r.Named, &r.Made})
        for (const JournalEntry& e : *named)
            if ((!e.Temp.isEmpty() && !NamedAfter(e.Temp, e.Target, tag, "tmp")) ||
                (!e.Kept.isEmpty() && !NamedAfter(e.Kept, e.Target, tag, "old")))
                Stop("a journal not read whole names a file that is not named after its target");
    // (A journal not read whole names another save's files too, for the user to be told of them: never to act on.)
    if (r.Format >= 4)
        for (const std::vector<JournalEntry>* files : {&r.Entries, &r.Made, &r.Written})
            for (const JournalEntry& e : *files)
                for (const QString& file : {e.Temp, e.Kept})
                    if (SaveFileName n; ParseSaveFileName(QFileInfo(file).fileName(), n) && n.Id != kId)
                        Stop("a journal gives a file of another save's number to act on");
    // Every name it gives is one a save writes: no control byte (a NUL above all) in it.
    for (const std::vector<JournalEntry>* files : {&r.Entries, &r.Named, &r.Made, &r.Written})
        for (const JournalEntry& e : *files)
            for (const QString& file : {e.Target, e.Temp, e.Kept})
                if (std::any_of(file.begin(), file.end(), [](QChar c) { return c.unicode() < 0x20 || c == QChar(0x7f); }))
                    Stop("a journal gives a name with a control byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString tag = OwnerTag(QStringLiteral("p.qdp"));
    const QString journal = QStringLiteral("/fuzz/p.qdp") + SaveSuffix(tag, kId) + ".jnl";
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(text, journal, tag);
    // Its whole lines, closed by a valid end line: complete, whatever they say.
    const QByteArray whole = text.left(text.lastIndexOf('\n') + 1);
    if (!whole.isEmpty()) {
        const QByteArray ended = whole + EndLine(whole);
        if (ReadJournal(ended, journal, tag).Is == JournalRead::State::CutShort)
            Stop("a journal with a valid end line was taken for one cut short");
        Check(ended, journal, tag);
    }
    return 0;
}
