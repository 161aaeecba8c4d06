#pragma once

#include <QString>

namespace jet::testing {

// A 32 KB Jet 4 file whose catalog usage map is damaged, so that libmdb's
// catalog walk reads past its pages: every reader of Jet files must report
// it as damaged and go on.
QString DamagedJetFile();

} // namespace jet::testing
