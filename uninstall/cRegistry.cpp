/*
 * Maps registry-style key paths onto the settings store. Parse turns the stored root and path into
 * an address with a depth, Exists checks that address against the store, and only then do
 * EnumerateSections and DeleteKey act on it. Both catch standard exceptions and answer false
 * instead. Root and path must be set before each operation, since they are read anew every time.
 */
#include "cRegistry.h"

#include "IniSettingsStore.h"
#include "SettingsStore.h"
#include "UninstallFileAccess.h"

#include <exception>

QString cRegistry::ProductKey()
{
    return QStringLiteral("Corvanta");
}

cRegistry::cRegistry() : m_store(&cv::Settings()) { }

cRegistry::cRegistry(cv::SettingsStore& store) : m_store(&store) { }

// Both slashes separate: "Corvanta/A/B" gives depth 3 with application A and section B. A wrong
// root or path returns an address with valid still false.
cRegistry::Address cRegistry::Parse() const
{
    Address a;
    if (m_classKey != HKEY_CURRENT_USER)
        return a;
    QString path = m_sectionKey;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = path.split(QLatin1Char('\\'));
    // An empty part means a leading, trailing or doubled separator. Refusing it keeps "Corvanta\"
    // plus an empty application name from being taken for the whole store.
    if (parts.isEmpty() || parts.size() > 3 || parts.contains(QString()))
        return a;
    // Key names are found without regard to case, as the registry does.
    if (parts.at(0).compare(ProductKey(), Qt::CaseInsensitive) != 0)
        return a;
    a.valid = true;
    a.depth = int(parts.size());
    if (a.depth >= 2)
        a.application = parts.at(1);
    if (a.depth == 3)
        a.section = parts.at(2);
    return a;
}

bool cRegistry::Exists(const Address& a)
{
    if (!a.valid)
        return false;
    if (a.depth == 1) {
        if (!m_store->applications().isEmpty())
            return true;
        // An INI store without applications still exists while its folder does. Callers may delete
        // each application first and must still be able to delete the store afterwards.
        auto* ini = dynamic_cast<cv::IniSettingsStore*>(m_store);
        return ini && cv::uninstall::KindOf(ini->folder()) == cv::uninstall::EntryKind::Folder;
    }
    // Application and section names must match exactly here; only the product's key ignores case.
    if (!m_store->applications().contains(a.application))
        return false;
    return a.depth == 2 || m_store->sections(a.application).contains(a.section);
}

bool cRegistry::EnumerateSections(QStringList& sSect, qint32& iSectCount)
{
    iSectCount = 0;
    sSect.clear();
    try {
        const Address a = Parse();
        // An invalid path also ends here, with an empty list and true.
        if (!Exists(a) || a.depth == 3)
            return true; // a section holds values only
        const QStringList names = a.depth == 1 ? m_store->applications() : m_store->sections(a.application);
        for (const QString& name : names) {
            sSect.append(name);
            ++iSectCount;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool cRegistry::DeleteKey()
{
    try {
        const Address a = Parse();
        if (!Exists(a))
            return false;
        switch (a.depth) {
        case 1:
            return DeleteStore();
        case 2:
            return m_store->removeApplication(a.application);
        default:
            return m_store->removeSection(a.application, a.section);
        }
    } catch (const std::exception&) {
        return false;
    }
}

bool cRegistry::DeleteStore()
{
    bool ok = true;
    for (const QString& app : m_store->applications())
        ok = m_store->removeApplication(app) && ok;
    auto* ini = dynamic_cast<cv::IniSettingsStore*>(m_store);
    if (!ini)
        return ok;
    // The INI files are gone; what is left of the store's folder is its own
    // too (the mask key, files the store kept beside them). Subfolders are
    // not the store's and stay, and so then does the folder.
    QString folder = ini->folder();
    // With the slash gone, a store folder that is a link shows up as Link and is left alone.
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (cv::uninstall::KindOf(folder) != cv::uninstall::EntryKind::Folder)
        return ok;
    QList<cv::uninstall::Entry> entries;
    // Hidden files are asked for as well, because a single one left behind would keep the folder
    // from being removed.
    if (!cv::uninstall::ListFolder(folder, entries, true).ok)
        return false;
    for (const cv::uninstall::Entry& e : entries) {
        if (e.kind == cv::uninstall::EntryKind::File || e.kind == cv::uninstall::EntryKind::Link)
            ok = cv::uninstall::RemoveEntry(folder + QLatin1Char('/') + e.name).ok && ok;
    }
    // The folder is tried even after a failed file. A remaining subfolder makes the answer false
    // although the settings are gone.
    return cv::uninstall::RemoveEmptyFolder(folder).ok && ok;
}
