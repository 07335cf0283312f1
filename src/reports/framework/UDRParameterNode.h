// The record moved down to persistence; kept until its includers follow.
#pragma once

#include "persistence/subsets/UDRParameterNode.h"
#include "reports/framework/UDRParameterBuilder.h"
