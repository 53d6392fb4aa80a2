#include "InterruptedSaveText.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <vector>

#include "QxText.h"

namespace quendrix {
namespace {

using Outcome = InterruptedSave::Outcome;
using Record = InterruptedSave::Record;

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// The files of an interrupted save as its message names them: by name alone
// in the project's folder (which the message names), else whole.
class SaveFileNames {
public:
    explicit SaveFileNames(const std::string& owner)
        : folder_(QFileInfo(QString::fromStdString(owner)).absolutePath()) {}
    std::string Folder() const { return folder_.toStdString(); }
    std::string operator()(const std::string& path) const {
        const QFileInfo f(QString::fromStdString(path));
        return f.absolutePath() == folder_ ? f.fileName().toStdString() : path;
    }

private:
    QString folder_;
};

// The files of a save, the project file first: it is what an open shows.
std::vector<const SavedFile*> OwnerFirst(const InterruptedSave& s) {
    std::vector<const SavedFile*> files;
    for (const bool owner : {true, false})
        for (const SavedFile& f : s.Files)
            if (f.IsOwner == owner) files.push_back(&f);
    return files;
}

// The save had replaced the file, or made it (as the file was found).
bool Replaced(const SavedFile& f) {
    return f.Is != SavedFileIs::Old && !(f.Kept.empty() && f.Is == SavedFileIs::Missing) &&
           !(f.Is == SavedFileIs::Missing && f.Moved);
}

std::string EnterAgainText(bool own) {
    return std::string(" What that save was to store is not in ") + (own ? "the" : "that") +
           " project and has to be entered again.";
}

// Why an interrupted save could not be put back as it was before, in one
// sentence: its record, or the files that cannot be told apart, then each
// kept file that is gone or changed.
std::string WhyNotPutBack(const InterruptedSave& s, const SaveFileNames& name) {
    const std::string record = "its record of that save, " + name(s.Journal) + ", ";
    switch (s.JournalIs) {
    case Record::Later:
        return record + "was written by a later version of the program (journal format " + IntToText(s.JournalFormat) +
               ")";
    case Record::Damaged: return record + "is damaged";
    case Record::Unwritable: return record + "cannot be opened for writing (" + s.JournalWhy + ")";
    case Record::Unreadable: return record + "cannot be read (" + s.JournalWhy + ")";
    case Record::MayBeUnderWay: return record + "may be another copy's save under way (" + s.JournalWhy + ")";
    case Record::Gone: return record + (s.JournalWhy.empty() ? "is gone" : "is not a file (" + s.JournalWhy + ")");
    case Record::Emptied: return record + "is damaged: it holds no whole line";
    case Record::NotAFile: return record + "is damaged: " + s.JournalWhy + ", not a regular file";
    case Record::Read: break;
    }
    std::vector<std::string> why, unknown;
    for (const SavedFile* f : OwnerFirst(s))
        if (f->Is == SavedFileIs::Unknown || f->Is == SavedFileIs::Neither) unknown.push_back(name(f->Path));
    if (!unknown.empty())
        why.push_back(Listed(unknown) +
                      (unknown.size() == 1
                           ? " cannot be told to be either its version from before that save or the one that save wrote"
                           : " cannot be told to be either their versions from before that save or the ones that save "
                             "wrote"));
    std::vector<std::string> since;
    for (const SavedFile* f : OwnerFirst(s))
        if (f->WrittenSince) since.push_back(name(f->Path));
    if (!since.empty())
        why.push_back(Listed(since) + (since.size() == 1 ? " was" : " were") +
                      " written after that save, which putting it back would undo");
    for (const SavedFile* f : OwnerFirst(s))
        if (!f->Kept.empty() && (f->Is == SavedFileIs::New || f->Is == SavedFileIs::Missing) &&
            f->KeptIs != SavedFileIs::Old)
            why.push_back("the version of " + name(f->Path) + " from before that save, kept in " + name(f->Kept) +
                          (f->KeptIs == SavedFileIs::Missing ? ", is gone" : ", has been changed since"));
    return Listed(why);
}

// Its record is not there to tell its files apart (gone, or emptied): the
// files that save left beside them do.
bool ToldByFilesBeside(const InterruptedSave& s) {
    return s.JournalIs == Record::Gone || s.JournalIs == Record::Emptied;
}

// One file of an interrupted save that was left as it is: which version it
// is; where the journal could not be read, where the other versions are
// (only where their bytes were found to be those versions), or which files
// that save left beside it.
std::string FileLine(const SavedFile& f, const SaveFileNames& name, bool read) {
    std::string text = name(f.Path) + ": ";
    switch (f.Is) {
    case SavedFileIs::New: text += "the version that save wrote."; break;
    case SavedFileIs::Old: text += "the version from before that save."; break;
    case SavedFileIs::Missing: text += f.Kept.empty() && read ? "not there, as before that save." : "not there."; break;
    case SavedFileIs::Neither: text += "neither version, as far as can be told."; break;
    case SavedFileIs::Unknown: text += "which version it is cannot be told."; break;
    }
    if (read) return text;
    std::vector<std::string> untold;
    if (!f.Kept.empty() && f.KeptIs == SavedFileIs::Old)
        text += " The version from before that save is kept in " + name(f.Kept) + ".";
    else if (!f.Kept.empty() && f.KeptIs == SavedFileIs::Unknown)
        untold.push_back(name(f.Kept));
    if (!f.Written.empty()) text += " The version that save wrote is in " + name(f.Written) + ".";
    if (!f.Temp.empty()) untold.push_back(name(f.Temp));
    if (!untold.empty())
        text += " That save left " + Listed(untold) + " beside it, whose " +
                (untold.size() == 1 ? "version cannot" : "versions cannot") + " be told.";
    return text;
}

// The copies (and deletions) that make the files of `s` those from before
// that save: of every file it replaced or made, or of those that could not
// be put back (`failed`); false where the files here do not give them.
bool ToFilesBefore(const InterruptedSave& s, const SaveFileNames& name, bool failed, std::string& steps) {
    std::vector<std::string> each;
    for (const SavedFile* f : OwnerFirst(s)) {
        if (failed ? f->Why.empty() : !Replaced(*f)) continue;
        // (Without its journal, a file with no kept one beside it need not be one that save made.)
        if (!f->Kept.empty() && f->KeptIs == SavedFileIs::Old)
            each.push_back("copy " + name(f->Kept) + " to " + name(f->Path));
        else if (f->Kept.empty() && f->Is != SavedFileIs::Missing && !ToldByFilesBeside(s))
            each.push_back("delete " + name(f->Path));
        else
            return false;
    }
    steps = Listed(each);
    return !each.empty();
}

// The copies that make the files of `s` those that save wrote.
bool ToFilesWritten(const InterruptedSave& s, const SaveFileNames& name, std::string& steps) {
    std::vector<std::string> each;
    for (const SavedFile* f : OwnerFirst(s)) {
        if (f->Is == SavedFileIs::New) continue;
        if (f->Written.empty()) return false;
        each.push_back("copy " + name(f->Written) + " to " + name(f->Path));
    }
    steps = Listed(each);
    return !each.empty();
}

// A set left as a mix of two saves: saving keeps it, and how to make it one
// set of either save instead.
std::string MixText(const InterruptedSave& s, const SaveFileNames& name) {
    const bool own = s.Own;
    // Another project whose file is not there cannot be saved or opened now.
    const bool gone = !own && s.OwnerGone;
    // Where the files were told apart: the copies that make them one set.
    const bool known = s.JournalIs == Record::Read || s.JournalIs == Record::Unwritable || ToldByFilesBeside(s);
    // A mix has files that are versions of that save, not all of one: not where none is one any more
    // (another save since), nor where each is the version from before it.
    const auto isBefore = [](const SavedFile& f) {
        return f.Is == SavedFileIs::Old || (f.Is == SavedFileIs::Missing && f.Kept.empty());
    };
    const auto isWritten = [](const SavedFile& f) { return f.Is == SavedFileIs::New; };
    // (Without its journal, a file not told is no sign of a mix: one of each must be told.)
    const bool mix = ToldByFilesBeside(s)
                         ? std::any_of(s.Files.begin(), s.Files.end(), isBefore) &&
                               std::any_of(s.Files.begin(), s.Files.end(), isWritten)
                         : std::any_of(s.Files.begin(), s.Files.end(),
                                       [&](const SavedFile& f) { return isBefore(f) || isWritten(f); }) &&
                               !std::all_of(s.Files.begin(), s.Files.end(), isBefore) &&
                               !std::all_of(s.Files.begin(), s.Files.end(), isWritten);
    std::string text = gone ? "Its project file " + name(s.Owner) + " is not there."
                            : std::string("Saving ") + (own ? "the" : "that") + " project now keeps " +
                                  (!known ? "its files as they are, which may be of two saves."
                                   : mix  ? "this mix."
                                          : "its files as they are.");
    if (s.JournalIs == Record::Unwritable || s.JournalIs == Record::Unreadable)
        text += " To have its files put back, make " + name(s.Journal) +
                (s.JournalIs == Record::Unwritable ? " writable" : " readable and writable") +
                " for you, or copy the folder to a place where you may write and open the project there.";
    if (s.JournalIs == Record::Later)
        text += std::string(" To have its files put back, open ") +
                (gone ? "that project, once its file is there again," : "the project") +
                " with the version of the program that saved it.";
    // (No copy over a file written after that save: it would undo that.)
    if (std::any_of(s.Files.begin(), s.Files.end(), [](const SavedFile& f) { return f.WrittenSince; })) return text;
    std::string before, written;
    const bool toBefore = known && ToFilesBefore(s, name, s.Result == Outcome::NotAllPutBack, before);
    const bool toWritten = known && s.Result == Outcome::Untouched && ToFilesWritten(s, name, written);
    if (!toBefore && !toWritten) return text;
    const bool ownerThere = std::any_of(s.Files.begin(), s.Files.end(),
                                        [](const SavedFile& f) { return f.IsOwner && f.Is != SavedFileIs::Missing; });
    text +=
        " For one consistent set, " + std::string(ownerThere || !own ? "close the project without saving, then " : "") +
        (toBefore && toWritten
             ? "either " + before + " (the files from before that save), or " + written + " (the files that save wrote)"
         : toBefore ? before + " (the files from before that save)"
                    : written + " (the files that save wrote)") +
        ", and open it again.";
    return text;
}

// The versions of the files of an interrupted save that lie beside them,
// not in place, which the next save of its project removes, and (`repeats`)
// that until then the message comes back; where that save cannot clear the
// interrupted one (its journal cannot be written, its project file is
// gone), what must come first.  What a save whose journal is gone left is
// removed by the next save of the project opened, whichever project it was
// of.
std::string UntilSavedText(const InterruptedSave& s, const SaveFileNames& name, bool repeats) {
    const bool own = s.Own || s.JournalIs == Record::Gone;
    std::vector<std::string> beside;
    for (const SavedFile* f : OwnerFirst(s)) {
        if (!f->Written.empty()) beside.push_back(name(f->Written));
        if (!f->Temp.empty()) beside.push_back(name(f->Temp));
        const bool keptThere = !f->Kept.empty() && f->KeptIs != SavedFileIs::Missing;
        if (keptThere && (f->Is != SavedFileIs::Old || !f->Why.empty())) beside.push_back(name(f->Kept));
    }
    const std::string project = own ? "this project" : "the project " + name(s.Owner);
    // (A save clears only a record it can read and remove; what is not a file it never removes.)
    const std::string until = s.JournalIs == Record::Unwritable ? name(s.Journal) + " can be written"
                              : s.JournalIs == Record::Unreadable ? name(s.Journal) + " can be read"
                              : s.JournalIs == Record::NotAFile   ? name(s.Journal) + " is removed"
                              : !own && s.OwnerGone               ? project + " is there again and saved"
                                                                  : std::string();
    std::vector<std::string> said;
    if (!beside.empty())
        said.push_back(std::string(beside.size() == 1 ? "The file " : "The files ") + Listed(beside) +
                       (beside.size() == 1 ? " is" : " are") +
                       (until.empty() ? " removed when " + project + " is next saved" : " kept until " + until) +
                       ". To keep " + (beside.size() == 1 ? "it" : "any of them") + ", copy it to another folder" +
                       (until.empty() ? " before you save." : "."));
    if (repeats)
        said.push_back("Until " + (until.empty() ? project + " is next saved" : until) + ", each open " +
                       (own ? "of it" : "in this folder") + " shows this message again.");
    std::string text;
    for (const std::string& part : said) text += (text.empty() ? "\r\n\r\n" : " ") + part;
    return text;
}

// An undone save of another project whose project file, as that save wrote
// it, is the file being opened: it names the chart files the undo has just
// put back.
std::string UndoneUnderTheOpenedFileText(const InterruptedSave& s, const std::string& opened) {
    const SaveFileNames name(s.Owner);
    std::vector<std::string> putBack, removed;
    bool chartsChanged = false;
    for (const SavedFile* f : OwnerFirst(s)) {
        if (!f->Changed) continue;
        (f->Kept.empty() ? removed : putBack).push_back(name(f->Path));
        chartsChanged = chartsChanged || !f->IsOwner;
    }
    std::string text = "The project file " + opened + " is the one that a save of the project " + s.Owner +
                       " wrote; that save was interrupted before it was complete, and the file was renamed or copied "
                       "since. The save was undone, so the files of " +
                       name(s.Owner) + " are again as they were before it";
    if (!putBack.empty())
        text +=
            ": " + Listed(putBack) +
            (putBack.size() == 1 ? " was put back to its earlier version" : " were put back to their earlier versions");
    if (!removed.empty())
        text += std::string(putBack.empty() ? ": " : ", and ") + Listed(removed) + ", which that save had made, " +
                (removed.size() == 1 ? "was" : "were") + " removed";
    text += ".";
    if (chartsChanged)
        text += " " + name(opened) +
                " names these chart files too, so it opens with them as they are now, not with the charts it was "
                "saved with.";
    return text;
}

// A save put back, or one that had not replaced a file (cut short: none had
// been replaced; else none is replaced now, perhaps put back by an open that
// was cut off before it told the user).
std::string PutBackText(const InterruptedSave& s, const std::string& opened, const SaveFileNames& name) {
    const bool own = s.Own;
    if (!own && s.OpenedIsItsNewFile) return UndoneUnderTheOpenedFileText(s, opened);
    std::vector<std::string> replaced;
    for (const SavedFile* f : OwnerFirst(s))
        if (f->Changed) replaced.push_back(name(f->Path));
    if (own) {
        std::string text = "The last save of the project " + s.Owner;
        if (!s.Complete)
            text += " was interrupted before it had replaced any of its files: they are as they were before that save.";
        else if (replaced.empty())
            text += " was interrupted before it was complete; its files are as they were before that save.";
        else
            text += " was interrupted before it was complete. Its files were put back as they were before that save: " +
                    Listed(replaced) + ".";
        return text + EnterAgainText(own);
    }
    // (A save cut short of a project whose file is not there is cleared by any open in its folder.)
    const std::string which =
        "An interrupted save of the project " + s.Owner +
        (!s.Complete && s.OwnerGone ? ", whose project file is not there," : " in the same folder");
    if (!s.Complete)
        return which + " had not replaced any of its files; what it left beside them was removed." +
               EnterAgainText(own);
    if (replaced.empty())
        return which + " had left its files as they were before it; what it left beside them was removed." +
               EnterAgainText(own);
    return which + " was undone: " + Listed(replaced) + (replaced.size() == 1 ? " was" : " were") +
           " put back as before that save." + EnterAgainText(own);
}

// A save that may be another copy's under way: nothing of it was touched;
// the files as they are, and how to have it put right if it was interrupted.
std::string MayBeUnderWayText(const InterruptedSave& s, const SaveFileNames& name) {
    const bool own = s.Own;
    std::string told = "A save of " + std::string(own ? "the" : "another") + " project, " + s.Owner +
                       ", may be under way in another copy of the program: its record of that save, " +
                       name(s.Journal) + ", is there, and " + s.JournalWhy +
                       ". So it was left as it is; nothing of that save was changed or removed.\r\n\r\n" +
                       (own ? "The project is opened from the files in " + name.Folder() + " as they are now:"
                            : "Its files in " + name.Folder() + " are now:");
    for (const SavedFile* f : OwnerFirst(s)) told += "\r\n" + FileLine(*f, name, s.Complete);
    told += std::string("\r\n\r\nIf that copy is still saving, they are changing: open the project again when it is "
                        "done. Until then ") +
            (own ? "this project" : "that project") +
            " is not saved here, so that its files never become a mix of two saves. If that save was interrupted, " +
            (s.WrittenOn.empty() ? std::string() : "open the project on " + s.WrittenOn + ", or ") +
            "copy the folder to a disk of this computer and open the project there" +
            (s.WrittenOn.empty() ? ", which puts that save right." : ": either puts that save right.");
    return told;
}

// A save whose files were left as they are: why, the files, and what the user can do.
std::string LeftAsItIsText(const InterruptedSave& s, const SaveFileNames& name) {
    const bool own = s.Own;
    const bool read = s.JournalIs == Record::Read || s.JournalIs == Record::Unwritable || ToldByFilesBeside(s);
    const bool allWritten = !s.Files.empty() && std::all_of(s.Files.begin(), s.Files.end(), [](const SavedFile& f) {
        return f.Is == SavedFileIs::New;
    });
    if (allWritten) {
        std::vector<std::string> files;
        for (const SavedFile* f : OwnerFirst(s)) files.push_back(name(f->Path));
        return "The files of the project " + s.Owner + " are all the versions that its last save wrote (" +
               Listed(files) +
               "), although that save was interrupted before it was complete; they were left as they "
               "are, because " +
               WhyNotPutBack(s, name) + ". Nothing was changed or removed." + UntilSavedText(s, name, true);
    }
    // Without its journal, the files beside them tell which version each is.
    const std::string shown = ToldByFilesBeside(s) ? ", as the files that save left beside them show:" : ":";
    std::string told = "The last save of the project " + s.Owner +
                       " was interrupted before it was complete. Its files could not be put back as they were "
                       "before that save, because " +
                       WhyNotPutBack(s, name) + ". Nothing was changed or removed.\r\n\r\n" +
                       (own ? "The project is opened from the files in " + name.Folder() + " as they are now" + shown
                            : "Its files in " + name.Folder() + " are now" + shown);
    for (const SavedFile* f : OwnerFirst(s)) told += "\r\n" + FileLine(*f, name, read);
    return told + "\r\n\r\n" + MixText(s, name) + UntilSavedText(s, name, true);
}

std::string NotAllPutBackText(const InterruptedSave& s, const SaveFileNames& name) {
    std::string told = "The last save of the project " + s.Owner +
                       " was interrupted before it was complete, and not all of its files could be put back as they "
                       "were before that save; the next open tries again. In " +
                       name.Folder() + ":";
    for (const SavedFile* f : OwnerFirst(s)) {
        if (f->Why.empty()) continue;
        told += "\r\n" + name(f->Path) + ": " +
                (f->Kept.empty() ? "the version that save wrote, which could not be removed (" + f->Why + ")."
                                 : "still the version that save wrote (" + f->Why + ").");
    }
    return told + "\r\n\r\n" + MixText(s, name) + UntilSavedText(s, name, false);
}

// A save whose journal is gone and which, as the files it left beside them
// show, had replaced none of its files: they are left as they are.
std::string NoneReplacedText(const InterruptedSave& s, const SaveFileNames& name) {
    const bool own = s.Own;
    std::string record = WhyNotPutBack(s, name);
    record[0] = 'I';
    return (own ? "The last save of the project " + s.Owner + " was interrupted before it had replaced"
                : "An interrupted save of the project " + s.Owner +
                      (s.OwnerGone ? ", whose project file is not there," : " in the same folder") +
                      " had not replaced") +
           " any of its files, as the files it left beside them show: they are as they were before that save. " +
           record + ". Nothing was changed or removed." + EnterAgainText(own) + UntilSavedText(s, name, true);
}

// A save cut short whose record cannot be removed: no file was replaced.
std::string NotClearedText(const InterruptedSave& s, const SaveFileNames& name) {
    const bool own = s.Own;
    std::vector<std::string> left;
    for (const std::string& f : s.Left) left.push_back(name(f));
    return "The last save of the project " + s.Owner +
           " was interrupted before it had replaced any of its files: they are as they were before that save." +
           EnterAgainText(own) + " Its record of that save, " + name(s.Journal) + ", cannot be opened for writing (" +
           s.JournalWhy + "), so it could not be cleared" +
           (left.empty() ? std::string()
                         : ", nor could " + Listed(left) + ", which that save left beside its files and which " +
                               (left.size() == 1 ? "is" : "are") + " of no use") +
           "; until it can, each open " + (own ? "of the project" : "in this folder") + " says this again.";
}

// A save that had put every file in place before it was interrupted: it stands.
// Where it could not be recorded beside a journal it did not end, saving
// its project again records it (or says why it cannot).
std::string CompletedText(const InterruptedSave& s, const std::string& opened) {
    std::string done = " was interrupted, but it had put all of its files in place: it was completed.";
    if (!s.RecordWhy.empty())
        done += " But " + s.RecordWhy + ": please save the project " + s.Owner +
                " again, or an open may yet put that interrupted save back over the files of this one.";
    if (s.Own) return "The last save of the project " + s.Owner + done;
    if (s.OpenedIsItsNewFile)
        return "The project file " + opened + " is the one that a save of the project " + s.Owner +
               " wrote. That save" + done;
    return "A save of the project " + s.Owner + " in the same folder" + done;
}

// What interrupted saves left beside the project's files, of no use, that
// could not be removed.
std::string LeftBehindText(const InterruptedSave& s, const SaveFileNames& name) {
    std::vector<std::string> left;
    for (const std::string& f : s.Left) left.push_back(name(f));
    return std::string(left.size() == 1 ? "The file " : "The files ") + Listed(left) +
           ", which interrupted saves left beside the files of the project " + s.Owner + ", " +
           (left.size() == 1 ? "is" : "are") + " of no use, but could not be removed (" + s.JournalWhy +
           "): please remove " + (left.size() == 1 ? "it" : "them") +
           ", or ask someone who may (the owner of the folder or of the files). Until then, each open of the project "
           "says this again.";
}

// Not opened while a journal that this user may not open is there: it may be
// another user's save under way.
std::string UnopenedText(const InterruptedSave& s, const std::string& opened, const SaveFileNames& name) {
    return "The project " + opened +
           " was not opened: its files could not be read as those of one save. The record of a save in its folder, " +
           name(s.Journal) + ", is there, and this user may not open it (" + s.JournalWhy +
           "), so whether another copy of the program is saving there now, changing the project's files, cannot be "
           "told. Please open the project again when that copy is done. If none is saving, that save was "
           "interrupted: " +
           (s.JournalOwner.empty() ? std::string("the owner of that record")
                                   : s.JournalOwner + ", who owns that record,") +
           " can put it right by opening its project.";
}

}  // namespace

std::string InterruptedSaveText(const InterruptedSave& s, const std::string& opened) {
    const SaveFileNames name(s.Owner);
    switch (s.Result) {
    case Outcome::PutBack: return PutBackText(s, opened, name);
    case Outcome::Busy:
        if (s.JournalIs == Record::Unreadable && !s.JournalWhy.empty()) return UnopenedText(s, opened, name);
        return "The project " + opened +
               " was not opened: another copy of the program is saving it, or putting right a save of it that was "
               "interrupted, and its files are changing. Please open it again when that copy is done.";
    case Outcome::Untouched:
        if (s.JournalIs == Record::MayBeUnderWay) return MayBeUnderWayText(s, name);
        if (ToldByFilesBeside(s) && std::none_of(s.Files.begin(), s.Files.end(), [](const SavedFile& f) {
                return f.Is == SavedFileIs::New || f.Is == SavedFileIs::Unknown || f.Is == SavedFileIs::Neither;
            }))
            return NoneReplacedText(s, name);
        return s.Complete ? LeftAsItIsText(s, name) : NotClearedText(s, name);
    case Outcome::NotAllPutBack: return NotAllPutBackText(s, name);
    case Outcome::Completed: return CompletedText(s, opened);
    case Outcome::LeftBehind: return LeftBehindText(s, name);
    case Outcome::Unlisted:
        return "The files in " + name.Folder() + " cannot be listed (" + s.JournalWhy +
               "), so whether the last save of the project " + s.Owner +
               " was interrupted, and left its files a mix of two saves, cannot be told; the project is opened from "
               "its files as they are. To have an interrupted save put right, and to save the project there, make "
               "the folder readable for you and open the project again.";
    }
    return {};
}

}  // namespace quendrix
