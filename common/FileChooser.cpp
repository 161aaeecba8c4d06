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
