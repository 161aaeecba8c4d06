#pragma once

// Lookups that share listings. Outside a burst, a folder changed within the
// last two seconds is listed again at every lookup without regard to case,
// since a change in the same timestamp tick would leave its modification
// time unchanged. A caller that looks up many names in one go (a folder's
// items, each with its side files) declares a burst: on its thread, a folder
// listed once in the burst then answers every further lookup in it while the
// folder keeps its identity and modification time, as one listing read at
// the first lookup would. A listing read before the burst began is not
// reused; any change made through this layer (or the atomic file writer)
// makes the next lookup read the folder again, so entries the burst itself
// creates are found. Bursts nest; the outermost one ends the sharing.
#include <QString>

namespace cv::fs {

class LookupBurst {
public:
    LookupBurst();
    ~LookupBurst();
    LookupBurst(const LookupBurst&) = delete;
    LookupBurst& operator=(const LookupBurst&) = delete;
};

// Every change of a folder's entries made through this layer reports itself
// here (files written, made, renamed, copied or removed).
void NoteEntriesChanged();

// Reports a change once the function that may have made it is done, by any
// way out, so no listing read in between is reused; unless the change was
// accounted for in the listings themselves.
class NoteEntriesChangedOnExit {
public:
    NoteEntriesChangedOnExit() = default;
    ~NoteEntriesChangedOnExit()
    {
        if (!m_accounted)
            NoteEntriesChanged();
    }
    void Accounted() { m_accounted = true; }
    NoteEntriesChangedOnExit(const NoteEntriesChangedOnExit&) = delete;
    NoteEntriesChangedOnExit& operator=(const NoteEntriesChangedOnExit&) = delete;

private:
    bool m_accounted = false;
};

// A folder as it stood before a write into it.
struct FolderMark {
    bool ok = false;
    quint64 dev = 0;
    quint64 ino = 0;
    qint64 mtimeNs = 0;
};
FolderMark MarkFolderOf(const QString& filePath);

// One file was put in place (created or replaced under its name) in the
// folder marked before, and nothing else changed there through this layer.
// When the burst's own listing of the folder was current at the mark, it
// takes the name and the folder's new time and stays in use, so adding many
// files to one folder does not list it again for each: True then, and the
// change needs no other report.
bool NoteFileWritten(const FolderMark& before, const QString& filePath);

} // namespace cv::fs
