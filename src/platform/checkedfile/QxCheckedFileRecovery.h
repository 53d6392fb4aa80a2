// Putting right a save of a set of files that was interrupted (the program
// killed, the machine stopped) between two of its renames, from its journal
// (QxCheckedFileJournal.h): each target that holds the new bytes gets its
// kept old file back (once that is found to hold the old bytes), a target
// that was new is removed.  Where a file is neither (changed since, or cut
// short by a copy) or its old bytes are lost, nothing of that save is
// changed and the caller names the files.  Every step looks at what is on
// disk, so it can be killed and run again; the journal goes only when the
// caller has told the user (ClearInterruptedSaves), so that a kill in
// between tells the user at the next open.
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace quendrix {

// What a file of an interrupted save is, as its bytes tell.
enum class SavedFileIs {
    Missing,  // nothing of that name
    New,      // the file the interrupted save wrote
    Old,      // the file from before that save
    Unknown,  // not known to be either: another file (changed since, cut short, not a regular file), one
              // that cannot be read, or, for a journal of the first format, the new file in a copy of the folder
};

// A save of `Owner`'s set that was interrupted and what putting it right did.
struct InterruptedSave {
    enum class Outcome {
        PutBack,        // every file is as it was before that save
        NotAllPutBack,  // the files with a Why could not be put back, the others were; tried again at the next open
        Untouched,      // not every file could be told apart or brought back: none was changed or removed
        Busy,           // another copy of the program is saving or putting it right still: nothing was looked at
    };
    std::string Owner;
    Outcome Result = Outcome::PutBack;
    // Each file of the save as it was found, before anything was put back
    // (empty for a save that never began to put files in place).
    struct File {
        std::string Path;      // the file the save replaced or made
        bool IsOwner = false;  // the save's project file
        SavedFileIs Is = SavedFileIs::Missing;
        std::string Kept;  // where the file from before that save was kept; "" when there was none
        SavedFileIs KeptIs = SavedFileIs::Missing;  // Old, Missing or Unknown
        std::string Written;  // the save's new file where it is still beside the target, not in place
        std::string Why;      // NotAllPutBack: why this one could not be put back
    };
    std::vector<File> Files;
    // A save of another project whose project file, as the save wrote it, is
    // the file being opened (renamed or copied there since).
    bool OpenedIsItsNewFile = false;
    std::string Journal;  // its record; stays until ClearInterruptedSaves
};

// Puts right what interrupted saves left beside `owner` (the project file):
// every save of a set in its folder that had begun to put files in place is
// undone, whatever project it belonged to (projects in one folder may share
// chart files), where its files can be told apart; a save of `owner` that
// never began to put files in place has its temporary and kept files
// removed.  A save under way in another copy of the program is waited for
// (see CheckedFileSeams::JournalWait); `owner`'s own that is still under way
// then is returned as Busy, another project's is left alone.  Safe to run at
// any time and again after a kill.  Returns the saves that were interrupted:
// those of `owner`, and those of other projects that had begun to put files
// in place.  Their journals stay until ClearInterruptedSaves, so that a kill
// before the user was told finds them again.
std::vector<InterruptedSave> RecoverInterruptedSaves(const std::string& owner);

// Once the user was told: the journals of the saves that were put back go.
// The others stay, and the next open looks at their files again.
void ClearInterruptedSaves(const std::vector<InterruptedSave>& saves);

// Removes what interrupted saves of `owner`'s sets left and no journal
// claims any more: "<file>.qx<T>-<R>.tmp" and ".old" of `owner` and of each
// of `files` (its chart files), beside the file a name leads to, T being
// `owner`'s tag.  Nothing else is touched, whatever it is named.
void RemoveSaveLeftovers(const std::string& owner, const std::vector<std::string>& files);

}  // namespace quendrix
