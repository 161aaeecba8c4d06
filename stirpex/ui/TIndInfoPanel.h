#pragma once

#include <QWidget>

struct PersonBoxContent;

// The person box: the name in bold on line 1, birth and death on lines 2
// and 3, and optionally the LDS box with the letters of the ordinances done.
// Its tag is the individual it shows (0 = none); a double-click is passed on
// to the owner.
class TIndInfoPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TIndInfoPanel(QWidget* parent);

    int LinesToShow() const { return m_linesToShow; }
    // 1..3; other values are ignored.
    void SetLinesToShow(int lines);
    const QString& NameString() const { return m_name; }
    const QString& BirthString() const { return m_birth; }
    const QString& DeathString() const { return m_death; }
    void SetNameString(const QString& text);
    void SetBirthString(const QString& text);
    void SetDeathString(const QString& text);
    bool UseLDS() const { return m_useLDS; }
    void SetUseLDS(bool use);
    void SetLDS(bool baptism, bool endowment, bool sealedToSpouse, bool sealedToParents);
    bool LDSBap() const { return m_ldsBap; }
    bool LDSEnd() const { return m_ldsEnd; }
    bool LDSSS() const { return m_ldsSS; }
    bool LDSSP() const { return m_ldsSP; }
    QColor BoxColour() const { return m_boxColour; }
    void SetBoxColour(const QColor& colour);
    void SetTextColour(const QColor& colour);
    qint32 Tag() const { return m_tag; }
    void SetTag(qint32 individual) { m_tag = individual; }
    int LineHeight() const { return m_lineHeight; }
    // Empties the texts and the LDS letters.
    void Clear();
    // Fills name, lines, LDS letters, hint and tag from the content.
    void Show(const PersonBoxContent& content);

Q_SIGNALS:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateHeight();

    int m_linesToShow = 3;
    QString m_name;
    QString m_birth;
    QString m_death;
    bool m_useLDS = false;
    bool m_ldsBap = false;
    bool m_ldsEnd = false;
    bool m_ldsSS = false;
    bool m_ldsSP = false;
    int m_lineHeight;
    int m_ldsCell;
    QColor m_boxColour = Qt::white;
    QColor m_textColour = Qt::black;
    qint32 m_tag = 0;
};
