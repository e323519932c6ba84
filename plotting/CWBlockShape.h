#pragma once

#include "core/CKBlockShape.h"

// The plot windows' name for the shape of the block shown.
using CWBlockShape = CKBlockShape;
