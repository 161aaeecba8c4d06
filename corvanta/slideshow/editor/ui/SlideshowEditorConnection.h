#pragma once

#include "EditorSeams.h"
#include "OrganizerPeers.h"

#include <QPointer>

#include <memory>

class frmOrganizer;
class frmSlideShow;
class PlayerAudioOutput;
class ProjectStoreOrganizer;

// The one slideshow editor of the program, as the organizer and its store
// reach it: the organizer's slideshow peer (open, title, front, add rows)
// and the store's slideshow seam (Details on a slideshow item, and a new
// slideshow). The editor saves into the store of the organizer that opened
// it; its font list is the program's font chooser; its test runs play on
// the program's slideshow engine and the audio layer's player. Registered for the life
// of the object; the window is made on the first opening.
class SlideshowEditorConnection final : public OrganizerPeers::SlideshowEditor, public SlideshowEditorSeam {
public:
    SlideshowEditorConnection();
    ~SlideshowEditorConnection() override;
    SlideshowEditorConnection(const SlideshowEditorConnection&) = delete;
    SlideshowEditorConnection& operator=(const SlideshowEditorConnection&) = delete;

    // --- OrganizerPeers::SlideshowEditor ---------------------------------------
    bool IsVisible() const override;
    QString Title() const override;
    void BringToFront() override;
    void AddPicture(const QString& folderFilename, const QString& title) override;
    void AddSound(const QString& folderFilename, const QString& title) override;
    int SelectedItemType() const override;
    bool Holds(const QString& folderFilename) const override;
    void MarkChanged() override;

    // --- SlideshowEditorSeam ------------------------------------------------------
    void OpenSlideshow(const QString& folder, const QString& fileName, const QString& title) override;

    // The window, nullptr before the first opening (tests).
    frmSlideShow* Window() const { return m_window.get(); }

private:
    frmSlideShow& EnsureWindow();
    void BindOrganizer();

    std::unique_ptr<PlayerAudioOutput> m_audio, m_previewAudio; // outlive the window
    std::unique_ptr<frmSlideShow> m_window;
    std::unique_ptr<ProjectStoreOrganizer> m_organizer;
    QPointer<frmOrganizer> m_organizerWindow;
};
