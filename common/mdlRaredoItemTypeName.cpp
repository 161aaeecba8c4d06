/*
 * Turns the file class that GetFileClass reads from the extension into a type word; only pictures
 * also need a look at the disk.
 */
#include "mdlRaredoItemTypeName.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

namespace mdlRaredo {

QString ItemTypeName(const QString& itemPath)
{
    using mdlKNVL::FileClass;
    switch (mdlKNVL::GetFileClass(itemPath)) {
    case FileClass::Picture: {
        // The source is named after the picture as the disk spells it.
        const cv::fs::Info info = cv::fs::Stat(itemPath);
        const QString onDisk = info.kind == cv::fs::Kind::File ? mdlKNVL::GetFileNamePart(info.path) : QString();
        const QString folder = mdlKNVL::GetFolderPart(itemPath);
        // The folder's last character is reused as the separator, so the path keeps its own style:
        // "/p/a.jpg" leads to "/p/ImageDesigner/a.jpg.fim".
        const QChar sep = folder.isEmpty() ? QLatin1Char('/') : folder.back();
        if (mdlKNVL::FileExists(folder + QStringLiteral("ImageDesigner") + sep + onDisk + QStringLiteral(".fim")))
            return QStringLiteral("ImageDesigner");
        return QStringLiteral("Picture");
    }
    case FileClass::OtherSound:
    case FileClass::NativeSound:
        return QStringLiteral("Sound");
    case FileClass::Video:
        return QStringLiteral("Video");
    case FileClass::GenealogyFile:
        return QStringLiteral("Genealogy");
    case FileClass::Slideshow:
        return QStringLiteral("Slide");
    case FileClass::TextDocument:
        return QStringLiteral("Document");
    // FileClass::Document lands here too, so a PDF is "Other" and only the text class gives
    // "Document".
    default:
        return QStringLiteral("Other");
    }
}

} // namespace mdlRaredo
