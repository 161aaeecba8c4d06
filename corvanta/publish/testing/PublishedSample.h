#pragma once

#include <QString>

// A sample project and a per-user data folder as the main program leaves
// them, and the same project staged as a published folder (the layout of a
// disc), for the tests of publishing and of the player.
namespace PublishedSample {

struct Account {
    QString projectFolder; // ".../KVP00001/"
    QString localDataFolder; // ".../state/Corvanta/", with prjFiles and Readers
};

// The player stub put into prjFiles when no player is given: a script that
// only says who it is.
QByteArray StubPlayer();

// Copies the shipped sample project to workFolder/"projects/KVP00001/" and
// makes workFolder/"state/Corvanta/" with "prjFiles/Playdeck" (playerPath's
// bytes, or the stub; mode 0755) and "Readers" holding a reader for "txt"
// files ("textreader", use 1) in its "readers.knvl".
Account MakeSampleAccount(const QString& workFolder, const QString& playerPath = QString());

// Stages the account's project into destination (an existing folder) as the
// publish wizard's "Save to Disk or Device" does with every part included:
// quick-load packs, Autorun.inf and autorun.sh, the collection, the copy.
// True when the project was sent.
bool StageProject(const Account& account, const QString& destination, const QString& title);

// MakeSampleAccount in workFolder, then StageProject into destination.
bool StageSampleProject(const QString& destination, const QString& workFolder, const QString& playerPath = QString());

} // namespace PublishedSample
