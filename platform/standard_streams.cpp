#include "standard_streams.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quelt {

void OpenClosedStandardStreams() {
#ifdef Q_OS_UNIX
    // open() takes the lowest free descriptor: once it gives one above 2,
    // all three are open.
    for (;;) {
        const int descriptor = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (descriptor < 0) return;
        if (descriptor > 2) {
            ::close(descriptor);
            return;
        }
    }
#endif
}

}  // namespace quelt
