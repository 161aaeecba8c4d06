/*
 * Checks cRegistry, which presents a settings store as a tree of registry keys, and
 * Module1::DeleteRegistrySettings, which empties the current store. In a key such as
 * Corvanta\Playdeck\Preferences the first part is the product, the second an application and the
 * third a section. The cRegistry tests fill a store in a temporary folder, choose a root and a
 * key, and then list or delete what lies there. The remaining tests install a store as the current
 * one and expect the deletion to run without any message, even in debug mode.
 */
#include "cRegistry.h"
#include "FakePrompt.h"
#include "IniSettingsStore.h"
#include "Module1.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "UninstallTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace cv::testing;

namespace {

// The defaults are values no successful listing gives, so a result that was never written stands
// out.
struct Listing {
    bool ok = false;
    QStringList names;
    qint32 count = -1;
};

// Root and key are state of the cRegistry object, so both are set before the call and stay set
// after it.
Listing Enumerate(cRegistry& reg, quint32 root, const QString& key)
{
    reg.SetClassKey(root);
    reg.SetSectionKey(key);
    Listing l;
    // The list goes in with an entry, so the tests also see that the call empties it when there is
    // nothing to list.
    l.names = {"left over"};
    l.ok = reg.EnumerateSections(l.names, l.count);
    return l;
}

// A store as the user's machine has it: three programs' settings and a secret.
std::shared_ptr<cv::IniSettingsStore> FilledStore(const QString& folder)
{
    auto store = std::make_shared<cv::IniSettingsStore>(folder);
    store->write("Corvanta", "Corvanta", "LastOpenProject", "3");
    store->write("Corvanta", "Burner E", "Speed", "8");
    store->write("Corvanta", "Messages", "Tip1", "True");
    store->write("Playdeck", "Preferences", "Volume", "50");
    store->write("Pull Brinmoor", "Import", "LastFile", "/home/x/family.bri");
    // Freshen has nothing but this secret, and the tests still expect it among the applications.
    EXPECT_TRUE(store->writeSecret("Freshen", "Update", "Password", "s3cret"));
    return store;
}

TEST(cRegistry, KeysThatAreNotThereListNothing)
{
    const QString folder = MakeTempDir("store");
    auto store = FilledStore(folder);
    cRegistry reg(*store);
    // The keys cover an unknown application, an unknown section, a real section (which holds
    // values but no keys below it), a level deeper than that, an empty key and the other root. In
    // all of them an empty listing counts as success, not as an error.
    for (const auto& [root, key] : {std::pair {cRegistry::HKEY_CURRENT_USER, QString("Elsewhere")},
             std::pair {cRegistry::HKEY_CURRENT_USER, QString("Corvanta\\Nobody")},
             std::pair {cRegistry::HKEY_CURRENT_USER, QString("Corvanta\\Corvanta\\Burner E")},
             std::pair {cRegistry::HKEY_CURRENT_USER, QString("Corvanta\\Corvanta\\Burner E\\x")},
             std::pair {cRegistry::HKEY_CURRENT_USER, QString()},
             std::pair {cRegistry::HKEY_LOCAL_MACHINE, QString("Corvanta")}}) {
        SCOPED_TRACE(key.toStdString());
        const Listing l = Enumerate(reg, root, key);
        EXPECT_TRUE(l.ok);
        EXPECT_EQ(l.count, 0);
        EXPECT_TRUE(l.names.isEmpty());
    }
    // The loop ended on HKEY_LOCAL_MACHINE and the object remembers it, so the root has to be set
    // back before the deletions.
    reg.SetClassKey(cRegistry::HKEY_CURRENT_USER);
    reg.SetSectionKey("Corvanta\\Nobody");
    // Unlike listing, deleting a key that is not there reports failure.
    EXPECT_FALSE(reg.DeleteKey());
    reg.SetSectionKey("Corvanta\\Corvanta\\No such section");
    EXPECT_FALSE(reg.DeleteKey());
    EXPECT_EQ(store->sections("Corvanta").size(), 3);
}

TEST(cRegistry, TheProductKeyHoldsTheApplicationsAndEachItsSections)
{
    const QString folder = MakeTempDir("store");
    auto store = FilledStore(folder);
    cRegistry reg(*store);
    Listing l = Enumerate(reg, cRegistry::HKEY_CURRENT_USER, "Corvanta");
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.names, (QStringList {"Corvanta", "Freshen", "Playdeck", "Pull Brinmoor"}));
    EXPECT_EQ(l.count, 4);
    // The product part of the key is matched without regard to capitals.
    l = Enumerate(reg, cRegistry::HKEY_CURRENT_USER, "CORVANTA\\Corvanta");
    EXPECT_EQ(l.names, (QStringList {"Burner E", "Corvanta", "Messages"}));
    EXPECT_EQ(l.count, 3);
}

TEST(cRegistry, DeletingASectionOrAnApplicationTakesOnlyThat)
{
    const QString folder = MakeTempDir("store");
    auto store = FilledStore(folder);
    cRegistry reg(*store);
    reg.SetClassKey(cRegistry::HKEY_CURRENT_USER);
    // The depth of the key decides what goes: three parts remove one section, two parts a whole
    // application.
    reg.SetSectionKey("Corvanta\\Corvanta\\Burner E");
    EXPECT_TRUE(reg.DeleteKey());
    EXPECT_EQ(store->sections("Corvanta"), (QStringList {"Corvanta", "Messages"}));
    reg.SetSectionKey("Corvanta\\Freshen");
    EXPECT_TRUE(reg.DeleteKey());
    // The secret lies in a file of its own, which has to go with the application.
    EXPECT_FALSE(QFile::exists(folder + "/Freshen.protected"));
    EXPECT_EQ(store->applications(), (QStringList {"Corvanta", "Playdeck", "Pull Brinmoor"}));
    EXPECT_FALSE(reg.DeleteKey()); // gone now
}

TEST(cRegistry, DeletingTheProductKeyEmptiesTheStoresFolder)
{
    const QString folder = MakeTempDir("store");
    auto store = FilledStore(folder);
    ASSERT_TRUE(QFile::exists(folder + "/.mask"));
    // No application owns this leftover file; the folder can only vanish if it is deleted too.
    WriteBytes(folder + "/Corvanta.ini.bak", "old");
    cRegistry reg(*store);
    reg.SetClassKey(cRegistry::HKEY_CURRENT_USER);
    reg.SetSectionKey("Corvanta");
    EXPECT_TRUE(reg.DeleteKey());
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(reg.DeleteKey());

    // A folder inside is none of the store's: it stays, and so the store's folder.
    store = FilledStore(folder);
    WriteBytes(folder + "/kept/file.txt", "x");
    cRegistry again(*store);
    again.SetClassKey(cRegistry::HKEY_CURRENT_USER);
    again.SetSectionKey("Corvanta");
    // The store's own files are deleted even though the result is false; what fails is removing
    // the folder, because the subfolder is still in it.
    EXPECT_FALSE(again.DeleteKey());
    EXPECT_EQ(TreeOf(folder), (QStringList {"kept", "kept/file.txt"}));
}

// A store that refuses to remove one application, as a locked file would.
class RefusingStore final : public cv::SettingsStore {
public:
    std::optional<QString> read(const QString& a, const QString& s, const QString& k, bool* ok) override
    {
        return inner.read(a, s, k, ok);
    }
    bool write(const QString& a, const QString& s, const QString& k, const QString& v) override
    {
        return inner.write(a, s, k, v);
    }
    bool removeKey(const QString& a, const QString& s, const QString& k) override { return inner.removeKey(a, s, k); }
    bool removeSection(const QString& a, const QString& s) override { return inner.removeSection(a, s); }
    QStringList sections(const QString& a) override { return inner.sections(a); }
    QStringList keys(const QString& a, const QString& s) override { return inner.keys(a, s); }
    QStringList applications() override { return inner.applications(); }
    bool removeApplication(const QString& a) override
    {
        // The refusal leaves the data in inner, so applications() keeps naming Playdeck
        // afterwards. All other calls pass straight through.
        return a == QLatin1String("Playdeck") ? false : inner.removeApplication(a);
    }
    std::optional<QString> readSecret(const QString& a, const QString& s, const QString& k) override
    {
        return inner.readSecret(a, s, k);
    }
    bool writeSecret(const QString& a, const QString& s, const QString& k, const QString& v) override
    {
        return inner.writeSecret(a, s, k, v);
    }
    cv::MemorySettingsStore inner;
};

TEST(DeleteRegistrySettings, RemovesEveryApplicationOfTheCurrentStore)
{
    const QString folder = MakeTempDir("store");
    // The pointer is handed over without a copy being kept, so the test looks only at the folder
    // afterwards.
    cv::SetSettingsStore(FilledStore(folder));
    cv::FakePrompt prompt;
    // In debug mode a problem would be told, so the empty list of requests below means that none
    // was reported.
    Module1::DebugFlag = true;
    Module1::DeleteRegistrySettings();
    Module1::DebugFlag = false;
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(prompt.Requests().isEmpty());
    // The current store is global; resetting it keeps this one from reaching later tests.
    cv::SetSettingsStore(nullptr);
}

TEST(DeleteRegistrySettings, WhatTheStoreRefusesStaysWithoutAWord)
{
    auto store = std::make_shared<RefusingStore>();
    store->write("Corvanta", "Corvanta", "LastOpenProject", "3");
    store->write("Playdeck", "Preferences", "Volume", "50");
    cv::SetSettingsStore(store);
    cv::FakePrompt prompt;
    Module1::DebugFlag = true;
    Module1::DeleteRegistrySettings();
    Module1::DebugFlag = false;
    // Corvanta is gone although Playdeck was refused, so one refusal does not undo or prevent the
    // other removal.
    EXPECT_EQ(store->applications(), QStringList {"Playdeck"});
    EXPECT_TRUE(prompt.Requests().isEmpty());
    cv::SetSettingsStore(nullptr);
}

} // namespace
