#pragma once

#include <QString>

// The what's-new text built feature by feature: one group per release
// text, a heading before each group and an empty line between groups.
namespace freshen {

class WhatsNewBuilder {
public:
    void Add(const QString& whenReleased, const QString& description);
    const QString& Text() const { return m_text; }
    bool HasFeatures() const { return !m_first; }

private:
    QString m_text;
    QString m_previous;
    bool m_first = true;
};

// A usable e-mail address: no blank, "&", "/" or "\", and at least one "."
// and one "@". The address is trimmed of blanks first (into *trimmed).
bool IsValidEmail(const QString& text, QString* trimmed = nullptr);

} // namespace freshen
