/*
 * Records a burn window's calls: each method logs its name, the setters fill a pending record, and
 * ShowModal completes a copy of it from the source and stores that.
 */
#include "FakeBurnWindow.h"

void FakeBurnWindow::Initialize_stuff()
{
    calls << QStringLiteral("Initialize_stuff");
    // A fresh record keeps an earlier show's settings out of the next one.
    m_pending = Show();
}

void FakeBurnWindow::SetupISOMode(bool isoMode)
{
    calls << QStringLiteral("SetupISOMode");
    m_pending.isoMode = isoMode;
}

void FakeBurnWindow::SetWhatToBurn(BurnKind kind)
{
    calls << QStringLiteral("WhatToBurn");
    m_pending.whatToBurn = static_cast<int>(kind);
}

void FakeBurnWindow::SetVideoFilename(const QString& path)
{
    calls << QStringLiteral("VideoFilename");
    m_pending.videoFilename = path;
}

void FakeBurnWindow::ShowModal(const PublishSource& source)
{
    calls << QStringLiteral("ShowModal");
    Show s = m_pending;
    s.folders = source.CDROMFolders();
    s.files = source.CDROMFiles();
    s.includeMovies = source.IncludeMovies();
    s.includeReaders = source.IncludeReaders();
    s.jpegFiles = source.JPEGFileList();
    s.includeFrontPage = source.IncludeFrontPage();
    shows << s;
}
