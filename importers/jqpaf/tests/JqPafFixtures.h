/*
 * Lays out on disk what the PAF and Lindmark tests import from. Scene makes the project and media
 * folders, MediaPath puts a file there and returns the path to store in a person's record, and
 * Scene::Write then builds and writes the database, so media paths come first.
 */
#pragma once

#include "JqPafImport.h"
#include "PafTestWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace jqpaftest {

using namespace paftest;

inline Person Named(const QByteArray& given, const QByteArray& surname)
{
    Person p;
    p.given = {given};
    p.surname = surname;
    return p;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A project folder, a media folder and a database written by the writer.
struct Scene {
    // Declared first because project and media are initialised from it; the folder is removed with
    // the Scene.
    QTemporaryDir dir;
    QString project = dir.filePath(QStringLiteral("Project"));
    QString media = dir.filePath(QStringLiteral("media"));
    Scene() { QDir().mkpath(project + QStringLiteral("/Files")); }
    QByteArray MediaPath(const QString& name, const QByteArray& bytes)
    {
        const QString p = media + QLatin1Char('/') + name;
        WriteFile(p, bytes);
        return p.toUtf8();
    }
    QString Write(Writer& w, const QString& name)
    {
        w.Build();
        const QString p = dir.filePath(name);
        w.Write(p);
        return p;
    }
};

} // namespace jqpaftest
