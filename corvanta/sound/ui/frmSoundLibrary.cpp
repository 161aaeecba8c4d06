/*
 * Shows sound categories that open in place to list their sounds, lets one sound play, and hands
 * back the chosen path. The constructor builds the controls, connects the player and fills the
 * grid; from then on the grid's signals and eventFilter lead to the actions. A row's kind and play
 * state are read from its icon names, and its key holds the full path. m_playingRow ties the grid
 * to the player and the file: StartPlay sets it, LoadPlayBuffer and ShowElapsed do nothing while
 * it is 0, and EndPlay clears it.
 */
#include "frmSoundLibrary.h"

#include "AudioFile.h"
#include "AudioInfo.h"
#include "AudioPlayer.h"
#include "ControlTag.h"
#include "FileSystem.h"
#include "Grid.h"
#include "ImageList.h"
#include "Prompt.h"
#include "ShellLaunch.h"
#include "SoundGridIcons.h"
#include "SoundLibrary.h"
#include "Twips.h"
#include "frmGraphics.h"
#include "mdlAudio.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"
#include "mdlSettings.h"
#include "HelpKey.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

using namespace SoundGridIcons;

namespace {
constexpr int kHelpContext = 1410;
// Columns are 1-based, in the order of the AddCol calls in SetupGrid. Qt's own item() counts from
// 0, hence the "- 1" wherever it is used.
constexpr int kName = 1;
constexpr int kLength = 2;
constexpr int kPlay = 3;
// Darker than the grey-blue of dark window backgrounds: the themed background
// here is light, where that grey could not be read.
const QColor kLinkColor(40, 90, 110);
const QColor kLinkHoverColor(0, 60, 160);

void SetLinkColor(QLabel* label, const QColor& color)
{
    label->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;").arg(color.name()));
}

void ReportError(const char* procedure, const QString& what)
{
    mdlRaredo::LogError(5, what, QString::fromLatin1(procedure), QString(), false);
}
} // namespace

// Controls come first, then the player's signals, then the rows that can start a sound. The
// buttons, the link and the help picture get their places in resizeEvent, which Qt delivers when
// the window is first shown.
frmSoundLibrary::frmSoundLibrary(QWidget* parent)
    : QDialog(parent)
    , m_file(std::make_unique<cv::AudioFile>())
    , AudioPlayer(std::make_unique<cv::AudioPlayer>())
    , theSoundInfo(std::make_unique<cv::AudioInfo>())
{
    setObjectName(QStringLiteral("frmSoundLibrary"));
    setWindowTitle(QStringLiteral("Sound Library"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(cv::TwipsToPixels(7200), cv::TwipsToPixels(6600));
    setMinimumSize(cv::TwipsToPixels(6000), cv::TwipsToPixels(4800));

    lblHeading = new QLabel(QStringLiteral("Sound Library"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = lblHeading->font();
    heading.setPointSize(14);
    heading.setBold(true);
    lblHeading->setFont(heading);
    lblHeading->setGeometry(cv::TwipsToRect(240, 120, 6000, 420));

    lblInstructions = new QLabel(QStringLiteral("Please select a sound and click \"OK\"."), this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setGeometry(cv::TwipsToRect(240, 540, 6600, 300));

    grid = new cv::Grid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(cv::TwipsToRect(240, 900, 6720, 4320));
    cv::SetTag(grid, QStringLiteral("AnchorR AnchorB"));

    cmdEditLibrary = new QPushButton(QStringLiteral("&Edit Library"), this);
    cmdEditLibrary->setObjectName(QStringLiteral("cmdEditLibrary"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // MarkSelection enables OK once the current row is a sound; a category row disables it again.
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    lblLink = new QLabel(QStringLiteral("Click here to see how you can get more royalty-free music."), this);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    cv::SetTag(lblLink, QStringLiteral("NeedHand"));
    SetLinkColor(lblLink, kLinkColor);
    lblLink->installEventFilter(this);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmGraphics::Get().imgHelpSmall);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    connect(cmdOK, &QPushButton::clicked, this, &frmSoundLibrary::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSoundLibrary::cmdCancel_Click);
    connect(cmdEditLibrary, &QPushButton::clicked, this, &frmSoundLibrary::cmdEditLibrary_Click);

    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyHandCursors(this);
    SelectedSoundFile.clear();
    m_playingRow = 0;

    mdlAudio::SetAudioPlayerDevice(AudioPlayer.get());
    // Both signals get the same answer: one more block is read and sent, which keeps up the queue
    // that StartPlay begins with two blocks.
    connect(AudioPlayer.get(), &cv::AudioPlayer::RequestOnLoadArray, this, [this] { LoadPlayBuffer(); });
    connect(AudioPlayer.get(), &cv::AudioPlayer::EndArrayPlay, this, [this] { LoadPlayBuffer(); });
    connect(AudioPlayer.get(), &cv::AudioPlayer::EndPlay, this, [this] { EndPlay(); });
    connect(AudioPlayer.get(), &cv::AudioPlayer::Timer, this, [this](qint64 samples, int, int) { ShowElapsed(samples); });

    SetupGrid();
    ListCategories();
    mdlGeneralTheme::ApplyFormTheme(this);
}

// EndPlay needs the grid, the player and the file, so it runs first. The player goes before the
// file because its signals lead to LoadPlayBuffer, which reads from m_file.
frmSoundLibrary::~frmSoundLibrary()
{
    EndPlay();
    AudioPlayer.reset();
    m_file.reset();
    theSoundInfo.reset();
    mdlKNVL::FormUnloaded(this);
}

void frmSoundLibrary::SetupGrid()
{
    grid->AddCol(QStringLiteral("name"), QStringLiteral("Sound"), cv::TwipsToPixels(4320));
    grid->AddCol(QStringLiteral("length"), QStringLiteral("Length"), cv::TwipsToPixels(1000));
    grid->AddCol(QStringLiteral("play"), QStringLiteral("Play"), cv::TwipsToPixels(1100));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row order carries meaning: a category's sounds are the rows right below it, and m_playingRow
    // is a plain row number. Sorting would break both.
    grid->setSortingEnabled(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(28);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setIconSize(QSize(44, 24));
    grid->setShowGrid(false);
    grid->setStyleSheet(QStringLiteral("QTableView { outline: 0; }"));
    // Key presses reach the grid itself but mouse presses reach its viewport, so the filter is
    // needed on both.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    // Qt's signals count from 0 and the handlers here from 1. With no current cell Qt sends -1,
    // which becomes 0, the value for no row.
    connect(grid, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int col) { grid_DblClick(row + 1, col + 1); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { MarkSelection(row + 1); });
}

void frmSoundLibrary::ListCategories()
{
    const QString library = SoundLibrary::LibraryFolder();
    for (const QString& name : SoundLibrary::Categories(library)) {
        // The key is the category's full path, which OpenCategory later passes to SoundsIn through
        // RowPath.
        const int row = grid->AddRow(library + name);
        grid->SetCellValue(row, kName, name);
        QFont bold = grid->font();
        bold.setPointSize(12);
        bold.setBold(true);
        grid->item(row - 1, kName - 1)->setFont(bold);
        SetCellIcon(*grid, row, kName, QStringLiteral("FolderClosed"), 0);
        grid->SetCellValue(row, kLength, QString());
        grid->SetCellValue(row, kPlay, QString());
    }
}

QString frmSoundLibrary::RowPath(int row) const
{
    return row >= 1 && row <= grid->RowCount() ? grid->RowKey(row) : QString();
}

// Compares the plain form of the icon name, so a row counts as a category whether its folder is
// open or closed, highlighted or not. A new icon for category rows must therefore also begin with
// "Folder".
bool frmSoundLibrary::IsCategoryRow(int row) const
{
    return PlainForm(CellIcon(*grid, row, kName)).startsWith(QLatin1String("Folder"));
}

bool frmSoundLibrary::IsSoundRow(int row) const
{
    return PlainForm(CellIcon(*grid, row, kName)) == QLatin1String("note");
}

void frmSoundLibrary::Beep()
{
    ++m_beeps;
    QApplication::beep();
}

// Exceptions are logged here because the callers are event handlers, and Qt does not support
// exceptions passing through its event loop.
void frmSoundLibrary::ToggleCategory(int row)
{
    try {
        // Opening or closing a category adds or removes rows. With a sound playing in row 7, two
        // rows added above it would leave m_playingRow pointing at another row, so the request is
        // refused with a beep.
        if (m_playingRow != 0) {
            Beep();
            return;
        }
        if (PlainForm(CellIcon(*grid, row, kName)) == QLatin1String("FolderClosed"))
            OpenCategory(row);
        else
            CloseCategory(row);
    } catch (const std::exception& e) {
        ReportError("grid_DblClick", QString::fromUtf8(e.what()));
    }
}

// Inserts the sounds directly below the category row, so that CloseCategory can find them again as
// one unbroken run.
void frmSoundLibrary::OpenCategory(int row)
{
    SetCellIcon(*grid, row, kName, QStringLiteral("FolderOpenHi"));
    grid->setUpdatesEnabled(false);
    int at = row;
    QFont regular = grid->font();
    regular.setPointSize(10);
    for (const SoundLibrary::Sound& sound : SoundLibrary::SoundsIn(RowPath(row))) {
        if (grid->RowIndex(sound.path) != 0)
            continue; // listed already (a name twice in other capitals)
        // Each sound goes in before the row after the last one placed. For a category in row 2 of
        // 5 the first goes before row 3 and the next before row 4; for one in row 5 there is no
        // row 6, so 0 is passed and the sound goes last.
        const int before = at + 1 <= grid->RowCount() ? at + 1 : 0;
        at = grid->AddRow(sound.path, before);
        grid->SetCellValue(at, kName, sound.description);
        grid->item(at - 1, kName - 1)->setFont(regular);
        SetCellIcon(*grid, at, kName, QStringLiteral("note"), 20);
        // The length is 64-bit and the time text takes 32 bits, so it is capped at 2147483647 ms,
        // where the cast would otherwise wrap.
        const qint64 ms = theSoundInfo->HeaderLengthMs(sound.path);
        grid->SetCellValue(at, kLength, mdlAudio::MillisecondsToTimeText(qint32(qMin<qint64>(ms, INT32_MAX)), false));
        grid->SetCellValue(at, kPlay, QString());
        SetCellIcon(*grid, at, kPlay, QStringLiteral("Play"), 0);
    }
    grid->setUpdatesEnabled(true);
}

void frmSoundLibrary::CloseCategory(int row)
{
    SetCellIcon(*grid, row, kName, QStringLiteral("FolderClosedHi"));
    grid->setUpdatesEnabled(false);
    // The next row is always row + 1, since each removal moves the rest up. The loop ends at the
    // following category or at the end of the grid.
    while (row + 1 <= grid->RowCount() && IsSoundRow(row + 1))
        grid->RemoveRow(row + 1);
    grid->setUpdatesEnabled(true);
}

void frmSoundLibrary::grid_DblClick(int row, int col)
{
    if (row < 1 || row > grid->RowCount())
        return;
    if (IsCategoryRow(row)) {
        ToggleCategory(row);
        return;
    }
    // The Play column is left out, so a quick double press on the play icon does not choose the
    // sound and close the window.
    if (IsSoundRow(row) && (col == kName || col == kLength)) {
        SelectedSoundFile = RowPath(row);
        done(QDialog::Accepted);
    }
}

// The icon decides what a press does: "Stop" ends the sound, "Play" starts it. Both are compared
// in plain form because the selected row shows the highlighted one.
void frmSoundLibrary::PressPlayColumn(int row)
{
    try {
        if (!IsSoundRow(row))
            return;
        const QString icon = PlainForm(CellIcon(*grid, row, kPlay));
        if (icon == QLatin1String("Stop")) {
            EndPlay();
            // eventFilter sees the press before the grid moves its selection, so EndPlay may still
            // find another row current and set the plain icon. The pressed row is about to be
            // current, hence the highlighted one.
            SetCellIcon(*grid, row, kPlay, QStringLiteral("PlayHi"));
        } else if (icon == QLatin1String("Play")) {
            StartPlay(row);
        }
    } catch (const std::exception& e) {
        ReportError("grid_MouseDown", QString::fromUtf8(e.what()));
    }
}

// Ends a sound that is still playing, opens the file, gives the player its format and queues two
// blocks. If the file or the device fails, the file is closed and m_playingRow returns to 0, so
// categories can be opened and closed again.
void frmSoundLibrary::StartPlay(int row)
{
    if (m_playingRow != 0)
        EndPlay();
    // Set before the device starts, because LoadPlayBuffer ignores requests while this is 0.
    m_playingRow = row;
    QFont bold = grid->font();
    bold.setBold(true);
    grid->item(row - 1, kPlay - 1)->setFont(bold);
    if (m_file->status() > 0)
        m_file->CloseFile();
    m_file->OpenFile(RowPath(row));
    if (m_file->LastErrorNum() < 0 || m_file->nSamples() <= 0) {
        m_file->CloseFile();
        m_playingRow = 0;
        return;
    }
    // The format must be known first: how many samples 1000 ms takes depends on the frequency.
    // Despite its name, SecToSamples is given milliseconds here.
    AudioPlayer->SetFormatArray(m_file->ArrayFrequency(), m_file->ArrayChannels());
    m_bufferSize = AudioPlayer->SecToSamples(1000);
    if (!AudioPlayer->StartDevice() || AudioPlayer->LastErrorNum() < 0) {
        m_file->CloseFile();
        m_playingRow = 0;
        return;
    }
    SetCellIcon(*grid, row, kPlay, QStringLiteral("StopHi"));
    // Two blocks are queued so that one is waiting while the other plays; a single block would
    // leave a gap while the next is read.
    LoadPlayBuffer();
    LoadPlayBuffer();
}

void frmSoundLibrary::LoadPlayBuffer()
{
    if (m_playingRow == 0 || m_file->status() != 1)
        return;
    const cv::SampleArray block = m_file->readFile(m_bufferSize);
    // A block of at most one element is taken as nothing left to play. Nothing more is sent, and
    // the blocks already queued play out.
    if (block.size() > 1)
        AudioPlayer->SendArray(block);
}

void frmSoundLibrary::ShowElapsed(qint64 samples)
{
    if (m_playingRow < 1 || m_playingRow > grid->RowCount())
        return;
    // The result is used as milliseconds, whatever the name SamplesToSec says, and is capped in
    // the same way as the lengths in OpenCategory.
    const qint64 ms = AudioPlayer->SamplesToSec(samples);
    grid->SetCellValue(m_playingRow, kPlay, mdlAudio::MillisecondsToTimeText(qint32(qMin<qint64>(ms, INT32_MAX)), false));
}

// Shared by the stop icon, the player's end signal, the start of another sound, closing and
// destruction, so it must bear being called when nothing plays: with m_playingRow at 0 it leaves
// the grid alone.
void frmSoundLibrary::EndPlay()
{
    if (AudioPlayer)
        AudioPlayer->StopDevice();
    if (m_file && m_file->status() > 0)
        m_file->CloseFile();
    // The row is kept in a local and the member cleared before the grid changes, so a late time
    // signal cannot write into the Play cell again.
    const int row = m_playingRow;
    m_playingRow = 0;
    if (row < 1 || row > grid->RowCount())
        return;
    SetCellIcon(*grid, row, kPlay, grid->CurRow() == row ? QStringLiteral("PlayHi") : QStringLiteral("Play"));
    grid->SetCellValue(row, kPlay, QString());
    QFont regular = grid->font();
    grid->item(row - 1, kPlay - 1)->setFont(regular);
}

// Gives the current row the highlighted icons and the other rows the plain ones. Cells without an
// icon are skipped, and an icon is set only when its name changes.
void frmSoundLibrary::MarkSelection(int row)
{
    cmdOK->setEnabled(IsSoundRow(row));
    for (int r = 1; r <= grid->RowCount(); ++r) {
        for (int c : {kName, kPlay}) {
            const QString icon = CellIcon(*grid, r, c);
            if (icon.isEmpty())
                continue;
            const QString wanted = r == row ? HiForm(icon) : PlainForm(icon);
            if (wanted != icon)
                SetCellIcon(*grid, r, c, wanted);
        }
    }
}

void frmSoundLibrary::cmdOK_Click()
{
    const int row = grid->CurRow();
    if (!IsSoundRow(row))
        return;
    SelectedSoundFile = RowPath(row);
    done(QDialog::Accepted);
}

void frmSoundLibrary::cmdCancel_Click()
{
    SelectedSoundFile.clear();
    done(QDialog::Rejected);
}

void frmSoundLibrary::cmdEditLibrary_Click()
{
    cv::ShowMessage(QStringLiteral("When you click 'OK', the file manager will appear where the sound files are located.\r\n"
                                   "You can then add, delete, rename, move, etc.\r\n\r\n"
                                   "Refresh this window when you're done."),
        cv::PromptIcon::None, mdlGeneralTheme::ProgramTitle());
    // Each opening of a category asks SoundsIn again, but the categories themselves are listed
    // once, in the constructor. The folder is made first so that there is something to show.
    const QString library = SoundLibrary::LibraryFolder();
    cv::fs::MakeFolders(library);
    // The desktop's file manager; no command line is ever built.
    cv::ExploreFolder(library);
}

void frmSoundLibrary::lblLink_Click()
{
    const QString address = mdlSettings::GetStringSetting(
        QStringLiteral("Royalty Free Music Page"), QStringLiteral("https://www.corvanta.example/royalty-free-music"));
    // Strict parsing rejects malformed text instead of mending it, so such a setting makes the
    // click do nothing.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only a web address is opened from the setting: never a file or a program.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    mdlKNVL::RunFile(url.toString());
}

bool frmSoundLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = grid->CurRow();
        const int col = grid->CurCol();
        // Handled even when no row is current: passed on, the key would reach the dialog and could
        // press its default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (row >= 1)
                grid_DblClick(row, col);
            return true;
        }
        if (key->key() == Qt::Key_Space) {
            if (row < 1)
                return true;
            // On a name or play icon of a sound, Space plays or stops it; on other cells it does
            // what a double-click does, such as opening a category.
            const QString icon = PlainForm(CellIcon(*grid, row, col));
            if (icon == QLatin1String("note") || icon == QLatin1String("Play") || icon == QLatin1String("Stop"))
                PressPlayColumn(row);
            else
                grid_DblClick(row, col);
            return true;
        }
    }
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = grid->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            const int row = index.row() + 1;
            const int col = index.column() + 1;
            // Measured from the cell's left edge, so scrolling does not matter: the first 26
            // pixels of a category's name cell toggle it. The event is not swallowed, so the grid
            // still selects the row.
            const int x = mouse->position().toPoint().x() - grid->visualRect(index).left();
            if (col == kPlay)
                PressPlayColumn(row);
            else if (col == kName && IsCategoryRow(row) && x < 26)
                ToggleCategory(row);
        }
    }
    if (watched == lblLink) {
        if (event->type() == QEvent::MouseButtonRelease)
            lblLink_Click();
        else if (event->type() == QEvent::Enter)
            SetLinkColor(lblLink, kLinkHoverColor);
        else if (event->type() == QEvent::Leave)
            SetLinkColor(lblLink, kLinkColor);
    }
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, kHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSoundLibrary::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int button = cv::TwipsToPixels(1155);
    const int buttonH = cv::TwipsToPixels(375);
    const int margin = cv::TwipsToPixels(240);
    // At 15 twips to the pixel a 480 by 440 window gives a grid of 448 by 300 from y 60 to 360.
    // The buttons start at 364 and the link at 400.
    grid->setGeometry(margin, cv::TwipsToPixels(900), w - 2 * margin, h - cv::TwipsToPixels(900) - cv::TwipsToPixels(1200));
    const int buttonsTop = h - cv::TwipsToPixels(1140);
    cmdCancel->setGeometry(w - margin - button, buttonsTop, button, buttonH);
    cmdOK->setGeometry(w - margin - 2 * button - cv::TwipsToPixels(120), buttonsTop, button, buttonH);
    cmdEditLibrary->setGeometry(margin + cv::TwipsToPixels(420), buttonsTop, cv::TwipsToPixels(1500), buttonH);
    imgHelpSmall->setGeometry(margin, buttonsTop + cv::TwipsToPixels(40), cv::TwipsToPixels(300), cv::TwipsToPixels(300));
    lblLink->setGeometry(margin, h - cv::TwipsToPixels(600), w - 2 * margin, cv::TwipsToPixels(300));
    mdlGeneralTheme::ApplyFormTheme(this);
}

void frmSoundLibrary::done(int result)
{
    // Esc and the close box end here too: the choice stays as it was (empty).
    EndPlay();
    QDialog::done(result);
}
