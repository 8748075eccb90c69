#include "core/print/handover.h"

namespace print {

HandOver& handOver()
{
    static HandOver h;
    return h;
}

void resetHandOver()
{
    handOver() = HandOver{};
}

}  // namespace print
