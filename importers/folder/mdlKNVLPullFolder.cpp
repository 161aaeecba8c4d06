/*
 * Decides from a file's name alone, without opening it, whether it counts as a picture.
 */
#include "mdlKNVLPullFolder.h"

#include "mdlKNVL.h"

namespace mdlKNVL {

bool IsPicture(const QString& fileName)
{
    static const QString kPictures
        = QStringLiteral("|BMP|DIB|EMF|GIF|PNG|ICO|JPG|JPE|JPEG|TIF|TIFF|CPT|WMF|ANI|CUR|JP2|JPC|J2K|TGA|PCX|RAS|");
    if (!fileName.contains(QLatin1Char('.')))
        return false;
    const QString extension = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    // A bar inside the extension could otherwise match across two entries, as "JPG|JPE" would.
    if (extension.isEmpty() || extension.contains(QLatin1Char('|')))
        return false;
    return kPictures.contains(QLatin1Char('|') + extension + QLatin1Char('|'));
}

} // namespace mdlKNVL
