#pragma once

#include "SlideshowList.h"
#include "SlideshowPeers.h"
#include "SlideshowSource.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The slideshow while the editor is open: the slide list, the music list,
// the options list, the title, the two default colours and the
// slideshow-wide defaults, with the procedures that read and write the
// slideshow file, add and rewrite rows, and count the totals. The editor
// window shows it and passes its clicks here; nothing else holds a copy.
class SlideshowDocument final : public QObject, public SlideshowSource {
    Q_OBJECT
public:
    explicit SlideshowDocument(QObject* parent = nullptr);
    ~SlideshowDocument() override;

    // --- The document ------------------------------------------------------------

    SlideshowList lstPictures;
    SlideshowList lstMusic;
    SlideshowList lstOptions; // columns "Name" and "Value", rows by key
    QString txtTitle = QStringLiteral("(untitled)");
    // The colour holders: the values the file stores for the two colours.
    qint32 pctDefaultBackground = 0;
    qint32 pctDefaultTitleColor = 16777215;

    qint16 SlideshowOfficialDefaultDuration = 5;
    qint16 SlideshowOfficialDefaultTransition = 1;
    qint32 SlideshowOfficialDefaultTransitionMilliseconds = 1500;
    qint16 SlideshowOfficialDefaultTransitionRate = 0;
    qint16 SlideshowOfficialDefaultTransitionBounce = 0;

    qint32 defaultTextSlideBackgroundColor = 37 + 54 * 256 + 59 * 65536;
    qint32 defaultTextSlideFontColor = 196 + 214 * 256 + 218 * 65536;
    bool defaultTextSlideShadow = true;
    bool defaultTextSlideLines = true;
    QString defaultTextSlideFont = QStringLiteral("Arial");
    qint16 defaultTextSlideFontSize = -1;
    qint16 defaultSilenceSeconds = 20;
    qint32 slideModifyRow = -1;

    bool StuffChanged = false;
    bool movieInProgress = false;
    bool windowClosing = false;
    int currentTab = 1;

    // Where the slideshow is: its folder ("FILES" and eight digits) and its
    // file name in it, "" while it was never saved.
    QString SlideshowFolder;
    QString SlideshowFileName;
    // The window's own font: the title font of a slideshow that stores none.
    QString windowFontName = QStringLiteral("Arial");

    // The totals under the lists and beside the test run's progress bar.
    qint32 musicTotalSeconds = 0;
    qint32 slideTotalSeconds = 0;
    QString lblPictureCount = QStringLiteral("0");
    QString lblPictureTime = QStringLiteral("0:00");
    QString lblMusicCount = QStringLiteral("0");
    QString lblMusicTime = QStringLiteral("0:00");
    QString lblMaxTime = QStringLiteral("0:00");

    // The windows around the editor; stand-ins until the window sets them.
    SlideshowOrganizer* organizer;
    SlideshowDialogs* dialogs;
    SlideshowEngine* engine;
    // A sound's length in milliseconds (0 when it cannot be read).
    std::function<qint32(const QString& path)> soundLength;

    // --- Literals and helpers ----------------------------------------------------

    static const QString kTextSlide; // "Text Slide"
    static const QString kSilence; // "silence"
    static const QString kNewSlideshowName; // "slideshow.cslid"

    bool IsTextSlide(int row) const;
    bool IsSilence(int row) const;
    // The project's Files folder, ending with "/".
    static QString FilesFolder();
    // A stored picture or music name: "FILES", eight digits, "\" and a bare
    // file name. Anything else names no file of the project.
    static bool IsStoredName(const QString& folderFilename);
    // The file of a stored name; "" when the name is not one.
    static QString StoredNamePath(const QString& folderFilename);
    // A number in the signed form of the file: a blank for the sign of zero
    // or more ("1500" is " 1500", -1 is "-1").
    static QString SignedForm(qint64 value);

    // Puts every member back to its value at the window's load, empties the
    // lists and builds the options (the window's start, before a load).
    void ResetForOpen();

    // --- Options -----------------------------------------------------------------

    void LoadlstOptions();
    QString OptionValue(const QString& key) const override;
    void SetOptionValue(const QString& key, const QString& value);
    // Whether a row of the options is a Yes/No row.
    static bool IsYesNoOption(const QString& key);
    // The seconds dialog's OK in its default-seconds mode.
    void SetDefaultSlideSeconds(qint32 seconds);
    void UpdateDefaultTimePerSlide();

    // The options list's events, by row key. Mouse released: the transition
    // row (any column) opens the chooser; in the value column the seconds,
    // colour and font rows open their dialogs.
    void lstOptions_MouseUp(int row, int col);
    // A choice in a Yes/No list accepted.
    void lstOptions_AfterCommitEdit(int row, const QString& value);
    // False for the caption column and the time per slide.
    bool lstOptions_RequestEdit(int row, int col) const;
    // Asks the colour chooser for one of the two holders; the colour kept.
    qint32 GetColor(qint32& holder);

    // --- The file ----------------------------------------------------------------

    // The whole file text, in writing order.
    QString SlideshowText() const;
    // Fills the document from the file of SlideshowFolder and SlideshowFileName.
    void LoadSlideshow();
    // Fills the document from a file's text (the parsing half of the load).
    void LoadSlideshowText(const QString& text);
    void LoadSettings(const QString& allSettings);
    void LoadPictures(const QString& allPictures);
    void LoadMusic(const QString& allMusic);
    // Writes the file and keeps the project item in step; a new slideshow
    // first asks for its folder. True when the save ran to its end (only then
    // StuffChanged is cleared).
    bool SaveSlideshow();

    // --- Rows ----------------------------------------------------------------------

    void AddPictureToSlideshow(const QString& folderFilename, const QString& title, qint16 seconds, qint16 transition,
        qint16 transitionTime, qint16 transitionRate, qint32 backgroundcolor, const QString& facelabels, qint32& row,
        qint16 transitionBounce, const QString& displayTitle, qint32 displayTitleColor,
        const QString& displayTitleFont);
    void AddTextSlideToSlideshow(const QString& data, qint32& row);
    void AddSoundToSlideshow(const QString& folderFilename, const QString& title, qint32& row, qint32 seconds);
    void AddSilenceToList(qint32 seconds, qint32& row);
    void AddItemToSlideshowFast(const QString& folderFilename, qint32 itemType);
    void UpdatePictureDurationText(int row);
    void UpdateCounts();
    void UpdateMaxTime();
    // "Click here to force the display times ...".
    void lblForcePictureTimes_Click();

    // --- Editing the lists (itemType 0 the slide list, 1 the music list) ------------

    SlideshowList& ListOf(qint32 itemType) { return itemType == 1 ? lstMusic : lstPictures; }
    // Copies of the selected rows, in their order, right after the last
    // selected row ("Need to select one or more items to duplicate." when
    // none is). The copies' thumbnails are made anew.
    void DuplicateSelected(qint32 itemType);
    // Asks "Remove this item from slideshow?" (or "these n items"), then
    // removes the selected rows; "No items selected." when there are none.
    void RemoveSelected(qint32 itemType);
    // Asks "Remove ALL pictures from slideshow?" (or "music files"), then
    // empties the list.
    void RemoveAll(qint32 itemType);
    // Whether every selected row can move one place that way: some row is
    // selected and neither the first (up) nor the last (down) is.
    bool CanMoveSelected(qint32 itemType, bool down) const;
    // Every selected row one place up or down; the rows passed over fill the
    // gaps and the selection stays on the moved rows.
    void MoveSelected(qint32 itemType, bool down);
    // Sort 1..n in row order.
    static void RenumberSort(SlideshowList& list);

    // --- The sound library -----------------------------------------------------------

    // A sound chosen in the sound library (its full path) as a new music
    // row: the project's own file when one of that name and length is in a
    // folder already, else a copy in the project's "Slideshow Music" folder
    // (made at the root on first need), with its item record. A name taken
    // there by another file gets the organizer's "(1)" rule. False when
    // nothing was added (no file, or a step failed and was reported).
    bool AddLibrarySound(const QString& selectedSoundFile);
    static const QString kSlideshowMusicFolder; // "Slideshow Music"

    // --- SlideshowSource -----------------------------------------------------------

    int SlideCount() const override { return lstPictures.RowCount(); }
    QString SlideCell(int row, const QString& key) const override;
    int MusicCount() const override { return lstMusic.RowCount(); }
    QString MusicCell(int row, const QString& key) const override;
    qint16 DefaultTransition() const override { return SlideshowOfficialDefaultTransition; }
    qint32 DefaultTransitionMilliseconds() const override { return SlideshowOfficialDefaultTransitionMilliseconds; }
    qint16 DefaultTransitionRate() const override { return SlideshowOfficialDefaultTransitionRate; }
    qint16 DefaultTransitionBounce() const override { return SlideshowOfficialDefaultTransitionBounce; }
    qint16 DefaultDuration() const override { return SlideshowOfficialDefaultDuration; }
    qint32 DefaultBackground() const override { return pctDefaultBackground; }
    qint32 DefaultTitleColor() const override { return pctDefaultTitleColor; }

Q_SIGNALS:
    // The totals, a colour, the title or a setting shown by the window changed.
    void displayChanged();
    // The slide list must be repainted (the default transition or colours changed).
    void picturesRedrawNeeded();
    // The save of a new slideshow rebuilds the Movie tab.
    void setTabRequested(int tab);
    // The first save made the slideshow an item of the project.
    void slideshowItemMade();
    // New rows want their thumbnails (the thumbnail loader's timer).
    void thumbnailsWanted();
    // The slide rows' thumbnails are all gone (the cache starts again at 1).
    void thumbnailsCleared();
    // A removed slide row's thumbnail entry (its tag) is free.
    void thumbnailReleased(const QString& tag);

private:
    enum class Placed { Appended, Inserted, Rewritten };
    Placed PlaceRow(SlideshowList& list, qint32& row);
    void FinishNewRow(SlideshowList& list, qint32 row);
    void ReportSkipped();

    StandInSlideshowOrganizer m_standInOrganizer;
    StandInSlideshowDialogs m_standInDialogs;
    StandInSlideshowEngine m_standInEngine;
    // Entries a load left out, named in one report at its end.
    QStringList m_skipped;
    int m_loadDepth = 0;
};
