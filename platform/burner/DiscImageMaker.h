#pragma once

#include "DiscProject.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>

// Turns a disc project into the bytes a disc gets:
// - a data project: ISO 9660 (level 3) with Joliet and Rock Ridge, written by
//   libisofs; files keep their modes, so a start script and the player stay
//   executable; every time in the image is the given time, so one project
//   makes the same image byte for byte;
// - a Video CD or Super Video CD: a .bin/.cue pair made by vcdimager from the
//   project's movie;
// - a UDF project (either UDF type): a UDF/ISO bridge made by genisoimage,
//   DVD-Video compliant when the root holds "VIDEO_TS".
// Each returns an error text, empty on success; a stopped make removes its
// partial output.
namespace cv {

struct ImageJob {
    QString volumeLabel;
    bool joliet = true;
    QDateTime time; // volume and file times
    std::function<void(float percent)> progress; // may be empty
    const std::atomic<bool>* aborted = nullptr; // may be null
};

QString WriteIsoImage(const DiscProject& project, const ImageJob& job, const QString& imagePath);
// Writes base + ".bin" and base + ".cue".
QString WriteVideoCdImage(const DiscProject& project, const ImageJob& job, const QString& base);
QString WriteUdfImage(const DiscProject& project, const ImageJob& job, const QString& imagePath);
// The file system a project of that type gets on the disc, as the burn
// window shows it: "UDF/ISO" for either UDF type (both are written as the
// bridge, which every DVD player reads), "" for the others.
QString FileSystemCaption(int projectType);

// The text vcdimager gives for a movie it will not take, empty when it takes
// it (the kind: ProjectVideoCd or ProjectSuperVideoCd).
QString ProbeVideoCdMovie(const QString& moviePath, int type);

} // namespace cv
