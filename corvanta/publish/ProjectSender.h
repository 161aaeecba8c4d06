#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AutoRunCollection;

// "Save to Disk or Device": the destination check and the copy of the
// collected project into a folder, in the layout of a disc.
namespace ProjectSender {

// What the page shows for a destination.
struct DestinationCheck {
    bool usable = false; // a folder (or a drive root)
    double freeMegabytes = 0;
    bool enoughSpace = false; // required < free
    QString status; // Label5
};
inline const QString kClickFinish = QStringLiteral("Click \"Finish\" to send the project!");
inline const QString kNotEnoughSpace = QStringLiteral("It appears that there is not enough space for your project.");
inline const QString kPathNotValid = QStringLiteral("Path not valid.");
inline const QString kOverwriteQuestion
    = QStringLiteral("It appears that a project already exists here.  Would you like to overwrite it?");
inline const QString kSent = QStringLiteral("Project successfully sent!");
inline const QString kStopQuestion = QStringLiteral("Stop sending project?");

DestinationCheck CheckDestination(const QString& destination, double requiredMegabytes);

struct Options {
    QString projectFolder;
    QString localDataFolder;
    QString destination;
    bool includeMovies = true;
    bool includeAutorun = true;
    bool includeReaders = true;
    double requiredMegabytes = 1; // the whole megabytes shown (Label6)
};

enum class Outcome { Sent, Cancelled, Declined, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    int errorNumber = 0;
    QString message; // the failure's text
    QString copyNote; // "Trying to copy "..." to "..."" of the failing file
    qint64 filesCopied = 0;
};

// Called after each file with the copy's percentage; answers False to stop
// (a confirmed Cancel). The caller lets waiting messages through in it.
using Progress = std::function<bool(double percent)>;

// The destination checks, then every entry in order, skipping the project's
// own bookkeeping files (DiscPathMapper::IsLeftOut) and the parts left out;
// without the auto-run part neither the player nor the start files go. A destination inside the project or
// the per-user folders is refused as "Path not valid."; a project already at
// the destination is overwritten only when the user answers Yes. A file
// whose copy fails is removed, and one that replaces an older file is
// written whole before it takes its place; the files that make the
// destination look like a complete project ("project.knvl" and the start
// files at its root) are written last, each whole or not at all, so a copy
// that fails, is stopped or is cut short by a crash never looks finished.
Result Send(const AutoRunCollection& collection, const Options& options, const Progress& progress);

} // namespace ProjectSender
