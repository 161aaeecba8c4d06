// The editor's Movie tab: making a movie of the saved slideshow, and what
// can be done with the movie once it exists.
#include "frmSlideShow.h"

#include "ControlTag.h"
#include "ErrorReport.h"
#include "FileChooser.h"
#include "FileSystem.h"
#include "MovieMaker.h"
#include "MovieProgressDisplay.h"
#include "PictureBox.h"
#include "Prompt.h"
#include "ShowEngine.h"
#include "VideoDiscPeer.h"
#include "mdlKNVL.h"
#include "mdlKNVLShell.h"
#include "mdlProgressPaint.h"
#include "mdlRaredoLock.h"
#include "mdlRaredoMessages.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QColor kPanel(221, 229, 229);
// The help caption is the only text that uses these two colours: white while the pointer is over
// it, slate otherwise. MovieTabEvent swaps them.
const QColor kHelpHover(255, 255, 255);
const QColor kHelpNormal(61, 94, 109);

// Makes one of the tab's panels, hidden until ShowMoviePanel picks it. The background must be
// filled because a plain child widget would otherwise let its parent show through, and these
// panels share one rectangle with others.
QWidget* MoviePanel(QWidget* parent, const char* name, const QRect& r, const QString& tag)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kPanel);
    w->setPalette(pal);
    cv::SetTag(w, tag);
    w->hide();
    return w;
}

QLabel* Caption(QWidget* parent, const QString& name, const QString& text, const QRect& r, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Qt makes radio buttons with the same parent exclude one another, so a panel that holds two
// independent choices needs a button group for each of them.
QRadioButton* Option(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

// Turning autoDefault off keeps Enter from pressing one of these buttons when they sit in a
// dialog.
QPushButton* MovieButton(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

const QString kTrouble = QStringLiteral("Having trouble saving the slideshow.  It may be open in anoter program.\r\n\r\n"
                                        "Retry?");

// A file step that the user may retry while it fails.
bool WithRetry(const std::function<bool()>& step)
{
    // The step runs at least once and is started again from its beginning after each Yes, so it
    // must be something that can be repeated. There is no limit on the tries; an answer other than
    // Yes gives up and returns false.
    while (!step()) {
        if (cv::Ask(kTrouble, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation) != cv::PromptAnswer::Yes)
            return false;
    }
    return true;
}

} // namespace

// Builds the tab's three faces: the choice of size and type, the options for a finished movie, and
// the progress panel. The last goes into pctDetails[4], which must already exist. The widgets are
// found again by object name and by array index, so the indexes used here have to match those
// tested in the click handlers below.
void frmSlideShow::BuildMovieTab(const QRect& panel, const QString& tag)
{
    // No movie yet: size and type.
    pctMovieChooseType = MoviePanel(this, "pctMovieChooseType", panel, tag);
    Caption(pctMovieChooseType, QStringLiteral("lblMovieSize"), QStringLiteral("Movie Size"), QRect(10, 6, 190, 18), true);
    static const char* const sizes[] = {"&VideoCD", "&Super VideoCD", "&DVD", "Large (1024x768 pixels)"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 22 pixels apart, so the four sizes sit at 26, 48, 70 and 92. The index doubles
        // as the format number handed to the movie job.
        optMovieFormatButton[size_t(i)] = Option(pctMovieChooseType, QStringLiteral("optMovieFormat%1").arg(i),
            QString::fromLatin1(sizes[i]), QRect(16, 26 + i * 22, 190, 20));
        // toggled is sent by the button that goes off as well as by the one that comes on. Only
        // the second may set the number, or the outcome would depend on the order of the two
        // signals. Checking a button from code also comes through here.
        connect(optMovieFormatButton[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optMovieFormat = i;
        });
    }
    // The two choices are groups of their own on one panel.
    auto* sizeGroup = new QButtonGroup(pctMovieChooseType);
    // Without the groups, choosing a movie type would clear the chosen size, as all six buttons
    // have the same parent.
    for (QRadioButton* b : optMovieFormatButton)
        sizeGroup->addButton(b);
    Caption(pctMovieChooseType, QStringLiteral("lblMovieType"), QStringLiteral("Movie Type"), QRect(220, 6, 110, 18), true);
    // MPEG is shown above AVI but has index 1. Index 0 means AVI wherever optMovieType is tested.
    optMovieTypeButton[1] = Option(pctMovieChooseType, QStringLiteral("optMovieType1"), QStringLiteral("MPEG"),
        QRect(226, 26, 100, 20));
    optMovieTypeButton[0]
        = Option(pctMovieChooseType, QStringLiteral("optMovieType0"), QStringLiteral("AVI"), QRect(226, 48, 100, 20));
    auto* typeGroup = new QButtonGroup(pctMovieChooseType);
    typeGroup->addButton(optMovieTypeButton[0]);
    typeGroup->addButton(optMovieTypeButton[1]);
    for (int i = 0; i < 2; ++i) {
        connect(optMovieTypeButton[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optMovieType = i;
        });
    }
    lblMovieDifference = Caption(pctMovieChooseType, QStringLiteral("lblMovieDifference"),
        QStringLiteral("Help on these options"), QRect(12, 140, 160, 18));
    {
        QFont f = lblMovieDifference->font();
        f.setUnderline(true);
        lblMovieDifference->setFont(f);
    }
    SetTextColour(lblMovieDifference, kHelpNormal);
    lblMovieDifference->setCursor(Qt::PointingHandCursor);
    // Without mouse tracking, Qt sends move events only while a button is held down, and the
    // caption would not react to a pointer passing over it.
    lblMovieDifference->setMouseTracking(true);
    lblMovieDifference->installEventFilter(this);
    pctMovieChooseType->setMouseTracking(true);
    pctMovieChooseType->installEventFilter(this);
    // The option buttons lie between the caption and the bare panel. They are watched too, so that
    // a pointer going straight from the caption to a button still puts the normal colour back.
    for (QRadioButton* b : optMovieFormatButton)
        b->installEventFilter(this);
    for (QRadioButton* b : optMovieTypeButton)
        b->installEventFilter(this);
    cmdCreateMovie = MovieButton(pctMovieChooseType, "cmdCreateMovie", QStringLiteral("&Make Movie"),
        QRect(220, 132, 105, 26));
    connect(cmdCreateMovie, &QPushButton::clicked, this, &frmSlideShow::cmdCreateMovie_Click);

    // A movie exists.
    pctMovieCreateOrBurn = MoviePanel(this, "pctMovieCreateOrBurn", panel, tag);
    Label13 = Caption(pctMovieCreateOrBurn, QStringLiteral("Label13"), QString(), QRect(10, 6, 315, 20), true);
    Label13->setWordWrap(true);
    static const char* const options[] = {"Burn to Disc", "Create New Movie", "Erase movie",
        "Watch movie in default player", "Save movie file as..."};
    // These five are the sole radio buttons on their panel, so Qt's own exclusion is enough.
    // cmdMovieNext_Click reads them by index: 0 burns, 1 starts a new movie, 2 erases, 3 plays and
    // 4 saves a copy.
    for (int i = 0; i < 5; ++i)
        optMovieOption[size_t(i)] = Option(pctMovieCreateOrBurn, QStringLiteral("optMovieOption%1").arg(i),
            QString::fromLatin1(options[i]), QRect(20, 30 + i * 22, 220, 20));
    cmdMovieNext = MovieButton(pctMovieCreateOrBurn, "cmdMovieNext", QStringLiteral("&Next"), QRect(250, 132, 75, 26));
    connect(cmdMovieNext, &QPushButton::clicked, this, &frmSlideShow::cmdMovieNext_Click);

    // Making: the progress panel.
    QWidget* progress = pctDetails[4];
    Caption(progress, QStringLiteral("lblPleaseWait"), QStringLiteral("Please Wait...Creating Movie"),
        QRect(10, 4, 240, 18), true);
    pctMakeMoviePreview = new cv::PictureBox(progress);
    pctMakeMoviePreview->setObjectName(QStringLiteral("pctMakeMoviePreview"));
    pctMakeMoviePreview->setGeometry(10, 24, 120, 90);
    pctMakeMoviePreview->Surface().fill(Qt::black);
    Caption(progress, QStringLiteral("lblFramesCaption"), QStringLiteral("Frames"), QRect(144, 30, 56, 18));
    lblFrames = Caption(progress, QStringLiteral("lblFrames"), QStringLiteral("0"), QRect(204, 30, 120, 18));
    Caption(progress, QStringLiteral("lblCurrentCaption"), QStringLiteral("Current"), QRect(144, 52, 56, 18));
    lblCreateMovieCurrentTime
        = Caption(progress, QStringLiteral("lblCreateMovieCurrentTime"), QStringLiteral("0:00"), QRect(204, 52, 120, 18));
    Caption(progress, QStringLiteral("lblTotalCaption"), QStringLiteral("Total"), QRect(144, 74, 56, 18));
    lblCreateMovieTotalTime
        = Caption(progress, QStringLiteral("lblCreateMovieTotalTime"), QStringLiteral("0:00"), QRect(204, 74, 120, 18));
    lblCreateMovieStatus = Caption(progress, QStringLiteral("lblCreateMovieStatus"),
        QStringLiteral("Creating Movie... 0%"), QRect(10, 118, 230, 18));
    pctMovieProgress = new cv::PictureBox(progress);
    pctMovieProgress->setObjectName(QStringLiteral("pctMovieProgress"));
    pctMovieProgress->setGeometry(10, 140, 230, 16);
    // Watched for its Show event, on which MovieTabEvent paints the bar empty.
    pctMovieProgress->installEventFilter(this);
    Label17 = Caption(progress, QStringLiteral("Label17"), QStringLiteral("0"), QRect(0, 0, 10, 10));
    Label17->hide();
    cmdCancelMovie = MovieButton(progress, "cmdCancelMovie", QStringLiteral("&Cancel"), QRect(250, 132, 75, 26));
    connect(cmdCancelMovie, &QPushButton::clicked, this, &frmSlideShow::cmdCancelMovie_Click);
    // The form owns the display. cmdCreateMovie_Click lends its plain pointer to the job, so the
    // display must outlive the making of a movie.
    m_movieDisplay = std::make_unique<MovieProgressDisplay>(*this);
    // The factory can be replaced to supply another writer; cmdCreateMovie_Click makes this same
    // kind itself if the factory is empty.
    movieWriterFactory = [] { return cv::CreateFfmpegMovieWriter(); };
}

// Takes the events of the tab's watched widgets. It returns true just for a left click on the help
// caption, which ends there; the rest return false and go on to the widget as usual.
bool frmSlideShow::MovieTabEvent(QObject* watched, QEvent* event)
{
    // Until BuildMovieTab has made the caption there is nothing of this tab to compare with.
    if (!lblMovieDifference)
        return false;
    const QEvent::Type type = event->type();
    // Starts the bar at 0 whenever it appears, so that a second movie does not open with the first
    // one's progress.
    if (watched == pctMovieProgress && type == QEvent::Show) {
        mdlProgressPaint::PaintProgress(pctMovieProgress, 0, true, false, false, false);
        return false;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        // The caption is lit by a move or enter over itself and put back by one over the panel or
        // an option button. Nothing waits for a leave event.
        if (watched == lblMovieDifference)
            SetTextColour(lblMovieDifference, kHelpHover);
        else if (watched == pctMovieChooseType
            || std::find(optMovieFormatButton.begin(), optMovieFormatButton.end(), watched) != optMovieFormatButton.end()
            || std::find(optMovieTypeButton.begin(), optMovieTypeButton.end(), watched) != optMovieTypeButton.end())
            SetTextColour(lblMovieDifference, kHelpNormal);
        return false;
    }
    // The release counts as the click, and other mouse buttons pass through.
    if (watched == lblMovieDifference && type == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblMovieDifference_Click();
        return true;
    }
    return false;
}

// Brings one panel forward and hides the rest, so that exactly one of the detail panels and the
// two movie panels is visible. The panel passed in must not be null, because it is raised and
// remembered as m_shownPanel.
void frmSlideShow::ShowMoviePanel(QWidget* shown)
{
    for (QWidget* p : pctDetails)
        p->setVisible(p == shown);
    pctMovieChooseType->setVisible(shown == pctMovieChooseType);
    pctMovieCreateOrBurn->setVisible(shown == pctMovieCreateOrBurn);
    shown->raise();
    m_shownPanel = shown;
}

// The path ends with a slash, so callers add a file name directly.
QString frmSlideShow::MovieFolder() const
{
    return SlideshowDocument::FilesFolder() + doc.SlideshowFolder + QStringLiteral("/SlideShowMovies/");
}

// Finds the slideshow's movie by looking in the folder rather than by a stored name. The result is
// empty for a slideshow without a name or folder, for a folder that cannot be listed and for one
// with no match.
QString frmSlideShow::ExistingMovie() const
{
    if (doc.SlideshowFileName.isEmpty() || doc.SlideshowFolder.isEmpty())
        return QString();
    // The name has to be the slideshow's, then a size word, then three characters of extension.
    // For a slideshow called Trip, Trip.vcd.mpg matches, while ~Trip.vcd.mpg.part does not.
    const cv::fs::Listing movies
        = cv::fs::List(MovieFolder(), doc.SlideshowFileName + QStringLiteral(".*.???"), cv::fs::ListFlag::Files);
    if (!movies.ok || movies.entries.isEmpty())
        return QString();
    return MovieFolder() + movies.entries.first().name;
}

// Puts a finished movie in place of the older one. The new file first enters the folder under a
// temporary name, then the older movies are deleted, then the new one gets its real name. True
// means the new movie is in place; after false the caller removes whatever is left at the working
// path.
bool frmSlideShow::KeepNewMovie(const QString& working, const QString& finalName)
{
    const QString folder = MovieFolder();
    // The folder is checked as well as made, because a plain file could already have that name.
    if (!WithRetry([&] { return mdlKNVL::MakeAllFolders(folder) && QFileInfo(folder).isDir(); }))
        return false;
    // In beside the older movie under a name no reader takes for a movie.
    const QString entering = folder + QStringLiteral("~") + finalName + QStringLiteral(".part");
    // QFile::rename does not overwrite, so a leftover from an earlier attempt would make each
    // retry fail.
    QFile::remove(entering);
    // If the working file is on another drive, Qt copies it instead of renaming. Doing that under
    // the temporary name keeps a half-copied movie from being found by ExistingMovie.
    if (!WithRetry([&] { return QFile::rename(working, entering); }))
        return false;
    // Both kinds are deleted whichever is being added, so that going from AVI to MPEG leaves one
    // movie. The new file is not matched, since its name starts with a tilde.
    mdlKNVL::DeleteFiles(folder, doc.SlideshowFileName + QStringLiteral(".*.mp?"));
    mdlKNVL::DeleteFiles(folder, doc.SlideshowFileName + QStringLiteral(".*.avi"));
    // Asks the folder itself what remains instead of relying on how the deletions went.
    const auto left = [&](const QString& pattern) {
        const cv::fs::Listing l = cv::fs::List(folder, doc.SlideshowFileName + pattern, cv::fs::ListFlag::Files);
        return l.ok && !l.entries.isEmpty();
    };
    // With two movies side by side, ExistingMovie would return whichever was listed first.
    if (left(QStringLiteral(".*.mp?")) || left(QStringLiteral(".*.avi"))) {
        // An older movie could not go: it stays the slideshow's movie.
        QFile::remove(entering);
        return false;
    }
    if (!WithRetry([&] { return QFile::rename(entering, folder + finalName); })) {
        QFile::remove(entering);
        return false;
    }
    return true;
}

// Makes the movie from start to end within this one call. First come the questions that may stop
// it, then the switch to the progress panel, the making itself, the move into the slideshow's
// folder and the return to the normal tab. The early returns come before any state is changed, so
// they have nothing to undo.
void frmSlideShow::cmdCreateMovie_Click()
{
    // The cancel button has to work during the making, so clicks can arrive while this method is
    // still running. A second start is turned away here.
    if (doc.movieInProgress)
        return;
    // Size 3 is the large one and type 0 is AVI. Neither can be burned to a disc by
    // cmdMovieNext_Click, and the user must agree before going on.
    if (optMovieFormat == 3 || optMovieType == 0) {
        if (!mdlRaredo::DisplayMessage(5))
            return;
    }
    // The length of the text stands in for the length of the show: 9:59 has four characters and
    // passes unasked, while 10:00 has five and brings up the question.
    if (lblPictureTime->text().trimmed().size() > 4) {
        if (!mdlRaredo::DisplayMessage(12))
            return;
    }
    if (!m_showEngine) {
        cv::ReportError(QStringLiteral("cmdCreateMovie_Click"), cv::ErrInvalidProcedureCall,
            QStringLiteral("The slideshow engine is not bound to the editor."));
        return;
    }
    doc.movieInProgress = true;
    // A cancelled run leaves the flag set and the cancel button disabled, so both are reset before
    // each new movie.
    CancelMovie = false;
    cmdCancelMovie->setEnabled(true);
    SetSlideshowPlayMode(QStringLiteral("createMovie"));
    // OK and Cancel stay off until the end, so that the editor is not closed with them while its
    // engine is in use.
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    const bool avi = optMovieType == 0;
    const QString extension = avi ? QStringLiteral("avi") : QStringLiteral("mpg");
    lblCreateMovieStatus->setText(QStringLiteral("Creating Movie... 0%"));
    lblFrames->setText(QStringLiteral("0"));
    ShowMoviePanel(pctDetails[4]);
    pctTab[4]->raise();

    MovieJob job;
    // Holds the format to the four sizes offered, both for the job and for the size word asked for
    // later.
    job.format = std::clamp(optMovieFormat, 0, 3);
    job.avi = avi;
    // The setting's default of 0 means NTSC; another value turns it off.
    job.ntsc = mdlSettings::GetIntSetting(QStringLiteral("Video Type"), 0) == 0;
    job.preview = m_movieDisplay.get();
    // The job asks through this callback, which is how a click on the cancel button reaches the
    // running work.
    job.cancelled = [this] { return CancelMovie; };
    job.enableCreate = [this](bool on) { cmdCreateMovie->setEnabled(on); };
    std::unique_ptr<cv::MovieWriter> writer = movieWriterFactory ? movieWriterFactory() : cv::CreateFfmpegMovieWriter();
    const MovieOutcome outcome = mdlImageFile::ssCreateMovie(*m_showEngine, *writer, job);
    // The writer is destroyed before its file is looked for and moved, as Windows may refuse to
    // rename a file that is still open.
    writer.reset();
    SetSlideshowPlayMode(QStringLiteral("stop"));

    // Stays empty unless a new movie is kept, and is saved in that state below.
    QString sizeWord;
    const QString working = MovieFiles::WorkingFile(extension);
    // CancelMovie is tested besides the outcome, so a cancel that arrives too late to stop the
    // making still discards the movie.
    if (outcome == MovieOutcome::Done && !CancelMovie && QFile::exists(working)) {
        const QString word = MovieFiles::SizeWord(job.format);
        // The parts joined here are what ExistingMovie and the burn option look for later, as in
        // Trip.vcd.mpg.
        if (KeepNewMovie(working, doc.SlideshowFileName + QLatin1Char('.') + word + QLatin1Char('.') + extension))
            sizeWord = word;
        else
            QFile::remove(working);
        if (mdlSettings::GetBoolSetting(QStringLiteral("Project Size Include Movies"), false))
            mdlRaredo::VerifySpaceAvailable();
    }
    // The type is remembered even after a cancel or failure, whereas the size is then saved as an
    // empty string.
    mdlSettings::SaveStringSetting(QStringLiteral("Default Movie Size"), sizeWord);
    mdlSettings::SaveStringSetting(QStringLiteral("Default Movie Type"), avi ? QStringLiteral("AVI") : QStringLiteral("MPEG"));
    // movieInProgress is still set during this call, so nothing that happens in it can start
    // another movie.
    SetTab(4);
    doc.movieInProgress = false;
    cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
}

// Only leaves a request. The making stops when it next asks job.cancelled, and the button goes
// grey to show that the click was taken.
void frmSlideShow::cmdCancelMovie_Click()
{
    CancelMovie = true;
    cmdCancelMovie->setEnabled(false);
}

void frmSlideShow::lblMovieDifference_Click()
{
    mdlRaredo::DisplayMessage(4);
}

// Carries out the option chosen for the finished movie. The movie is looked up afresh on each
// click, and nothing happens if it has gone in the meantime.
void frmSlideShow::cmdMovieNext_Click()
{
    try {
        const QString movie = ExistingMovie();
        if (movie.isEmpty())
            return;
        // Lower case lets the size words be found however the file name is written.
        const QString name = QFileInfo(movie).fileName().toLower();
        const QString onlyMpeg
            = QStringLiteral("Only \"MPEG\" files made to VCD or SVCD size may be burned directly to a disc playable in "
                             "your DVD player.");
        if (optMovieOption[0]->isChecked()) {
            if (name.right(3).toUpper() != QLatin1String("MPG")) {
                cv::ShowMessage(onlyMpeg, cv::PromptIcon::Exclamation);
            } else if (name.contains(QLatin1String(".dvd."))) {
                cv::ShowMessage(QStringLiteral("Burn DVD movies using the \"Publish\" option on the main menu after you "
                                               "have designed your DVD menu."),
                    cv::PromptIcon::Exclamation);
            } else if (name.contains(QLatin1String(".vcd.")) || name.contains(QLatin1String(".svcd."))) {
                // The dots keep the two words apart: trip.svcd.mpg does not contain .vcd. because
                // an s comes before the v. The peer is told 2 for SVCD and 1 for VCD.
                const int kind = name.contains(QLatin1String(".svcd.")) ? 2 : 1;
                // There may be no peer to burn with, in which case the user is told so.
                if (VideoDiscPeer* peer = CurrentVideoDiscPeer())
                    peer->BurnMovie(kind, movie);
                else
                    cv::ShowMessage(QStringLiteral("Burning movie discs is not available in this version."),
                        cv::PromptIcon::Information);
            } else {
                cv::ShowMessage(onlyMpeg, cv::PromptIcon::Exclamation);
            }
        } else if (optMovieOption[2]->isChecked()) {
            if (cv::Ask(QStringLiteral("Are you sure you want to erase the slideshow movie?\r\n\r\n(You can regenerate "
                                       "it at any time.)"),
                    cv::PromptButtons::YesNo, cv::PromptIcon::Question, QStringLiteral("Delete?"))
                != cv::PromptAnswer::Yes)
                return;
            // Uses the same pattern as ExistingMovie, so whatever that method could find is
            // erased.
            mdlKNVL::DeleteFiles(MovieFolder(), doc.SlideshowFileName + QStringLiteral(".*.???"));
            if (mdlSettings::GetBoolSetting(QStringLiteral("Project Size Include Movies"), false))
                mdlRaredo::VerifySpaceAvailable();
            // Sets the current tab again, since the panel on show belongs to the movie just
            // erased.
            SetTab(doc.currentTab);
        } else if (optMovieOption[3]->isChecked()) {
            mdlKNVL::RunFile(movie);
        } else if (optMovieOption[1]->isChecked()) {
            // Goes back to the choice of size and type and leaves the old movie alone. It is
            // replaced in KeepNewMovie once a new one has been made.
            ShowMoviePanel(pctMovieChooseType);
            pctTab[4]->raise();
        } else if (optMovieOption[4]->isChecked()) {
            // Three characters are enough, as ExistingMovie accepts no other length of extension.
            const QString extension = name.right(3);
            // A title can be blank or lose its characters when made into a file name. The fixed
            // word prevents a proposal such as .mpg with nothing before it.
            QString proposed = mdlKNVL::MakeSafeName(txtTitle->text().trimmed()).trimmed();
            if (proposed.isEmpty())
                proposed = QStringLiteral("Slideshow");
            proposed += QLatin1Char('.') + extension;
            const QString filter = extension.toUpper() == QLatin1String("AVI")
                ? QStringLiteral("AVI files (*.avi);;All Files (*)")
                : QStringLiteral("MPEG files (*.mpg *.mpeg);;All Files (*)");
            const QString target
                = cv::CurrentFileChooser().ChooseSaveFile(this, QStringLiteral("Save As..."), filter, proposed);
            if (target.isEmpty())
                return;
            // Choosing the movie itself ends here, because the steps below would delete it to make
            // room for its own copy.
            if (QFileInfo(target).absoluteFilePath() == QFileInfo(movie).absoluteFilePath())
                return;
            if (QFile::exists(target)
                && cv::Ask(target + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                       cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("Save As..."))
                    != cv::PromptAnswer::Yes)
                return;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The copy is complete before it takes the chosen name.
            const QString part = target + QStringLiteral(".part");
            // QFile::copy does not overwrite, so a leftover part file would block the copy.
            QFile::remove(part);
            bool copied = QFile::copy(movie, part);
            if (copied) {
                // The file being replaced is deleted only after the whole copy has been written,
                // because QFile::rename needs the name to be free.
                QFile::remove(target);
                copied = QFile::rename(part, target);
            }
            if (!copied)
                QFile::remove(part);
            QApplication::restoreOverrideCursor();
            if (!copied)
                cv::ReportError(QStringLiteral("cmdMovieNext_Click"), cv::ErrPathFileAccess,
                    QStringLiteral("The movie could not be copied to ") + target);
        }
    } catch (const std::exception& e) {
        // An exception can come before or after the wait cursor was set, so the cursor is restored
        // just when one is in force.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        cv::ReportException(QStringLiteral("cmdMovieNext_Click"), e);
    }
}
