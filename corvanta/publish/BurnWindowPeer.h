#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the burn window reads of the publish wizard while the wizard is still
// loaded: the collection and its ticks, and the picture disc's pictures. The
// burn side reads them here, never through the wizard's controls.
class PublishSource {
public:
    virtual ~PublishSource() = default;
    virtual const QStringList& CDROMFolders() const = 0;
    virtual const QStringList& CDROMFiles() const = 0;
    // The files' sizes when they were collected, or none (each is then
    // measured again).
    virtual const QList<qint64>& CDROMSizes() const
    {
        static const QList<qint64> none;
        return none;
    }
    virtual bool IncludeMovies() const = 0; // chkIncludeMovies
    virtual bool IncludeReaders() const = 0; // chkIncludeReaders
    virtual const QStringList& JPEGFileList() const = 0;
    virtual bool IncludeFrontPage() const = 0; // chkIncludeFrontPage
};

// What the burn window makes (its WhatToBurn).
enum class BurnKind : int {
    AutoRunDisc = 0, // an ISO image file in ISO mode
    VideoCd = 1,
    SuperVideoCd = 2,
    DvdMovieDisc = 3,
    VideoDvd = 4,
    JpegPictureDisc = 5,
};

// The burn window's inputs and its modal show. The publish wizard hands over
// in this order: Initialize_stuff, the inputs, ShowModal; afterwards it
// unloads itself.
class BurnWindowPeer {
public:
    virtual ~BurnWindowPeer() = default;
    virtual void Initialize_stuff() = 0;
    virtual void SetupISOMode(bool isoMode) = 0;
    virtual void SetWhatToBurn(BurnKind kind) = 0;
    virtual void SetVideoFilename(const QString& path) = 0;
    virtual void ShowModal(const PublishSource& source) = 0;
};

// The burn window the program uses; nullptr when none is installed.
void SetBurnWindowPeer(BurnWindowPeer* peer);
BurnWindowPeer* CurrentBurnWindowPeer();
