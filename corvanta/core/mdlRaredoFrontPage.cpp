/*
 * Converts an old front page, the text file FrontPage.dat with its .pic images, into Image.knvl
 * and JPEG files in the same folder. ConvertFrontPageIn decodes the lines and passes them to a
 * PageConversion, which turns each old section into new ones and converts the pictures they name
 * on the way. Once the page is written, leftover .pic files are converted too, and then the
 * converted ones are deleted. The conversion object's two name sets carry what was done from the
 * first step to the last.
 */
#include "mdlRaredoFrontPage.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "ProjectState.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <cmath>
#include <optional>

namespace mdlRaredo {

namespace {

using mdlFileFormat::BeginObject;
using mdlFileFormat::EndObject;
using mdlFileFormat::FieldLine;

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kJpegQuality = 2; // the thumbnails' setting
constexpr int kConversionError = 3;

enum class Kind { None, Form, Background, Picture, Text, Button };

// The names are in upper case because Handle compares them with an upper-cased line.
struct Marker {
    Kind kind;
    const char* name;
};

// Tested in this order: the first that the line contains decides.
constexpr Marker kBeginMarkers[] = {{Kind::Form, "BEGIN FORM"}, {Kind::Background, "BEGIN BACKGROUND"},
    {Kind::Picture, "BEGIN PICTURE"}, {Kind::Text, "BEGIN TEXT"}, {Kind::Button, "BEGIN BUTTON"}};
constexpr Marker kEndMarkers[] = {{Kind::Form, "END FORM"}, {Kind::Background, "END BACKGROUND"},
    {Kind::Picture, "END PICTURE"}, {Kind::Text, "END TEXT"}, {Kind::Button, "END BUTTON"}};

// The names must match those that End and EndButton write out themselves, since Run closes cut-off
// sections with the names from here.
QString SectionName(Kind kind)
{
    switch (kind) {
    case Kind::Form:
        return QStringLiteral("Form");
    case Kind::Background:
        return QStringLiteral("Background");
    case Kind::Picture:
        return QStringLiteral("Picture");
    case Kind::Text:
        return QStringLiteral("Text Object");
    case Kind::Button:
        return QStringLiteral("Button");
    case Kind::None:
        break;
    }
    return {};
}

// The old object number behind the marker, cut to its whole part. Text that
// is no number counts as no number.
std::optional<qint64> OldNumber(const QString& behind)
{
    if (behind.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = behind.toDouble(&ok);
    // The limit keeps the value well inside qint64 for the cast below; NaN and infinity have no
    // whole part to take.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15)
        return std::nullopt;
    // Rounds downwards: "3.7" gives 3 and "-2.5" gives -3.
    return static_cast<qint64>(std::floor(v));
}

// Reads the old page line by line while building the new text. Begin writes a section's head and
// number at once; the key lines that follow only collect in m_values, and End writes them in the
// new format's order, whatever order they came in. The counters and name sets are not reset by
// Run, so each page needs an object of its own.
class PageConversion {
public:
    explicit PageConversion(const QString& folder) : m_folder(folder) { }

    // A section cut off by the end of the input gets only its closing line, without its collected
    // values. One cut off by another known BEGIN goes through End and keeps them.
    QString Run(const QStringList& lines)
    {
        mdlFileFormat::ResetDepth();
        for (const QString& read : lines)
            Handle(read);
        // A section still open at the end of a cut file is closed, so that
        // the page file stays whole.
        while (!m_open.isEmpty())
            m_out += EndObject(SectionName(m_open.takeLast()));
        return m_out;
    }

    // The .pic files whose JPEG this conversion wrote, by upper-cased name,
    // and the JPEG files it wrote.
    QSet<QString> converted;
    QSet<QString> written;

    // Names are recorded only after success, so a .pic that could not be converted is never in the
    // set that the final deletion works from.
    bool Convert(const QString& source, const QString& target)
    {
        if (!ConvertFrontPagePictures(m_folder, source, target))
            return false;
        converted.insert(source.toUpper());
        written.insert(target.toUpper());
        return true;
    }

private:
    // A line is tested as a BEGIN, then as an END, and only then as "key=value"; lines that fit
    // none of these are ignored. Matching uses a trimmed, upper-cased copy, so letter case and
    // indentation do not matter.
    void Handle(const QString& read)
    {
        const QString line = read.trimmed().toUpper();
        if (line.contains(QLatin1String("BEGIN "))) {
            for (const Marker& m : kBeginMarkers) {
                const QLatin1String marker(m.name);
                const qsizetype at = line.indexOf(marker);
                if (at < 0)
                    continue;
                // Old sections never nest: one still open lost its END, so
                // it ends here with what it holds. Nested, a button inside a
                // button would close at the inner one's end and the rest of
                // the page would be unreadable.
                while (!m_open.isEmpty())
                    End(m_open.last());
                // Cleared only after the open sections have ended, because End still reads their
                // values from here.
                m_values.clear();
                // For "BEGIN PICTURE 3" this leaves "3". Begin receives an empty text when nothing
                // follows the marker.
                const QString behind = line.size() > marker.size() ? line.mid(at + marker.size()).trimmed() : QString();
                Begin(m.kind, behind);
                return;
            }
            m_values.clear();
            return;
        }
        if (line.contains(QLatin1String("END "))) {
            for (const Marker& m : kEndMarkers) {
                if (line.contains(QLatin1String(m.name))) {
                    End(m.kind);
                    return;
                }
            }
            return;
        }
        // A line that starts with "=" has no key and is skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 1) {
            const QString key = line.left(eq).trimmed().toLower();
            // Taken from the untouched line to keep the letter case. The "=" is searched for again
            // because trimming may have shifted its position. Only the first one separates, so "
            // Text=A=b" gives the key "text" and the value "A=b".
            QString value = read.mid(read.indexOf(QLatin1Char('=')) + 1).trimmed();
            value.replace(QLatin1String("~~!"), kCrLf);
            // A key given twice: the last value holds.
            m_values.insert(key, value);
        }
    }

    // Keys are stored in lower case and must be asked for that way. A key the section never had
    // gives an empty string, so its field is still written, but empty.
    QString Value(const char* key) const { return m_values.value(QLatin1String(key)); }
    void Field(const char* name, const QString& value) { m_out += FieldLine(QLatin1String(name), value); }
    void Field(const char* name, qint64 value) { Field(name, QString::number(value)); }
    void FieldFrom(const char* name, const char* key) { Field(name, Value(key)); }

    // Without a usable number the section is still opened and later filled by End, but it gets no
    // zorder, and no picture is converted for it here.
    void Begin(Kind kind, const QString& behind)
    {
        m_open << kind;
        m_out += BeginObject(SectionName(kind));
        const std::optional<qint64> n = OldNumber(behind);
        if (!n)
            return;
        switch (kind) {
        case Kind::Picture:
            // Pictures are renumbered in the order they appear: if the first one is "BEGIN PICTURE
            // 7", picture7.pic becomes picture1.jpg and the zorder is 1. The number is used up
            // even when the conversion fails, so file name and zorder stay in step.
            ++m_picture;
            Convert(QStringLiteral("picture%1.pic").arg(*n), QStringLiteral("picture%1.jpg").arg(m_picture));
            Field("zorder", m_picture);
            break;
        case Kind::Text:
            Field("zorder", *n);
            // Texts keep their old numbers. The highest one is remembered so that EndButton can
            // number a button's caption above the texts read so far.
            m_textHigh = std::max(m_textHigh, *n);
            break;
        case Kind::Button:
            // The field takes the text as it stood, while the whole number is kept to find the
            // button's .pic file in EndButton.
            Field("zorder", behind);
            m_button = *n;
            break;
        default:
            break;
        }
    }

    // Reads the values of the section being ended. EndButton calls it three times, which gives the
    // button, its caption and its picture the same rectangle.
    void Position()
    {
        m_out += BeginObject(QStringLiteral("Position"));
        FieldFrom("left", "left");
        FieldFrom("top", "top");
        FieldFrom("width", "width");
        FieldFrom("height", "height");
        m_out += EndObject(QStringLiteral("Position"));
    }

    // Shared by plain texts and button captions. Some old keys change their name here: "font name"
    // becomes "font" and "justify" becomes "align".
    void TextSection()
    {
        m_out += BeginObject(QStringLiteral("Text"));
        FieldFrom("text", "text");
        FieldFrom("font", "font name");
        FieldFrom("size", "font size");
        FieldFrom("bold", "font bold");
        FieldFrom("italic", "font italic");
        FieldFrom("underline", "font underline");
        FieldFrom("color", "color");
        FieldFrom("align", "justify");
        m_out += EndObject(QStringLiteral("Text"));
    }

    void End(Kind kind)
    {
        // An END without its BEGIN would leave the page file unbalanced.
        if (m_open.isEmpty() || m_open.last() != kind)
            return;
        // Removed before anything is written. Handle's loop over open sections relies on this to
        // come to an end.
        m_open.removeLast();
        switch (kind) {
        case Kind::Form:
            FieldFrom("width", "width");
            FieldFrom("height", "height");
            m_out += EndObject(QStringLiteral("Form"));
            break;
        case Kind::Background: {
            m_out += BeginObject(QStringLiteral("Fill"));
            FieldFrom("fill type", "type");
            FieldFrom("solid color", "solid color");
            FieldFrom("fade from", "fade from");
            FieldFrom("fade to", "fade to");
            // Old style 0 becomes 1000 and 1 becomes 1002; for other values, or none, no fade
            // style field is written.
            const QString style = Value("fade style").trimmed();
            if (style == QLatin1String("0"))
                Field("fade style", QStringLiteral("1000"));
            else if (style == QLatin1String("1"))
                Field("fade style", QStringLiteral("1002"));
            // Only "1" means tiled; a missing key gives False.
            Field("image tile",
                Value("tile").trimmed() == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False"));
            m_out += EndObject(QStringLiteral("Fill"));
            Field("fill back area", QStringLiteral("False"));
            Field("fill back area color", QStringLiteral("3289392"));
            m_out += EndObject(QStringLiteral("Background"));
            break;
        }
        case Kind::Picture:
            Position();
            m_out += BeginObject(QStringLiteral("Border"));
            FieldFrom("border", "border");
            FieldFrom("color", "border color");
            FieldFrom("size", "border size");
            m_out += EndObject(QStringLiteral("Border"));
            m_out += EndObject(QStringLiteral("Picture"));
            break;
        case Kind::Text:
            Position();
            TextSection();
            Field("part of button", QStringLiteral("False"));
            m_out += EndObject(QStringLiteral("Text Object"));
            break;
        case Kind::Button:
            EndButton();
            break;
        case Kind::None:
            break;
        }
    }

    // Splits one old button into three sections: the button, a text for its caption and a picture
    // for its face. The button refers to the other two by number, so both counters are raised
    // before anything uses them. With m_textHigh at 4 and m_picture at 2, the button names text 5
    // and picture 3, the new sections carry those as their zorder, and the image becomes
    // picture3.jpg.
    void EndButton()
    {
        Position();
        ++m_textHigh;
        ++m_picture;
        Field("picture", m_picture);
        Field("text", m_textHigh);
        Field("text center x", QStringLiteral("50"));
        Field("text center y", QStringLiteral("50"));
        Field("shape", QStringLiteral("-1"));
        Field("style", QStringLiteral("0"));
        m_out += MapOldButtonFunction(Value("function"));
        // The button is closed before its caption and picture begin, so the three stand side by
        // side instead of nested.
        m_out += EndObject(QStringLiteral("Button"));

        m_out += BeginObject(QStringLiteral("Text Object"));
        Field("zorder", m_textHigh);
        Position();
        TextSection();
        Field("part of button", QStringLiteral("True"));
        m_out += EndObject(QStringLiteral("Text Object"));

        m_out += BeginObject(QStringLiteral("Picture"));
        Field("zorder", m_picture);
        Position();
        m_out += BeginObject(QStringLiteral("Border"));
        Field("border", QStringLiteral("False"));
        Field("color", QStringLiteral("0"));
        Field("size", QStringLiteral("2"));
        m_out += EndObject(QStringLiteral("Border"));
        Field("part of button", QStringLiteral("True"));
        m_out += EndObject(QStringLiteral("Picture"));

        // The button's old picture goes only once its JPEG is written.
        const QString source = QStringLiteral("button%1.pic").arg(m_button);
        if (Convert(source, QStringLiteral("picture%1.jpg").arg(m_picture)))
            mdlKNVL::DeleteSingleFile(m_folder + source, true);
    }

    QString m_folder;
    QString m_out;
    QHash<QString, QString> m_values;
    QList<Kind> m_open;
    qint64 m_picture = 0;
    qint64 m_textHigh = 0;
    qint64 m_button = 0;
};

void LogPageError(int number, const QString& description)
{
    LogError(number, description, QStringLiteral("ConvertFrontPage"), QString(), false);
}

} // namespace

// Returns three field lines in every case, with empty values where nothing fits. "Pictures" gives
// function 2 and "FILES04400000"; "Pictures=Trips\Rome" gives function 3 and "FILES04400000\ROME",
// upper-cased like the whole value. "Exit" gives function 8 without info.
QString MapOldButtonFunction(const QString& oldFunction)
{
    const bool singleItem = oldFunction.contains(QLatin1Char('='));
    const QString value = oldFunction.trimmed().toUpper();
    static const struct {
        const char* word;
        const char* folder;
    } kTargets[] = {{"PICTURES", "FILES04400000"}, {"HISTORIES", "FILES01100000"}, {"AUDIO/VIDEO", "FILES02200000"},
        {"OTHER", "FILES03300000"}};
    QString function;
    QString info;
    for (const auto& t : kTargets) {
        if (!value.startsWith(QLatin1String(t.word)))
            continue;
        if (singleItem) {
            // Cuts at the first backslash, so further ones stay part of the item's name.
            const qsizetype slash = value.indexOf(QLatin1Char('\\'));
            const QString rest = slash < 0 ? value : value.mid(slash + 1).trimmed();
            function = QStringLiteral("3");
            info = QLatin1String(t.folder) + QLatin1Char('\\') + rest;
        } else {
            function = QStringLiteral("2");
            info = QLatin1String(t.folder);
        }
        break;
    }
    if (function.isEmpty() && value.startsWith(QLatin1String("EXIT")))
        function = QStringLiteral("8");
    return FieldLine(QStringLiteral("function"), function) + FieldLine(QStringLiteral("function info"), info)
        + FieldLine(QStringLiteral("function info caption"), QString());
}

// The names are appended directly, so the folder must end with a separator. A missing source gives
// false without a log entry, while later failures are logged with the source's name. The source is
// left in place; deleting it is up to the callers.
bool ConvertFrontPagePictures(const QString& frontPageFolder, const QString& sourceName, const QString& targetName)
{
    const QString source = frontPageFolder + sourceName;
    if (!cv::fs::IsFile(source))
        return false;
    auto fail = [&](const QString& text) {
        LogError(kConversionError, text + QStringLiteral(" (") + sourceName + QStringLiteral(")"),
            QStringLiteral("ConvertFrontPagePictures"), QString(), false);
        return false;
    };
    QByteArray bytes;
    if (!cv::fs::ReadWholeFile(source, bytes).ok)
        return fail(QStringLiteral("Error setting Work picture"));
    // A work image of our own: the content decides the format, whatever
    // the extension says.
    cv::ImageControl work;
    if (work.LoadImageData(bytes, 24) != cv::ImgSuccess)
        return fail(QStringLiteral("Error setting Work picture"));
    QByteArray jpeg;
    // The JPEG is built in memory first, so a picture that cannot be read or encoded leaves an
    // existing target untouched.
    if (work.EncodeImage(jpeg, cv::ImgFormatJpeg, 24, kJpegQuality) != cv::ImgSuccess)
        return fail(QStringLiteral("Error converting from pic to jpg"));
    const QString target = cv::fs::ResolvePath(frontPageFolder + targetName);
    if (target.isEmpty() || !cv::ReplaceFileContents(target, jpeg).ok)
        return fail(QStringLiteral("Error converting from pic to jpg"));
    return true;
}

void ConvertFrontPage()
{
    ConvertFrontPageIn(GetFolder(FrontPageFolderKind, CurrentProject));
}

// The order matters: the page is converted and written first, then the unclaimed pictures, and
// only then are sources removed. Without a FrontPage.dat nothing happens and nothing is logged.
// That file itself is not removed here.
void ConvertFrontPageIn(const QString& folder)
{
    const QString pagePath = folder + QStringLiteral("FrontPage.dat");
    if (!cv::fs::IsFile(pagePath))
        return;
    QByteArray bytes;
    const cv::fs::Result read = cv::fs::ReadWholeFile(pagePath, bytes);
    if (!read.ok) {
        LogPageError(read.errorNumber, read.message + QStringLiteral(": ") + pagePath);
        return;
    }
    // Splitting at LF and then dropping one CR from the end accepts both CR LF and plain LF files.
    QStringList lines = cv::TextCodec::DecodeStored(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }

    PageConversion page(folder);
    const QString text = page.Run(lines);
    const QString target = cv::fs::ResolvePath(folder + QStringLiteral("Image.knvl"));
    // A target that cannot be resolved is given a failed WriteResult of its own, so the check
    // below handles both kinds of failure.
    const cv::WriteResult written = target.isEmpty()
        ? cv::WriteResult {false, cv::ErrPathNotFound, QStringLiteral("Path not found")}
        : cv::ReplaceFileContents(target, cv::TextCodec::EncodeStored(text));
    if (!written.ok) {
        // Without the page the old pictures are still needed.
        LogPageError(
            written.errorNumber, written.message + QStringLiteral(": ") + folder + QStringLiteral("Image.knvl"));
        return;
    }

    // The .pic files that no object took: every one but a button's becomes a
    // JPEG of its own name, unless this conversion wrote that JPEG already.
    const cv::fs::Listing left = cv::fs::List(folder, QStringLiteral("*.pic"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : left.entries) {
        if (page.converted.contains(e.name.toUpper()) || e.name.contains(QLatin1String("button"), Qt::CaseInsensitive))
            continue;
        const QString jpeg = mdlKNVL::StripExtension(e.name) + QStringLiteral(".jpg");
        // Old and new numbers can clash: if picture7.pic became picture2.jpg, an unclaimed
        // picture2.pic would overwrite it. It is skipped instead and, not being in the converted
        // set, also survives the deletion below.
        if (page.written.contains(jpeg.toUpper()))
            continue;
        // The result needs no check, since Convert adds the name to the set on success and the
        // next loop goes by that set.
        page.Convert(e.name, jpeg);
    }
    // A .pic goes only once its JPEG is written; one that failed stays.
    const cv::fs::Listing pics = cv::fs::List(folder, QStringLiteral("*.pic"), cv::fs::ListFlag::Files);
    // Covers pictures converted for a section as well as those from the loop above.
    for (const cv::fs::Entry& e : pics.entries) {
        if (page.converted.contains(e.name.toUpper()))
            mdlKNVL::DeleteSingleFile(folder + e.name, true);
    }
}

} // namespace mdlRaredo
