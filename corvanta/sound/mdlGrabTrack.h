#pragma once

#include <QString>

// What the CD track grab windows hand back, and the rules both windows
// share for it. The results are set only by a grab window; a caller reads
// the other three only when GrabDone is true.
namespace mdlGrabTrack {

inline bool GrabDone = false;
inline QString GrabbedFile; // full path of the grabbed file
inline QString GrabbedTitle; // the track's title
inline QString GrabbedDescription; // album and artist lines, or ""

// GrabDone false, the texts empty (each window's first activation).
void ResetResults();

// "temp.wav" for the recording format 1 (PCM WAV), else "temp.ogg".
QString OutputFileName(int audioRecordingFormat);
// The per-user data folder followed by that name.
QString OutputFilePath(int audioRecordingFormat);

// A row's text as a title: after the first "-", trimmed, when it holds one
// ("5 - Rock - Live" gives "Rock - Live"); else the text.
QString TitleFromRow(const QString& rowText);

// "Album: " and the album, then (CR LF between) "Artist: " and the artist;
// a value blank after trimming gives no line.
QString DescriptionFrom(const QString& album, const QString& artist);

// The length of CD audio of that many bytes (176400 a second), rounded to
// whole milliseconds.
qint32 MillisecondsFromBytes(qint64 bytes);

// The CD database settings: host and port of the cddbp server.
QString CddbServerHost();
int CddbServerPort();
// Seconds after which a lookup that got no answer ends.
int CddbTimeoutSeconds();

} // namespace mdlGrabTrack
