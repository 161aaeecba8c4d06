/*
 * Carries settings between a menu page's records and the values of the property panel, in both
 * directions. FillPanelValues finds the record that a target and category stand for and copies it
 * into PanelValues; ApplyEnablingRules derives from those values which controls can be used;
 * WritePanelValues builds a new record from them, stores it and, where the category needs it, has
 * the host render the object. A button mostly refers by index to a shape, picture or text object,
 * a negative index meaning none, so its fill, effects, border and text live in that part. Rotation
 * takes the longest path, because turning also changes the size of boxes.
 */
#include "PanelLoadSave.h"

#include "CanvasEditor.h"
#include "ImageControl.h"
#include "PanelCategories.h"
#include "RaisedError.h"
#include "mdlImageFile.h"
#include "mdlKNVL.h"

#include <charconv>
#include <cmath>

namespace cv::menu {

namespace {

// Carried by each error that Refuse raises, also by those about a missing control array element,
// so only the text tells the cases apart.
constexpr long kInvalidPropertyValue = 380;

// Callers rely on this never returning: the code after a refused check may assume a value in
// range. Values copied before the refusal stay in the PanelValues.
[[noreturn]] void Refuse(const QString& what)
{
    throw cv::RaisedError(kInvalidPropertyValue, QStringLiteral("LoadSettingsPanel"), what);
}

// Check boxes hold 0 or 1. On the way back to the records just 1 counts as checked, except for
// chkTile, where anything but 0 does.
int Box(bool b) { return b ? 1 : 0; }

// A swatch and its dropper share a number and are switched as a pair; swatch 4 means pctColor4 and
// imgDropper4.
void ColorEnable(PanelEnables& e, int swatch, bool on)
{
    e.Set(QStringLiteral("pctColor%1").arg(swatch), on);
    e.Set(QStringLiteral("imgDropper%1").arg(swatch), on);
}

// Slider values are clamped to the slider's range, so a record outside it is shown at the nearest
// limit, and the next write of the panel stores that limit in the record. Objects and texts share
// these controls, swatch 6 included.
void FillEffects(const SpecialEffectInfo& s, PanelValues& v)
{
    v.chkShadow = Box(s.shadow);
    v.sldShadowOffset = kShadowOffsetRange.Clamp(s.shadowDepth);
    v.sldShadowBlur = kShadowBlurRange.Clamp(s.shadowBlur);
    v.chkGlow = Box(s.glow);
    v.sldGlowIntensity = kGlowIntensityRange.Clamp(s.glowIntensity);
    v.pctColor[6] = s.glowColor;
    v.chkFade = Box(s.transparency);
    v.sldFade = kFadeRange.Clamp(s.transparencyAmount);
}

// BorderInfo has no edge setting; the caller fills chkEdge itself where the target has one.
void FillBorder(const BorderInfo& b, PanelValues& v)
{
    v.chkBorder = Box(b.border);
    v.pctColor[4] = b.color;
    v.sldBorderSize = kBorderSizeRange.Clamp(b.size);
}

void FillRotate(const RotateInfo& r, PanelValues& v)
{
    v.chkRotate = Box(r.rotate);
    // An unknown code or direction is shown as the first option instead of being refused. Code 3
    // is the choice that uses the typed angle in txtRotateOther.
    v.optRotate = r.code >= 0 && r.code <= 3 ? r.code : 0;
    v.txtRotateOther = ShortestSingleText(r.other);
    v.optRotateDirection = r.direction >= 0 && r.direction <= 1 ? r.direction : 0;
}

// Turns a stored text position into a slider value. Halves go to the even neighbour: 126.5 gives
// 126 and 127.5 gives 128. The range test follows the rounding, so -0.4 passes as 0 while -1, 256
// and NaN are refused; what passes is then clamped to the slider's own range.
int TextCentre(float stored)
{
    const double r = std::nearbyint(double(stored)); // halves to even
    if (!std::isfinite(r) || r < 0 || r > 255)
        Refuse(QStringLiteral("Invalid property value"));
    return kTextOrientationRange.Clamp(int(r));
}

// Builds the complete record, not just the setting that changed. The values must therefore have
// been filled from the same object before, or another object's shadow, glow and fade would be
// stored with the change.
SpecialEffectInfo EffectsFrom(const PanelValues& v)
{
    SpecialEffectInfo s;
    s.shadow = v.chkShadow == 1;
    s.shadowDepth = qint16(v.sldShadowOffset);
    s.shadowBlur = qint16(v.sldShadowBlur);
    s.glow = v.chkGlow == 1;
    s.glowIntensity = qint16(v.sldGlowIntensity);
    s.glowColor = v.pctColor[6];
    s.transparency = v.chkFade == 1;
    s.transparencyAmount = qint16(v.sldFade);
    return s;
}

BorderInfo BorderFrom(const PanelValues& v)
{
    BorderInfo b;
    b.border = v.chkBorder == 1;
    b.color = v.pctColor[4];
    b.size = qint16(v.sldBorderSize);
    return b;
}

// The size of an object's base bitmap (its turned size after a turning
// render), in pixels.
QSize BaseSize(MenuPage& page, FrontPageItemType kind, int index)
{
    cv::ImageControl* lead = page.Layers(kind, index);
    // Without a control the result is an invalid size of -1 by -1, which WriteRotation's test for
    // positive sizes turns away. A control without layers reports its own image size.
    if (!lead || lead->LayerCount() == 0)
        return lead ? QSize(lead->ImageWidth(), lead->ImageHeight()) : QSize();
    // Image size is read from the selected layer, so layer 0 is selected for the reading and the
    // former selection is put back afterwards.
    const int keep = lead->LayerIndex();
    lead->SetLayerIndex(0);
    const QSize s(lead->ImageWidth(), lead->ImageHeight());
    lead->SetLayerIndex(keep);
    return s;
}

// The box keeps its centre and takes the size (pixels).
void Resize(CanvasControl& c, float w0, float h0, int widthPx, int heightPx)
{
    // The box counts 15 units to a pixel. A box at left 300 and 1500 wide that takes 60 pixels
    // becomes 900 wide and moves to left 600, so its centre stays at 1050. w0 and h0 must be the
    // size that belongs to the current left and top.
    const float w = float(widthPx * 15), h = float(heightPx * 15);
    c.left += (w0 - w) / 2;
    c.top += (h0 - h) / 2;
    c.width = w;
    c.height = h;
}

// Stores the panel's rotation and fits the box to the result. The order matters: the old angle is
// read first, then the record is replaced, then the object is rendered, since the host gets just
// an index and has to find the new angle in the record. The size of the turned bitmap is known
// only after that render.
void WriteRotation(MenuPage& page, PanelRenderHost& host, PanelTarget t, const PanelValues& v)
{
    const int n = t.index;
    CanvasControl& box = page.Control(t.kind, n);
    // Read before any resizing or rendering below, because both ways of resizing the box centre
    // the new size on this one.
    const float w0 = box.width, h0 = box.height;
    RotateInfo* present = nullptr;
    switch (t.kind) {
    case ItemPicture: present = &page.FrontPagePictures[n].rotate; break;
    case ItemShape: present = &page.FrontPageShapes[n].rotate; break;
    case ItemText: present = &page.FrontPageTexts[n].rotate; break;
    case ItemButton: present = &page.FrontPageButtons[n].rotate; break;
    default: return;
    }
    // Changes are judged by the resulting angle, not by the single fields: another option that
    // gives the same angle is stored but counts as no change.
    const qint32 oldAngle = mdlImageFile::GetRotateAngle(*present);

    RotateInfo R;
    R.rotate = v.chkRotate == 1;
    R.code = v.optRotate >= 0 && v.optRotate <= 3 ? v.optRotate : 0;
    R.other = mdlKNVL::NumberFromDigits(v.txtRotateOther);
    R.direction = v.optRotateDirection == 1 ? 1 : 0;
    // The size before turning. A text's box is 20 pixels smaller than its
    // bitmap each way: the box takes the smaller size, the record keeps the
    // bitmap's (taking 20 off the record at every apply would shrink it).
    int unturnedW = 0, unturnedH = 0;
    const ButtonInfo* button = t.kind == ItemButton ? &page.FrontPageButtons[n] : nullptr;
    if (t.kind == ItemPicture || t.kind == ItemShape) {
        // R replaces the whole record further down, so the upright size has to be carried over or
        // it would be lost with the first turn.
        R.widthBeforeRotation = present->widthBeforeRotation;
        R.heightBeforeRotation = present->heightBeforeRotation;
        unturnedW = R.widthBeforeRotation;
        unturnedH = R.heightBeforeRotation;
    } else if (t.kind == ItemText) {
        R.widthBeforeRotation = present->widthBeforeRotation;
        R.heightBeforeRotation = present->heightBeforeRotation;
        unturnedW = R.widthBeforeRotation - 20;
        unturnedH = R.heightBeforeRotation - 20;
    } else {
        // A button takes its upright size from the part its style shows: the shape, the text of a
        // link, or the picture. If that part is absent, R keeps the sizes it was created with.
        const RotateInfo* part = nullptr;
        if (button->style == StyleShape && button->shape >= 0)
            part = &page.FrontPageShapes[button->shape].rotate;
        else if (button->style == StyleLink && button->text >= 0)
            part = &page.FrontPageTexts[button->text].rotate;
        else if (button->style == StyleImage && button->picture >= 0)
            part = &page.FrontPagePictures[button->picture].rotate;
        if (part) {
            R.widthBeforeRotation = part->widthBeforeRotation;
            R.heightBeforeRotation = part->heightBeforeRotation;
        }
        unturnedW = R.widthBeforeRotation;
        unturnedH = R.heightBeforeRotation;
    }
    const qint32 newAngle = mdlImageFile::GetRotateAngle(R);
    const bool changed = newAngle != oldAngle;
    // Going back to upright needs no rendered bitmap, as the size was recorded; a new angle other
    // than 0 waits for the render below. The minimum of 1 keeps the box from vanishing when no
    // usable size was recorded, for instance a text record below 21.
    if (changed && newAngle == 0)
        Resize(box, w0, h0, std::max(1, unturnedW), std::max(1, unturnedH));

    *present = R;
    // With the same angle there is nothing to render for a picture, shape or text. A button goes
    // on, because its parts must still take over the fields and be positioned.
    if (!changed && t.kind != ItemButton) {
        host.SetHighlight(true);
        return;
    }
    // Stays invalid unless a part is rendered below, which keeps the box as it is for a button
    // whose angle did not change.
    QSize turned;
    switch (t.kind) {
    case ItemShape:
        host.DrawShape(n);
        turned = BaseSize(page, ItemShape, n);
        break;
    case ItemPicture:
        host.LoadPictureAtCorrectSize(n);
        host.ApplyPictureEffects(n);
        turned = BaseSize(page, ItemPicture, n);
        break;
    case ItemText:
        host.LoadTextNew(n);
        turned = BaseSize(page, ItemText, n);
        break;
    case ItemButton: {
        // The text renderer lays out a button whose text it renders: not
        // half-way through (the caller clears the flag after a failure).
        host.SetDontPositionButtonStuff(true);
        // Copies the turn but not the upright size: each part has its own, and the steps for angle
        // 0 below read it from there.
        auto takeTurn = [&R](RotateInfo& part) {
            part.rotate = R.rotate;
            part.code = R.code;
            part.other = R.other;
            part.direction = R.direction;
        };
        // The text turns with the button whatever its style. Its size is used for the box only if
        // no shape or picture follows, since those overwrite turned.
        if (button->text >= 0) {
            takeTurn(page.FrontPageTexts[button->text].rotate);
            if (changed) {
                host.LoadTextNew(button->text);
                // The text's control takes the full size of its turned bitmap, without the 20
                // pixels that are taken off for an upright text object.
                if (R.rotate && page.IsLoaded(ItemText, button->text)) {
                    const QSize s = BaseSize(page, ItemText, button->text);
                    CanvasControl& c = page.Control(ItemText, button->text);
                    c.width = float(s.width() * 15);
                    c.height = float(s.height() * 15);
                }
                turned = BaseSize(page, ItemText, button->text);
            }
        }
        if (button->style == StyleShape && button->shape >= 0) {
            ShapeInfo& s = page.FrontPageShapes[button->shape];
            takeTurn(s.rotate);
            if (changed) {
                // Back at angle 0 the part's control gets its upright size before it is rendered,
                // at least one pixel each way.
                if (newAngle == 0) {
                    CanvasControl& c = page.Control(ItemShape, button->shape);
                    c.width = float(std::max<int>(1, s.rotate.widthBeforeRotation) * 15);
                    c.height = float(std::max<int>(1, s.rotate.heightBeforeRotation) * 15);
                }
                host.DrawShape(button->shape);
                turned = BaseSize(page, ItemShape, button->shape);
            }
        } else if (button->style == StyleImage && button->picture >= 0) {
            PictureInfo& p = page.FrontPagePictures[button->picture];
            takeTurn(p.rotate);
            if (changed) {
                if (newAngle == 0) {
                    CanvasControl& c = page.Control(ItemPicture, button->picture);
                    c.width = float(std::max<int>(1, p.rotate.widthBeforeRotation) * 15);
                    c.height = float(std::max<int>(1, p.rotate.heightBeforeRotation) * 15);
                }
                // The effects go onto the picture just loaded, so the load has to come first, as
                // in the other picture branches.
                host.LoadPictureAtCorrectSize(button->picture);
                host.ApplyPictureEffects(button->picture);
                turned = BaseSize(page, ItemPicture, button->picture);
            }
        }
        // Layout is released only after the text and the shape or picture have been rendered, and
        // is then asked for once for the whole button.
        host.SetDontPositionButtonStuff(false);
        host.PositionButtonStuff(n, false);
        break;
    }
    default: return;
    }
    // A bitmap of 200 by 100 pixels turned by 90 degrees comes back as 100 by 200. A box of 3000
    // by 1500 at left 0 and top 0 becomes 1500 by 3000 at left 750 and top -750, still around the
    // same centre.
    if (changed && newAngle != 0 && turned.width() > 0 && turned.height() > 0) {
        Resize(box, w0, h0, turned.width(), turned.height());
        // The parts were positioned above while the box still had its old size, so a button is
        // laid out again.
        if (t.kind == ItemButton)
            host.PositionButtonStuff(n, false);
        host.StartPainting();
    }
    host.SetHighlight(true);
}

} // namespace

// An unknown function number is shown as "Nothing selected", while ButtonFunctionPicture answers
// it with an empty name. A new function needs a case in both.
QString ButtonFunctionCaption(qint32 function)
{
    switch (function) {
    case FunctionEntireProject: return QStringLiteral("Entire Project");
    case FunctionFolder: return QStringLiteral("Folder");
    case FunctionSingleItem: return QStringLiteral("Single Item");
    case FunctionSearch: return QStringLiteral("Search");
    case FunctionToggleMusic: return QStringLiteral("Toggle Music");
    case FunctionWebSite: return QStringLiteral("Web Site");
    case FunctionEmail: return QStringLiteral("E-mail");
    case FunctionExit: return QStringLiteral("Exit");
    case FunctionDvdMovie: return QStringLiteral("DVD Movie");
    case FunctionInstallReader: return QStringLiteral("Install Reader");
    default: return QStringLiteral("Nothing selected");
    }
}

// Returns picture names, which are not simply the captions without spaces: "DVD Movie" goes with
// Movie and "Web Site" with WebSiteHi.
QString ButtonFunctionPicture(qint32 function)
{
    switch (function) {
    case FunctionEntireProject: return QStringLiteral("EntireProject");
    case FunctionFolder: return QStringLiteral("Folder");
    case FunctionSingleItem: return QStringLiteral("SingleItem");
    case FunctionSearch: return QStringLiteral("Search");
    case FunctionToggleMusic: return QStringLiteral("ToggleMusic");
    case FunctionWebSite: return QStringLiteral("WebSiteHi");
    case FunctionEmail: return QStringLiteral("Email");
    case FunctionExit: return QStringLiteral("Exit");
    case FunctionDvdMovie: return QStringLiteral("Movie");
    case FunctionInstallReader: return QStringLiteral("InstallReader");
    default: return QString();
    }
}

// Writes the fewest digits that read back as the same float: 0.1f gives "0.1", where a conversion
// through double could show 0.10000000149. The decimal sign is a point in every locale. to_chars
// adds no terminating zero, so the length comes from the returned pointer; 64 characters are ample
// for a float.
QString ShortestSingleText(float value)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString SoundDescription(int category)
{
    switch (category) {
    case CategoryBackgroundMusic:
        return QStringLiteral("This sound will play repeatedly while your menu is displayed.  (Note that you can add "
                              "a \"Toggle Music\" button.)");
    case CategoryWelcomeSound:
        return QStringLiteral("This sound will play once, as soon as your menu is opened.  (\"Welcome to my "
                              "project.  Click the buttons...\" etc.)");
    case CategoryMouseoverSound:
        return QStringLiteral("This sound will play every time the mouse moves over this button.  (A small clicking "
                              "noise, or \"click me!\", etc.)");
    case CategoryClickSound:
        return QStringLiteral("This sound will play every time this button is clicked.  (A small clicking noise, etc)");
    default: return QString();
    }
}

// Button sounds carry the button's index, so button 3 has "ButtonOver3.*" and "ButtonClick3.*";
// the two page sounds ignore it. The star leaves the file type open.
QString SoundPattern(int category, int buttonIndex)
{
    switch (category) {
    case CategoryBackgroundMusic: return QStringLiteral("BackgroundMusic.*");
    case CategoryWelcomeSound: return QStringLiteral("Welcome.*");
    case CategoryMouseoverSound: return QStringLiteral("ButtonOver%1.*").arg(buttonIndex);
    case CategoryClickSound: return QStringLiteral("ButtonClick%1.*").arg(buttonIndex);
    default: return QString();
    }
}

// Overwrites just the values that belong to the category; others keep what they held. A button
// without the part in question leaves the values untouched. Throws through Refuse when a record
// holds a choice the panel has no control for.
void FillPanelValues(const MenuPage& page, PanelTarget t, int category, PanelValues& v, PanelEnables& e)
{
    const int n = t.index;
    const ButtonInfo* button = t.kind == ItemButton && n >= 0 ? &page.FrontPageButtons[n] : nullptr;
    // The background has no slot among the objects, so its index means nothing and is not checked.
    if (t.kind != ItemBackground)
        MenuPage::CheckIndex(n);
    switch (category) {
    case CategoryFill: {
        const FillInfo* f = nullptr;
        if (t.kind == ItemBackground)
            f = &page.BackgroundFill;
        else if (t.kind == ItemShape)
            f = &page.FrontPageShapes[n].fill;
        else if (button && button->shape >= 0)
            f = &page.FrontPageShapes[button->shape].fill;
        if (!f)
            return;
        // The fill type doubles as the index of an option button, hence the refusal of anything
        // outside 0 to 2. WritePanelValues falls back to 0 instead.
        if (f->fillType < 0 || f->fillType > 2)
            Refuse(QStringLiteral("Control array element '%1' doesn't exist").arg(f->fillType));
        v.optFill = f->fillType;
        v.pctColor[1] = f->solidColor;
        // The record keeps a style code while the combo box keeps a position in kFadeStyleCodes,
        // so the code is looked up here and turned back by index on writing. A code not in the
        // table leaves the choice as it was.
        for (int i = 0; i < int(kFadeStyleCodes.size()); ++i)
            if (kFadeStyleCodes[size_t(i)] == f->fadeStyle)
                v.cboFadeStyle = i;
        v.pctColor[2] = f->fadeFrom;
        v.pctColor[3] = f->fadeTo;
        v.chkTile = Box(f->imageTile);
        return;
    }
    // For a button the style decides which part is meant; a link has neither shape nor picture to
    // show here. Text effects, in the next case, look only at whether there is a text.
    case CategoryEffects:
        if (t.kind == ItemPicture)
            FillEffects(page.FrontPagePictures[n].specialEffects, v);
        else if (t.kind == ItemShape)
            FillEffects(page.FrontPageShapes[n].specialEffects, v);
        else if (button && button->style == StyleShape && button->shape >= 0)
            FillEffects(page.FrontPageShapes[button->shape].specialEffects, v);
        else if (button && button->style == StyleImage && button->picture >= 0)
            FillEffects(page.FrontPagePictures[button->picture].specialEffects, v);
        return;
    case CategoryTextEffects:
        if (t.kind == ItemText)
            FillEffects(page.FrontPageTexts[n].specialEffects, v);
        else if (button && button->text >= 0)
            FillEffects(page.FrontPageTexts[button->text].specialEffects, v);
        return;
    case CategoryBorder:
        if (t.kind == ItemPicture) {
            FillBorder(page.FrontPagePictures[n].border, v);
            // The edge belongs to picture objects; for a picture inside a button it is neither
            // read here nor written back.
            v.chkEdge = Box(page.FrontPagePictures[n].edge);
        } else if (t.kind == ItemShape) {
            FillBorder(page.FrontPageShapes[n].border, v);
        } else if (button && button->style == StyleShape && button->shape >= 0) {
            FillBorder(page.FrontPageShapes[button->shape].border, v);
        } else if (button && button->style == StyleImage && button->picture >= 0) {
            FillBorder(page.FrontPagePictures[button->picture].border, v);
        }
        return;
    case CategoryPicture:
        if (t.kind == ItemPicture)
            v.chkProportion = Box(page.FrontPagePictures[n].keepProportional);
        else if (button && button->picture >= 0)
            v.chkProportion = Box(page.FrontPagePictures[button->picture].keepProportional);
        return;
    case CategoryText: {
        const TextInfo* text = nullptr;
        if (t.kind == ItemText)
            text = &page.FrontPageTexts[n].text;
        else if (button && button->text >= 0)
            text = &page.FrontPageTexts[button->text].text;
        if (!text)
            return;
        v.txtText = text->text;
        v.lblFont = text->font;
        v.cboFontSize = QString::number(text->size);
        v.pctColor[5] = text->color;
        v.chkBold = Box(text->bold);
        v.chkItalic = Box(text->italic);
        v.chkUnderline = Box(text->underline);
        const bool ofButton = button != nullptr;
        // A button's text is shown centred whatever its record says, and since optJustify is then
        // 1, writing the panel stores AlignCentre too.
        const qint32 align = ofButton ? AlignCentre : text->align;
        v.optJustify = align == AlignLeft ? 0 : align == AlignCentre ? 1 : 2;
        // Set in both directions, so that a text object chosen after a button gets its alignment
        // options back.
        for (int i = 0; i < 3; ++i)
            e.Set(QStringLiteral("optJustify%1").arg(i), !ofButton);
        return;
    }
    case CategoryRotate:
    case CategoryTextRotate:
        if (t.kind == ItemPicture)
            FillRotate(page.FrontPagePictures[n].rotate, v);
        else if (t.kind == ItemShape)
            FillRotate(page.FrontPageShapes[n].rotate, v);
        else if (t.kind == ItemText)
            FillRotate(page.FrontPageTexts[n].rotate, v);
        else if (button)
            FillRotate(button->rotate, v);
        return;
    case CategoryTextPosition:
        if (button) {
            v.sldTextOrientationHoriz = TextCentre(button->textCenterX);
            v.sldTextOrientationVert = TextCentre(button->textCenterY);
        }
        return;
    case CategoryStyle: {
        if (!button)
            return;
        if (button->style < 0 || button->style > 2)
            Refuse(QStringLiteral("Control array element '%1' doesn't exist").arg(button->style));
        v.optButtonStyle = button->style;
        // The command for all buttons makes sense only if another button is loaded; the search
        // skips this one and ends at the first hit.
        bool other = false;
        for (int i = 0; i < kObjectSlots && !other; ++i)
            other = i != n && page.imgButton[size_t(i)].loaded;
        e.Set(QStringLiteral("cmdAllButtons"), other);
        return;
    }
    case CategoryFunction:
        if (!button)
            return;
        v.lblButtonFunction = ButtonFunctionCaption(button->function);
        v.imgFunction = ButtonFunctionPicture(button->function);
        v.lblButtonFunctionInfo = button->functionInfoCaption;
        v.txtToolTip = button->tooltip;
        // The list starts at row 0 and movies at 1: movie 5 is row 4 and is written back as 5. No
        // movie is row -1, and numbers above 9 show the first row.
        if (button->dvdMovieNumber == 0)
            v.cboDVDMovieNumber = -1;
        else if (button->dvdMovieNumber <= 9)
            v.cboDVDMovieNumber = button->dvdMovieNumber - 1;
        else
            v.cboDVDMovieNumber = 0;
        return;
    case CategoryBackgroundMusic:
    case CategoryWelcomeSound:
    case CategoryMouseoverSound:
    case CategoryClickSound: v.lblSoundDesc = SoundDescription(category); return;
    default: return;
    }
}

// Works from the panel's values, not the records, so it has to run after they are filled and again
// after a check box or option changes. Categories without a rule, or no category at all, leave the
// enabling alone.
void ApplyEnablingRules(std::optional<int> key, FrontPageItemType kind, const PanelValues& v, PanelEnables& e)
{
    if (!key)
        return;
    switch (*key) {
    case CategoryFill:
        // Each fill type opens its own controls: 0 the solid colour, 1 the two fade colours and
        // the style, 2 the image and its tiling.
        ColorEnable(e, 1, v.optFill == 0);
        ColorEnable(e, 2, v.optFill == 1);
        ColorEnable(e, 3, v.optFill == 1);
        e.Set(QStringLiteral("cboFadeStyle"), v.optFill == 1);
        e.Set(QStringLiteral("cmdChooseBackgroundImage"), v.optFill == 2);
        e.Set(QStringLiteral("chkTile"), v.optFill == 2);
        return;
    case CategoryEffects:
    case CategoryTextEffects: {
        const bool shadow = v.chkShadow == 1, glow = v.chkGlow == 1, fade = v.chkFade == 1;
        for (const char* c : {"lblOffset", "lblShadowBlur", "sldShadowOffset", "sldShadowBlur"})
            e.Set(QString::fromLatin1(c), shadow);
        for (const char* c : {"lblIntensity", "Label6", "sldGlowIntensity"})
            e.Set(QString::fromLatin1(c), glow);
        ColorEnable(e, 6, glow);
        for (const char* c : {"sldFade", "Image1_1", "Image1_2"})
            e.Set(QString::fromLatin1(c), fade);
        return;
    }
    case CategoryBorder: {
        const bool border = v.chkBorder == 1;
        ColorEnable(e, 4, border);
        for (const char* c : {"Label2_5", "Label4", "sldBorderSize"})
            e.Set(QString::fromLatin1(c), border);
        // The edge button depends on chkEdge alone, not on the border being on. The edge controls
        // are visible just for a picture object, matching where the setting is stored.
        e.Set(QStringLiteral("cmdChooseEdge"), v.chkEdge == 1);
        e.edgeVisible = kind == ItemPicture;
        return;
    }
    case CategoryRotate:
    case CategoryTextRotate: {
        const bool on = v.chkRotate == 1;
        for (const char* c : {"frmRotateDirection", "optRotateDirection0", "optRotateDirection1", "optRotate0",
                 "optRotate1", "optRotate2", "optRotate3"})
            e.Set(QString::fromLatin1(c), on);
        // The typed angle needs both: turning switched on and the fourth option chosen.
        e.Set(QStringLiteral("txtRotateOther"), on && v.optRotate == 3);
        return;
    }
    default: return;
    }
}

// Stores the category's whole record from the values, which must have been filled for this same
// target and category before. Records are stored ahead of the host's render calls because those
// receive nothing but an index. Fill of the background, text, style and text position are stored
// without any render; showing them is left to the caller.
void WritePanelValues(MenuPage& page, PanelRenderHost& host, PanelTarget t, int category, const PanelValues& v)
{
    const int n = t.index;
    if (t.kind != ItemBackground)
        MenuPage::CheckIndex(n);
    ButtonInfo* button = t.kind == ItemButton ? &page.FrontPageButtons[n] : nullptr;
    switch (category) {
    case CategoryFill: {
        FillInfo f;
        f.fillType = v.optFill >= 0 && v.optFill <= 2 ? v.optFill : 0;
        f.solidColor = v.pctColor[1];
        f.fadeStyle = v.cboFadeStyle >= 0 && v.cboFadeStyle < int(kFadeStyleCodes.size())
            ? kFadeStyleCodes[size_t(v.cboFadeStyle)]
            : 0;
        f.fadeFrom = v.pctColor[2];
        f.fadeTo = v.pctColor[3];
        f.imageTile = v.chkTile != 0;
        f.imageFilename.clear();
        if (t.kind == ItemBackground) {
            page.BackgroundFill = f;
        } else if (t.kind == ItemShape) {
            page.FrontPageShapes[n].fill = f;
            host.DrawShape(n);
        } else if (button && button->shape >= 0) {
            page.FrontPageShapes[button->shape].fill = f;
            host.DrawShape(button->shape);
        }
        return;
    }
    // Both categories use the same controls. For a shape, text or picture object they lead to the
    // same record; only for a button does the category choose between its text and its shape or
    // picture.
    case CategoryEffects:
    case CategoryTextEffects: {
        const SpecialEffectInfo s = EffectsFrom(v);
        if (t.kind == ItemShape) {
            page.FrontPageShapes[n].specialEffects = s;
            host.DrawShape(n);
            host.ApplyShapeEffects(n);
        } else if (t.kind == ItemText) {
            page.FrontPageTexts[n].specialEffects = s;
            host.LoadTextNew(n);
        } else if (button && category == CategoryTextEffects) {
            if (button->text >= 0) {
                page.FrontPageTexts[button->text].specialEffects = s;
                host.LoadTextNew(button->text);
            }
        } else if (button) {
            if (button->style == StyleShape && button->shape >= 0) {
                page.FrontPageShapes[button->shape].specialEffects = s;
                host.DrawShape(button->shape);
            } else if (button->style == StyleImage && button->picture >= 0) {
                // Transparency is applied as the picture loads: rebuilt as a
                // picture object's is.
                page.FrontPagePictures[button->picture].specialEffects = s;
                // The amount is tested as well as the check box: when fading has just been
                // switched off with the slider at 40, the picture must be loaded again to lose its
                // transparency. With the box off and the amount 0, reapplying the effects is
                // enough.
                if (s.transparency || s.transparencyAmount != 0)
                    host.LoadPictureAtCorrectSize(button->picture);
                host.ApplyPictureEffects(button->picture);
            }
        } else if (t.kind == ItemPicture) {
            page.FrontPagePictures[n].specialEffects = s;
            if (s.transparency || s.transparencyAmount != 0)
                host.LoadPictureAtCorrectSize(n);
            host.ApplyPictureEffects(n);
        }
        return;
    }
    case CategoryText: {
        TextInfo text;
        text.text = v.txtText;
        text.font = v.lblFont;
        QString size = v.cboFontSize;
        text.size = qint16(CanvasEditor::ReasonableFontSize(size));
        text.color = v.pctColor[5];
        text.bold = v.chkBold == 1;
        text.italic = v.chkItalic == 1;
        text.underline = v.chkUnderline == 1;
        // Any option other than 0 or 1 is stored as right alignment.
        text.align = v.optJustify == 0 ? AlignLeft : v.optJustify == 1 ? AlignCentre : AlignRight;
        if (t.kind == ItemText)
            page.FrontPageTexts[n].text = text;
        else if (button && button->text >= 0)
            page.FrontPageTexts[button->text].text = text;
        return;
    }
    case CategoryBorder: {
        const BorderInfo b = BorderFrom(v);
        if (t.kind == ItemShape) {
            page.FrontPageShapes[n].border = b;
            host.DrawShape(n);
        } else if (t.kind == ItemPicture) {
            page.FrontPagePictures[n].border = b;
            page.FrontPagePictures[n].edge = v.chkEdge == 1;
            host.LoadPictureAtCorrectSize(n);
            host.ApplyPictureEffects(n);
        } else if (button && button->style == StyleShape && button->shape >= 0) {
            page.FrontPageShapes[button->shape].border = b;
            host.DrawShape(button->shape);
        } else if (button && button->style == StyleImage && button->picture >= 0) {
            page.FrontPagePictures[button->picture].border = b;
            host.ApplyPictureEffects(button->picture);
        }
        return;
    }
    case CategoryPicture:
        if (t.kind == ItemPicture)
            page.FrontPagePictures[n].keepProportional = v.chkProportion == 1;
        else if (button && button->picture >= 0)
            page.FrontPagePictures[button->picture].keepProportional = v.chkProportion == 1;
        return;
    case CategoryStyle:
        // Only the style number changes here; the indexes of the shape, picture and text stay, so
        // switching back finds the former part again.
        if (button)
            button->style = v.optButtonStyle == 0 ? StyleImage : v.optButtonStyle == 1 ? StyleShape : StyleLink;
        return;
    case CategoryFunction:
        if (button) {
            // The record keeps the trimmed text, while the control's tip is the typed text with a
            // space on each side: "Play" is shown as " Play ". An empty text stays empty, so no
            // blank tip is made. The control is touched only if the button is loaded.
            button->tooltip = v.txtToolTip.trimmed();
            button->dvdMovieNumber = v.cboDVDMovieNumber >= 0 ? quint8(v.cboDVDMovieNumber + 1) : quint8(0);
            if (page.IsLoaded(ItemButton, n))
                page.Control(ItemButton, n).toolTip
                    = v.txtToolTip.isEmpty() ? QString() : QLatin1Char(' ') + v.txtToolTip + QLatin1Char(' ');
        }
        return;
    case CategoryTextPosition:
        if (button) {
            button->textCenterX = float(v.sldTextOrientationHoriz);
            button->textCenterY = float(v.sldTextOrientationVert);
        }
        return;
    case CategoryRotate:
    case CategoryTextRotate:
        // Turned away here because WriteRotation fetches the target's control before it looks at
        // the kind, and the index of the background was never checked.
        if (t.kind == ItemBackground)
            return;
        WriteRotation(page, host, t, v);
        return;
    default: return;
    }
}

} // namespace cv::menu
