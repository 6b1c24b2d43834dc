#pragma once
// The three lists of collection orders (ELENCOREV, REVCODMEC, GIORNENTR): the server writes their
// rows for the session (pkGestStampeEntrate) and names the views the form prints.
// - TFormStampaElencoRev: the orders of a year from a date, with the assessments they collect and
//   their total, optionally of one range, chapter, U.E.B., debtor or user, or the annulled ones
//   only ("RptElencoReversali.rtm", personal layouts allowed);
// - TFormStampaRiscCodMec: the orders of a range of years by U.E.B. and economic item, grouped by
//   either first ("RptRiscCodMecc.rtm");
// - TFormStampaGiornaleEntrate: the journal of the year's orders in number order with residues,
//   competence, what was collected and what is left ("RptGiornaleIncassi.rtm").

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "movements/FrmStampaCodMec.h"
#include "movements/FrmStampaGiornale.h"
#include "revenue/RevenueListPrintForm.h"

namespace corvan {
namespace budget {
class TDMPEG;
}
}

namespace corvan::revenue {

class TDMGestEntrata;

class TFormStampaElencoRev : public TRevenueListPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaElencoRev(TDMGestEntrata* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The year typed restricts the orders and chapters looked up.
    void YearChanged();

    controls::TCVEdit *CVEEsercizio = nullptr, *CVERevInizio = nullptr, *CVERevFine = nullptr, *CVEData = nullptr, *CVECapitolo = nullptr,
                      *CVEArticolo = nullptr, *CVEUeb = nullptr, *CVEDebitore = nullptr;
    QLabel *LblDesRevInizio = nullptr, *LblDesRevFine = nullptr, *LblDesDebitore = nullptr;
    controls::TCVRadioGroup* RGAnnullate = nullptr;
    controls::TCVDBLookupCombo* CBUtente = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaElencoRev);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    enum LookUpKind { OrderFrom, OrderTo, Date, Chapter, Ueb, Debtor };
    void lookUp(LookUpKind kind);
    TDMGestEntrata* m_data;
};

class TFormStampaRiscCodMec : public movements::TFormStampaCodMec {
    Q_OBJECT
public:
    TFormStampaRiscCodMec(TDMGestEntrata* data, budget::TDMPEG* peg, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // the names the collection orders' list gives its controls
    controls::TCVEdit *&EdtRevInizio = EdtOrdInizio, *&EdtRevFine = EdtOrdFine;
    QLabel *&LblDesRevInizio = LblDesOrdInizio, *&LblDesRevFine = LblDesOrdFine;
};

class TFormStampaGiornaleEntrate : public movements::TFormStampaGiornale {
    Q_OBJECT
public:
    explicit TFormStampaGiornaleEntrate(TDMGestEntrata* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // the names the collection orders' journal gives its controls
    controls::TCVEdit *&CVERevInizio = CVEOrdInizio, *&CVERevFine = CVEOrdFine;
    controls::TCVRadioGroup*& CVRGIncassate = CVRGPagati;
};

} // namespace corvan::revenue
