/*
 * Builds the set of named players and routes the events of their play controls. Load keeps one
 * owned instance for the program, while a separate plain pointer follows the instance made last,
 * so one made directly through Create is found by Instance too. Each handler has the form as its
 * context and is disconnected when the form dies. The handlers pass ends of sounds and the play
 * position on to the registered viewer; the end of the welcome sound is dealt with here, by fading
 * the background music back up.
 */
#include "frmMusicControls.h"

#include "ErrorReport.h"
#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "ViewerMediaHost.h"
#include "mdlAudio.h"
#include "mdlPlaydeck2.h"

#include <cmath>

namespace {

// Does not own the form: Create sets it and the destructor takes it back.
frmMusicControls* g_instance = nullptr;
std::unique_ptr<frmMusicControls> g_loaded;

bool IsEnd(int code)
{
    return code == cv::PlayControl::EventComplete;
}

} // namespace

frmMusicControls::frmMusicControls(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("frmMusicControls"));
}

frmMusicControls::~frmMusicControls()
{
    // A newer instance may have taken the pointer over by now; the death of an older one must not
    // clear it.
    if (g_instance == this)
        g_instance = nullptr;
}

std::unique_ptr<frmMusicControls> frmMusicControls::Create(QObject* parent)
{
    std::unique_ptr<frmMusicControls> form(new frmMusicControls(parent));
    // The two lists run in parallel: the name at an index belongs to the member at the same index,
    // and the loop's count has to match both.
    QPointer<PlaydeckPlayer>* members[] = {&form->leadPlayBackground, &form->leadPlayWelcome, &form->leadPlayButton,
        &form->leadNarration, &form->leadAudioPlayer, &form->leadPlayerSlideshow1, &form->leadPlayerSlideshow2,
        &form->leadAudioTest};
    const char* names[] = {"leadPlayBackground", "leadPlayWelcome", "leadPlayButton", "leadNarration",
        "leadAudioPlayer", "leadPlayerSlideshow1", "leadPlayerSlideshow2", "leadAudioTest"};
    for (int i = 0; i < 8; ++i) {
        std::unique_ptr<cv::PlayControl> control = cv::CreatePlayControl();
        // Giving up here destroys the half-built form. The instance pointer is not yet set, so
        // Instance goes on returning what it did before.
        if (!control)
            return nullptr;
        *members[i] = new PlaydeckPlayer(QString::fromLatin1(names[i]), std::move(control), form.get());
    }
    form->ConnectHandlers();
    g_instance = form.get();
    return form;
}

frmMusicControls* frmMusicControls::Load()
{
    if (g_loaded)
        return g_loaded.get();
    // Only a form that was made is kept, so a call after a failure tries again.
    g_loaded = Create();
    if (!g_loaded)
        Playdeck::NoMultimedia = true;
    return g_loaded.get();
}

void frmMusicControls::Unload()
{
    g_loaded.reset();
}

frmMusicControls* frmMusicControls::Instance()
{
    return g_instance;
}

QList<PlaydeckPlayer*> frmMusicControls::Players() const
{
    return {leadPlayBackground.data(), leadPlayWelcome.data(), leadPlayButton.data(), leadNarration.data(),
        leadAudioPlayer.data(), leadPlayerSlideshow1.data(), leadPlayerSlideshow2.data(), leadAudioTest.data()};
}

PlaydeckPlayer* frmMusicControls::Player(const QString& name) const
{
    // A released player stands in the list as null, hence the test before its name is read.
    for (PlaydeckPlayer* player : Players()) {
        if (player && player->objectName() == name)
            return player;
    }
    return nullptr;
}

void frmMusicControls::ForgetViewer(ViewerMediaHost* viewer)
{
    // The comparison keeps a viewer that closes late from unregistering one that has since taken
    // its place.
    if (m_viewer == viewer)
        m_viewer = nullptr;
}

void frmMusicControls::ConnectHandlers()
{
    using cv::PlayControl;
    connect(leadNarration->Control(), &PlayControl::MediaEvent, this, [this](int code, qint32, qint32) {
        if (IsEnd(code) && m_viewer)
            m_viewer->StopPlayingNarration();
    });
    connect(leadAudioPlayer->Control(), &PlayControl::MediaEvent, this, [this](int code, qint32, qint32) {
        if (IsEnd(code) && m_viewer)
            m_viewer->ASChangeMode(6);
    });
    for (PlaydeckPlayer* slideshow : {leadPlayerSlideshow1.data(), leadPlayerSlideshow2.data()}) {
        // Captured as a QPointer, so the viewer gets null and not a dangling pointer if the player
        // has been deleted.
        QPointer<PlaydeckPlayer> player(slideshow);
        connect(slideshow->Control(), &PlayControl::MediaEvent, this, [this, player](int code, qint32, qint32) {
            if (IsEnd(code) && m_viewer)
                m_viewer->MusicTrackEnded(player);
        });
    }
    connect(leadPlayWelcome->Control(), &PlayControl::MediaEvent, this, [this](int code, qint32, qint32) {
        if (!IsEnd(code))
            return;
        // The music comes back over a second, to 30 % while another sound
        // still plays.
        if (leadPlayWelcome)
            leadPlayWelcome->Control()->Stop();
        // The stop above has to come first: ChangeLeadVolume lowers a target of 100 to 30 while
        // the welcome player runs, and the music would stay low.
        mdlPlaydeck2::ChangeLeadVolume(leadPlayBackground, 100, 1.0f);
    });
    connect(leadAudioPlayer->Control(), &PlayControl::TrackingPositionChanged, this, [this](qint32) {
        if (!m_viewer || !leadAudioPlayer)
            return;
        // Seconds become whole milliseconds: 12.3456 gives 12346.
        const double ms = std::nearbyint(leadAudioPlayer->Control()->CurrentPosition() * 1000.0);
        m_viewer->SetAudioTimeText(QLatin1Char(' ') + mdlAudio::MillisecondsToTimeText(qint32(ms), false));
    });
}
