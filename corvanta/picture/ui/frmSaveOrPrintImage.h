#pragma once

#include "mdlRaredoUtilities.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTimer;
namespace mdlSaveOrPrint {
class TextMeasure;
}

// "Print Picture" / "Save Picture As...": one picture with its title, date,
// caption and face labels composed into a single picture, printed on one
// page or saved as a JPEG file. The include choices are remembered.
class frmSaveOrPrintImage final : public QDialog {
    Q_OBJECT
public:
    explicit frmSaveOrPrintImage(QWidget* parent = nullptr);
    ~frmSaveOrPrintImage() override;

    // Makes this the window that mdlRaredo::SaveOrPrintImage opens.
    static void Install();
    // The opener's presets.
    void Load(const mdlRaredo::SaveOrPrintRequest& request);

    QString imageFilename, theTitle, theCaption, theDate, faceLabelsObjectContentsString;
    bool printMode = false;

    QCheckBox* chkTitle = nullptr;
    QCheckBox* chkFaceLabels = nullptr;
    QCheckBox* chkCaption = nullptr;
    QCheckBox* chkDate = nullptr;
    QLabel* LEAD1 = nullptr; // the preview
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* imgHelpSmall = nullptr;
    QTimer* tmrShowPreview = nullptr;

    void GenerateParts();
    void ShowPreview();
    void FreeSomeMemory();
    void cmdOK_Click();
    // The composed picture that is printed or saved: rows of the window's
    // column, which the next preview changes (copy it to keep it).
    const QImage& Composed() const { return m_composed; }
    bool PartsMade() const { return m_partsMade; }

    // Dialog seams: the print dialog (false for Cancel) and the save-file
    // dialog (empty for Cancel).
    using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
    using SaveDialog = std::function<QString(QWidget* parent)>;
    static void SetPrintDialog(PrintDialog dialog);
    static void SetSaveDialog(SaveDialog dialog);
    // The measures the strips are sized with (the screen's by default).
    static void SetTextMeasure(const mdlSaveOrPrint::TextMeasure* measure);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Print();
    bool Save();

    void ShowFaceLabels(bool on);

    // The picture is held once, in a column with room for the title and date
    // above it and the caption below; the composed picture is a run of its
    // rows. The face labels are drawn into it, and patches keep what lay
    // beneath them, so the plain picture costs no second copy.
    struct Patch {
        QRect rect;
        QImage plain, labelled;
    };
    std::shared_ptr<QImage> m_column;
    int m_pictureTop = 0;
    int m_pictureHeight = 0;
    int m_captionHeight = 0;
    QList<Patch> m_labelPatches; // in drawing order
    bool m_labelsShown = false;
    QImage m_title, m_date, m_composed;
    bool m_partsMade = false;
    bool m_partsFreed = false;
};
