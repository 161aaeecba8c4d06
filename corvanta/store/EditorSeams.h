#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The editors that the Details command hands an item to, and the sound
// panel whose target it sets. The main program installs the real windows;
// until then, and in tests, the fakes of FakeEditors.h stand in.

// What the picture editor edits of a picture item.
struct PictureDetails {
    QString caption; // rich text
    QString title;
    QString date;
    QString faces; // the face-label record text
    bool operator==(const PictureDetails&) const = default;
};

class PictureEditorSeam {
public:
    virtual ~PictureEditorSeam() = default;
    // Shows the picture editor modally on the file (an empty newFileName
    // writes over it); the results when the user confirmed, nullopt when
    // cancelled or when the picture cannot be read (the editor says so).
    virtual std::optional<PictureDetails> EditPicture(
        const QString& fileName, const PictureDetails& current, const QString& newFileName)
        = 0;
};

class SlideshowEditorSeam {
public:
    virtual ~SlideshowEditorSeam() = default;
    // Loads the slideshow editor on the folder's slideshow file (SlideshowFolder,
    // SlideshowFileName), puts the title into its title box and shows it modeless.
    virtual void OpenSlideshow(const QString& folder, const QString& fileName, const QString& title) = 0;
};

// What the item editor is filled with; its OK writes the row back itself.
struct ItemEditorRequest {
    QString itemPath;
    QString description; // rich text
    QString title;
    QString itemThumbnail; // ItemThumbPictureName
    QString soundDir; // the folder's directory, ending with "/"
    QString folder; // theFolder: the folder key
    QString fileName; // theFilename
    bool operator==(const ItemEditorRequest&) const = default;
};

class ItemEditorSeam {
public:
    virtual ~ItemEditorSeam() = default;
    // Loads (or refills) the one item editor, with the file's icon and type
    // name, and shows it modeless.
    virtual void OpenItem(const ItemEditorRequest& request) = 0;
};

class SoundPanelSeam {
public:
    virtual ~SoundPanelSeam() = default;
    enum class Host { Organizer, PictureEditor, SlideshowEditor, ItemEditor };
    // ASHostForm and ASSoundFile: the window the panel serves and its sound
    // (a file or the narration pattern).
    virtual void SetTarget(Host host, const QString& soundFile) = 0;
    // ASSoundFile alone (the window served stays).
    virtual void SetSoundFile(const QString& soundFile) = 0;
    // ASCheckForFile: play-only flag and, when not empty, the sound folder.
    virtual void CheckForFile(bool playOnly, const QString& folder) = 0;
};

// The editors' open states the organizer reads (the main program's globals).
namespace EditorState {
inline bool ItemEditorOpen = false;
inline bool SlideshowEditorOpen = false;
// The folder key a new slideshow belongs to, and the file of the slideshow
// being edited ("" for a new one without a file yet).
inline QString SlideshowFolder;
inline QString SlideshowFileName;
} // namespace EditorState
