/*
 * Installs itself for its lifetime and answers each request from a queue, recording the offer
 * first. Nested choosers have to be destroyed in reverse order, since each restores the one it
 * replaced.
 */
#include "FakeAppChooser.h"

namespace cv {

FakeAppChooser::FakeAppChooser() : m_previous(&CurrentAppChooser())
{
    SetAppChooser(this);
}

FakeAppChooser::~FakeAppChooser()
{
    SetAppChooser(m_previous);
}

int FakeAppChooser::ChooseApplication(
    const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount)
{
    Offer offer {filePath, {}, recommendedCount};
    for (const DesktopEntry& app : applications)
        offer.ids << app.id;
    m_offers.append(offer);
    const QString choice = m_choices.isEmpty() ? QString() : m_choices.takeFirst();
    return choice.isEmpty() ? -1 : int(offer.ids.indexOf(choice));
}

} // namespace cv
