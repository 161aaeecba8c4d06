#pragma once

#include "BurnWindowPeer.h"

#include <QList>

// A burn window that records what it was handed and what it read at its
// show, for tests and until the real burn window is built.
class FakeBurnWindow final : public BurnWindowPeer {
public:
    struct Show {
        bool isoMode = false;
        int whatToBurn = -1;
        QString videoFilename;
        QStringList folders;
        QStringList files;
        bool includeMovies = false;
        bool includeReaders = false;
        QStringList jpegFiles;
        bool includeFrontPage = false;
    };

    void Initialize_stuff() override;
    void SetupISOMode(bool isoMode) override;
    void SetWhatToBurn(BurnKind kind) override;
    void SetVideoFilename(const QString& path) override;
    void ShowModal(const PublishSource& source) override;

    // Every call in order ("Initialize_stuff", "SetupISOMode", ...).
    QStringList calls;
    QList<Show> shows;

private:
    Show m_pending;
};
