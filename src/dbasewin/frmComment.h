// "Insert Comment": shows, adds, changes and deletes the comment of the trial
// on which the active database window's cursor stood when it was opened
// (the trial of grid row Dbw.CommentRow).
#pragma once
#include <cstdint>

#include "QxCharFilter.h"
#include "QxModalDialog.h"

class QPushButton;

namespace quendrix {

class frmComment : public QxModalDialog {
    Q_OBJECT
public:
    explicit frmComment(QWidget* parent = nullptr);

    QxMultiLineTextBox* txtComment = nullptr;
    QPushButton* cmdCommentInsert = nullptr;
    QPushButton* cmdCommentDelete = nullptr;
    QPushButton* cmdCommentCancel = nullptr;

    void CommentForm_Load();
    void cmdCommentInsert_Click();
    void cmdCommentDelete_Click();
    void cmdCommentCancel_Click();

    // The comment list: the text box's text becomes the comment of the trial
    // in row `trackNo`, or the comment of index `index` is dropped.
    void AddToCommentList(int32_t trackNo);
    void RemoveFromCommentList(int32_t index);

    // The comment's text as stored: line breaks as CR LF.
    std::string CommentText() const;
};

// The trial the dialog works on: the row below the database grid's two header rows.
int32_t CommentTrackNo();

}  // namespace quendrix
