#pragma once

#include <QString>
#include <QStringList>

class QPainter;
class SoundPanelButton;
class SoundPanelHost;

// The sound panel's module: one set of globals for the whole program, each
// operation acting on the host named by ASHost. Hosts set ASHost; the
// module never does.
namespace mdlAutoPlaySound {

inline SoundPanelHost* ASHost = nullptr;
// A pattern ending in ".*" (a narration or a page sound) or the full path of
// one file (the organizer's sound item).
inline QString ASSoundFile;
// The folder of the sound's owner, ending with "/".
inline QString ASSoundFolder;
inline bool ASPlayOnly = false;

void ASCheckForFile(bool playOnly, const QString& folder);
void ASChangeMode(int state);
void EnablePlayButton(int index, bool enabled);
void ASSetColors(int scheme);
void ASBlink();
void AS_ChangeLargeToSmall();
void AS_ChangeSmallToLargeForPlay();

void ASPaintVolume(QPainter& painter);
void ASVolumeBarMouseDown(double x);
void ASVolumeKnobMouseDown(bool leftButton, double x);
void ASVolumeKnobMouseMove(double x);
void ASVolumeKnobMouseUp();
void AS_SetVolume();

void AS_PreparePopupMenu();
QString ASSoundFilePath();
void ASNotifyHostChanged();

// --- Playing, recording, attaching, erasing ------------------------------

// The play button: resolve for the editing hosts (the narration is found
// through ASSoundFilePath), false for the play-only host (ASSoundFile itself).
void ASClickedPlay(bool resolve);
// Pause; also the resume from the play and record buttons.
void ASClickedPause();
// Ends a play or a recording; hosts call it before anything that replaces
// the sound and before they close or change their item.
void ASStop();
void ASClickOnBar(double x);
void ASLoadPlayBuffer();
void AS_AudioPlayer_Timer(qint64 samples);
void AS_AudioPlayer_EndPlay();

void ASClickedRecord();
// A new recording; a running one is finished first.
void ASBeginRecord();
void AS_AudioRecord_Timer(qint64 samples);
void AS_AudioRecord_EndArrayRecord();
void ASStopRecord();
bool ASMakeSoundFolder();

void AS_BrowseForFile();
void AS_ChooseFromSoundLibrary();
void AS_GrabFromCD();
// Dropped files (local files only): the first is attached.
void AS_OLEDragDrop(const QStringList& files);
// Attaches a copy of the file as the sound, converted to the recording
// format; the old sound stays until the new one is complete.
void ASUseSoundFile(const QString& path);
void AS_EraseSound();
void AS_AddToSoundLibrary();

// The dots per inch the layout works with; 0, the default, takes the
// screen's. Tests lay the panel out as on a 120 dpi screen with it.
void SetScreenDpi(int dotsPerInch);

// Once for the program: the options menu's entries act on ASHost, and
// conversions started from the panel show their progress in its strip.
void InstallPanelServices();

// The host's clicks, as every host forwards them (the host has set ASHost).
void PlayButtonClicked(int index);
void SoundButtonClicked(int index);

// A button of either array pressed or released: its pressed or normal
// picture and its tag.
void ButtonPressed(SoundPanelButton& button, bool leftButton);
void ButtonReleased(SoundPanelButton& button);

} // namespace mdlAutoPlaySound

namespace mdlRaredo {
// Lays a host's panel out from the template, large or small.
void ASSetupPanel(SoundPanelHost& host, bool small);
// "Replace existing sound?": 2 for Yes, 4 for No.
int AskReplaceSound();
} // namespace mdlRaredo
