#pragma once
// The UI driver: acts on the component's screens as a person would (tap,
// type, pick, answer an alert, follow a web page) and reads what a person
// sees (texts, rows, images, toasts, the screen as text). For a host's own
// automation and tests, and for the example host.

#include "ZidedOvaSDK.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/ui/driver/ScreenText.h"
#include "zidedova/platform/ui/driver/UIDriver.h"
