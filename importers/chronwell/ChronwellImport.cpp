/*
 * Finds the pictures embedded in a Chronwell file's topics and either counts them or writes them
 * into the project. Both passes run through LoopThroughTopics(), which tells them apart by
 * previewPass: a topic's data is inflated and searched for image elements, whose hexadecimal text
 * is then measured or else decoded, inflated again and written with an item record. The preview
 * has to come first, because its pictureCount becomes the total of the import's progress. During a
 * pass the host may handle window events, so stopRequested can change between two pictures and is
 * checked in both loops.
 */
#include "ChronwellImport.h"

#include "FileSystem.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "Prompt.h"
#include "mdlImportsError.h"
#include "mdlKNVL.h"

#include <QFile>

#include <cmath>
#include <zlib.h>

namespace cv::importers::chronwell {

namespace {

const QString kImageStart = QStringLiteral("<image");
const QString kImageEnd = QStringLiteral("\" />");

// "#,#0".
QString Grouped(qint64 n)
{
    // Commas go in from the right, so an insertion never shifts a place still to come: 1234567
    // becomes 1234,567 at i = 4 and 1,234,567 at i = 1. A minus sign would be counted as a digit,
    // so n must not be negative.
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

QString ExtensionOf(const QString& kind)
{
    if (kind == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (kind == QLatin1String("bitmap"))
        return QStringLiteral("bmp");
    if (kind == QLatin1String("metafile"))
        return QStringLiteral("wmf");
    // The empty result is what makes FindPictures() leave out an element of an unknown kind.
    return {};
}

// The value after key + a double quote inside [from, to), cut at the next
// double quote.
QString ValueIn(const QString& text, const QString& key, qsizetype from, qsizetype to, qsizetype maxLength)
{
    const qsizetype at = text.indexOf(key + QLatin1Char('"'), from);
    // A key found at or beyond the limit belongs to a later element and must not be taken for this
    // one's.
    if (at < 0 || at >= to)
        return {};
    // For type="jpeg" the value starts six characters after the key's first letter; up to
    // maxLength characters are copied and the next quote cuts them to "jpeg".
    const qsizetype begin = at + key.size() + 1;
    QString value = text.mid(begin, maxLength);
    const qsizetype quote = value.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        value.truncate(quote);
    return value.trimmed();
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> Inflate(const QByteArray& compressed, qint64 cap)
{
    // Zeroed because zlib takes null allocator fields as a request for its own. Once inflateInit()
    // has succeeded, every way out has to pass inflateEnd() or the decoder's memory leaks.
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    QByteArray out;
    char chunk[64 * 1024];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    z.avail_in = static_cast<uInt>(compressed.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        // This also catches Z_BUF_ERROR, zlib's answer when it can get no further, so empty or
        // cut-off input ends here instead of looping.
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&z);
            return std::nullopt;
        }
        const qsizetype got = static_cast<qsizetype>(sizeof chunk - z.avail_out);
        // Checked before the append, so out never grows past cap. With a cap of 100000, a first
        // full chunk of 65536 bytes fits and a second, making 131072, is refused.
        if (out.size() + got > cap) {
            inflateEnd(&z);
            return std::nullopt;
        }
        out.append(chunk, got);
        // Input used up without the stream's end: it is cut short.
        if (result == Z_OK && z.avail_in == 0 && got == 0) {
            inflateEnd(&z);
            return std::nullopt;
        }
    }
    inflateEnd(&z);
    return out;
}

QString Decompress(const QByteArray& data)
{
    const std::optional<QByteArray> text = Inflate(data, kTopicCap);
    // Latin-1 turns each byte into one character and cannot fail, so the plain ASCII markup and
    // hex digits come through whatever else the text holds.
    return text ? QString::fromLatin1(*text) : QString();
}

QList<PictureElement> FindPictures(const QString& topicText)
{
    QList<PictureElement> found;
    QString text = topicText;
    qsizetype start = text.indexOf(kImageStart);
    while (start >= 0) {
        const qsizetype end = text.indexOf(kImageEnd, start);
        // Also covers -1, when no closing marker follows.
        if (end <= start)
            break;
        const QString kind = ValueIn(text, QStringLiteral("type="), start, end + 1, 25);
        const QString extension = ExtensionOf(kind);
        // An element of a known kind without data is kept with an empty hex. It counts as a
        // picture but adds nothing to the estimate, which is one way DoPreview() arrives at
        // NotValid.
        if (!extension.isEmpty())
            found.append({kind, extension, ValueIn(text, QStringLiteral("data="), start, end + 1, end - start)});
        // Drops what has been searched, so start and end count from the beginning of the shortened
        // text in the next round.
        text = text.mid(end);
        start = text.indexOf(kImageStart);
    }
    return found;
}

std::optional<QByteArray> HexBytes(const QString& hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes(hex.size() / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "4a" gives 4 * 16 + 10 = 74. Empty text never gets here and yields an empty array, not
        // none; it is Inflate() that then refuses it.
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    return bytes;
}

bool WriteHexPicture(const QString& hex, const QString& path)
{
    const std::optional<QByteArray> packed = HexBytes(hex);
    if (!packed)
        return false;
    const std::optional<QByteArray> picture = Inflate(*packed, kPictureCap);
    if (!picture)
        return false;
    // Opened only after decoding and inflating have succeeded, so bad data neither creates a file
    // nor empties an existing one.
    QFile f(cv::fs::ResolvePath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // QFile buffers its writes, so a full disk may show only at the flush; the partial file is
    // removed in either case.
    if (f.write(*picture) != picture->size() || !f.flush()) {
        f.close();
        f.remove();
        return false;
    }
    return true;
}

ChronwellImport::ChronwellImport(ChronwellHost& host) : m_host(host) { }

QString ChronwellImport::PictureName(const QString& title, const QString& extension, const QString& folderPath)
{
    QString name = mdlKNVL::MakeSafeName(title);
    if (name.isEmpty())
        name = QStringLiteral("Picture");
    name.truncate(150);
    QString suffix;
    // With "Map.jpg" and "Map 1.jpg" in the folder the result is "Map 2", without the extension.
    // The name is not reserved: the file has to be written before the next name is asked for, or
    // both get the same one.
    for (int n = 1; mdlKNVL::FileExists(folderPath + QLatin1Char('/') + name + suffix + QLatin1Char('.') + extension);
         ++n)
        suffix = QLatin1Char(' ') + QString::number(n);
    return name + suffix;
}

ChronwellImport::Verdict ChronwellImport::DoPreview(TopicSource& topics)
{
    m_host.ShowPreviewMessage(QStringLiteral("Generating preview..."));
    previewPass = true;
    LoopThroughTopics(topics);
    if (pictureCount == 0)
        return Verdict::NoPictures;
    return estimatedBytes > 0 ? Verdict::Good : Verdict::NotValid;
}

QString ChronwellImport::VerdictText(Verdict v)
{
    switch (v) {
    case Verdict::NoPictures:
        return QStringLiteral("No pictures found to import.  Click the \"Back\" button to try a different file, or "
                              "click \"Cancel\".");
    case Verdict::Good:
        return QStringLiteral("Everything looks good to go!  Click on the \"Finish\" button to actually perform the "
                              "import.  Or, you can always click the \"Back\" button and change import options.");
    case Verdict::NotValid:
        break;
    }
    return QStringLiteral(
        "Files found weren't valid.  Maybe click the \"Back\" button and try some different import options.");
}

bool ChronwellImport::ProcessEverything(TopicSource& topics)
{
    // The preview's count has to be read here, before LoopThroughTopics() sets pictureCount back
    // to zero.
    progressSuffix = QStringLiteral(" / ") + Grouped(pictureCount);
    m_host.ShowFilesImported(QStringLiteral("0"));
    progressTotal = static_cast<float>(pictureCount);
    progressDone = 0;
    m_host.ShowProgressText(QStringLiteral("Preparing..."));
    m_host.ProcessEvents();
    previewPass = false;
    return LoopThroughTopics(topics);
}

bool ChronwellImport::LoopThroughTopics(TopicSource& topics)
{
    passRunning = true;
    pictureCount = 0;
    double estimate = 0;
    bool ok = true;
    try {
        topics.Rewind();
        qint64 count = 0;
        while (!stopRequested) {
            const std::optional<Topic> topic = topics.Next();
            if (!topic)
                break;
            ++count;
            if (previewPass)
                m_host.ShowPreviewMessage(
                    QStringLiteral("Generating preview...searched ") + QString::number(count) + QStringLiteral(" topics."));
            // Lets the window repaint and take a cancel even through a long run of topics without
            // pictures.
            if (count % 20 == 0)
                m_host.ProcessEvents();
            // A topic without its title or its data holds no picture to name.
            if (!topic->title || !topic->data)
                continue;
            for (const PictureElement& p : FindPictures(Decompress(*topic->data))) {
                if (stopRequested)
                    break;
                ++pictureCount;
                if (previewPass) {
                    // Two digits make one packed byte, so 0.75 allows for half as much again after
                    // inflating: 1000 digits are 500 packed bytes and count as 750. Nothing is
                    // decoded for this.
                    estimate += static_cast<double>(p.hex.size()) * 0.75;
                    m_host.ShowPictures(Grouped(pictureCount));
                } else {
                    ImportPicture(*topic->title, p);
                }
            }
        }
    } catch (const std::exception& e) {
        ok = false;
        // An exception ends the whole pass and makes it return false; a pass ended by
        // stopRequested returns true. Execution goes on below, so passRunning is cleared in both
        // cases.
        mdlImportsError::LogError(75, QString::fromUtf8(e.what()), QStringLiteral("LoopThroughTopics"), QString(), false);
    }
    if (previewPass)
        estimatedBytes = static_cast<qint64>(std::llround(estimate));
    passRunning = false;
    return ok;
}

void ChronwellImport::ImportPicture(const QString& title, const PictureElement& picture)
{
    // Made once and then shared by the later pictures, so an import that finds none leaves no
    // empty folder. The exception is caught in LoopThroughTopics() and ends the pass, since no
    // picture could be stored.
    if (targetFolder.isEmpty()) {
        targetFolder = mdlImportsError::CreateNewFolder(projectFolder, kRootParent, QStringLiteral("Chronwell Import"), true);
        if (targetFolder.isEmpty())
            throw std::runtime_error("The folder for the pictures could not be made.");
    }
    const QString folder = FilesFolder(projectFolder) + QLatin1Char('/') + targetFolder;
    const QString name = PictureName(title, picture.extension, folder);
    const QString fileName = name + QLatin1Char('.') + picture.extension;
    m_host.ShowFilesImported(Grouped(pictureCount));
    m_host.ShowProgressText(QStringLiteral("Importing \"") + name + QStringLiteral("\"..."));
    // This handles events before the picture is written, so a cancel arriving here still lets this
    // one finish; the loop stops before the next.
    IncrementProgress();
    if (!WriteHexPicture(picture.hex, folder + QLatin1Char('/') + fileName)) {
        cv::ShowMessage(QStringLiteral("Couldn't write \"") + fileName + QStringLiteral("\" for some reason."),
            cv::PromptIcon::Information);
        // Only this picture is given up: it gets no item record, but has already been counted in
        // the progress, and the pass goes on.
        return;
    }
    const AppendResult r = AppendRecordText(ItemListPath(folder),
        RecordText(QStringLiteral("File"), {{QStringLiteral("filename"), fileName}, {QStringLiteral("title"), name}}));
    if (!r.ok)
        mdlImportsError::LogError(r.errorNumber, r.message, QStringLiteral("LoopThroughTopics"), fileName, false);
}

void ChronwellImport::IncrementProgress()
{
    // Held at the total, so the bar cannot pass 100. The third of 12 pictures shows 25 percent and
    // "3 / 12".
    if (progressDone < progressTotal)
        progressDone += 1;
    if (progressTotal > 0)
        m_host.ShowProgress(progressDone / progressTotal * 100.0f);
    m_host.ShowFilesImported(Grouped(static_cast<qint64>(progressDone)) + progressSuffix);
    m_host.ProcessEvents();
}

} // namespace cv::importers::chronwell
