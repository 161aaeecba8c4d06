/*
 * Reads the address lines and phone of a repository record as fixed-width fields at known offsets
 * from a record pointer that the object does not own. City, state, postal code and country come
 * back empty.
 */
#include "WPAF34Address.h"

#include "PAFdbd.h"
#include "TextHelpers.h"
#include "WPAFMMF.h"

using namespace PAFdbd;

namespace {
QString Text(const char* record, int offset, int width)
{
    return record ? sx::Utf8ToAnsi(sx::PafField(record + offset, width)) : QString();
}
} // namespace

QString WPAF34Address::AddressText()
{
    return Text(m_record, Repository34::AddressText, Repository34::LineWidth);
}

QString WPAF34Address::Line1()
{
    return Text(m_record, Repository34::Line1, Repository34::LineWidth);
}

QString WPAF34Address::Line2()
{
    return Text(m_record, Repository34::Line2, Repository34::LineWidth);
}

QString WPAF34Address::City()
{
    return {};
}

QString WPAF34Address::State()
{
    return {};
}

QString WPAF34Address::PostalCode()
{
    return {};
}

QString WPAF34Address::Country()
{
    return {};
}

QString WPAF34Address::Phone()
{
    // The phone is decoded as Windows-1252, while the address lines go through Utf8ToAnsi, so it
    // cannot share Text().
    return m_record ? sx::FromWindows1252(sx::PafField(m_record + Repository34::Phone, Repository34::PhoneWidth))
                    : QString();
}
