/*
 * Fills in the slide list's thumbnails in the background, one row per timer tick, so a long list
 * does not hold up the window. A row's tag carries its state: empty means still to do, a positive
 * number names a picture in the cache, and -1 means it failed. Each tick takes the first untagged
 * row, loads or draws its picture, tags it and reports it through rowDone. The timer stops itself
 * when no untagged row is left, so Start must be called again after rows are added or their tags
 * cleared.
 */
#include "SlideThumbnailLoader.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "SlideshowDocument.h"
#include "SlideshowNumbers.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoThumbnails.h"

namespace {

constexpr int kTickMs = 10;
constexpr int kThumbWidth = 90;
constexpr int kThumbHeight = 67;
// Being non-empty, it keeps the row from being picked again; being below 1, it makes Thumbnail
// return null.
const QString kCantFind = QStringLiteral("-1");

// Accepts true in any case and any non-zero whole number, so -1 counts as true. Text that is not a
// number, such as yes, converts to 0 and is false.
bool CountsAsTrue(const QString& value)
{
    const QString v = value.trimmed();
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (v.toInt() != 0);
}

} // namespace

SlideThumbnailLoader::SlideThumbnailLoader(SlideshowDocument& doc)
    : m_doc(doc)
{
}

SlideThumbnailLoader::~SlideThumbnailLoader() = default;

void SlideThumbnailLoader::Start()
{
    if (!m_timer) {
        m_timer = cv::CurrentClock().CreateTimer();
        m_timer->OnTick([this] { tmrLoadThumbs_Timer(); });
    }
    // A running timer is left alone, so repeated calls do not keep putting off the next tick.
    if (!m_timer->Enabled())
        m_timer->Start(kTickMs);
}

void SlideThumbnailLoader::Stop()
{
    if (m_timer)
        m_timer->Stop();
}

bool SlideThumbnailLoader::Running() const
{
    return m_timer && m_timer->Enabled();
}

// Tags count from 1, so tag 3 reads slot 2. Null comes back for an empty, failed, released or
// unknown tag. Use the pointer before the next Store, Release or Clear, which may move or empty
// the picture.
const QImage* SlideThumbnailLoader::Thumbnail(const QString& tag) const
{
    bool ok = false;
    const qint64 n = tag.toLongLong(&ok);
    if (!ok || n < 1 || n > qint64(m_cache.size()) || m_cache[size_t(n - 1)].isNull())
        return nullptr;
    return &m_cache[size_t(n - 1)];
}

void SlideThumbnailLoader::Release(const QString& tag)
{
    bool ok = false;
    const qint64 n = tag.toLongLong(&ok);
    // The slot is emptied but not removed, so the tags of all other rows keep pointing at their
    // own pictures.
    if (ok && n >= 1 && n <= qint64(m_cache.size()))
        m_cache[size_t(n - 1)] = QImage();
}

void SlideThumbnailLoader::Clear()
{
    m_cache.clear();
    // Numbering starts again at 1, so tags given out before a Clear no longer name their pictures.
    m_count = 0;
}

int SlideThumbnailLoader::Store(const QImage& image)
{
    // The count has no 16-bit limit: a long editing session never runs out.
    ++m_count;
    if (qint64(m_cache.size()) < m_count)
        m_cache.resize(size_t(m_count));
    m_cache[size_t(m_count - 1)] = image;
    return int(m_count);
}

bool SlideThumbnailLoader::tmrLoadThumbs_Timer()
{
    SlideshowList& list = m_doc.lstPictures;
    int row = 0;
    // Scanning from the top at every tick means rows may be added, moved or removed between ticks
    // without any position to keep in step.
    for (int r = 1; r <= list.RowCount() && row == 0; ++r) {
        if (list.RowTag(r).isEmpty())
            row = r;
    }
    if (row == 0) {
        Stop();
        return false;
    }
    const QString folderFilename = list.CellText(row, QStringLiteral("folderFilename"));
    if (folderFilename == SlideshowDocument::kTextSlide)
        TextSlideRow(row);
    else
        PictureRow(row, folderFilename);
    // A row that failed is marked so that it is reported once, not at every tick.
    if (list.RowTag(row).isEmpty())
        list.SetRowTag(row, kCantFind);
    if (rowDone)
        rowDone(row);
    return true;
}

void SlideThumbnailLoader::PictureRow(int row, const QString& folderFilename)
{
    SlideshowList& list = m_doc.lstPictures;
    const QString picture = SlideshowDocument::StoredNamePath(folderFilename);
    if (picture.isEmpty()) {
        list.SetRowTag(row, kCantFind);
        return;
    }
    const QString thumb = mdlRaredo::SmallThumbnailPath(picture);
    const bool pictureThere = cv::fs::IsFile(picture);
    // Made only when the small picture is missing and the original exists. A thumbnail already on
    // disk is still shown after its original has gone.
    if (!cv::fs::IsFile(thumb) && pictureThere)
        mdlRaredo::CreateThumbnail(wait, picture, QString(), true, -50, -50);
    if (cv::fs::IsFile(thumb)) {
        const QImage image(thumb);
        if (image.isNull()) {
            cv::ReportError(QStringLiteral("tmrLoadThumbs_Timer"), cv::ErrInvalidProcedureCall,
                QStringLiteral("The thumbnail cannot be read."), thumb);
            list.SetRowTag(row, kCantFind);
        } else {
            list.SetRowTag(row, QString::number(Store(image)));
        }
    } else {
        list.SetRowTag(row, kCantFind);
    }
    if (!pictureThere)
        return; // its title and face labels stay as they are
    // The folder key takes 13 characters and one separator follows, so the file name starts at
    // index 14: FILES00000001 is the key and reunion.jpg what comes after the separator.
    const QString folder = folderFilename.left(13);
    const QString file = folderFilename.mid(14);
    const ParsedRecord record = mdlRaredo::GetFilesObject(folder, file, false);
    // Runs even when the thumbnail failed, as long as the picture exists. A record without a title
    // leaves the cell empty.
    list.SetCellValue(row, QStringLiteral("Title"),
        mdlKNVL::LineBreaksToSpaces(mdlFileFormat::GetField(record, QStringLiteral("title"), QString())));
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        // The cell is changed only if the record holds such an object; otherwise the old labels
        // stay.
        if (record.ObjectNames[i] == QLatin1String("Face Labels"))
            list.SetCellValue(row, QStringLiteral("facelabelstring"), record.ObjectBodies[i]);
    }
}

void SlideThumbnailLoader::TextSlideRow(int row)
{
    SlideshowList& list = m_doc.lstPictures;
    const ParsedRecord data = mdlFileFormat::ParseRecord(list.CellText(row, QStringLiteral("TextSlideData")));
    auto field = [&](const char* name, const char* fallback = "") {
        return mdlFileFormat::GetField(data, QString::fromLatin1(name), QString::fromLatin1(fallback));
    };
    // With no renderer set the image is null and the row takes the same failure path as a drawing
    // that did not work.
    const QImage image = renderTextSlide ? renderTextSlide(data, kThumbWidth, kThumbHeight) : QImage();
    if (image.isNull()) {
        cv::ReportError(QStringLiteral("tmrLoadThumbs_Timer"), cv::ErrInvalidProcedureCall,
            QStringLiteral("The text slide cannot be drawn."), QString::number(row));
        list.SetRowTag(row, kCantFind);
        return;
    }
    // A slide that was drawn passes its look on to the document's defaults, so after several text
    // slides the last one drawn decides them. A failed slide has already returned and changes
    // nothing.
    m_doc.defaultTextSlideBackgroundColor = field("background color").trimmed().toInt();
    m_doc.defaultTextSlideFontColor = field("font color").trimmed().toInt();
    m_doc.defaultTextSlideShadow = CountsAsTrue(field("drop shadow"));
    m_doc.defaultTextSlideLines = CountsAsTrue(field("border lines"));
    m_doc.defaultTextSlideFont = field("font");
    // A missing size, or one that does not convert to 16 bits, becomes -1.
    m_doc.defaultTextSlideFontSize = qint16(slideshow::ToInt16(field("font size", "-1").trimmed()).value_or(-1));
    list.SetRowTag(row, QString::number(Store(image)));
}
