// The stored functions of the detail rows of assessments and collection orders, of the variations of
// assessment details and of the reductions of collection-order details.

#include "values/Formats.h"
#include "database/expenditure/DetailWrites.h"
#include "database/revenue/RevenueDatabase.h"

namespace corvan::db {

namespace {

using namespace details;
// Literals are decoded as UTF-8 explicitly because the messages carry accented letters, as in "già
// stornato".
QString S(const char* s) { return QString::fromUtf8(s); }

// These namespace-scope strings, and kCollectionDetail after them, are built during static
// initialisation in the order they are written, so the registration below must be called after
// that, not from another unit's static initialiser.
const QString kAcc = S("pkGestEntrateAcc"), kRev = S("pkGestEntrateRev");
const QString kHeldLock = S("il blocco del movimento, preso dal suo modulo in modifica");

// Insertion and update of an order's detail share this one description, so both draw on the
// assessment detail by the same keys and the same availability column. The fields are filled by
// position and nearly all are strings: two swapped entries would still compile.
const DrawnDetail kCollectionDetail{S("CFREVERSALI"), S("IDREV"), S("CFDETTREVERSALI"), S("NUMDETTREV"),
                                    S("CFDETTACCERTAMENTI"), S("VWFRMCFDETTACC"), S("DISPREV"), {S("IDACC"), S("NUMDETTACC")},
                                    {S("IDCREDDEB")}, S("VWFRMCFDETTREV"), S("IMPATTUALE"),
                                    S("del dettaglio dell'accertamento"), S("già stornato"), true, S("della reversale")};

void RegisterDetails()
{
    // VWFRMCFDETTACC and DISPREV are also named in kCollectionDetail and in both variation
    // descriptions below; a change of view or column has to be made in all of them.
    RegisterFreeDetail({kAcc, S("fnCfDettAccIns"), S("fnCFDettAccAlert"), S("fnCfDettAccUpd"), S("CFACCERTAMENTI"), S("IDACC"),
                        S("CFDETTACCERTAMENTI"), S("NUMDETTACC"), S("VWFRMCFDETTACC"), S("DISPREV"), S("CFDETTREVERSALI"),
                        S("il debitore"), S("reversato"), S("dell'accertamento")});

    RegisterFunction(kRev, S("fnCFDettRevIns"),
                     WithSession({IdParam(S("IDREV")), IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), DateParam(), ActParam(), ObjectParam(),
                           CentreParam(), AmountParam(), In(S("RISERVATO1")), In(S("RISERVATO2"))}, true),
                     [](CallContext& c) { return InsertDrawn(c, kCollectionDetail); });
    // Unlike the insertion, the update is declared under a held lock. The detail's own number is
    // called NUMDETT here, while the amount check and the reductions call it NUMDETTREV.
    RegisterFunction(kRev, S("fnCFDettRevUpd"),
                     WithSession({IdParam(S("IDREV")), IdParam(S("NUMDETT")), IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), DateParam(),
                           ActParam(), ObjectParam(), CentreParam(), AmountParam(), In(S("RISERVATO1")), In(S("RISERVATO2"))}, false),
                     [](CallContext& c) { return UpdateDrawn(c, kCollectionDetail); })
        .underHeldLock(kHeldLock);

    // Whether an amount fits the collection order: the order must exist and not be annulled, the
    // amount be above zero and, in "U", not above what the detail being changed may take. In "I" the
    // assessment detail named is the caller's current row, not necessarily the one drawn on: the
    // insertion checks that one itself. The output slot gets the amount the check allowed.
    RegisterFunction(kRev, S("fnContrMaggEntr"),
                     {IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), AmountParam(),
                      In(S("MODO"), ParamType::Flag), SessionParam(), Out(S("DISPONIBILE"))},
                     [](CallContext& c) {
                         const auto order = c.sql().firstRow(S("SELECT DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {c.value(S("IDREV"))});
                         // No row means that the order does not exist, and this has to be tested
                         // before its annulment date is read from the row.
                         if (!order)
                             return c.fail(S("La reversale non esiste."));
                         if (!order->at(0).isNull())
                             return c.fail(S("La reversale è annullata."));
                         // This stands before the choice of mode, so an amount that is not
                         // positive is refused in both.
                         const Amount amount = RequirePositive(c, S("IMPORTO"));
                         // Any mode other than "U", an empty one included, takes the other branch,
                         // where the amount is checked against no limit.
                         if (c.text(S("MODO")) == QLatin1String("U")) {
                             // The limit is found by the order and its detail number alone; IDACC
                             // and NUMDETTACC are declared but not read in either mode.
                             const Amount most = Read(c, S("VWFRMCFDETTREV"), S("DISPMODIFIC"), {S("IDREV"), S("NUMDETTREV")},
                                                      {c.value(S("IDREV")), c.value(S("NUMDETTREV"))});
                             // The limit itself is allowed: with 100.00 available, 10000 cents
                             // pass and 10001 are refused. The comparison is made in whole cents,
                             // so no rounding comes into it.
                             if (amount.cents() > most.cents())
                                 return c.fail(S("L'importo supera la disponibilità del dettaglio dell'accertamento: %1.").arg(Available(most)));
                             c.setOutput(S("DISPONIBILE"), most.toWireText());
                         } else {
                             c.setOutput(S("DISPONIBILE"), amount.toWireText());
                         }
                         return 1;
                     });
}

// An annulled order is reduced no more, and a reduction already in a treasury list stays as it was
// listed (its deletion refuses the same).
void RefuseFixedReduction(CallContext& c, bool existing)
{
    // The callers get no result to test from this function, so a refusal has to end the call by
    // itself. An order that is not found passes here; only one with an annulment date is refused.
    const auto order = c.sql().firstRow(S("SELECT DTAANN FROM CFREVERSALI WHERE IDREV = ?"), {c.value(S("IDREV"))});
    if (order && !order->at(0).isNull())
        c.refuse(S("La reversale è annullata: i suoi storni non possono essere cambiati."));
    // A reduction being inserted has no number yet, so there is no row to look up in a list.
    if (!existing)
        return;
    const auto listed = c.sql().firstRow(S("SELECT NUMDISSTOR, DTADISSTOR FROM CFSTORNIREV WHERE IDREV = ? AND NUMDETTREV = ? AND NUMSTORNOREV = ?"),
                                         c.values({S("IDREV"), S("NUMDETTREV"), S("NUMSTORNOREV")}));
    // Either the list's number or its date is enough to fix the reduction.
    if (listed && (!listed->at(0).isNull() || !listed->at(1).isNull()))
        c.refuse(S("Lo storno %1 è in una distinta di tesoreria: non può essere cambiato.").arg(c.text(S("NUMSTORNOREV"))));
}

// The two descriptions are local to this function, so the registered lambdas capture them by
// value: a reference would dangle once registration returns.
void RegisterVariations()
{
    // The four positions: competence and residual increase and decrease.
    const Variation assessment{
        S("CFACCERTAMENTI"), S("IDACC"), S("CFDETTACCERTAMENTI"), {S("IDACC"), S("NUMDETTACC")}, S("CFVARACC"), S("NUMVARACC"),
        [](CallContext& c, QVariantHash& v) {
            RequireVariationType(c, S("E"));
            // Two sums are kept: change is the net effect with its sign, total adds the sizes. An
            // increase of 100.00 in IMPAUMCOMP with a decrease of 100.00 in IMPDIMCOMP gives
            // change 0 and total 20000 cents, and is accepted as a real variation.
            qint64 change = 0, total = 0;
            for (const char* column : {"IMPAUMCOMP", "IMPDIMCOMP", "IMPAUMRES", "IMPDIMRES"}) {
                const qint64 a = AmountOrZero(c, S(column)).cents();
                v.insert(S(column), a);
                // The sign comes from the column's name: those containing "AUM" add, the others
                // subtract. A column added to the list must follow that naming.
                change += QByteArray(column).contains("AUM") ? a : -a;
                total += a < 0 ? -a : a;
            }
            // Testing change instead would refuse a shift between competence and residual that
            // nets to zero.
            if (total == 0)
                c.refuse(S("L'importo della variazione è obbligatorio."));
            if (c.isNull(S("ESER")))
                c.refuse(S("L'esercizio è obbligatorio."));
            v.insert(S("ESER"), c.value(S("ESER")));
            v.insert(S("IDTIPOVAR"), c.value(S("IDTIPOVAR")));
            // Only the insertion declares FLRESIDUO, so the update leaves that column out of the
            // values. Anything but "S" is written as "N".
            if (c.function().indexOf(S("FLRESIDUO")) >= 0)
                v.insert(S("FLRESIDUO"), c.text(S("FLRESIDUO")) == QLatin1String("S") ? S("S") : S("N"));
            return Amount::fromCents(change);
        },
        [](CallContext&, const QVariantList& detail, Amount change) {
            // The message needs the availability before the variation, so the change is taken back
            // out of the figure after it. With 30.00 available and a decrease of 50.00, after is
            // -2000 and change -5000 cents: -2000 + 5000 = 3000, shown as 30.00.
            return std::vector<Check>{{S("VWFRMCFDETTACC"), S("DISPREV"), {S("IDACC"), S("NUMDETTACC")}, detail, [change](Amount after) {
                return S("Il dettaglio non può scendere sotto quanto già reversato: diminuibile al massimo di %1.")
                    .arg(FormatCurrency(Amount::fromCents(after.cents() - change.cents())));
            }}};
        }};
    // Insertion and update share these four, whose names must match the columns that the loop
    // above reads.
    const std::vector<Param> four{AmountParam(S("IMPAUMCOMP")), AmountParam(S("IMPDIMCOMP")), AmountParam(S("IMPAUMRES")),
                                  AmountParam(S("IMPDIMRES"))};
    std::vector<Param> ins{IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), IdParam(S("ESER")), ActParam(), ObjectParam(), CentreParam(),
                           DateParam(), IdParam(S("IDTIPOVAR"))};
    ins.insert(ins.end(), four.begin(), four.end());
    ins.push_back(SessionParam());
    // FLRESIDUO comes after the session parameter, which is why this list is completed by hand and
    // not through WithSession as the update's is.
    ins.push_back(In(S("FLRESIDUO"), ParamType::Flag));
    ins.push_back(Out(S("NUMNUOVO")));
    RegisterFunction(kAcc, S("fnCFVarAccIns"), ins, [assessment](CallContext& c) { return InsertVariation(c, assessment); });
    std::vector<Param> upd{IdParam(S("IDACC")), IdParam(S("NUMDETTACC")), IdParam(S("NUMVARACC")), IdParam(S("ESER")), ActParam(),
                           ObjectParam(), CentreParam(), DateParam(), IdParam(S("IDTIPOVAR"))};
    upd.insert(upd.end(), four.begin(), four.end());
    RegisterFunction(kAcc, S("fnCFVarAccUpd"), WithSession(upd, false), [assessment](CallContext& c) { return UpdateVariation(c, assessment); })
        .underHeldLock(kHeldLock);

    // The two functions below declare only the decrease amounts, IMPDIMCOMP and IMPDIMRES, so a
    // reduction has no increase to enter.
    const Variation reduction = ReductionOf({S("CFREVERSALI"), S("IDREV"), S("CFDETTREVERSALI"), S("NUMDETTREV"), S("CFSTORNIREV"),
                                             S("NUMSTORNOREV"), S("VWFRMCFDETTREV"), {S("IDACC"), S("NUMDETTACC")}, S("VWFRMCFDETTACC"),
                                             S("DISPREV"), S("della reversale"), S("del dettaglio dell'accertamento"), false});
    RegisterFunction(kRev, S("fnCFStorniRevIns"),
                     WithSession({IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), IdParam(S("ESER")), ActParam(), ObjectParam(), CentreParam(),
                           DateParam(), AmountParam(S("IMPDIMCOMP")), AmountParam(S("IMPDIMRES"))}, true),
                     [reduction](CallContext& c) {
                         // The guard must come before the write. It gets false because
                         // NUMSTORNOREV is not among this function's parameters.
                         RefuseFixedReduction(c, false);
                         return InsertVariation(c, reduction);
                     });
    RegisterFunction(kRev, S("fnCFStorniRevUpd"),
                     WithSession({IdParam(S("IDREV")), IdParam(S("NUMDETTREV")), IdParam(S("NUMSTORNOREV")), IdParam(S("ESER")), ActParam(),
                           ObjectParam(), CentreParam(), DateParam(), AmountParam(S("IMPDIMCOMP")), AmountParam(S("IMPDIMRES"))}, false),
                     [reduction](CallContext& c) {
                         // With true the guard also looks up the stored reduction, by order,
                         // detail and reduction number, before anything is changed.
                         RefuseFixedReduction(c, true);
                         return UpdateVariation(c, reduction);
                     })
        .underHeldLock(kHeldLock);
}

} // namespace

void RegisterRevenueDetailFunctions()
{
    RegisterDetails();
    RegisterVariations();
}

} // namespace corvan::db
