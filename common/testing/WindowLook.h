#pragma once

// What a user sees wrong in a window at its shipped size, found from the
// widgets themselves: a caption that does not fit its room (cut, elided, or
// clipped by the panel it sits in), two captions drawn over each other, and
// a letter tile (a plain tile with a letter or a short word on it) where a
// picture belongs.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <vector>

namespace cv::testing {

// --- Letter tiles ------------------------------------------------------------------

namespace look_detail {

struct Mask {
    int w = 0, h = 0;
    std::vector<unsigned char> on;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[size_t(y * w + x)]; }
};

// A character drawn large in bold sans, cut to its ink.
inline Mask Glyph(QChar c, bool bold)
{
    QImage img(96, 96, QImage::Format_Grayscale8);
    img.fill(0);
    {
        QPainter p(&img);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(64);
        f.setBold(bold);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(img.rect(), Qt::AlignCenter, QString(c));
    }
    int l = 96, t = 96, r = -1, b = -1;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (img.constScanLine(y)[x] > 127) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    Mask m;
    if (r < 0)
        return m;
    m.w = r - l + 1;
    m.h = b - t + 1;
    m.on.resize(size_t(m.w * m.h));
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.on[size_t(y * m.w + x)] = img.constScanLine(t + y)[l + x] > 127;
    return m;
}

inline int Distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace look_detail

// One connected part of a picture's ink, as the letter test sees it.
struct InkPart {
    QRect box;
    int pixels = 0;
    int holes = 0;
    double solidity = 0; // its pixels over its convex hull's area
    double letterLikeness = 0; // best match of the whole part with a letter, 0 to 1
    int letterPixels = 0; // its pixels that read as letters, the run of a word split up
};

namespace look_detail {

// The background regions a mask encloses (4-connected, not reaching its edge).
inline int Holes(const Mask& m)
{
    const int w = m.w + 2, h = m.h + 2;
    std::vector<unsigned char> seen(size_t(w * h), 0);
    auto fg = [&](int x, int y) { return m.at(x - 1, y - 1); };
    int regions = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (fg(x, y) || seen[size_t(y * w + x)])
                continue;
            ++regions;
            std::vector<QPoint> stack {QPoint(x, y)};
            seen[size_t(y * w + x)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                const QPoint next[] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
                for (const QPoint& n : next)
                    if (n.x() >= 0 && n.y() >= 0 && n.x() < w && n.y() < h && !fg(n.x(), n.y())
                        && !seen[size_t(n.y() * w + n.x())]) {
                        seen[size_t(n.y() * w + n.x())] = 1;
                        stack.push_back(n);
                    }
            }
        }
    return regions - 1; // the first region is the outside
}

inline double Solidity(const Mask& m, int pixels)
{
    // The hull of the pixels' corners, from each row's ends.
    std::vector<QPointF> pts;
    for (int y = 0; y < m.h; ++y) {
        int l = -1, r = -1;
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y)) {
                if (l < 0)
                    l = x;
                r = x;
            }
        if (l < 0)
            continue;
        pts.insert(pts.end(), {QPointF(l, y), QPointF(l, y + 1), QPointF(r + 1, y), QPointF(r + 1, y + 1)});
    }
    std::sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    double area = 0;
    for (size_t i = 0; i + 1 < k; ++i)
        area += hull[i].x() * hull[i + 1].y() - hull[i + 1].x() * hull[i].y();
    area = std::abs(area) / 2;
    return area > 0 ? pixels / area : 1;
}

struct LetterShape {
    Mask mask;
    int holes = 0;
};

inline const std::vector<LetterShape>& Letters()
{
    // Letters, digits and the two signs that tiles carried. Left out: the
    // plain bars (I, l, 1, i, j), which any stroke of a drawing resembles, and
    // "?", the help icon's own picture.
    static const std::vector<LetterShape> all = [] {
        std::vector<LetterShape> g;
        const QString chars = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZabcdefghkmnopqrstuvwxyz023456789@*");
        for (const QChar c : chars)
            for (const bool bold : {true, false}) {
                LetterShape s;
                s.mask = Glyph(c, bold);
                s.holes = Holes(s.mask);
                g.push_back(std::move(s));
            }
        return g;
    }();
    return all;
}

// How well a part matches a letter of its height and about its width, with
// as many holes: intersection over union, 0 when none is alike.
inline double BestLetterMatch(const Mask& part, int holes)
{
    double best = 0;
    for (const LetterShape& s : Letters()) {
        const Mask& g = s.mask;
        if (g.w == 0 || s.holes != holes)
            continue;
        const double scale = double(part.h) / g.h;
        const int gw = std::max(1, int(g.w * scale + 0.5));
        if (std::abs(gw - part.w) > std::max(2, part.w * 3 / 10))
            continue;
        int both = 0, either = 0;
        for (int y = 0; y < part.h; ++y)
            for (int x = 0; x < part.w; ++x) {
                const int gx = int((x + 0.5) * g.w / double(part.w)), gy = int((y + 0.5) * g.h / double(part.h));
                const bool a = part.at(x, y), b = g.at(gx, gy);
                both += a && b;
                either += a || b;
            }
        if (either > 0)
            best = std::max(best, double(both) / either);
    }
    return best;
}

inline constexpr double kLetterMatch = 0.7;

inline int Pixels(const Mask& m)
{
    return int(std::count(m.on.begin(), m.on.end(), 1));
}

inline double LetterLikeness(const Mask& m, int pixels)
{
    // A solid blob without holes (a triangle, a square, a dot) is a sign,
    // never a letter.
    const int holes = Holes(m);
    return holes == 0 && Solidity(m, pixels) > 0.88 ? 0 : BestLetterMatch(m, holes);
}

// The letters of a word drawn touching each other: the part cut at its
// thinnest columns into pieces, and the pixels of the pieces that read as
// letters.
inline int WordLetterPixels(const Mask& m)
{
    if (m.w * 10 < m.h * 11)
        return 0;
    std::vector<int> column(size_t(m.w), 0);
    for (int x = 0; x < m.w; ++x)
        for (int y = 0; y < m.h; ++y)
            column[size_t(x)] += m.at(x, y);
    int letters = 0, from = 0;
    auto piece = [&](int l, int r) {
        if (r - l < 2)
            return;
        int t = m.h, b = -1;
        for (int y = 0; y < m.h; ++y)
            for (int x = l; x < r; ++x)
                if (m.at(x, y))
                    t = std::min(t, y), b = std::max(b, y);
        if (b - t + 1 < 5)
            return;
        Mask p;
        p.w = r - l;
        p.h = b - t + 1;
        p.on.assign(size_t(p.w * p.h), 0);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                p.on[size_t(y * p.w + x)] = m.at(l + x, t + y);
        const int n = Pixels(p);
        if (LetterLikeness(p, n) >= kLetterMatch)
            letters += n;
    };
    for (int x = 1; x + 1 < m.w; ++x)
        if (column[size_t(x)] <= 2 && column[size_t(x)] <= column[size_t(x - 1)] && column[size_t(x)] < column[size_t(x + 1)]) {
            piece(from, x);
            from = x + 1;
        }
    piece(from, m.w);
    return letters;
}

} // namespace look_detail

// The ink of a picture: what differs plainly from its commonest opaque
// colour (its face), in connected parts of at least 5 pixels' height. Empty
// when the picture has no face (mostly see-through, or no colour covering
// 40% of what is opaque).
inline std::vector<InkPart> InkParts(const QImage& picture, int inkDistance, int* inkedPixels = nullptr)
{
    using namespace look_detail;
    std::vector<InkPart> parts;
    if (inkedPixels)
        *inkedPixels = 0;
    if (picture.isNull())
        return parts;
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    std::vector<int> counts(4096, 0);
    int opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) < 200)
                continue;
            ++opaque;
            ++counts[size_t((qRed(c) >> 4) << 8 | (qGreen(c) >> 4) << 4 | (qBlue(c) >> 4))];
        }
    if (opaque < w * h / 2)
        return parts;
    const auto top = std::max_element(counts.begin(), counts.end());
    const int key = int(top - counts.begin());
    const QRgb face = qRgb(((key >> 8) & 15) * 16 + 8, ((key >> 4) & 15) * 16 + 8, (key & 15) * 16 + 8);
    // A gradient face spreads over neighbouring steps: what is close counts.
    int onFace = 0, inked = 0;
    Mask ink;
    ink.w = w;
    ink.h = h;
    ink.on.assign(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qAlpha(c) < 200)
                continue;
            const int d = Distance(c, face);
            if (d < 90)
                ++onFace;
            else if (d > inkDistance) {
                ink.on[size_t(y * w + x)] = 1;
                ++inked;
            }
        }
    if (onFace < opaque * 4 / 10)
        return parts;
    if (inkedPixels)
        *inkedPixels = inked;
    std::vector<unsigned char> taken(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink.at(x, y) || taken[size_t(y * w + x)])
                continue;
            std::vector<QPoint> stack {QPoint(x, y)}, part;
            taken[size_t(y * w + x)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                part.push_back(p);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (ink.at(nx, ny) && !taken[size_t(ny * w + nx)]) {
                            taken[size_t(ny * w + nx)] = 1;
                            stack.push_back(QPoint(nx, ny));
                        }
                    }
            }
            int l = w, t = h, r = -1, b = -1;
            for (const QPoint& p : part)
                l = std::min(l, p.x()), t = std::min(t, p.y()), r = std::max(r, p.x()), b = std::max(b, p.y());
            Mask m;
            m.w = r - l + 1;
            m.h = b - t + 1;
            if (m.h < 5)
                continue;
            m.on.assign(size_t(m.w * m.h), 0);
            for (const QPoint& p : part)
                m.on[size_t((p.y() - t) * m.w + p.x() - l)] = 1;
            InkPart out;
            out.box = QRect(l, t, m.w, m.h);
            out.pixels = int(part.size());
            out.holes = Holes(m);
            out.solidity = Solidity(m, out.pixels);
            out.letterLikeness = LetterLikeness(m, out.pixels);
            out.letterPixels = out.letterLikeness >= kLetterMatch ? out.pixels : WordLetterPixels(m);
            parts.push_back(out);
        }
    return parts;
}

// A letter tile: a square-ish picture with a plain face on which most of
// the ink reads as letters or digits of a size meant to be read (a picture
// with a small caption under it is not one). Ink is looked for twice: only
// what stands out strongly (a small tile's letters blur into their edges),
// and what stands out at all (a light letter on a light face).
inline bool IsLetterTile(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 10 || picture.height() < 10)
        return false;
    const double aspect = double(picture.width()) / picture.height();
    if (aspect < 0.75 || aspect > 1.34)
        return false;
    for (const int inkDistance : {220, 120}) {
        const std::vector<InkPart> parts = InkParts(picture, inkDistance);
        int inked = 0, lettered = 0, tallest = 0;
        for (const InkPart& p : parts) {
            // A frame or band across the picture, or its outline at an edge,
            // is the tile's own drawing.
            const QRect inner = picture.rect().adjusted(1, 1, -1, -1);
            if (p.box.width() * 100 >= picture.width() * 85 || p.box.height() * 100 >= picture.height() * 85
                || !inner.contains(p.box))
                continue;
            inked += p.pixels;
            if (p.letterPixels > 0) {
                lettered += p.letterPixels;
                tallest = std::max(tallest, p.box.height());
            }
        }
        if (inked >= 8 && lettered * 10 >= inked * 6 && tallest * 100 >= picture.height() * 18)
            return true;
    }
    return false;
}

// --- What the window shows -----------------------------------------------------------

namespace look_detail {

inline bool Shown(const QWidget* w, const QWidget& window)
{
    return w->isVisibleTo(&window) && w->width() > 0 && w->height() > 0;
}

inline QRect InWindow(const QWidget* w, const QRect& r, const QWidget& window)
{
    return QRect(w->mapTo(&window, r.topLeft()), r.size());
}

inline QString Name(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

inline QString Plain(QString text)
{
    // "&&" is an ampersand, a lone "&" marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// A lone question mark where the help icon belongs.
inline bool HelpMark(const QString& text)
{
    return Plain(text).trimmed() == QLatin1String("?");
}

// Where a label's text lies and whether all of it fits.
inline QRect LabelText(const QLabel* label, bool& fits)
{
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    QSize need;
    const QString text = label->text();
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        need = QSize(int(doc.idealWidth() + 0.99), int(doc.size().height() + 0.99));
    } else {
        const QFontMetrics fm(label->font());
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        need = fm.boundingRect(label->wordWrap() ? QRect(0, 0, room.width(), 100000) : QRect(0, 0, 100000, 100000), flags, text)
                   .size();
        // The font's own height is the least a line needs.
        need.setHeight(std::max(need.height(), fm.height() * std::max(1, int(text.count(QLatin1Char('\n')) + 1))));
    }
    fits = need.width() <= room.width() + 1 && need.height() <= room.height() + 1;
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), need.boundedTo(room.size()), room);
}

inline QRect ButtonText(const QAbstractButton* button, bool& fits)
{
    const QFontMetrics fm(button->font());
    const QString text = Plain(button->text());
    // A caption may hold line breaks: its widest line and all its lines.
    const QSize lines = fm.boundingRect(QRect(0, 0, 100000, 100000), 0, text).size();
    const int textWidth = lines.width();
    QRect room = button->rect();
    int need = textWidth;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
        room = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, button);
        need += 2;
    } else {
        // The frame's padding of a push or tool button.
        need += 6;
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
    }
    const int textHeight = std::max(fm.height(), lines.height());
    fits = need <= room.width() && textHeight <= room.height() + 1;
    const QSize size(std::min(textWidth, room.width()), std::min(textHeight, room.height()));
    return QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter, size, room);
}

// The part of r that every ancestor up to the window leaves in sight.
inline QRect Unclipped(const QWidget* w, QRect r, const QWidget& window)
{
    QRect inWindow = InWindow(w, r, window);
    for (const QWidget* a = w->parentWidget(); a && a != &window; a = a->parentWidget())
        inWindow &= InWindow(a, a->rect(), window);
    return inWindow & window.rect();
}

} // namespace look_detail

// What a window check leaves to other tests: widgets that draw their
// captions themselves, and cells of an item view the window paints itself.
struct LookSkips {
    std::function<bool(const QWidget*)> widget;
    std::function<bool(const QAbstractItemView*, const QModelIndex&)> cell;
};

// The captions of the window that are cut (their text needs more room than
// they have, an item view's cell shows it elided, or the panel they sit in
// clips them) or drawn over another caption, one line each; empty when all
// read whole.
inline QStringList CaptionFaults(QWidget& window, const LookSkips& skips = {})
{
    using namespace look_detail;
    QStringList faults;
    struct Text {
        const QWidget* widget;
        QString text;
        QRect rect;
    };
    std::vector<Text> texts;
    auto add = [&](const QWidget* w, const QString& text, const QRect& local, bool fits) {
        const QRect in = InWindow(w, local, window);
        if (!fits)
            faults << QStringLiteral("cut: \"%1\" (%2)").arg(text, Name(w));
        else if (Unclipped(w, local, window) != in)
            faults << QStringLiteral("clipped by its panel: \"%1\" (%2)").arg(text, Name(w));
        texts.push_back({w, text, in});
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!Shown(w, window) || (skips.widget && skips.widget(w)))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            if (HelpMark(label->text())) {
                faults << QStringLiteral("help as a plain \"?\" (%1)").arg(Name(label));
                continue;
            }
            bool fits = true;
            const QRect r = LabelText(label, fits);
            add(label, label->text(), r, fits);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().trimmed().isEmpty())
                continue;
            if (HelpMark(button->text()) && button->icon().isNull()) {
                faults << QStringLiteral("help as a plain \"?\" (%1)").arg(Name(button));
                continue;
            }
            if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            bool fits = true;
            const QRect r = ButtonText(button, fits);
            add(button, Plain(button->text()), r, fits);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (box->title().isEmpty())
                continue;
            const QFontMetrics fm(box->font());
            const QRect r(8, 0, fm.horizontalAdvance(Plain(box->title())), fm.height());
            add(box, box->title(), r, r.right() < box->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect r = tabs->tabRect(i);
                const int need = tabs->fontMetrics().horizontalAdvance(Plain(tabs->tabText(i))) + 8;
                add(tabs, tabs->tabText(i), r, need <= r.width());
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            const QRect seen = view->viewport()->rect();
            std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
                for (int r = 0; r < model->rowCount(parent); ++r) {
                    for (int c = 0; c < model->columnCount(parent); ++c) {
                        const QModelIndex i = model->index(r, c, parent);
                        const QRect cell = view->visualRect(i);
                        if (!cell.isValid() || !seen.intersects(cell) || (skips.cell && skips.cell(view, i)))
                            continue;
                        const QString text = i.data(Qt::DisplayRole).toString();
                        if (text.trimmed().isEmpty())
                            continue;
                        const QFont font = i.data(Qt::FontRole).canConvert<QFont>() ? i.data(Qt::FontRole).value<QFont>()
                                                                                       : view->font();
                        const QFontMetrics fm(font);
                        int left = cell.left() + 3;
                        if (!i.data(Qt::DecorationRole).isNull())
                            left += view->iconSize().width() > 0 ? view->iconSize().width() + 4 : 20;
                        const int need = text.contains(QLatin1Char('\n')) ? 0 : fm.horizontalAdvance(text);
                        // A row half scrolled out of sight is the list's own;
                        // a text wider than its cell or the list is cut.
                        if (left + need > std::min(cell.right() - 2, seen.right()))
                            faults << QStringLiteral("cut: \"%1\" (row %2 of %3)").arg(text).arg(r + 1).arg(Name(view));
                    }
                    if (model->hasChildren(model->index(r, 0, parent)))
                        rows(model->index(r, 0, parent));
                }
            };
            rows(QModelIndex());
        }
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const Text& x = texts[a];
            const Text& y = texts[b];
            if (x.widget->isAncestorOf(y.widget) || y.widget->isAncestorOf(x.widget) || x.widget == y.widget)
                continue;
            const QRect both = x.rect & y.rect;
            if (both.width() > 1 && both.height() > 1)
                faults << QStringLiteral("overlap: \"%1\" (%2) and \"%3\" (%4)").arg(x.text, Name(x.widget), y.text, Name(y.widget));
        }
    return faults;
}

// Every picture the window shows as an icon: label pictures, button and
// tool-button icons, and the icons of item views' visible cells, each with
// where it is shown.
struct ShownPicture {
    QString where;
    QImage image;
};

inline std::vector<ShownPicture> ShownPictures(QWidget& window)
{
    using namespace look_detail;
    std::vector<ShownPicture> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!Shown(w, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->pixmap().isNull())
                out.push_back({Name(label), label->pixmap().toImage()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->icon().isNull())
                out.push_back({Name(button), button->icon().pixmap(button->iconSize()).toImage()});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            const QSize size = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QModelIndex i = model->index(r, c);
                    const QVariant d = i.data(Qt::DecorationRole);
                    if (!view->viewport()->rect().intersects(view->visualRect(i)) || d.isNull())
                        continue;
                    QImage img;
                    if (d.canConvert<QIcon>() && !d.value<QIcon>().isNull())
                        img = d.value<QIcon>().pixmap(size).toImage();
                    else if (d.canConvert<QPixmap>())
                        img = d.value<QPixmap>().toImage();
                    else if (d.canConvert<QImage>())
                        img = d.value<QImage>();
                    if (!img.isNull())
                        out.push_back({QStringLiteral("%1 row %2").arg(Name(view)).arg(r + 1), img});
                }
        }
    }
    return out;
}

// The shown pictures that are letter tiles, by where they are shown.
inline QStringList LetterTiles(QWidget& window)
{
    QStringList found;
    for (const ShownPicture& p : ShownPictures(window))
        if (IsLetterTile(p.image))
            found << p.where;
    return found;
}

} // namespace cv::testing
