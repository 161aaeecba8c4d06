/*
 * Holds the settings store of the process and implements the in-memory store used until a program
 * installs another. Reads and writes reach it through a reference to whichever store was installed
 * last. The in-memory store has two maps with the same (application, section, key) tuple as key,
 * one for plain values and one for secrets. Removing a section or an application clears both maps,
 * while removing one key and listing sections or keys work on the plain values only.
 */
#include "SettingsStore.h"

#include <set>

namespace cv {

namespace {
std::shared_ptr<SettingsStore>& Current()
{
    // Built on the first call, so code that runs during static initialisation elsewhere already
    // finds a store.
    static std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
    return store;
}
}  // namespace

// Don't keep the reference across SetSettingsStore: the store behind it is destroyed once its last
// shared_ptr is gone.
SettingsStore& Settings() { return *Current(); }

void SetSettingsStore(std::shared_ptr<SettingsStore> store)
{
    Current() = store ? std::move(store) : std::make_shared<MemorySettingsStore>();
}

std::optional<QString> MemorySettingsStore::read(const QString& app, const QString& section, const QString& key,
                                                 bool* ok)
{
    // Set before either return, so the caller can tell an absent key (nullopt, ok true) from a
    // failed read (nullopt, ok false).
    if (ok)
        *ok = !failReads;
    if (failReads)
        return std::nullopt;
    const auto it = m_values.find(Key{app, section, key});
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

bool MemorySettingsStore::write(const QString& app, const QString& section, const QString& key,
                                const QString& value)
{
    m_values[Key{app, section, key}] = value;
    return true;
}

bool MemorySettingsStore::removeKey(const QString& app, const QString& section, const QString& key)
{
    m_values.erase(Key{app, section, key});
    return true;
}

bool MemorySettingsStore::removeSection(const QString& app, const QString& section)
{
    for (auto* map : {&m_values, &m_secrets}) {
        // The loop has no step of its own, because erase invalidates the iterator and returns the
        // next one.
        for (auto it = map->begin(); it != map->end();) {
            if (std::get<0>(it->first) == app && std::get<1>(it->first) == section)
                it = map->erase(it);
            else
                ++it;
        }
    }
    return true;
}

QStringList MemorySettingsStore::sections(const QString& app)
{
    // The set folds repeats: two keys in one section yield that section once, in sorted order.
    std::set<QString> names;
    for (const auto& [k, v] : m_values) {
        if (std::get<0>(k) == app)
            names.insert(std::get<1>(k));
    }
    return QStringList(names.begin(), names.end());
}

QStringList MemorySettingsStore::keys(const QString& app, const QString& section)
{
    QStringList names;
    for (const auto& [k, v] : m_values) {
        if (std::get<0>(k) == app && std::get<1>(k) == section)
            names << std::get<2>(k);
    }
    return names;
}

QStringList MemorySettingsStore::applications()
{
    std::set<QString> names;
    for (const auto* map : {&m_values, &m_secrets}) {
        for (const auto& [k, v] : *map)
            names.insert(std::get<0>(k));
    }
    return QStringList(names.begin(), names.end());
}

bool MemorySettingsStore::removeApplication(const QString& app)
{
    for (auto* map : {&m_values, &m_secrets}) {
        for (auto it = map->begin(); it != map->end();) {
            if (std::get<0>(it->first) == app)
                it = map->erase(it);
            else
                ++it;
        }
    }
    return true;
}

std::optional<QString> MemorySettingsStore::readSecret(const QString& app, const QString& section,
                                                       const QString& key)
{
    const auto it = m_secrets.find(Key{app, section, key});
    if (it == m_secrets.end())
        return std::nullopt;
    return it->second;
}

bool MemorySettingsStore::writeSecret(const QString& app, const QString& section, const QString& key,
                                      const QString& value)
{
    m_secrets[Key{app, section, key}] = value;
    return true;
}

}  // namespace cv
