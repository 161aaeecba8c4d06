#pragma once

#include <QColor>
#include <QWidget>

class WABSCollection;

// The base of the three tab views: the open collection (not owned), the
// active individual, the individual the user asked to go to, and the
// use-LDS flag.
class WABSPanel : public QWidget {
    Q_OBJECT
public:
    explicit WABSPanel(QWidget* parent);

    virtual QColor BackgroundColour(qint32 individual);
    virtual QColor TextColour(qint32 individual);
    virtual void SetCollection(WABSCollection* collection);
    // 0 when the number lies beyond the collection's individuals.
    virtual void SetActiveIndividual(qint32 individual);

    WABSCollection* Collection() const { return m_collection; }
    qint32 ActiveIndividual() const { return m_active; }
    qint32 RequestedIndividual() const { return m_requested; }
    bool UseLDS() const { return m_useLDS; }
    virtual void SetUseLDS(bool use) { m_useLDS = use; }

Q_SIGNALS:
    // The user asked to go to RequestedIndividual().
    void OnIndexChange();

protected:
    void Request(qint32 individual);

    WABSCollection* m_collection = nullptr;
    qint32 m_active = 0;
    qint32 m_requested = 0;
    bool m_useLDS = false;
};
