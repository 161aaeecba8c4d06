#pragma once

#include <QWidget>

class QTabWidget;
class QTextBrowser;

namespace sx {

class LinkLabel;

// The "Stirpex Features" tab: what the full edition adds, as fixed content.
class FeaturesPage final : public QWidget {
    Q_OBJECT
public:
    explicit FeaturesPage(QWidget* parent);

    // Fills the General page's HTML text.
    void LoadFeatureText();

    QTabWidget* pcFeatures;
    QTextBrowser* htmlGeneral;
    LinkLabel* urlFeatures;
};

} // namespace sx
