#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Every file that an auto-run disc, an ISO file or a published folder
// carries, as two parallel lists (the folder, ending with "/", and the name
// alone), with the sizes of the parts a user may leave out.
class AutoRunCollection final {
public:
    struct Folders {
        QString project; // the project folder
        QString localData; // the per-user local data folder (prjFiles, Readers)
    };

    // Entry i of CDROMFolders holds file i of CDROMFiles, whose size was
    // CDROMSizes[i] when it was collected.
    QStringList CDROMFolders;
    QStringList CDROMFiles;
    QList<qint64> CDROMSizes;

    double SpaceNeeded = 0;
    double SpaceNeededJustForMovies = 0;
    double SpaceNeededJustForAutorun = 0;
    double SpaceNeededJustForReaders = 0;
    QString ReadersDescriptions;

    // Collects afresh: gives every FILES folder without an item list an empty
    // one, writes or deletes "prjFiles/AlternateAudioPlayer.txt", then the
    // project tree (its top-level "PrjFiles" left out), the player's folder
    // tree, the start files of the disc start folder (counted with the
    // player) and the readers. progress(i, n) is called after every 10th entry
    // of the measuring walk.
    void Load(const Folders& folders, bool alternateAudioPlayer,
        const std::function<void(qsizetype, qsizetype)>& progress = {});

    // The readers part, from "readers.knvl" of the Readers folder; a reader is
    // taken when one of its extensions was collected, its "use" is 1 and its
    // program (a bare name) is in the Readers folder. Readers whose "use" is
    // not a number are passed over.
    void AddReaders(const QString& readersFolder);

    // SpaceNeeded less the parts left out.
    double Adjusted(bool includeMovies, bool includeReaders, bool includeAutorun) const;

    qsizetype Count() const { return CDROMFiles.size(); }

private:
    QString m_extensions; // "|JPG||TXT|" of the collected files
    double m_bytes = 0;
};
