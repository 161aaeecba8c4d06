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
    QString ChooseOpenFile(QWidget* owner, const QString& title, const QString& filter) override;
    // Answers from the same queue; the default name is kept too.
    QString ChooseSaveFile(QWidget* owner, const QString& title, const QString& filter, const QString& defaultName) override;

    const QStringList& Titles() const { return m_titles; }
    const QStringList& Filters() const { return m_filters; }
    const QStringList& DefaultNames() const { return m_defaultNames; }

private:
    FileChooser* m_previous;
    QStringList m_answers;
    QStringList m_titles;
    QStringList m_filters;
    QStringList m_defaultNames;
};

} // namespace cv
