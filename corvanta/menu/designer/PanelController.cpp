/*
 * Runs the property panel without its widgets: it holds the values shown, what is enabled, and the
 * chosen category. A new selection picks a row, which picks a panel, which is filled from the
 * page's records. An edit goes the other way: the handler stores the control's value first, then
 * SaveSettingsPanel writes the current category back, and the host paints and records the change.
 * LoadingSettingsPanel blocks the way back while the panel is being filled. Typed text and angles
 * are rendered by two timers, which must be flushed before the values are filled for another
 * object.
 */
#include "PanelController.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "SoundPanelRules.h"
#include "mdlRaredoSoundConversion.h"
#include "mdlSettings.h"

namespace cv::menu {

namespace {

// The wait counts from the last change, since each change starts the timer anew: steady typing is
// rendered once, after a pause of 1.5 seconds.
constexpr int kUpdateDelayMs = 1500;

bool IsSound(int category)
{
    // Relies on the four sound keys, 11 to 14, being consecutive.
    return category >= CategoryBackgroundMusic && category <= CategoryClickSound;
}

// The kinds whose settings the panel fills and writes. Other kinds, such as ItemNone, make Target
// and WriteBack do nothing.
bool Edits(FrontPageItemType kind)
{
    return kind == ItemText || kind == ItemPicture || kind == ItemButton || kind == ItemBackground
        || kind == ItemShape;
}

} // namespace

PanelController::PanelController(MenuPage& page, PanelHost& host)
    : m_page(page), m_host(host), m_textTimer(cv::CurrentClock().CreateTimer()),
      m_rotateTimer(cv::CurrentClock().CreateTimer())
{
    // Single shot and switched off: a timer runs only after a change starts it, and fires once.
    for (cv::Timer* t : {m_textTimer.get(), m_rotateTimer.get()}) {
        t->SetInterval(kUpdateDelayMs);
        t->SetSingleShot(true);
        t->SetEnabled(false);
    }
    m_textTimer->OnTick([this] { tmrTextUpdate_Timer(); });
    m_rotateTimer->OnTick([this] { tmrRotateUpdate_Timer(); });
    LoadGridSettings();
}

PanelController::~PanelController() = default;

void PanelController::Changed()
{
    // The callbacks are optional, so an owner that has set none is simply not told.
    if (changed)
        changed();
}

void PanelController::Focus(const QString& control)
{
    if (focus)
        focus(control);
}

// Runs the steps of a control's handler. If a step throws a standard exception, the remaining
// steps are dropped, the host's positioning block is lifted so later layouts work, and the error
// is reported. The view is refreshed either way, since the control's value was already stored.
void PanelController::Guard(const char* procedure, const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const std::exception& e) {
        m_host.SetDontPositionButtonStuff(false);
        cv::ReportException(QString::fromLatin1(procedure), e);
    }
    Changed();
}

// A text style control: the values written back and the text drawn again at
// once.
void PanelController::ApplyTextStyle(const char* procedure)
{
    Guard(procedure, [&] {
        SaveSettingsPanel();
        TextChanged();
        // TextChanged has just noted the text and started the wait; calling the tick directly
        // stops the timer and renders now.
        tmrTextUpdate_Timer();
    });
}

// The text position sliders: the text (of a button, with its parts) moved
// and painted; the change event also counts as a change of the page.
void PanelController::MoveButtonText(const char* procedure, int& value, int v, bool pageChanged)
{
    // value refers to a member of values, so the clamped number is what SaveSettingsPanel writes a
    // few steps later.
    value = kTextOrientationRange.Clamp(v);
    Guard(procedure, [&] {
        CheckSettingsEnables();
        SaveSettingsPanel();
        if (const PanelTarget t = Target(); t.kind == ItemButton)
            m_host.PositionButtonStuff(t.index, false);
        m_host.StartPainting();
        if (pageChanged)
            somethingChanged();
    });
}

// Tells which object the panel's values belong to. The background needs no selection and carries
// index -1; a missing selection or a kind the panel does not edit gives ItemNone, which WriteBack
// ignores.
PanelTarget PanelController::Target() const
{
    if (itemTypeSelected == ItemBackground)
        return {ItemBackground, -1};
    const std::optional<ObjectRef> s = m_host.Selection();
    if (!s || !Edits(itemTypeSelected))
        return {ItemNone, -1};
    return {itemTypeSelected, s->index};
}

// --- The category list ----------------------------------------------------------------

void PanelController::LoadGridSettings()
{
    rows.LoadGridSettings();
    title = FrontPageItemTypeText(itemTypeSelected);
}

void PanelController::ShowDetailBar(FrontPageItemType kind, bool brandNewText)
{
    // Pending edits are finished while values still belongs to the old object. Once the panel has
    // been filled for the new one, a late rotation tick would write the new object's values into
    // the old object.
    FlushPendingUpdates();
    itemTypeSelected = kind;
    m_host.SetItemTypeSelected(kind);
    // Read before the rows change, because the walk to a category depends on which rows are
    // visible.
    int remembered = 0;
    if (rows.CurrentRow >= 1)
        if (const int r = rows.CategoryRowFrom(rows.CurrentRow))
            remembered = rows.Row(r).key.toInt();
    title = FrontPageItemTypeText(kind);
    // Stands in when a button is shown but its selection is missing or out of range.
    qint32 style = StyleImage;
    if (kind == ItemButton)
        if (const std::optional<ObjectRef> s = m_host.Selection(); s && s->index >= 0 && s->index < kObjectSlots)
            style = m_page.FrontPageButtons[size_t(s->index)].style;
    rows.ShowRowsOfKind(kind, style, m_page.DesignerMode);
    int chosen = 0;
    const bool newText = kind == ItemText && brandNewText;
    if (newText)
        chosen = rows.RowOfKey(CategoryText);
    else if (remembered > 0 && rows.RowOfKey(remembered) && rows.Row(rows.RowOfKey(remembered)).visible)
        chosen = rows.RowOfKey(remembered);
    else
        chosen = rows.FirstVisibleRow();
    if (chosen == 0) {
        Changed();
        return;
    }
    rows.CurrentRow = chosen;
    gridSettings_CurCellChange();
    if (newText)
        Focus(QStringLiteral("txtText"));
}

void PanelController::ChooseRow(int row)
{
    // A visible heading is accepted here; the cell change then moves from it to the category
    // below.
    if (row < 1 || row > rows.RowCount() || !rows.Row(row).visible)
        return;
    rows.CurrentRow = row;
    gridSettings_CurCellChange();
}

void PanelController::gridSettings_CurCellChange()
{
    // No panel counts as shown until a category has been found.
    panelShown = -1;
    const int r = rows.CategoryRowFrom(rows.CurrentRow);
    if (r == 0) {
        Changed();
        return;
    }
    // Moving the current row onto the category matters for CurrentKey, which does not walk and
    // would give nothing on a heading.
    rows.CurrentRow = r;
    // The panel may differ from the key: Background Music has key 11 but shows panel 3.
    panelShown = PanelOfCategory(rows.Row(r).key.toInt(), itemTypeSelected);
    CheckSettingsEnables();
    LoadSettingsPanel();
}

void PanelController::LoadSettingsPanel()
{
    // A sound that cannot be stopped must not keep the panel from being filled.
    try {
        m_host.StopPageSound();
    } catch (...) {
    }
    // While this is set, the save, the change hook, the text and rotation changes and both timer
    // ticks return at once, so filling the controls is not taken for editing.
    LoadingSettingsPanel = true;
    m_page.DontPaintMe = true;
    try {
        const std::optional<int> category = rows.CurrentCategory();
        const PanelTarget t = Target();
        if (category && Edits(t.kind)) {
            FillPanelValues(m_page, t, *category, values, enables);
            if (IsSound(*category))
                LoadSound(*category);
        }
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("LoadSettingsPanel"), e);
    }
    // Reached after a reported exception as well; if the flag stayed set, later edits would be
    // ignored.
    LoadingSettingsPanel = false;
    m_page.DontPaintMe = false;
    // The filled controls' change events run the enabling rules again.
    CheckSettingsEnables();
    Changed();
}

// Finds the sound file of the category, converts it to the preferred format where needed and
// attaches it to the panel.
void PanelController::LoadSound(int category)
{
    const QString folder = MenuPage::WorkingFolder();
    const std::optional<ObjectRef> s = m_host.Selection();
    // Without a selection, as for the background, the pattern is built with index 0.
    const QString pattern = folder + SoundPattern(category, s ? s->index : 0);
    const QString name = SoundPanelRules::FirstMatch(pattern);
    if (!name.isEmpty()) {
        const QString path = folder + name;
        const QString ext = name.right(3).toUpper();
        // With format 1 a file that is not WAV is converted, OGG included. With format 0 both WAV
        // and OGG are kept and the rest become OGG, so an MP3 ends as WAV or OGG depending on the
        // setting.
        if (Preferences.AudioRecordingFormat == 1 && ext != QLatin1String("WAV")) {
            m_host.RepaintSoundPanel();
            mdlRaredo::ConvertToWAV(path, true);
        } else if (Preferences.AudioRecordingFormat == 0 && ext != QLatin1String("WAV")
                   && ext != QLatin1String("OGG")) {
            m_host.RepaintSoundPanel();
            mdlRaredo::ConvertToOGG(path, true);
        }
    }
    // The pattern is passed instead of the name found, as a conversion may have changed the
    // extension. This also runs when no file matched.
    m_host.AttachPageSound(pattern, folder);
}

void PanelController::CheckSettingsEnables()
{
    try {
        // The rules work on the values as the controls show them, so handlers store the new value
        // before calling this.
        ApplyEnablingRules(rows.CurrentKey(), itemTypeSelected, values, enables);
    } catch (...) {
    }
}

void PanelController::SaveSettingsPanel()
{
    // Nothing is written while the panel is filling or before a row has been chosen.
    if (LoadingSettingsPanel || rows.CurrentRow == 0)
        return;
    const std::optional<int> category = rows.CurrentCategory();
    if (!category)
        return;
    WriteBack(Target(), *category);
}

// The target is a parameter because a delayed rotation writes to the object it was typed for, not
// to the one selected now.
void PanelController::WriteBack(PanelTarget target, int category)
{
    if (!Edits(target.kind))
        return;
    WritePanelValues(m_page, m_host, target, category, values);
}

// --- Colours ----------------------------------------------------------------------------

bool PanelController::SelectColor(int index, bool showDialog)
{
    if (index < 0 || index >= int(values.pctColor.size()))
        return false;
    try {
        const qint32 before = values.pctColor[size_t(index)];
        if (showDialog)
            if (const std::optional<qint32> c = m_host.ChooseColor(before))
                values.pctColor[size_t(index)] = *c;
        // Cancelling and choosing the same colour both stop here. The showDialog test is needed
        // because without a dialog the colour never differs from before, yet it must still be
        // applied.
        if (values.pctColor[size_t(index)] == before && showDialog) {
            Changed();
            return false;
        }
        // Swatch 0 is the area around the page and goes straight to the page. Swatch 5 counts as a
        // text change and is rendered after the delay. The others go through the category's
        // write-back.
        if (index == 0) {
            m_page.backAreaColor = values.pctColor[0];
            m_host.BackColorChanged();
            m_host.EnableSaveButton(true, true);
        } else if (index == 5) {
            TextChanged();
        } else {
            SaveSettingsPanel();
            if (itemTypeSelected == ItemBackground)
                m_host.CreateBackground(false);
            m_host.StartPainting();
            m_host.EnableSaveButton(true, true);
        }
        Changed();
        return true;
    } catch (const std::exception& e) {
        m_host.SetDontPositionButtonStuff(false);
        cv::ReportException(QStringLiteral("SelectColor"), e);
        Changed();
        return false;
    }
}

void PanelController::ColorEnableNew(int index, bool enabled)
{
    const QString swatch = QStringLiteral("pctColor%1").arg(index);
    // Only the swatch is compared; its dropper is always set along with it here.
    if (enables.Enabled(swatch) == enabled)
        return;
    enables.Set(swatch, enabled);
    enables.Set(QStringLiteral("imgDropper%1").arg(index), enabled);
    Changed();
}

void PanelController::pctColor_Click(int index)
{
    if (!enables.Enabled(QStringLiteral("pctColor%1").arg(index)))
        return;
    if (SelectColor(index, true))
        somethingChanged();
}

// Changes only what is shown. The page gets the colour when SelectColor is called without the
// dialog.
void PanelController::ShowSwatchColor(int index, qint32 color)
{
    if (index < 0 || index >= int(values.pctColor.size()))
        return;
    values.pctColor[size_t(index)] = color;
    Changed();
}

// --- The change hook and the delayed renders --------------------------------------------------

void PanelController::somethingChanged()
{
    if (LoadingSettingsPanel)
        return;
    m_host.EnableSaveButton(true, true);
}

// Writes the text settings back at once but leaves the slow rendering to the timer.
void PanelController::TextChanged()
{
    if (LoadingSettingsPanel)
        return;
    try {
        m_textTimer->Stop();
        SaveSettingsPanel();
        // Save is enabled without an undo point; the tick takes that point once the text has been
        // rendered, giving one undo step for a run of typing.
        m_host.EnableSaveButton(true, false);
        const PanelTarget t = Target();
        // A button keeps its caption in a text object, so the tag holds that object's index and
        // not the button's.
        if (t.kind == ItemButton)
            m_textTag = m_page.FrontPageButtons[size_t(t.index)].text;
        else if (t.kind == ItemText)
            m_textTag = t.index;
        else
            return;
        QString shown = values.txtText;
        // The object list shows a single line. The pair is replaced before the lone line feed, so
        // "Play\r\nMovie" becomes "Play Movie" with one space and no stray carriage return.
        shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_host.ShowObjectListText(shown);
        m_textTimer->Start(kUpdateDelayMs);
    } catch (...) {
    }
}

void PanelController::tmrTextUpdate_Timer()
{
    if (LoadingSettingsPanel)
        return;
    try {
        m_textTimer->Stop();
        const int n = m_textTag;
        // The tag is used up before rendering, so a second tick without a new change does nothing.
        m_textTag = -1;
        // The text may have been removed during the wait.
        if (n < 0 || !m_page.IsLoaded(ItemText, n))
            return;
        m_host.LoadTextNew(n);
        m_host.SaveUndoPoint();
        m_host.StartPainting();
    } catch (...) {
    }
}

// Delays the write-back of a typed angle. While the host is rotating the object itself, the
// numbers it shows here must not come back as edits.
void PanelController::RotateChanged()
{
    if (LoadingSettingsPanel || m_host.Rotating())
        return;
    try {
        m_rotateTimer->Stop();
        const std::optional<int> category = rows.CurrentCategory();
        if (!category)
            return;
        // The undo point follows the write-back (taken before it, undoing the
        // next change would take the angle away with it).
        m_host.EnableSaveButton(true, false);
        // Object and category are remembered, but the values are not: the tick writes whatever
        // values holds then. That is why the wait must be flushed before they are refilled.
        m_rotateTarget = Target();
        m_rotateCategory = *category;
        m_rotateTimer->Start(kUpdateDelayMs);
    } catch (...) {
    }
}

void PanelController::tmrRotateUpdate_Timer()
{
    if (LoadingSettingsPanel)
        return;
    try {
        m_rotateTimer->Stop();
        const PanelTarget t = m_rotateTarget;
        m_rotateTarget = {ItemNone, -1};
        // The background has no index to check; another object may have been unloaded meanwhile.
        if (!Edits(t.kind) || (t.kind != ItemBackground && !m_page.IsLoaded(t.kind, t.index)))
            return;
        WriteBack(t, m_rotateCategory);
        m_host.StartPainting();
        m_host.SaveUndoPoint();
    } catch (...) {
        m_host.SetDontPositionButtonStuff(false);
    }
    Changed();
}

bool PanelController::TextUpdatePending() const { return m_textTimer->Enabled(); }
bool PanelController::RotateUpdatePending() const { return m_rotateTimer->Enabled(); }

// Runs waiting ticks now instead of later. Each tick stops its own timer, so nothing fires a
// second time.
void PanelController::FlushPendingUpdates()
{
    if (m_rotateTimer->Enabled())
        tmrRotateUpdate_Timer();
    if (m_textTimer->Enabled())
        tmrTextUpdate_Timer();
}

// --- Controls ----------------------------------------------------------------------------------

void PanelController::EffectsOrBorder(const char* procedure, int& value, int v, bool undoFirst)
{
    value = v;
    Guard(procedure, [&] {
        CheckSettingsEnables();
        SaveSettingsPanel();
        if (undoFirst) {
            somethingChanged();
            m_host.StartPainting();
        } else {
            m_host.StartPainting();
            somethingChanged();
        }
    });
}

void PanelController::chkShadow_Click(int v) { EffectsOrBorder("chkShadow_Click", values.chkShadow, v, true); }
void PanelController::chkGlow_Click(int v) { EffectsOrBorder("chkGlow_Click", values.chkGlow, v, false); }
void PanelController::chkFade_Click(int v) { EffectsOrBorder("chkFade_Click", values.chkFade, v, false); }
void PanelController::chkBorder_Click(int v) { EffectsOrBorder("chkBorder_Click", values.chkBorder, v, false); }

void PanelController::chkEdge_Click(int v)
{
    // The fancy edge's command writes it back; here only the enabling follows.
    values.chkEdge = v;
    CheckSettingsEnables();
    Changed();
}

void PanelController::sldShadowOffset_Change(int v)
{
    EffectsOrBorder("sldShadowOffset_Change", values.sldShadowOffset, kShadowOffsetRange.Clamp(v), false);
}
void PanelController::sldShadowBlur_Change(int v)
{
    EffectsOrBorder("sldShadowBlur_Change", values.sldShadowBlur, kShadowBlurRange.Clamp(v), false);
}
void PanelController::sldGlowIntensity_Change(int v)
{
    EffectsOrBorder("sldGlowIntensity_Change", values.sldGlowIntensity, kGlowIntensityRange.Clamp(v), false);
}
void PanelController::sldFade_Change(int v) { EffectsOrBorder("sldFade_Change", values.sldFade, kFadeRange.Clamp(v), false); }
void PanelController::sldBorderSize_Change(int v)
{
    EffectsOrBorder("sldBorderSize_Change", values.sldBorderSize, kBorderSizeRange.Clamp(v), false);
}

// The Change handlers note a page change and the Scroll handlers do not, so dragging repaints at
// every step without marking each one as an edit.
void PanelController::sldTextOrientationHoriz_Change(int v)
{
    MoveButtonText("sldTextOrientationHoriz_Change", values.sldTextOrientationHoriz, v, true);
}

void PanelController::sldTextOrientationVert_Change(int v)
{
    MoveButtonText("sldTextOrientationVert_Change", values.sldTextOrientationVert, v, true);
}

void PanelController::sldTextOrientationHoriz_Scroll(int v)
{
    MoveButtonText("sldTextOrientationHoriz_Scroll", values.sldTextOrientationHoriz, v, false);
}

void PanelController::sldTextOrientationVert_Scroll(int v)
{
    MoveButtonText("sldTextOrientationVert_Scroll", values.sldTextOrientationVert, v, false);
}

// The background is a composed image and has to be made again before painting; for other objects
// this does nothing.
void PanelController::BackgroundRebuilt()
{
    if (itemTypeSelected == ItemBackground)
        m_host.CreateBackground(false);
}

void PanelController::optFill_Click(int index)
{
    values.optFill = index;
    Guard("optFill_Click", [&] {
        CheckSettingsEnables();
        // The write-back comes before the rebuild, so that the page already holds the new fill
        // when the background is composed.
        SaveSettingsPanel();
        BackgroundRebuilt();
        m_host.StartPainting();
        somethingChanged();
    });
}

void PanelController::cboFadeStyle_Click(int index)
{
    values.cboFadeStyle = index;
    Guard("cboFadeStyle_Click", [&] {
        SaveSettingsPanel();
        somethingChanged();
        BackgroundRebuilt();
        m_host.StartPainting();
    });
}

void PanelController::chkTile_Click(int v)
{
    values.chkTile = v;
    Guard("chkTile_Click", [&] {
        if (itemTypeSelected == ItemBackground)
            m_page.NeedToLoadBackground = true;
        SaveSettingsPanel();
        BackgroundRebuilt();
        m_host.StartPainting();
        somethingChanged();
    });
}

void PanelController::Label24_Click()
{
    Guard("Label24_Click", [&] {
        // Exchanges the two colours as stored values, then takes the same route as an edit of the
        // fill.
        std::swap(values.pctColor[2], values.pctColor[3]);
        SaveSettingsPanel();
        BackgroundRebuilt();
        somethingChanged();
        m_host.StartPainting();
    });
}

void PanelController::chkRoundCorners_Click(int v)
{
    values.chkRoundCorners = v;
    // A page option belongs to no category, so it is written directly and works whichever row is
    // current.
    m_page.chkRoundCorners = v;
    somethingChanged();
    Changed();
}

void PanelController::chkBackgroundAreaColor_Click(int v)
{
    values.chkBackgroundAreaColor = v;
    m_page.chkBackgroundAreaColor = v;
    // The swatch's colour is stored whether the box is ticked or not; only the swatch's enabling
    // depends on the tick.
    m_page.backAreaColor = values.pctColor[0];
    m_host.BackColorChanged();
    ColorEnableNew(0, v == 1);
    somethingChanged();
    Changed();
}

void PanelController::cboDVDMovieNumber_Click(int index)
{
    values.cboDVDMovieNumber = index;
    Guard("cboDVDMovieNumber_Click", [&] {
        SaveSettingsPanel();
        somethingChanged();
    });
}

void PanelController::txtToolTip_Change(const QString& text)
{
    values.txtToolTip = text;
    Guard("txtToolTip_Change", [&] {
        SaveSettingsPanel();
        somethingChanged();
    });
}

void PanelController::txtToolTip_LostFocus()
{
    // Writes the text back once more without counting it as a change.
    Guard("txtToolTip_LostFocus", [&] { SaveSettingsPanel(); });
}

void PanelController::txtText_Change(const QString& text)
{
    values.txtText = text;
    TextChanged();
    Changed();
}

bool PanelController::txtText_GotFocus() const
{
    // True while the box still holds the placeholder, compared without regard to case. Nothing is
    // changed here; acting on it is left to the caller.
    return values.txtText.compare(QLatin1String("(ENTER TEXT BELOW)"), Qt::CaseInsensitive) == 0;
}

void PanelController::cboFontSize_Click(const QString& text)
{
    values.cboFontSize = text;
    TextChanged();
    Changed();
}

void PanelController::cboFontSize_KeyUp(const QString& text) { cboFontSize_Click(text); }

void PanelController::chkBold_Click(int v)
{
    values.chkBold = v;
    ApplyTextStyle("chkBold_Click");
}

void PanelController::chkItalic_Click(int v)
{
    values.chkItalic = v;
    ApplyTextStyle("chkItalic_Click");
}

void PanelController::chkUnderline_Click(int v)
{
    values.chkUnderline = v;
    ApplyTextStyle("chkUnderline_Click");
}

void PanelController::optJustify_Click(int index)
{
    values.optJustify = index;
    ApplyTextStyle("optJustify_Click");
}

void PanelController::optJustify_GotFocus() { Focus(QStringLiteral("cmdDummy")); }

void PanelController::chkRotate_Click(int v)
{
    values.chkRotate = v;
    // During a rotation by the host the value is kept and shown, but not written to the page.
    if (m_host.Rotating()) {
        Changed();
        return;
    }
    Guard("chkRotate_Click", [&] {
        CheckSettingsEnables();
        SaveSettingsPanel();
        somethingChanged();
        m_host.StartPainting();
    });
}

void PanelController::optRotate_Click(int index)
{
    values.optRotate = index;
    if (m_host.Rotating()) {
        Changed();
        return;
    }
    Guard("optRotate_Click", [&] {
        CheckSettingsEnables();
        SaveSettingsPanel();
        m_host.StartPainting();
        somethingChanged();
    });
    // Asked only after the guarded steps, because the enabling rules run there and decide whether
    // the box can take the focus.
    if (index == 3 && enables.Enabled(QStringLiteral("txtRotateOther")))
        Focus(QStringLiteral("txtRotateOther"));
}

void PanelController::optRotateDirection_Click(int index)
{
    values.optRotateDirection = index;
    if (m_host.Rotating()) {
        Changed();
        return;
    }
    Guard("optRotateDirection_Click", [&] {
        CheckSettingsEnables();
        SaveSettingsPanel();
        m_host.StartPainting();
        somethingChanged();
    });
}

void PanelController::txtRotateOther_Change(const QString& text)
{
    values.txtRotateOther = text;
    // A typed angle waits for the timer, unlike the option buttons, so the 4 on the way to 45 is
    // not applied if typing goes on.
    if (!m_host.Rotating())
        RotateChanged();
    Changed();
}

void PanelController::chkProportion_Click(int v)
{
    values.chkProportion = v;
    Guard("chkProportion_Click", [&] {
        SaveSettingsPanel();
        somethingChanged();
    });
}

void PanelController::optButtonStyle_Click(int index)
{
    // The style's re-layout is the style command's; the value and the
    // enabling follow here.
    values.optButtonStyle = index;
    CheckSettingsEnables();
    Changed();
}

// --- The canvas's calls ------------------------------------------------------------------------

void PanelController::ShowCategory(int key)
{
    const int r = rows.RowOfKey(key);
    // A category that the current kind does not offer leaves the panel as it was.
    if (r == 0 || !rows.Row(r).visible)
        return;
    rows.CurrentRow = r;
    gridSettings_CurCellChange();
}

void PanelController::ShowRotatePanel(FrontPageItemType kind)
{
    FlushPendingUpdates();
    // This refills the values from the page, so ticking the box and choosing the typed angle must
    // follow it. Those two are only shown; they reach the page with a later write-back.
    ShowCategory(kind == ItemText ? CategoryTextRotate : CategoryRotate);
    values.chkRotate = 1;
    values.optRotate = 3;
    CheckSettingsEnables();
    Changed();
}

// Follows the angle in the panel without touching the page; ApplyRotationPanel writes it.
void PanelController::ShowRotation(const QString& angleText, bool left)
{
    values.txtRotateOther = angleText;
    values.optRotateDirection = left ? 1 : 0;
    Changed();
}

void PanelController::ApplyRotationPanel()
{
    Guard("SaveSettingsPanel", [&] { SaveSettingsPanel(); });
}

// Either rotate row will do, as texts and other objects have separate ones.
bool PanelController::RotateCategoryShown() const
{
    for (int key : {int(CategoryRotate), int(CategoryTextRotate)})
        if (const int r = rows.RowOfKey(key); r && rows.Row(r).visible)
            return true;
    return false;
}

void PanelController::FlashRotateCheck(bool red)
{
    rotateFlashRed = red;
    Changed();
}

void PanelController::ShowPageOptions()
{
    // The page may hold any nonzero number for a ticked option; the controls get exactly 0 or 1,
    // which the swatch test below relies on.
    values.chkRoundCorners = m_page.chkRoundCorners != 0 ? 1 : 0;
    values.chkBackgroundAreaColor = m_page.chkBackgroundAreaColor != 0 ? 1 : 0;
    values.pctColor[0] = m_page.backAreaColor;
    ColorEnableNew(0, values.chkBackgroundAreaColor == 1);
    Changed();
}

void PanelController::SetModeTexts(bool toolTipBox, const QString& label16Text, bool dvdMovieNumber)
{
    toolTipBoxVisible = toolTipBox;
    label16 = label16Text;
    dvdMovieNumberVisible = dvdMovieNumber;
    Changed();
}

} // namespace cv::menu
