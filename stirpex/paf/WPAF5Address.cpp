/*
 * Cuts fixed-width address fields out of a repository record, with one helper doing the null check
 * and conversion for every field that is read.
 */
#include "WPAF5Address.h"

#include "TextHelpers.h"
#include "WPAFMMF.h"
#include "paf5dbd.h"

using namespace paf5dbd;

namespace {
QString Text(const char* record, int offset, int width)
{
    return record ? sx::Utf8ToAnsi(sx::PafField(record + offset, width)) : QString();
}
} // namespace

QString WPAF5Address::AddressText()
{
    return Text(m_record, Repository5::AddressText, Repository5::Width);
}

QString WPAF5Address::Line1()
{
    return Text(m_record, Repository5::Line1, Repository5::Width);
}

QString WPAF5Address::Line2()
{
    return Text(m_record, Repository5::Line2, Repository5::Width);
}

QString WPAF5Address::City()
{
    // City, state, postal code and country are answered with empty strings even when the record is
    // there.
    return {};
}

QString WPAF5Address::State()
{
    return {};
}

QString WPAF5Address::PostalCode()
{
    return {};
}

QString WPAF5Address::Country()
{
    return {};
}

QString WPAF5Address::Phone()
{
    return Text(m_record, Repository5::Phone, Repository5::PhoneWidth);
}
