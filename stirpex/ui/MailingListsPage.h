#pragma once

#include <QWidget>

namespace sx {

class LinkLabel;

// The "Mailing Lists" tab: the two lists and how to join them.
class MailingListsPage final : public QWidget {
    Q_OBJECT
public:
    explicit MailingListsPage(QWidget* parent);

    LinkLabel* urlAnnouncements;
    LinkLabel* urlStirpexList;
};

} // namespace sx
