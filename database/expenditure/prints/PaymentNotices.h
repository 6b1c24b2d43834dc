#pragma once
// The views of the payment and collection notices: VWPRNAVVISIPAGAMENTO and VWPRNAVVISIINCASSO.

namespace corvan::db {

class Module;

void DeclarePaymentNotices(Module& m);

} // namespace corvan::db
