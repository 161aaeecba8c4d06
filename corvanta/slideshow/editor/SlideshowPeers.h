#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class SlideshowSource;

// The slideshow editor's calls to the windows around it. Each is a small
// interface with a stand-in that does nothing (so the editor runs without
// the window behind it) and a recording fake for tests.

// One node of the organizer's folder tree as the folder chooser copies it.
struct SlideshowFolderNode {
    QString key; // "FILES" and eight digits
    QString text; // the folder's title as shown
    int image = 1;
    int selectedImage = 2;
    bool expanded = false;
    QString parentKey; // "" for a top-level node
};

// What the editor uses of the organizer: its folder tree, the item grid of
// its current folder and the commands that add and save items.
class SlideshowOrganizer {
public:
    virtual ~SlideshowOrganizer() = default;
    // Every node, parents before their children, siblings in tree order.
    virtual std::vector<SlideshowFolderNode> FolderNodes() const = 0;
    // Makes the folder's node the selected one and shows that folder (the
    // folder shown so far is saved first).
    virtual void SelectFolder(const QString& key) = 0;
    // Copies the file into the shown folder under a unique name and appends
    // its item row.
    virtual void AddItem(const QString& path, const QString& title, const QString& description, bool alreadyThere) = 0;
    // The item grid: "filename", "Title" and "description" by row, from 1.
    virtual int ItemCount() const = 0;
    virtual QString ItemCell(int row, const QString& key) const = 0;
    virtual void SetItemCell(int row, const QString& key, const QString& value) = 0;
    virtual void SaveItems() = 0;
    // Refreshes the organizer's commands (the add-to-slideshow ones follow
    // whether the editor is open).
    virtual void SetMenuVisibilities() = 0;
    // Every picture (or, for the music list, every song) of the project into
    // the open slideshow, folder after folder in tree order; with
    // onlyIfDoesntExist those the slideshow holds already are skipped.
    virtual void AddEverythingToSlideshow(bool onlyIfDoesntExist) { Q_UNUSED(onlyIfDoesntExist) }
    // The organizer window in front, repainted.
    virtual void BringToFront() { }
    // Details on a row of the item grid (the picture editor for a picture),
    // the changes saved to the item.
    virtual void ShowItemDetails(int row) { Q_UNUSED(row) }
    // The selected items of the organizer into the open slideshow: pictures
    // to the slide list, playable sounds to the music list.
    virtual void AddSelectedToSlideshow() { }
    // The key of the first folder (tree order) whose title is the title,
    // compared without regard to case; "" when none is.
    virtual QString FindFolderByTitle(const QString& title) const
    {
        for (const SlideshowFolderNode& n : FolderNodes()) {
            if (n.text.compare(title, Qt::CaseInsensitive) == 0)
                return n.key;
        }
        return QString();
    }
    // The folder tree and the shown folder's items read again from the disk.
    virtual void LoadFolders() { }
    virtual void LoadItems() { }
};

class StandInSlideshowOrganizer final : public SlideshowOrganizer {
public:
    std::vector<SlideshowFolderNode> FolderNodes() const override { return {}; }
    void SelectFolder(const QString&) override { }
    void AddItem(const QString&, const QString&, const QString&, bool) override { }
    int ItemCount() const override { return 0; }
    QString ItemCell(int, const QString&) const override { return QString(); }
    void SetItemCell(int, const QString&, const QString&) override { }
    void SaveItems() override { }
    void SetMenuVisibilities() override { }
};

// The transition handed to and from the transition chooser.
struct SlideshowTransition {
    qint16 number = 1;
    qint32 milliseconds = 1500;
    qint16 rate = 0;
    qint16 bounce = 0;
};

// The modal windows the editor opens. Each answers nullopt (or false) for
// Cancel; the stand-in cancels everything.
class SlideshowDialogs {
public:
    virtual ~SlideshowDialogs() = default;
    // The folder chooser: the key of the folder chosen, nullopt when the
    // window was closed without OK.
    virtual std::optional<QString> ChooseFolder(
        const std::vector<SlideshowFolderNode>& nodes, const QString& preselected)
        = 0;
    // The transition chooser, for a slide (with "Use Slideshow Default") or
    // for the slideshow's default; true and the choice in `value` after OK.
    virtual bool ChooseTransition(
        SlideshowTransition& value, const SlideshowTransition& slideshowDefault, bool forSlide)
        = 0;
    // The font list; the font chosen with OK.
    virtual std::optional<QString> ChooseFont(const QString& current) = 0;
    // The seconds dialog in its default-seconds mode; its OK has already
    // written the seconds into the document when this returns true.
    virtual bool ChooseDefaultSeconds() = 0;
};

class StandInSlideshowDialogs final : public SlideshowDialogs {
public:
    std::optional<QString> ChooseFolder(const std::vector<SlideshowFolderNode>&, const QString&) override
    {
        return std::nullopt;
    }
    bool ChooseTransition(SlideshowTransition&, const SlideshowTransition&, bool) override { return false; }
    std::optional<QString> ChooseFont(const QString&) override { return std::nullopt; }
    bool ChooseDefaultSeconds() override { return false; }
};

// What the editor asks of the slideshow engine.
class SlideshowEngine {
public:
    virtual ~SlideshowEngine() = default;
    // Binds the engine to the document it reads.
    virtual void ssInitializeSlideshowVars(const SlideshowSource& source) = 0;
    virtual void ssResetDisplay() = 0;
    // Re-reads the settings and the run length.
    virtual void ssLoadSettings() = 0;
    // Releases the document (the editor closes).
    virtual void ssRelease() = 0;
    // The test run's buttons: Play (or resume), Pause (or resume), Stop.
    virtual void ssStartSlideshow() { }
    virtual void ssTogglePause() { }
    virtual void ssEndSlideshow() { }
};

class StandInSlideshowEngine final : public SlideshowEngine {
public:
    void ssInitializeSlideshowVars(const SlideshowSource&) override { }
    void ssResetDisplay() override { }
    void ssLoadSettings() override { }
    void ssRelease() override { }
};
