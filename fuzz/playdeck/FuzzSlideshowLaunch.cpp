// The viewer's slideshow loading: slideshow text read into a show over a
// small folder grid, then every slide shown and timed on a fake clock.
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FolderGrid.h"
#include "SlideshowLoading.h"
#include "SlideshowPresenter.h"

#include <QString>

#include <cstdint>

namespace {

// Stands in for the viewer's window. Each slide counts as shown before the Show call returns,
// since the callback runs inside it, and no narration is ever still playing when the presenter
// asks.
class QuietHost final : public SlideshowPresenterHost {
public:
    void ShowPictureSlide(const PictureSlideLook&, std::function<void()> shown) override { shown(); }
    void ShowTextSlide(const TextSlideLook&, std::function<void()> shown) override { shown(); }
    // Keys ending in ".jpg" are their own narration and others have none, so of the grid's rows
    // a.jpg and b.jpg are narrated and c.png is silent.
    QString NarrationFor(const QString& key) override { return key.endsWith(QLatin1String(".jpg")) ? key : QString(); }
    qint32 SoundLengthMs(const QString&) override { return 1500; }
    bool NarrationPlaying() override { return false; }
    void EndSlideshow() override { ended = true; }
    void UpdateSlideshowControls() override { }
    // Set by EndSlideshow; the stepping loop stops on it.
    bool ended = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        cv::SetErrorReporter([](const cv::ErrorReport&) {});
        return true;
    }();
    (void)quiet;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    FolderGrid grid;
    for (const char* name : {"a.jpg", "b.jpg", "c.png"}) {
        FolderGridRow row;
        row.key = QStringLiteral("FILES00000001\\") + QLatin1String(name);
        row.main = QLatin1String(name);
        grid.AddRow(row);
    }
    // Declared, like the show and the host, before the presenter, so all three outlive it.
    cv::FakeClock clock;
    SlideshowShow show;
    if (show.LaunchSlideshow(QString(), text, [&grid](const QString& b) { return FindSlideRow(grid, b); })
        != SlideshowShow::Launch::Started)
        return 0;
    QuietHost host;
    SlideshowPresenter presenter(show, host);
    presenter.SlideshowMode = true;
    presenter.ShowSlideshowPicture();
    // Entries count from 1, so the last index is EntryCount itself.
    for (int i = 1; i <= show.EntryCount(); ++i)
        (void)GetSlideTitle(show, i, [&grid](int row) { return grid.Row(row).main; });
    // At most a few hundred slide changes: long durations are skipped over.
    for (int step = 0; step < 200 && !host.ended; ++step) {
        // A running timer is fired without waiting; with none running, a click to the right moves
        // on, so each step pushes the show.
        if (presenter.tmrSlideshow().Enabled())
            clock.Fire(presenter.tmrSlideshow());
        else
            presenter.imgRight_Click();
    }
    return 0;
}
