/*
 * Plays a slideshow one slide at a time. ShowSlideshowPicture reads the current slide and hands it
 * to the host, whose callback leads on to TimeTheSlide; that arms the timer, and its tick moves to
 * the next slide. A text slide passes through ShowTextObjects first, one object per callback. Each
 * showing takes a new serial, and m_showing carries its data across the callbacks, so a callback
 * from an earlier showing does nothing. The field helpers throw on bad numbers; the showing and
 * timing steps catch and report that.
 */
#include "SlideshowPresenter.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr int kFallbackMs = 6000;
constexpr int kShortestMs = 500;
// How long the timer waits before asking again whether a narration still plays.
constexpr int kNarrationStepMs = 500;
constexpr int kAfterNarrationMs = 4000;

QString Field(const ParsedRecord& r, const char* name, const QString& fallback)
{
    return mdlFileFormat::GetField(r, QString::fromLatin1(name), fallback);
}

double Number(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw std::invalid_argument("Type mismatch");
    return v;
}

qint32 Colour(const QString& text)
{
    const double v = std::nearbyint(Number(text));
    // The range is checked while the value is still a double, because converting an out-of-range
    // double to qint32 is undefined.
    if (v < double(std::numeric_limits<qint32>::min()) || v > double(std::numeric_limits<qint32>::max()))
        throw std::overflow_error("Overflow");
    return qint32(v);
}

qint32 Milliseconds(double seconds)
{
    const double ms = std::nearbyint(seconds * 1000.0); // halves to even
    if (ms > double(std::numeric_limits<qint32>::max()) || ms < double(std::numeric_limits<qint32>::min()))
        throw std::overflow_error("Overflow");
    return qint32(ms);
}

} // namespace

TextSlideLook ReadTextSlideData(const QString& body)
{
    const ParsedRecord r = mdlFileFormat::ParseRecord(body);
    TextSlideLook look;
    const QString text = Field(r, "text", QString());
    const bool hasText = r.FieldNames.contains(QStringLiteral("text"));
    look.text = hasText ? text : QStringLiteral("(no text");
    look.title = mdlKNVL::LineBreaksToSpaces(text);
    look.font = Field(r, "font", QStringLiteral("Arial"));
    // Terminal is not used for drawing; such slides get Arial.
    if (look.font == QLatin1String("Terminal"))
        look.font = QStringLiteral("Arial");
    look.fontSize = float(Number(Field(r, "font size", QStringLiteral("15"))));
    look.fontColor = Colour(Field(r, "font color", QStringLiteral("16777215")));
    look.background = Colour(Field(r, "background color", QStringLiteral("0")));
    // Only the exact text "1" switches a flag on; any other value counts as off.
    look.borderLines = Field(r, "border lines", QStringLiteral("0")) == QLatin1String("1");
    look.dropShadow = Field(r, "drop shadow", QStringLiteral("1")) == QLatin1String("1");
    return look;
}

PictureSlideLook ReadPictureSlide(const QString& body, qint32 row, const SlideshowPlaySettings& settings)
{
    const ParsedRecord r = mdlFileFormat::ParseRecord(body);
    PictureSlideLook look;
    look.row = row;
    // -1 stands for "not set", so a missing field and a stored -1 both take the show's default.
    const qint32 background = Colour(Field(r, "backgroundcolor", QStringLiteral("-1")));
    look.background = background == -1 ? settings.DefaultBackground : background;
    const qint32 title = Colour(Field(r, "displayTitleColor", QStringLiteral("-1")));
    look.titleColor = title == -1 ? settings.DefaultTitleColor : title;
    const QString display = Field(r, "displayTitle", QString());
    // Three cases: an empty field follows the show's setting, "1" shows the title, and anything
    // else hides it even when the show displays titles.
    look.displayTitle = display.isEmpty() ? settings.DisplayTitles : display == QLatin1String("1");
    look.titleFont = Field(r, "displayTitleFont", QStringLiteral("Arial"));
    look.faceLabels = Field(r, "facelabels", QString()) == QLatin1String("1");
    return look;
}

// The steps run in this order: duration, default, narration, lower limit. With no narration, "5"
// gives 5000 and "0.3" gives 300, which becomes 6000. "5" with a narration of 10000 ms gives
// 14000, and "0.3" with a narration of length 0 gives 4000, since the narration minimum is applied
// before the lower limit.
qint32 SlideDisplayMs(const QString& duration, float defaultSeconds, qint32 narrationMs)
{
    qint32 ms = Milliseconds(duration.isEmpty() ? double(defaultSeconds) : Number(duration));
    if (ms == 0)
        ms = Milliseconds(double(defaultSeconds));
    // The sum is made in 64 bits, as a narration length near the qint32 maximum would overflow
    // when the 4000 ms are added; the result is then capped.
    if (narrationMs >= 0 && qint64(ms) < qint64(narrationMs) + kAfterNarrationMs)
        ms = qint32(std::min<qint64>(qint64(narrationMs) + kAfterNarrationMs, std::numeric_limits<qint32>::max()));
    // Below half a second the slide would flash by; a long time is the
    // slideshow's own choice and is kept.
    if (ms < kShortestMs)
        ms = kFallbackMs;
    return ms;
}

// The show and the host are held by reference and must outlive the presenter.
SlideshowPresenter::SlideshowPresenter(SlideshowShow& show, SlideshowPresenterHost& host)
        : m_show(show), m_host(host), m_timer(cv::CurrentClock().CreateTimer())
{
    m_timer->SetInterval(0);
    m_timer->OnTick([this] { tmrSlideshow_Timer(); });
}

// Defined here because the header only forward-declares cv::Timer, and unique_ptr needs the
// complete type to delete it.
SlideshowPresenter::~SlideshowPresenter() = default;

void SlideshowPresenter::ShowSlideshowPicture()
{
    const qint64 start = cv::CurrentClock().MonotonicMs();
    const SlideshowPlaySettings& settings = m_show.PlaySettings;
    // Back to the show's defaults first, so that a text slide does not inherit the title settings
    // of the picture slide before it.
    SlideDisplayTitle = settings.DisplayTitles;
    SlideTitleColor = settings.DefaultTitleColor;
    m_timer->SetEnabled(false);
    // A slide still waiting for its picture gives way to this one.
    const int serial = ++m_serial;
    m_showing = Showing {};
    try {
        const int index = m_show.CurrentSlide;
        if (index < 1 || index > m_show.EntryCount())
            throw std::out_of_range("Subscript out of range");
        const qint32 row = m_show.SlideRows.value(index - 1, -1);
        const QString body = m_show.Body(index);
        const ParsedRecord slide = mdlFileFormat::ParseRecord(body);
        // m_showing must be filled before the host is called, since without a fade the host runs
        // the callback at once and WhenShown compares against this serial.
        m_showing.serial = serial;
        m_showing.start = start;
        m_showing.body = body;
        m_showing.duration = Field(slide, "duration", QString::number(double(settings.DefaultSlideSeconds)));
        if (m_show.Kind(index) == QLatin1Char('T')) {
            ShowTextObjects(serial, 0);
            return;
        }
        m_showing.folderFilename = SlideItemKey(body);
        // A slide without a grid row has no picture to show, but it still gets its time so that
        // the show moves on.
        if (row == -1) {
            TimeTheSlide(serial);
            return;
        }
        const PictureSlideLook look = ReadPictureSlide(body, row, settings);
        SlideTitleColor = look.titleColor;
        SlideDisplayTitle = look.displayTitle;
        SlideTitleFont = look.titleFont;
        m_host.ShowPictureSlide(look, WhenShown(serial, [this, serial] { TimeTheSlide(serial); }));
    } catch (const std::exception& e) {
        // Clearing m_showing makes a callback still to come from this slide do nothing.
        m_showing = Showing {};
        cv::ReportException(QStringLiteral("ShowSlideshowPicture"), e);
    }
}

// Wraps a step so that it runs only while its slide is the one being shown. If slide serial 3 is
// still fading when serial 4 starts, the late callback finds 4 and is dropped. The wrapper holds a
// plain this pointer, so the host must not run it once the presenter is gone.
std::function<void()> SlideshowPresenter::WhenShown(int serial, std::function<void()> next)
{
    return [this, serial, next = std::move(next)] {
        if (serial == m_showing.serial)
            next();
    };
}

// Shows the first matching object at or after from and returns; the callback re-enters with i + 1.
// When none is left, or the slide has none at all, control falls through to TimeTheSlide.
void SlideshowPresenter::ShowTextObjects(int serial, qsizetype from)
{
    try {
        // Each "Text Slide Data" in its order, the next once the one before
        // stands whole.
        const ParsedRecord slide = mdlFileFormat::ParseRecord(m_showing.body);
        for (qsizetype i = from; i < slide.ObjectCount; ++i) {
            if (slide.ObjectNames[i] != QLatin1String("Text Slide Data"))
                continue;
            const TextSlideLook look = ReadTextSlideData(slide.ObjectBodies[i]);
            TextSlideTitle = look.title;
            m_host.ShowTextSlide(look, WhenShown(serial, [this, serial, i] { ShowTextObjects(serial, i + 1); }));
            return;
        }
    } catch (const std::exception& e) {
        m_showing = Showing {};
        cv::ReportException(QStringLiteral("ShowSlideshowPicture"), e);
        return;
    }
    TimeTheSlide(serial);
}

void SlideshowPresenter::TimeTheSlide(int serial)
{
    if (serial != m_showing.serial)
        return;
    // Taken out and cleared before the host is asked anything: a repeated callback then fails the
    // serial check, and imgPlayPause_Click sees that no picture is awaited and may start the
    // timer.
    const Showing slide = m_showing;
    m_showing = Showing {};
    try {
        const SlideshowPlaySettings& settings = m_show.PlaySettings;
        qint32 narrationMs = -1;
        // Text slides have no folderFilename and so no narration. Narrations are also passed over
        // in slideshow mode when sounds do not play automatically.
        if (!slide.folderFilename.isEmpty() && !(SlideshowMode && !settings.AutoPlaySounds)) {
            const QString narration = m_host.NarrationFor(slide.folderFilename);
            // Without multimedia the length counts as 0 rather than none, so the slide still stays
            // at least 4 seconds.
            if (!narration.isEmpty())
                narrationMs = NoMultimediaMode ? 0 : m_host.SoundLengthMs(narration);
        }
        qint64 interval = SlideDisplayMs(slide.duration, settings.DefaultSlideSeconds, narrationMs);
        // Loading, fading and starting the narration count against the
        // slide's time, so the show keeps its rhythm.
        const qint64 elapsed = cv::CurrentClock().MonotonicMs() - slide.start;
        // A 5000 ms slide that took 1200 ms to appear waits another 3800. If showing it took as
        // long as its time or longer, the whole interval runs, so the timer never gets zero or a
        // negative value.
        if (interval > elapsed)
            interval -= elapsed;
        // Set even when paused, so that resuming has this slide's interval to start with.
        m_timer->SetInterval(int(interval));
        if (!SlideshowPaused)
            m_timer->SetEnabled(true);
        m_host.UpdateSlideshowControls();
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("ShowSlideshowPicture"), e);
    }
}

void SlideshowPresenter::tmrSlideshow_Timer()
{
    // Returns with the timer still enabled, so dragging the knob does not stop the show.
    if (SliderDragging)
        return;
    m_timer->SetEnabled(false);
    if (!SlideshowMode)
        return;
    // The slide's time is up but its narration is not: look again every half second instead of
    // cutting it off.
    if (!NoMultimediaMode && m_host.NarrationPlaying()) {
        m_timer->SetInterval(kNarrationStepMs);
        m_timer->SetEnabled(true);
        return;
    }
    if (m_show.CurrentSlide >= m_show.EntryCount()) {
        if (m_show.PlaySettings.AutoRepeat)
            imgRight_Click();
        else
            m_host.EndSlideshow();
        return;
    }
    imgRight_Click();
}

void SlideshowPresenter::imgLeft_Click()
{
    m_show.CurrentSlide -= 1;
    // In an empty show this leaves 0, which ShowSlideshowPicture reports as out of range.
    if (m_show.CurrentSlide < 1)
        m_show.CurrentSlide = m_show.EntryCount();
    ShowSlideshowPicture();
}

void SlideshowPresenter::imgRight_Click()
{
    m_show.CurrentSlide += 1;
    if (m_show.CurrentSlide > m_show.EntryCount())
        m_show.CurrentSlide = 1;
    ShowSlideshowPicture();
}

void SlideshowPresenter::imgPlayPause_Click()
{
    SlideshowPaused = !SlideshowPaused;
    // A slide whose picture still fades arms its timer once it stands.
    m_timer->SetEnabled(!SlideshowPaused && m_showing.serial == 0);
}

void SlideshowPresenter::JumpTo(int n)
{
    // The inner max keeps the upper bound at 1 for an empty show; std::clamp is undefined when the
    // upper bound lies below the lower.
    m_show.CurrentSlide = std::clamp(n, 1, std::max(1, m_show.EntryCount()));
    ShowSlideshowPicture();
}

QString GetSlideTitle(const SlideshowShow& show, int index, const std::function<QString(int row)>& rowTitle)
{
    if (show.Kind(index) == QLatin1Char('T')) {
        const ParsedRecord slide = mdlFileFormat::ParseRecord(show.Body(index));
        QString title;
        for (qsizetype i = 0; i < slide.ObjectCount; ++i)
            if (slide.ObjectNames[i] == QLatin1String("Text Slide Data"))
                title = mdlKNVL::LineBreaksToSpaces(mdlFileFormat::GetField(
                    mdlFileFormat::ParseRecord(slide.ObjectBodies[i]), QStringLiteral("text"), QString()));
        return title;
    }
    const qint32 row = show.SlideRows.value(index - 1, -1);
    // Covers the -1 of a slide without a row, and an empty rowTitle, which would throw when
    // called.
    if (row < 1 || !rowTitle)
        return QString();
    return rowTitle(row);
}
