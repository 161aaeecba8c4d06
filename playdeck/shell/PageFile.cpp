/*
 * Reads what the menu page needs from a project folder: the title, the page record, the page
 * picture and the button map. ReadMenuPageFiles drives the rest, checking one file after another
 * and stopping at the first that is absent or will not decode, with the reason in Missing. Buttons
 * and map share one numbering: the gray value ButtonAt returns for a pixel is the index into the
 * Buttons array that ReadPageFile fills. Record text goes through Field and Number, which turn
 * absent or unusable values into defaults or refusals.
 */
#include "PageFile.h"

#include "FileSystem.h"
#include "ImageBitmap.h"
#include "ImageFiles.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <cmath>
#include <optional>

namespace {

std::optional<double> Number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString Field(const ParsedRecord& record, const char* name, const char* defaultValue)
{
    return mdlFileFormat::GetField(record, QLatin1String(name), QLatin1String(defaultValue));
}

// A picture file decoded at 32 bits; a null image, and why in why, when it
// cannot be.
QImage Decode(const QString& path, QString* why = nullptr)
{
    QByteArray bytes;
    const cv::fs::Result read = cv::fs::ReadWholeFile(path, bytes);
    if (!read.ok) {
        // Callers that do not want the reason pass no pointer, so both failure branches test it
        // first.
        if (why)
            *why = read.message;
        return QImage();
    }
    cv::ImageBitmap bitmap;
    const cv::imagefiles::Result decoded = cv::imagefiles::Decode(bytes, path, 32, QSize(), bitmap);
    if (!decoded.ok()) {
        if (why)
            *why = decoded.message;
        return QImage();
    }
    return bitmap.color;
}

// A page picture that is there but will not decode is not missing: the
// message names the file and what is wrong with it.
QString CannotShow(const QString& what, const QString& relativePath, const QString& why)
{
    // The result reads: The Front Page image "FrontPg/FrontPage.jpg" cannot be shown: (reason),
    // then an empty line and the advice.
    return what + QStringLiteral(" \"") + relativePath + QStringLiteral("\" cannot be shown: ") + why
        + QStringLiteral("\r\n\r\nThis copy of the presentation is damaged; copy or publish it again.");
}

} // namespace

PageFileReading ReadPageFile(const QString& text)
{
    PageFileReading page;
    const ParsedRecord record = mdlFileFormat::ParseRecord(text);
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        const QString& name = record.ObjectNames.at(i);
        if (name == QLatin1String("Background")) {
            const ParsedRecord background = mdlFileFormat::ParseRecord(record.ObjectBodies.at(i));
            const std::optional<double> color = Number(Field(background, "fill back area color", "0"));
            page.HasBackground = true;
            // Rounds, then keeps the low 24 bits: 255 stays 255 (pure red) and -1 becomes 16777215
            // (white). Text that is no number gives 0, but HasBackground is set all the same.
            page.FillBackAreaColor = color ? quint32(qint64(std::nearbyint(*color)) & 0xFFFFFF) : 0;
            // Only the exact text "0" switches a flag off; "0.0" or "False" switches it on.
            page.FillBackArea = Field(background, "fill back area", "0") != QLatin1String("0");
            page.RoundCorners = Field(background, "round corners", "0") != QLatin1String("0");
        } else if (name == QLatin1String("Button")) {
            const ParsedRecord button = mdlFileFormat::ParseRecord(record.ObjectBodies.at(i));
            // The text is kept beside the parsed number so that a problem message can quote what
            // the file holds. A record without the field lands at index 0.
            const QString zorder = Field(button, "zorder", "0");
            const std::optional<double> z = Number(zorder);
            const std::optional<double> function = Number(Field(button, "function", "0"));
            const std::optional<double> style = Number(Field(button, "style", "1"));
            // The floor is tested, not the raw value, because the floor is the array index: 255.9
            // is accepted as 255, while -0.5 floors to -1 and is refused.
            if (!z || std::floor(*z) < 0 || std::floor(*z) > 255) {
                page.Problems.append(QStringLiteral("A button's zorder is outside 0 to 255: ") + zorder);
                continue;
            }
            // These limits keep the casts to qint32 and qint16 below in range. They are symmetric,
            // so -32768 is refused as a style although a qint16 could hold it.
            if (!function || !style || std::fabs(*function) > 2147483647.0 || std::fabs(*style) > 32767.0) {
                page.Problems.append(QStringLiteral("A button's function or style is not a number (zorder ")
                    + zorder + QLatin1Char(')'));
                continue;
            }
            // A later button with the same index replaces all five values of the earlier one.
            PageButton& entry = page.Buttons[std::size_t(std::floor(*z))];
            entry.Function = qint32(std::nearbyint(*function));
            entry.FunctionInfo = Field(button, "function info", "");
            entry.FunctionInfoCaption = Field(button, "function info caption", "");
            entry.Style = qint16(std::nearbyint(*style));
            entry.Tooltip = Field(button, "tooltip", "");
            // Set by any accepted button with function 8 and not taken back, even when a later
            // record replaces that button.
            if (entry.Function == 8)
                page.HasExitButton = true;
        }
    }
    return page;
}

bool ButtonMap::Load(const QString& path, QString* why)
{
    // A failure returns before SetImage, so a map loaded earlier stays in place.
    const QImage image = Decode(path, why);
    if (image.isNull())
        return false;
    SetImage(image);
    return true;
}

void ButtonMap::SetImage(const QImage& image)
{
    // One fixed 32-bit layout lets the loop read pixels as QRgb whatever the source was, such as a
    // palette image from a GIF. The red channel is copied as it is; a conversion to gray would
    // weigh the three colors and could change the index.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    m_map = QImage(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        // Each row is fetched through its own scan line, since QImage pads rows to 4 bytes and the
        // map's rows are not simply width bytes apart.
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = m_map.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = uchar(qRed(in[x]));
    }
}

int ButtonMap::ButtonAt(int x, int y) const
{
    // Without this test a click beside the picture would read past the pixel data. An empty map
    // has width and height 0, so it answers 255 for every point.
    if (x < 0 || y < 0 || x >= m_map.width() || y >= m_map.height())
        return 255;
    return m_map.constScanLine(y)[x];
}

MenuPageFiles ReadMenuPageFiles(const QString& projectPath)
{
    MenuPageFiles files;
    // The names are appended directly, so projectPath has to end with a separator.
    const QString project = projectPath + QStringLiteral("project.knvl");
    const QString pageFile = projectPath + QStringLiteral("FrontPg/Image.knvl");
    const QString picture = projectPath + QStringLiteral("FrontPg/FrontPage.jpg");
    const QString map = projectPath + QStringLiteral("FrontPg/ButtonAlpha.gif");
    if (!cv::fs::IsFile(project)) {
        files.Missing = QStringLiteral("Project data not found.");
        return files;
    }
    // Read before the remaining checks, so the title is available even when a page file or picture
    // fails.
    files.Title = Field(mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(project)), "title", "");
    if (!cv::fs::IsFile(pageFile)) {
        files.Missing = QStringLiteral("Front Page data not found.");
        return files;
    }
    // Without either picture the page could not be shown or clicked.
    if (!cv::fs::IsFile(picture)) {
        files.Missing = QStringLiteral("Front Page image not found.");
        return files;
    }
    QString why;
    // On failure the null image is what stays in Picture.
    if ((files.Picture = Decode(picture, &why)).isNull()) {
        files.Missing = CannotShow(QStringLiteral("The Front Page image"), QStringLiteral("FrontPg/FrontPage.jpg"), why);
        return files;
    }
    if (!cv::fs::IsFile(map)) {
        files.Missing = QStringLiteral("Front Page image (button alpha) not found.");
        return files;
    }
    if (!files.Map.Load(map, &why)) {
        files.Missing = CannotShow(
            QStringLiteral("The Front Page image (button alpha)"), QStringLiteral("FrontPg/ButtonAlpha.gif"), why);
        return files;
    }
    // Comes last, so Page keeps its default values whenever Missing is set.
    files.Page = ReadPageFile(mdlFileFormat::LoadFile(pageFile));
    return files;
}
