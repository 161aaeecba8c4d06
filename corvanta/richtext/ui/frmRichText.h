#pragma once

#include "RichTextEditor.h"

#include <QDialog>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
namespace cv {
class RichTextBox;
}

// "Text Editor": the larger editor for rich text, shown modally. On a file
// (theFile set) it loads and saves the document; without one it edits
// RichTextEditor::RichTextBuffer and hands the result back there. Its tools
// act on the selection and follow what the selection holds.
class frmRichText final : public QDialog {
    Q_OBJECT
public:
    explicit frmRichText(QWidget* parent = nullptr);
    ~frmRichText() override;

    // The file to edit; empty for buffer mode. Set before Form_Load.
    QString theFile;

    // The font choice; the program's font list unless a test sets its own.
    // Answers the new font, nothing when unchanged or cancelled.
    using FontChooser = std::function<std::optional<QString>(const QString& current, QWidget* owner)>;
    static void SetFontChooser(FontChooser chooser);

    void Form_Load();
    void richText_SelChange();
    void chkStyle_Click(int which); // 0 bold, 1 italic, 2 underline, 3 bullet
    void optJustify_Click(int index);
    void cboFontSize_Change(const QString& text);
    void cmdFont_Click();
    void pctColor_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Saves in the window's mode; false (the user told) when it did not.
    bool Save();

    bool ClosedByOK() const { return m_closedByOK; }

    // --- Controls -----------------------------------------------------------
    QWidget* Picture1;
    QWidget* Picture2;
    QLabel* lblFont;
    QToolButton* cmdFont;
    QComboBox* cboFontSize;
    QLabel* pctColor;
    QToolButton *chkBold, *chkItalic, *chkUnderline, *chkBullet;
    std::array<QToolButton*, 3> optJustify {};
    cv::RichTextBox* richText;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* imgHelpSmall;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsPlainTextFile() const;
    void Layout();
    void SetSwatch(const QColor& colour);

    bool m_closedByOK = false;
    bool m_updating = false;
    QColor m_swatch;
};

// The program's text editor window behind the callers' interface.
class RichTextWindow final : public RichTextEditor::Window {
public:
    RichTextWindow();
    ~RichTextWindow() override;
    void Show(QWidget* owner, const QString& theFile) override;
};
