// The movement face of the expenditure form: the header of the current movement of each kind, the
// budget panels with the totals the server computes, the detail, variation and invoice pages and the
// enabling of their buttons.

#include "expenditure/FrmGestSpesa.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "movements/MovementLabels.h"
#include "movements/MovementPanel.h"
#include "movements/PagePairs.h"
#include "movements/StampDuty.h"
#include "values/Amount.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

namespace corvan::expenditure {

namespace form = corvan::movements::form;

namespace {

// Literals are decoded as UTF-8, so field names and separators do not depend on the locale of the
// machine.
QString L(const char* s) { return QString::fromUtf8(s); }

// Reads an amount out of a call's string output. Text that does not parse gives a default Amount,
// so a malformed output cannot be told from a default one by the callers.
Amount WireAmount(const QString& text) { return Amount::parse(text.trimmed()).value_or(Amount()); }

// Outputs of a totals call shown as currency, each where its slot says.
void ShowAmounts(const QStringList& args, const std::initializer_list<std::pair<int, QLabel*>>& targets)
{
    // QStringList::value returns an empty string for a slot beyond the end, so a short list shows
    // the default amount where operator[] would be out of range.
    for (const auto& [slot, label] : targets)
        label->setText(FormatCurrency(WireAmount(args.value(slot))));
}

// Builds the caption of a chapter: "1010", "2" and "Carta" give "1010/2 - Carta". Without a
// chapter the whole caption is empty, so that no lone separators are shown.
QString Joined(const QString& chapter, const QString& article, const QString& description)
{
    if (chapter.isEmpty())
        return QString();
    return chapter + L("/") + article + L(" - ") + description;
}

// Accepts a null field pointer, which is what the payment order header passes when it has no row;
// that and a null value both blank the date.
void SetDate(controls::TCVDBDateTime* edit, TField* f) { edit->SetDate(f && !f->isNull() ? f->asDate() : QDate()); }

} // namespace

// An empty string means there is no row or the query lacks the field, which is different from a
// formatted zero. ShowMovementTotals uses this difference to decide whether to overwrite a label.
QString TFormGestSpesa::amountText(TDataSet* d, const char* field) const
{
    if (!hasRows(d) || !d->findField(L(field)))
        return QString();
    return FormatCurrency(d->findField(L(field))->asAmount());
}

QString TFormGestSpesa::StampDutyCaption(const QString& code) { return movements::PaymentOrderStampCaption(code); }

// --- look-ups -----------------------------------------------------------------------------------------

QString TFormGestSpesa::ActDescription(const QString& idAtto) const { return movements::ActDescription(session(), idAtto); }

QString TFormGestSpesa::CentreDescription(const QString& numCdr) const { return movements::CentreDescription(numCdr); }

QString TFormGestSpesa::CostCentreDescription(const QString& codCdc) const { return movements::CostCentreDescription(codCdc); }

QString TFormGestSpesa::ManagerDescription(const QString& codCdr) const { return movements::ManagerDescription(session(), codCdr); }

QString TFormGestSpesa::CreditorName(const QString& idCredDeb) const { return movements::SubjectName(session(), idCredDeb); }

QString TFormGestSpesa::VariationTypeDescription(const QString& idTipoVar) const { return movements::VariationTypeDescription(idTipoVar); }

// --- the current movement ---------------------------------------------------------------------------------

bool TFormGestSpesa::ShowCurrentMovement()
{
    // The steps below read the row the header method leaves its query on, so the header comes
    // first. The result says whether the wanted movement was found.
    if (!m_data)
        return false;
    bool found = false;
    switch (CurrentKind()) {
    case KindLiquidation:
        found = ShowLiquidationHeader();
        break;
    case KindPaymentOrder:
        found = ShowPaymentOrderHeader();
        break;
    // Any kind other than liquidation and payment order is treated as a commitment; the panels
    // below mostly follow the same convention.
    default:
        found = ShowCommitmentHeader();
        break;
    }
    // Runs even when the movement was not found, because it reads the order and commitment detail
    // queries and not the header.
    ShowOrderTotals();
    // When the movement is not found the panels, tabs and buttons below are left as they were; the
    // caller learns it from the false result.
    if (found) {
        PCImpLiqMan->update();
        ShowChapterData();
        ShowTiedTotals();
        ShowMovementTotals();
        // The detail page goes before the variation and invoice pages: it resets the commitment's
        // invoice buttons from the user's right, and the other two then narrow them by the rows
        // present.
        ShowDetailPage();
        ShowVariationPage();
        ShowInvoicePage();
        UpdatePageTabs();
    }
    return found;
}

void TFormGestSpesa::ShowOrderTotals()
{
    TDataSet* orders = m_data->CMOrdini;
    TDataSet* detail = m_data->CFDettImp;
    // findField is tested before fieldByName so that a detail query without the IMPEGNATO column
    // counts as not committed. A null value counts the same way.
    const bool committed = hasRows(detail) && detail->findField(L("IMPEGNATO")) && !detail->fieldByName(L("IMPEGNATO"))->isNull();
    if (hasRows(orders) && committed) {
        RecomputeOrderTotals();
    } else {
        // With no orders, or nothing committed, there is no total to work out: it is cleared and
        // the detail's own IMPINI is shown, or a blank if there is no detail row.
        LTotOrdini->clear();
        LImportoOrdDaOrd->setText(amountText(detail, "IMPINI"));
    }
}

bool TFormGestSpesa::ShowCommitmentHeader()
{
    TCVOraQuery* head = m_data->CfImpegni;
    bool found = true;
    const QString id = CurrentIdImp();
    // The commitment is searched by id unless the view-all button is down and the residuals button
    // is up. In that one combination the query stays on its present row and the result is true,
    // even for an empty query.
    if (!BtnViewAll->isChecked() || BtnResidui->isChecked())
        found = hasRows(head) && !id.isEmpty() && head->locate(L("IDIMP"), id.toLongLong());
    // Read after the locate, so that the position belongs to the row just reached.
    LContImp->setText(RecordPosition(head));
    const bool rows = hasRows(head);
    auto text = [&](const char* f) { return rows ? fieldText(head, f) : QString(); };
    // The twelve edits are matched by position, in the same order for the three kinds of movement:
    // year, number, act id, chapter id, date, act, subject, centre, manager, chapter, article,
    // amount. Swapping two would show values in the wrong box.
    LockStampImp = movements::panel::ShowHead(head, "NUMIMP", "DTAIMP",
                                              {EdtEserImp, EdtNumImp, EdtIdAttoImp, EdtIdCapImp, EdtDataImp, EdtAttoImp, EdtOggettoImp,
                                               EdtCdrImp, EdtRespImp, EdtCapImp, EdtArtImp, EdtImpImp});
    EdtImpIns->SetAmount(rows ? head->fieldByName(L("IMPSTORNO"))->asAmount() : Amount());
    // Kept in a member because ShowTiedTotals uses it later in the same refresh; an empty value
    // makes that method do nothing.
    IdDestUsoImp = text("IDDESTUSO");
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // the chapter's description, and "Residuo" when the chapter is of another year than the commitment
    QString chapterYear;
    EdtDesArtImp->clear();
    // The query must be open and the id non-empty before the locate, as an empty id would be
    // searched as 0. The locate moves the cursor of a query held by the shared data module, so
    // other readers of it find it on this chapter.
    if (g && g->CfCapitoliPeg->active() && !text("IDCAPITOLO").isEmpty() &&
        g->CfCapitoliPeg->locate(L("IDCAPITOLO"), text("IDCAPITOLO").toLongLong())) {
        chapterYear = g->CfCapitoliPeg->fieldByName(L("ESER"))->asString().trimmed();
        EdtDesArtImp->setText(table::ShownText(g->CfCapitoliPeg->fieldByName(L("DESANAGRCAP"))));
    }
    // A chapter of 2023 under a commitment of 2024 shows the label. If the chapter was not found
    // its year is empty and the label is hidden, since nothing can be compared.
    LResiduo->setVisible(!chapterYear.isEmpty() && chapterYear != text("ESER"));
    const bool destinations = g && hasRows(g->VwFrmCfDestUsoDest);
    // Noted before the page is disabled, because a toolbox may leave a current page by itself once
    // it is disabled. Afterwards it would be too late to know that the budget page must take its
    // place.
    const bool wasShown = CastellettoImp->currentWidget() == CIDest;
    CastellettoImp->setItemEnabled(CastellettoImp->indexOf(CIDest), destinations);
    CIDest->setVisible(destinations);
    if (wasShown && !destinations)
        CastellettoImp->setCurrentWidget(CIBilancioImp);
    // Both queries have to be on the same destination. The conditions stop at the first failure,
    // so a missing module, an empty id or a closed query prevents the locates that follow it.
    const bool located = g && !IdDestUsoImp.isEmpty() && g->VwFrmCfDestUsoDest->active() &&
                         g->VwFrmCfDestUsoDest->locate(L("IDDESTUSO"), IdDestUsoImp.toLongLong()) && g->VwFrmCfDestUsoCap->active() &&
                         g->VwFrmCfDestUsoCap->locate(L("IDDESTUSO"), IdDestUsoImp.toLongLong());
    if (located) {
        TDataSet* cap = g->VwFrmCfDestUsoCap;
        LDesDestUso->setText(table::ShownText(cap->fieldByName(L("DESDEST"))));
        LDestUsoCap->setText(tr("Cap: E - ") + fieldText(cap, "CAPE") + L("/") + fieldText(cap, "ARTE") + L("-") + fieldText(cap, "UEBE"));
        LDestSpecImp->setText(tr("Dest : ") + table::ShownText(cap->fieldByName(L("DESDEST"))));
    } else {
        // The five totals are cleared here together with the captions because ShowTiedTotals
        // returns early on an empty destination and would leave the amounts of the previous
        // commitment on screen.
        for (QLabel* l : {LDesDestUso, LDestUsoCap, LDestSpecImp, LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc})
            l->clear();
    }
    LblDesCodGestImp->setText(fieldText(m_data->CFCodGestImp, "DESGESTIMP"));
    // A commitment carried over from number 15 of 2022 gets "15/2022" in the title. The other
    // branch must restore the plain title, or the old number would stay for the next commitment.
    if (hasRows(m_data->CFImpReimp))
        GBTestImp->setTitle(tr(" Dati dell'impegno reimputato dal n° ") + fieldText(m_data->CFImpReimp, "NUMIMPOLD") + L("/") +
                            fieldText(m_data->CFImpReimp, "ESEROLD") + L(" "));
    else
        GBTestImp->setTitle(tr(" Dati dell'impegno "));
    return found;
}

bool TFormGestSpesa::ShowLiquidationHeader()
{
    TCVOraQuery* head = m_data->CfLiquidazioni;
    bool found = true;
    const QString id = CurrentIdLiq();
    // With the view-all button down the query's present row is taken as it is and found stays
    // true; otherwise the row must be reached by id, and an empty id counts as not found.
    if (!BtnViewAll->isChecked())
        found = hasRows(head) && !id.isEmpty() && head->locate(L("IDLIQ"), id.toLongLong());
    // A form opened for another function updates the counters even while they are hidden. One
    // opened for liquidations leaves them alone when the label is not visible, which in Qt is also
    // the case when a parent is hidden.
    if (LContLiq->isVisible() || FormFunction != FunctionLiquidations) {
        LContLiq->setText(RecordPosition(head));
        LConTotLiq->setText(RecordTotal(head));
    }
    LockStampLiq = movements::panel::ShowHead(head, "NUMLIQ", "DTALIQ",
                                              {EdtEserLiq, EdtNumLiq, EdtIdAttoLiq, EdtIdCapLiq, EdtDataLiq, EdtAttoLiq, EdtOggettoLiq,
                                               EdtCDRLiq, EdtRespLiq, EdtCapLiq, EdtArtLiq, EdtImpLiq});
    return found;
}

bool TFormGestSpesa::ShowPaymentOrderHeader()
{
    TCVOraQuery* head = m_data->CfMandati;
    bool found = true;
    const QString id = CurrentIdMand();
    // Same rule as for a liquidation: the id matters only while the view-all button is up.
    if (!BtnViewAll->isChecked())
        found = hasRows(head) && !id.isEmpty() && head->locate(L("IDMAND"), id.toLongLong());
    if (LContMan->isVisible() || FormFunction != FunctionPaymentOrders) {
        LContMan->setText(RecordPosition(head));
        LConTotMan->setText(RecordTotal(head));
    }
    const bool rows = hasRows(head);
    auto text = [&](const char* f) { return rows ? fieldText(head, f) : QString(); };
    // Gives a null pointer when there is no row, or when the query lacks the column, and SetDate
    // turns that into a blank date.
    auto field = [&](const char* f) { return rows ? head->findField(L(f)) : nullptr; };
    LockStampMand = movements::panel::ShowHead(head, "NUMMAND", "DTAMAND",
                                               {EdtEserMan, EdtNumMan, EdtIdAttoMan, EdtIdCapMan, EdtDataMan, EdtAttoMan, EdtOggettoMan,
                                                EdtCDRMan, EdtRespMan, EdtCapMan, EdtArtMan, EdtImpMan});
    EdtNumDis->SetText(text("NUMDISTINTA"));
    SetDate(EdtDtaScad, field("DTASCAD"));
    SetDate(EdtDataDistinta, field("DTADISTINTA"));
    SetDate(EdtDataStampa, field("DTASTAMPA"));
    SetDate(EdtDataAnn, field("DTAANN"));
    MMotivAnn->SetMLText(rows ? head->fieldByName(L("MOTIVAZANN"))->asString() : QString());
    // The cancellation date alone marks the order as cancelled here; it decides both the tooltip
    // of the substitute button and the note line further down.
    const bool cancelled = !text("DTAANN").isEmpty();
    BtnMandatoSost->setToolTip(cancelled ? tr("Elenco Mandati Sostitutivi") : tr("Gestione Mandato Sostitutivo"));
    LblBollo->setText(StampDutyCaption(text("BOLLO")));
    LblCodSpese->setText(text("CODSPESE"));
    LblTipoImputaz->setText(text("CODTIPOIMP"));
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    const QString dest = text("IDDESTUSO");
    // The label is hidden as well as cleared when the destination is missing or cannot be located,
    // so an order without one shows no trace of the previous order's.
    if (g && !dest.isEmpty() && g->VwFrmCfDestUsoCap->active() && g->VwFrmCfDestUsoCap->locate(L("IDDESTUSO"), dest.toLongLong())) {
        LDestSpecMan->setText(tr("Dest : ") + table::ShownText(g->VwFrmCfDestUsoCap->fieldByName(L("DESDEST"))));
        LDestSpecMan->show();
    } else {
        LDestSpecMan->clear();
        LDestSpecMan->hide();
    }
    // the note line: a cancellation says nothing else
    const QString substitute = text("IDMANDSOST").isEmpty() ? QString()
                                                            : tr("sostitutivo del mand. n° ") + fieldText(m_data->CFMandSost, "NUMMAND");
    QString note;
    QColor colour;
    // The first match wins: cancelled in red, then born from a withholding in blue, then a plain
    // substitute in green. A cancelled order that is also a substitute shows just the
    // cancellation.
    if (cancelled) {
        note = tr("Mandato ANNULLATO");
        colour = Qt::red;
    } else if (rows && CurrentOrderFromWithholding()) {
        // The substitute text may be empty here. When it is not, both facts go on one line, as in
        // "Mandato da reversale di ritenuta sostitutivo del mand. n° 12".
        note = tr("Mandato da reversale di ritenuta ") + substitute;
        colour = Qt::blue;
    } else if (!substitute.isEmpty()) {
        note = tr("Mandato ") + substitute;
        colour = QColor(0x00, 0x80, 0x00);
    }
    LblNoteAggMand->setText(note);
    // QColor::name gives the "#rrggbb" form that a style sheet accepts, so the green becomes
    // "#008000". With no note the sheet is emptied and the previous colour goes with it.
    LblNoteAggMand->setStyleSheet(note.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(colour.name()));
    LblNoteAggMand->setVisible(!note.isEmpty());
    // The group is 16 taller while a note is shown, and goes back to 112 when there is none.
    movements::page::FitHeight(GrpDatiMand, note.isEmpty() ? 112 : 128);
    LMan->setText(tr("Mandato"));
    // The variations tab needs both a list number on the order and at least one variation. It has
    // to be settled in the header, because ShowVariationPage looks at the tab's visibility to
    // decide whether to fill it.
    PCDettagliMan->setTabVisible(PCDettagliMan->indexOf(TSVariazioniMan), !text("NUMDISTINTA").isEmpty() && hasRows(m_data->CfVarMan));
    LCodGest->setText(hasRows(m_data->CfCodGestMand)
                          ? fieldText(m_data->CfCodGestMand, "CODGESTMAND") + L(" - ") + fieldText(m_data->CfCodGestMand, "DESGESTMAND")
                          : QString());
    ChkMandCop->setChecked(text("FLACOPERTURA") == QLatin1String("S"));
    LblDesContoTesor->setText(text("DESCONTOTESOR"));
    return found;
}

// --- budget panels ---------------------------------------------------------------------------------------

void TFormGestSpesa::ShowChapterData()
{
    const int k = CurrentKind();
    TDataSet* head = k == KindLiquidation ? static_cast<TDataSet*>(m_data->CfLiquidazioni)
                     : k == KindPaymentOrder ? static_cast<TDataSet*>(m_data->CfMandati)
                                             : static_cast<TDataSet*>(m_data->CfImpegni);
    const QString chapter = fieldText(head, "IDCAPITOLO");
    // A movement without a chapter leaves the budget panel untouched, captions included.
    if (chapter.isEmpty())
        return;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    QString description;
    if (g && g->CfCapitoliPeg->active() && g->CfCapitoliPeg->locate(L("IDCAPITOLO"), chapter.toLongLong()))
        description = table::ShownText(g->CfCapitoliPeg->fieldByName(L("DESANAGRCAP")));
    const QString shown = Joined(fieldText(head, "CAP"), fieldText(head, "ART"), description);
    auto harmonised = [&](QLabel* ueb, QLabel* miss, QLabel* progr, QLabel* tit, QLabel* macr, QLabel* codP, QLabel* desP, QLabel* copFpv,
                          QLabel* fpv, controls::TCVCurrencyEdit* cash) {
        QStringList a{chapter, GetSessionCode()};
        // Each "?" holds the place of an output, so the slot numbers used after the call depend on
        // how many inputs come first. With two inputs the eleven outputs are slots 2 to 12.
        for (int i = 0; i < 11; ++i)
            a << L("?");
        // A failed call leaves the labels and the cash amount as they were, since nothing has been
        // written before this point.
        if (!CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpegniCap118"), a))
            return;
        const QList<QLabel*> labels{ueb, miss, progr, tit, macr, codP, desP, copFpv, fpv};
        // The order of the list is the order of the outputs: nine labels take slots 2 to 10, and
        // the cash amount follows in slot 11. Inserting a label would shift the ones after it.
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(a.value(2 + i));
        cash->SetAmount(WireAmount(a.value(11)));
    };
    // stanziato, aumenti, diminuzioni and the total are read at `from`; the current appropriation is computed
    auto position = [&](const QStringList& a, int from, controls::TCVCurrencyEdit* appropriated, controls::TCVCurrencyEdit* up,
                        controls::TCVCurrencyEdit* down, controls::TCVCurrencyEdit* total, controls::TCVCurrencyEdit* current) {
        // Four consecutive outputs are read from the starting slot. With 1000 appropriated, 200
        // up, 50 down and a total of 900, the current appropriation is 1150 and the value
        // returned, what is still available, is 250.
        const Amount s = WireAmount(a.value(from)), u = WireAmount(a.value(from + 1)), d = WireAmount(a.value(from + 2)),
                     t = WireAmount(a.value(from + 3));
        appropriated->SetAmount(s);
        up->SetAmount(u);
        down->SetAmount(d);
        total->SetAmount(t);
        // Added up in whole cents, so no rounding can creep in: 100000 + 20000 - 5000 gives
        // 115000.
        current->SetAmount(Amount::fromCents(s.cents() + u.cents() - d.cents()));
        return Amount::fromCents(s.cents() + u.cents() - d.cents() - t.cents());
    };
    switch (k) {
    case KindCommitment: {
        LblDesCapImp->setText(shown);
        // Three inputs here, so the ten outputs start at slot 3: six labels in 3 to 8, then the
        // amounts in 9 to 12.
        QStringList a{chapter, GetSessionCode(), L("S")};
        for (int i = 0; i < 10; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCfImpegniCap"), a)) {
            const QList<QLabel*> labels{LUEBImp, LTITImp, LFnzImp, LSerImp, LIntImp, LVEImp};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(a.value(3 + i));
            // The commitment is the one kind that shows the availability returned by the helper;
            // the other two kinds use it just to fill their edits.
            EdtDisImp->SetAmount(position(a, 9, EdtStanziatoImp, EdtVarAumImp, EdtVarDimImp, EdtTotImp, EdtStanzAtt));
        }
        // Called whether or not the previous function succeeded, as the two sets of labels come
        // from separate calls.
        harmonised(lUEB118, lMiss, lProgr, lTit118, lMacraggr, lCodPFin, lDesPFin, lCopFPV, lFPV, EdtAssestCassa);
        break;
    }
    case KindLiquidation: {
        LblDesCapLiq->setText(shown);
        // A single input, the chapter, moves the outputs to slot 1 onwards: labels in 1 to 6 and
        // amounts from 7. The payment order below uses the same layout.
        QStringList a{chapter};
        for (int i = 0; i < 10; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestSpeseLiq"), L("fnCfLiquidazioniCap"), a)) {
            const QList<QLabel*> labels{LUEBLiq, LTITLiq, LCATLiq, LRISLiq, LIntLiq, LVELiq};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(a.value(1 + i));
            position(a, 7, EdtStanziatoLiq, EdtVarAumLiq, EdtVarDimLiq, EdtTotLiq, EdtStanzAttLiq);
        }
        harmonised(lUEB118L, lMissL, lProgrL, lTit118L, lMacraggrL, lCodPFinL, lDesPFinL, lCopFPVL, lFPVL, EdtAssestCassaL);
        break;
    }
    default: {
        // The harmonised data are not read here for an order: ShowDetailPage does it, because that
        // function also wants the order id and the detail number.
        LblDesCapMand->setText(shown);
        QStringList a{chapter};
        for (int i = 0; i < 10; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestSpeseMand"), L("fnCfMandatiCap"), a)) {
            const QList<QLabel*> labels{LUEBMan, LTITMan, LCATMan, LRISMan, LIntMan, LVEMan};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(a.value(1 + i));
            position(a, 7, EdtStanziatoMan, EdtVarAumMan, EdtVarDimMan, EdtTotMan, EdtStanzAttMand);
        }
        break;
    }
    }
}

void TFormGestSpesa::ShowTiedTotals()
{
    // Relies on ShowCommitmentHeader having stored the destination of the current commitment, so
    // it must run after it.
    if (CurrentKind() != KindCommitment || IdDestUsoImp.isEmpty())
        return;
    QStringList a{IdDestUsoImp};
    for (int i = 0; i < 5; ++i)
        a << L("?");
    // Slot 0 is the input, hence the targets start from 1. If the call fails the labels keep their
    // text.
    if (CallStoredFunction(proc(), L("PkGestSpeseImp"), L("fnCFImpegniTotVinc"), a))
        ShowAmounts(a, {{1, LTotCapVinc}, {2, LTotAccVinc}, {3, LTotRevVinc}, {4, LTotImpVinc}, {5, LTotManVinc}});
}

void TFormGestSpesa::ShowMovementTotals()
{
    switch (CurrentKind()) {
    case KindCommitment: {
        const QString id = CurrentIdImp();
        // Without an id there is nothing to ask the server, and the labels stay as they are.
        if (id.isEmpty())
            return;
        QStringList a{id};
        for (int i = 0; i < 6; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCfImpegniTot"), a))
            ShowAmounts(a, {{1, LTotImpImp}, {2, LTotBec}, {3, LTotImpStorni}, {4, LTotImpDis}, {5, LTotImpEm}, {6, LTotImpDaEm}});
        // Written even when the text is empty, so a missing row blanks the initial amount. The
        // other two kinds keep the old label in that case.
        LImpIniImp->setText(amountText(m_data->CfImpegni, "IMPINI"));
        break;
    }
    case KindLiquidation: {
        const QString id = CurrentIdLiq().trimmed();
        if (id.isEmpty())
            return;
        QStringList a{id};
        for (int i = 0; i < 4; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestSpeseLiq"), L("fnCfLiquidazioniTot"), a))
            ShowAmounts(a, {{1, LTotLiqImp}, {2, LTotLiqDis}, {3, LTotImpEmLiq}, {4, LTotLiqDaEmLiq}});
        // The label is overwritten only when there is something to show; an empty text means no
        // row or no such column.
        if (const QString v = amountText(m_data->CfLiquidazioni, "IMPINI"); !v.isEmpty())
            LImpIniLiq->setText(v);
        break;
    }
    default: {
        const QString id = CurrentIdMand().trimmed();
        if (id.isEmpty())
            return;
        QStringList a{id};
        for (int i = 0; i < 5; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestSpeseMand"), L("fnCfMandatiTot"), a))
            ShowAmounts(a, {{1, LTotManMan}, {2, LTotManVarD}, {3, LTotManDis}, {4, LTotLiqEmMan}, {5, LTotManDaEmMan}});
        // As for the liquidation, a missing row or column leaves the previous initial amount in
        // place.
        if (const QString v = amountText(m_data->CfMandati, "IMPINI"); !v.isEmpty())
            LManIniMan->setText(v);
        break;
    }
    }
}

void TFormGestSpesa::ShowCostCentreSplit()
{
    // There is nothing to fill while the tab is hidden. ShowDetailPage settles its visibility
    // before calling.
    if (!PCDettagliImp->isTabVisible(PCDettagliImp->indexOf(TSCentri)))
        return;
    // The icons are removed before the splits are shown, so none is left over from the previous
    // commitment. The outer page sits in one tab widget and the two inner pages in another, so the
    // right one must be chosen for indexOf to find the page.
    for (QWidget* p : {TSCentri, TSCorvan, TSZorak}) {
        QTabWidget* tabs = p == TSCentri ? PCDettagliImp : PageControl1;
        tabs->setTabIcon(tabs->indexOf(p), QIcon());
    }
    movements::panel::ShowCentreSplits(TSCentri, {{m_data->CfDettFinPerCdC, EdtImportoCdC, LbPercCorvan, TSCorvan, 11},
                                                  {m_data->CfDettFinPerCdCZorak, EdtImportoCdCZORAK, LbPercZorak, TSZorak, 12}});
}

// --- detail pages ------------------------------------------------------------------------------------------

void TFormGestSpesa::ShowDetailPage()
{
    switch (CurrentKind()) {
    case KindCommitment: {
        TDataSet* d = m_data->CFDettImp;
        const bool rows = hasRows(d);
        // The data box and the "empty" label are opposites: exactly one of them is asked to show.
        // The other two kinds pair theirs in the same way or hide the box.
        GBImpImp->setVisible(rows);
        LEmptyImpImp->setVisible(!rows);
        NumDettImp = fieldText(d, "NUMDETTIMP");
        // The descriptions are looked up only when there is a detail row; without one the labels
        // are emptied and the look-ups are skipped.
        LAttoImpImp->setText(rows ? ActDescription(fieldText(d, "IDATTO")) : QString());
        LCDRImpImp->setText(rows ? CentreDescription(fieldText(d, "NUMCDR")) : QString());
        LRespImpImp->setText(rows ? ManagerDescription(fieldText(d, "CODCDR")) : QString());
        LCredImpImp->setText(rows ? CreditorName(fieldText(d, "IDCREDDEB")) : QString());
        DBText3->setText(fieldText(d, "IDCREDDEB"));
        DesCupImp->setText(fieldText(d, "CODCUP"));
        DesCigImp->setText(fieldText(d, "CODCIG"));
        const bool automatic = fieldText(d, "FLAUT") == QLatin1String("S");
        // The badge needs both the automatic flag and the detail page in front, so it stays hidden
        // if another tab is current at the moment of the refresh. FLAUTSC then chooses between the
        // two captions.
        LblFlAut->setVisible(automatic && PCDettagliImp->currentWidget() == TSImputazioniImp);
        LblFlAut->setText(fieldText(d, "FLAUTSC") == QLatin1String("S") ? tr("SPESA A CALCOLO") : tr("AUTOMATICO"));
        const QString cdc = fieldText(d, "CODCDC");
        // As with the destination page in the header, this is noted before the page is disabled,
        // to know whether the budget page has to replace it.
        const bool wasShown = CastellettoImp->currentWidget() == CastellettoCdC;
        CastellettoImp->setItemEnabled(CastellettoImp->indexOf(CastellettoCdC), !cdc.isEmpty());
        CastellettoCdC->setVisible(!cdc.isEmpty());
        if (!cdc.isEmpty()) {
            const QString chapter = fieldText(m_data->CfImpegni, "IDCAPITOLO");
            if (!chapter.isEmpty()) {
                // Chapter and cost centre fill slots 0 and 1, so the three totals come back in 2,
                // 3 and 4.
                QStringList a{chapter, cdc, L("?"), L("?"), L("?")};
                if (CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpegniTotCdC"), a)) {
                    const std::pair<int, QLabel*> out[] = {{2, LblAssCdc}, {3, LblImpCdC}, {4, LblDispImpCdc}};
                    // A blank output leaves its label as it is, unlike ShowAmounts, which would
                    // write the default amount there.
                    for (const auto& [slot, label] : out)
                        if (!a.value(slot).trimmed().isEmpty())
                            label->setText(FormatCurrency(WireAmount(a.value(slot))));
                }
            }
        } else if (wasShown) {
            CastellettoImp->setCurrentWidget(CIBilancioImp);
        }
        // The server is asked about a split only if a detail row exists; without one the tab is
        // simply hidden.
        const bool split = rows && SpacchettPresente(fieldText(d, "IDIMP"), QString(), L("S"));
        PCDettagliImp->setTabVisible(PCDettagliImp->indexOf(TSCentri), split);
        if (split) {
            // The split is filled while its own page is in front, then the page the user was on
            // comes back. The page is remembered after the tab's visibility has been set, so it is
            // one that can still be shown.
            QWidget* before = PCDettagliImp->currentWidget();
            PCDettagliImp->setCurrentWidget(TSCentri);
            ShowCostCentreSplit();
            PCDettagliImp->setCurrentWidget(before);
        }
        break;
    }
    case KindLiquidation: {
        TDataSet* d = m_data->CFDettLiq;
        const bool rows = hasRows(d);
        GBImpLiq->setVisible(rows);
        LEmptyImpLiq->setVisible(!rows);
        // The number of the current detail is kept in a member, refreshed on each pass so that it
        // follows the row on display.
        NumDettLiq = fieldText(d, "NUMDETTLIQ");
        LAttoImpLiq->setText(rows ? ActDescription(fieldText(d, "IDATTO")) : QString());
        LCDRImpLiq->setText(rows ? CentreDescription(fieldText(d, "NUMCDR")) : QString());
        LRespImpLiq->setText(rows ? ManagerDescription(fieldText(d, "CODCDR")) : QString());
        LCredImpLiq->setText(rows ? CreditorName(fieldText(d, "IDCREDDEB")) : QString());
        DBText7->setText(fieldText(d, "IDCREDDEB"));
        LCCDCImpLiq->setText(rows ? CostCentreDescription(fieldText(d, "CODCDC")) : QString());
        break;
    }
    default: {
        TDataSet* d = m_data->CfDettMan;
        const bool rows = hasRows(d);
        // The empty label of the variations is set here as well, because ShowVariationPage skips
        // an order whose variations tab is hidden.
        LEmptyVarMan->setVisible(!hasRows(m_data->CfVarMan));
        GBImpMan->setVisible(rows);
        NumDettMand = fieldText(d, "NUMDETTMAND");
        LAttoImpMan->setText(rows ? ActDescription(fieldText(d, "IDATTO")) : QString());
        LCDRImpMan->setText(rows ? CentreDescription(fieldText(d, "NUMCDR")) : QString());
        LRespImpMan->setText(rows ? ManagerDescription(fieldText(d, "CODCDR")) : QString());
        LCredImpMan->setText(rows ? CreditorName(fieldText(d, "IDCREDDEB")) : QString());
        DBText10->setText(fieldText(d, "IDCREDDEB"));
        LCDCImpMan->setText(rows ? CostCentreDescription(fieldText(d, "CODCDC")) : QString());
        // A credit assignment takes precedence: if the detail names an assignee, the payment type
        // in DESTIPOPAG is not shown.
        LTipoPagMan->setText(!fieldText(d, "IDCREDDEBCC").isEmpty() ? tr("Cessione di Credito") : fieldText(d, "DESTIPOPAG"));
        // withholdings and net of the detail
        const qint64 withheld = form::SumAmount(m_data->CFDettRit, "IMPRITMAND");
        const qint64 gross = rows ? d->fieldByName(L("IMPINI"))->asAmount().cents() : 0;
        LImportoImpRit->setText(rows ? FormatCurrency(Amount::fromCents(withheld)) : QString());
        LImportoImpNetto->setText(rows ? FormatCurrency(Amount::fromCents(gross - withheld)) : QString());
        DesAllegPag->setText(fieldText(d, "DESALLEG"));
        CodVersamento->setText(fieldText(d, "CODVERS"));
        DesCup->setText(fieldText(d, "CODCUP"));
        DesCig->setText(fieldText(d, "CODCIG"));
        ChkFlSommelex->setChecked(fieldText(d, "FLSOMMELEX") == QLatin1String("S"));
        const QString chapter = fieldText(m_data->CfMandati, "IDCAPITOLO");
        if (rows && !chapter.isEmpty()) {
            // Four inputs put the eleven outputs in slots 4 to 14: nine labels in 4 to 12, the
            // cash amount in 13 and the last label in 14. The detail number is the member set a
            // few lines above, so that assignment must come first.
            QStringList a{chapter, fieldText(d, "IDMAND"), NumDettMand, GetSessionCode()};
            for (int i = 0; i < 11; ++i)
                a << L("?");
            if (CallStoredFunction(proc(), L("pkGestSpeseMand"), L("fnCFMandatiCap118"), a)) {
                const QList<QLabel*> labels{lUEB118M, lMissM, lProgrM, lTit118M, lMacraggrM, lCodPFinM, lDesPFinM, lCopFPVM, lFPVM};
                for (int i = 0; i < labels.size(); ++i)
                    labels[i]->setText(a.value(4 + i));
                EdtAssestCassaM->SetAmount(WireAmount(a.value(13)));
                lCofog->setText(a.value(14));
            }
        }
        break;
    }
    }
    // Comes last and for every kind. It sets the buttons of all three movements, not just those of
    // the current one.
    UpdateDetailButtons();
}

void TFormGestSpesa::ShowVariationPage()
{
    // A liquidation matches neither branch and gets just the button update at the end.
    if (CurrentKind() == KindCommitment) {
        TDataSet* v = m_data->CFVarImp;
        const bool rows = hasRows(v);
        GBVarImp->setVisible(rows);
        LEmptyVarImp->setVisible(!rows);
        NumStornoImp = fieldText(v, "NUMSTORNOIMP");
        LAttoVarImp->setText(rows ? ActDescription(fieldText(v, "IDATTO")) : QString());
        LCDRVarImp->setText(rows ? CentreDescription(fieldText(v, "NUMCDR")) : QString());
        LRespVarImp->setText(rows ? ManagerDescription(fieldText(v, "CODCDR")) : QString());
        LVarImp->setText(rows ? VariationTypeDescription(fieldText(v, "IDTIPOVAR")) : QString());
    } else if (CurrentKind() == KindPaymentOrder && PCDettagliMan->isTabVisible(PCDettagliMan->indexOf(TSVariazioniMan))) {
        // Reached only if the payment order header has made the tab visible, which takes a list
        // number and at least one variation.
        TDataSet* v = m_data->CfVarMan;
        const bool rows = hasRows(v);
        GBVarMan->setVisible(rows);
        LEmptyVarMan->setVisible(!rows);
        NumStornoMand = fieldText(v, "NUMSTORNOMAND");
        LAttoVarMan->setText(rows ? ActDescription(fieldText(v, "IDATTO")) : QString());
        LCDRVarMan->setText(rows ? CentreDescription(fieldText(v, "NUMCDR")) : QString());
        LRespVarMan->setText(rows ? ManagerDescription(fieldText(v, "CODCDR")) : QString());
        LbNumDistStor->setText(fieldText(v, "NUMDISSTOR"));
        LbDtaDistStor->setText(fieldText(v, "DTADISSTOR"));
        // Compares the year of the variation with that of the order: 2024 against 2024 is on
        // competence, 2023 against 2024 is on residuals. It is used only when a variation exists.
        const bool competence = fieldText(v, "ESER") == fieldText(m_data->CfMandati, "ESER");
        LVarMan->setText(rows ? (competence ? tr("Storno su Competenza - ") : tr("Storno su Residuo - ")) +
                                    VariationTypeDescription(fieldText(v, "IDTIPOVAR"))
                              : QString());
    }
    UpdateVariationInvoiceButtons();
}

void TFormGestSpesa::ShowInvoicePage()
{
    const int k = CurrentKind();
    // The query, the details, the tab widget and the view are each chosen by the same test on the
    // kind. A new kind would have to be added to all of them, or one movement's invoices would
    // land on another's page.
    TCVOraQuery* list = k == KindLiquidation ? m_data->CFFattLiq : k == KindPaymentOrder ? m_data->CFFattMan : m_data->CFFattImp;
    TDataSet* details = k == KindLiquidation ? static_cast<TDataSet*>(m_data->CFDettLiq)
                        : k == KindPaymentOrder ? static_cast<TDataSet*>(m_data->CfDettMan)
                                                : static_cast<TDataSet*>(m_data->CFDettImp);
    QTabWidget* tabs = k == KindLiquidation ? PCDettagliLiq : k == KindPaymentOrder ? PCDettagliMan : PCDettagliImp;
    const movements::panel::InvoiceView view =
        k == KindLiquidation    ? movements::panel::InvoiceView{tabs, TSFatLiq, DBGridFattLiq, LFattLiq, LEmptyFattLiq, LTotFattLiq}
        : k == KindPaymentOrder ? movements::panel::InvoiceView{tabs, TSFatMan, DBGridFattMan, LFattMan, LEmptyFattMan, LTotFattMan}
                                : movements::panel::InvoiceView{tabs, TSFatImp, DBGridFattImp, LFattImp, LEmptyFattImp, LTotFattImp};
    movements::panel::ShowInvoices(view, details, list);
    // An order's withholding page has a caption that depends on its invoices, so it is refreshed
    // together with them.
    if (k == KindPaymentOrder)
        UpdateWithholdingPage();
    // Repeating this after ShowVariationPage is harmless: the buttons that look at their own state
    // can only lose permission, and the others are set afresh from the rows.
    UpdateVariationInvoiceButtons();
}

void TFormGestSpesa::UpdateWithholdingPage()
{
    const qint64 withheld = form::SumAmount(m_data->CFDettRit, "IMPRITMAND");
    // The tab needs a total above zero; no rows, or rows that cancel out, hide it.
    if (withheld > 0) {
        // The caption tells where the withholdings come from: if the order has invoices they are
        // taken as coming from those, otherwise as entered by hand.
        LDesRit->setText(hasRows(m_data->CFFattMan) ? tr("Dettagli ritenute da fatture") : tr("Dettagli ritenute manuali"));
        PCDettagliMan->setTabVisible(PCDettagliMan->indexOf(TSRitMan), true);
    } else {
        LDesRit->setText(tr("Dettagli ritenute da fatture"));
        PCDettagliMan->setTabVisible(PCDettagliMan->indexOf(TSRitMan), false);
    }
}

void TFormGestSpesa::UpdatePageTabs()
{
    // A tab is offered only if its query has rows. When the form works from an invoice, the
    // liquidation and order tabs stay hidden even with rows; the commitment tab does not depend on
    // that.
    PCImpLiqMan->setTabVisible(PCImpLiqMan->indexOf(TSImpegni), hasRows(m_data->CfImpegni));
    PCImpLiqMan->setTabVisible(PCImpLiqMan->indexOf(TSLiquidazioni), hasRows(m_data->CfLiquidazioni) && !FromInvoice);
    PCImpLiqMan->setTabVisible(PCImpLiqMan->indexOf(TSMandati), hasRows(m_data->CfMandati) && !FromInvoice);
}

void TFormGestSpesa::UpdateDetailButtons()
{
    if (!m_data)
        return;
    const bool r3 = Right(3);
    const bool imp = hasRows(m_data->CFDettImp);
    btnInsImpImp->setEnabled(r3);
    BtnUpdImpImp->setEnabled(imp);
    BtnDelImpImp->setEnabled(imp && r3);
    // Only the right is considered here, and this gives the starting state that
    // UpdateVariationInvoiceButtons narrows by the rows. This method therefore has to run first,
    // or a button switched off for an earlier movement would stay off.
    for (QPushButton* b : {BtnInsImpFat, BtnUpdImpFat, BtnDelImpFat})
        b->setEnabled(r3);
    const bool liq = hasRows(m_data->CFDettLiq);
    BtnUpdLiqImp->setEnabled(liq);
    BtnDelLiqImp->setEnabled(liq);
    const bool cancelled = CurrentOrderCancelled();
    const bool listed = CurrentOrderListed();
    const bool printed = !fieldText(m_data->CfMandati, "DTASTAMPA").isEmpty();
    TDataSet* man = m_data->CfDettMan;
    // The count is read only if the query has rows, and is 0 otherwise.
    const int orderRows = hasRows(man) ? man->recordCount() : 0;
    // A new detail is allowed while the order is neither cancelled, nor on a list, nor printed;
    // any one of the three is enough to refuse it.
    BtnInsManImp->setEnabled(!cancelled && !listed && !printed);
    BtnUpdManImp->setEnabled(orderRows > 0 && !cancelled);
    // At least two details are required, so the button cannot remove the last one: with one row it
    // is off, with two it is on, unless the order is cancelled.
    BtnDelManImp->setEnabled(orderRows >= 2 && !cancelled);
    BtnCambiaPag->setEnabled(orderRows > 0);
    BtnImpRit->setEnabled(orderRows > 0);
    BtnGenRev->setEnabled(!cancelled);
}

void TFormGestSpesa::UpdateVariationInvoiceButtons()
{
    // Without the data module the buttons keep their state, as there are no rows to judge by.
    if (!m_data)
        return;
    const bool imp = hasRows(m_data->CFDettImp), impVar = hasRows(m_data->CFVarImp), impFat = hasRows(m_data->CFFattImp);
    BtnInsImpVar->setEnabled(imp);
    BtnUpdImpVar->setEnabled(impVar);
    BtnDelImpVar->setEnabled(impVar);
    // The button's own state carries the right set by UpdateDetailButtons. The condition can only
    // switch it off: with the right but no detail row it goes off, and calling this again does not
    // bring it back.
    BtnInsImpFat->setEnabled(BtnInsImpFat->isEnabled() && imp);
    BtnUpdImpFat->setEnabled(BtnUpdImpFat->isEnabled() && impFat);
    BtnDelImpFat->setEnabled(BtnDelImpFat->isEnabled() && impFat);
    // Viewing the XML takes an invoice row and a file name in it; an invoice without a file leaves
    // the button off.
    BtnViewXMLImp->setEnabled(impFat && !fieldText(m_data->CFFattImp, "NOMEFILE").isEmpty());
    BtnInsLiqFat->setEnabled(hasRows(m_data->CFDettLiq));
    BtnUpdLiqFat->setEnabled(hasRows(m_data->CFFattLiq));
    BtnDelLiqFat->setEnabled(hasRows(m_data->CFFattLiq));
    // The order's buttons follow the rows alone: a detail is needed to add a variation or an
    // invoice, and an existing one to change or delete it.
    const bool man = hasRows(m_data->CfDettMan), manVar = hasRows(m_data->CfVarMan), manFat = hasRows(m_data->CFFattMan);
    BtnInsManVar->setEnabled(man);
    BtnUpdManVar->setEnabled(manVar);
    BtnDelManVar->setEnabled(manVar);
    BtnInsManFat->setEnabled(man);
    BtnUpdManFat->setEnabled(manFat);
    BtnDelManFat->setEnabled(manFat);
    BtnViewXMLMan->setEnabled(manFat && !fieldText(m_data->CFFattMan, "NOMEFILE").isEmpty());
}

} // namespace corvan::expenditure
