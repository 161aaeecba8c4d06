#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace cv {
class DiscBurner;
}

// The burner's disc project of an auto-run disc or ISO file, made from the
// publish wizard's collection: every folder the files need is created once,
// each file goes under its place on the disc ("\" the root; the layout of
// DiscPathMapper, as in a saved folder), and the bytes are
// counted as each file is added. In logging mode, and whenever it fails, the
// burner calls made are written to "CreateAutorunProject_log.txt" in the
// per-user data folder.
struct AutorunProjectInput {
    QStringList folders; // CDROMFolders, each ending with "/"
    QStringList files; // CDROMFiles
    QList<qint64> sizes; // CDROMSizes, or empty: each file is measured
    bool includeMovies = true;
    bool includeReaders = true;
    QString projectFolder; // ends with "/"
    QString readersFolder; // ends with "/"
    QString localDataFolder; // ends with "/"
    QString logFolder; // where the log goes, ends with "/"
    bool loggingMode = false;
    QDateTime now;
    // percent, and whether the bar is to be repainted now (every 20 files).
    std::function<void(float percent, bool repaint)> progress;
};

struct AutorunProjectResult {
    bool ok = false;
    double bytesNeeded = 0;
    QString log;
    QString logPath; // set when the log was saved
    qint32 errorNumber = 0;
    QString errorDescription;
};

AutorunProjectResult CreateAutorunProject(cv::DiscBurner& burner, const AutorunProjectInput& input);

// The disc a project of this size needs.
QString BlankDiscRequired(double bytesNeeded);
