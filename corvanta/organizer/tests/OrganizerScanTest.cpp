/*
 * Runs the organizer's scan command against SANE's "test" backend, or against a scanner that
 * refuses to start, and checks the rows, picture files and prompts that result. SetUp points SANE
 * at a temporary configuration folder; the cases that use SANE then call Devices to fix how many
 * devices exist, before OpenSample opens the window and a scan begins. The options and settings
 * dialogs are answered through hooks, so a case decides their result and records that they were
 * asked for. One case skips the command and works the options dialog and a device directly.
 */
#include "OrganizerWindowFixture.h"

#include "ScanOptionsDialog.h"
#include "Scanner.h"

#include <QAction>
#include <QComboBox>
#include <QImageReader>
#include <QMenu>
#include <QTest>

#include <dlfcn.h>

namespace {

// The result ends in a slash, ready for a file name to be added. An empty result means that no
// screenshots are wanted.
QString GrabDir()
{
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/');
}

// A scanner that cannot start.
struct DeadScanner final : cv::Scanner {
    bool Start() override { return false; }
    QStringList Sources() override { return {}; }
    std::unique_ptr<cv::ScanDevice> Open(const QString&) override { return nullptr; }
    void Close() override { }
};

} // namespace

// SANE reads its backends from SANE_CONFIG_DIR: here only its "test"
// backend, whose devices need no hardware. SANE keeps a backend it has
// loaded for the rest of the process, so each case runs in its own (as CTest
// runs them).
class OrganizerScanTest : public OrganizerWindowFixture {
protected:
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        saved = qgetenv("SANE_CONFIG_DIR");
        dir = cv::testing::MakeTempDir(QStringLiteral("sane"));
        cv::testing::WriteBytes(dir + "/dll.conf", "test\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir));
        // As a static, this runs once per process and stops at the first folder whose library
        // loads. RTLD_NODELETE keeps the library mapped even after SANE closes its own handle to
        // it. Finding none is no failure here, since the result is not used.
        static const bool kept = [] {
            for (const char* d : {"/usr/lib/x86_64-linux-gnu/sane/", "/usr/lib/aarch64-linux-gnu/sane/", "/usr/lib64/sane/",
                     "/usr/lib/sane/"})
                if (dlopen(QByteArray(QByteArray(d) + "libsane-test.so.1").constData(), RTLD_NOW | RTLD_NODELETE))
                    return true;
            return false;
        }();
        Q_UNUSED(kept)
    }
    void TearDown() override
    {
        // The hooks hold references to the test object and to locals of the test body, so they are
        // cleared before the base class tears down and before another case could call them.
        OrganizerScanOptionsHook() = nullptr;
        OrganizerSettingsHook() = nullptr;
        cv::SetScannerFactory(nullptr);
        OrganizerWindowFixture::TearDown();
        qputenv("SANE_CONFIG_DIR", saved);
    }
    // Must come before a scanner is started, because the backend takes the count from this file.
    // With n = 2 the devices are named test:0 and test:1.
    void Devices(int n)
    {
        cv::testing::WriteBytes(dir + "/test.conf", QByteArray("number_of_devices ") + QByteArray::number(n) + "\n");
    }
    frmOrganizer& OpenSample()
    {
        CopySample();
        frmOrganizer& w = Open();
        // Drops whatever was asked while opening, so that prompt.Texts() later holds only what
        // scanning said.
        prompt.Reset();
        return w;
    }
    // The options dialog answered: the feeder chosen, OK.
    void UseFeeder()
    {
        // The hook stands in for the dialog: it changes the device itself, and its return value is
        // the button, true for OK and false for Cancel.
        OrganizerScanOptionsHook() = [this](QWidget*, cv::ScanDevice& device) {
            ++optionsShown;
            for (const cv::ScanOption& o : device.Options()) {
                if (o.name == QLatin1String("source")) {
                    EXPECT_TRUE(device.SetOption(o.index, QStringLiteral("Automatic Document Feeder")));
                }
            }
            return true;
        };
    }
    static void Scan(frmOrganizer& w) { w.mnuScanImage_Click(); }
    QByteArray saved;
    QString dir;
    int optionsShown = 0;
};

TEST_F(OrganizerScanTest, OneDeviceWithTheFeederGivesTenItemsInOrder)
{
    Devices(1);
    frmOrganizer& w = OpenSample();
    Preferences.TwainShowBox = true;
    Preferences.TwainName = QStringLiteral("another scanner");
    UseFeeder();
    QStringList settings;
    OrganizerSettingsHook() = [&](QWidget*, const QString& s) { settings << s; };
    const int before = List().RowCount();
    Scan(w);
    EXPECT_EQ(optionsShown, 1);
    // One device is used whatever its name.
    EXPECT_TRUE(settings.isEmpty());
    // Stops the case here if pages are missing, as the loop below reads the ten new rows. The
    // prompts are printed because they may say why.
    ASSERT_EQ(List().RowCount(), before + 10) << prompt.Texts().join('\n').toStdString();
    const QString folder = files + Store().CurrentFolderPath + QLatin1Char('/');
    QStringList names;
    // Rows count from 1 and new ones go to the end: with 5 rows before, the scan fills rows 6 to
    // 15.
    for (int r = before + 1; r <= before + 10; ++r) {
        names << List().Cell(r, ItemList::colFilename);
        EXPECT_TRUE(List().Cell(r, ItemList::colOriginalFilename).isEmpty());
        // The size is empty when the file is absent or is no readable picture, so this also proves
        // that the page was saved in the current folder.
        EXPECT_FALSE(QImageReader(folder + names.last()).size().isEmpty());
    }
    EXPECT_EQ(names.first(), QStringLiteral("Scan.jpg"));
    EXPECT_EQ(names.value(1), QStringLiteral("Scan(1).jpg"));
    EXPECT_EQ(names.last(), QStringLiteral("Scan(9).jpg"));
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('\n').toStdString();

    // The flatbed gives one page.
    OrganizerScanOptionsHook() = [](QWidget*, cv::ScanDevice& device) {
        for (const cv::ScanOption& o : device.Options())
            if (o.name == QLatin1String("source"))
                device.SetOption(o.index, QStringLiteral("Flatbed"));
        return true;
    };
    Scan(w);
    EXPECT_EQ(List().RowCount(), before + 11);
    // Cancelling the device's box scans nothing.
    OrganizerScanOptionsHook() = [](QWidget*, cv::ScanDevice&) { return false; };
    w.mnuScanImage_Click();
    EXPECT_EQ(List().RowCount(), before + 11);
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

TEST_F(OrganizerScanTest, TwoDevicesAndNoChosenNameOpenTheScanningSettingsFirst)
{
    Devices(2);
    frmOrganizer& w = OpenSample();
    Preferences.TwainShowBox = false;
    Preferences.TwainName.clear();
    QStringList settings;
    OrganizerSettingsHook() = [&](QWidget*, const QString& s) { settings << s; };
    const int before = List().RowCount();
    {
        // Triggers the menu's own action rather than its handler, so the connection between them
        // is tested too.
        w.mnuAddItemParent->findChild<QAction*>(QStringLiteral("mnuScanImage"))->trigger();
    }
    // The hook chooses no device, so TwainName is still empty afterwards, yet the scan goes on and
    // adds one row.
    EXPECT_EQ(settings, QStringList {"Scanning (TWAIN)"});
    EXPECT_EQ(List().RowCount(), before + 1);

    // A name that matches picks that device without the settings.
    Preferences.TwainName = QStringLiteral("test:1");
    {
        Q_EMIT w.pctScan->Click();
    }
    // The list is not cleared between the scans, so a size still at 1 means the settings were not
    // opened again.
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(List().RowCount(), before + 2);
}

TEST_F(OrganizerScanTest, TheScanOptionsShowTheDevicesSettings)
{
    Devices(1);
    frmOrganizer& w = OpenSample();
    w.show();
    std::unique_ptr<cv::Scanner> scanner = cv::NewSaneScanner();
    ASSERT_TRUE(scanner->Start());
    std::unique_ptr<cv::ScanDevice> device = scanner->Open(QStringLiteral("test:0"));
    ASSERT_TRUE(device);
    {
        // The dialog works on the device by reference, so its block ends before the device is used
        // for scanning and released.
        ScanOptionsDialog dialog(*device, &w);
        dialog.show();
        QApplication::processEvents();
        // The dialog's boxes are found by object name, which is the name of the SANE option they
        // show.
        auto* source = dialog.findChild<QComboBox*>(QStringLiteral("source"));
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->findText(QStringLiteral("Automatic Document Feeder")) >= 0);
        auto* mode = dialog.findChild<QComboBox*>(QStringLiteral("mode"));
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->currentText(), QStringLiteral("Gray"));
        if (!GrabDir().isEmpty())
            dialog.grab().save(GrabDir() + QStringLiteral("organizer-scan-options.png"));
        mode->setCurrentText(QStringLiteral("Color"));
        dialog.ApplyChanges();
    }
    // Reads the options afresh from the device, to show that ApplyChanges reached it and did not
    // just alter the box.
    for (const cv::ScanOption& o : device->Options()) {
        if (o.name == QLatin1String("mode")) {
            EXPECT_EQ(o.value.toString(), QStringLiteral("Color"));
        }
    }
    int pages = 0;
    // The callback runs once for each page, and a result of 0 means success. The RGB888 format
    // follows from the Color mode set through the dialog; the device started in Gray.
    EXPECT_EQ(device->Acquire([&](const QImage& page) {
        ++pages;
        EXPECT_EQ(page.format(), QImage::Format_RGB888);
    }),
        0);
    EXPECT_EQ(pages, 1);
    // The device came from the scanner, so it is released before the scanner closes.
    device.reset();
    scanner->Close();
}

TEST_F(OrganizerScanTest, ScanningNotEnabledWhenTheScannerCannotStart)
{
    // Replaces SANE for this case, so no Devices call is needed. It has to be set before the scan
    // command asks for a scanner; TearDown removes it.
    cv::SetScannerFactory([] { return std::make_unique<DeadScanner>(); });
    frmOrganizer& w = OpenSample();
    const int before = List().RowCount();
    w.mnuScanImage_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"Scanning not enabled."});
    EXPECT_EQ(List().RowCount(), before);
}
