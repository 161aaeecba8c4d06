#pragma once

#include "FolderPicker.h"

#include <QList>
#include <QStringList>

namespace cv {

// A folder picker for tests: answers the queued folders in order ("" is a
// cancel, and so is an empty queue) and keeps the title of every request.
// Constructing it installs it; destroying it puts the previous one back.
class FakeFolderPicker final : public FolderPicker {
public:
    FakeFolderPicker();
    ~FakeFolderPicker() override;
    FakeFolderPicker(const FakeFolderPicker&) = delete;
    FakeFolderPicker& operator=(const FakeFolderPicker&) = delete;

    void QueueAnswer(const QString& folder) { m_answers.append(folder); }
    QString PickFolder(QWidget* owner, const QString& title) override;

    const QStringList& Titles() const { return m_titles; }
    const QList<QWidget*>& Owners() const { return m_owners; }

private:
    FolderPicker* m_previous;
    QStringList m_answers;
    QStringList m_titles;
    QList<QWidget*> m_owners;
};

} // namespace cv
