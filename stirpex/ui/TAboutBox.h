#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace sx {
class LinkLabel;
}

// "About": the product, its version and build, the maker and its links.
class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);

    QLabel* ProductName;
    QLabel* Version;
    QLabel* BuildStamp;
    QLabel* Comments;
    QLabel* Maker;
    sx::LinkLabel* urlWebSite;
    sx::LinkLabel* urlSupport;
    sx::LinkLabel* urlSuggestions;
    sx::LinkLabel* urlAnnouncements;
    sx::LinkLabel* urlStirpexList;
    QPushButton* OKButton;
};

namespace sx {
// "1.09", "311" and their join, as the dialogs show them.
QString ProgramVersion();
QString ProgramBuild();
} // namespace sx
