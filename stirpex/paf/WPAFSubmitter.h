#pragma once

#include "WABSSubmitter.h"

// The submitter of a PAF database, read from its file header.
class WPAFSubmitter : public WABSSubmitter { };
