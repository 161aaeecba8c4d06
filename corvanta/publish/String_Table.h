#pragma once

#include <QString>

// The texts of the Video DVD writer's status codes, as the alternate burn
// window shows them.
namespace String_Table {

// The fixed English text of a status code; "" for a code without one.
QString StatusText(qint16 code);

} // namespace String_Table
