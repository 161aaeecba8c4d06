#include "SaneScanSources.h"

#include <sane/sane.h>

namespace cv {

ScanSession SaneScanSources::Open()
{
    ScanSession session;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return session;
    session.available = true;
    const SANE_Device** devices = nullptr;
    // Local devices only: the network backends are never asked.
    if (sane_get_devices(&devices, SANE_TRUE) == SANE_STATUS_GOOD && devices) {
        for (const SANE_Device** d = devices; *d; ++d) {
            if ((*d)->name)
                session.sources.append(QString::fromLocal8Bit((*d)->name));
        }
    }
    if (!session.sources.isEmpty())
        session.defaultSource = session.sources.first();
    // Nothing stays open between lookups.
    sane_exit();
    return session;
}

} // namespace cv
