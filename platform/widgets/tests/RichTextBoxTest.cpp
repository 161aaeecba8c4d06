/*
 * Checks the rich text box through the formatting it reports for a selection, the files it reads
 * and writes, and what it accepts from a paste. Text goes in as RTF, as a plain file or as HTML,
 * and is read back as plain text, as RTF or from the document's fragments. The tests that write
 * documents use a temporary directory, and one of them makes saving fail through a global hook
 * that it has to take back. The last test renders a stored document and searches the image for its
 * picture.
 */
#include "AtomicFile.h"
#include "RichText.h"
#include "RichTextBox.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

const QString kLakeFixture =
    QDir::cleanPath(QStringLiteral(CV_TEST_DATA_DIR "/../../richtext/tests/data/libreoffice-picture.rtf"));

// Makes insertFromMimeData() callable from the tests, which can then paste without touching the
// system clipboard.
struct PasteBox : cv::RichTextBox {
    using cv::RichTextBox::insertFromMimeData;
};

// Selects by character positions: the first setPosition() places the anchor, the second moves the
// cursor away from it. A paragraph break takes up one position.
void Select(cv::RichTextBox& box, int from, int to)
{
    QTextCursor c(box.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
}

TEST(RichTextBox, SelectionAttributesAnswerMixed)
{
    cv::RichTextBox box;
    // \fs counts half points, so \fs20 is 10 pt and \fs28 is 14 pt. "plain bold" ends at position
    // 10, the paragraph break takes one more, and "centred" begins at 11.
    box.SetTextRTF(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                                  "\\pard\\f0\\fs20 plain \\b bold\\b0\\par\\pard\\qc\\f1\\fs28 centred\\par}"));
    int changes = 0;
    QObject::connect(&box, &cv::RichTextBox::SelChange, [&] { ++changes; });
    Select(box, 0, 10);  // "plain bold": half bold
    EXPECT_GT(changes, 0);
    // No value means that the selection is mixed, which is different from the plain false for
    // italic below.
    EXPECT_FALSE(box.SelBold().has_value());
    EXPECT_EQ(box.SelItalic(), false);
    EXPECT_EQ(box.SelFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(box.SelFontSize(), 10.0);
    EXPECT_EQ(box.SelAlignment(), cv::RichTextBox::AlignLeft);
    EXPECT_EQ(box.SelBullet(), false);
    Select(box, 6, 10);
    EXPECT_EQ(box.SelBold(), true);
    Select(box, 2, 14);  // into the centred paragraph
    EXPECT_FALSE(box.SelFontName().has_value());
    EXPECT_FALSE(box.SelFontSize().has_value());
    EXPECT_FALSE(box.SelAlignment().has_value());

    // The selection still reaches into both paragraphs, so the setters below turn the mixed font,
    // size and alignment into single values.
    box.SetSelBullet(true);
    EXPECT_EQ(box.SelBullet(), true);
    box.SetSelAlignment(cv::RichTextBox::AlignRight);
    EXPECT_EQ(box.SelAlignment(), cv::RichTextBox::AlignRight);
    box.SetSelColor(QColor(10, 20, 30));
    EXPECT_EQ(box.SelColor(), QColor(10, 20, 30));
    box.SetSelFontSize(14);
    box.SetSelFontName(QStringLiteral("Courier New"));
    box.SetSelItalic(true);
    box.SetSelUnderline(true);
    EXPECT_EQ(box.SelFontSize(), 14.0);
    EXPECT_EQ(box.SelUnderline(), true);
    const QString rtf = box.TextRTF();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\pnlvlblt"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\qr")));
    EXPECT_TRUE(rtf.contains(QLatin1String("Courier New;")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\red10\\green20\\blue30;")));
    // Bullets are paragraph formatting and add nothing to the text. Paragraphs are joined by CR
    // LF, with none after the last.
    EXPECT_EQ(box.Text(), QStringLiteral("plain bold\r\ncentred"));
    box.SetSelBullet(false);
    EXPECT_EQ(box.SelBullet(), false);
}

TEST(RichTextBox, SaveFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("story.rtf"));
    {
        // The inner block closes the file at its end, so the bytes are written out before the box
        // loads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 old\\par}");
    }
    cv::RichTextBox box;
    ASSERT_TRUE(box.LoadFile(path));
    EXPECT_EQ(box.Text(), QStringLiteral("old"));
    box.SetText(QStringLiteral("new text"));
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    const cv::WriteResult failed = box.SaveFile(path);
    // Taken back before the checks: a failing ASSERT leaves the test at once, and a hook still in
    // place would make later saves fail.
    cv::SetWriteFaultForTesting(nullptr);
    EXPECT_FALSE(failed.ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{\\rtf1 old\\par}"));
    f.close();
    // Hidden files are listed too, so a temporary file left behind by the failed save would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("story.rtf")});

    ASSERT_TRUE(box.SaveFile(path).ok);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), box.TextRTF());
    f.close();
    const QString txt = dir.filePath(QStringLiteral("story.txt"));
    // With false the box writes plain text instead of RTF.
    ASSERT_TRUE(box.SaveFile(txt, false).ok);
    cv::RichTextBox plain;
    ASSERT_TRUE(plain.LoadFile(txt));
    EXPECT_EQ(plain.Text(), QStringLiteral("new text"));

    QString error;
    EXPECT_FALSE(box.LoadFile(dir.filePath(QStringLiteral("missing.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(RichTextBox, PlainFilesReadAsUtf8OrWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte e9 followed by CR isn't valid UTF-8, so the file is read as Windows-1252, where e9
    // is é and 80 is €.
    f.write("caf\xe9\r\n\x80 5");
    f.close();
    cv::RichTextBox box;
    ASSERT_TRUE(box.LoadFile(path));
    EXPECT_EQ(box.Text(), QString::fromUtf8("café\r\n€ 5"));
    EXPECT_EQ(box.document()->blockCount(), 2);
}

TEST(RichTextBox, PasteKeepsOnlyWhatCanBeSaved)
{
    PasteBox box;
    QMimeData mime;
    // Strike-out, superscript and background are there to be dropped on the way in, while the
    // words that carry them stay.
    mime.setHtml(QStringLiteral("<p><b>bold</b> <s>struck</s> <sup>up</sup> "
                                "<span style='font-size:13pt;color:#ff0000;background:#00ff00'>red</span></p>"
                                "<ol><li>one</li></ol>"));
    box.insertFromMimeData(&mime);
    const QString rtf = box.TextRTF();
    // The box holds exactly what reading its own RTF gives.
    QTextDocument saved;
    // Both documents need the same default font, or text without a font of its own could be
    // written differently.
    saved.setDefaultFont(box.document()->defaultFont());
    cv::RichText::Read(rtf, saved);
    EXPECT_EQ(cv::RichText::Write(saved), rtf);
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_FALSE(f.fontStrikeOut());
            EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignNormal);
            EXPECT_FALSE(f.hasProperty(QTextFormat::BackgroundBrush));
        }
    // The list number isn't part of the text, so "one" directly follows the line break.
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("bold struck up red\r\none")));

    QMimeData rtfMime;
    rtfMime.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 \\b pasted\\b0\\par}"));
    // The paste goes in at the cursor, so it is moved to the end for the endsWith() check.
    box.moveCursor(QTextCursor::End);
    box.insertFromMimeData(&rtfMime);
    EXPECT_TRUE(box.Text().endsWith(QStringLiteral("pasted")));
}

TEST(RichTextBox, ShowsAWordProcessorFile)
{
    cv::RichTextBox box;
    box.resize(560, 300);
    ASSERT_TRUE(box.LoadFile(kLakeFixture));
    EXPECT_TRUE(box.LastReadReport().dropped.isEmpty());
    box.show();
    const QImage shot = box.grab().toImage();
    const QString out = qEnvironmentVariable("CV_SCREENSHOT_DIR", QDir::tempPath()) + QStringLiteral("/richtextbox.png");
    EXPECT_TRUE(shot.save(out));
    // The picture is painted: some pixel carries its blue channel of 160.
    bool picture = false;
    // Both loops stop at the first pixel that matches.
    for (int y = 0; y < shot.height() && !picture; ++y)
        for (int x = 0; x < shot.width() && !picture; ++x) {
            const QColor c = shot.pixelColor(x, y);
            picture = c.blue() == 160 && c.red() > 100 && c.green() > 100;
        }
    EXPECT_TRUE(picture);
}

}  // namespace
