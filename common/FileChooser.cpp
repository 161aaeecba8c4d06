#include "FileChooser.h"

namespace cv {

namespace {

class NoFileChooser final : public FileChooser {
public:
    QString ChooseOpenFile(QWidget*, const QString&, const QString&) override { return QString(); }
};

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
