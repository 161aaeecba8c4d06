// Making, laying out and deleting page objects on the canvas: pictures with
// their working files and masks, texts, shapes, buttons and the parts copied
// for them, the index rules, the page size and the font size check.
#include "CanvasEditor.h"

#include "ErrorReport.h"
#include "FileChooser.h"
#include "ImageControl.h"
#include "ImageStatus.h"
#include "ObjectRenderers.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlImageFile.h"
#include "mdlKNVL.h"
#include "mdlRaredoPageRecords.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace cv::menu {

namespace {

// Supplies the noun for PageFull's message. A kind other than picture, shape or text reads as
// "buttons".
const char* KindPlural(FrontPageItemType kind)
{
    switch (kind) {
    case ItemPicture:
        return "pictures";
    case ItemShape:
        return "shapes";
    case ItemText:
        return "texts";
    default:
        return "buttons";
    }
}

// True when the grey plane holds at least two different values.
bool HasTwoValues(const QImage& grey)
{
    // A null plane means there is no alpha at all, so it counts as having no second value; it also
    // has no scan line to read below.
    if (grey.isNull())
        return false;
    const QImage g
        = grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    // One pixel that differs from the first proves two values, so the scan stops there. A plane
    // that is 255 throughout gives false after a full scan, and AddPicture then doesn't treat it
    // as a mask.
    const uchar first = g.constScanLine(0)[0];
    for (int y = 0; y < g.height(); ++y) {
        const uchar* line = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x)
            if (line[x] != first)
                return true;
    }
    return false;
}

} // namespace

// --- Working files -------------------------------------------------------------------

QString CanvasEditor::WorkingFile(const QString& name) const
{
    // With an empty working folder no slash is added, so the bare name comes back as a relative
    // path rather than one at the root.
    QString folder = m_compositor.Renderers().workingFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

void CanvasEditor::DeleteWorkingFiles(const QString& pattern)
{
    QString folder = m_compositor.Renderers().workingFolder;
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    mdlKNVL::DeleteFiles(folder, pattern);
}

// Copies one working file over another, both given by name. A missing source is no error and
// leaves the target as it was, so a caller that must not keep an old target removes it first, as
// CopyImage and CopyShape do. A failed copy raises.
void CanvasEditor::CopyWorkingFile(const QString& from, const QString& to)
{
    const QString source = WorkingFile(from);
    if (!mdlKNVL::FileExists(source))
        return;
    // QFile::copy refuses to overwrite an existing file, so the target has to go first. The source
    // is known to exist by now, so the target isn't lost for nothing.
    QFile::remove(WorkingFile(to));
    if (!QFile::copy(source, WorkingFile(to)))
        throw cv::RaisedError(cv::ErrInvalidProcedureCall, QStringLiteral("CopyWorkingFile"),
            QStringLiteral("Couldn't copy %1 to %2").arg(from, to));
}

// Turns the -1 of FreeIndex or CopiedPartIndex into a message and true. Callers test it before
// LoadControl, so a full page isn't changed by loading an index that isn't there.
bool CanvasEditor::PageFull(FrontPageItemType kind, int index)
{
    if (index >= 0)
        return false;
    cv::ShowMessage(QStringLiteral("This page already holds as many %1 as it can (%2).  Please delete one before "
                                   "adding another.")
                        .arg(QLatin1String(KindPlural(kind)))
                        .arg(kind == ItemButton ? kButtonSlots : kObjectSlots),
        cv::PromptIcon::Exclamation);
    return true;
}

// --- Indices ---------------------------------------------------------------------------

int CanvasEditor::FreeIndex(FrontPageItemType kind) const
{
    // The lowest gap wins: with 0, 1 and 3 loaded the answer is 2. An index is therefore reused
    // after a deletion, which is why the adding methods reset the record of the slot they get.
    const int slots = kind == ItemButton ? kButtonSlots : kObjectSlots;
    for (int i = 0; i < slots; ++i)
        if (!m_page.IsLoaded(kind, i))
            return i;
    return -1;
}

// Finds the top left corner, in twips, for a new box: the page centre, then steps down and right
// while another visible object already starts there. The object being placed is passed as self
// because its control is loaded before this runs and would otherwise block its own place.
QPointF CanvasEditor::NewObjectPlace(float width, float height, ObjectRef self) const
{
    // The page is the window's inner area: its centre lies a frame's width
    // left of and above the outer size's.
    const float pageWidth = float(m_page.PageWidthPixels() * twipsPerPixelX);
    const float pageHeight = float(m_page.PageHeightPixels() * twipsPerPixelY);
    // Centres the box. On a page 600 by 400 pixels a box of 100 by 100 starts at 250, 150,
    // expressed in twips.
    QPointF at(pageWidth / 2 - width / 2, pageHeight / 2 - height / 2);
    const float stepX = float(kNewObjectStepPixels * twipsPerPixelX);
    const float stepY = float(kNewObjectStepPixels * twipsPerPixelY);
    auto taken = [&](const QPointF& p) {
        for (const FrontPageItemType kind : {ItemButton, ItemPicture, ItemShape, ItemText}) {
            for (int i = 0; i < kObjectSlots; ++i) {
                if (!m_page.IsLoaded(kind, i) || (self.kind == kind && self.index == i))
                    continue;
                const CanvasControl& c = m_page.Control(kind, i);
                if (!c.visible)
                    continue;
                // A button's parts lie inside their button, which counts.
                if ((kind == ItemPicture && m_page.FrontPagePictures[size_t(i)].partOfButton)
                    || (kind == ItemShape && m_page.FrontPageShapes[size_t(i)].partOfButton)
                    || (kind == ItemText && m_page.FrontPageTexts[size_t(i)].partOfButton))
                    continue;
                // A place counts as taken when a corner lies within half a step of it on both
                // axes. Exact equality would miss an object whose position differs by a rounding
                // error or a slight nudge.
                if (std::abs(c.left - float(p.x())) < stepX / 2 && std::abs(c.top - float(p.y())) < stepY / 2)
                    return true;
            }
        }
        return false;
    };
    // The count of 64 bounds the search. When the steps or the page run out, the last place is
    // used even if another object starts there.
    for (int step = 0; step < 64 && taken(at); ++step) {
        const QPointF next(at.x() + stepX, at.y() + stepY);
        // Down and right only while the box stays on the page.
        if (next.x() + width > pageWidth || next.y() + height > pageHeight)
            break;
        at = next;
    }
    return at;
}

// Picks the index for a part copied to a new button: one past the highest loaded index, not the
// lowest gap. With 0 and 3 loaded it gives 4, where FreeIndex gives 1. With nothing loaded it
// gives 1, since the highest starts at 0. When the last slot is taken it falls back to FreeIndex.
int CanvasEditor::CopiedPartIndex(FrontPageItemType kind) const
{
    int highest = 0;
    for (int i = 0; i < kObjectSlots; ++i)
        if (m_page.IsLoaded(kind, i))
            highest = i;
    const int next = highest + 1;
    if (next < kObjectSlots && !m_page.IsLoaded(kind, next))
        return next;
    return FreeIndex(kind);
}

// Answers which existing object to use for a wanted index. A loaded wanted index is returned
// itself, or, when it is the excluded one, the nearest loaded index below it. If the wanted index
// isn't loaded, the highest loaded one that isn't excluded is returned. With 0, 3 and 7 loaded,
// wanted 3 gives 3, wanted 3 with 3 excluded gives 0, and wanted 5 gives 7. An answer of -1 means
// none.
int CanvasEditor::EnsureValidObjectIndex(qint32 kind, int wanted, int excluded) const
{
    if (kind != ItemText && kind != ItemPicture && kind != ItemButton && kind != ItemShape)
        return -1;
    int result = -1;
    for (int i = 0; i < kObjectSlots; ++i) {
        if (!m_page.IsLoaded(FrontPageItemType(kind), i))
            continue;
        // Callers without an index to exclude pass -200, which matches no slot.
        if (i != excluded)
            result = i;
        // This break is reached for loaded indices alone, because the test above skips the others.
        // That is why an unloaded wanted index lets the loop run on to the highest one.
        if (i == wanted)
            break;
    }
    return result;
}

// --- Pictures ------------------------------------------------------------------------------

int CanvasEditor::AddPicture(const QString& fileName)
{
    // Holds the number of the current step, so that the handlers at the end can report how far the
    // call got.
    int testing = 0;
    const QString procedure = QStringLiteral("AddPicture");
    try {
        testing = 1;
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            return 0;
        // PictureForButton is set earlier by ArmPictureCommands, so it counts only while a button
        // is still selected. Otherwise the picture becomes a free one on the page.
        const bool forButton = ButtonIsSelected() && PictureForButton;
        const int b = forButton ? SelectedItem->index : -1;
        cv::ImageControl work;
        // A load error is reported but doesn't end the call. Whether an image is there decides
        // that in the next step.
        int status = mdlImageFile::LoadFileIntoLead(fileName, work);
        if (status != 0)
            cv::ReportError(procedure, status, cv::ImageStatusText(status), QStringLiteral("Testing = 1"), true);
        testing = 2;
        if (!work.HasImage()) {
            cv::ShowMessage(QStringLiteral("There was trouble loading this picture.  Please open and save it with "
                                           "other software and try again."),
                cv::PromptIcon::Exclamation);
            return -1;
        }
        testing = 3;
        status = mdlImageFile::ResizeToFit(work, 600, 600);
        if (status != 0) {
            cv::ReportError(procedure, status, cv::ImageStatusText(status), QStringLiteral("Testing = 3"));
            return -1;
        }
        // Nothing of the page has changed so far.
        testing = 4;
        const bool replacing = ChangeExistingPicture;
        int n = -1;
        if (replacing) {
            // For a selected button the picture to replace is the button's own part. If neither a
            // button nor a picture is selected, n stays -1 and the Control call below raises
            // before a file has been touched.
            if (SelectedItem && SelectedItem->kind == ItemButton)
                n = m_page.FrontPageButtons[SelectedItem->index].picture;
            else if (SelectedItem && SelectedItem->kind == ItemPicture)
                n = SelectedItem->index;
            m_page.Control(ItemPicture, n); // raises when there is no such picture
            // The old files go to the undo store here because DeleteWorkingFiles removes them
            // further down; after that there would be nothing left to save.
            for (const char* suffix : {".jpg", ".alpha.jpg", ".edge.jpg"})
                m_host.SaveInUndoStep(QStringLiteral("picture%1%2").arg(n).arg(QLatin1String(suffix)));
        } else {
            n = FreeIndex(ItemPicture);
            if (PageFull(ItemPicture, n))
                return -1;
            testing = 5;
            m_page.LoadControl(ItemPicture, n);
            m_page.LoadBitmaps(ItemPicture, n);
            // A button's picture stays out of PaintObjectsOrder, which lists free objects. The
            // button itself stands in PaintButtonsOrder.
            if (!forButton)
                m_page.PaintObjectsOrder.append({ItemPicture, n});
            testing = 6;
            // A new picture starts from a fresh record, whatever a deleted
            // picture of that index left.
            PictureInfo& r = m_page.FrontPagePictures[n];
            r = PictureInfo();
            r.border = {64 + 256 * 64 + 65536 * 64, true, 2};
            r.specialEffects = {true, 4, 2, false, 2, 16777215, false, 50};
            r.keepProportional = !forButton;
            r.rotate.rotate = false;
            if (!forButton) {
                testing = 7;
                // The new picture takes over the settings of the last selected one. Its own index
                // is excluded because it is already loaded and would otherwise be a possible model
                // for itself.
                const int model = EnsureValidObjectIndex(ItemPicture, m_page.LastSelectedPicture, n);
                if (model >= 0) {
                    testing = 8;
                    r = m_page.FrontPagePictures[model];
                    r.rotate.rotate = false;
                }
            }
            // The model's mask belongs to the model's file. The flag is set again below if this
            // picture turns out to have a mask.
            r.hasAlpha = false;
        }
        PictureInfo& r = m_page.FrontPagePictures[n];
        testing = 12;
        // Clears out all files of this index, so an old mask or edge file can't be combined with
        // the new picture.
        DeleteWorkingFiles(QStringLiteral("picture%1.*").arg(n));
        const QString jpg = WorkingFile(QStringLiteral("picture%1.jpg").arg(n));
        const QString alphaJpg = WorkingFile(QStringLiteral("picture%1.alpha.jpg").arg(n));
        const cv::ImageBitmap fitted = work.ImageHandle();
        status = work.SaveImageFile(jpg, cv::ImgFormatJpeg, 24, 2);
        if (status != 0)
            throw cv::RaisedError(status, procedure, cv::ImageStatusText(status));
        testing = 13;
        bool maskSaved = false;
        cv::ImageControl work2;
        // JPEG has no alpha channel, so transparency goes into a grey file of its own next to the
        // picture. The alpha plane of the fitted image comes first; if it is missing or uniform,
        // the original file is asked for a transparency mask.
        if (HasTwoValues(fitted.alpha)) {
            testing = 14;
            cv::ImageBitmap grey;
            grey.color = fitted.alpha.convertToFormat(QImage::Format_RGB32);
            grey.bitsPerPixel = 24;
            work2.SetImageHandle(grey);
            status = work2.SaveImageFile(alphaJpg, cv::ImgFormatJpeg, 8, 2);
            if (status != 0)
                throw cv::RaisedError(status, procedure, cv::ImageStatusText(status));
            maskSaved = true;
        } else if (mdlImageFile::LoadTransparencyMask(fileName, work2)) {
            testing = 15;
            status = work2.SaveImageFile(alphaJpg, cv::ImgFormatJpeg, 8, 2);
            if (status != 0)
                throw cv::RaisedError(status, procedure, cv::ImageStatusText(status));
            maskSaved = true;
        }
        // A picture with a mask loses its border, whether the setting came from the defaults, the
        // model or the picture being replaced.
        if (maskSaved) {
            r.hasAlpha = true;
            r.border.border = false;
        }
        testing = 16;
        m_page.leadPictureTag[n] = jpg;
        // Puts the saved file's dimensions into the layers. MakeProportional reads them from
        // there, so this has to come before it.
        mdlImageFile::ReadPictureInfo(jpg, *m_page.Layers(ItemPicture, n));
        CanvasControl& c = m_page.Control(ItemPicture, n);
        if (!replacing && !forButton) {
            testing = 17;
            // The width of 153 pixels stays and the height is recomputed from the picture: 600 by
            // 400 gives 153 * 400 / 600 = 102 pixels. The 97 remains only if MakeProportional
            // can't work out a height.
            c.width = float(153 * twipsPerPixelX);
            c.height = float(97 * twipsPerPixelY);
            // MakeProportional looks at the selected button's picture while this still says
            // ItemButton, so it must change before the call.
            itemTypeSelected = ItemPicture;
            MakeProportional({ItemPicture, n}, false);
            const QPointF at = NewObjectPlace(c.width, c.height, {ItemPicture, n});
            c.left = float(at.x());
            c.top = float(at.y());
            c.z = ++m_page.HighestZ;
            c.visible = true;
            // The model may have been a button's part, and its flag came along with the copied
            // record. This one is free.
            r.partOfButton = false;
        } else if (!replacing) {
            testing = 18;
            r.partOfButton = true;
            r.border.border = false;
            // The button must know its picture before PositionButtonStuff runs, since that method
            // finds the parts through the button's record. The picture's own control stays hidden.
            m_page.FrontPageButtons[b].picture = qint16(n);
            PositionButtonStuff(b, false);
            testing = 19;
            c.z = ++m_page.HighestZ;
            c.visible = false;
        }
        testing = 20;
        m_compositor.Renderers().LoadPictureAtCorrectSize(n);
        testing = 21;
        m_compositor.Renderers().ApplyPictureEffects(n);
        testing = 22;
        PopulateObjectList();
        if (!replacing && !forButton)
            SetSelectedItem({ItemPicture, n}, false);
        testing = 23;
        EnableSaveButton(true, true);
        testing = 24;
        SetZOrders();
        if (replacing || !forButton)
            StartPainting();
        testing = 25;
        return n;
    } catch (const cv::RaisedError& e) {
        cv::ReportError(procedure, int(e.number()), e.description(), QStringLiteral("Testing = %1").arg(testing));
    } catch (const std::exception& e) {
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
            QStringLiteral("Testing = %1").arg(testing));
    }
    return -1;
}

// Sets the state that a later picture command works from: whether AddPicture replaces or adds,
// whether the result belongs to a button, and which category the library opens at. Browse, library
// and project commands all end in AddPicture, so this has to run before them.
void CanvasEditor::ArmPictureCommands(PictureCommand from)
{
    const bool button = ButtonIsSelected();
    switch (from) {
    case PictureCommand::AddPicture:
        ChangeExistingPicture = false;
        PictureForButton = false;
        ImageLibraryCategory.clear();
        break;
    case PictureCommand::ChangePicture:
        ChangeExistingPicture = true;
        PictureForButton = button;
        ImageLibraryCategory = button ? QStringLiteral("Buttons") : QString();
        break;
    case PictureCommand::ButtonImageStyle:
        ChangeExistingPicture = false;
        PictureForButton = true;
        ImageLibraryCategory = QStringLiteral("Buttons");
        break;
    }
}

void CanvasEditor::mnuAddPictureBrowse_Click()
{
    try {
        const QString file = cv::CurrentFileChooser().ChooseOpenFile(nullptr, QStringLiteral("Choose a Picture"),
            QStringLiteral("Pictures (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff);;All files (*)"));
        if (!file.isEmpty())
            AddPicture(file);
    } catch (...) {
        // The command ends silently.
    }
}

void CanvasEditor::mnuAddPictureLibrary_Click()
{
    const QString choice = m_host.ChooseLibraryPicture(ImageLibraryCategory);
    if (!choice.isEmpty())
        AddPicture(choice);
}

void CanvasEditor::mnuAddPictureProject_Click()
{
    const cv::PromptAnswer answer
        = cv::Ask(QStringLiteral("After you click \"OK\", your Project Builder will appear.  Simply right-click \n"
                                 "on the desired picture and select the option to add it to the image."),
            cv::PromptButtons::OkCancel, cv::PromptIcon::Information);
    // Nothing is added here. AddPicture runs when the user picks an item in the organizer, and it
    // reads the flags from ArmPictureCommands at that time.
    if (answer != cv::PromptAnswer::Cancel)
        m_host.ShowOrganizerForPictures();
}

// Sizes a box from the dimensions of its picture file. With naturalSize both sides take the file's
// pixel size; otherwise the width stays and the height follows. The box and the picture can
// differ: while a button is the selected item, the proportions come from the button's picture.
void CanvasEditor::MakeProportional(ObjectRef box, bool naturalSize)
{
    try {
        int picture = box.index;
        if (itemTypeSelected == ItemButton && SelectedItem && SelectedItem->kind == ItemButton)
            picture = m_page.FrontPageButtons[SelectedItem->index].picture;
        const cv::ImageControl* lead = m_page.Layers(ItemPicture, picture);
        // The error raised here is caught in this same method, so a missing picture is reported,
        // the box keeps its size and the caller carries on.
        if (!lead)
            throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("MakeProportional"),
                QStringLiteral("Control array element '%1' doesn't exist").arg(picture));
        const double w = lead->FileInfoWidth(), h = lead->FileInfoHeight();
        CanvasControl& c = m_page.Control(box.kind, box.index);
        if (naturalSize) {
            c.width = float(w * twipsPerPixelX);
            c.height = float(h * twipsPerPixelY);
        } else if (w > 0) {
            c.height = float(double(c.width) * h / w);
        }
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("MakeProportional"), int(e.number()), e.description());
    }
}

// --- Texts and shapes ----------------------------------------------------------------------------

int CanvasEditor::AddNewText(bool partOfButton)
{
    const int n = FreeIndex(ItemText);
    if (PageFull(ItemText, n))
        return -1;
    CanvasControl& c = m_page.LoadControl(ItemText, n);
    m_page.LoadBitmaps(ItemText, n);
    c.visible = true;
    if (!partOfButton)
        m_page.PaintObjectsOrder.append({ItemText, n});
    TextObjectInfo& r = m_page.FrontPageTexts[n];
    // Starts from defaults, so nothing of an earlier text in this slot survives. They show when no
    // other text serves as a model.
    r = TextObjectInfo();
    r.specialEffects = {true, 2, 2, false, 6, 16777215, false, 50};
    r.fill.fillType = FillSolid;
    r.fill.solidColor = 0xFFFFFF;
    r.text.font = QStringLiteral("Arial");
    r.text.size = 16;
    r.text.bold = true;
    r.text.italic = false;
    r.text.underline = false;
    r.text.color = 16777215;
    int model = -1;
    if (partOfButton) {
        // While a button is being added, the new button is already loaded but has no text yet. Its
        // model was therefore chosen beforehand and kept in m_newButtonModel.
        const int button
            = AddingButton ? m_newButtonModel : EnsureValidObjectIndex(ItemButton, m_page.LastSelectedButton, -200);
        if (button >= 0)
            model = EnsureValidObjectIndex(ItemText, m_page.FrontPageButtons[button].text, -200);
    } else {
        // The new text is loaded by now and can come back as its own model, as the first text on a
        // page does. Copying the record onto itself changes nothing, so the defaults stand.
        model = EnsureValidObjectIndex(ItemText, m_page.LastSelectedText, -200);
    }
    if (model >= 0) {
        r = TextObjectInfo(m_page.FrontPageTexts[model]);
        if (!partOfButton)
            r.rotate.rotate = false;
    }
    // Text and partOfButton are set after the model's record is copied, because that copy would
    // bring the model's wording and a flag that may belong to a button's text.
    r.text.text = QStringLiteral("(enter text below)");
    r.partOfButton = partOfButton;
    m_compositor.Renderers().LoadTextNew(n);
    // The rendered text has given the box its size; a button lays its text
    // out itself.
    if (!partOfButton) {
        const QPointF at = NewObjectPlace(c.width, c.height, {ItemText, n});
        c.left = float(at.x());
        c.top = float(at.y());
    }
    if (!partOfButton) {
        EnableSaveButton(true, true);
        SetZOrders();
        StartPainting();
    }
    PopulateObjectList();
    SetSelectedItem({ItemText, n}, true);
    m_host.FocusTextBox();
    return n;
}

int CanvasEditor::AddNewShape(bool partOfButton, int buttonWidth, int buttonHeight)
{
    const int n = FreeIndex(ItemShape);
    if (PageFull(ItemShape, n))
        return -1;
    if (partOfButton) {
        ChosenShapeCode = 2001;
    } else if (EnsureValidObjectIndex(ItemShape, m_page.LastSelectedShape, -200) == -1) {
        // The dialog is shown when there is no shape to take after. Cancelling returns 0 before
        // anything is loaded, so the page is unchanged.
        ChosenShapeCode = -1;
        ChosenShapeCode = m_host.ChooseShapeCode();
        if (ChosenShapeCode == -1)
            return 0;
    }
    CanvasControl& c = m_page.LoadControl(ItemShape, n);
    m_page.LoadBitmaps(ItemShape, n);
    if (!partOfButton)
        m_page.PaintObjectsOrder.append({ItemShape, n});
    ShapeInfo& r = m_page.FrontPageShapes[n];
    r = ShapeInfo();
    r.border = {16777215, true, 3};
    r.fill.fillType = FillFade;
    r.fill.solidColor = 10 + 256 * 80 + 65536 * 124;
    r.fill.fadeStyle = 4001;
    r.fill.fadeFrom = 93 + 256 * 126 + 65536 * 178;
    r.fill.fadeTo = 16 + 256 * 59 + 65536 * 105;
    r.specialEffects = {true, 3, 2, false, 2, 16777215, false, 50};
    r.shape = ChosenShapeCode;
    r.partOfButton = partOfButton;
    if (!partOfButton) {
        // The model's record replaces the defaults, including the shape code.
        const int model = EnsureValidObjectIndex(ItemShape, m_page.LastSelectedShape, -200);
        if (model >= 0) {
            r = ShapeInfo(m_page.FrontPageShapes[model]);
            r.partOfButton = false;
            r.rotate.rotate = false;
            // A file may already exist under this index. It goes to the undo store and is removed
            // even if the model has no file, because CopyWorkingFile leaves the target alone in
            // that case.
            const QString own = QStringLiteral("shape%1.jpg").arg(n);
            m_host.SaveInUndoStep(own);
            QFile::remove(WorkingFile(own));
            // The first shape on a page finds itself as the model, so there is no other file to
            // copy.
            if (model != n)
                CopyWorkingFile(QStringLiteral("shape%1.jpg").arg(model), own);
        }
    }
    c.z = ++m_page.HighestZ;
    // A caller that gives a size gets the box at 0, 0, to be laid out later by
    // PositionButtonStuff. With -1 for both sides the shape gets 100 by 100 pixels and a place of
    // its own, which PositionButtonStuff also overrides for a button's part.
    if (buttonWidth > 0 && buttonHeight > 0) {
        c.left = 0;
        c.top = 0;
        c.width = float(buttonWidth * twipsPerPixelX);
        c.height = float(buttonHeight * twipsPerPixelY);
    } else {
        c.width = float(100 * twipsPerPixelX);
        c.height = float(100 * twipsPerPixelY);
        const QPointF at = NewObjectPlace(c.width, c.height, {ItemShape, n});
        c.left = float(at.x());
        c.top = float(at.y());
    }
    // A button's shape is hidden as a control and isn't selected or drawn here; that is left to
    // the caller.
    c.visible = !partOfButton;
    if (!partOfButton) {
        PopulateObjectList();
        SetSelectedItem({ItemShape, n}, false);
        m_compositor.Renderers().DrawShape(n);
        EnableSaveButton(true, true);
        SetZOrders();
        StartPainting();
    } else {
        PopulateObjectList();
    }
    return n;
}

// --- Button layout ---------------------------------------------------------------------------------

void CanvasEditor::PositionButtonStuff(int button, bool evenWhileAdding)
{
    // While a button is being added its parts are incomplete, so ordinary calls do nothing. The
    // adding code passes true where it wants the layout at once.
    if (DontPositionButtonStuff || (AddingButton && !evenWhileAdding))
        return;
    try {
        // An index outside the records, a negative one included, makes at() throw
        // std::out_of_range, which the second handler reports as a subscript error.
        const ButtonInfo& r = m_page.FrontPageButtons.at(size_t(button));
        CanvasControl& b = m_page.Control(ItemButton, button);
        for (const auto& [kind, part] :
            {std::pair {ItemShape, int(r.shape)}, std::pair {ItemPicture, int(r.picture)}}) {
            if (part < 0)
                continue;
            CanvasControl& p = m_page.Control(kind, part);
            p.left = b.left;
            p.top = b.top;
            p.width = b.width;
            p.height = b.height;
        }
        // The text centre is stored as percentages of the button's box. With left 1000, width 2250
        // and 50 percent the centre lies at 2125, and a text 600 wide starts at 1825.
        float fx = r.textCenterX / 100, fy = r.textCenterY / 100;
        if (r.style == StyleLink)
            fx = fy = 0.5f;
        const float ax = b.left + b.width * fx, ay = b.top + b.height * fy;
        CanvasControl& t = m_page.Control(ItemText, r.text);
        t.left = ax - t.width / 2;
        t.top = ay - t.height / 2;
        // A link has no area beyond its text, so the button's box shrinks to the text. The centre
        // stays where it was, so calling this again doesn't make the link drift.
        if (r.style == StyleLink) {
            b.left = t.left;
            b.top = t.top;
            b.width = t.width;
            b.height = t.height;
        }
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("PositionButtonStuff"), int(e.number()), e.description());
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("PositionButtonStuff"), kErrSubscript, QString::fromUtf8(e.what()));
    }
}

// --- Deleting ---------------------------------------------------------------------------------------

bool CanvasEditor::DeleteFromOrderCollection(ObjectRef box)
{
    // Free objects are listed by kind and index, buttons by index alone in a list of their own.
    // False means the object wasn't listed, as for a button's parts, and the object list isn't
    // refilled.
    if (box.kind != ItemButton) {
        const qsizetype at = m_page.PaintObjectsOrder.indexOf(box);
        if (at >= 0) {
            m_page.PaintObjectsOrder.removeAt(at);
            PopulateObjectList();
            return true;
        }
        return false;
    }
    const qsizetype at = m_page.PaintButtonsOrder.indexOf(box.index);
    if (at >= 0) {
        m_page.PaintButtonsOrder.removeAt(at);
        PopulateObjectList();
        return true;
    }
    return false;
}

void CanvasEditor::DeleteObject(FrontPageItemType kind, int index)
{
    // Every step runs, whatever the one before it did.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    const QString n = QString::number(index);
    // The object leaves the paint order first, so the order no longer refers to it by the time its
    // control is unloaded.
    step([&] { DeleteFromOrderCollection({kind, index}); });
    switch (kind) {
    case ItemText:
        step([&] { m_page.UnloadObject(ItemText, index); });
        break;
    case ItemPicture:
    case ItemShape: {
        const QString base = kind == ItemPicture ? QStringLiteral("picture") : QStringLiteral("shape");
        QStringList kept {QStringLiteral(".jpg"), QStringLiteral(".alpha.jpg")};
        if (kind == ItemPicture)
            kept << QStringLiteral(".edge.jpg");
        // Saving has to come before the deletion below, which removes these same files.
        for (const QString& suffix : kept)
            step([&] { m_host.SaveInUndoStep(base + n + suffix); });
        step([&] { DeleteWorkingFiles(base + n + QStringLiteral(".*")); });
        step([&] { DeleteWorkingFiles(base + QStringLiteral("CO") + n + QStringLiteral(".*")); });
        step([&] { m_page.UnloadObject(kind, index); });
        break;
    }
    case ItemButton: {
        if (index < 0 || index >= kObjectSlots)
            break;
        // The record is copied so that the part indices stay readable whatever the steps below do
        // to the original. Parts are deleted first, each through this same method, and the button
        // last. A negative index means the button has no such part.
        const ButtonInfo r = m_page.FrontPageButtons[size_t(index)];
        if (r.text >= 0)
            step([&] { DeleteObject(ItemText, r.text); });
        if (r.shape >= 0)
            step([&] { DeleteObject(ItemShape, r.shape); });
        if (r.picture >= 0)
            step([&] { DeleteObject(ItemPicture, r.picture); });
        step([&] { m_page.UnloadObject(ItemButton, index); });
        break;
    }
    default:
        break;
    }
}

void CanvasEditor::pctDelete_Click()
{
    if (!SelectedItem) {
        cv::ShowMessage(QStringLiteral("Nothing selected to delete."));
        return;
    }
    // Copied because SelectNothing ends the selection, and deleting may affect it sooner.
    const ObjectRef item = *SelectedItem;
    DeleteObject(item.kind, item.index);
    SelectNothing();
    m_host.ShowDetailBar(ItemBackground, false);
    itemTypeSelected = ItemBackground;
    PopulateObjectList();
    SetZOrders();
    StartPainting();
    EnableSaveButton(true, true);
}

// --- Page size and font size ---------------------------------------------------------------------------

void CanvasEditor::SetSize(float width, float height)
{
    // The arguments are the inner size in pixels, while the page keeps the outer size in twips,
    // with a frame on both sides. The host is given the inner size.
    const float w = float((width + 2 * kFormFramePixels) * twipsPerPixelX);
    const float h = float((height + 2 * kFormFramePixels) * twipsPerPixelY);
    // Equal arguments give exactly equal floats here, so a repeated size stops at this point and
    // isn't passed to the host again.
    if (m_page.formWidth == w && m_page.formHeight == h)
        return;
    m_page.formWidth = w;
    m_page.formHeight = h;
    m_host.SetSize(int(width), int(height));
}

int CanvasEditor::ReasonableFontSize(QString& sizeText)
{
    sizeText = sizeText.trimmed();
    bool numeric = false;
    const double v = sizeText.toDouble(&numeric);
    if (!numeric || !std::isfinite(v))
        return 20;
    // The range is checked after rounding, so 2.6 becomes 3 and passes, while 301 gives 20. In the
    // default rounding mode halves go to the even number: 12.5 becomes 12 and 13.5 becomes 14.
    const double rounded = std::nearbyint(v);
    if (rounded > 300 || rounded < 3)
        return 20;
    return int(rounded);
}

// --- Buttons ----------------------------------------------------------------------------------------------

void CanvasEditor::pctButton_Click()
{
    SelectNothing();
    AddingButton = true;
    // Resets the adding state on every way out, early returns and exceptions included. If
    // AddingButton stayed true, PositionButtonStuff would go on ignoring ordinary calls.
    struct Clear {
        CanvasEditor& e;
        ~Clear()
        {
            e.AddingButton = false;
            e.m_newButtonModel = -1;
        }
    } clear {*this};
    try {
        const int t = FreeIndex(ItemButton);
        if (PageFull(ItemButton, t))
            return;
        // The model is chosen before the new control is loaded, so the new button can't be picked
        // as its own model.
        const int model = EnsureValidObjectIndex(ItemButton, m_page.LastSelectedButton, -200);
        m_newButtonModel = model;
        CanvasControl& c = m_page.LoadControl(ItemButton, t);
        m_page.PaintButtonsOrder.append(t);
        // A new button starts from a fresh record: no function, tooltip,
        // rotation or movie number of a button deleted before.
        ButtonInfo& r = m_page.FrontPageButtons[size_t(t)];
        r = ButtonInfo();
        r.picture = -1;
        r.shape = -1;
        c.visible = true;
        c.width = float(150 * twipsPerPixelX);
        c.height = float(70 * twipsPerPixelY);
        const QPointF at = NewObjectPlace(c.width, c.height, {ItemButton, t});
        c.left = float(at.x());
        c.top = float(at.y());
        const int text = AddNewText(true);
        if (text < 0) {
            DeleteObject(ItemButton, t);
            return;
        }
        r.text = qint16(text);
        // The object list was filled while the button had no text yet.
        PopulateObjectList();
        if (model < 0) {
            r.shape = qint16(AddNewShape(true, -1, -1));
            r.picture = -1;
            r.textCenterX = 50;
            r.textCenterY = 50;
            r.style = StyleShape;
            PositionButtonStuff(t, true);
            if (r.shape >= 0)
                m_compositor.Renderers().DrawShape(r.shape);
        } else {
            const ButtonInfo m = m_page.FrontPageButtons[size_t(model)];
            const CanvasControl& mc = m_page.Control(ItemButton, model);
            c.width = mc.width;
            c.height = mc.height;
            // The box has taken the model's size since it was first placed, so it needs centring
            // again.
            const QPointF at = NewObjectPlace(c.width, c.height, {ItemButton, t});
            c.left = float(at.x());
            c.top = float(at.y());
            r.picture = -1;
            // Getting the same index back proves that the model's picture is still loaded.
            if (m.style == StyleImage && m.picture >= 0
                && EnsureValidObjectIndex(ItemPicture, m.picture, -200) == m.picture) {
                // The index has to be found before LoadControl, and both controls need their
                // bitmaps before CopyImage, which raises if layers or composed images are missing.
                // On a full page the button is still made, without a picture.
                const int p = CopiedPartIndex(ItemPicture);
                if (!PageFull(ItemPicture, p)) {
                    r.picture = qint16(p);
                    m_page.LoadControl(ItemPicture, p);
                    m_page.LoadBitmaps(ItemPicture, p);
                    CopyImage(m.picture, p);
                }
            }
            r.shape = -1;
            if (m.style == StyleShape && EnsureValidObjectIndex(ItemShape, m.shape, -200) == m.shape) {
                // A shape index of -1 gets past the test above only when no shape is loaded on the
                // page, as otherwise EnsureValidObjectIndex would answer with a loaded index.
                if (m.shape == -1) {
                    r.shape = qint16(AddNewShape(true, int(std::lround(mc.width / twipsPerPixelX)),
                        int(std::lround(mc.height / twipsPerPixelY))));
                } else {
                    const int s = CopiedPartIndex(ItemShape);
                    if (!PageFull(ItemShape, s)) {
                        r.shape = qint16(s);
                        m_page.LoadControl(ItemShape, s);
                        m_page.LoadBitmaps(ItemShape, s);
                        CopyShape(m.shape, s);
                        m_compositor.Renderers().ComposeObjectBitmap(ItemShape, s);
                    }
                }
            }
            r.style = m.style;
            r.textCenterX = m.textCenterX;
            r.textCenterY = m.textCenterY;
        }
        SetSelectedItem({ItemButton, t}, false);
        // Cleared ahead of the guard, because the next call passes false and would return at once
        // while a button is still being added.
        AddingButton = false;
        PositionButtonStuff(t, false);
        m_compositor.Renderers().LoadTextNew(r.text);
        EnableSaveButton(true, true);
        SetZOrders();
        StartPainting();
        m_page.LastSelectedButton = t;
        m_host.ShowButtonTextCategory();
        m_host.FocusTextBox();
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("pctButtonClick"), int(e.number()), e.description());
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("pctButtonClick"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

void CanvasEditor::CopyImage(int from, int to)
{
    m_page.FrontPagePictures.at(size_t(to)) = PictureInfo(m_page.FrontPagePictures.at(size_t(from)));
    CanvasControl& t = m_page.Control(ItemPicture, to);
    t.visible = m_page.Control(ItemPicture, from).visible;
    // All three files of the target are saved for undo and removed, even those the source lacks.
    // Otherwise a picture without a mask would keep an older mask found under the new index.
    for (const char* suffix : {".jpg", ".alpha.jpg", ".edge.jpg"}) {
        const QString own = QStringLiteral("picture%1%2").arg(to).arg(QLatin1String(suffix));
        m_host.SaveInUndoStep(own);
        QFile::remove(WorkingFile(own));
    }
    for (const char* suffix : {".jpg", ".alpha.jpg", ".edge.jpg"})
        CopyWorkingFile(QStringLiteral("picture%1%2").arg(from).arg(QLatin1String(suffix)),
            QStringLiteral("picture%1%2").arg(to).arg(QLatin1String(suffix)));
    cv::ImageControl* fromLayers = m_page.Layers(ItemPicture, from);
    cv::ImageControl* toLayers = m_page.Layers(ItemPicture, to);
    // All four images are checked before the first bitmap is copied. The record and files have
    // been copied by then; the exception goes to the caller.
    if (!fromLayers || !toLayers || !m_page.Composed(ItemPicture, from) || !m_page.Composed(ItemPicture, to))
        throw cv::RaisedError(
            kErrNoSuchElement, QStringLiteral("CopyImage"), QStringLiteral("Control array element doesn't exist"));
    mdlRaredo::CopyLeadBitmapList(*fromLayers, *toLayers);
    mdlRaredo::CopyLeadBitmapList(*m_page.Composed(ItemPicture, from), *m_page.Composed(ItemPicture, to));
    // The copy's own working file, so that its proportions can be read.
    const QString jpg = WorkingFile(QStringLiteral("picture%1.jpg").arg(to));
    m_page.leadPictureTag[size_t(to)] = jpg;
    mdlImageFile::ReadPictureInfo(jpg, *toLayers);
}

void CanvasEditor::CopyShape(int from, int to)
{
    m_page.FrontPageShapes.at(size_t(to)) = ShapeInfo(m_page.FrontPageShapes.at(size_t(from)));
    CanvasControl& t = m_page.Control(ItemShape, to);
    const CanvasControl& f = m_page.Control(ItemShape, from);
    // The size is copied but not the position, which PositionButtonStuff takes from the new
    // button's box.
    t.width = f.width;
    t.height = f.height;
    t.visible = f.visible;
    const QString own = QStringLiteral("shape%1.jpg").arg(to);
    m_host.SaveInUndoStep(own);
    QFile::remove(WorkingFile(own));
    CopyWorkingFile(QStringLiteral("shape%1.jpg").arg(from), own);
    cv::ImageControl* fromLayers = m_page.Layers(ItemShape, from);
    cv::ImageControl* toLayers = m_page.Layers(ItemShape, to);
    if (!fromLayers || !toLayers || !m_page.Composed(ItemShape, from) || !m_page.Composed(ItemShape, to))
        throw cv::RaisedError(
            kErrNoSuchElement, QStringLiteral("CopyShape"), QStringLiteral("Control array element doesn't exist"));
    mdlRaredo::CopyLeadBitmapList(*fromLayers, *toLayers);
    mdlRaredo::CopyLeadBitmapList(*m_page.Composed(ItemShape, from), *m_page.Composed(ItemShape, to));
}

} // namespace cv::menu
