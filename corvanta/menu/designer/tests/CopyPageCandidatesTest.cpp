// The copy dialog's lists: the template thumbnail that leads a library file,
// the library and the other projects' pages, and the name of a new template.
#include "DesignerFixture.h"
#include "frmCopyFrontPageCandidates.h"

#include <QBuffer>
#include <QImage>

using namespace cv::menu;

namespace {

// Encodes a plain picture in memory. The default 18 x 12 is what the library test looks for later,
// to show that the picture in the list came from the template file.
QByteArray JpegBytes(int w = 18, int h = 12)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A template file: the thumbnail entry of the given content, then padding
// (the rest of a real pack) to reach total bytes when total is larger.
QByteArray TemplateBytes(const QByteArray& thumb, qint64 total = 0, const QByteArray& lengthText = {})
{
    // Before the thumbnail stand 63 bytes: the header's 50, ten length digits and a separator of
    // 3. A thumbnail of 37 bytes thus makes a file of exactly 100.
    QByteArray out(kTemplateThumbHeader);
    // The true length is written as ten digits, 37 as "0000000037". A given lengthText replaces it
    // unchecked, which is how the damaged files are made; it must also be ten characters, or the
    // bytes after it shift.
    out += lengthText.isEmpty() ? QByteArray::number(thumb.size()).rightJustified(10, '0') : lengthText;
    out += "~@~";
    out += thumb;
    // total is the size of the whole file, not of the padding: with total set to the JPEG's size
    // plus 500, 437 bytes of padding follow. A total at or below the size already reached adds
    // nothing.
    if (out.size() < total)
        out += QByteArray(total - out.size(), 'p');
    return out;
}

// Passes the true byte count as the size, so a failed read in the tests comes from the contents
// and never from a wrong size.
TemplateThumbRead Read(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadTemplateThumb(buffer, bytes.size());
}

} // namespace

using CopyPageCandidates = DesignerFixture;

TEST(TemplateThumbReadTest, LayoutLengthAndSizeDecide)
{
    using O = TemplateThumbRead::Outcome;
    const QByteArray thumb(37, 'j'); // 63 + 37 = exactly 100 bytes
    QByteArray lowerCase = TemplateBytes(thumb, 200);
    // Both names have the same length, so every later field stays in place and only the letter
    // case can cause the skip.
    lowerCase.replace("FrontPageThumb", "frontpagethumb");
    struct Row {
        const char* name;
        QByteArray bytes;
        O outcome;
        qsizetype jpegSize;
    };
    // The header decides between silence and a report: anything without it is skipped, and once it
    // matches, a bad length is damage. The replace at 17 overwrites five letters inside the file
    // name, which starts at 16, and so leaves the layout's length alone. Ten nines exceed a 32-bit
    // integer, so the length must not be allowed to wrap into a small, plausible number.
    const Row rows[] = {
        {"exactly 100 bytes", TemplateBytes(thumb), O::Skipped, 0},
        {"101 bytes", TemplateBytes(QByteArray(38, 'j')), O::Read, 38},
        {"thumbnail then the rest of the pack", TemplateBytes(thumb, 400), O::Read, 37},
        {"another first entry", TemplateBytes(thumb, 400).replace(17, 5, "Image"), O::Skipped, 0},
        {"header in other case", lowerCase, O::Skipped, 0},
        {"not a pack", QByteArray(300, 'x'), O::Skipped, 0},
        {"length with letters", TemplateBytes(thumb, 400, "00000abc37"), O::Failed, 0},
        {"length past the end", TemplateBytes(thumb, 400, "0000009999"), O::Failed, 0},
        {"length of ten nines", TemplateBytes(thumb, 400, "9999999999"), O::Failed, 0},
        {"zero length", TemplateBytes({}, 200, "0000000000"), O::Failed, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TemplateThumbRead read = Read(r.bytes);
        EXPECT_EQ(read.outcome, r.outcome);
        EXPECT_EQ(read.jpeg.size(), r.jpegSize);
        // An error text goes with Failed and with nothing else; a skipped file must leave it
        // empty.
        EXPECT_EQ(read.error.isEmpty(), r.outcome != O::Failed);
    }
    // The size alone would not show a wrong start. Comparing the bytes does, since the separator
    // before the thumbnail and the padding after it use other characters.
    EXPECT_EQ(Read(TemplateBytes(thumb, 400)).jpeg, thumb);
}

TEST_F(CopyPageCandidates, LibraryListsReadableTemplatesAndReportsADamagedOne)
{
    const QString folder = Folder(mdlRaredo::TemplatesFolderKind);
    // The fixture's SetUp removes the templates folder, so it has to be made again before files
    // can be written.
    QDir().mkpath(folder);
    const QByteArray jpeg = JpegBytes();
    cv::testing::WriteBytes(folder + "Autumn.fim", TemplateBytes(jpeg, jpeg.size() + 500));
    cv::testing::WriteBytes(folder + "Broken.fim", TemplateBytes(jpeg, jpeg.size() + 500, "00000x0001"));
    cv::testing::WriteBytes(folder + "Empty.fim", TemplateBytes({}, 200, "0000000000"));
    cv::testing::WriteBytes(folder + "Garden.fim", TemplateBytes(jpeg));
    cv::testing::WriteBytes(folder + "Short.fim", QByteArray(100, '~'));
    // Its layout and length are correct, so reading succeeds with 60 bytes, but they do not decode
    // as a picture. It is left out without a prompt, unlike the two files with a bad length.
    cv::testing::WriteBytes(folder + "NotAPicture.fim", TemplateBytes(QByteArray(60, 'q')));
    // The contents are a valid template; only the extension keeps it off the list.
    cv::testing::WriteBytes(folder + "Other.txt", TemplateBytes(jpeg));

    const QList<CopyPageCandidate> list = TemplateCandidates();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].text, "Autumn");
    EXPECT_EQ(list[0].tag, folder + "Autumn.fim");
    EXPECT_EQ(list[1].text, "Garden");
    EXPECT_EQ(list[1].picture.size(), QSize(18, 12));
    // The first entry names the shared temporary file although Garden was written there after it.
    // The path therefore no longer leads to this entry's picture; the image held in the entry
    // does.
    EXPECT_EQ(list[0].thumbnailPath, Folder(mdlRaredo::TempFolderKind) + "FrontPageThumb.jpg");
    // Each damaged one is shown once, named, and the next one is still read;
    // a thumbnail of no bytes is damage too, not a template to pass over.
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_TRUE(prompt.Texts()[0].contains("LoadSingleTemplate"));
    EXPECT_TRUE(prompt.Texts()[0].contains("Couldn't load " + folder + "Broken.fim"));
    EXPECT_TRUE(prompt.Texts()[1].contains("LoadSingleTemplate"));
    EXPECT_TRUE(prompt.Texts()[1].contains("Couldn't load " + folder + "Empty.fim"));
}

TEST_F(CopyPageCandidates, OtherProjectsGiveOneItemPerPage)
{
    auto makeProject = [](qint32 number, const QString& title) {
        const QString folder = mdlRaredo::GetFolder(mdlRaredo::ProjectFolderKind, number);
        QDir().mkpath(folder);
        cv::testing::WriteBytes(folder + "project.knvl", "title &{" + title.toUtf8() + "}&\r\n\r\n");
    };
    // The image format follows from the extension in the path. A failed ASSERT in here leaves only
    // the lambda, so the test goes on and fails again at the comparisons.
    auto picture = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path));
    };
    // The fixture makes 1 the current project. It gets a thumbnail below so that its absence from
    // the list is due to being current and not to having no picture.
    makeProject(1, "Current");
    makeProject(2, "Both");
    makeProject(3, "Old");
    makeProject(4, "Three");
    makeProject(5, "Nothing");
    picture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 1) + "FrontPageThumb.jpg");
    // Project 2 has both pictures and must show the thumbnail; project 3 has only the bitmap,
    // which then stands in for it.
    picture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 2) + "FrontPageThumb.jpg");
    picture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 2) + "FrontPage.bmp");
    picture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 3) + "FrontPage.bmp");
    picture(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 4) + "FrontPageThumb.jpg");
    picture(mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, 4) + "FrontPageThumb.jpg");
    picture(mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, 4) + "FrontPageThumb.jpg");
    // A DVD menu shows only by its thumbnail.
    picture(mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, 5) + "FrontPage.bmp");
    // This file marks a page as being in the newer format. Project 3 goes without it and so gets
    // the conversion message further down.
    Touch(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 2) + "Image.knvl");
    Touch(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 4) + "Image.knvl");

    const QList<CopyPageCandidate> list = ProjectPageCandidates();
    QStringList texts, thumbs;
    for (const CopyPageCandidate& c : list) {
        texts << c.text;
        thumbs << QFileInfo(c.thumbnailPath).fileName();
    }
    // Project 4 appears once for each of its three pages under the same caption, so the tag is
    // what tells these entries apart. Project 5 gives none, as its only picture is the bitmap of a
    // DVD menu.
    EXPECT_EQ(texts, (QStringList {"Both", "Old", "Three", "Three", "Three"}));
    EXPECT_EQ(thumbs, (QStringList {"FrontPageThumb.jpg", "FrontPage.bmp", "FrontPageThumb.jpg", "FrontPageThumb.jpg",
                          "FrontPageThumb.jpg"}));
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[2].tag, mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, 4));
    EXPECT_EQ(list[3].tag, mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, 4));
    EXPECT_EQ(list[4].tag, mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, 4));
    // The older page is listed but asks to be converted first.
    EXPECT_TRUE(ConversionMessageFor(list[0]).isEmpty());
    // Only the start of the message is pinned, up to the blank line; the text after it may change
    // without failing here.
    EXPECT_TRUE(ConversionMessageFor(list[1]).startsWith(
        "The Presentation Menu (\"Front Page\") for project \"Old\" needs to be converted from an older version.\r\n\r\n"));
}

TEST_F(CopyPageCandidates, TemplateNamesAreCleaned)
{
    // Slashes are removed, not replaced, so "a/b\c" becomes "abc"; outer blanks go too, while
    // brackets, dots, hyphens and inner blanks stay. The result is used as a file name in the
    // templates folder, which is why no path separator may survive.
    const struct {
        const char* typed;
        const char* clean;
    } rows[] = {
        {"Our Menu!", "Our Menu"},
        {"***", ""},
        {"  (Blue) v1.2 - a/b\\c  ", "(Blue) v1.2 - abc"},
        {"", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(CleanTemplateTitle(QString::fromLatin1(r.typed)), QString::fromLatin1(r.clean));
    }
    EXPECT_EQ(TemplatePathFor("Our Menu"), Folder(mdlRaredo::TemplatesFolderKind) + "Our Menu.fim");
    EXPECT_EQ(OverwriteQuestionFor("Our Menu"), "Template \"Our Menu\" already exists.\r\n\r\nOverwrite?");
    EXPECT_EQ(TextsForCopyMode(3).okCaption, "&Save");
    EXPECT_TRUE(TextsForCopyMode(3).titleBox);
    EXPECT_EQ(TextsForCopyMode(1).nothingText, "no other available projects");
    EXPECT_EQ(TextsForCopyMode(2).windowTitle, "Copy from Template");
}
