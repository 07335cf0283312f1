// The side of a field container that fields call is the editor base itself.
#pragma once

#include "ui/EditorBase.h"
