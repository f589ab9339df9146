#include "uikit/TransparentButtonLNF.h"

TransparentButtonLNF& TransparentButtonLNF::getInstance()
{
    // Made on first use rather than while the module loads, so it never depends on the order in
    // which the module's static objects are constructed.
    static TransparentButtonLNF instance;
    return instance;
}
