#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A compound file written from a tree of storages and streams, so that
// tests can make the files a reader meets.
namespace compound::testing {

struct Node {
    QString name;
    bool storage = false;
    QByteArray data; // a stream's bytes
    QList<Node> children; // a storage's elements
};

inline Node Stream(const QString& name, const QByteArray& data)
{
    return Node {name, false, data, {}};
}
inline Node Dir(const QString& name, const QList<Node>& children)
{
    return Node {name, true, {}, children};
}

// False when the file could not be written.
bool WriteCompoundFile(const QString& path, const QList<Node>& top);

} // namespace compound::testing
