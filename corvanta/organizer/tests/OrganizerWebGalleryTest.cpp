#include "OrganizerWindowFixture.h"

#include "FakeFolderPicker.h"
#include "WebGallery.h"
#include "mdlKNVL.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Three bands across: red, green (the middle half) and blue.
QImage Bands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter p(&image);
    p.fillRect(0, 0, width / 4, height, Qt::red);
    p.fillRect(width - width / 4, 0, width / 4, height, Qt::blue);
    return image;
}

QSize SizeOf(const QString& path) { return QImageReader(path).size(); }

bool Near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40
        && std::abs(qBlue(pixel) - colour.blue()) < 40;
}

QString GrabFolder()
{
    QString grabs = qEnvironmentVariable("CV_GRAB_DIR");
    if (grabs.isEmpty())
        grabs = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(grabs);
    return grabs;
}

// Debian's Chromium without a window, on a profile of its own that nothing
// else touches, talking to no network; its standard output.
QByteArray Chromium(const QStringList& arguments, const QString& profile)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty())
        return QByteArray("no chromium on the path");
    QDir(profile).removeRecursively();
    QDir().mkpath(profile);
    QProcess browser;
    browser.setProgram(program);
    browser.setArguments(QStringList {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                             QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                             QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                             QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--window-size=800,600"),
                             QStringLiteral("--force-device-scale-factor=1"), QStringLiteral("--hide-scrollbars")}
        + arguments);
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    browser.start();
    if (!browser.waitForFinished(300000)) {
        browser.kill();
        browser.waitForFinished();
        return QByteArray("chromium did not finish");
    }
    return browser.readAllStandardOutput();
}

// The text of the element with the id in a dumped page, without its tags.
QString ElementText(const QString& dom, const QString& id)
{
    const QRegularExpression re(QStringLiteral("<div id=\"%1\">(.*?)</div>").arg(id),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(dom);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("(no %1)").arg(id);
}

} // namespace

class WebGalleryCommandTest : public OrganizerWindowFixture {
protected:
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        out = cv::testing::MakeTempDir(QStringLiteral("gallery-parent")) + QLatin1Char('/');
        gallery = out + QStringLiteral("Simple/");
    }
    // A folder of two pictures, 1000 x 500 and 300 x 200, titled with "&" and "é".
    frmOrganizer& OpenGallery()
    {
        frmOrganizer& w = Open();
        Store().cmdAddFolder_Click();
        const QString source = cv::testing::MakeTempDir(QStringLiteral("gallery-source")) + QLatin1Char('/');
        EXPECT_TRUE(Bands(1000, 500).save(source + "wide.jpg", "JPEG", 95));
        EXPECT_TRUE(Bands(300, 200).save(source + "small.jpg", "JPEG", 95));
        Store().AddItem(source + "wide.jpg", QStringLiteral("Tom & Jerry"), QString(), false);
        Store().AddItem(source + "small.jpg", QStringLiteral("Café in Zürich"), QString(), false);
        prompt.Reset();
        return w;
    }
    QString Fixture(const char* name) const
    {
        return QStringLiteral(CV_WEB_GALLERY_FIXTURES "/") + QLatin1String(name);
    }
    QStringList Written() const
    {
        QStringList names;
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(out).relativeFilePath(it.next());
        names.sort();
        return names;
    }

    cv::FakeFolderPicker picker;
    QString out;
    QString gallery;
};

TEST_F(WebGalleryCommandTest, TwoPicturesGiveTheDescriptionThePageFittedPicturesAndSquareThumbnails)
{
    frmOrganizer& w = OpenGallery();
    cv::testing::WriteBytes(programs + "viewer.swf", "player");
    picker.QueueAnswer(out);
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::No});
    w.mnuSimpleViewer->trigger();
    EXPECT_EQ(prompt.Texts(), (QStringList {"Is this for the CV web site?", "Is this a \"Your Session\" gallery?"}));
    EXPECT_EQ(picker.Titles(),
        QStringList {"Please select the folder where you would like to add your \"simple\" folder."});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    EXPECT_EQ(Read(gallery + "imageData.xml"), Read(Fixture("imageData.xml")));
    EXPECT_EQ(Read(gallery + "index.php"), Read(Fixture("index.php")));
    // The old Flash player is never copied: the gallery page takes its place.
    EXPECT_FALSE(QFileInfo::exists(gallery + "viewer.swf"));
    EXPECT_TRUE(QFileInfo::exists(gallery + "index.html"));
    EXPECT_EQ(mdlSettings::GetStringSetting(QStringLiteral("SimpleFolder"), QString()), out);

    // 1000 x 500: 380 x 190, its thumbnail the centre of 90 x 45.
    EXPECT_EQ(SizeOf(gallery + "images/wide.jpg"), QSize(380, 190));
    EXPECT_EQ(SizeOf(gallery + "thumbs/wide.jpg"), QSize(45, 45));
    const QImage picture(gallery + "images/wide.jpg");
    EXPECT_TRUE(Near(picture.pixel(20, 95), Qt::red));
    EXPECT_TRUE(Near(picture.pixel(360, 95), Qt::blue));
    const QImage thumb(gallery + "thumbs/wide.jpg");
    for (int x : {3, 22, 41})
        EXPECT_TRUE(Near(thumb.pixel(x, 22), Qt::green)) << x;
    // 300 x 200 keeps its size; its 68 x 45 step is cut to 45 x 45, the
    // red and blue bands (75 of 300) just reaching its sides.
    EXPECT_EQ(SizeOf(gallery + "images/small.jpg"), QSize(300, 200));
    EXPECT_EQ(SizeOf(gallery + "thumbs/small.jpg"), QSize(45, 45));
    const QImage small(gallery + "thumbs/small.jpg");
    EXPECT_TRUE(Near(small.pixel(22, 22), Qt::green));
    EXPECT_EQ(QImageReader(gallery + "images/small.jpg").format(), QByteArray("jpeg"));

    // The exported pictures side by side, for a person to look at.
    QImage sheet(380 + 300 + 45 * 2 + 40, 200, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter p(&sheet);
    p.drawImage(0, 0, picture);
    p.drawImage(390, 0, QImage(gallery + "images/small.jpg"));
    p.drawImage(700, 0, thumb);
    p.drawImage(700, 60, small);
    p.end();
    QString grabs = qEnvironmentVariable("CV_GRAB_DIR");
    if (grabs.isEmpty())
        grabs = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(grabs);
    sheet.save(grabs + "/web-gallery-export.png");
}

// The exported folder opened from disk in a real browser: every picture and
// its texts are on the page, and the page looks as laid out.
TEST_F(WebGalleryCommandTest, TheGalleryPagePlaysInABrowserFromTheExportedFolder)
{
    frmOrganizer& w = OpenGallery();
    ItemList& list = Store().lstFiles;
    list.SetCell(1, ItemList::colDescription, QStringLiteral("At the seaside"));
    list.SetCell(1, ItemList::colPicdate, QStringLiteral("June 1952"));
    list.SetCell(2, ItemList::colPicdate, QStringLiteral("1960"));
    picker.QueueAnswer(out);
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    w.mnuSimpleViewer_Click();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(gallery + "index.html"));
    const QString page = QUrl::fromLocalFile(gallery + "index.html").toString();
    const QString profile = cv::testing::MakeTempDir(QStringLiteral("chromium-profile"));

    struct Shown {
        const char* hash;
        QString title, caption, date, counter;
    };
    const std::vector<Shown> shown {
        {"", "Tom &amp; Jerry", "At the seaside", "June 1952", "1 of 2"},
        {"#2", QStringLiteral("Caf\u00e9 in Z\u00fcrich"), "", "1960", "2 of 2"},
        {"#9", "Tom &amp; Jerry", "At the seaside", "June 1952", "1 of 2"}, // out of range: the first
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.hash);
        const QString dom = QString::fromUtf8(Chromium({QStringLiteral("--dump-dom"), page + s.hash}, profile));
        EXPECT_EQ(ElementText(dom, "title"), s.title) << dom.left(400).toStdString();
        EXPECT_EQ(ElementText(dom, "caption"), s.caption);
        EXPECT_EQ(ElementText(dom, "date"), s.date);
        EXPECT_TRUE(dom.contains(QStringLiteral("<span id=\"counter\">") + s.counter + "</span>"));
        // Every picture has its thumbnail, named by its title.
        EXPECT_TRUE(dom.contains(QStringLiteral("<img src=\"thumbs/wide.jpg\" alt=\"Tom &amp; Jerry\" width=\"45\" height=\"45\">")));
        EXPECT_TRUE(dom.contains(QStringLiteral("<img src=\"thumbs/small.jpg\" alt=\"Caf\u00e9 in Z\u00fcrich\" width=\"45\" height=\"45\">")));
        EXPECT_TRUE(dom.contains(QStringLiteral(" title=\"Tom &amp; Jerry (June 1952)\"")));
    }

    // The picture: the first, centred in the frame right of the thumbnails.
    const QString shot = GrabFolder() + "/web-gallery-chromium.png";
    QFile::remove(shot);
    Chromium({QStringLiteral("--screenshot=") + shot, page}, profile);
    const QImage screen(shot);
    ASSERT_EQ(screen.size(), QSize(800, 600)) << shot.toStdString();
    WebGallery::Options options; // not for the site, the first format
    const WebGallery::GalleryLayout layout = WebGallery::LayoutFor(options);
    const QPoint stage = layout.StageTopLeft();
    const QPoint picture = stage + QPoint(0, (380 - 190) / 2);
    const QImage exported(gallery + "images/wide.jpg");
    for (const QPoint p : {QPoint(20, 95), QPoint(190, 95), QPoint(360, 95), QPoint(190, 5), QPoint(190, 185)})
        EXPECT_TRUE(Near(screen.pixel(picture + p), exported.pixel(p))) << p.x() << "," << p.y();
    // Above and below the picture the square is the page's white, inside the frame's grey.
    EXPECT_TRUE(Near(screen.pixel(stage + QPoint(190, 40)), Qt::white));
    EXPECT_TRUE(Near(screen.pixel(stage + QPoint(190, -1)), QColor(0x91, 0x93, 0x93)));
    // The two thumbnails side by side in the first row, the current one's
    // frame in the marking blue.
    for (int i = 0; i < 2; ++i) {
        const QImage thumb(gallery + (i == 0 ? "thumbs/wide.jpg" : "thumbs/small.jpg"));
        const QPoint at = layout.ThumbnailTopLeft(i);
        for (const QPoint p : {QPoint(22, 22), QPoint(5, 22), QPoint(40, 22)})
            EXPECT_TRUE(Near(screen.pixel(at + p), thumb.pixel(p))) << i << ": " << p.x() << "," << p.y();
    }
    EXPECT_TRUE(Near(screen.pixel(layout.ThumbnailTopLeft(0) + QPoint(22, -1)), QColor(0x1d, 0x4e, 0x89)));
    EXPECT_TRUE(Near(screen.pixel(layout.ThumbnailTopLeft(1) + QPoint(22, -1)), QColor(0x91, 0x93, 0x93)));
}

TEST_F(WebGalleryCommandTest, CancelAtAnyQuestionWritesNothing)
{
    frmOrganizer& w = OpenGallery();
    // The first question.
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    w.mnuSimpleViewer_Click();
    // The folder browser.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.mnuSimpleViewer_Click();
    EXPECT_EQ(picker.Titles().size(), 1);
    EXPECT_TRUE(Written().isEmpty());
    EXPECT_EQ(mdlSettings::GetStringSetting(QStringLiteral("SimpleFolder"), QString()), QString());

    // "Your Session": the folder is kept all the same.
    prompt.Reset();
    picker.QueueAnswer(out);
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Cancel});
    w.mnuSimpleViewer_Click();
    EXPECT_EQ(mdlSettings::GetStringSetting(QStringLiteral("SimpleFolder"), QString()), out);
    // "Export to": the folder last used is offered first.
    prompt.Reset();
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Cancel});
    w.mnuSimpleViewer_Click();
    EXPECT_EQ(prompt.Texts().value(1), "Export to \"" + out + "\"?");
    EXPECT_EQ(picker.Titles().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(gallery));
    EXPECT_TRUE(Written().isEmpty());

    // The overwrite question looks at the images and thumbs too; No keeps them.
    cv::testing::WriteBytes(gallery + "thumbs/old.jpg", "old");
    prompt.Reset();
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes, cv::PromptAnswer::No});
    w.mnuSimpleViewer_Click();
    EXPECT_EQ(prompt.Texts().value(2), "File(s) exist in folder \"" + out + "Simple\".  This will overwrite everything.  Continue?");
    EXPECT_EQ(Written(), QStringList {"Simple/thumbs/old.jpg"});
}

TEST_F(WebGalleryCommandTest, OverwritingEmptiesTheThreeFoldersOnlyAndTheGalleryFolderItselfMeansItsParent)
{
    frmOrganizer& w = OpenGallery();
    cv::testing::WriteBytes(gallery + "old.txt", "old");
    cv::testing::WriteBytes(gallery + "images/old.jpg", "old");
    cv::testing::WriteBytes(gallery + "other/keep.txt", "keep");
    // The web site's gallery asks no "Your Session" question.
    picker.QueueAnswer(out + "simple");
    QDir().rename(gallery, out + "simple");
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes});
    w.mnuSimpleViewer_Click();
    EXPECT_EQ(prompt.Texts().size(), 2) << prompt.Texts().join('\n').toStdString();
    EXPECT_EQ(mdlSettings::GetStringSetting(QStringLiteral("SimpleFolder"), QString()), out);
    // The folder is found in any case; what was there is gone, but for other/.
    const QString written = out + "simple/";
    EXPECT_FALSE(QFileInfo::exists(written + "old.txt"));
    EXPECT_FALSE(QFileInfo::exists(written + "images/old.jpg"));
    EXPECT_TRUE(QFileInfo::exists(written + "other/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(written + "thumbs/small.jpg"));
    const QByteArray xml = Read(written + "imageData.xml");
    EXPECT_TRUE(xml.contains(" thumbnailColumns=\"3\" "));
    // No player file in the program folder: none is copied, nothing said.
    EXPECT_FALSE(QFileInfo::exists(written + "viewer.swf"));
}

TEST_F(WebGalleryCommandTest, ItemsThatAreNoPicturesAreSkippedAndNamedAtTheEnd)
{
    frmOrganizer& w = OpenGallery();
    const QString source = cv::testing::MakeTempDir(QStringLiteral("gallery-more")) + QLatin1Char('/');
    cv::testing::WriteBytes(source + "notes.txt", "notes");
    cv::testing::WriteBytes(source + "broken.jpg", "not a picture");
    Store().AddItem(source + "notes.txt", QStringLiteral("Our Notes"), QString(), false);
    Store().AddItem(source + "broken.jpg", QStringLiteral("Broken"), QString(), false);
    errors.clear(); // the store's own thumbnail of the broken picture
    // The second format: its marker in the per-user data folder.
    cv::testing::WriteBytes(Module3::GetDataFolder(1) + "WebGallery2.txt", "");
    picker.QueueAnswer(out);
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    w.mnuSimpleViewer_Click();
    QFile::remove(Module3::GetDataFolder(1) + "WebGallery2.txt");
    ASSERT_EQ(prompt.Texts().size(), 3);
    EXPECT_TRUE(prompt.Texts()[2].endsWith(QStringLiteral("\n\nOur Notes\nBroken"))) << prompt.Texts()[2].toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QString xml = QString::fromUtf8(Read(gallery + "imageData.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<simpleviewergallery ")));
    EXPECT_TRUE(xml.contains(QStringLiteral(" textColor=\"0x666666\" ")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<filename>small.jpg</filename>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("notes")));
    EXPECT_FALSE(xml.contains(QStringLiteral("broken")));
    EXPECT_EQ(SizeOf(gallery + "thumbs/wide.jpg"), QSize(65, 65));
    EXPECT_FALSE(QFileInfo::exists(gallery + "images/broken.jpg"));
    EXPECT_TRUE(QFileInfo::exists(gallery + "index.php"));
}
