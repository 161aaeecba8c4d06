// Texts: white letters painted at three times the point size, shrunk, and
// made the alpha of the text colour; shadow and glow from the same letters.
#include "ObjectRenderers.h"

#include "AlphaPremultiply.h"
#include "ErrorReport.h"
#include "RenderHost.h"
#include "RenderSteps.h"

#include <QFontMetricsF>

#include <cmath>
#include <functional>

namespace cv::menu {

using namespace render;

namespace {

// Text is measured and painted at 96 dots per inch.
constexpr int kDotsPerMeter96 = 3780;

// Measuring and painting share this font, so the extent fits the painted letters. A 12 point text
// is set at 36 points.
QFont TextFontOf(const TextInfo& X)
{
    QFont font(X.font);
    font.setPointSizeF(3.0 * X.size);
    font.setUnderline(X.underline);
    font.setBold(X.bold);
    font.setItalic(X.italic);
    return font;
}

// The pair is replaced before the single return, so "a\r\nb" gives two lines and not three. An
// empty text gives one empty line and so still has the height of a line.
QStringList LinesOf(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

// Answers pixels at three times the final size: the widest line by the line height times the
// number of lines.
QSizeF ObjectRenderers::MeasureText(const TextInfo& text)
{
    // The font is measured against an image with a fixed resolution, so the result does not follow
    // the screen's. At 96 dots per inch, 36 points are 48 pixels.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(kDotsPerMeter96);
    device.setDotsPerMeterY(kDotsPerMeter96);
    const QFontMetricsF metrics(TextFontOf(text), &device);
    const QStringList lines = LinesOf(text.text);
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSizeF(width, metrics.height() * lines.size());
}

// Renders the text from its record in a fixed order of steps, each working on what the earlier
// ones left in the layers and in the shared locals. A failed step does not stop the render, so the
// later ones must cope with the initial values of extent, colour and letters.
TextRender ObjectRenderers::LoadTextNew(int index)
{
    TextRender out;
    bool reported = false;
    // Each step that fails is reported and the next one runs; the first
    // report of a render is shown, the rest are only logged.
    auto step = [&](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const cv::RaisedError& e) {
            cv::ReportError(QStringLiteral("LoadTextNew"), static_cast<int>(e.number()), e.description(), QString(),
                reported);
            reported = true;
        } catch (const std::exception& e) {
            cv::ReportError(QStringLiteral("LoadTextNew"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()),
                QString(), reported);
            reported = true;
        }
    };
    // Record and layers are looked up anew inside each step, so a bad index is raised where step
    // catches and reports it.
    auto record = [&]() -> TextObjectInfo& {
        MenuPage::CheckIndex(index);
        return m_page.FrontPageTexts[index];
    };
    auto lead = [&]() -> ImageControl& { return LayersOf(m_page, ItemText, index); };

    QSizeF extent;
    cv::RgbLong colour = 0xFFFFFF;
    cv::ImageBitmap letters; // the white letters on black, after shrinking
    step([&] { extent = MeasureText(record().text); });
    out.extent = extent;
    const double W = extent.width(), H = extent.height();
    step([&] { colour = record().text.color; });
    step([&] {
        CanvasControl& box = m_page.Control(ItemText, index);
        // The extent is at triple size: a W of 300 makes the box 100 pixels wide, stored in twips.
        box.width = static_cast<float>(W * twipsPerPixelX / 3);
        box.height = static_cast<float>(H * twipsPerPixelY / 3);
    });
    step([&] {
        ImageControl& L = lead();
        // Removes the effect layers of the previous render together with its letters.
        while (L.LayerCount() != 0)
            Check(L.DeleteLayers(0, L.LayerCount()));
        // The letters start at 30, which leaves 40 of the 70 spare pixels on the far side for blur
        // to spread into.
        Check(L.CreateImage(mdlImageFile::RoundEven(W + 70), mdlImageFile::RoundEven(H + 70), 32));
        Check(L.FillImage(0));
    });
    step([&] {
        ImageControl& L = lead();
        const TextObjectInfo& T = record();
        L.TextBoxLeft = 30;
        L.TextBoxTop = 30;
        L.TextBoxWidth = W + 30;
        L.TextBoxHeight = H + 30;
        L.TextFont = TextFontOf(T.text);
        // This brightness later serves as alpha, so a transparent text is painted in a darker
        // grey. Shadow and glow are made from the same letters and fade with it.
        L.TextColor = T.specialEffects.transparency ? mdlImageFile::GreyShade(T.specialEffects.transparencyAmount, 255)
                                                    : 0xFFFFFF;
        // The box is 30 wider than the text, and the shifts make up for that. With W = 300 the
        // widest line runs from 30 to 330 in all three alignments: the box spans 30 to 360, 15 to
        // 345 or 0 to 330.
        switch (T.text.align) {
        case AlignLeft: L.TextAlignment = 0; break;
        case AlignCentre:
            L.TextAlignment = 3;
            L.TextBoxLeft -= 15;
            break;
        case AlignRight:
            L.TextAlignment = 6;
            L.TextBoxLeft -= 30;
            break;
        default: break;
        }
        Check(L.PaintText(T.text.text, 0));
    });
    // With W = 300 the 370 pixel bitmap becomes 120 wide, about 100 for the text and 10 of margin
    // on each side.
    step([&] { Check(lead().ResizeImage((W + 60) / 3, (H + 60) / 3, 2)); });
    step([&] {
        ImageControl& L = lead();
        TextObjectInfo& T = record();
        // Recorded before the turn below enlarges the bitmap.
        T.rotate.widthBeforeRotation = static_cast<qint16>(L.ImageWidth());
        T.rotate.heightBeforeRotation = static_cast<qint16>(L.ImageHeight());
    });
    step([&] {
        const qint32 angle = mdlImageFile::GetRotateAngle(record().rotate);
        if (angle == 0)
            return;
        ImageControl& L = lead();
        out.turned = mdlImageFile::RotateLeadBitmap(L, angle);
        CanvasControl& box = m_page.Control(ItemText, index);
        // A turned text's box takes the whole bitmap, margins included, whereas the box of an
        // unturned one covers only the measured text.
        box.width = static_cast<float>(L.ImageWidth() * twipsPerPixelX);
        box.height = static_cast<float>(L.ImageHeight() * twipsPerPixelY);
    });
    step([&] {
        ImageControl& L = lead();
        const SpecialEffectInfo& E = record().specialEffects;
        // Taken after the turn, so that the alpha and both effects are turned as well.
        letters = L.ImageHandle();
        if (E.shadow) {
            ImageControl work;
            work.SetImageHandle(letters);
            Check(work.BlurImage(mdlImageFile::EffectBlur(mdlImageFile::TextShadowRadius(E.shadowBlur))));
            const cv::ImageBitmap hold = work.ImageHandle();
            Check(work.FillImage(0));
            Check(work.SetAlphaChannel(hold));
            Check(cv::FixAlphaChannelForAPI(work));
            // The glow step also inserts at 1, so this layer moves to 2 and stays last.
            Check(L.InsertLayer(1, work.ImageHandle()));
        } else if (E.glow) {
            // A stand-in last layer, never drawn while the shadow is off.
            Check(L.InsertLayer(1, letters));
        }
    });
    // Must follow the step that fills letters, from which the glow is blurred.
    step([&] {
        const SpecialEffectInfo& E = record().specialEffects;
        if (!E.glow)
            return;
        ImageControl work;
        work.SetImageHandle(letters);
        Check(work.BlurImage(mdlImageFile::EffectBlur(mdlImageFile::TextGlowRadius(E.glowIntensity))));
        const cv::ImageBitmap hold = work.ImageHandle();
        Check(work.FillImage(E.glowColor));
        Check(work.SetAlphaChannel(hold));
        Check(cv::FixAlphaChannelForAPI(work));
        Check(lead().InsertLayer(1, work.ImageHandle()));
    });
    // Colouring waits until the effects have been made from the white letters. Layer 0 becomes a
    // plain area of the text colour, and the letters as its alpha give it their form.
    step([&] {
        ImageControl& L = lead();
        Check(L.SetLayerIndex(0));
        Check(L.FillImage(colour));
        Check(L.SetAlphaChannel(letters));
        Check(cv::FixAlphaChannelForAPI(L));
    });
    // The box may have changed size, so a frame around this text has to be drawn again.
    step([&] {
        if (m_host.SelectedItem() == ObjectRef {ItemText, index})
            m_host.SetHighlight(true);
    });
    step([&] { ComposeObjectBitmap(ItemText, index); });
    step([&] {
        const std::optional<ObjectRef> selected = m_host.SelectedItem();
        // The index passed on is that of the selected object, not of the text just rendered.
        if (m_host.itemTypeSelected() == ItemButton && !m_host.AddingButton() && selected)
            m_host.PositionButtonStuff(selected->index, false);
    });
    return out;
}

} // namespace cv::menu
