/*
 * Keeps settings as text in one INI file per application, and secrets masked in a second file.
 * Calls that need a file's content go through load(), which sorts it into missing, unreadable,
 * whole or damaged and hands on the usable text. QSettings then parses a scratch copy of that
 * text. Changes go through modify(), which reads the changed copy back and puts it in place of the
 * real file. Two memories are shared between calls: m_clean spares a second check of unchanged
 * bytes, and m_reported holds back repeated error entries for a file.
 */
#include "IniSettingsStore.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>

#include <sys/stat.h>

namespace cv {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Turns an application name into one file name inside the folder: "a/b" becomes "a_b", "../x"
// becomes "_.._x" and an empty name becomes "_". The leading underscore also keeps names from
// being hidden or meeting the ".mask" file. applications() lists the changed name, not the one
// passed in here.
QString SafeFileName(const QString& app)
{
    QString name = app;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name;
}

// QSettings reads a hand-edited value with commas as a list; a value is text.
QString AsText(const QVariant& v)
{
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

// XOR with the key, repeated over the data: with a 32-byte key, byte 33 meets key byte 1 again.
// The same call masks and unmasks. The key must not be empty, as the remainder would divide by
// zero; both callers check that first.
QByteArray Mask(const QByteArray& data, const QByteArray& key)
{
    QByteArray out = data;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

// QSettings reads and writes only scratch copies in a private temporary
// folder; the real files are read whole and replaced whole by us, so a
// failed write (a full disk) never cuts or empties them.
QTemporaryDir& ScratchFolder()
{
    // Made at the first use and removed with its content when the process ends normally.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvanta-settings-XXXXXX"));
    return dir;
}

class ScratchCopy {
public:
    explicit ScratchCopy(const QByteArray& bytes)
    {
        // Every copy gets a number of its own (w1.ini, w2.ini), so two copies alive at once, even
        // on different threads, never share a file.
        static std::atomic<quint64> counter {0};
        if (!ScratchFolder().isValid())
            return;
        m_path = ScratchFolder().filePath(QStringLiteral("w%1.ini").arg(++counter));
        QFile f(m_path);
        // A short write leaves m_ok false. The flush brings out a full disk here, while it can
        // still be noticed, and the file is closed before QSettings opens it by path.
        m_ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
    }
    ~ScratchCopy()
    {
        // The path is empty when the scratch folder could not be made, and then there is nothing
        // to remove. QSettings may leave a lock file beside the copy, so that name goes too.
        if (!m_path.isEmpty()) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral(".lock"));
        }
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_path; }
    bool readBack(QByteArray& bytes) const
    {
        QFile f(m_path);
        // If the scratch file is gone, this succeeds and leaves bytes as passed in. modify()
        // passes an empty array, so the real file then becomes empty. A file that exists but does
        // not open is a failure.
        if (!f.open(QIODevice::ReadOnly))
            return !QFileInfo::exists(m_path);  // nothing left to store
        bytes = f.readAll();
        return f.error() == QFileDevice::NoError;
    }

private:
    QString m_path;
    bool m_ok = false;
};

// Text that the settings writer could have written: UTF-8 without control
// characters, which QSettings reads without a format error.
bool IsWholeSettingsText(const QByteArray& bytes)
{
    // Bytes from 128 up pass this loop and are left to the UTF-8 check below. Both checks come
    // before the probe, which costs a file of its own.
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 32 && u != '\t' && u != '\r' && u != '\n') || u == 127)
            return false;
    }
    if (!TextCodec::IsValidUtf8(bytes))
        return false;
    // QSettings only finds a format error when it writes: a probe write to a
    // scratch copy tells.
    ScratchCopy scratch(bytes);
    if (!scratch.ok())
        return false;
    QSettings s(scratch.path(), QSettings::IniFormat);
    s.setValue(QStringLiteral("probe"), 1);
    s.sync();
    return s.status() == QSettings::NoError;
}

// The lines of a damaged file that still read as settings: section headers
// and key lines, each whole and clean.
QByteArray ReadableLines(const QByteArray& bytes)
{
    QByteArray out;
    // Lines are judged one by one, so a broken line costs no more than itself. "[Corv" has no
    // closing bracket and is dropped, as is "=x", whose "=" stands at 0 with no key before it.
    // Blank lines go too, and a kept line loses the blanks around it.
    for (const QByteArray& raw : bytes.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray t = line.trimmed();
        if (t.isEmpty())
            continue;
        bool clean = TextCodec::IsValidUtf8(t);
        for (const char c : t) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 32 && u != '\t') || u == 127)
                clean = false;
        }
        const bool header = t.startsWith('[') && t.endsWith(']') && t.count('[') == 1 && t.count(']') == 1;
        const bool keyLine = !t.startsWith('[') && t.indexOf('=') > 0;
        // A line ending in a backslash would run on into the next one.
        if (clean && (header || keyLine) && !t.endsWith('\\'))
            out += t + "\n";
    }
    return out;
}
}  // namespace

// An empty folder after DefaultFolder() means that no place was found. It stays empty instead of
// becoming "/", and the paths built from it are empty too: reads find nothing and writes fail in
// ensureFolder().
IniSettingsStore::IniSettingsStore(QString folder) : m_folder(folder.isEmpty() ? DefaultFolder() : folder)
{
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString IniSettingsStore::DefaultFolder()
{
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    // A relative XDG_CONFIG_HOME is passed over like an unset one: "conf" with HOME=/home/u gives
    // /home/u/.config/Corvanta/.
    if (base.trimmed().isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = QFile::decodeName(qgetenv("HOME"));
        // Without a home folder there is no place of the user's for settings.
        if (home.trimmed().isEmpty() || !QDir::isAbsolutePath(home))
            return QString();
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base) + QStringLiteral("/Corvanta/");
}

QString IniSettingsStore::iniPath(const QString& app) const
{
    return m_folder.isEmpty() ? QString() : m_folder + SafeFileName(app) + ".ini";
}

QString IniSettingsStore::protectedPath(const QString& app) const
{
    return m_folder.isEmpty() ? QString() : m_folder + SafeFileName(app) + ".protected";
}

// A folder that is already there keeps its permissions. A new one is narrowed to its owner, with
// the execute bit that is needed to enter it. Parents made by mkpath are not changed.
bool IniSettingsStore::ensureFolder() const
{
    if (m_folder.isEmpty())
        return false;
    if (QFileInfo(m_folder).isDir())
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    return QFile::setPermissions(m_folder, kOwnerOnly | QFileDevice::ExeOwner);
}

// An empty result has two meanings, told apart by ok: true when the file, section or key is
// absent, false when the file could not be read or no scratch copy could be made. A damaged file
// still leaves ok true and answers from the lines that survived. The file is loaded anew at each
// call, so changes by other programs are seen.
std::optional<QString> IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                                              bool* ok)
{
    if (ok)
        *ok = true;
    const LoadedFile file = load(iniPath(app));
    if (!file.readable) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    if (!file.exists)
        return std::nullopt;
    ScratchCopy scratch(file.usable);
    if (!scratch.ok()) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    QSettings s(scratch.path(), QSettings::IniFormat);
    s.beginGroup(section);
    if (!s.contains(key))
        return std::nullopt;
    return AsText(s.value(key));
}

bool IniSettingsStore::write(const QString& app, const QString& section, const QString& key, const QString& value)
{
    if (!ensureFolder())
        return false;
    return modify(iniPath(app), [&](QSettings& s) {
        s.beginGroup(section);
        s.setValue(key, value);
        s.endGroup();
    });
}

bool IniSettingsStore::removeKey(const QString& app, const QString& section, const QString& key)
{
    // With no file the key is already gone. This is a success, and neither the folder nor an empty
    // file is made for it.
    if (!QFileInfo::exists(iniPath(app)))
        return true;
    return modify(iniPath(app), [&](QSettings& s) {
        s.beginGroup(section);
        s.remove(key);
        s.endGroup();
    });
}

bool IniSettingsStore::removeSection(const QString& app, const QString& section)
{
    bool ok = true;
    for (const QString& path : {iniPath(app), protectedPath(app)}) {
        if (!QFileInfo::exists(path))
            continue;
        // modify() stands before "&& ok" so that the protected file is still changed after the INI
        // file failed. The other way round, the first failure would skip it.
        ok = modify(path, [&](QSettings& s) { s.remove(section); }) && ok;
    }
    return ok;
}

QStringList IniSettingsStore::sections(const QString& app)
{
    const LoadedFile file = load(iniPath(app));
    // An unreadable file exists but has no usable text, so it gives an empty list like a missing
    // one.
    if (!file.exists)
        return {};
    ScratchCopy scratch(file.usable);
    QSettings s(scratch.path(), QSettings::IniFormat);
    return s.childGroups();
}

QStringList IniSettingsStore::keys(const QString& app, const QString& section)
{
    const LoadedFile file = load(iniPath(app));
    if (!file.exists)
        return {};
    ScratchCopy scratch(file.usable);
    QSettings s(scratch.path(), QSettings::IniFormat);
    s.beginGroup(section);
    return s.childKeys();
}

QStringList IniSettingsStore::applications()
{
    QStringList apps;
    if (m_folder.isEmpty())
        return apps;
    const QDir dir(m_folder);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.ini"), QStringLiteral("*.protected")},
                                                QDir::Files, QDir::Name)) {
        // An application with both files is found twice but listed once: Corvanta.ini and
        // Corvanta.protected share the base name "Corvanta". Only the last suffix is cut, so
        // "a.b.ini" gives "a.b". A copy ending in ".damaged" matches neither pattern.
        if (!apps.contains(f.completeBaseName()))
            apps << f.completeBaseName();
    }
    return apps;
}

bool IniSettingsStore::removeApplication(const QString& app)
{
    bool ok = true;
    for (const QString& path : {iniPath(app), protectedPath(app)}) {
        // As in removeSection(), the second file is tried even if the first could not be removed.
        // The mask key stays, because the secrets of other applications depend on it.
        if (QFileInfo::exists(path))
            ok = QFile::remove(path) && ok;
    }
    return ok;
}

// One key in ".mask" serves all applications in the folder. A key shorter than 16 bytes is not
// used. Reading passes create as false, since a new key could not unmask what an earlier one
// masked; an empty result tells the caller to stop.
QByteArray IniSettingsStore::maskKey(bool create) const
{
    if (m_folder.isEmpty())
        return {};
    const QString path = m_folder + QStringLiteral(".mask");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        if (key.size() >= 16)
            return key;
    }
    if (!create || !ensureFolder())
        return {};
    QByteArray key(32, Qt::Uninitialized);
    // The key is filled in 32-bit steps: 32 bytes make 8 numbers, so its length must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), key.size() / 4);
    // The key is returned only once it is on disk; otherwise a secret could be masked with a key
    // that is lost at exit.
    if (!ReplaceFileContents(path, key, 0600).ok)
        return {};
    return key;
}

std::optional<QString> IniSettingsStore::readSecret(const QString& app, const QString& section, const QString& key)
{
    const LoadedFile file = load(protectedPath(app));
    if (!file.exists)
        return std::nullopt;
    const QByteArray mask = maskKey(false);
    if (mask.isEmpty())
        return std::nullopt;
    ScratchCopy scratch(file.usable);
    QSettings s(scratch.path(), QSettings::IniFormat);
    s.beginGroup(section);
    if (!s.contains(key))
        return std::nullopt;
    // Undoes writeSecret() in reverse order: Base64 to bytes, mask off, then UTF-8 to text.
    const QByteArray stored = QByteArray::fromBase64(s.value(key).toString().toLatin1());
    return QString::fromUtf8(Mask(stored, mask));
}

bool IniSettingsStore::writeSecret(const QString& app, const QString& section, const QString& key,
                                   const QString& value)
{
    const QByteArray mask = maskKey(true);
    if (mask.isEmpty())
        return false;
    const QString path = protectedPath(app);
    const bool written = modify(path, [&](QSettings& s) {
        s.beginGroup(section);
        // Masked bytes can take any value, including control characters that would make the file
        // count as damaged. Base64 turns them into plain ASCII that passes IsWholeSettingsText().
        s.setValue(key, QString::fromLatin1(Mask(value.toUtf8(), mask).toBase64()));
        s.endGroup();
    });
    return written && QFile::setPermissions(path, kOwnerOnly);
}

// A missing file comes back with exists false and readable true, so modify() starts from empty
// text and creates it. A failed read clears the bytes, so that part of a file is never taken for
// the whole.
IniSettingsStore::LoadedFile IniSettingsStore::load(const QString& path) const
{
    LoadedFile file;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return file;
    file.exists = true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file.readable = false;
        return file;
    }
    file.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        file.readable = false;
        file.bytes.clear();
        return file;
    }
    const auto clean = m_clean.constFind(path);
    // Comparing with the remembered bytes comes first because it saves the probe write. The whole
    // content is compared, so an edit from outside leads to a new check.
    if ((clean != m_clean.constEnd() && *clean == file.bytes) || IsWholeSettingsText(file.bytes)) {
        m_clean.insert(path, file.bytes);
        file.usable = file.bytes;
        return file;
    }
    // Damaged: what still reads as settings counts, the rest is absent.
    file.damaged = true;
    file.usable = ReadableLines(file.bytes);
    // Lines that each look right may still not parse together, so the result is checked as a
    // whole. If it fails, the file reads as empty.
    if (!IsWholeSettingsText(file.usable))
        file.usable.clear();
    return file;
}

// Returns true once the new content has replaced the file. Until the last step an error leaves the
// real file as it was, and it goes through failed(), so callers need not report it.
bool IniSettingsStore::modify(const QString& path, const std::function<void(QSettings&)>& change)
{
    const LoadedFile file = load(path);
    if (!file.readable)
        return failed(path, ErrPathFileAccess, QStringLiteral("The settings file cannot be read"));
    QByteArray updated;
    {
        ScratchCopy scratch(file.usable);
        if (!scratch.ok())
            return failed(path, ErrPathFileAccess, QStringLiteral("No working copy of the settings could be made"));
        {
            QSettings s(scratch.path(), QSettings::IniFormat);
            change(s);
            // Write errors show in status() only after sync(). The inner block then ends the
            // QSettings object before the copy is read back.
            s.sync();
            if (s.status() != QSettings::NoError)
                return failed(path, ErrPathFileAccess, QStringLiteral("The settings could not be written"));
        }
        if (!scratch.readBack(updated))
            return failed(path, ErrPathFileAccess, QStringLiteral("The settings could not be written"));
    }
    if (file.damaged) {
        // The damaged bytes stay beside, whole, before the file is written anew.
        const WriteResult kept = ReplaceFileContents(path + QStringLiteral(".damaged"), file.bytes, 0600);
        // Without the copy the change is given up, since going on would overwrite the only damaged
        // original.
        if (!kept.ok)
            return failed(path, kept.errorNumber, kept.message);
        ReportError(QStringLiteral("LoadSettings"), ErrPathFileAccess,
                    QStringLiteral("The settings file was damaged; what could be read was kept and the file as it was "
                                   "is kept as ") + QFileInfo(path).fileName() + QStringLiteral(".damaged"),
                    path, true);
    }
    const WriteResult r = ReplaceFileContents(path, updated, 0600);
    if (!r.ok)
        return failed(path, r.errorNumber, r.message);
    // These bytes came from QSettings itself, so the next load() can skip the check. Clearing the
    // mark lets a later failure of this file be reported again.
    m_clean.insert(path, updated);
    m_reported.remove(path);
    return true;
}

// The result is always false, so that callers can report and leave in one return statement.
bool IniSettingsStore::failed(const QString& path, int number, const QString& message)
{
    // One entry per file until a write succeeds again, not one per key.
    if (!m_reported.contains(path)) {
        m_reported.insert(path);
        ReportError(QStringLiteral("SaveSetting"), number, QStringLiteral("The settings could not be saved: ") + message,
                    path, true);
    }
    return false;
}

}  // namespace cv
