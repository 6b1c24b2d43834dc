// The replacement-order dialog of payment orders (the cases in SubstituteDialogCases.h).

#include "expenditure/FrmDlgMandSostitutivo.h"
#include "movements/tests/SubstituteDialogCases.h"

namespace corvan::movements::testing {

namespace {

// Plugs payment orders into the shared typed suite SubstituteDialogTest, so the common cases run
// on the real TFormDlgMandSostitutivo without being written again. The static functions hand the
// suite the dialog's own edit and query, and kind() supplies the table, key, code and text values
// that differ by kind of movement.
struct PaymentOrders {
    using Dialog = expenditure::TFormDlgMandSostitutivo;
    static controls::TCVEdit* linkEdit(Dialog& d) { return d.EdtIdMandAnn; }
    static TCVOraQuery* orders(Dialog& d) { return d.CFMandati; }
    static bool canLock() { return true; }
    static const SubstituteSide& kind()
    {
        // Built on the first call and then shared by reference, so it stays const for each case.
        // The initializer is positional: a value has to sit where SubstituteSide declares its
        // member, because two neighbouring strings or integers that changed places would still
        // compile.
        static const SubstituteSide side{"CFMANDATI",
                                         "IDMAND",
                                         "NUMMAND",
                                         "IDMANDSOST",
                                         "CFDETTMANDATI",
                                         "NUMDETTMAND",
                                         {{QStringLiteral("IDLIQ"), 201}},
                                         {{QStringLiteral("IDLIQ"), 201},
                                          {QStringLiteral("NUMDETTLIQ"), 1},
                                          {QStringLiteral("IDIMP"), 101},
                                          {QStringLiteral("NUMDETTIMP"), 1}},
                                         false,
                                         false,
                                         701,
                                         702,
                                         301,
                                         703,
                                         704,
                                         "Gestione Mandato Sotituito",
                                         "Elenco Mandati Sostitutivi",
                                         "Mandato",
                                         "Mandato N°",
                                         "ANNULLATO",
                                         "CREDITORI",
                                         "MANDATI SOSTITUTIVI",
                                         "Gestione Mandati",
                                         "Nessun mandato selezionato",
                                         "E' necessario scegliere un madato da associare.",
                                         "EdtIdMandAnn"};
        return side;
    }
};

// The first argument is only the prefix of the test names; the second must name the registered
// suite, and the third is the type each case receives.
INSTANTIATE_TYPED_TEST_SUITE_P(PaymentOrders, SubstituteDialogTest, PaymentOrders);

} // namespace

} // namespace corvan::movements::testing
