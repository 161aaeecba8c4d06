/*
 * Drives the organizer window's document commands through to the item list and the stored files.
 * Two tests install a scripted editor, so no dialog opens and the path of each show is recorded.
 * The last test uses the real window and works it from a timer while its modal loop runs.
 */
#include "OrganizerWindowFixture.h"

#include "RichTextBox.h"
#include "RichTextEditor.h"
#include "ToolbarPictureButton.h"
#include "frmRichText.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// The text editor as the commands see it: each show answers from a script
// (nullopt: the user said No to the save question) and is recorded.
class ScriptedEditor final : public RichTextEditor::Window {
public:
    // Taken from the front, one for each show; an empty list answers like No.
    QList<std::optional<QString>> answers;
    QStringList files;
    void Show(QWidget*, const QString& theFile) override
    {
        files << theFile;
        const std::optional<QString> answer = answers.isEmpty() ? std::nullopt : answers.takeFirst();
        // In file mode an answer is used up but changes nothing, since the buffer carries text
        // only when there is no path.
        if (theFile.isEmpty() && answer)
            RichTextEditor::RichTextBuffer = *answer;
    }
};

} // namespace

class DocumentItemsTest : public OrganizerWindowFixture {
protected:
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        CopySample();
        Open();
        window->show();
    }
    void TearDown() override
    {
        // The tests' scripted editors are locals and already destroyed here, so the global pointer
        // must not outlive them.
        RichTextEditor::SetWindow(nullptr);
        OrganizerWindowFixture::TearDown();
    }
    QStringList Titles()
    {
        QStringList out;
        for (int r = 1; r <= List().RowCount(); ++r)
            out << List().Cell(r, ItemList::colTitle);
        return out;
    }
};

// A new document: No adds nothing; OK on an empty text adds "Document"
// without an original file name; two in a row give two items.
TEST_F(DocumentItemsTest, NewDocumentsBecomeItems)
{
    ScriptedEditor editor;
    RichTextEditor::SetWindow(&editor);
    cv::RichTextBox box;
    const QString empty = box.TextRTF();
    // One answer for each click below: No, OK without text, OK with text.
    editor.answers = {std::nullopt, empty, QStringLiteral("{\\rtf1\\ansi Second\\par}")};
    const int before = List().RowCount();

    window->pctText_Click();
    EXPECT_EQ(List().RowCount(), before);
    window->pctText_Click();
    window->pctText_Click();
    ASSERT_EQ(List().RowCount(), before + 2);
    // The refused click counts too: three shows, each with an empty path, which means buffer mode.
    EXPECT_EQ(editor.files, (QStringList {QString(), QString(), QString()}));
    const int first = before + 1;
    const int second = before + 2;
    EXPECT_EQ(List().Cell(first, ItemList::colTitle), QStringLiteral("Document"));
    EXPECT_TRUE(List().Cell(first, ItemList::colOriginalFilename).isEmpty());
    // Distinct file names keep the second document from overwriting the first.
    EXPECT_NE(List().Cell(first, ItemList::colFilename), List().Cell(second, ItemList::colFilename));
    const QString folder = files + Store().CurrentFolderPath + QLatin1Char('/');
    // The stored file is the markup plus one final line break.
    EXPECT_EQ(Read(folder + List().Cell(first, ItemList::colFilename)), (empty + QStringLiteral("\r\n")).toLatin1());
    EXPECT_TRUE(Read(folder + List().Cell(second, ItemList::colFilename)).contains("Second"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Edit Document on two selected rows opens the first; with none, nothing.
TEST_F(DocumentItemsTest, EditDocumentOpensTheFirstSelectedRow)
{
    ScriptedEditor editor;
    RichTextEditor::SetWindow(&editor);
    List().ClearSelection();
    window->mnuEditDocument_Click();
    EXPECT_TRUE(editor.files.isEmpty());
    // Selected in the order 4, 2 to show that the place in the list decides, not the order of
    // selection.
    List().SetRowSelected(4, true);
    List().SetRowSelected(2, true);
    window->mnuEditDocument_Click();
    ASSERT_EQ(editor.files.size(), 1);
    EXPECT_EQ(editor.files[0],
        files + Store().CurrentFolderPath + QLatin1Char('/') + List().Cell(2, ItemList::colFilename));
}

// The real window on the sample's text file, through the pane's button: the
// edited text is saved back as plain text.
TEST_F(DocumentItemsTest, PaneButtonEditsATextDocumentAsText)
{
    RichTextWindow editorWindow;
    // Rows count from 1, so 0 is free to mean not found.
    int row = 0;
    for (int r = 1; r <= List().RowCount(); ++r)
        if (List().Cell(r, ItemList::colFilename) == QStringLiteral("family notes.txt"))
            row = r;
    ASSERT_GT(row, 0);
    List().ClearSelection();
    List().SetCurrentCell(row, ItemList::colTitle);
    List().SetRowSelected(row, true);
    window->SyncGridFromList();
    window->lstFiles_CurCellChange();
    ASSERT_TRUE(window->cmdEditDocument->isVisible());
    const QString path = files + Store().CurrentFolderPath + QStringLiteral("/family notes.txt");
    const QString original = QString::fromUtf8(Read(path));

    bool seen = false;
    // The click below blocks in the editor's modal loop, so the work inside the dialog is queued
    // first and runs once that loop handles timers.
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<frmRichText*>(QApplication::activeModalWidget());
        // Without an editor on screen, seen stays false and the test fails below instead of
        // crashing here.
        if (!editor)
            return;
        seen = editor->richText->Text() == original.trimmed() || editor->richText->Text() == original;
        if (const QString dir = qEnvironmentVariable("CV_GRAB_DIR"); !dir.isEmpty())
            editor->grab().save(dir + QStringLiteral("/text-editor-document.png"));
        editor->richText->SetText(QStringLiteral("Grandma was born in 1921."));
        editor->cmdOK->click();
    });
    window->cmdEditDocument->click();
    EXPECT_TRUE(seen);
    // The exact bytes: no markup and no added line break, unlike a new document.
    EXPECT_EQ(Read(path), QByteArray("Grandma was born in 1921."));
}
