#pragma once

#include <QString>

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
