// The numbered lists (distinte) of collection orders, on the engine the payment orders' lists share.
//
// Preparing (fnVWDistReversali "N") writes the list's rows for the session (CFSTAMPADISTREV);
// fnUpdCfStampaDistRev leaves orders out of it; fnUpdDistReversali records it (CFDISTINTEREV with its
// rows CFDETTDISTINTEREV); fnCFStampaDistRevAnnulla discards the session's prepared list, or annuls
// the last recorded list of the year. A reprint (fnVWDistReversali "S") selects recorded lists for the
// session. Both name a view of the rows and one of the lists' heads with their totals.

#include "database/engine/Function.h"
#include "database/expenditure/prints/TreasuryLists.h"

namespace corvan::db {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkGestStampeEntrate");
} // namespace

void DeclareTreasuryList(Module& m) { DeclareTreasuryListTables(m, CollectionListSide()); }

void RegisterTreasuryList()
{
    const TreasuryListSide& side = CollectionListSide();
    RegisterFunction(kPackage, S("fnVWDistReversali"),
                     {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("DTALAVORO"), ParamType::Date),
                      In(S("REVDA"), ParamType::Integer), In(S("REVA"), ParamType::Integer), In(S("DTADA"), ParamType::Date),
                      In(S("DTAA"), ParamType::Date), In(S("FLRISTAMPA"), ParamType::Flag), In(S("DISTDA"), ParamType::Integer),
                      In(S("DISTA"), ParamType::Integer), In(S("IDRUTENTE"), ParamType::Integer), In(S("IDRGRUTENTI"), ParamType::Integer),
                      Out(S("NUMDISTINTA")), Out(S("VISTADETT")), Out(S("VISTATEST"))},
                     [&side](CallContext& c) {
                         const QString kind = c.text(S("FLRISTAMPA")).trimmed().toUpper();
                         if (kind == QLatin1String("N"))
                             return PrepareTreasuryList(c, side, c.value(S("ESER")),
                                                        {c.value(S("REVDA")), c.value(S("REVA")), c.value(S("DTADA")), c.value(S("DTAA")),
                                                         c.value(S("IDRUTENTE")), c.value(S("IDRGRUTENTI"))},
                                                        S("NUMDISTINTA"), true);
                         if (kind == QLatin1String("S")) {
                             c.setOutput(S("NUMDISTINTA"), QString());
                             return SelectTreasuryListsForReprint(c, side, c.value(S("ESER")), c.value(S("DISTDA")), c.value(S("DISTA")));
                         }
                         return c.fail(S("Scelta non valida: 'N' stampa, 'S' ristampa."));
                     });
    RegisterFunction(kPackage, S("fnUpdCfStampaDistRev"), {SessionParam(S("CODSES")), In(S("IDREV"), ParamType::Integer)},
                     [&side](CallContext& c) { return LeaveOutOfTreasuryList(c, side, c.value(S("IDREV"))); })
        .withoutLock(S("changes only the session's own prepared list"));
    RegisterFunction(kPackage, S("fnUpdDistReversali"), {SessionParam(S("CODSES"))}, [&side](CallContext& c) { return RecordTreasuryList(c, side); })
        .withoutLock(S("writes only the list fields of printed orders, which no form edits; their new stamp refuses a form's stale write"));
    RegisterFunction(kPackage, S("fnCFStampaDistRevAnnulla"),
                     {In(S("NUMDISTINTA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))},
                     [&side](CallContext& c) { return AnnulTreasuryList(c, side, c.value(S("NUMDISTINTA")), c.value(S("ESER"))); });
}

} // namespace corvan::db
