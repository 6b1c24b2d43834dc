#pragma once
// The search of the revenue form and the conditions of its trees: pure functions from what the
// user typed to a condition whose every value is bound by name, and the texts of the residual
// management. Nothing here opens a query; the form applies the condition (ApplyBoundCondition).

#include "values/Amount.h"
#include "movements/BoundCondition.h"

#include <QString>

namespace corvan::revenue {

using movements::BoundCondition;

// The search group as typed. Texts are taken as the edits hold them: number and ids may carry the
// mask's blanks, dates are "dd/mm/yyyy" (anything shorter, or the empty mask, is no date).
struct RevenueSearchInput {
    enum Mode { Assessments = 2, CollectionOrders = 3 };
    enum ListChoice { ListAll = 0, ListGiven = 1, ListNone = 2 };   // "Tutti", "Sì  N°", "No"
    enum PrintChoice { PrintAll = 0, PrintGiven = 1, PrintNone = 2 }; // "Tutte", "Sì in data", "No"

    int mode = Assessments;
    QString number;      // EdtNumFlt
    QString date;        // EdtDataFlt
    QString actDate;     // EdtDataAtto
    QString actNumber;   // EdtNumAtto
    QString actTypeId;   // EdtTipoAtto
    Amount amount;       // EdtImporto; 0 is no condition
    QString subject;     // EdtNote
    QString debtorId;    // id of the debtor frame
    bool cancelledOnly = false; // RGFlt on "Annullate" (orders)
    QString year;        // the year combo
    bool residuals = false;     // BtnResidui down (assessments)
    bool reservedOnly = false;  // RGPrenotati on "Prenotati" (assessments)
    int listChoice = ListAll;   // RGDistFlt (orders)
    QString listNumber;         // EdtNumDistFlt
    int printChoice = PrintAll; // RGStampaFlt (orders)
    QString printDate;          // EdtDataStampaFlt
    // The table the list selects from, that the debtor and "Prenotati" tests refer to: the header view
    // name (VWFRMCFACC, or the residual session view) for assessments, the orders' view for orders.
    QString headView;
};

// The condition of the search group (empty text when nothing is typed). Names bound: FLTNUM,
// FLTDATA, FLTDATAATTO, FLTNUMATTO, FLTTIPOATTO, FLTIMPORTO (cents), FLTOGGETTO ("%text%"),
// FLTDEB, FLTESER, FLTNUMDIST, FLTDATASTAMPA (dates ISO).
BoundCondition BuildRevenueSearchFilter(const RevenueSearchInput& input);

// "dd/mm/yyyy" typed in full and a real day: the ISO date; otherwise empty.
QString SearchDate(const QString& typed);

// --- the trees of the view face
// A chapter node of DBTreePEG (page "Capitolo", "Visualizza tutti" up): its chapter; empty id, no condition.
BoundCondition RevenueChapterNodeFilter(const QString& idCapitolo);
// A manager of DBTreeCDR.
BoundCondition RevenueManagerNodeFilter(const QString& codResp);
// The filter of the chapter tree from EdtCapitolo, EdtArticolo and EdtRespCap; in mode 2 only the
// chapters with assessments (FLCONACC) unless every chapter is asked for or residuals are shown.
// Bound: FLTCAP, FLTART, FLTRESP.
BoundCondition RevenueChapterTreeFilter(int mode, const QString& chapter, const QString& article, const QString& codResp,
                                        bool allChapters, bool residuals);

// --- residual management
// "31/12/" and the year before `year` ("" when the year is no number): the date of the residual views.
QString RevenueResidualDate(const QString& year);
// "residui al 31/12/2014" for 2015: the caption of LTitle while residuals are shown.
QString RevenueResidualTitle(const QString& year);
// The title of the amount column of DBGridAcc: "Acc. Residuo" with residuals, "Accertato" without.
QString RevenueAssessedColumnTitle(bool residuals);
// The head query of the revenue module's assessments over the residual view; "" when the name is no identifier.
QString RevenueResidualHeadSql(const QString& view);
// "SELECT * FROM " and the view; "" when the name is no identifier.
QString RevenueSelectAllFrom(const QString& view);
// The filter of the browsing assessments over the residual view: the chapter of the tree.
QString RevenueResidualChapterFilter();

} // namespace corvan::revenue
