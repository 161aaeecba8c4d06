#pragma once

#include "WFPTFile.h"

#include <QChar>

// The memo file of a project table: the table's stem with ".fpt".
class WTMGFPT final : public WFPTFile {
public:
    WTMGFPT(const QString& folder, QChar letter, const QString& prefix);
};
