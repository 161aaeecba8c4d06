#pragma once

#include "TestEnvironment.h"
#include "mdlKNVLPullFolder.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <optional>

namespace pullfolder {

// Free space as the test says.
class FakeFreeSpace {
public:
    explicit FakeFreeSpace(qint64 bytes) : m_bytes(bytes)
    {
        cv::importers::SetFreeBytesFunction([this](const QString&) { return std::optional<qint64>(m_bytes); });
    }
    ~FakeFreeSpace() { cv::importers::SetFreeBytesFunction({}); }
    void Set(qint64 bytes) { m_bytes = bytes; }

private:
    qint64 m_bytes;
};

inline void MakeLink(const QString& target, const QString& link)
{
    QFile::link(target, link);
}

// A source tree: four files at the top (one a dot-file, one with dots in its
// name), a hidden folder, and a nested folder with a picture and a link back
// to the top, which would loop.
inline QString MakeSourceTree(const QString& name = QStringLiteral("Family Pictures"))
{
    const QString src = cv::testing::MakeTempDir(QStringLiteral("src")) + QLatin1Char('/') + name;
    using cv::testing::WriteBytes;
    WriteBytes(src + "/a.jpg", "aaa");
    WriteBytes(src + "/b.TIFF", "bbbb");
    WriteBytes(src + "/c.txt", "c");
    WriteBytes(src + "/Summer.2004.jpg", "summer");
    WriteBytes(src + "/.hidden", "secret");
    WriteBytes(src + "/.git/config", "hidden folder");
    WriteBytes(src + "/nested/d.png", "dd");
    MakeLink(src, src + "/nested/loop");
    return src;
}

inline const QByteArray kExistingFolders = "!~{Folder\r\n\tname &{FILES00000001}&\r\n\ttitle &{Letters}&\r\n"
                                           "\tparent &{(root)}&\r\n\tdefault opened &{True}&\r\n"
                                           "\tfree &{False}&\r\nFolder}~!\r\n";

// A project made elsewhere: "files" in lower case with two folders and a
// folder list in its own case.
inline QString MakeProject()
{
    const QString project = cv::testing::MakeTempDir(QStringLiteral("project"));
    QDir().mkpath(project + "/files/FILES00000001");
    QDir().mkpath(project + "/files/FILES00000003");
    cv::testing::WriteBytes(project + "/files/FOLDERS.knvl", kExistingFolders);
    return project;
}

} // namespace pullfolder
