/*
 * Reads compound files through libgsf, whose objects are reference counted. Opening checks the
 * signature with QFile first and then lets libgsf parse the directory, which tells a foreign file
 * from a damaged one. Each Storage owns one reference to its own node and shares the Handle that
 * holds the root. Children are looked up by index and come as new references, which are either
 * dropped after use or handed to a new Storage.
 */
#include "CompoundStorage.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

namespace compound {

namespace {

GsfInfile* AsInfile(void* p)
{
    return static_cast<GsfInfile*>(p);
}

// The compound file's signature.
const QByteArray kSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

GsfInfile* OpenInfile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    GError* err = nullptr;
    GsfInput* input = gsf_input_stdio_new(name.constData(), &err);
    if (err)
        g_error_free(err);
    if (!input)
        return nullptr;
    err = nullptr;
    GsfInfile* infile = gsf_infile_msole_new(input, &err);
    if (err)
        g_error_free(err);
    // The infile keeps its own reference to the input, so this one is dropped whether or not the
    // parse succeeded.
    g_object_unref(input);
    return infile;
}

} // namespace

// Shared by all storages opened from one root; the root's reference goes when the last of them is
// destroyed.
struct Storage::Handle {
    GsfInfile* root = nullptr;
    ~Handle()
    {
        if (root)
            g_object_unref(root);
    }
};

Storage::Storage(std::shared_ptr<Handle> root, void* infile) : m_root(std::move(root)), m_infile(infile) { }

// The body runs before the members are destroyed, so the node is released before the share in the
// root.
Storage::~Storage()
{
    if (m_infile)
        g_object_unref(AsInfile(m_infile));
}

bool Storage::IsLocalCompoundFile(const QString& localPath)
{
    QFile f(localPath);
    // A file shorter than 8 bytes gives a shorter array and so fails the comparison too.
    if (!f.open(QIODevice::ReadOnly) || f.read(8) != kSignature)
        return false;
    f.close();
    GsfInfile* infile = OpenInfile(localPath);
    if (!infile)
        return false;
    g_object_unref(infile);
    return true;
}

std::unique_ptr<Storage> Storage::OpenLocalRoot(const QString& localPath, OpenError* error)
{
    auto fail = [&](OpenError e) {
        if (error)
            *error = e;
        return std::unique_ptr<Storage>();
    };
    if (localPath.isEmpty() || !QFile::exists(localPath))
        return fail(OpenError::Missing);
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly) || f.read(8) != kSignature)
        return fail(OpenError::NotCompound);
    f.close();
    GsfInfile* infile = OpenInfile(localPath);
    if (!infile)
        return fail(OpenError::Damaged);
    auto handle = std::make_shared<Handle>();
    handle->root = infile;
    // The pointer is now held twice, by the handle and by the new Storage, and each drops one
    // reference in its destructor.
    g_object_ref(infile);
    if (error)
        *error = OpenError::None;
    return std::unique_ptr<Storage>(new Storage(std::move(handle), infile));
}

int Storage::Count() const
{
    const int n = gsf_infile_num_children(AsInfile(m_infile));
    // libgsf answers -1 for a node that is no directory.
    return n < 0 ? 0 : n;
}

QString Storage::Directory(int index, ElementType* type) const
{
    *type = ElementType::None;
    if (index < 0 || index >= Count())
        return QString();
    const char* name = gsf_infile_name_by_index(AsInfile(m_infile), index);
    GsfInput* child = gsf_infile_child_by_index(AsInfile(m_infile), index);
    if (!child)
        return QString();
    // The type test alone is not enough, because libgsf also presents the streams of such a file
    // as infiles. The child count decides: -1 for a stream, 0 or more for a storage, so an empty
    // storage still counts as one.
    const bool isStorage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
    g_object_unref(child);
    *type = isStorage ? ElementType::Storage : ElementType::Stream;
    return name ? QString::fromUtf8(name) : QString();
}

QList<Element> Storage::Elements() const
{
    QList<Element> all;
    for (int i = 0; i < Count(); ++i) {
        Element e;
        e.name = Directory(i, &e.type);
        all.append(e);
    }
    return all;
}

// The comparison is exact, including case, and the first match wins. The caller has to release the
// result or pass it on.
void* Storage::ChildByName(const QString& name) const
{
    // By index, so that a name holding any character is compared as it is.
    const QByteArray wanted = name.toUtf8();
    for (int i = 0; i < Count(); ++i) {
        const char* n = gsf_infile_name_by_index(AsInfile(m_infile), i);
        if (n && wanted == n)
            return gsf_infile_child_by_index(AsInfile(m_infile), i);
    }
    return nullptr;
}

std::unique_ptr<Storage> Storage::OpenStorage(const QString& name) const
{
    GsfInput* child = static_cast<GsfInput*>(ChildByName(name));
    if (!child)
        return nullptr;
    if (!GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0) {
        g_object_unref(child);
        return nullptr;
    }
    // The child's reference passes to the new Storage, so it is not released here.
    return std::unique_ptr<Storage>(new Storage(m_root, child));
}

std::optional<qint64> Storage::StreamSize(const QString& name) const
{
    GsfInput* child = static_cast<GsfInput*>(ChildByName(name));
    if (!child)
        return std::nullopt;
    std::optional<qint64> size;
    if (!GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0)
        size = gsf_input_size(child);
    g_object_unref(child);
    return size;
}

std::optional<QByteArray> Storage::ReadStream(const QString& name) const
{
    GsfInput* child = static_cast<GsfInput*>(ChildByName(name));
    if (!child)
        return std::nullopt;
    std::optional<QByteArray> result;
    if (!GSF_IS_INFILE(child) || gsf_infile_num_children(GSF_INFILE(child)) < 0) {
        const gsf_off_t size = gsf_input_size(child);
        QByteArray bytes;
        // An empty stream skips the read and yields an empty array, which callers can tell from
        // the nullopt of a failed read.
        bool ok = size >= 0;
        if (ok && size > 0) {
            bytes.resize(static_cast<qsizetype>(size));
            ok = gsf_input_read(child, static_cast<size_t>(size), reinterpret_cast<guint8*>(bytes.data())) != nullptr;
        }
        if (ok)
            result = bytes;
    }
    g_object_unref(child);
    return result;
}

} // namespace compound
