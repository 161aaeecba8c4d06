/*
 * Runs sample RTF through the RichText calls and checks what comes out as a QTextDocument, as
 * plain text and as RTF written again. The early tests read a fixture or an inline string and
 * compare paragraphs, character runs and the list of dropped content with expected values. Later
 * ones write the document, read that output into a second document and expect nothing to change.
 * The last compares the plain text word by word with that of the external unrtf program. The
 * helpers flatten a document into runs and paragraphs so that tests can index them.
 */
#include "RichText.h"
#include "RichTextTestDocs.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::RichTextTest;

namespace {

// Both loops over fixtures use this list, so a name added here must survive the write and read
// cycle and also agree with unrtf, where that is installed.
const char* const kFixtures[] = {"oldcontrol.rtf", "cyrillic.rtf", "greek.rtf", "libreoffice-picture.rtf",
                                 "abiword-table.rtf", "roundtrip.rtf", "hyperlink.rtf"};

// Holds copies of a fragment's text and format, so a run stays usable after the block iterator has
// moved on.
struct TextRun {
    QString text;
    QTextCharFormat format;
};

// The runs of one paragraph, in order.
std::vector<TextRun> Runs(const QTextBlock& b)
{
    std::vector<TextRun> runs;
    // Qt starts a new fragment where the character format changes, so a run's index in the tests
    // counts format changes, not words.
    for (auto it = b.begin(); !it.atEnd(); ++it)
        runs.push_back({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

// The first family stands for the font; value(0) gives an empty string when the format names none,
// so a missing font fails a comparison instead of crashing.
QString Family(const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }

// An empty paragraph gives an empty string, so positions in the list match block positions in the
// document.
QStringList Paragraphs(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

TEST(RichTextFixtures, OldControlDescription)
{
    QTextDocument doc;
    RichText::ReadReport report;
    RichText::Read(ReadFixture(QStringLiteral("oldcontrol.rtf")), doc, &report);
    EXPECT_TRUE(report.dropped.isEmpty());
    EXPECT_EQ(Paragraphs(doc), QStringList({QStringLiteral("Grandma's house on Elm Street, summer 1952."),
                                            QStringLiteral("Aunt Rose"), QString::fromUtf8("Uncle Jo\xc3\xab"),
                                            QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac 5 \tdone"),
                                            QStringLiteral("1.\tfirst step"), QStringLiteral("right")}));
    QTextBlock b = doc.begin();
    const auto first = Runs(b);
    // The five runs are plain, bold, plain, italic and plain: "Elm Street" is run 1, "1952" is run
    // 3 and the final full stop is run 4. The assertion stops the test before the indexing below
    // could go out of range.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(Family(first[0].format), QStringLiteral("Arial"));
    // Sizes can fall on half points: 8.5 points is 17 half-points, the unit CharState counts in.
    EXPECT_EQ(first[0].format.fontPointSize(), 8.5);
    EXPECT_EQ(first[1].text, QStringLiteral("Elm Street"));
    EXPECT_EQ(first[1].format.fontWeight(), QFont::Bold);
    EXPECT_EQ(first[3].text, QStringLiteral("1952"));
    EXPECT_TRUE(first[3].format.fontItalic());
    EXPECT_EQ(first[3].format.foreground().color(), QColor(128, 0, 0));
    // Automatic colour must leave the brush unset. Checking the property, not the colour, also
    // catches an explicit black.
    EXPECT_FALSE(first[4].format.hasProperty(QTextFormat::ForegroundBrush));
    b = b.next();
    ASSERT_TRUE(b.textList());
    // Comparing the list pointers shows that neighbouring bullets share one QTextList; two lists
    // of one item each would fail.
    EXPECT_EQ(b.textList(), b.next().textList());
    // Moves from the second paragraph, the first bullet, to the fourth, which is the centred one.
    b = b.next().next();
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(Runs(b)[0].format.fontUnderline());
    EXPECT_FALSE(b.textList());
    b = b.next();
    EXPECT_FALSE(b.textList());  // numbering other than bullets stays text
    b = b.next();
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Runs(b)[0].format.fontPointSize(), 12);
}

TEST(RichTextFixtures, CodePagesOfFontsAndDocument)
{
    QTextDocument doc;
    RichText::Read(ReadFixture(QStringLiteral("cyrillic.rtf")), doc);
    EXPECT_EQ(Paragraphs(doc), QStringList({QString::fromUtf8("Привет из Киева, бабушка!"),
                                            QString::fromUtf8("Kiev Киев")}));
    EXPECT_EQ(Family(Runs(doc.begin())[0].format), QStringLiteral("Arial CYR"));
    RichText::Read(ReadFixture(QStringLiteral("greek.rtf")), doc);
    // The document still held the Cyrillic text before this read, so the exact list also shows
    // that Read replaces the old content.
    EXPECT_EQ(Paragraphs(doc), QStringList({QString::fromUtf8("Η γιαγιά στην Αθήνα, 1960"),
                                            QString::fromUtf8("Ωμέγα")}));
    EXPECT_EQ(Runs(doc.begin().next())[0].format.fontWeight(), QFont::Bold);
    // Plain text puts CR LF between paragraphs and none after the last.
    EXPECT_EQ(RichText::PlainText(ReadFixture(QStringLiteral("greek.rtf"))),
              QString::fromUtf8("Η γιαγιά στην Αθήνα, 1960\r\nΩμέγα"));
    // Double-byte pages: a lead and a trail byte make one character.
    EXPECT_EQ(RichText::PlainText(QStringLiteral("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}"
                                                 "\\f0 \\'93\\'fa\\'96\\'7b\\par}")),
              QString::fromUtf8("日本"));
}

TEST(RichTextFixtures, WordProcessorFiles)
{
    QTextDocument doc;
    RichText::ReadReport report;
    RichText::Read(ReadFixture(QStringLiteral("libreoffice-picture.rtf")), doc, &report);
    EXPECT_TRUE(report.dropped.isEmpty()) << report.dropped.join(QLatin1Char(',')).toStdString();
    const QStringList paras = Paragraphs(doc);
    ASSERT_EQ(paras.size(), 5);
    EXPECT_EQ(paras[0], QStringLiteral("Summer at the Lake"));
    EXPECT_EQ(paras[1], QStringLiteral("We drove up in July 1968 and stayed two weeks."));
    EXPECT_EQ(paras[3], QString::fromUtf8("Aunt Zoë"));
    // U+FFFC is the single character Qt keeps in the text where an inline image sits.
    EXPECT_EQ(paras[4], QStringLiteral("The cabin: ") + QChar(0xFFFC) + QStringLiteral(" (photo)"));
    QTextBlock b = doc.begin();
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(Runs(b)[0].format.fontPointSize(), 16);
    EXPECT_EQ(Family(Runs(b)[0].format), QStringLiteral("Arial"));
    const auto second = Runs(b.next());
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(second[1].text, QStringLiteral("July 1968"));
    EXPECT_EQ(second[1].format.fontWeight(), QFont::Bold);
    EXPECT_EQ(second[3].text, QStringLiteral("two weeks"));
    EXPECT_TRUE(second[3].format.fontItalic());
    EXPECT_EQ(second[3].format.foreground().color(), QColor(0xc0, 0, 0));
    EXPECT_TRUE(b.next().next().textList());
    EXPECT_TRUE(b.next().next().next().textList());
    // Stays a plain format when no image run is found, which the assertion after the loop catches.
    QTextCharFormat pic;
    for (const TextRun& r : Runs(doc.lastBlock()))
        if (r.format.isImageFormat())
            pic = r.format;
    ASSERT_TRUE(pic.isImageFormat());
    // This is the shown width in pixels. The writer's goal of 720 twips below is the same width at
    // 15 twips a pixel: 48 * 15 = 720, and for the height 32 * 15 = 480.
    EXPECT_EQ(pic.toImageFormat().width(), 48);
    QImage decoded;
    // The image format holds only a name; the encoded bytes are a resource of the document under
    // that name, and decoding them shows they arrived whole.
    decoded.loadFromData(doc.resource(QTextDocument::ImageResource, QUrl(pic.toImageFormat().name())).toByteArray());
    EXPECT_EQ(decoded.size(), QSize(48, 32));
    // The picture is written back and read again.
    const QString rtf = RichText::Write(doc);
    EXPECT_TRUE(rtf.contains(QLatin1String("{\\pict\\pngblip\\picw48\\pich32\\picwgoal720\\pichgoal480")));

    RichText::Read(ReadFixture(QStringLiteral("abiword-table.rtf")), doc, &report);
    EXPECT_EQ(report.dropped, QStringList{QStringLiteral("table layout")});
    // The pattern "." keeps paragraphs with at least one character, so empty ones don't matter
    // here. A table row is expected as one paragraph with tabs between its cells.
    EXPECT_EQ(Paragraphs(doc).filter(QRegularExpression(QStringLiteral("."))),
              QStringList({QStringLiteral("Family dates"), QStringLiteral("Name\tBorn\tPlace"),
                           QString::fromUtf8("Anna Berg\t1921\tMalmö"), QStringLiteral("Erik Berg\t1919\tUppsala"),
                           QStringLiteral("Collected by Lena.")}));
    EXPECT_EQ(Runs(doc.begin())[0].format.fontWeight(), QFont::Bold);
}

TEST(RichTextFixtures, DroppedContentIsNamed)
{
    QTextDocument doc;
    RichText::ReadReport report;
    RichText::Read(QStringLiteral("{\\rtf1{\\header top}{\\footer foot}a{\\footnote n}{\\*\\atnid x}"
                                  "{\\annotation c}{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}}\\par}"),
                   doc, &report);
    // The header and the footer share one entry, and names come in the order the content was met.
    // The annotation's \atnid group adds no name of its own.
    EXPECT_EQ(report.dropped, QStringList({QStringLiteral("headers and footers"), QStringLiteral("footnotes"),
                                           QStringLiteral("comments"), QStringLiteral("drawings")}));
    EXPECT_EQ(RichText::PlainText(doc), QStringLiteral("a"));
}

// A link's text keeps its address through a read, a save and a read again;
// other fields keep the result they show. Nothing is reported lost.
TEST(RichTextFixtures, HyperlinksKeepTheirAddress)
{
    QTextDocument doc;
    RichText::ReadReport report;
    RichText::Read(ReadFixture(QStringLiteral("hyperlink.rtf")), doc, &report);
    EXPECT_TRUE(report.dropped.isEmpty()) << report.dropped.join(QLatin1Char(',')).toStdString();
    // Lists anchor runs in document order as "text -> address". A link whose text changed format
    // midway would give two entries.
    const auto links = [](const QTextDocument& d) {
        QStringList out;
        for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
            for (const TextRun& r : Runs(b))
                if (r.format.isAnchor())
                    out << r.text + QStringLiteral(" -> ") + r.format.anchorHref();
        return out;
    };
    const QStringList expected{QStringLiteral("the family site -> https://example.org/family?a=1&b=2"),
                               QStringLiteral("the top -> #top")};
    EXPECT_EQ(links(doc), expected);
    EXPECT_EQ(RichText::PlainText(doc),
              QStringLiteral("See the family site for more.\r\nBack to the top, page 1."));

    const QString saved = RichText::Write(doc);
    // The ampersand is written as the hex escape \'26, since 0x26 is its code; reading it back
    // must give the plain character again, as the comparison of links below checks.
    EXPECT_TRUE(saved.contains(QStringLiteral("HYPERLINK \"https://example.org/family?a=1\\'26b=2\""))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QLatin1Char('&')));
    QTextDocument again;
    RichText::ReadReport second;
    RichText::Read(saved, again, &second);
    EXPECT_EQ(links(again), expected);
    EXPECT_TRUE(second.dropped.isEmpty());
    EXPECT_EQ(RichText::PlainText(again), RichText::PlainText(doc));
    // The link's own format (blue, underlined) holds, and the text after it
    // is back to the paragraph's.
    const std::vector<TextRun> runs = Runs(again.begin());
    // The runs are the text before the link, the link and the text after it.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].format.fontUnderline());
    EXPECT_FALSE(runs[2].format.fontUnderline());
    EXPECT_FALSE(runs[2].format.isAnchor());
    // A second write must give the same string, so repeated saves don't make the text drift.
    EXPECT_EQ(RichText::Write(again), saved);
}

TEST(RichTextFixtures, OtherPicturesAndObjectsAreWrittenBackAsRead)
{
    const QString wmf = QStringLiteral("{\\pict\\wmetafile8\\picw100\\pich50 0102030405}");
    const QString obj = QStringLiteral("{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 0a0b}"
                                       "{\\result{\\pict\\wmetafile8 0c0d}}}");
    QTextDocument doc;
    // Covers a picture, an object, and a picture given twice: a \shppict form with raw \bin data
    // and a \nonshppict fallback.
    RichText::Read(QStringLiteral("{\\rtf1 a") + wmf + QStringLiteral("b") + obj +
                       QStringLiteral("{\\*\\shppict{\\pict\\emfblip\\bin3 ABC}}{\\nonshppict{\\pict\\wmetafile8 00}}c\\par}"),
                   doc);
    const QString rtf = RichText::Write(doc);
    // The first two groups come back character for character. Of the pair only the \shppict
    // picture is kept, without its wrapper, and its three raw bytes ABC turn into the hex digits
    // 414243.
    EXPECT_TRUE(rtf.contains(QStringLiteral(" a") + wmf + QStringLiteral("b") + obj +
                             QStringLiteral("{\\pict\\emfblip 414243}c\\par")))
        << rtf.toStdString();
    EXPECT_EQ(RichText::PlainText(rtf), QStringLiteral("abc"));
}

TEST(RichTextFixtures, WriterOutputIsSafeAndStable)
{
    for (const char* name : kFixtures) {
        QTextDocument doc;
        RichText::Read(ReadFixture(QString::fromLatin1(name)), doc);
        const QString once = RichText::Write(doc);
        EXPECT_TRUE(SafeToStore(once)) << name;
        QTextDocument again;
        RichText::Read(once, again);
        // The comparison is with the document as first read, not with the fixture's own RTF, which
        // the writer need not reproduce.
        EXPECT_EQ(Signature(again), Signature(doc)) << name;
        EXPECT_EQ(RichText::Write(again), once) << name;
    }
}

// unrtf's text output: its header and remarks cut off. It writes each character's low
// byte, and its fall-back for \u.
QString UnrtfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    // A null string comes back when unrtf fails to start or takes over 30 seconds; it has no
    // words, so the caller's word count check reports it.
    if (!p.waitForFinished(30000))
        return QString();
    const QByteArray out = p.readAllStandardOutput();
    // The header ends with a line of 17 dashes; with its line break that is the 18 characters
    // skipped below. Without such a line the whole output is kept.
    const qsizetype cut = out.indexOf("-----------------\n");
    // Latin-1 maps each byte to the character of the same value, which is what the low byte
    // comparison needs.
    QString text = QString::fromLatin1(cut < 0 ? out : out.mid(cut + 18));
    // Its remarks on what it did not convert.
    text.remove(QRegularExpression(QStringLiteral("### [^\n]*")));
    return text;
}

// Words of a text, bullet marks left out, each character reduced to what
// unrtf can show of it.
QStringList Words(const QString& text, bool lowBytes)
{
    QStringList words;
    for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // The quotation mark is in the set because the bullet U+2022 has the low byte 0x22, which
        // is that mark. A quotation mark standing alone is therefore left out too.
        if (w.size() == 1 && QStringLiteral("\"\u2022\u00b7\u0095").contains(w))
            continue;  // a bullet, as each of us shows it
        QString v = w;
        // For example, U+03A9 (Ω) becomes U+00A9. Characters up to U+00FF stay as they are.
        if (lowBytes)
            for (QChar& c : v)
                c = QChar(c.unicode() & 0xFF);
        words << v;
    }
    return words;
}

TEST(RichTextFixtures, UnrtfAgreesOnThePlainText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    for (const char* name : kFixtures) {
        const QString path = FixturePath(QString::fromLatin1(name));
        // Only our side is masked, since unrtf's output already holds one byte per character.
        const QStringList theirs = Words(UnrtfText(path), false);
        const QStringList ours = Words(RichText::PlainText(ReadFixture(QString::fromLatin1(name))), true);
        // Equal counts keep the index below valid for both lists; a mismatch ends the test here
        // and prints both texts.
        ASSERT_EQ(theirs.size(), ours.size()) << name << "\n" << theirs.join(' ').toStdString() << "\n"
                                              << ours.join(' ').toStdString();
        for (qsizetype k = 0; k < ours.size(); ++k) {
            // unrtf shows "?" for what it took from \u.
            const QString t = theirs[k];
            const QString o = ours[k];
            bool same = t.size() == o.size();
            // The equal length keeps the index in range, and "?" on unrtf's side matches any one
            // character, so "Zo?" would agree with "Zoë" but not with "Zo".
            for (qsizetype c = 0; same && c < t.size(); ++c)
                same = t[c] == o[c] || t[c] == QLatin1Char('?');
            EXPECT_TRUE(same || t == o) << name << ": " << t.toStdString() << " / " << o.toStdString();
        }
    }
}

}  // namespace
