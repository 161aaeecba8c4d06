#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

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

// The files of a format that spans several, as one input: the files in a
// fixed order, cut apart at a marker; an empty or missing part keeps that
// file of the sample, so a mutation of one file meets the real contents of
// the others. With CV_FUZZ_WRITE_SEED set to a path, the sample is written
// there in that form (the seed) and the target ends.
class FileSet {
public:
    // The files as they are now are the sample.
    FileSet(QByteArray marker, QStringList paths) : m_marker(std::move(marker)), m_paths(std::move(paths))
    {
        for (const QString& path : m_paths)
            m_sample.push_back(Read(path));
        m_current = m_sample;
    }

    // Each file made what its part of the input says; only changed ones are written.
    void Take(const uint8_t* data, size_t size)
    {
        if (const QByteArray seed = qgetenv("CV_FUZZ_WRITE_SEED"); !seed.isEmpty()) {
            QByteArray joined;
            for (size_t i = 0; i < m_sample.size(); ++i)
                joined += (i ? m_marker : QByteArray()) + m_sample[i];
            Write(QFile::decodeName(seed), joined);
            std::exit(0);
        }
        const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        qsizetype from = 0;
        for (size_t i = 0; i < m_sample.size(); ++i) {
            QByteArray part;
            if (from <= input.size()) {
                qsizetype end = input.indexOf(m_marker, from);
                if (end < 0)
                    end = input.size();
                part = input.mid(from, end - from);
                from = end + m_marker.size();
            }
            const QByteArray& wanted = part.isEmpty() ? m_sample[i] : part;
            if (wanted != m_current[i] && Write(m_paths[static_cast<qsizetype>(i)], wanted))
                m_current[i] = wanted;
        }
    }

private:
    QByteArray m_marker;
    QStringList m_paths;
    std::vector<QByteArray> m_sample;
    std::vector<QByteArray> m_current;
};

} // namespace fuzzhome
