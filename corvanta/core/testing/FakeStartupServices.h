#pragma once

#include "StartupServices.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace mdlRaredo {

// Start-up services for tests. Constructing it installs it; destroying it
// puts the previous services back. It records each call by name, in order
// ("SetProject 3" with its number), answers from its members and, unless a
// test sets onShowSplash, does the splash's work without a window as the
// defaults do. A call named in failAt throws cv::RaisedError instead.
class FakeStartupServices final : public StartupServices {
public:
    FakeStartupServices();
    ~FakeStartupServices() override;
    FakeStartupServices(const FakeStartupServices&) = delete;
    FakeStartupServices& operator=(const FakeStartupServices&) = delete;

    QString programFolder; // "" keeps the default
    int twipsPerPixelX = 15;
    bool setProjectResult = true;
    float screenScaleFactor = -1;
    int debugModeSets = 0;
    QString failAt;
    std::function<void()> onShowSplash;
    // The volume the fake device holds; SetDeviceVolume changes it.
    qint32 deviceVolume = 32768;
    QList<double> fontProgress;

    const QStringList& Calls() const { return m_calls; }

    QString ProgramFolder() override;
    int TwipsPerPixelX() override;
    void SetScreenScaleFactor(float factor) override;
    void SetDebugMode(bool on) override;
    void MergeReaderInfoFiles() override;
    void BuildAutoRunFilesList() override;
    void ApplyUpdates() override;
    void ResetFaceLabelBoxes() override;
    void ShowSplash() override;
    void LoadFontList(const std::function<void(double share)>& progress) override;
    void SetDeviceVolume(qint32 volume) override;
    qint32 DeviceVolume() override;
    bool SetProject(qint32 projectNumber) override;
    void ShowMainWindow() override;
    void HideGraphicsWindow() override;
    bool SetupFTMDLL(bool silent) override;

private:
    void Record(const QString& call);

    StartupServices* m_previous;
    QStringList m_calls;
};

} // namespace mdlRaredo
