#include "database/withholding/WithholdingDatabase.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"
#include "database/withholding/Form770.h"

#include <mutex>

namespace corvan::db {

void RegisterWithholdingPayOver();
void RegisterWithholdingCollection();
void DeclareWithholdingDemo(Module& m);
void RegisterWithholdingTypes();
void RegisterWithholdingRowFunctions();

void RegisterWithholdingDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("withholding"), WithholdingModuleVersion);
        // The rates are percentages: PERCASS the share of the amount subject to withholding, PERCRIT the
        // withholding on that share, then INPS and the regional, provincial and municipal surcharges.
        // CODTRIB: the tax payment code it is paid over with; QUADRO770: the part of form 770 it goes in.
        Columns(m.table(QStringLiteral("CFTIPIRITENUTE")),
                QStringLiteral("*IDTIPORIT:i CODTIPORIT:t10 DESTIPORIT:m255 CODTRIB:t4 QUADRO770:t10 CODAERARIA:t9"))
            .rate(QStringLiteral("PERCASS"))
            .rate(QStringLiteral("PERCRIT"))
            .rate(QStringLiteral("PERCINPS"))
            .rate(QStringLiteral("PERCREG1"))
            .rate(QStringLiteral("PERCPROV1"))
            .rate(QStringLiteral("PERCCOM"))
            // 1 split payment, 2 reverse charge: the VAT of an invoice withheld from its supplier
            .integer(QStringLiteral("SPLIT"))
            .lockStamp(QStringLiteral("CODSES"));
        // The tax payment codes (codici tributo); FL770S: reported in form 770.
        Columns(m.table(QStringLiteral("CFCODTRIB")), QStringLiteral("*CODTRIB:t4 DESTRIB:m255 FL770S:f"))
            .lockStamp(QStringLiteral("CODSES"));
        // The types as the look-ups read them, the description in all its languages.
        m.view(QStringLiteral("VWFRMCFTIPIRITENUTE"),
               QStringLiteral("SELECT t.IDTIPORIT AS ID, t.IDTIPORIT, t.CODTIPORIT, ") + MlAs(QStringLiteral("DESTIPORIT"), QStringLiteral("t")) +
                   QStringLiteral(", t.PERCASS, t.PERCRIT, t.PERCINPS, t.PERCREG1, t.PERCPROV1, t.PERCCOM, t.CODSES, t.TMSLOCK "
                                  "FROM CFTIPIRITENUTE t"));
        // IMPORTO is the taxable amount, IMPRIT the withholding; the other amounts its parts
        Columns(m.table(QStringLiteral("CFDETTRIT")),
                QStringLiteral("*IDMAND:i *NUMDETTMAND:i *IDTIPORIT:i IMPORTO:a IMPRIT:a IMPNSOGG:a IMPINPS:a IMPREG1:a IMPPROV1:a "
                               "IMPCOM:a"))
            .lockStamp(QStringLiteral("CODSES"));
        // One row per withholding of a payment-order detail; IMPRITMAND counts 0 when not given.
        m.view(QStringLiteral("VWFRMMANDFATRIT"),
               QStringLiteral("SELECT r.IDMAND, r.NUMDETTMAND, r.IDTIPORIT, COALESCE(r.IMPRIT, 0) AS IMPRITMAND, r.IMPORTO "
                              "FROM CFDETTRIT r"));
        // Where a type is collected and paid over in a year: its revenue and expenditure chapters with
        // their cost centres, and the creditor who receives what was withheld.
        Columns(m.table(QStringLiteral("CFTIPIRITCAPPEG")),
                QStringLiteral("*IDTIPORIT:i *ESER:i IDCAPENTRATA:i IDCAPSPESA:i IDCREDDEBS:i CODCDCENTRATA:t4 CODCDCSPESA:t4"))
            .lockStamp(QStringLiteral("CODSES"));
        // The candidates of the orders from withholdings that a session holds, and its choice; the
        // orders its last generation made.
        Table& candidates = m.table(QStringLiteral("CFGENMANDREVSEL"));
        Columns(candidates, QStringLiteral("*IDREV:i *NUMDETTREV:i CODSES:i FLSEL:f"));
        candidates.index({QStringLiteral("CODSES")});
        Table& generated = m.table(QStringLiteral("CFMANDDAREVGEN"));
        Columns(generated, QStringLiteral("*IDMAND:i CODSES:i"));
        generated.index({QStringLiteral("CODSES")});
        DeclareSessionRows(QStringLiteral("CFGENMANDREVSEL"));
        DeclareSessionRows(QStringLiteral("CFMANDDAREVGEN"));
        DeclareForm770(m);
        DeclareWithholdingDemo(m);
        RegisterWithholdingTypes();
        RegisterForm770();
        RegisterForm770File();
        RegisterWithholdingPayOver();
        RegisterWithholdingCollection();
        RegisterWithholdingRowFunctions();
    });
}

} // namespace corvan::db
