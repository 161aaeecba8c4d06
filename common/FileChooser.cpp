/*
 * Holds one process-wide chooser pointer and falls back to a chooser that always cancels, so
 * callers get a usable reference with nothing installed.
 */
#include "FileChooser.h"

namespace cv {

namespace {

class NoFileChooser final : public FileChooser {
public:
    QString ChooseOpenFile(QWidget*, const QString&, const QString&) override { return QString(); }
};

// The pointer is borrowed: nothing here deletes the chooser.
FileChooser*& Installed()
{
    static FileChooser* chooser = nullptr;
    return chooser;
}

} // namespace

QString FileChooser::ChooseSaveFile(QWidget*, const QString&, const QString&, const QString&)
{
    return QString();
}

QStringList FileChooser::ChooseOpenFiles(QWidget* owner, const QString& title, const QString& filter)
{
    const QString one = ChooseOpenFile(owner, title, filter);
    // A cancel becomes an empty list, not a list holding one empty string.
    return one.isEmpty() ? QStringList() : QStringList {one};
}

void SetFileChooser(FileChooser* chooser)
{
    Installed() = chooser;
}

FileChooser& CurrentFileChooser()
{
    static NoFileChooser none;
    if (Installed())
        return *Installed();
    return none;
}

} // namespace cv
