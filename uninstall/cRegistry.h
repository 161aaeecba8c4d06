#pragma once

#include <QString>
#include <QStringList>

namespace cv {
class SettingsStore;
}

// The uninstall helper's view of the per-user settings store as a key tree.
// Below the current-user root, the product's key "Corvanta" stands for the
// whole store, "Corvanta\<application>" for one application's settings and
// "Corvanta\<application>\<section>" for one section. No other root or key
// exists here. The key path is only stored when set; nothing is touched until
// an operation runs.
class cRegistry final {
public:
    static constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
    static constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
    static constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

    // The key of the product's settings store below HKEY_CURRENT_USER.
    static QString ProductKey();

    // Works on the given store; by default the program's current one.
    cRegistry();
    explicit cRegistry(cv::SettingsStore& store);

    quint32 ClassKey() const { return m_classKey; }
    void SetClassKey(quint32 rootKey) { m_classKey = rootKey; }
    QString SectionKey() const { return m_sectionKey; }
    void SetSectionKey(const QString& keyPath) { m_sectionKey = keyPath; }

    // The names of the key's subkeys, first at index 0, and their count. A
    // missing key gives none and still answers true; false only when the
    // listing itself broke off (what was found so far is kept).
    bool EnumerateSections(QStringList& sSect, qint32& iSectCount);

    // Deletes the key with everything below it; false when it does not exist
    // or the store refused. Deleting the product's key also removes the
    // store's remaining files (the mask key) and its folder.
    bool DeleteKey();

private:
    struct Address {
        bool valid = false;
        int depth = 0; // 1 the store, 2 an application, 3 a section
        QString application;
        QString section;
    };
    Address Parse() const;
    bool Exists(const Address& a);
    bool DeleteStore();

    cv::SettingsStore* m_store;
    quint32 m_classKey = 0;
    QString m_sectionKey;
};
