// The record moved down to persistence; kept until its includers follow.
#pragma once

#include "persistence/subsets/ReportDest.h"
