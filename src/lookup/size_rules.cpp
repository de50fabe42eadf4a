#include "lookup/size_rules.h"

#include <algorithm>

namespace vokra {

int ui_size(int n) {
    // In tenths, so that the halves at n = 15, 25 and 35 are exact.
    const int tenths = n * 7;
    int u = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && u % 2 != 0)) ++u;
    return std::max(MIN_SIZE, u);
}

}  // namespace vokra
