#pragma once
// The one header a host includes.

#include "core/ZidedOvaSDKVersion.h"
