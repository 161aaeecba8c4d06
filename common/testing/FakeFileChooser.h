#pragma once

#include "FileChooser.h"

#include <QStringList>

namespace cv {

// A file chooser for tests: answers the queued paths in order ("" is a
// cancel, and so is an empty queue) and keeps the title and filter of every
// request. Constructing it installs it; destroying it puts the previous one
// back.
class FakeFileChooser final : public FileChooser {
public:
    FakeFileChooser();
    ~FakeFileChooser() override;
    FakeFileChooser(const FakeFileChooser&) = delete;
    FakeFileChooser& operator=(const FakeFileChooser&) = delete;

    void QueueAnswer(const QString& path) { m_answers.append(path); }
    // The answer of the next several-files request (an empty list cancels);
    // while none is queued, that request takes one answer of the queue above.
    void QueueFiles(const QStringList& paths) { m_fileLists.append(paths); }
    QString ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter) override;
    // Answers from the same queue; the default name is kept too.
    QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter, const QString& defaultName) override;
    QStringList ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter) override;

    const QStringList& Titles() const { return m_titles; }
    const QStringList& Filters() const { return m_filters; }
    const QStringList& DefaultNames() const { return m_defaultNames; }

private:
    FileChooser* m_previous;
    QStringList m_answers;
    QList<QStringList> m_fileLists;
    QStringList m_titles;
    QStringList m_filters;
    QStringList m_defaultNames;
};

} // namespace cv
