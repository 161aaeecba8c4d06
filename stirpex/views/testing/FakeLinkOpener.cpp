/*
 * Replaces the link hook with one that records each URL and reports success.
 */
#include "FakeLinkOpener.h"

namespace sx {

FakeLinkOpener::FakeLinkOpener()
{
    m_previous = SetLinkOpenHook([this](const QUrl& url) {
        m_opened.append(url);
        return true;
    });
}

FakeLinkOpener::~FakeLinkOpener()
{
    SetLinkOpenHook(std::move(m_previous));
}

} // namespace sx
