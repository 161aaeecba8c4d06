#pragma once

#include "WTMGDBF.h"

// The source elements table ("U"): which piece of a source's information
// an element such as "[AUTHOR]" names.
class WTMGTabU final : public WTMGDBF {
public:
    WTMGTabU(const QString& folder, const QString& prefix);

    // "GROUPNUM" of the first row whose "ELEMENT", as stored, begins with
    // the text (case matters); 0 when none.
    qint32 GroupOfElement(const QString& text) const;

private:
    qint32 m_element, m_group;
};
