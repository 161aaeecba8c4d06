#pragma once

#include "AppChooser.h"

#include <QStringList>

namespace cv {

// An "Open With" chooser for tests: answers the queued desktop ids in order
// (an id that is not offered, "" or an empty queue is a cancel) and keeps
// what each request offered. Constructing it installs it; destroying it puts
// the previous one back.
class FakeAppChooser final : public AppChooser {
public:
    struct Offer {
        QString filePath;
        QStringList ids; // every offered application, in order
        int recommendedCount = 0;
    };

    FakeAppChooser();
    ~FakeAppChooser() override;
    FakeAppChooser(const FakeAppChooser&) = delete;
    FakeAppChooser& operator=(const FakeAppChooser&) = delete;

    void QueueChoice(const QString& desktopId) { m_choices.append(desktopId); }
    int ChooseApplication(
        const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount) override;

    const QList<Offer>& Offers() const { return m_offers; }

private:
    AppChooser* m_previous;
    QStringList m_choices;
    QList<Offer> m_offers;
};

} // namespace cv
