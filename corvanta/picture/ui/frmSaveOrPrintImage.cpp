/*
 * Composes one picture from an image file and the parts ticked in the window, then hands it to the
 * printer or a JPEG file. Load copies the request and presets the boxes, and it has to come before
 * the window shows, because showEvent runs GenerateParts just once. GenerateParts builds a single
 * column of pixel rows, and ShowPreview pastes the chosen strips above the picture and makes
 * m_composed a view of the wanted rows. cmdOK_Click stores the choices and passes that view to
 * Print or Save. Both call FreeSomeMemory, after which the composition is no longer changed.
 */
#include "frmSaveOrPrintImage.h"

#include "AppInfo.h"
#include "ErrorReport.h"
#include "FaceLabelRecord.h"
#include "FaceLabels.h"
#include "ImageControl.h"
#include "ImageStatus.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "SaveOrPrintParts.h"
#include "SettingsStore.h"
#include "SlideDrawings.h"
#include "mdlKNVLFonts.h"
#include "mdlRaredoWindows.h"
#include "HelpKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int kSaveOrPrintHelp = 1470; // the window's help topic

const QString kSection = QStringLiteral("Print or Save Images");
constexpr QSize kPreview(360, 300);

// An empty function stands for the real dialog, so Print tests it before calling. Being a local
// static, it is built on the first call, whatever order other statics start in.
frmSaveOrPrintImage::PrintDialog& PrintDialogSeam()
{
    static frmSaveOrPrintImage::PrintDialog dialog;
    return dialog;
}
frmSaveOrPrintImage::SaveDialog& SaveDialogSeam()
{
    static frmSaveOrPrintImage::SaveDialog dialog;
    return dialog;
}
// The pointer is borrowed, not owned: a measure set here must stay alive until GenerateParts has
// run. Null selects the screen's measure.
const mdlSaveOrPrint::TextMeasure*& MeasureSeam()
{
    static const mdlSaveOrPrint::TextMeasure* measure = nullptr;
    return measure;
}

// A disabled box is also unticked, so a request of {enabled false, checked true} gives an empty
// box. ShowPreview looks at isChecked alone and relies on this to leave out a part that isn't
// offered.
void Preset(QCheckBox* box, const mdlRaredo::SaveOrPrintRequest::Check& check)
{
    box->setChecked(check.enabled && check.checked);
    box->setEnabled(check.enabled);
}

} // namespace

frmSaveOrPrintImage::frmSaveOrPrintImage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveOrPrintImage"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto* outer = new QVBoxLayout(this);
    auto* pctDetails = new QWidget;
    pctDetails->setObjectName(QStringLiteral("pctDetails"));
    pctDetails->setAttribute(Qt::WA_StyledBackground);
    pctDetails->setStyleSheet(QStringLiteral("#pctDetails { background: #3D5E6D; } QCheckBox, QLabel { color: white; }"));
    auto* row = new QHBoxLayout(pctDetails);
    auto* includes = new QVBoxLayout;
    auto* include = new QLabel(QStringLiteral("Include"));
    include->setStyleSheet(QStringLiteral("font-weight: bold;"));
    includes->addWidget(include);
    auto check = [&](const QString& text) {
        auto* c = new QCheckBox(text);
        // The signal is clicked, which setChecked does not emit, so Preset starts no preview. The
        // timer is created at the end of the constructor; the lambda reads the member at click
        // time, when it is set.
        connect(c, &QCheckBox::clicked, this, [this] { tmrShowPreview->start(); });
        includes->addWidget(c);
        return c;
    };
    chkTitle = check(QStringLiteral("Title"));
    chkFaceLabels = check(QStringLiteral("Face Labels"));
    chkCaption = check(QStringLiteral("Caption"));
    chkDate = check(QStringLiteral("Date"));
    includes->addStretch(1);
    row->addLayout(includes);
    auto* line = new QFrame;
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: white;"));
    row->addWidget(line);
    LEAD1 = new QLabel;
    LEAD1->setObjectName(QStringLiteral("LEAD1"));
    LEAD1->setFixedSize(kPreview);
    LEAD1->setAlignment(Qt::AlignCenter);
    row->addWidget(LEAD1);
    outer->addWidget(pctDetails);
    auto* buttons = new QHBoxLayout;
    imgHelpSmall = new QLabel;
    imgHelpSmall->setPixmap(QPixmap(QStringLiteral(":/pictures/theme/help.png")));
    imgHelpSmall->setFixedSize(22, 22);
    imgHelpSmall->setScaledContents(true);
    // A QLabel has no clicked signal, so its events are taken in eventFilter.
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kSaveOrPrintHelp);
    buttons->addWidget(imgHelpSmall);
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"));
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel your changes."));
    // Push buttons in a dialog are auto-default unless told otherwise, which would let Enter press
    // one of them.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    // The size comes from the finished layout, so widgets have to be added before this line.
    setFixedSize(sizeHint());

    tmrShowPreview = new QTimer(this);
    // Starting a running timer restarts it, so clicks less than 20 ms apart lead to one preview.
    tmrShowPreview->setSingleShot(true);
    tmrShowPreview->setInterval(20);
    connect(tmrShowPreview, &QTimer::timeout, this, [this] { ShowPreview(); });
}

frmSaveOrPrintImage::~frmSaveOrPrintImage() = default;

void frmSaveOrPrintImage::Install()
{
    // exec shows the window and with it runs showEvent, so Load has to come first. The window
    // lives on the stack and is gone when exec returns.
    mdlRaredo::SetSaveOrPrintWindow([](const mdlRaredo::SaveOrPrintRequest& request) {
        frmSaveOrPrintImage window(QApplication::activeWindow());
        window.Load(request);
        window.exec();
    });
}

void frmSaveOrPrintImage::SetPrintDialog(PrintDialog dialog)
{
    PrintDialogSeam() = std::move(dialog);
}

void frmSaveOrPrintImage::SetSaveDialog(SaveDialog dialog)
{
    SaveDialogSeam() = std::move(dialog);
}

void frmSaveOrPrintImage::SetTextMeasure(const mdlSaveOrPrint::TextMeasure* measure)
{
    MeasureSeam() = measure;
}

// Takes copies of the request's strings, so the request need not outlive the call. A second Load
// after the window has shown would change the boxes but not the strips, because GenerateParts does
// not run again.
void frmSaveOrPrintImage::Load(const mdlRaredo::SaveOrPrintRequest& r)
{
    imageFilename = r.imageFilename;
    theTitle = r.theTitle;
    theCaption = r.theCaption;
    theDate = r.theDate;
    faceLabelsObjectContentsString = r.faceLabelsObjectContentsString;
    printMode = r.printMode;
    setWindowTitle(r.caption);
    cmdOK->setText(r.okCaption);
    Preset(chkTitle, r.chkTitle);
    Preset(chkCaption, r.chkCaption);
    Preset(chkDate, r.chkDate);
    // Face labels count only when the record holds a label.
    mdlRaredo::SaveOrPrintRequest::Check faces = r.chkFaceLabels;
    if (cv::facelabels::ParseFaceLabels(faceLabelsObjectContentsString).labels.isEmpty())
        faces = {false, false};
    Preset(chkFaceLabels, faces);
    // If the window shows before this fires, showEvent's own ShowPreview stops the timer.
    tmrShowPreview->start();
}

namespace {

// Copies whole rows at 4 bytes a pixel, cut to the narrower width and to the column's last row;
// top must not be negative. A null part has no rows and changes nothing. The column must not share
// its pixels with another QImage, or bits() would detach it and leave views of its rows pointing
// at the old memory.
void PasteInto(QImage& column, int top, const QImage& part)
{
    uchar* const bits = column.bits();
    const size_t bytes = size_t(std::min(part.width(), column.width())) * 4;
    for (int y = 0; y < part.height() && top + y < column.height(); ++y)
        std::memcpy(bits + (top + y) * column.bytesPerLine(), part.constScanLine(y), bytes);
}

// The rectangle is in picture coordinates and top is the picture's first row in the column. With
// top 40, a 20 x 8 rectangle at 10, 5 fills rows 45 to 52 from byte 40 of each. Nothing is clipped
// here, so the rectangle must lie inside the picture and the patch must have its size.
void PasteAt(QImage& column, int top, const QRect& r, const QImage& patch)
{
    uchar* const bits = column.bits();
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(bits + (top + r.top() + y) * column.bytesPerLine() + r.left() * 4, patch.constScanLine(y),
            size_t(r.width()) * 4);
}

// The counterpart of PasteAt, with the same coordinates and the same need for a rectangle inside
// the picture.
QImage CopyAt(const QImage& column, int top, const QRect& r)
{
    QImage patch(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(patch.scanLine(y), column.constScanLine(top + r.top() + y) + r.left() * 4, size_t(r.width()) * 4);
    return patch;
}

} // namespace

void frmSaveOrPrintImage::GenerateParts()
{
    if (m_partsMade)
        return;
    // Set before the work, so a failure is reported once and not tried again at the next show. If
    // the failure comes before m_column is stored, ShowPreview shows nothing and OK does nothing
    // more than keep the choices.
    m_partsMade = true;
    try {
        cv::RichTextBox plain;
        plain.SetTextRTF(theCaption);
        // Line ends go to \n first and then to \r\n, so a mixed "a\r\nb\nc" becomes "a\r\nb\r\nc"
        // and an existing \r\n does not turn into \r\r\n.
        theCaption = plain.Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'),
            QStringLiteral("\r\n"));
        cv::ImageControl original;
        // The size is needed before any pixels are read, because the strips and the column are
        // laid out from it and the picture is then decoded straight into the column.
        int status = original.ReadFileInfo(imageFilename);
        if (status != 0)
            throw std::runtime_error(cv::ImageStatusText(status).toStdString());
        const int w = original.FileInfoWidth(), h = original.FileInfoHeight();
        const FaceLabelSet labels = RecordFaceLabelReader().Read(faceLabelsObjectContentsString);
        // The strips are drawn in the face labels' font.
        QString font = labels.font.isEmpty() ? QStringLiteral("Arial") : labels.font;
        const QString family = mdlKNVL::GetValidFontName(font);
        const mdlSaveOrPrint::ScreenTextMeasure screen;
        const mdlSaveOrPrint::TextMeasure& m = MeasureSeam() ? *MeasureSeam() : screen;
        // Strips first: their double-size drawing is done before the picture
        // takes its room.
        m_title = mdlSaveOrPrint::TitleStrip(m, family, theTitle, w, h);
        m_date = mdlSaveOrPrint::DateStrip(m, family, theDate, w, h);
        QImage caption = mdlSaveOrPrint::CaptionStrip(m, family, theCaption, w, h);

        const int above = m_title.height() + m_date.height();
        // The height is added up in 64 bits, so a very tall picture cannot wrap around before the
        // size test.
        if (!cv::BitmapSizeAllowed(w, qint64(above) + h + caption.height()))
            throw std::runtime_error(cv::ImageStatusText(cv::ImgErrNoMemory).toStdString());
        // A new QImage is not cleared. The rows above the picture stay undefined until ShowPreview
        // pastes a strip there, and its view starts at the topmost pasted strip.
        auto column = std::make_shared<QImage>(w, above + h + caption.height(), QImage::Format_RGB32);
        if (column->isNull())
            throw std::runtime_error(cv::ImageStatusText(cv::ImgErrNoMemory).toStdString());
        // This image owns no pixels: it is a window onto the column's rows with the column's row
        // length, so the loader writes into the column itself. It must not outlive the column.
        QImage picture(column->bits() + qsizetype(above) * column->bytesPerLine(), w, h, column->bytesPerLine(),
            QImage::Format_RGB32);
        status = original.LoadImageFileInto(imageFilename, picture);
        if (status != 0)
            throw std::runtime_error(cv::ImageStatusText(status).toStdString());
        m_column = column;
        // With a title of 40 rows, a date of 20, a picture of 300 and a caption of 50, the column
        // has 410 rows, the picture starts at 60 and the caption at 360.
        m_pictureTop = above;
        m_pictureHeight = h;
        // The caption's rows below the picture never move: it is kept only there.
        PasteInto(*m_column, above + h, caption);
        m_captionHeight = caption.height();

        // The labels are drawn into the column's picture rows; each change
        // first keeps what lay beneath.
        cv::ImageControl onPicture;
        {
            cv::ImageBitmap rows;
            rows.color = picture;
            rows.bitsPerPixel = 32;
            onPicture.SetImageHandle(rows);
        }
        // The address is kept to tell afterwards whether the labels were drawn in these rows or in
        // a separate image.
        const uchar* const rowsAt = picture.constBits();
        picture = QImage(); // the control's share is the only one: it draws in place
        // The third image stays empty for now, because the labelled pixels exist only after the
        // drawing.
        onPicture.SetCombineWatcher([this](const QRect& r) {
            m_labelPatches.append({r, CopyAt(*m_column, m_pictureTop, r), QImage()});
        });
        mdlImageFile::ApplyFaceLabelsToImage(onPicture, labels, 32, 0);
        onPicture.SetCombineWatcher(nullptr);
        const QImage drawn = onPicture.ImageAsPicture();
        if (drawn.constBits() != rowsAt && drawn.size() == QSize(w, h)) {
            // The drawing made a picture of its own, and the column still
            // holds the plain one: the whole picture is one patch.
            m_labelPatches = {{QRect(0, 0, w, h), CopyAt(*m_column, above, QRect(0, 0, w, h)), QImage()}};
            PasteInto(*m_column, above, drawn);
        }
        // Taken when the drawing is complete, so where patches overlap each copy holds the final
        // pixels and pasting them back in order gives the finished picture.
        for (Patch& patch : m_labelPatches)
            patch.labelled = CopyAt(*m_column, m_pictureTop, patch.rect);
        m_labelsShown = true;
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("GenerateParts"), 0, QString::fromUtf8(e.what()));
    }
}

// Switches the picture rows between plain and labelled, and does nothing when they are already as
// asked. Order matters for removal: if patch B was drawn over part of A, B's plain copy contains
// A's label. Taking A off first and B second would bring that piece of A back.
void frmSaveOrPrintImage::ShowFaceLabels(bool on)
{
    if (on == m_labelsShown || !m_column)
        return;
    if (on) {
        for (const Patch& patch : m_labelPatches)
            PasteAt(*m_column, m_pictureTop, patch.rect, patch.labelled);
    } else {
        // Backwards, so overlapping changes come off in turn.
        for (auto it = m_labelPatches.crbegin(); it != m_labelPatches.crend(); ++it)
            PasteAt(*m_column, m_pictureTop, it->rect, it->plain);
    }
    m_labelsShown = on;
}

void frmSaveOrPrintImage::ShowPreview()
{
    // A direct call makes a waiting timer needless, so the same preview isn't composed twice.
    tmrShowPreview->stop();
    LEAD1->hide();
    try {
        if (!m_column)
            return;
        // Once the parts are released, the last composed picture stays.
        if (!m_partsFreed) {
            ShowFaceLabels(chkFaceLabels->isChecked());
            int top = m_pictureTop;
            // The date goes directly above the picture and the title above that, each moving top
            // up. With the picture at row 60, a date of 20 rows and a title of 40, both give a top
            // of 0; the title alone lands at row 20, next to the picture.
            for (const auto& [box, strip] : {std::pair {chkDate, &m_date}, std::pair {chkTitle, &m_title}}) {
                if (!box->isChecked() || strip->isNull())
                    continue;
                top -= strip->height();
                PasteInto(*m_column, top, *strip);
            }
            // Leaving the caption out just ends the view earlier; its rows stay in the column. For
            // a picture of 300 rows at 60 and a caption of 50, the view ends at row 360 or 410.
            const int bottom = m_pictureTop + m_pictureHeight + (chkCaption->isChecked() ? m_captionHeight : 0);
            // A view of the column's rows that keeps the column alive.
            auto* keep = new std::shared_ptr<QImage>(m_column);
            // The cleanup runs when the last QImage sharing this view is gone, so the copies in
            // Print and Save hold the column too.
            m_composed = QImage(
                m_column->bits() + qsizetype(top) * m_column->bytesPerLine(), m_column->width(), bottom - top,
                m_column->bytesPerLine(), QImage::Format_RGB32,
                [](void* p) { delete static_cast<std::shared_ptr<QImage>*>(p); }, keep);
        }
        LEAD1->setPixmap(QPixmap::fromImage(
            m_composed.scaled(kPreview, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        LEAD1->show();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("ShowPreview"), 0, QString::fromUtf8(e.what()));
    }
}

// After this ShowPreview just scales m_composed again, so ticking a box no longer alters what is
// printed or saved.
void frmSaveOrPrintImage::FreeSomeMemory()
{
    // The column holds the composed picture (and the caption), so only the
    // title and date strips and the label patches go.
    m_date = m_title = QImage();
    m_labelPatches.clear();
    m_partsFreed = true;
}

void frmSaveOrPrintImage::cmdOK_Click()
{
    try {
        // The choices are kept before any dialog, so a cancel keeps them.
        const std::pair<QCheckBox*, const char*> boxes[] = {
            {chkTitle, "Title"}, {chkFaceLabels, "Face Labels"}, {chkCaption, "Caption"}, {chkDate, "Date"}};
        // Disabled boxes are skipped: a picture without face labels must not overwrite the
        // remembered choice with 0.
        for (auto [box, key] : boxes)
            if (box->isEnabled())
                cv::Settings().write(App::Title(), kSection, QString::fromLatin1(key),
                    box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // Composes now if no preview has succeeded yet. If there is still no picture, the window
        // stays open.
        if (m_composed.isNull())
            ShowPreview();
        if (m_composed.isNull())
            return;
        // The window closes only on true. A cancelled dialog gives false and a failure throws to
        // the handler below, and both leave it open.
        if (printMode ? Print() : Save())
            accept();
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("cmdOK"), 0, QString::fromUtf8(e.what()));
    }
}

bool frmSaveOrPrintImage::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = PrintDialogSeam() ? PrintDialogSeam()(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("Print Image..."));
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return false;
    // Set after the dialog, so the picture's shape decides and not the dialog's setting; a square
    // picture is portrait. It must come before pageRect, whose width and height depend on it.
    printer.setPageOrientation(
        m_composed.height() >= m_composed.width() ? QPageLayout::Portrait : QPageLayout::Landscape);
    const QRectF area = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF size = mdlSaveOrPrint::PrintedSize(m_composed.size(), area.size());
    const QImage picture = m_composed;
    FreeSomeMemory();
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error("The printer could not be started.");
    // The painter's origin is the corner of the printable area, so only the area's size counts. In
    // an area of 4800 x 6600, a 4000 x 3000 picture starts at 400, 1800.
    p.drawImage(QRectF(area.width() / 2 - size.width() / 2, area.height() / 2 - size.height() / 2, size.width(),
                    size.height()),
        picture);
    // Ending the painter explicitly lets a failure at the end of the job be reported; the
    // destructor would drop the result.
    if (!p.end())
        throw std::runtime_error("The page could not be printed.");
    return true;
}

bool frmSaveOrPrintImage::Save()
{
    QString file;
    if (SaveDialogSeam()) {
        file = SaveDialogSeam()(this);
    } else {
        QFileDialog dialog(this, QStringLiteral("Save image as..."));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("JPEG Files (*.jpg)"));
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().first();
    }
    if (file.isEmpty())
        return false;
    // Asked here and not by the file dialog, so a name from the seam gets the same question. Any
    // answer but Yes returns to the window.
    if (QFileInfo::exists(file) &&
        cv::Ask(QStringLiteral("File already exists.  Overwrite?"), cv::PromptButtons::YesNo,
            cv::PromptIcon::Exclamation, App::Title()) != cv::PromptAnswer::Yes)
        return false;
    const QImage picture = m_composed;
    FreeSomeMemory();
    cv::ImageControl c;
    c.SetImageAsPicture(picture);
    const int status = c.SaveImageFile(file, cv::ImgFormatJpeg, 24, 2);
    if (status != 0)
        throw std::runtime_error(cv::ImageStatusText(status).toStdString());
    return true;
}

void frmSaveOrPrintImage::showEvent(QShowEvent* event)
{
    // The base class comes first, then the parts, then the preview that needs them. A later show
    // skips the parts and composes again.
    QDialog::showEvent(event);
    GenerateParts();
    ShowPreview();
}

void frmSaveOrPrintImage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSaveOrPrintImage::eventFilter(QObject* watched, QEvent* event)
{
    // Only the help icon's events go to the help handler, and its result decides whether the label
    // still sees them.
    if (watched == imgHelpSmall)
        return mdlRaredo::HelpIconPressed(watched, imgHelpSmall, event, kSaveOrPrintHelp);
    return QDialog::eventFilter(watched, event);
}
