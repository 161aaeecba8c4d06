#include "frmTransitions.h"

#include <gtest/gtest.h>
