/*
 * Keeps the state the tab views share and passes on the user's wish to go to another individual.
 */
#include "WABSPanel.h"

#include "WABSCollection.h"

WABSPanel::WABSPanel(QWidget* parent) : QWidget(parent) { }

QColor WABSPanel::BackgroundColour(qint32)
{
    return Qt::white;
}

QColor WABSPanel::TextColour(qint32)
{
    return Qt::black;
}

void WABSPanel::SetCollection(WABSCollection* collection)
{
    m_collection = collection;
    m_requested = 0;
}

void WABSPanel::SetActiveIndividual(qint32 individual)
{
    m_active = (m_collection && individual > m_collection->IndividualCount()) ? 0 : individual;
}

void WABSPanel::Request(qint32 individual)
{
    // Stored before the signal, because its receivers read RequestedIndividual().
    m_requested = individual;
    Q_EMIT OnIndexChange();
}
