#include "host/font_warm_up.h"

#ifdef PLOTWRIGHT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace plotwright::host {

FontConfigurationWarmUp::FontConfigurationWarmUp() {
#ifdef PLOTWRIGHT_HAVE_FONTCONFIG
    // Loading the configuration is safe beside another thread's: fontconfig keeps whichever
    // finishes first, and Qt's own FcInit then finds it ready.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace plotwright::host
