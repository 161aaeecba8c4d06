#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The dialogs the picture window opens, each replaceable: a test answers
// them from a script, and the program can put its own in their place.
namespace PicEditSeams {

// Edits a caption's rich text in the document editor; answers the buffer as
// the editor leaves it (unchanged when it was closed without saving).
using RichTextEditor = std::function<QString(QWidget* parent, const QString& rtf)>;
void SetRichTextEditor(RichTextEditor editor);
QString EditRichText(QWidget* parent, const QString& rtf);

// A line of text: nothing for Cancel.
using TextAsker = std::function<std::optional<QString>(
    QWidget* parent, const QString& prompt, const QString& title, const QString& preset)>;
void SetTextAsker(TextAsker asker);
std::optional<QString> AskText(QWidget* parent, const QString& prompt, const QString& title, const QString& preset);

// A colour: nothing for Cancel.
using ColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& current)>;
void SetColorChooser(ColorChooser chooser);
std::optional<QColor> ChooseColor(QWidget* parent, const QColor& current);

// A font from the font list, preset with the current one: the choice when it
// differs, nothing for Cancel or the same font.
using FontChooser = std::function<std::optional<QString>(QWidget* parent, const QString& current)>;
void SetFontChooser(FontChooser chooser);
std::optional<QString> ChooseFont(QWidget* parent, const QString& current);

} // namespace PicEditSeams
