#pragma once

#include <QString>

// Status numbers of the image component. Every operation answers 0 on
// success; failures carry numbers from 20000 upward so that callers can tell
// them from the program's own error numbers.
namespace cv {

enum ImageStatus : int {
    ImgSuccess = 0,
    ImgErrNoBitmap = 20000, // the operation needs a bitmap and there is none
    ImgErrNoMemory = 20002, // the bitmap would be too large to hold
    ImgErrInvalidParameter = 20003, // a size, depth, index or code out of range
    ImgErrFileNotFound = 20004,
    ImgErrFileRead = 20005, // the file could not be opened or read
    ImgErrFormatNotSupported = 20006, // a picture format this program cannot read
    ImgErrFileDamaged = 20007, // the file is not a picture, or is damaged
    ImgErrFileWrite = 20008, // the file could not be written
    ImgErrSaveFormat = 20009, // no writer for the format code or depth asked
    ImgErrNotApplicable = 20144, // nothing to act on (an empty region, a size-less crop)
};

// A sentence for the error log.
QString ImageStatusText(int status);

} // namespace cv
