/*
 * Tests the editor dialog itself, shown without a modal loop so that each click returns and its
 * effect can be checked. A test fills the shared buffer or sets a path, runs Form_Load, works the
 * widgets and then reads the buffer, the file, the prompts and the reported errors. The error
 * reporter, write fault and font chooser are global hooks, so TearDown resets them to keep one
 * test from affecting the next.
 */
#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FakeColorChooser.h"
#include "FakePrompt.h"
#include "RichTextBox.h"
#include "RichTextEditor.h"
#include "TestEnvironment.h"
#include "frmRichText.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Saves a picture only when CV_GRAB_DIR is set, so a normal run writes none.
void Grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The anchor stays at from and the cursor ends at to, so 0 and 4 select the first four characters.
void Select(cv::RichTextBox& box, int from, int to)
{
    QTextCursor c = box.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
}

// A plain text whose markup in the box is exactly length characters long.
QString TextOfMarkupLength(cv::RichTextBox& box, qsizetype length)
{
    box.SetText(QString());
    // The markup of an empty text gives the overhead, and the rest is filled with letters: with an
    // overhead of 300, a length of 20000 would start at 19700 letters.
    qsizetype fill = length - box.TextRTF().size();
    for (int tries = 0; tries < 200 && fill > 0; ++tries) {
        box.SetText(QString(fill, QLatin1Char('x')));
        const qsizetype got = box.TextRTF().size();
        if (got == length)
            return box.Text();
        // The overhead of a filled text can differ from that of an empty one, so each retry
        // corrects the guess by one letter.
        fill += got > length ? -1 : 1;
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so a value still has to be
    // returned.
    ADD_FAILURE() << "no text gives " << length << " characters of markup";
    return QString();
}

class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the procedure name is kept, which is enough to tell which route reported the error.
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { errors << r.procedure; });
        RichTextEditor::RichTextBuffer.clear();
        dir = cv::testing::MakeTempDir(QStringLiteral("richtext")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        cv::SetWriteFaultForTesting({});
        // An empty chooser brings back the real font dialog.
        frmRichText::SetFontChooser({});
        // The reporter holds a pointer to this fixture, so it has to go before the fixture does.
        cv::SetErrorReporter({});
    }
    // A buffer-mode editor on the caller's text, shown.
    std::unique_ptr<frmRichText> OnBuffer(const QString& rtf)
    {
        // Form_Load reads the buffer, so it is filled first.
        RichTextEditor::RichTextBuffer = rtf;
        auto w = std::make_unique<frmRichText>();
        w->Form_Load();
        w->show();
        return w;
    }
    std::unique_ptr<frmRichText> OnFile(const QString& path)
    {
        auto w = std::make_unique<frmRichText>();
        // A path switches the window to file mode and has to be there before Form_Load looks at
        // it.
        w->theFile = path;
        w->Form_Load();
        w->show();
        return w;
    }

    // Answers the dialog's questions from a queue and keeps their texts for checking.
    cv::FakePrompt prompt;
    QStringList errors;
    QString dir;
};

const QString kCaller = QStringLiteral("{\\rtf1\\ansi Caller's text\\par}");

} // namespace

// Buffer mode: 20000 characters of markup pass OK, 20001 are warned about and
// the window stays; Cancel then Yes keeps them without the warning.
TEST_F(RichTextTest, BufferModeLimitsOkButNotTheSaveQuestion)
{
    auto w = OnBuffer(kCaller);
    // The helper overwrites the box while it searches, so both texts are worked out before the
    // real input is set.
    const QString atLimit = TextOfMarkupLength(*w->richText, 20000);
    const QString overLimit = TextOfMarkupLength(*w->richText, 20001);
    w->richText->SetText(overLimit);
    w->cmdOK->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompt.Texts(), QStringList {RichTextEditor::DescriptionTooLargeText()});
    // The refused OK never reached Save, so the buffer is untouched.
    EXPECT_EQ(RichTextEditor::RichTextBuffer, kCaller);

    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w->cmdCancel->click();
    EXPECT_FALSE(w->isVisible());
    // closeEvent calls Save directly; the length is tested in cmdOK_Click alone.
    EXPECT_EQ(RichTextEditor::RichTextBuffer.size(), 20001);
    EXPECT_EQ(prompt.Texts(), QStringList {QStringLiteral("Save changes before closing?")});

    auto again = OnBuffer(kCaller);
    again->richText->SetText(atLimit);
    again->cmdOK->click();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(RichTextEditor::RichTextBuffer.size(), 20000);
}

// Cancel asks every time, changed or not; No hands back the caller's text,
// Cancel keeps the window open.
TEST_F(RichTextTest, CancelAlwaysAsksAndNoKeepsTheCallersText)
{
    auto w = OnBuffer(kCaller);
    Grab(*w, QStringLiteral("text-editor"));
    // The first answer goes to the Cancel button, the second to close() further down.
    prompt.QueueAnswers({cv::PromptAnswer::Cancel, cv::PromptAnswer::No});
    w->cmdCancel->click();
    EXPECT_TRUE(w->isVisible());
    w->richText->SetText(QStringLiteral("typed over"));
    w->close(); // the close box asks the same
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(prompt.Texts(),
        (QStringList {QStringLiteral("Save changes before closing?"), QStringLiteral("Save changes before closing?")}));
    EXPECT_EQ(RichTextEditor::RichTextBuffer, kCaller);
    EXPECT_EQ(RichTextEditor::EditBuffer(nullptr, kCaller), kCaller); // no window installed
}

// The tools follow the selection: a partly bold selection shows Bold
// unticked and a click changes nothing; letters in the size box change
// nothing; a number does; the same font changes nothing, another applies.
TEST_F(RichTextTest, ToolsActOnTheSelectionAndLeaveMixedOnesAlone)
{
    auto w = OnBuffer(QStringLiteral("{\\rtf1\\ansi {\\b Bold} plain\\par}"));
    // Ten characters take in both words and the space: 4 + 1 + 5.
    Select(*w->richText, 0, 10);
    EXPECT_FALSE(w->chkBold->isChecked());
    const QString mixed = w->richText->TextRTF();
    w->chkBold->click();
    EXPECT_EQ(w->richText->TextRTF(), mixed);
    // The click ticked the button, and richText_SelChange then set it back from the mixed
    // selection.
    EXPECT_FALSE(w->chkBold->isChecked());

    Select(*w->richText, 0, 4);
    EXPECT_TRUE(w->chkBold->isChecked());
    w->chkBold->click();
    EXPECT_EQ(w->richText->SelBold(), std::optional<bool>(false));
    w->chkItalic->click();
    EXPECT_EQ(w->richText->SelItalic(), std::optional<bool>(true));
    EXPECT_TRUE(w->chkItalic->isChecked());
    w->optJustify[1]->click();
    EXPECT_EQ(w->richText->SelAlignment(), std::optional(cv::RichTextBox::AlignCentre));

    const QString before = w->richText->TextRTF();
    w->cboFontSize->setEditText(QStringLiteral("abc"));
    EXPECT_EQ(w->richText->TextRTF(), before);
    // setEditText fires editTextChanged, the same route as typing.
    w->cboFontSize->setEditText(QStringLiteral("24"));
    EXPECT_EQ(w->richText->SelFontSize(), std::optional<double>(24));

    QStringList asked;
    frmRichText::SetFontChooser([&](const QString& current, QWidget*) -> std::optional<QString> {
        asked << current;
        // The first call stands for a cancelled dialog, the second for picking another font.
        return asked.size() == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("Courier New"));
    });
    const QString sized = w->richText->TextRTF();
    w->cmdFont->click();
    EXPECT_EQ(w->richText->TextRTF(), sized);
    w->cmdFont->click();
    EXPECT_EQ(w->lblFont->text(), QStringLiteral("Courier New"));
    EXPECT_EQ(w->richText->SelFontName(), std::optional<QString>(QStringLiteral("Courier New")));
    // Both clicks did ask, so the unchanged markup after the first comes from its answer and not
    // from a skipped chooser.
    EXPECT_EQ(asked.size(), 2);

    cv::FakeColorChooser colours;
    colours.QueueAnswer(std::nullopt);
    colours.QueueAnswer(255); // red
    const QString uncoloured = w->richText->TextRTF();
    w->pctColor_Click(); // cancelled: nothing changes
    EXPECT_EQ(w->richText->TextRTF(), uncoloured);
    w->pctColor_Click();
    // The lowest byte is red, so 255 gives red 255, green 0 and blue 0.
    EXPECT_EQ(w->richText->SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
    Grab(*w, QStringLiteral("text-editor-tools"));

    EXPECT_EQ(w->minimumSize(), w->size());
}

// File mode: an RTF document is saved as RTF, a .txt as plain text (markup
// letters included); a failed save leaves the file as it was and the window
// open.
TEST_F(RichTextTest, FilesSaveInTheirOwnKindAndAFailedSaveKeepsTheOldFile)
{
    const QString rtf = dir + QStringLiteral("letter.rtf");
    const QString txt = dir + QStringLiteral("notes.txt");
    {
        // The inner block closes the file, so its content is written out before the editor opens
        // it.
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Dear Ann\\par}");
    }
    {
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Starts like RTF and holds a CR LF, so the check below shows that a .txt is neither
        // parsed as markup nor given other line ends.
        f.write("{\\rtf1 is how RTF starts\r\nsecond line");
    }
    auto w = OnFile(txt);
    EXPECT_EQ(w->richText->Text(), QStringLiteral("{\\rtf1 is how RTF starts\r\nsecond line"));
    w->richText->SetText(QStringLiteral("{\\rtf1 still text\r\nmore"));
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cv::testing::ReadBytes(txt), QByteArray("{\\rtf1 still text\r\nmore"));

    auto r = OnFile(rtf);
    EXPECT_EQ(r->richText->Text(), QStringLiteral("Dear Ann"));
    const QByteArray old = cv::testing::ReadBytes(rtf);
    r->richText->SetText(QStringLiteral("Dear Ann and Tom"));
    // True for any path, so both saves below fail.
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    r->cmdOK->click();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(cv::testing::ReadBytes(rtf), old);
    // Save names the button here because cmdOK_Click had set m_closedByOK before calling it.
    EXPECT_EQ(errors, QStringList {QStringLiteral("cmdOK_Click")});
    // The failed OK cleared m_closedByOK again, so closing asks its question and Yes tries a
    // second save.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    r->cmdCancel->click(); // Yes fails to save as well: still open
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(cv::testing::ReadBytes(rtf), old);

    // The edited text is still in the box, so the same window can save it once writing works.
    cv::SetWriteFaultForTesting({});
    r->cmdOK->click();
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(cv::testing::ReadBytes(rtf).startsWith("{\\rtf"));
    EXPECT_TRUE(cv::testing::ReadBytes(rtf).contains("Dear Ann and Tom"));
}

// A document with content the editor cannot keep is saved only after a Yes.
TEST_F(RichTextTest, SavingLossyContentAsksFirst)
{
    const QString path = dir + QStringLiteral("notes.rtf");
    // The footnote is content that the box reports as dropped when it reads the file, which is
    // what makes Save ask.
    const QByteArray stored("{\\rtf1\\ansi Body{\\footnote A note}\\par}");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stored);
    }
    auto w = OnFile(path);
    // One answer for each OK below.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    w->cmdOK->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(cv::testing::ReadBytes(path), stored);
    // Ends the test when there was no prompt, since the next check reads the first text.
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains(QStringLiteral("footnotes")));
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(cv::testing::ReadBytes(path).contains("A note"));
}
