/*
 * Links the organizer side of the program with a single slideshow window. The constructor
 * registers the object with the organizer peers and with the store of an organizer that is already
 * open, and the destructor withdraws it. OpenSlideshow creates the window when needed, binds it to
 * the current organizer's store and loads the slideshow; the other calls work on that window and
 * do nothing, or give an empty answer, while there is none. The window uses the audio outputs and
 * the organizer peer through plain pointers, so both must stay alive as long as it can call them.
 */
#include "SlideshowEditorConnection.h"

#include "PlayerAudioOutput.h"
#include "ProjectStore.h"
#include "ProjectStoreOrganizer.h"
#include "frmFonts.h"
#include "frmOrganizer.h"
#include "ShowEngine.h"
#include "frmSlideShow.h"

SlideshowEditorConnection::SlideshowEditorConnection()
{
    OrganizerPeers::SetSlideshow(this);
    OrganizerPeers::Editors().slideshow = this;
    if (frmOrganizer* open = frmOrganizer::Instance())
        open->Store().SlideshowEditor = this;
}

SlideshowEditorConnection::~SlideshowEditorConnection()
{
    // Each registration is withdrawn only if it still points here, so one made later by another
    // object is left alone.
    if (&OrganizerPeers::Slideshow() == this)
        OrganizerPeers::SetSlideshow(nullptr);
    if (OrganizerPeers::Editors().slideshow == this)
        OrganizerPeers::Editors().slideshow = nullptr;
    if (m_organizerWindow && m_organizerWindow->Store().SlideshowEditor == this)
        m_organizerWindow->Store().SlideshowEditor = nullptr;
    // The window unloads (its close hands nothing to an organizer that is gone).
    if (m_window)
        m_window->SetOrganizer(nullptr);
    // Reset by hand, because m_organizer is declared after m_window and would otherwise be
    // destroyed before it.
    m_window.reset();
}

frmSlideShow& SlideshowEditorConnection::EnsureWindow()
{
    if (!m_window) {
        m_window = std::make_unique<frmSlideShow>();
        if (!m_audio) {
            m_audio = std::make_unique<PlayerAudioOutput>();
            m_previewAudio = std::make_unique<PlayerAudioOutput>();
        }
        m_window->UseShowEngine(mdlImageFile::Engine(), m_audio.get());
        m_window->UsePreviewOutput(m_previewAudio.get());
        // Test runs play on the same player as the show engine's output, while previews have an
        // output of their own.
        m_window->UseTestRunPlayer(&m_audio->Player());
        m_window->fontChooser = [this](const QString& current) { return frmFonts::Choose(current, m_window.get()); };
    }
    return *m_window;
}

// Gives the window a peer for the organizer that is open now. Nothing happens if that organizer is
// already bound; with no organizer open, the window gets a null peer. It uses m_window unchecked,
// so EnsureWindow must have run.
void SlideshowEditorConnection::BindOrganizer()
{
    frmOrganizer* organizer = frmOrganizer::Instance();
    if (organizer == m_organizerWindow && m_organizer)
        return;
    // The new peer first: the window may still call the old one while it
    // closes the slideshow it holds.
    std::unique_ptr<ProjectStoreOrganizer> peer
        = organizer ? std::make_unique<ProjectStoreOrganizer>(organizer->Store()) : nullptr;
    if (peer) {
        // The callbacks hold a guarded pointer, which turns null when the organizer window is
        // destroyed, so a late call does nothing.
        const QPointer<frmOrganizer> window = organizer;
        peer->addEverything = [window](bool onlyIfDoesntExist) {
            if (window)
                window->AddEverythingToSlideshow(onlyIfDoesntExist);
        };
        peer->addSelected = [window] {
            if (window)
                window->mnuAddSlide_Click();
        };
        peer->bringToFront = [window] {
            if (!window)
                return;
            window->showNormal();
            window->raise();
            window->activateWindow();
            window->repaint();
        };
    }
    m_window->SetOrganizer(peer.get());
    // The old peer is destroyed by this assignment, so it must follow SetOrganizer, after which
    // the window no longer points to it.
    m_organizer = std::move(peer);
    m_organizerWindow = organizer;
    if (organizer) {
        // With the window as context object, the connection ends when the window is destroyed.
        QObject::connect(organizer, &QObject::destroyed, m_window.get(), [this] {
            if (m_window)
                m_window->SetOrganizer(nullptr);
            m_organizer.reset();
        });
    }
}

bool SlideshowEditorConnection::IsVisible() const { return m_window && m_window->isVisible(); }

QString SlideshowEditorConnection::Title() const { return m_window ? m_window->Title() : QString(); }

void SlideshowEditorConnection::BringToFront()
{
    if (m_window && m_window->IsOpen())
        m_window->BringToFront();
}

void SlideshowEditorConnection::AddPicture(const QString& folderFilename, const QString& title)
{
    // Rows go only into an open slideshow; a window that exists but holds none ignores the call.
    if (!m_window || !m_window->IsOpen())
        return;
    qint32 row = -1;
    m_window->AddPictureToSlideshow(
        folderFilename, title, -1, -1, 1500, 0, -1, QStringLiteral("0"), row, 0, QString(), 16777215,
        QStringLiteral("Arial"));
}

void SlideshowEditorConnection::AddSound(const QString& folderFilename, const QString& title)
{
    if (!m_window || !m_window->IsOpen())
        return;
    qint32 row = -1;
    m_window->AddSoundToSlideshow(folderFilename, title, row, -1);
}

int SlideshowEditorConnection::SelectedItemType() const
{
    return m_window ? m_window->selectedItemType() : 0;
}

// Asks for both row kinds, 0 and 1, so a match in either one counts.
bool SlideshowEditorConnection::Holds(const QString& folderFilename) const
{
    return m_window && (m_window->HasRowFor(0, folderFilename) || m_window->HasRowFor(1, folderFilename));
}

void SlideshowEditorConnection::MarkChanged()
{
    if (m_window)
        m_window->doc.StuffChanged = true;
}

void SlideshowEditorConnection::OpenSlideshow(const QString& folder, const QString& fileName, const QString& title)
{
    // The order matters: binding needs the window, and the slideshow should be opened with the
    // current organizer already in place.
    EnsureWindow();
    BindOrganizer();
    EditorState::SlideshowEditorOpen = true;
    // Refused when the user keeps the open slideshow: it stays open.
    if (!m_window->OpenSlideshow(folder, fileName, title))
        m_window->BringToFront();
}
