#pragma once

#include <QString>

#include <memory>

class QFile;

namespace dbase {

// A whole file mapped for reading. Every access names an offset and a
// length and gets nullptr unless that range lies inside the file, so no value
// read from a damaged table can lead a read outside its map.
class ReadOnlyFile final {
public:
    ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // Maps the file; false when it is missing, empty or cannot be mapped.
    bool Open(const QString& fileName);

    bool IsOpen() const { return m_base != nullptr; }
    qint64 Size() const { return m_size; }
    const uchar* At(qint64 offset, qint64 length) const;
    // The bytes from offset on, at most length of them, cut at the end of
    // the file; empty when offset is outside it.
    QByteArray BytesClipped(qint64 offset, qint64 length) const;

private:
    std::unique_ptr<QFile> m_file;
    const uchar* m_base = nullptr;
    qint64 m_size = 0;
};

} // namespace dbase
