/*
 * Keeps one replaceable handler for each dialog the picture window opens. Every question looks at
 * its slot when it is asked, so a handler set later takes effect from the next question on. With
 * the slot empty the built-in dialog answers, so setting an empty function brings that dialog
 * back.
 */
#include "PicEditSeams.h"

#include "RichTextEditor.h"
#include "frmFonts.h"

#include <QColorDialog>
#include <QDialog>
#include <QInputDialog>

namespace PicEditSeams {

namespace {

// A function-local static is made on first use, so the slot exists whatever the start-up order of
// other code.
RichTextEditor& Editor()
{
    static RichTextEditor editor;
    return editor;
}
TextAsker& Asker()
{
    static TextAsker asker;
    return asker;
}
ColorChooser& Colors()
{
    static ColorChooser chooser;
    return chooser;
}
FontChooser& Fonts()
{
    static FontChooser chooser;
    return chooser;
}

} // namespace

void SetRichTextEditor(RichTextEditor editor)
{
    Editor() = std::move(editor);
}

QString EditRichText(QWidget* parent, const QString& rtf)
{
    return Editor() ? Editor()(parent, rtf) : ::RichTextEditor::EditBuffer(parent, rtf);
}

void SetTextAsker(TextAsker asker)
{
    Asker() = std::move(asker);
}

std::optional<QString> AskText(QWidget* parent, const QString& prompt, const QString& title, const QString& preset)
{
    if (Asker())
        return Asker()(parent, prompt, title, preset);
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, preset, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

void SetColorChooser(ColorChooser chooser)
{
    Colors() = std::move(chooser);
}

std::optional<QColor> ChooseColor(QWidget* parent, const QColor& current)
{
    if (Colors())
        return Colors()(parent, current);
    const QColor c = QColorDialog::getColor(current, parent);
    // QColorDialog reports Cancel as an invalid colour, which becomes "nothing" here.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void SetFontChooser(FontChooser chooser)
{
    Fonts() = std::move(chooser);
}

std::optional<QString> ChooseFont(QWidget* parent, const QString& current)
{
    if (Fonts())
        return Fonts()(parent, current);
    return frmFonts::Choose(current, parent);
}

} // namespace PicEditSeams
