#pragma once
// A header of a lower layer that reaches up: the layer check must name it.
#include "frame/framework.h"
#include "platform/clock.h"
