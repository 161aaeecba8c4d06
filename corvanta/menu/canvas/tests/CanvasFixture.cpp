/*
 * Prepares what canvas tests share: renderers that work in a temporary folder, a list of the
 * errors reported during a test, and a project folder made from the shipped sample. The drawing
 * helpers make pictures and masks from shapes sized in proportion, so the same calls give the same
 * motif at any size. Composed bitmaps can be turned into plain ARGB images or laid out on one
 * sheet for viewing or comparing.
 */
#include "CanvasFixture.h"

#include "ErrorReport.h"
#include "ImageControl.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "mdlRaredoFolders.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace cv::menu::testing {

void CanvasFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    renderers = std::make_unique<ObjectRenderers>(page, host);
    renderers->workingFolder = dir.path() + QLatin1Char('/');
    // The reporter holds a pointer to this fixture, so TearDown has to remove it before the
    // fixture is destroyed.
    cv::SetErrorReporter([this](const cv::ErrorReport& r) { reports.append({r.procedure, r.number, r.silent}); });
}

void CanvasFixture::TearDown()
{
    cv::SetErrorReporter({});
}

void UseFreshSampleProject()
{
    // Clears the shared project state first. The folder and number must be set before GetFolder is
    // asked for the files folder, and that folder must exist before the copy, since QFile::copy
    // creates none.
    ProjectState = ProjectStateRecord();
    ProjectState.ProjectsFolder = cv::testing::MakeTempDir(QStringLiteral("projects")) + QLatin1Char('/');
    ProjectState.ProjectNumber = 1;
    const QString files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    QDir().mkpath(files);
    QFile::copy(QStringLiteral(CV_SHIPPED_FIRST_RUN "/Sample Project/Files/Folders.knvl"), files + QStringLiteral("Folders.knvl"));
}

void CanvasFixture::AddObject(FrontPageItemType kind, int index, int w, int h)
{
    CanvasControl& c = page.LoadControl(kind, index);
    c.left = 0;
    c.top = 0;
    // 15 twips to the pixel: 100 pixels become 1500.
    c.width = w * 15.0f;
    c.height = h * 15.0f;
    page.LoadBitmaps(kind, index);
}

void CanvasFixture::WritePicture(const QString& name, const QImage& image)
{
    ASSERT_TRUE(image.save(dir.filePath(name), nullptr, 100)) << name.toStdString();
}

QString CanvasFixture::GoldenPath(const QString& name) const
{
    return QStringLiteral(CV_CANVAS_GOLDEN_DIR "/") + name;
}

QImage Picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(40, 120, 200));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 210, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(w * 0.1, h * 0.15, w * 0.5, h * 0.6));
    p.fillRect(QRectF(w * 0.6, h * 0.1, w * 0.3, h * 0.8), QColor(200, 40, 60));
    return img;
}

QImage DiscMask(int w, int h, bool blackDisc)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(blackDisc ? Qt::white : Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(blackDisc ? Qt::black : Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
    return img;
}

// Indexed colours are resolved through their palette first. The alpha then comes from the separate
// plane, and a bitmap without one counts as opaque.
QImage AsArgb(const cv::ImageControl& lead)
{
    const cv::ImageBitmap b = lead.ImageHandle();
    QImage out = (b.isIndexed() ? b.color.convertToFormat(QImage::Format_RGB32) : b.color)
                     .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = b.alpha.isNull() ? 255 : b.alpha.constScanLine(y)[x];
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), a);
        }
    }
    return out;
}

QImage Sheet(const QList<QImage>& composed, int columns, int cell)
{
    // Rounds up, so a part-filled last row still gets its place: 5 images in 4 columns make 2
    // rows.
    const int rows = (int(composed.size()) + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are written directly below.
        QPainter p(&sheet);
        for (int y = 0; y < sheet.height(); y += 8)
            for (int x = 0; x < sheet.width(); x += 8)
                p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(236, 236, 236) : QColor(200, 200, 200));
    }
    for (int i = 0; i < composed.size(); ++i) {
        const QImage& c = composed[i];
        // Centres the image in its cell. One larger than the cell gets a negative offset and runs
        // into its neighbours; the checks below cut it off at the sheet's edge.
        const int ox = (i % columns) * cell + (cell - c.width()) / 2;
        const int oy = (i / columns) * cell + (cell - c.height()) / 2;
        // dst = src + dst x (255 - a) / 255: the colours are weighted already.
        for (int y = 0; y < c.height(); ++y) {
            if (oy + y < 0 || oy + y >= sheet.height())
                continue;
            const auto* s = reinterpret_cast<const QRgb*>(c.constScanLine(y));
            auto* d = reinterpret_cast<QRgb*>(sheet.scanLine(oy + y));
            for (int x = 0; x < c.width(); ++x) {
                if (ox + x < 0 || ox + x >= sheet.width())
                    continue;
                const int a = qAlpha(s[x]);
                // For source 100, alpha 128 and sheet 200 this gives 100 + 200 x 127 / 255 = 199.
                // The limit of 255 keeps a colour brighter than its alpha allows from overflowing.
                auto ch = [a](int sv, int dv) { return std::min(255, sv + dv * (255 - a) / 255); };
                const QRgb dv = d[ox + x];
                d[ox + x] = qRgb(ch(qRed(s[x]), qRed(dv)), ch(qGreen(s[x]), qGreen(dv)), ch(qBlue(s[x]), qBlue(dv)));
            }
        }
    }
    return sheet;
}

} // namespace cv::menu::testing
