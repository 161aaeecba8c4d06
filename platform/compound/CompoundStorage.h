#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One storage of a compound file, opened read-only. The root storage keeps
// the file open; a sub-storage keeps its root alive, so any storage may
// outlive the one it was opened from.
namespace compound {

enum class ElementType { None = 0, Storage = 1, Stream = 2 };

struct Element {
    QString name;
    ElementType type = ElementType::None;
};

enum class OpenError { None, Missing, InUse, NotCompound, Damaged };

class Storage final {
public:
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // True when the file holds a compound file's signature and libgsf can
    // read its directory.
    static bool IsCompoundFile(const QString& path);

    // The root storage, read-only; nullptr with the reason otherwise. A file
    // that another program holds under an advisory lock is reported in use
    // and not opened.
    static std::unique_ptr<Storage> OpenRoot(const QString& path, OpenError* error = nullptr);

    // The same for a path as this machine names it, taken as it stands: no
    // path resolving and no lock test. For the programs that link QtCore
    // alone and only read (the genealogy viewer); these two need only
    // cv_compound_core, the two above cv_compound.
    static bool IsLocalCompoundFile(const QString& localPath);
    static std::unique_ptr<Storage> OpenLocalRoot(const QString& localPath, OpenError* error = nullptr);

    // The elements in the order the file lists them.
    int Count() const;
    QList<Element> Elements() const;
    // The name of element index (from 0) and its type; type None and ""
    // past the last one.
    QString Directory(int index, ElementType* type) const;

    // nullptr when there is no storage of that name.
    std::unique_ptr<Storage> OpenStorage(const QString& name) const;
    // The size of a stream, or nullopt when there is no stream of that name.
    std::optional<qint64> StreamSize(const QString& name) const;
    // The whole stream, or nullopt when there is none or it cannot be read.
    std::optional<QByteArray> ReadStream(const QString& name) const;

private:
    struct Handle;
    explicit Storage(std::shared_ptr<Handle> root, void* infile);
    void* ChildByName(const QString& name) const; // a new reference, or nullptr
    std::shared_ptr<Handle> m_root;
    void* m_infile; // GsfInfile*, one reference owned
};

} // namespace compound
