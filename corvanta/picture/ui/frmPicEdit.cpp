#include "frmPicEdit.h"

#include "ErrorReport.h"
#include "Grid.h"
#include "mdlCommonToPlaydeckGrid.h"
#include "ImageView.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "mdlPicEdit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kMinWidth = 657;
constexpr int kMinHeight = 585;
constexpr int kPanelWidth = 300; // 4500 twips: the right-hand side
constexpr int kBottom = 60;      // 900 twips: below the picture
} // namespace

frmPicEdit::frmPicEdit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Picture Details"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setMinimumSize(kMinWidth, kMinHeight);
    resize(789, kMinHeight);

    leadPicture = new cv::ImageView(this);
    leadPicture->setObjectName(QStringLiteral("leadPicture"));

    tabs = new QTabWidget(this);
    auto* details = new QWidget;
    auto* v = new QVBoxLayout(details);
    v->addWidget(new QLabel(QStringLiteral("Title")));
    txtTitle = new QLineEdit;
    txtTitle->setToolTip(QStringLiteral("Type the picture title here."));
    v->addWidget(txtTitle);
    v->addWidget(new QLabel(QStringLiteral("Caption")));
    rtfCaption = new cv::RichTextBox;
    rtfCaption->setToolTip(QStringLiteral("Type the picture caption here. (as much as you want)"));
    v->addWidget(rtfCaption, 1);
    v->addWidget(new QLabel(QStringLiteral("Date Picture Taken")));
    txtDate = new QLineEdit;
    txtDate->setToolTip(QStringLiteral("Type the exact or approximate date that the picture was taken here."));
    v->addWidget(txtDate);
    v->addWidget(new QLabel(QStringLiteral("Narration")));
    v->addSpacing(90);
    tabs->addTab(details, QStringLiteral("Details"));
    auto* facesPage = new QWidget;
    auto* fv = new QVBoxLayout(facesPage);
    auto* hint = new QLabel(QStringLiteral("To create a face label, draw a box inside the picture."));
    hint->setWordWrap(true);
    fv->addWidget(hint);
    gridFaceLabels = new cv::Grid;
    gridFaceLabels->AddCol(QString(), QStringLiteral("Face Labels"), 240);
    fv->addWidget(gridFaceLabels, 1);
    pctNoFaceLabels = new QLabel(QStringLiteral("(no face labels)"), gridFaceLabels);
    pctNoFaceLabels->move(10, 30);
    cmdDelete = new QPushButton(QStringLiteral("Delete"));
    cmdDelete->setToolTip(QStringLiteral("Click here to delete the selected face label."));
    cmdDelete->setEnabled(false);
    fv->addWidget(cmdDelete);
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(gridFaceLabels, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0)
            SelectBox(gridFaceLabels->RowKey(row + 1).chopped(5).toInt());
    });
    tabs->addTab(facesPage, QStringLiteral("Face Labels"));
    tabs->addTab(new QWidget, QStringLiteral("Edit Image"));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel your changes."));
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    txtTitle->installEventFilter(this);
    txtDate->installEventFilter(this);
}

frmPicEdit::~frmPicEdit() = default;

int frmPicEdit::LoadPicture(const QString& file)
{
    int status = m_image.ReadFileInfo(file);
    if (status == 0)
        status = m_image.LoadImageFile(file, 0);
    if (status != 0)
        return status;
    theFilename = file;
    imageInfoBits = qint16(m_image.FileInfoBitsPerPixel());
    imageInfoFormat = qint16(m_image.FileInfoFormat());
    leadPicture->SetPicture(m_image.ImageAsPicture());
    FitPicture();
    return 0;
}

QString frmPicEdit::BuildFaceLabelText() const
{
    return cv::facelabels::BuildFaceLabelText(faceStyle, faceBoxes.Labels());
}

void frmPicEdit::TakeBaseline()
{
    oldCaption = rtfCaption->TextRTF();
    oldDate = txtDate->text();
    oldFaceLabelObject = BuildFaceLabelText();
    oldTitle = txtTitle->text();
}

bool frmPicEdit::SessionChanged() const
{
    return mdlPicEdit::SessionChanged({oldTitle, oldCaption, oldDate, oldFaceLabelObject},
        {txtTitle->text(), rtfCaption->TextRTF(), txtDate->text(), BuildFaceLabelText()}, m_pictureChanged);
}

void frmPicEdit::ShowLoadedFaceLabels()
{
    for (int i = 1; i <= faceBoxes.UpperBound(); ++i) {
        if (!faceBoxes.Loaded(i))
            continue;
        auto* box = new QLabel(leadPicture);
        box->setStyleSheet(QStringLiteral("border: 1px solid white; background: transparent;"));
        box->setCursor(Qt::SizeAllCursor);
        box->hide();
        imgNewFace[i] = box;
        const int row = gridFaceLabels->AddRow(QString::number(i) + QStringLiteral("Label"));
        gridFaceLabels->SetCellValue(row, 1, faceBoxes.Entry(i).text);
    }
    pctNoFaceLabels->setVisible(gridFaceLabels->RowCount() == 0);
    mdlCommonToPlaydeck::SortGridByColumn(*gridFaceLabels, 1);
    PositionBoxes(true);
}

void frmPicEdit::PositionBoxes(bool visible)
{
    const double w = leadPicture->width();
    const double h = leadPicture->height();
    for (auto& [i, box] : imgNewFace) {
        const FaceBox& b = faceBoxes.Entry(i);
        if (b.text.isEmpty())
            continue;
        box->setGeometry(int(w * b.left), int(h * b.top), int(w * b.width), int(h * b.height));
        box->setVisible(visible);
    }
}

void frmPicEdit::SelectBox(int index)
{
    selectedBox = imgNewFace.count(index) ? index : 0;
    for (auto& [i, box] : imgNewFace)
        box->setStyleSheet(i == selectedBox ? QStringLiteral("border: 2px solid red; background: transparent;")
                                            : QStringLiteral("border: 1px solid white; background: transparent;"));
    cmdDelete->setEnabled(selectedBox != 0);
}

void frmPicEdit::cmdDelete_Click()
{
    if (selectedBox == 0)
        return;
    const int row = gridFaceLabels->RowIndex(QString::number(selectedBox) + QStringLiteral("Label"));
    const int index = selectedBox;
    selectedBox = 0;
    if (row > 0)
        gridFaceLabels->RemoveRow(row);
    pctNoFaceLabels->setVisible(gridFaceLabels->RowCount() == 0);
    faceBoxes.Delete(index);
    delete imgNewFace[index];
    imgNewFace.erase(index);
    SelectBox(0);
}

void frmPicEdit::cmdOK_Click()
{
    try {
        if (mdlPicEdit::CaptionTooLong(rtfCaption->TextRTF())) {
            cv::ShowMessage(mdlPicEdit::kCaptionTooLarge, cv::PromptIcon::Exclamation);
            return;
        }
        if (m_pictureChanged) {
            leadPicture->SetProgressEnabled(true);
            const int status = m_image.SaveImageFile(theFilename, imageInfoFormat, imageInfoBits, 2, 0);
            leadPicture->SetProgressEnabled(false);
            if (status != 0) {
                // The file stays whole (the image layer replaces it only once
                // the new one is complete); the edits stay in the window.
                cv::ShowMessage(QStringLiteral("Error saving file."));
                return;
            }
        }
        result = -1;
        UnloadForm();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("cmdOK_click"), 0, QString::fromUtf8(e.what()));
    }
}

void frmPicEdit::cmdCancel_Click()
{
    if (SessionChanged()) {
        const cv::PromptAnswer a =
            cv::Ask(QStringLiteral("Save changes to picture?"), cv::PromptButtons::YesNoCancel, cv::PromptIcon::Question);
        if (a == cv::PromptAnswer::Yes) {
            cmdOK_Click();
            return;
        }
        if (a != cv::PromptAnswer::No)
            return;
    }
    EndDiscarding();
}

void frmPicEdit::EndDiscarding()
{
    result = 0;
    UnloadForm();
}

void frmPicEdit::UnloadForm()
{
    m_unloading = true;
    hide();
    m_unloading = false;
}

void frmPicEdit::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    // The frame's close: never itself; the question decides.
    event->ignore();
    cmdCancel_Click();
}

void frmPicEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        EndDiscarding();
        return;
    }
    // Outside the text boxes Delete deletes the selected label.
    if (event->key() == Qt::Key_Delete && cmdDelete->isEnabled()) {
        cmdDelete_Click();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const int n = tabs->count();
        const bool shift = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        // Ctrl+Tab goes back a tab, Ctrl+Shift+Tab on, both wrapping.
        tabs->setCurrentIndex((tabs->currentIndex() + (shift ? 1 : n - 1)) % n);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmPicEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtTitle || watched == txtDate)) {
        auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && cmdOK->isEnabled()) {
            cmdOK_Click();
            return true;
        }
        if (k->key() == Qt::Key_Escape || ((k->modifiers() & Qt::ControlModifier) &&
                                              (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPicEdit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    tabs->setGeometry(width() - kPanelWidth + 10, 10, kPanelWidth - 20, height() - kBottom - 10);
    cmdCancel->setGeometry(width() - 100, height() - 40, 85, 28);
    cmdOK->setGeometry(width() - 195, height() - 40, 85, 28);
    FitPicture();
    PositionBoxes(true);
}

void frmPicEdit::FitPicture()
{
    const int areaW = width() - kPanelWidth;
    const int areaH = height() - kBottom;
    const int pw = leadPicture->PictureWidth();
    const int ph = leadPicture->PictureHeight();
    if (pw <= 0 || ph <= 0 || areaW <= 30 || areaH <= 30)
        return;
    double w = std::min(areaW - 30, pw);
    double h = std::min(areaH - 30, ph);
    const double aspect = double(pw) / ph;
    if (float(aspect) >= float(w / h))
        h = w / aspect;
    else
        w = h * aspect;
    leadPicture->setGeometry(int(areaW / 2 - w / 2), int(areaH / 2 - h / 2 + 7), int(std::lround(w)),
        int(std::lround(h)));
    leadPicture->SetPaintSizeMode(std::abs(std::lround(w) - pw) < 3 ? cv::ImageView::PaintUnscaled
                                                                    : cv::ImageView::PaintStretched);
    leadPicture->Repaint();
}
