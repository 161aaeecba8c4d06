#include "frmPleaseWAit.h"

#include "PictureBox.h"
#include "Twips.h"
#include "frmProductGraphics.h"
#include "mdlKNVLForms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
frmPleaseWAit* g_instance = nullptr;

} // namespace

frmPleaseWAit& frmPleaseWAit::Get()
{
    if (!g_instance) {
        g_instance = new frmPleaseWAit();
        // Unloaded with the program.
        QObject::connect(qApp, &QObject::destroyed, [] { g_instance = nullptr; });
    }
    return *g_instance;
}

bool frmPleaseWAit::IsLoaded()
{
    return g_instance != nullptr;
}

frmPleaseWAit::frmPleaseWAit() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPleaseWAit"));
    setWindowTitle(QCoreApplication::applicationName());
    const QColor back(61, 94, 109);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(cv::TwipsToRect(0, 0, 7110, 1320).size());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(cv::TwipsToRect(360, 240, 720, 720));

    lblWaitMessage = new QLabel(this);
    lblWaitMessage->setObjectName(QStringLiteral("lblWaitMessage"));
    lblWaitMessage->setGeometry(cv::TwipsToRect(1320, 480, 3735, 735));
    lblWaitMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A message longer than the label goes on at its next line, as a fixed
    // label shows it, instead of being cut at its right edge.
    lblWaitMessage->setWordWrap(true);
    lblWaitMessage->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    pctProgress = new cv::PictureBox(this);
    pctProgress->setObjectName(QStringLiteral("pctProgress"));
    pctProgress->setGeometry(cv::TwipsToRect(1320, 720, 5385, 225));
    pctProgress->SetBackColor(back);
    pctProgress->hide();

    // Load: registered, the bar without border, the product picture.
    mdlKNVL::FormLoaded(this);
    pctProgress->SetBorder(false);
    Image1->setPixmap(frmProductGraphics::Get().pctReplace[11]);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmPleaseWAit::~frmPleaseWAit()
{
    mdlKNVL::FormUnloaded(this);
    if (g_instance == this)
        g_instance = nullptr;
}

void frmPleaseWAit::paintEvent(QPaintEvent*)
{
    // The single border of the window.
    QPainter p(this);
    p.setPen(QColor(25, 40, 48));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
