// The designer's undo history on a page of 60 objects: 1,000 edits (each
// moves one object) each followed by its snapshot; the counters give the
// time of one snapshot, the memory the history then holds, and the renders
// that one undo step makes after a move (none) and after a resize (one),
// and the time of the undo step after a move.
#include "FakePageHost.h"
#include "MenuPage.h"
#include "UndoHistory.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace cv::menu;

namespace {

// 1,000 edits over 60 objects are 16 full rounds and 40 more, so the first 40 objects in paint
// order move 17 times and the others 16 times.
constexpr int kObjects = 60;
constexpr int kEdits = 1000;

// The index runs on across the kinds: picture 0, shape 1, text 2, picture 3. An index thus belongs
// to one kind only, and BM_UndoHistory relies on shape 1 being there.
void Build(MenuPage& page)
{
    for (int i = 0; i < kObjects; ++i) {
        const FrontPageItemType kind = i % 3 == 0 ? ItemPicture : i % 3 == 1 ? ItemShape : ItemText;
        CanvasControl& c = page.LoadControl(kind, i);
        page.LoadBitmaps(kind, i);
        // Evaluated from left to right: for i = 6, 582 % 540 = 42, and 42 * 15 = 630.
        c.left = float((i * 97) % 540 * 15);
        c.top = float((i * 53) % 340 * 15);
        c.width = 120 * 15;
        c.height = 80 * 15;
        if (kind == ItemText)
            page.FrontPageTexts[i].text.text = QStringLiteral("Text object number %1").arg(i);
        page.PaintObjectsOrder.append({kind, i});
    }
}

int Renders(const FakePageHost& host)
{
    int n = 0;
    for (const QString& c : host.calls)
        if (c.startsWith(QLatin1String("LoadPictureAtCorrectSize")) || c.startsWith(QLatin1String("DrawShape"))
            || c.startsWith(QLatin1String("LoadTextNew")))
            ++n;
    return n;
}

// Each iteration starts with a fresh page and history, and the counters report the last iteration,
// since the figures are assigned and not summed.
void BM_UndoHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    MenuPage::SetWorkingFolderOverride(dir.path() + QLatin1Char('/'));
    double snapshotUs = 0, megabytes = 0, undoMs = 0;
    int moveRenders = 0, resizeRenders = 0;
    for (auto _ : state) {
        MenuPage page;
        FakePageHost host(page);
        UndoHistory undo(page, host);
        Build(page);
        // The state before the first edit has to be in the history, or that edit would have
        // nothing to return to.
        undo.SaveUndoPoint();
        const auto t0 = std::chrono::steady_clock::now();
        for (int e = 0; e < kEdits; ++e) {
            const ObjectRef o = page.PaintObjectsOrder[e % kObjects];
            page.Control(o.kind, o.index).left += 15;
            undo.SaveUndoPoint();
        }
        snapshotUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kEdits;
        qint64 bytes = 0;
        // Counts the characters at two bytes each, without the strings' own overhead.
        for (const QString& s : undo.PaintUndo)
            bytes += s.size() * qint64(sizeof(QChar));
        megabytes = double(bytes) / (1024.0 * 1024.0);
        host.calls.clear();
        const auto u0 = std::chrono::steady_clock::now();
        // Takes back edit 999, the move of object 999 % 60 = 39, a picture.
        undo.mnuUndo_Click();
        undoMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - u0).count();
        moveRenders = Renders(host);
        // Resizes on top of the undone state; the snapshot makes this resize the step that the
        // next undo takes back.
        page.Control(ItemShape, 1).width += 150;
        undo.SaveUndoPoint();
        host.calls.clear();
        undo.mnuUndo_Click();
        resizeRenders = Renders(host);
        undo.Reset();
    }
    state.counters["us_per_snapshot"] = snapshotUs;
    state.counters["history_MiB"] = megabytes;
    state.counters["ms_per_undo_step"] = undoMs;
    state.counters["renders_after_move"] = moveRenders;
    state.counters["renders_after_resize"] = resizeRenders;
    MenuPage::SetWorkingFolderOverride(QString());
}
BENCHMARK(BM_UndoHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
