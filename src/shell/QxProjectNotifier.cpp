/*
 * Stamps each change with the next serial, starting at 1, then emits it.
 */
#include "QxProjectNotifier.h"

namespace quendrix {

void QxProjectNotifier::Announce(ProjectChange change) {
    change.Serial = ++lastSerial_;
    emit changed(change);
}

}  // namespace quendrix
