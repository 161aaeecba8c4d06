/*
 * Shows how far a file copy has got and tells the copying code when to stop. The copier calls
 * Begin once, Step for each file and End at the finish. The window runs no event loop of its own,
 * so Begin and Step let waiting events through themselves. A Cancel that arrives then only sets a
 * flag, which Step hands back as false.
 */
#include "frmShellCopy.h"

#include "PictureBox.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlProgressPaint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
void SetBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel* Line(const QString& name, int top, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(16, top, 388, 20);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Cuts the middle out of a text too wide for the label, so the start and the end of a long path
// both stay readable.
QString Shortened(const QLabel* label, const QString& text)
{
    return label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width());
}
} // namespace

frmShellCopy::frmShellCopy(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmShellCopy"));
    setWindowTitle(QStringLiteral("Copying..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetBackground(this, QColor(232, 220, 196));
    setFixedSize(420, 156);

    lblAction = Line(QStringLiteral("lblAction"), 12, this);
    lblFrom = Line(QStringLiteral("lblFrom"), 36, this);
    lblTo = Line(QStringLiteral("lblTo"), 58, this);
    pctProgress = new cv::PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(16, 86, 388, 20);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(308, 118, 96, 26);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmShellCopy::~frmShellCopy()
{
    mdlKNVL::FormUnloaded(this);
}

// Resets the counts and the cancel flag, so the same window can serve a further copy.
void frmShellCopy::Begin(qint64 fileCount, qint64 totalBytes)
{
    m_files = fileCount;
    m_bytes = totalBytes;
    m_step = 0;
    cancelled = false;
    percent = 0;
    lblAction->setText(
        fileCount == 1 ? QStringLiteral("Copying 1 file") : QStringLiteral("Copying %1 files").arg(fileCount));
    lblFrom->clear();
    lblTo->clear();
    PaintBar();
    // Modeless, but the rest of the program waits for the copy.
    setWindowModality(Qt::ApplicationModal);
    show();
    // Paints the window now, because the copying that follows holds up the event loop.
    QApplication::processEvents();
}

// Belongs before the copying of its file: without a byte total, the bar counts the m_step - 1
// files already passed. The third of 4 files shows 2 / 4, or 50 percent; with bytes, 300 of 1200
// shows 25.
bool frmShellCopy::Step(const QString& fromPath, const QString& toPath, qint64 doneBytes)
{
    ++m_step;
    lblAction->setText(
        QStringLiteral("Copying %1 of %2: %3").arg(m_step).arg(m_files).arg(QFileInfo(fromPath).fileName()));
    lblFrom->setText(Shortened(lblFrom, QStringLiteral("From: ") + QFileInfo(fromPath).absolutePath()));
    lblTo->setText(Shortened(lblTo, QStringLiteral("To: ") + QFileInfo(toPath).absolutePath()));
    // Bytes when there are any, else files.
    const double part = m_bytes > 0 ? double(doneBytes) / double(m_bytes)
                                    : (m_files > 0 ? double(m_step - 1) / double(m_files) : 0.0);
    percent = std::clamp(static_cast<int>(part * 100.0), 0, 100);
    PaintBar();
    // A click on Cancel runs reject() inside this call, so the result returned next already
    // reflects it.
    QApplication::processEvents();
    return !cancelled;
}

void frmShellCopy::End()
{
    hide();
}

void frmShellCopy::PaintBar()
{
    mdlProgressPaint::PaintProgress(pctProgress, static_cast<float>(percent), false, false, false, false);
    pctProgress->update();
}

// Does not pass on to QDialog::reject(), which would hide the window; it stays up until End().
void frmShellCopy::reject()
{
    cancelled = true;
    lblAction->setText(QStringLiteral("Cancelling..."));
}

void frmShellCopy::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

// Each call of the factory makes a new window without a parent and hands its ownership to the
// caller.
void InstallShellCopyWindow()
{
    mdlRaredo::SetShellCopyProgressFactory(
        [] { return std::unique_ptr<mdlRaredo::ShellCopyProgress>(std::make_unique<frmShellCopy>()); });
}
