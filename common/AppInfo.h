#pragma once

#include <QString>

// The running program's title and version, as every program reports them.
namespace App {

// "Corvanta" unless the program set its own title at start.
QString Title();
void SetTitle(const QString& title);

int Major();
int Minor();
int Revision();

}  // namespace App
