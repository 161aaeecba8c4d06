/*
 * Turns the status numbers of the picture operations into sentences for the error log, through a
 * single switch without any state.
 */
#include "ImageStatus.h"

namespace cv {

// Takes a plain int rather than the enum, so a number from elsewhere can be passed too.
QString ImageStatusText(int status)
{
    switch (status) {
    case ImgSuccess:
        return QStringLiteral("Success.");
    case ImgErrNoBitmap:
        return QStringLiteral("There is no picture to work on.");
    case ImgErrNoMemory:
        return QStringLiteral("The picture is too large to hold in memory.");
    case ImgErrInvalidParameter:
        return QStringLiteral("A size, depth or other value given to the picture operation is out of range.");
    case ImgErrFileNotFound:
        return QStringLiteral("The picture file was not found.");
    case ImgErrFileRead:
        return QStringLiteral("The picture file could not be read.");
    case ImgErrFormatNotSupported:
        return QStringLiteral("This picture format cannot be read by this program.");
    case ImgErrFileDamaged:
        return QStringLiteral("The file is not a picture or is damaged.");
    case ImgErrFileWrite:
        return QStringLiteral("The picture file could not be written.");
    case ImgErrSaveFormat:
        return QStringLiteral("Pictures cannot be saved in this format or colour depth.");
    case ImgErrNotApplicable:
        return QStringLiteral("There is nothing for the picture operation to act on.");
    // Numbers without a sentence of their own still show up in the log: 20001 gives "Picture error
    // 20001."
    default:
        return QStringLiteral("Picture error %1.").arg(status);
    }
}

} // namespace cv
