// The change notice as one Qt signal.  The shell's host hands every notice of
// the engine (and of the dialogs that change the project) to the program-wide
// notifier, Shl.Notifier; each child window connects to `changed` when it is
// created and brings itself up to date with its own writers.  Windows are
// told in the order they subscribed, all before the sender goes on.
#pragma once
#include <QObject>
#include <cstdint>

#include "ProjectChange.h"

namespace quendrix {

class QxProjectNotifier : public QObject {
    Q_OBJECT
public:
    // Numbers `change` and sends it to every subscriber.
    void Announce(ProjectChange change);

signals:
    void changed(const quendrix::ProjectChange& change);

private:
    uint64_t lastSerial_ = 0;
};

}  // namespace quendrix
