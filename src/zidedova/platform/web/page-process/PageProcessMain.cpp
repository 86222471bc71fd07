// The page process's program: the web view's side starts it with its end of
// a socket as descriptor 3 and talks to it until it closes.
#include "zidedova/platform/web/WebPageProcess.h"

int main() { zidedova::ui::runWebPageProcess(3); }
