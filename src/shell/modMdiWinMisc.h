// Child-window captions after Save As, and a file name made from a caption.
#pragma once
#include <string>

namespace quendrix {

// The caption of a child window with its project part replaced by
// ProjFileInfo.FileBaseName.  When the caption starts with `oldProjCaption`
// followed by " - ", exactly that prefix is replaced (so project names with
// hyphens stay whole); otherwise the caption is cut at its first " - ".  A
// caption without " - " follows the base name whole.
std::string NewMdiCaption(const std::string& caption, const std::string& oldProjCaption = {});

// ProjCaption := FileBaseName, then every child window's caption (and its
// entry in the caption lists) is renamed with NewMdiCaption.
void UpdateMdiWindowCaptionFileName();

// ProjCaption := newCaption, and every child window's caption follows it.
void RenameProjectCaption(const std::string& newCaption);

// At most 255 characters; each of > < : " / \ | becomes "_".
std::string CreateValidFilename(const std::string& name);

}  // namespace quendrix
