// Procedures of the database windows that work across the windows: the
// comment picture in every window and the active database window.
#pragma once

namespace quendrix {

class mdiDbase;

// The comment picture into (or out of) the trial-number cell of grid row
// Dbw.CommentRow in every open database window; each window's current cell
// ends on (Dbw.CommentRow, Dbw.CommentCol).
void InsertCommentPicture();
void RemoveCommentPicture();
// The main window's active child when it is a database window, else null.
mdiDbase* ActiveDbaseWin();

}  // namespace quendrix
