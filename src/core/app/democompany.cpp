/*
 * Defines createDemoCompany, which writes nothing and returns created false with a fixed message.
 */
#include "democompany.h"

namespace stokdepo {

DemoResult createDemoCompany(const ConnectionSettings &, int)
{
    return {false, QStringLiteral("(henüz yok)")};
}

} // namespace stokdepo
