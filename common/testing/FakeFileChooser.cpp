/*
 * Serves open and save requests from one queue of paths and several-file requests from a queue of
 * lists, logging what each request showed.
 */
#include "FakeFileChooser.h"

namespace cv {

FakeFileChooser::FakeFileChooser() : m_previous(&CurrentFileChooser())
{
    SetFileChooser(this);
}

FakeFileChooser::~FakeFileChooser()
{
    SetFileChooser(m_previous);
}

QString FakeFileChooser::ChooseOpenFile(QWidget*, const QString& title, const QString& filter)
{
    m_titles.append(title);
    m_filters.append(filter);
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

QString FakeFileChooser::ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter, const QString& defaultName)
{
    // Title and filter are logged by ChooseOpenFile, so default names share an index with titles
    // only while no open request comes between.
    m_defaultNames.append(defaultName);
    return ChooseOpenFile(owner, title, filter);
}

QStringList FakeFileChooser::ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter)
{
    // Tested before anything is logged here: with no list queued, the base class takes over. A
    // queued empty list still counts as queued and is returned.
    if (m_fileLists.isEmpty())
        return FileChooser::ChooseOpenFiles(owner, title, filter);
    m_titles.append(title);
    m_filters.append(filter);
    return m_fileLists.takeFirst();
}

} // namespace cv
