#pragma once

#include "AtomicFile.h"
#include "RichText.h"

#include <QColor>
#include <QTextEdit>

#include <optional>

// The rich-text box: a text editor that takes and gives RTF, reports the
// attributes of its selection and sets them, and loads and saves files. It
// holds only what the RTF writer can store, so what the user sees is what is
// saved.
namespace cv {

class RichTextBox : public QTextEdit {
    Q_OBJECT

public:
    // The box's own numbering of the alignments.
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    explicit RichTextBox(QWidget* parent = nullptr);

    // The content as RTF; setting it takes RTF or plain text.
    QString TextRTF() const;
    void SetTextRTF(const QString& stored);
    // The plain text, paragraphs joined by CR LF.
    QString Text() const;
    void SetText(const QString& plain);
    // What the last SetTextRTF or LoadFile could not show.
    const RichText::ReadReport& LastReadReport() const { return report_; }

    // The selection's attributes (at the caret when nothing is selected); no
    // value when the selection mixes them.
    std::optional<QString> SelFontName() const;
    std::optional<double> SelFontSize() const;
    std::optional<bool> SelBold() const;
    std::optional<bool> SelItalic() const;
    std::optional<bool> SelUnderline() const;
    std::optional<QColor> SelColor() const;
    std::optional<bool> SelBullet() const;
    std::optional<Alignment> SelAlignment() const;

    void SetSelFontName(const QString& family);
    void SetSelFontSize(double points);
    void SetSelBold(bool on);
    void SetSelItalic(bool on);
    void SetSelUnderline(bool on);
    void SetSelColor(const QColor& colour);
    void SetSelBullet(bool on);
    void SetSelAlignment(Alignment a);

    // RTF when the file starts "{\rtf", else plain text (UTF-8 when valid,
    // else Windows-1252). False with a message when it cannot be read.
    bool LoadFile(const QString& path, QString* error = nullptr);
    // RTF, or the plain text in UTF-8; the old file stays whole until the
    // new one is complete.
    WriteResult SaveFile(const QString& path, bool rtf = true) const;

Q_SIGNALS:
    // The selection or the caret moved, or the attributes under it changed.
    void SelChange();

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void MergeSel(const QTextCharFormat& f);
    RichText::ReadReport report_;
};

}  // namespace cv
