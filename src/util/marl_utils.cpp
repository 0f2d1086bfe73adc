/*
 * Maps environment numbers to display ranks; the two orders differ, as 3 ranks before 2.
 */
#include "util/marl_utils.h"

namespace tw {

int MarlUtils::OrderIndex(int environment) {
    switch (environment) {
        case 1: return 0;  // SAVANNAH
        case 3: return 1;  // JUNGLE
        case 2: return 2;  // ARCTIC
        default: return 0;
    }
}

}  // namespace tw
