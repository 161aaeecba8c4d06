// The organizer's preview pane beside the grid, and the light player that
// plays a row's narration straight from the grid's narration column.
#include "frmOrganizer.h"

#include "AudioFile.h"
#include "AudioPlayer.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "ItemFiles.h"
#include "ItemGridView.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "LedDisplay.h"
#include "ProjectStore.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "SoundPanel.h"
#include "frmGraphics.h"
#include "frmProductGraphics.h"
#include "mdlAudio.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoDurations.h"
#include "mdlRaredoErrorLog.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace {

const QColor kDarkTeal(61, 94, 109);
constexpr int kPaneWidth = 248; // the small sound panel (215 px) sits at left 24
constexpr int kPaneHeight = 170;

// Makes a label owned by its parent through Qt. The style set here is a default: a caller that
// sets its own style sheet replaces it entirely, which is why the later ones repeat colour and
// size.
QLabel* PaneLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setStyleSheet(QStringLiteral("color: white; font-size: 10px;"));
    return l;
}

QWidget* PanePanel(QWidget* parent, const QString& name, const QRect& at)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(at);
    // Without this a plain child widget does not paint its window colour, and the palette change
    // below would not be seen.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kDarkTeal);
    w->setPalette(p);
    return w;
}

void SetShown(QWidget* w, bool shown)
{
    // isHidden tells the widget's own state, whereas isVisible is also false while a parent is
    // hidden. Comparing with it means a widget already in the wanted state is not touched, which
    // avoids flicker as the user moves through the grid.
    if (w->isHidden() == shown)
        w->setVisible(shown);
}

void SetTop(QWidget* w, int top)
{
    // Moves the widget vertically and keeps its left edge; nothing happens if it is already there.
    if (w->y() != top)
        w->move(w->x(), top);
}

// A picture of the product's array, or a stand-in when it is missing.
QPixmap ProductPicture(int index, QStyle::StandardPixmap fallback, const QWidget* w)
{
    // The index is used without a range check, so callers must pass one that exists in the array;
    // here they use 13, 14 and 16. A standard icon of 32x32 stands in for an empty picture.
    const QPixmap& p = frmProductGraphics::Get().pctReplace[static_cast<size_t>(index)];
    return p.isNull() ? w->style()->standardIcon(fallback).pixmap(32, 32) : p;
}

} // namespace

void frmOrganizer::BuildPreviewPane(QWidget* parent)
{
    // Builds all the pane's widgets once, most of them hidden and many on the same spot.
    // lstFiles_CurCellChange later shows the set that fits the current row's file. The widgets are
    // children of fraContainer or of panels inside it, so Qt deletes them with it.
    fraContainer = PanePanel(parent, QStringLiteral("fraContainer"), QRect(8, 272, kPaneWidth, kPaneHeight));
    cv::SetTag(fraContainer, QStringLiteral("AnchorB"));
    lblFileInformation = PaneLabel(fraContainer, QStringLiteral("lblFileInformation"), QStringLiteral(" File Information"),
        QRect(0, 0, kPaneWidth, 12));
    lblFileInformation->setStyleSheet(QStringLiteral("color: #c0cfcf; font-size: 10px; font-weight: bold;"));

    // Under the thumbnail: seen for a picture without a large thumbnail.
    lblThumbnail = PaneLabel(fraContainer, QStringLiteral("lblThumbnail"), QStringLiteral("(No file selected)"),
        QRect(2, 12, kPaneWidth - 5, 147));
    lblThumbnail->setAlignment(Qt::AlignCenter);
    lblThumbnail->setStyleSheet(QStringLiteral("color: #c0cfcf; font-size: 11px;"));
    lblThumbnail->hide();
    // Lies exactly over lblThumbnail and is created after it, so it covers that label whenever a
    // thumbnail is shown. Its own background fill is meant to hide the text around a smaller
    // picture.
    pctThumb = PaneLabel(fraContainer, QStringLiteral("pctThumb"), QString(), QRect(2, 12, kPaneWidth - 5, 147));
    pctThumb->setAlignment(Qt::AlignCenter);
    pctThumb->setAutoFillBackground(true);
    {
        QPalette p = pctThumb->palette();
        p.setColor(QPalette::Window, kDarkTeal);
        pctThumb->setPalette(p);
    }
    pctThumb->hide();
    // Left unhidden, unlike its neighbours, since no row has been previewed yet.
    pctNone = PaneLabel(fraContainer, QStringLiteral("pctNone"), QStringLiteral("(none)"), QRect(8, 24, kPaneWidth - 16, 120));
    pctNone->setAlignment(Qt::AlignCenter);
    pctNone->setStyleSheet(QStringLiteral("color: #c0cfcf; font-size: 14px;"));
    pctIcon = PaneLabel(fraContainer, QStringLiteral("pctIcon"), QString(), QRect(kPaneWidth / 2 - 20, 48, 40, 40));
    pctIcon->setAlignment(Qt::AlignCenter);
    pctIcon->hide();
    lblType = PaneLabel(fraContainer, QStringLiteral("lblType"), QString(), QRect(4, 104, kPaneWidth - 8, 30));
    lblType->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblType->setWordWrap(true);
    lblType->hide();
    lblPixels = PaneLabel(fraContainer, QStringLiteral("lblPixels"), QStringLiteral("(500x500 pixels)"),
        QRect(4, 157, kPaneWidth - 8, 12));
    lblPixels->setAlignment(Qt::AlignCenter);
    lblPixels->hide();

    cmdEditDocument = new QPushButton(QStringLiteral("Edit Document"), fraContainer);
    cmdEditDocument->setObjectName(QStringLiteral("cmdEditDocument"));
    cmdEditDocument->setGeometry(kPaneWidth / 2 - 60, 122, 120, 24);
    cmdEditDocument->hide();
    connect(cmdEditDocument, &QPushButton::clicked, this, [this] { mnuEditDocument_Click(); });
    // Over the foot of the thumbnail: a picture the image designer made.
    cmdEditImageDesigner = new QPushButton(QStringLiteral("Edit with Image Designer"), fraContainer);
    cmdEditImageDesigner->setObjectName(QStringLiteral("cmdEditImageDesigner"));
    cmdEditImageDesigner->setGeometry(kPaneWidth / 2 - 75, 132, 150, 22);
    cmdEditImageDesigner->hide();
    connect(cmdEditImageDesigner, &QPushButton::clicked, this, [this] { mnuEditWithImageDesigner_Click(); });
    cmdConvertToWMA = new QPushButton(QStringLiteral("Convert to Playable Sound (OGG)"), fraContainer);
    cmdConvertToWMA->setObjectName(QStringLiteral("cmdConvertToWMA"));
    cmdConvertToWMA->setGeometry(12, 112, kPaneWidth - 24, 24);
    cmdConvertToWMA->hide();
    lblWhyNot = PaneLabel(fraContainer, QStringLiteral("lblWhyNot"), QStringLiteral(" Why not?"), QRect(0, 140, 60, 14));
    lblWhyNot->setStyleSheet(QStringLiteral("color: #c0e0ff; font-size: 10px; text-decoration: underline;"));
    lblWhyNot->setCursor(Qt::PointingHandCursor);
    // Shrinks the label to its text; lstFiles_CurCellChange uses the resulting width to centre it
    // under the convert button.
    lblWhyNot->adjustSize();
    lblWhyNot->hide();
    // A QLabel has no clicked signal, so the form watches the label's events itself. The play
    // picture and the movie options label are handled the same way.
    lblWhyNot->installEventFilter(this);

    // The video panel.
    pctVideoInfo = PanePanel(fraContainer, QStringLiteral("pctVideoInfo"), QRect(8, 24, kPaneWidth - 16, 140));
    pctVideoInfo->hide();
    lblVideoType = PaneLabel(pctVideoInfo, QStringLiteral("lblVideoType"), QStringLiteral("Video File"),
        QRect(0, 0, kPaneWidth - 16, 14));
    lblVideoType->setAlignment(Qt::AlignCenter);
    Picture2 = PanePanel(pctVideoInfo, QStringLiteral("Picture2"), QRect((kPaneWidth - 16) / 2 - 70, 18, 140, 40));
    ledTime = new cv::LedDisplay(Picture2, 5);
    ledTime->setObjectName(QStringLiteral("ledTime"));
    ledTime->setGeometry(0, 4, 92, 32);
    ledTime->SetText(QStringLiteral("0:00"));
    imgMoviePlay = new QLabel(Picture2);
    imgMoviePlay->setObjectName(QStringLiteral("imgMoviePlay"));
    imgMoviePlay->setGeometry(100, 2, 36, 36);
    imgMoviePlay->setPixmap(frmGraphics::Get().imgMoviePlayUp);
    imgMoviePlay->setCursor(Qt::PointingHandCursor);
    imgMoviePlay->setToolTip(QStringLiteral("Play this video"));
    imgMoviePlay->installEventFilter(this);
    // Shares its place with imgMoviePrepared. DisplayVideoInfo shows one or the other, depending
    // on whether a prepared movie was found.
    imgMovieNeedToPrepare = PaneLabel(pctVideoInfo, QStringLiteral("imgMovieNeedToPrepare"), QString(), QRect(4, 64, 20, 20));
    imgMovieNeedToPrepare->setPixmap(QPixmap(QStringLiteral(":/pictures/organizer/commands/MovieNeedToPrepare.png")));
    imgMoviePrepared = PaneLabel(pctVideoInfo, QStringLiteral("imgMoviePrepared"), QString(), QRect(4, 64, 20, 20));
    imgMoviePrepared->setPixmap(QPixmap(QStringLiteral(":/pictures/organizer/commands/MoviePrepared.png")));
    imgMoviePrepared->hide();
    lblVideoStatus = PaneLabel(pctVideoInfo, QStringLiteral("lblVideoStatus"), QStringLiteral("Not ready to burn to Video DVD/CD"),
        QRect(28, 64, kPaneWidth - 48, 20));
    lblMovieOptions = PaneLabel(pctVideoInfo, QStringLiteral("lblMovieOptions"),
        QStringLiteral("Click here for Video DVD/CD options"), QRect(4, 92, kPaneWidth - 24, 16));
    lblMovieOptions->setStyleSheet(QStringLiteral("color: #c0e0ff; font-size: 10px; text-decoration: underline;"));
    lblMovieOptions->setCursor(Qt::PointingHandCursor);
    lblMovieOptions->installEventFilter(this);
    lblErrorReadingFile = PaneLabel(pctVideoInfo, QStringLiteral("lblErrorReadingFile"), QStringLiteral("Error reading video file"),
        QRect(4, 114, kPaneWidth - 24, 16));
    lblErrorReadingFile->setStyleSheet(QStringLiteral("color: #ffb0a0; font-size: 10px;"));
    lblErrorReadingFile->hide();

    m_soundHost = std::make_unique<OrganizerSoundHost>(this, fraContainer);
    m_soundHost->Panel()->move(24, 34);

    // The in-list player, apart from the sound panel's.
    AudioPlayerInList = std::make_unique<cv::AudioPlayer>();
    AudioFileInList = std::make_unique<cv::AudioFile>();
    mdlAudio::SetAudioPlayerDevice(AudioPlayerInList.get());
    // The player asks for sound data through its signals: both a load request and the end of a
    // played block fetch the next block from the narration file.
    connect(AudioPlayerInList.get(), &cv::AudioPlayer::RequestOnLoadArray, this, [this] { LoadPlayBufferInList(); });
    connect(AudioPlayerInList.get(), &cv::AudioPlayer::EndArrayPlay, this, [this] {
        // A failure while fetching the next block is dropped here, so that no exception leaves the
        // slot into Qt's signal handling.
        try {
            LoadPlayBufferInList();
        } catch (...) {
        }
    });
    // When the whole narration has played out, the same method cleans up as when the user stops
    // it, so the row's symbol is reset in both cases.
    connect(AudioPlayerInList.get(), &cv::AudioPlayer::EndPlay, this, [this] { AudioPlayerInList_EndPlay(); });
}

void frmOrganizer::BuildMovieMenu()
{
    mnuBurnVCD = mnuMovieOptions->addAction(QStringLiteral("Burn Disc"));
    mnuBurnVCD->setObjectName(QStringLiteral("mnuBurnVCD"));
    mnuBar12 = mnuMovieOptions->addSeparator();
    mnuBar12->setObjectName(QStringLiteral("mnuBar12"));
    const char* captions[3] = {"Prepare for Video DVD", "Prepare for Super Video CD", "Prepare for Video CD"};
    // The position in the captions is also the number given to mnuPrepareMovie_Click: 0 for Video
    // DVD, 1 for Super Video CD, 2 for Video CD. Reordering the captions would change what each
    // entry does.
    for (int i = 0; i < 3; ++i) {
        mnuPrepareMovie[static_cast<size_t>(i)] = mnuMovieOptions->addAction(QString::fromLatin1(captions[i]));
        mnuPrepareMovie[static_cast<size_t>(i)]->setObjectName(QStringLiteral("mnuPrepareMovie_%1").arg(i));
        // The index is captured by value; a reference would point to a loop variable that is gone
        // by the time the entry is clicked.
        connect(mnuPrepareMovie[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { mnuPrepareMovie_Click(i); });
    }
    mnuEraseMovie = mnuMovieOptions->addAction(QStringLiteral("Unprepare (erase extra movie file)"));
    mnuEraseMovie->setObjectName(QStringLiteral("mnuEraseMovie"));
    mnuMovieHelp = mnuMovieOptions->addAction(QStringLiteral("Help on these options"));
    mnuMovieHelp->setObjectName(QStringLiteral("mnuMovieHelp"));
    connect(mnuBurnVCD, &QAction::triggered, this, [this] { mnuBurnVCD_Click(); });
    connect(mnuEraseMovie, &QAction::triggered, this, [this] { mnuEraseMovie_Click(); });
    connect(mnuMovieHelp, &QAction::triggered, this, [this] { mnuMovieHelp_Click(); });
    // Burning is offered only once DisplayVideoInfo has found a prepared movie that suits it, so
    // the entry and its separator start hidden.
    mnuBurnVCD->setVisible(false);
    mnuBar12->setVisible(false);
}

// --- Filling the pane ----------------------------------------------------------------

void frmOrganizer::lstFiles_CurCellChange()
{
    // Runs whenever the current cell changes and after a conversion. It works out the file's
    // class, decides which widgets belong to it, and then applies that choice in one go at the
    // end.
    try {
        const ItemList& list = m_store->lstFiles;
        const int row = list.CurRow();
        // The current row may be zero or lie past the end of the list; both count as no row, and
        // then neither the file name nor the class is read from the list.
        const bool haveRow = row > 0 && row <= list.RowCount();
        const QString file = haveRow ? list.Cell(row, ItemList::colFilename) : QString();
        const mdlKNVL::FileClass kind = haveRow ? mdlKNVL::GetFileClass(file) : mdlKNVL::FileClass::Other;
        const QString folder = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
        m_previewKey = PreviewKeyOfCurrent();
        // "Apply Maximum Size" is judged on the new picture's size.
        if (haveRow && kind == mdlKNVL::FileClass::Picture) {
            // Cleared first, so a picture whose size cannot be read counts as 0x0 and does not
            // keep the size of the one before it.
            PreviewPictureWidth = PreviewPictureHeight = 0;
            const QSize size = QImageReader(folder + file).size();
            if (size.isValid()) {
                PreviewPictureWidth = size.width();
                PreviewPictureHeight = size.height();
            }
        }
        CheckListEnables();
        m_previewSizeShown = false;
        // Without a row the widgets stay as they are, although the command states have been
        // refreshed. Emptying the pane is the work of ShowPreviewNone.
        if (!haveRow)
            return;
        // Whatever was playing belongs to the previous item and is stopped before the pane turns
        // to the new one.
        StopSound();
        m_soundHost->Stop();

        m_previewThumbShown = false;
        // The cases set these flags and mostly leave showing and hiding to the block after the
        // switch. Widgets that two items have in common thus stay on screen between them.
        bool icon = false, type = false, thumbnailLabel = false, video = false, convert = false, whyNot = false,
             sound = false, document = false, imageDesigner = false;
        int typeTop = 104, iconTop = 48;
        // Emptied for every class; ShowThumb fills it again for pictures, so PreviewFileName
        // answers with a name for those only.
        m_previewFile.clear();
        switch (kind) {
        case mdlKNVL::FileClass::Picture:
            thumbnailLabel = true;
            // Also sets the flags for the thumbnail and the pixel size, which the block after the
            // switch reads. It has to run before that block.
            ShowThumb(file);
            // The designer's own file is named after the complete picture name: "beach.jpg" is
            // looked up as "ImageDesigner/beach.jpg.fim".
            imageDesigner
                = mdlKNVL::FileExists(folder + QStringLiteral("ImageDesigner/") + file + QStringLiteral(".fim"));
            break;
        case mdlKNVL::FileClass::OtherSound:
            icon = type = convert = whyNot = true;
            pctIcon->setPixmap(ProductPicture(13, QStyle::SP_MediaVolumeMuted, this));
            lblType->setText(QStringLiteral("Sound (Not playable by Corvanta)"));
            // Centres the label under the button. The button starts at 12 and is 224 wide, so its
            // middle is 124; a label 50 wide then starts at 99.
            lblWhyNot->move(cmdConvertToWMA->x() + cmdConvertToWMA->width() / 2 - lblWhyNot->width() / 2, lblWhyNot->y());
            typeTop = 84;
            iconTop = 28;
            break;
        case mdlKNVL::FileClass::Video:
            video = true;
            // DisplayVideoInfo takes no argument and reads this field, so it must be set first.
            MovieFile = folder + file;
            DisplayVideoInfo();
            break;
        case mdlKNVL::FileClass::Slideshow:
            icon = type = true;
            pctIcon->setPixmap(ProductPicture(14, QStyle::SP_FileDialogContentsView, this));
            lblType->setText(QGuiApplication::applicationDisplayName() + QStringLiteral(" Slideshow\r\n(")
                + list.Cell(row, ItemList::colDescription) + QLatin1Char(')'));
            break;
        case mdlKNVL::FileClass::NativeSound:
            type = sound = true;
            lblType->setText(QStringLiteral("Sound (Playable by Corvanta)"));
            typeTop = 114;
            m_soundHost->ShowSoundItem(folder + file, folder);
            break;
        case mdlKNVL::FileClass::TextDocument:
            icon = type = document = true;
            pctIcon->setPixmap(ProductPicture(16, QStyle::SP_FileIcon, this));
            lblType->setText(QStringLiteral("Document"));
            typeTop = 89;
            iconTop = 33;
            break;
        default: {
            icon = type = true;
            // The call sets the icon and also leaves the system's name for the file type in
            // ShellFileTypeName, which is read straight afterwards. If that name is blank, the
            // extension followed by "File" is shown.
            mdlKNVL::ShowFileIcon(folder + file, pctIcon, false);
            const QString shellType = mdlKNVL::ShellFileTypeName.trimmed();
            lblType->setText(shellType.isEmpty() ? mdlKNVL::GetExtension(file) + QStringLiteral(" File")
                                                 : mdlKNVL::ShellFileTypeName);
            break;
        }
        }
        // Only a playable sound uses the sound panel; for every other class it must go, or it
        // would cover the new widgets.
        if (!sound)
            m_soundHost->HidePanel();

        SetShown(pctThumb, m_previewThumbShown);
        SetShown(lblPixels, m_previewSizeShown);
        SetShown(pctVideoInfo, video);
        SetShown(pctNone, false);
        SetShown(cmdEditDocument, document);
        SetShown(cmdEditImageDesigner, imageDesigner);
        // The button sits over the foot of the thumbnail and would be hidden by it if it were not
        // on top.
        if (imageDesigner)
            cmdEditImageDesigner->raise();
        SetShown(cmdConvertToWMA, convert);
        SetShown(lblWhyNot, whyNot);
        SetShown(pctIcon, icon);
        SetShown(lblType, type);
        SetShown(lblThumbnail, thumbnailLabel);
        SetTop(lblType, typeTop);
        SetTop(pctIcon, iconTop);
    } catch (const std::exception& e) {
        // A RaisedError has its own number and description, which are reported unchanged. Other
        // exceptions have only a text and are given a general error number.
        const auto* raised = dynamic_cast<const cv::RaisedError*>(&e);
        cv::ReportError(QStringLiteral("lstFiles_CurCellChange"),
            raised ? static_cast<int>(raised->number()) : static_cast<int>(cv::ErrInvalidProcedureCall),
            raised ? raised->description() : QString::fromUtf8(e.what()), QString(), false);
    }
}

void frmOrganizer::ShowThumb(const QString& theFilenameNoPath)
{
    const QString folder = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
    const QString path = folder + theFilenameNoPath;
    try {
        // Set before the file is looked for, so the name is known even if the picture is missing.
        // In that case the two shown flags stay as the caller left them.
        m_previewFile = theFilenameNoPath;
        if (mdlKNVL::FileExists(path)) {
            // The size from the file's header; the picture is never decoded here.
            const QSize size = QImageReader(path).size();
            // A file whose header gives no size is treated as unreadable: the stored size goes to
            // zero and neither the thumbnail nor the size line is shown.
            if (!size.isValid()) {
                lblPixels->hide();
                PreviewPictureWidth = PreviewPictureHeight = 0;
                m_previewSizeShown = m_previewThumbShown = false;
            } else {
                lblPixels->setText(QStringLiteral(" (%1x%2) pixels").arg(size.width()).arg(size.height()));
                PreviewPictureWidth = size.width();
                PreviewPictureHeight = size.height();
                const QString large = ItemFiles::LargeThumb(folder, theFilenameNoPath);
                // A thumbnail file that exists but cannot be loaded gives a null pixmap and is
                // treated like a missing one, so lblThumbnail shows through.
                const QPixmap thumb = mdlKNVL::FileExists(large) ? QPixmap(large) : QPixmap();
                if (!thumb.isNull()) {
                    // Large thumbnails are shrunk to the label and small ones stay at their own
                    // size. In the 243x147 label a 300x200 thumbnail is limited by its height and
                    // becomes 220x147.
                    pctThumb->setPixmap(thumb.width() > pctThumb->width() || thumb.height() > pctThumb->height()
                            ? thumb.scaled(pctThumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : thumb);
                    // The tag records which file the thumbnail belongs to; it is emptied whenever
                    // there is none.
                    cv::SetTag(pctThumb, theFilenameNoPath);
                    pctThumb->show();
                    m_previewThumbShown = true;
                } else {
                    pctThumb->clear();
                    cv::SetTag(pctThumb, QString());
                    pctThumb->hide();
                    m_previewThumbShown = false;
                }
                lblPixels->show();
                m_previewSizeShown = true;
            }
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("Organizer-ShowThumb"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
            QStringLiteral("Filename: ") + path, false);
    }
    if (QApplication::focusWidget() == lstFiles)
        lstFiles->setFocus();
}

QString frmOrganizer::PreviewFileName() { return m_previewFile; }

void frmOrganizer::ShowPreviewNone()
{
    // Hides everything that can stand for a file and forgets the previewed name, then puts the
    // "(none)" label on top. The next valid row hides that label again in lstFiles_CurCellChange.
    for (QWidget* w : std::initializer_list<QWidget*> {lblType, pctIcon, pctThumb, lblPixels, lblThumbnail, lblWhyNot,
             pctVideoInfo, cmdEditDocument, cmdEditImageDesigner, cmdConvertToWMA})
        SetShown(w, false);
    m_soundHost->HidePanel();
    m_previewFile.clear();
    pctNone->setText(QStringLiteral("(none)"));
    pctNone->show();
    pctNone->raise();
}

void frmOrganizer::DisplayVideoInfo()
{
    try {
        lblErrorReadingFile->hide();
        lblVideoStatus->setText(QStringLiteral("Not ready to burn to Video DVD/CD"));
        lblVideoStatus->show();
        // Forgotten before the search, so that a failure further down cannot leave the erase
        // command pointing at the previous video's prepared file.
        MoviePreparedFile.clear();
        mnuBurnVCD->setVisible(false);
        mnuBar12->setVisible(false);

        const QString folder = mdlKNVL::GetFolderPart(MovieFile);
        // If the movie itself is missing the name stays empty, no prepared version is looked for,
        // and the video counts as not prepared.
        const QString name = mdlKNVL::FileExists(MovieFile) ? mdlKNVL::GetFileNamePart(MovieFile) : QString();
        const QString prepared = name.isEmpty() ? QString() : ItemFiles::FindMovie(folder, name);
        if (!prepared.isEmpty()) {
            MoviePreparedFile = prepared;
            const QString p = mdlKNVL::GetFileNamePart(prepared);
            const QString kind = mdlKNVL::GetVideoKind(p);
            const QString kindUpper = kind.toUpper();
            const bool mpg = p.endsWith(QStringLiteral("MPG"), Qt::CaseInsensitive);
            lblVideoStatus->setText(QStringLiteral("Prepared to burn to ") + kindUpper);
            mnuBurnVCD->setText(QStringLiteral("Burn ") + kindUpper + QStringLiteral(" disc"));
            // Burning is offered for a prepared MPG of kind vcd or svcd. An svcd file gives the
            // entry "Burn SVCD disc"; a prepared file of another kind can be erased, but the burn
            // entry stays hidden.
            mnuBurnVCD->setVisible(mpg && (kind == QLatin1String("vcd") || kind == QLatin1String("svcd")));
            lblVideoStatus->setVisible(mpg);
            // The separator belongs to the burn entry and follows it, so the menu does not begin
            // with a stray line.
            mnuBar12->setVisible(mnuBurnVCD->isVisible());
        }
        mnuEraseMovie->setEnabled(!MoviePreparedFile.isEmpty());
        // Exactly one of the two pictures is shown, and erasing is possible only when there is a
        // prepared file.
        imgMovieNeedToPrepare->setVisible(MoviePreparedFile.isEmpty());
        imgMoviePrepared->setVisible(!MoviePreparedFile.isEmpty());
        lblVideoType->setText(mdlKNVL::GetExtension(MovieFile) + QStringLiteral(" Video"));
        // The display starts from zero, so a video of unknown length does not show the time of the
        // one before.
        ledTime->SetText(QStringLiteral("0:00"));
        const QString length = mdlRaredo::GetMovieDurationText(MovieFile);
        if (!length.isEmpty())
            ledTime->SetText(length);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("DisplayVideoInfo"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
            QString(), false);
        lblErrorReadingFile->show();
        lblErrorReadingFile->raise();
    }
}

void frmOrganizer::lblWhyNot_Click()
{
    cv::Ask(QStringLiteral("Because of royalty reasons.  This is so that you won't have to pay royalties for each project "
                           "that you distribute."),
        cv::PromptButtons::Ok, cv::PromptIcon::None);
}

void frmOrganizer::lblMovieOptions_Click()
{
    // The menu opens at the label's left edge, one pixel below it; popup needs screen coordinates,
    // hence the mapping.
    mnuMovieOptions->popup(lblMovieOptions->mapToGlobal(QPoint(0, lblMovieOptions->height() + 1)));
}

// Goes through the general open command, so selection mode blocks it, and every selected row is
// opened, not just the video in the pane.
void frmOrganizer::imgMoviePlay_Click() { mnuOpenItem_Click(); }

void frmOrganizer::mnuEraseMovie_Click()
{
    // With no prepared file there is nothing to erase. The original movie is not affected by this
    // command, which deletes the prepared file alone.
    if (MoviePreparedFile.isEmpty())
        return;
    const QString kind = mdlKNVL::GetVideoKind(mdlKNVL::GetFileNamePart(MoviePreparedFile)).toUpper();
    if (cv::Ask(QStringLiteral("Erase extra ") + kind + QStringLiteral(" movie file?"), cv::PromptButtons::YesNo,
            cv::PromptIcon::Question, QStringLiteral("Are you sure?"))
        != cv::PromptAnswer::Yes)
        return;
    // A failure is told as "Error deleting ..."; the status follows the disk either way.
    mdlKNVL::DeleteSingleFile(MoviePreparedFile, true);
    DisplayVideoInfo();
}

// --- The in-list narration player ---------------------------------------------------------

bool frmOrganizer::OnNarrationSymbol(const QPoint& at, int row) const
{
    // Rows count from 1 here, and the model is asked with one less. The point must be in the
    // grid's viewport coordinates, as visualRect answers in those.
    if (at.x() < 0 || row < 1 || row > m_gridModel->rowCount())
        return false;
    const QRect cell = lstFiles->visualRect(m_gridModel->index(row - 1, ItemList::colAutoplaySound - 1));
    const int s = m_images ? m_images->playSize : 16;
    const int x = at.x() - cell.left();
    const int y = at.y() - cell.top();
    // The symbol is drawn in the middle of the cell, so the click must fall in a square around the
    // centre. In a 40x20 cell with a 16 pixel symbol, x from 12 to 28 and y from 2 to 18 count as
    // a hit.
    return cell.width() / 2 - s / 2 <= x && x <= cell.width() / 2 + s / 2 && cell.height() / 2 - s / 2 <= y
        && y <= cell.height() / 2 + s / 2;
}

void frmOrganizer::lstFiles_MouseDown(Qt::MouseButton, const QPoint& at, int row, int column)
{
    try {
        ItemList& list = m_store->lstFiles;
        // Clicks outside the narration column are ignored and leave any sound playing.
        if (row < 1 || row > list.RowCount() || column != ItemList::colAutoplaySound)
            return;
        StopSound();
        m_soundHost->Stop();
        const QString cell = list.Cell(row, column);
        // The cell's text is the state of the row: "play" for a narration at rest and "stop" for
        // one being played. Any other text means there is nothing to click on.
        if (cell != QLatin1String("play") && cell != QLatin1String("stop"))
            return;
        if (!OnNarrationSymbol(at, row))
            return;
        if (cell == QLatin1String("stop")) {
            // Zero means that no row is playing. The cell is set to "play" below in either case,
            // so a "stop" left without a running narration is cleared too.
            if (InListPlayingRow != 0)
                AudioPlayerInList_EndPlay();
            list.SetCell(row, column, QStringLiteral("play"));
        } else {
            PlayNarrationInList(row);
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("lstFiles_MouseDown"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
            QString(), false);
    }
}

// Starts the narration of one row. InListPlayingRow is claimed early and given back on every
// failure, and the symbol changes only once the device is running, so a failed start leaves "play"
// in the cell.
void frmOrganizer::PlayNarrationInList(int row)
{
    ItemList& list = m_store->lstFiles;
    if (row < 1 || row > list.RowCount())
        return;
    const QString folder = m_store->FolderPath + m_store->CurrentFolderPath + QLatin1Char('/');
    const QString narration = ItemFiles::FindNarration(folder, list.Cell(row, ItemList::colFilename));
    if (narration.isEmpty())
        return;
    // There is one player for all rows, so a narration still running is ended first, which also
    // gives its row the "play" symbol back.
    if (InListPlayingRow != 0)
        AudioPlayerInList_EndPlay();
    // Has to be set before data is requested, because LoadPlayBufferInList does nothing while it
    // is zero.
    InListPlayingRow = row;
    if (AudioFileInList->status() > 0)
        AudioFileInList->CloseFile();
    AudioFileInList->OpenFile(narration);
    // A file that cannot be opened and one without samples are treated alike: it is closed again
    // and no row counts as playing.
    if (AudioFileInList->LastErrorNum() < 0 || AudioFileInList->nSamples() == 0) {
        AudioFileInList->CloseFile();
        InListPlayingRow = 0;
        return;
    }
    AudioPlayerInList->SetFormatArray(AudioFileInList->ArrayFrequency(), AudioFileInList->ArrayChannels());
    // Worked out after the player has been given the file's frequency and channels. This is the
    // amount LoadPlayBufferInList reads for each block.
    InListBufferSize = AudioPlayerInList->SecToSamples(500);
    if (!AudioPlayerInList->StartDevice() || AudioPlayerInList->LastErrorNum() < 0) {
        AudioFileInList->CloseFile();
        InListPlayingRow = 0;
        return;
    }
    list.SetCell(row, ItemList::colAutoplaySound, QStringLiteral("stop"));
    // Two blocks are queued at the start, so the second can play while the end of the first brings
    // in the next. With a single block there would be a gap after each.
    LoadPlayBufferInList();
    LoadPlayBufferInList();
}

void frmOrganizer::LoadPlayBufferInList()
{
    // A request can still arrive after playing has ended; with no playing row or no open file it
    // is ignored.
    if (InListPlayingRow == 0 || AudioFileInList->status() != 1)
        return;
    const cv::SampleArray block = AudioFileInList->readFile(InListBufferSize);
    // At the end of the file the block is empty and nothing is sent, so the player runs out of
    // queued data.
    if (!block.isEmpty())
        AudioPlayerInList->SendArray(block);
}

void frmOrganizer::AudioPlayerInList_EndPlay()
{
    // Each step on its own, so that the row's symbol always comes back.
    try {
        AudioPlayerInList->StopDevice();
    } catch (...) {
    }
    try {
        AudioFileInList->CloseFile();
    } catch (...) {
    }
    ItemList& list = m_store->lstFiles;
    // The list may have changed while the sound played. The row is checked against its present
    // length, and the cell is reset only if it still says "stop", so other text is not
    // overwritten.
    if (InListPlayingRow > 0 && InListPlayingRow <= list.RowCount()
        && list.Cell(InListPlayingRow, ItemList::colAutoplaySound) == QLatin1String("stop"))
        list.SetCell(InListPlayingRow, ItemList::colAutoplaySound, QStringLiteral("play"));
    // Cleared last, because the lines above still need the row number to find the cell.
    InListPlayingRow = 0;
}
