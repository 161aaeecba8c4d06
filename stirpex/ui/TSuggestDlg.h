#pragma once

#include <QDialog>

class QPushButton;

namespace sx {
class LinkLabel;
}

// "Have a Suggestion?": where to send suggestions and questions.
class TSuggestDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TSuggestDlg(QWidget* owner);

    sx::LinkLabel* urlSuggestion;
    sx::LinkLabel* urlSupport;
    sx::LinkLabel* urlManual;
    QPushButton* OKButton;
};
