// What a child window of the main window implements to learn when it becomes
// or stops being the active child.  The main window calls these only when the
// active child really changes: a dialog taking the focus changes nothing.
#pragma once
#include <QtPlugin>

namespace quendrix {

class QxMdiChild {
public:
    virtual ~QxMdiChild() = default;
    virtual void Form_Activate() = 0;
    virtual void Form_Deactivate() = 0;
};

}  // namespace quendrix

Q_DECLARE_INTERFACE(quendrix::QxMdiChild, "Quendrix.QxMdiChild/1")
