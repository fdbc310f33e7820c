#pragma once

// The controls that a form description places, one a file in controls/.
#include "controls/button.h"
#include "controls/control.h"
#include "controls/edit.h"
#include "controls/image.h"
#include "controls/label.h"
#include "controls/radio_button.h"
#include "controls/radio_group.h"
