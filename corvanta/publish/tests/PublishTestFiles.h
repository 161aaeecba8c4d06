/*
 * Creates, reads and lists files for tests: Put writes a file after making its parent folders,
 * Bytes reads one back, and Tree turns a folder into a sorted list of relative names that a test
 * can compare whole.
 */
#pragma once

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Small file helpers for the publishing fixtures.
namespace publishtest {

inline void Put(const QString& path, const QByteArray& bytes = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).path());
    cv::testing::WriteBytes(path, bytes);
}

inline QByteArray Bytes(const QString& path)
{
    return cv::testing::ReadBytes(path);
}

// Every file below the folder, relative, sorted.
inline QStringList Tree(const QString& folder)
{
    QStringList files;
    QDir root(folder);
    // A std::function rather than auto, because the lambda calls itself by name for each
    // subfolder.
    std::function<void(const QString&)> walk = [&](const QString& sub) {
        QDir dir(folder + QLatin1Char('/') + sub);
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString rel = sub.isEmpty() ? info.fileName() : sub + QLatin1Char('/') + info.fileName();
            if (info.isDir())
                walk(rel);
            else
                files << rel;
        }
    };
    walk(QString());
    files.sort();
    return files;
}

} // namespace publishtest
