#pragma once

// The controls that a form description places, one a file in controls/.
#include "platform/controls/button.h"
#include "platform/controls/control.h"
#include "platform/controls/edit.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/radio_button.h"
#include "platform/controls/radio_group.h"
