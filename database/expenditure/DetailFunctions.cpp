// The stored functions of the detail rows of commitments, liquidations and payment orders, of the
// variations of commitment details and of the reductions of payment-order details.

#include "values/Formats.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/ExpenditureDatabase.h"

namespace corvan::db {

namespace {

using namespace details;
// Registers the functions that insert and change the details of commitments, liquidations and
// payment orders, and the variations on them. The handlers hold little logic: each descriptor
// names the tables, keys, views and messages of one kind of movement, and shared routines such as
// InsertDrawn or UpdateVariation do the work from it. Details form a chain, in which a liquidation
// detail draws on a commitment detail and an order detail on a liquidation detail. The figure a
// view gives as still available at one link is the limit for the next. The insertions and updates
// of one kind share a descriptor, so a change to it affects both.
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kImp = S("pkGestSpeseImp"), kLiq = S("PkGestSpeseLiq"), kMand = S("pkGestSpeseMand");
// Passed to underHeldLock by the updates registered here: they count on the lock that the
// movement's own module took when editing began.
const QString kHeldLock = S("il blocco del movimento, preso dal suo modulo in modifica");

// The fields are positional and nearly all strings, so two swapped values would still compile. The
// source is the commitment detail found by IDIMP and NUMDETTIMP, with DISPLIQ in its view as the
// available figure. The liquidation's own view and its DISPMAND come later, and are the source
// figure of kOrderDetail.
const DrawnDetail kLiquidationDetail{S("CFLIQUIDAZIONI"), S("IDLIQ"), S("CFDETTLIQUIDAZIONI"), S("NUMDETTLIQ"),
                                     S("CFDETTIMPEGNI"), S("VWFRMCFDETTIMP"), S("DISPLIQ"), {S("IDIMP"), S("NUMDETTIMP")},
                                     {S("IDCREDDEB"), S("CODCDC")}, S("VWFRMCFDETTLIQ"), S("DISPMAND"),
                                     S("del dettaglio dell'impegno"), S("già mandato"), false, S("della liquidazione")};
// Here the source key is the pair IDLIQ and NUMDETTLIQ. The next list also has IDIMP and
// NUMDETTIMP, which the order functions do not take as parameters, so the order detail keeps its
// tie to the commitment detail as well.
const DrawnDetail kOrderDetail{S("CFMANDATI"), S("IDMAND"), S("CFDETTMANDATI"), S("NUMDETTMAND"),
                               S("CFDETTLIQUIDAZIONI"), S("VWFRMCFDETTLIQ"), S("DISPMAND"), {S("IDLIQ"), S("NUMDETTLIQ")},
                               {S("IDCREDDEB"), S("CODCDC"), S("IDIMP"), S("NUMDETTIMP")}, S("VWFRMCFDETTMAND"), S("IMPATTUALE"),
                               S("del dettaglio della liquidazione"), S("già stornato"), false, S("del mandato")};

void RegisterDetails()
{
    // A commitment detail is the start of the chain: its descriptor names no source to draw on,
    // only the liquidation details that draw on it. This one call covers the insertion, alert and
    // update functions.
    RegisterFreeDetail({kImp, S("fnCFDettImpIns"), S("fnCFDettImpAlert"), S("fnCfDettImpUpd"), S("CFIMPEGNI"), S("IDIMP"),
                        S("CFDETTIMPEGNI"), S("NUMDETTIMP"), S("VWFRMCFDETTIMP"), S("DISPLIQ"), S("CFDETTLIQUIDAZIONI"),
                        S("il creditore"), S("liquidato"), S("dell'impegno")});

    // The last argument of WithSession is true for the insertions and false for the updates
    // throughout this code; keep to that when adding a function.
    RegisterFunction(kLiq, S("fnCFDettLiquidIns"),
                     WithSession({IdParam(S("IDLIQ")), DateParam(), ActParam(), ObjectParam(), CentreParam(), AmountParam(),
                           IdParam(S("IDIMP")), IdParam(S("NUMDETTIMP"))}, true),
                     [](CallContext& c) { return InsertDrawn(c, kLiquidationDetail); });
    // the amount comes before the object here, unlike the insertion
    RegisterFunction(kLiq, S("fnCfDettLiquidUpd"),
                     WithSession({IdParam(S("IDLIQ")), IdParam(S("NUMDETT")), DateParam(), ActParam(), AmountParam(), ObjectParam(),
                           CentreParam(), IdParam(S("IDIMP")), IdParam(S("NUMDETTIMP"))}, false),
                     [](CallContext& c) { return UpdateDrawn(c, kLiquidationDetail); })
        .underHeldLock(kHeldLock);

    // The parameters are written out in full because FLCONTR stands between the session parameter
    // and the output, an order that WithSession is not given here.
    RegisterFunction(kMand, S("fnCFDettMandatiIns"),
                     {IdParam(S("IDMAND")), IdParam(S("IDLIQ")), IdParam(S("NUMDETTLIQ")), DateParam(), ActParam(), ObjectParam(),
                      CentreParam(), AmountParam(), In(S("RISERVATO1")), In(S("RISERVATO2")), SessionParam(),
                      In(S("FLCONTR"), ParamType::Flag), Out(S("NUMNUOVO"))},
                     [](CallContext& c) { return InsertDrawn(c, kOrderDetail); });
    RegisterFunction(kMand, S("fnCFDettMandatiUpd"),
                     WithSession({IdParam(S("IDMAND")), IdParam(S("NUMDETT")), IdParam(S("IDLIQ")), IdParam(S("NUMDETTLIQ")), DateParam(),
                           ActParam(), ObjectParam(), CentreParam(), AmountParam(), In(S("RISERVATO1")), In(S("RISERVATO2"))}, false),
                     [](CallContext& c) { return UpdateDrawn(c, kOrderDetail); })
        .underHeldLock(kHeldLock);

    // Whether an amount fits the payment order: the order must exist and not be annulled, the detail
    // named (IDLIQ) must be of the order's liquidation, and a detail being changed (NUMDETTMAND) may
    // not exceed what it may take. The output slot gets the amount the check allowed.
    RegisterFunction(kMand, S("fnContrDestMandDaMand"),
                     {IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), IdParam(S("IDLIQ")), AmountParam(), Out(S("DISPONIBILE"))},
                     [](CallContext& c) {
                         // A missing order is not handled separately: the empty row goes to
                         // OrderDrawRefusal together with the liquidation named by the caller.
                         const auto order = c.sql().firstRow(S("SELECT IDLIQ, DTAANN FROM CFMANDATI WHERE IDMAND = ?"), {c.value(S("IDMAND"))});
                         // An empty text means no objection, here and for OrderDetailExcess below.
                         if (const QString refusal = OrderDrawRefusal(order, c.value(S("IDLIQ"))); !refusal.isEmpty())
                             return c.fail(refusal);
                         const Amount amount = RequirePositive(c, S("IMPORTO"));
                         // Without NUMDETTMAND the amount is for a new detail. This function then
                         // compares it with no available figure; it only requires it to be
                         // positive.
                         if (!c.isNull(S("NUMDETTMAND"))) {
                             const Amount most = Read(c, S("VWFRMCFDETTMAND"), S("DISPMODIFIC"), {S("IDMAND"), S("NUMDETTMAND")},
                                                      {c.value(S("IDMAND")), c.value(S("NUMDETTMAND"))});
                             if (const QString excess = OrderDetailExcess(amount, most); !excess.isEmpty())
                                 return c.fail(excess);
                             // The two branches answer differently. For a detail that may take up
                             // to 500.00, a request of 300.00 returns 500.00; for a new detail the
                             // same request returns 300.00.
                             c.setOutput(S("DISPONIBILE"), most.toWireText());
                         } else {
                             c.setOutput(S("DISPONIBILE"), amount.toWireText());
                         }
                         return 1;
                     });
}

void RegisterVariations()
{
    // The first callback checks the input, fills the variation's own columns and returns the
    // signed change to the detail. The second turns that change into the checks the detail must
    // pass.
    const Variation commitment{
        S("CFIMPEGNI"), S("IDIMP"), S("CFDETTIMPEGNI"), {S("IDIMP"), S("NUMDETTIMP")}, S("CFSTORNIIMP"), S("NUMSTORNOIMP"),
        [](CallContext& c, QVariantHash& v) {
            const QString kind = RequireVariationType(c, S("S"));
            // A missing amount is read as zero, so the test below refuses an omitted amount and a
            // typed zero alike.
            const Amount amount = AmountOrZero(c, S("IMPORTO"));
            if (amount.cents() == 0)
                c.refuse(S("L'importo della variazione è obbligatorio."));
            v.insert(S("IDTIPOVAR"), c.value(S("IDTIPOVAR")));
            // The amount is stored as typed and the direction is left to IDTIPOVAR. Only the
            // returned change carries the sign: for kind D and 100.00, IMPVAR is 10000 and the
            // change is -10000.
            v.insert(S("IMPVAR"), qint64(amount.cents()));
            return Amount::fromCents(kind == QLatin1String("D") ? -amount.cents() : amount.cents());
        },
        [](CallContext&, const QVariantList& detail, Amount change) {
            // The message works back to what was free before the change. With 80.00 free and a
            // decrease of 100.00, after is -20.00 and change is -100.00, so it names 80.00 as the
            // most allowed. The change is captured by value because the check is run after this
            // callback has returned.
            return std::vector<Check>{{S("VWFRMCFDETTIMP"), S("DISPLIQ"), {S("IDIMP"), S("NUMDETTIMP")}, detail, [change](Amount after) {
                return S("Il dettaglio non può scendere sotto quanto già liquidato: diminuibile al massimo di %1.")
                    .arg(FormatCurrency(Amount::fromCents(after.cents() - change.cents())));
            }}};
        },
        true};
    // The handler keeps its own copy of the descriptor, which is local to this function and gone
    // by the time a call arrives. The detail descriptors above are at file scope and need no
    // capture.
    RegisterFunction(kImp, S("fnCfStorniImpIns"),
                     WithSession({IdParam(S("IDIMP")), IdParam(S("NUMDETTIMP")), ActParam(), ObjectParam(), CentreParam(), DateParam(),
                           IdParam(S("IDTIPOVAR")), AmountParam()}, true),
                     [commitment](CallContext& c) { return InsertVariation(c, commitment); });
    RegisterFunction(kImp, S("fnCfStorniImpUpd"),
                     WithSession({IdParam(S("IDIMP")), IdParam(S("NUMDETTIMP")), IdParam(S("NUMSTORNOIMP")), ActParam(), ObjectParam(),
                           CentreParam(), DateParam(), IdParam(S("IDTIPOVAR")), AmountParam()}, false),
                     [commitment](CallContext& c) { return UpdateVariation(c, commitment); })
        .underHeldLock(kHeldLock);

    // A reduction lowers the order detail; one typed negative gives back to it, within what its
    // liquidation detail has left.
    const Variation reduction = ReductionOf({S("CFMANDATI"), S("IDMAND"), S("CFDETTMANDATI"), S("NUMDETTMAND"), S("CFSTORNIMAND"),
                                             S("NUMSTORNOMAND"), S("VWFRMCFDETTMAND"), {S("IDLIQ"), S("NUMDETTLIQ")}, S("VWFRMCFDETTLIQ"),
                                             S("DISPMAND"), S("del mandato"), S("del dettaglio della liquidazione"), true});
    // A reduction carries two amounts, IMPDIMCOMP and IMPDIMRES, where a commitment variation has
    // the single IMPORTO.
    RegisterFunction(kMand, S("fnCFStorniMandIns"),
                     WithSession({IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), IdParam(S("ESER")), ActParam(), IdParam(S("IDTIPOVAR")),
                           ObjectParam(), CentreParam(), DateParam(), AmountParam(S("IMPDIMCOMP")), AmountParam(S("IMPDIMRES"))}, true),
                     [reduction](CallContext& c) { return InsertVariation(c, reduction); });
    RegisterFunction(kMand, S("fnCFStorniMandUpd"),
                     WithSession({IdParam(S("IDMAND")), IdParam(S("NUMDETTMAND")), IdParam(S("NUMSTORNOMAND")), IdParam(S("ESER")), ActParam(),
                           IdParam(S("IDTIPOVAR")), ObjectParam(), CentreParam(), DateParam(), AmountParam(S("IMPDIMCOMP")),
                           AmountParam(S("IMPDIMRES"))}, false),
                     [reduction](CallContext& c) { return UpdateVariation(c, reduction); })
        .underHeldLock(kHeldLock);
}

} // namespace

void RegisterExpenditureDetailFunctions()
{
    RegisterDetails();
    RegisterVariations();
}

} // namespace corvan::db
