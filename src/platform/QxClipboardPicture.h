// What a control offers when it goes to the clipboard as a picture (the chart
// controls): Copy puts its picture there, Cut only beeps and Paste does
// nothing.  Any widget may offer it; the clipboard commands find it on the
// focused widget or the nearest widget around it.
#pragma once
#include <QtPlugin>
#include <cstdint>

namespace quendrix {

class QxClipboardPicture {
public:
    virtual ~QxClipboardPicture() = default;
    // Format 1 puts a picture of the control on the clipboard; other formats do nothing.
    virtual bool CopyToClipboard(int32_t format) = 0;
};

}  // namespace quendrix

Q_DECLARE_INTERFACE(quendrix::QxClipboardPicture, "Quendrix.QxClipboardPicture/1")
