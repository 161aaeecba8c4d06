// What a file is, by its extension alone.
#include "mdlKNVL.h"

namespace mdlKNVL {

FileClass GetFileClass(const QString& fileName)
{
    // The bars make the test exact: JPE is not found inside JPEG, and a name
    // without an extension ("||") is in no list.
    const QString key = QLatin1Char('|') + GetExtension(fileName).toUpper() + QLatin1Char('|');
    static const QString kText = QStringLiteral("|RTF|TXT|");
    static const QString kDocument = QStringLiteral("|DOC|PDF|WPD|");
    static const QString kPicture
        = QStringLiteral("|BMP|DIB|EMF|GIF|PNG|ICO|JPG|JPE|JPEG|TIF|TIFF|CPT|WMF|ANI|CUR|JP2|JPC|J2K|TGA|PCX|RAS|");
    // The older kinds and those this desktop's player and movie reader take
    // as well.
    static const QString kVideo = QStringLiteral("|AVI|MPG|MPEG|WMV|ASF|MOV|MP4|M4V|MKV|WEBM|");
    static const QString kSlideshow = QStringLiteral("|KSLID|CSLID|");
    static const QString kGenealogy = QStringLiteral("|GED|PAF|SUB|XXX|JQ|TMG|FDB|FTW|FTM|WRF|");
    if (key.size() > 2) {
        if (kText.contains(key))
            return FileClass::TextDocument;
        if (kDocument.contains(key))
            return FileClass::Document;
        if (kPicture.contains(key))
            return FileClass::Picture;
        if (kVideo.contains(key))
            return FileClass::Video;
        if (kSlideshow.contains(key))
            return FileClass::Slideshow;
        if (NativeSoundTypes.contains(key))
            return FileClass::NativeSound;
        if (ConvertibleSoundTypes.contains(key))
            return FileClass::OtherSound;
        if (kGenealogy.contains(key))
            return FileClass::GenealogyFile;
    }
    return FileClass::Other;
}

QString GetVideoKind(const QString& fileName)
{
    const QString upper = fileName.toUpper();
    auto has = [&upper](const char* kind) {
        const QString k = QLatin1Char('.') + QLatin1String(kind);
        return upper.contains(k + QLatin1String(".MPG")) || upper.contains(k + QLatin1String(".AVI"));
    };
    // The dot before each kind keeps ".VCD.MPG" from matching inside ".SVCD.MPG".
    if (has("VCD"))
        return QStringLiteral("vcd");
    if (has("SVCD"))
        return QStringLiteral("svcd");
    if (has("DVD"))
        return QStringLiteral("dvd");
    if (has("CUSTOM"))
        return QStringLiteral("custom");
    return QStringLiteral("(unknown)");
}

} // namespace mdlKNVL
