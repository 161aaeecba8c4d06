#pragma once

#include "WABSEvent.h"

// A vital or other event of a person or family.
class WABSVitEvent : public WABSEvent { };
