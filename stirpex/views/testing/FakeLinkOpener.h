#pragma once

#include "LinkOpener.h"

#include <QList>
#include <QUrl>

namespace sx {

// For tests: installs itself while it lives and records what was opened.
class FakeLinkOpener final {
public:
    FakeLinkOpener();
    ~FakeLinkOpener();
    FakeLinkOpener(const FakeLinkOpener&) = delete;
    FakeLinkOpener& operator=(const FakeLinkOpener&) = delete;

    const QList<QUrl>& Opened() const { return m_opened; }

private:
    LinkOpenHook m_previous;
    QList<QUrl> m_opened;
};

} // namespace sx
