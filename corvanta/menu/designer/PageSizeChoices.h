#pragma once

#include <QList>
#include <QSize>
#include <QString>

// The choices of the "Image Size" dialog: four preset page sizes and
// "Other", their captions for the NTSC and PAL video standards, the option
// that matches a page's size, the reading of a typed side, and the limits a
// size must pass before the page takes it.
namespace cv::menu {

constexpr int kSizeOther = 3;

struct PageSizeOption {
    int index = 0; // the option's index (3 is "Other")
    QString caption;
    QSize size; // empty for "Other"
};

// The options top to bottom (indices 0, 1, 2, 4, 3).
QList<PageSizeOption> PageSizeOptions(bool pal);
// The option chosen for a page of this size.
int OptionForPageSize(int width, int height);
// The text a typed side becomes: the number of its digits before any ".".
QString SideText(const QString& typed);

// Asks or tells through the prompt as the limits need; true when the size
// may be set (the dialog then closes).
bool AcceptPageSize(int width, int height);

} // namespace cv::menu
