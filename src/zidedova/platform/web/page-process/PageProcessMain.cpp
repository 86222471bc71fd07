// The page process's program: the web view's side starts it with its end of
// a socket as descriptor 3 and talks to it until it closes. Asked
// "--version", it says which program it is and ends: a launch asks so before
// it relies on the program a host named.
#include <cstdio>
#include <cstring>

#include "zidedova/platform/web/WebPageProcess.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("%s\n", zidedova::ui::pageProcessVersionLine().c_str()) > 0 ? 0 : 1;
    zidedova::ui::runWebPageProcess(3);
}
