// The gallery's own viewer: index.html with its style and script inline, the
// pictures' texts in the page itself, so it plays from a folder on disk as
// well as from a web site, with nothing fetched from elsewhere.
#include "WebGallery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace WebGallery {

namespace {

// "0x919393" as a CSS colour; anything else falls back to the given one.
QString CssColour(const QString& value, const char* fallback)
{
    bool ok = false;
    const uint rgb = value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? value.mid(2).toUInt(&ok, 16) : 0;
    // Eight characters are the prefix and six digits, so a short form such as "0xFFF" gets the
    // fallback. Without the prefix ok stays false.
    if (!ok || value.size() != 8)
        return QString::fromLatin1(fallback);
    // Padding to six digits keeps leading zeros: "0x0000FF" gives "#0000ff", not "#ff".
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// Weighs the channels by perceived brightness. The weights add up to 1000, so the sum runs from 0
// to 255000 and the limit stands for 160 of 255: white gives 255000 and is light, #919393 gives
// 146402 and is not. Expects the "#rrggbb" form that CssColour() returns.
bool IsLight(const QString& css)
{
    const uint rgb = css.mid(1).toUInt(nullptr, 16);
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return r * 299 + g * 587 + b * 114 > 160000;
}

// JSON that may stand inside a script element: no "</script", no "<!--",
// no line separators that older engines end a statement at.
QString ScriptJson(const QJsonObject& object)
{
    QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    // In compact JSON these characters can occur only inside strings, where JSON.parse turns the
    // escapes back into the same characters. The inserted text holds none of the characters
    // replaced, so the order of the calls does not matter.
    json.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    json.replace(QLatin1Char('>'), QStringLiteral("\\u003e"));
    json.replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
    json.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    json.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return json;
}

// Template of the page's style; GalleryPage() swaps each @NAME@ mark for a value. A thumbnail cell
// is the picture plus 8 because of the img rule, with 3 of margin and 1 of border on each side: 3
// + 1 + 45 + 1 + 3 = 53. ThumbnailCell() and the 4 in ThumbnailTopLeft() rest on the same figures.
// @SIDE2@ is the square with its two borders, 382.
const char* const kStyle = R"CSS(
html, body { margin: 0; padding: 0; background: @BG@; }
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; font-size: 14px; color: @TEXT@; }
#thumbs { position: absolute; left: @PAD@px; top: @PAD@px; width: @NAVW@px; max-height: @NAVH@px;
  overflow-x: hidden; overflow-y: auto; display: grid; grid-template-columns: repeat(@COLS@, @CELL@px);
  grid-auto-rows: @CELL@px; }
.thumb { width: @CELL@px; height: @CELL@px; margin: 0; padding: 0; border: 0; background: none; cursor: pointer; }
.thumb img { display: block; margin: 3px; width: @T@px; height: @T@px; border: 1px solid @FRAME@; }
.thumb:hover img, .thumb:focus img { opacity: 0.75; }
.thumb.current img { border-color: #1d4e89; }
#stage { position: absolute; left: @STAGEX@px; top: @PAD@px; width: @SIDE2@px; }
#frame { width: @SIDE@px; height: @SIDE@px; border: 1px solid @FRAME@; display: flex; align-items: center;
  justify-content: center; overflow: hidden; }
#picture { display: block; }
#words { margin-top: 8px; padding: 6px 8px; background: @PANEL@; min-height: 3.5em; }
#title { font-weight: bold; font-size: 16px; }
#caption { white-space: pre-line; margin-top: 2px; }
#date { font-style: italic; margin-top: 2px; }
#controls { margin-top: 8px; display: flex; align-items: center; gap: 6px; }
#controls button { font: inherit; padding: 3px 10px; cursor: pointer; }
#counter { margin-left: auto; color: @COUNTER@; }
#empty { position: absolute; left: @PAD@px; top: @PAD@px; color: #223; }
)CSS";

// Runs once when the parser reaches it. The thumbnail buttons are built before the first show(),
// because show() marks and scrolls to thumbs[current]. show() wraps both ways: with 5 pictures, -1
// gives (-1 + 5) % 5 = 4 and 5 gives 0; the length is added because % keeps the sign in
// JavaScript. play() clears a running timer before it starts another, and manual moves call
// play(false) first. Texts are set through textContent and properties, so they are not read as
// markup, and encodeURIComponent keeps file names with # or spaces usable.
const char* const kScript = R"JS(
(function () {
  "use strict";
  var data = JSON.parse(document.getElementById("gallery-data").textContent);
  var pictures = data.pictures;
  var current = 0;
  var timer = null;
  var thumbs = [];
  function byId(id) { return document.getElementById(id); }
  function fileIn(folder, name) { return folder + "/" + encodeURIComponent(name); }
  if (!pictures.length) {
    byId("thumbs").hidden = true;
    byId("stage").hidden = true;
    byId("empty").hidden = false;
    return;
  }
  function show(index) {
    current = (index % pictures.length + pictures.length) % pictures.length;
    var p = pictures[current];
    var img = byId("picture");
    img.width = p.width;
    img.height = p.height;
    img.alt = p.title;
    img.src = fileIn("images", p.file);
    byId("title").textContent = p.title;
    byId("caption").textContent = p.caption;
    byId("date").textContent = p.date;
    byId("counter").textContent = (current + 1) + " of " + pictures.length;
    thumbs.forEach(function (t, k) {
      t.className = k === current ? "thumb current" : "thumb";
      if (k === current) t.setAttribute("aria-current", "true"); else t.removeAttribute("aria-current");
    });
    var box = byId("thumbs");
    var t = thumbs[current];
    if (t.offsetTop < box.scrollTop) box.scrollTop = t.offsetTop;
    else if (t.offsetTop + t.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = t.offsetTop + t.offsetHeight - box.clientHeight;
  }
  function play(on) {
    if (timer !== null) { clearInterval(timer); timer = null; }
    if (on) timer = setInterval(function () { show(current + 1); }, data.interval);
    var button = byId("play");
    button.textContent = on ? "Stop Slideshow" : "Slideshow";
    button.setAttribute("aria-pressed", on ? "true" : "false");
  }
  pictures.forEach(function (p, k) {
    var button = document.createElement("button");
    button.type = "button";
    button.className = "thumb";
    button.title = p.date ? p.title + " (" + p.date + ")" : p.title;
    var img = document.createElement("img");
    img.src = fileIn("thumbs", p.file);
    img.alt = p.title;
    img.width = data.thumbnail;
    img.height = data.thumbnail;
    button.appendChild(img);
    button.addEventListener("click", function () { play(false); show(k); });
    byId("thumbs").appendChild(button);
    thumbs.push(button);
  });
  byId("previous").addEventListener("click", function () { play(false); show(current - 1); });
  byId("next").addEventListener("click", function () { play(false); show(current + 1); });
  byId("play").addEventListener("click", function () { play(timer === null); });
  document.addEventListener("keydown", function (e) {
    if (e.key === "ArrowLeft") { play(false); show(current - 1); }
    else if (e.key === "ArrowRight") { play(false); show(current + 1); }
    else if (e.key === "Escape") play(false);
    else return;
    e.preventDefault();
  });
  // "#3" opens the gallery at its third picture.
  var start = parseInt(location.hash.slice(1), 10);
  show(start >= 1 && start <= pictures.length ? start - 1 : 0);
})();
)JS";

} // namespace

QPoint GalleryLayout::ThumbnailTopLeft(int index) const
{
    // Pictures run left to right, then down, as in the style's grid. With 4 columns of 45-pixel
    // thumbnails, index 5 is column 1, row 1: 10 + 53 + 4 = 67 both ways. The 4 skips the margin
    // and the frame.
    return QPoint(padding + (index % columns) * ThumbnailCell() + 4, padding + (index / columns) * ThumbnailCell() + 4);
}

// With 4 columns of 45-pixel thumbnails this is 10 + 212 + 20 + 10 + 1 = 253 across and 11 down;
// the last 1 is the frame's border.
QPoint GalleryLayout::StageTopLeft() const
{
    // The thumbnails' column leaves room for a scroll bar.
    return QPoint(padding + columns * ThumbnailCell() + 20 + padding + 1, padding + 1);
}

GalleryLayout LayoutFor(const Options& options)
{
    GalleryLayout layout;
    layout.thumbnail = ThumbnailSize(options.secondFormat);
    layout.columns = !options.secondFormat && !options.webSite ? 4 : 3;
    return layout;
}

// Fills the style template, turns the pictures into a JSON block and joins both with fixed markup
// and the script. The script finds its elements and data by the ids and JSON names written here,
// so a rename has to be made in both places.
QString GalleryPage(const Options& options, const QString& title, const QList<GalleryPicture>& pictures)
{
    const GalleryLayout layout = LayoutFor(options);
    // An unreadable colour becomes white, which counts as light and so also brings the dark panel.
    const QString text = CssColour(options.textColor, "#ffffff");
    // Light captions, meant for the site's dark page, get a dark panel.
    const bool light = IsLight(text);
    QString style = QString::fromLatin1(kStyle);
    // @NAVW@ includes the same 20 pixels for the scroll bar as StageTopLeft(), and @NAVH@ shows
    // five rows, 5 * 53 = 265, before the column scrolls. @STAGEX@ takes 1 off because the style
    // places the outer edge of the border, while StageTopLeft() gives the inside.
    const QList<QPair<const char*, QString>> values {
        {"@BG@", QStringLiteral("#ffffff")},
        {"@TEXT@", text},
        {"@PANEL@", light ? QStringLiteral("#3a3a3a") : QStringLiteral("transparent")},
        {"@COUNTER@", light ? QStringLiteral("#666666") : text},
        {"@FRAME@", QStringLiteral("#919393")},
        {"@PAD@", QString::number(layout.padding)},
        {"@COLS@", QString::number(layout.columns)},
        {"@CELL@", QString::number(layout.ThumbnailCell())},
        {"@T@", QString::number(layout.thumbnail)},
        {"@NAVW@", QString::number(layout.columns * layout.ThumbnailCell() + 20)},
        {"@NAVH@", QString::number(5 * layout.ThumbnailCell())},
        {"@STAGEX@", QString::number(layout.StageTopLeft().x() - 1)},
        {"@SIDE@", QString::number(kMaxImageDimension)},
        {"@SIDE2@", QString::number(kMaxImageDimension + 2)},
    };
    // A mark has an @ at both ends, so @SIDE@ does not match within @SIDE2@. No value contains an
    // @, so the order of the replacements does not matter.
    for (const auto& [key, value] : values)
        style.replace(QLatin1String(key), value);

    QJsonArray list;
    // The order given here sets the numbering of the thumbnails and of an address ending in "#3".
    for (const GalleryPicture& p : pictures) {
        list.append(QJsonObject {
            {QStringLiteral("file"), p.fileName},
            {QStringLiteral("title"), p.title},
            {QStringLiteral("caption"), p.caption},
            {QStringLiteral("date"), p.date},
            {QStringLiteral("width"), p.size.width()},
            {QStringLiteral("height"), p.size.height()},
        });
    }
    const QJsonObject data {
        {QStringLiteral("thumbnail"), layout.thumbnail},
        {QStringLiteral("interval"), 4000},
        {QStringLiteral("pictures"), list},
    };
    // Escaped because it goes straight into markup, unlike the pictures' texts, which travel as
    // JSON.
    const QString shownTitle = XmlEscaped(title.isEmpty() ? QStringLiteral("Pictures") : title);

    QString page;
    page += QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
    page += QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    page += QStringLiteral("<title>") + shownTitle + QStringLiteral("</title>\n");
    page += QStringLiteral("<style>") + style + QStringLiteral("</style>\n</head>\n<body>\n");
    page += QStringLiteral("<nav id=\"thumbs\" aria-label=\"Pictures\"></nav>\n");
    page += QStringLiteral("<main id=\"stage\">\n<div id=\"frame\"><img id=\"picture\" alt=\"\"></div>\n");
    page += QStringLiteral("<div id=\"words\"><div id=\"title\"></div><div id=\"caption\"></div>"
                           "<div id=\"date\"></div></div>\n");
    page += QStringLiteral("<div id=\"controls\"><button type=\"button\" id=\"previous\">&#9664; Previous</button>"
                           "<button type=\"button\" id=\"play\" aria-pressed=\"false\">Slideshow</button>"
                           "<button type=\"button\" id=\"next\">Next &#9654;</button>"
                           "<span id=\"counter\"></span></div>\n</main>\n");
    // Shown by the script when the list is empty; it then hides the other two parts and stops.
    page += QStringLiteral("<p id=\"empty\" hidden>This gallery has no pictures.</p>\n");
    // The type keeps browsers from running this block as code. The script reads it by its id, so
    // it has to come first.
    page += QStringLiteral("<script type=\"application/json\" id=\"gallery-data\">") + ScriptJson(data)
        + QStringLiteral("</script>\n");
    // Last in the body, since it runs at once and looks up the elements above.
    page += QStringLiteral("<script>") + QString::fromLatin1(kScript) + QStringLiteral("</script>\n");
    page += QStringLiteral("</body>\n</html>\n");
    return page;
}

} // namespace WebGallery
