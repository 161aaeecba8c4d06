/*
 * Maps the submitter's name, address and contact details to numbered items of the header settings,
 * read afresh at each call and empty when there is no header table.
 */
#include "WBRNSubmitter.h"

#include "WBRNTabHR.h"

QString WBRNSubmitter::Setting(const char* item) const
{
    return m_header ? m_header->Setting(QLatin1String(item)) : QString();
}

QString WBRNSubmitter::Name()
{
    return Setting("Compiler1");
}

QString WBRNSubmitter::AddressLine1()
{
    return Setting("Compiler2");
}

QString WBRNSubmitter::AddressLine2()
{
    return Setting("Compiler3");
}

QString WBRNSubmitter::AddressLine3()
{
    return Setting("Compiler4");
}

QString WBRNSubmitter::Country()
{
    return Setting("Compiler9");
}

QString WBRNSubmitter::Phone()
{
    // Two items can hold a number. Both filled, "1" and "2" give "1, 2"; with one filled, that one
    // is returned without a comma.
    const QString a = Setting("Compiler5");
    const QString b = Setting("Compiler6");
    if (!a.isEmpty() && !b.isEmpty())
        return a + QStringLiteral(", ") + b;
    return a.isEmpty() ? b : a;
}

QString WBRNSubmitter::Email()
{
    return Setting("Compiler8");
}

QString WBRNSubmitter::RecordText()
{
    return {};
}
