// Uses the installed package the way a host would.
#include <ZidedOvaSDK.h>
#include <cstdio>
#include <string>

#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/ui/Storyboard.h"

int main() {
    using namespace zidedova;
    std::string digest = crypto::sha256Hex("abc", false);
    if (digest != "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad") {
        std::fprintf(stderr, "unexpected digest\n");
        return 1;
    }
    foundation::Bundle::setFrameworkPath(INSTALLED_RESOURCES_DIR);
    if (!foundation::Bundle::framework().pathForResource("README", "md")) {
        std::fprintf(stderr, "installed resources not found\n");
        return 1;
    }
    // The entry fills the screen registries itself: a host registers nothing.
    FrameworkHelper::shared();
    if (!ui::Storyboard("Merchant").instantiateViewController("CustomerInputViewController")) {
        std::fprintf(stderr, "the customer-input screen cannot be made\n");
        return 1;
    }
    std::printf("ZidedOvaSDK %s\n", sdkVersion());
    return 0;
}
