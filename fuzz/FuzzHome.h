#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// What a target that reads files the way a program does needs once: a
// private home (HOME and the XDG folders, so no per-user file of the
// machine is read or written) and an application object, offscreen.
namespace fuzzhome {

inline const QString& Home()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cv-fuzz-XXXXXX"));
    static const QString path = [] {
        const QString p = dir.path();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", QFile::encodeName(p));
        for (const char* kind : {"DATA", "CONFIG", "STATE", "CACHE"}) {
            const QString folder = p + QStringLiteral("/xdg-") + QString::fromLatin1(kind).toLower();
            QDir().mkpath(folder);
            qputenv(QByteArray(QByteArray("XDG_") + kind + "_HOME").constData(), QFile::encodeName(folder));
        }
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        return p;
    }();
    return path;
}

inline bool Write(const QString& path, const char* data, size_t size)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
}

inline bool Write(const QString& path, const QByteArray& bytes)
{
    return Write(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The input cut at form feeds into up to n parts (a structure-aware split
// the dictionary can steer); without one every part is the whole input.
inline QList<QByteArray> Parts(const uint8_t* data, size_t size, int n)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> parts = bytes.split('\f');
    if (parts.size() == 1)
        parts = QList<QByteArray>(n, bytes);
    while (parts.size() < n)
        parts.append(QByteArray());
    return parts;
}

} // namespace fuzzhome
