/*
 * Reads the submitter's e-mail from a fixed-width header field as Windows-1252 text.
 */
#include "WPAF4Submitter.h"

#include "PAFdbd.h"
#include "TextHelpers.h"

QString WPAF4Submitter::Email()
{
    return sx::FromWindows1252(Field(PAFdbd::Header34::SubmitterEmail, PAFdbd::Header34::SubmitterWidth));
}
