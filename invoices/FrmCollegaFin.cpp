/*
 * Matches one invoice with commitment or assessment details through working rows kept in the
 * database for the session. ShowForm builds the dialog, Prepara has the stored package load the
 * rows and opens the two lists, and the arrow buttons call the package and then re-read both.
 * After a change computeTotals sets the remainder first, because the cap on the amount editor is
 * built from it. While m_busy is set, cursor moves made by the code do not reach the editor. The
 * ways out share m_discarded, so that working rows already dropped are not discarded twice.
 */
#include "invoices/FrmCollegaFin.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DialogButtons.h"
#include "movements/MovementFormTools.h"
#include "movements/MovementLabels.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = L("pkIVAFatt");

void TypeColumns(TCVOraQuery* q)
{
    for (const char* a : {"IMPINI", "DISPONIB", "IMPGEST", "IMPFIN"})
        q->setColumnType(L(a), FieldType::Amount);
    for (const char* d : {"DTA", "DTAMOV"})
        q->setColumnType(L(d), FieldType::Date);
}

} // namespace

// A kind other than KindAssessments becomes commitments: 0 stays 0, while 1 or 7 turns into 2. The
// order of the calls matters, as buildUi hands the grids the data sources made by setQueries, and
// retranslateUi writes on controls made by buildUi.
TFormCollegaFin::TFormCollegaFin(const QString& idFatt, int kind, QWidget* parent)
    : TAttributeDialog(L("FormCollegaFin"), parent), m_idFatt(idFatt.trimmed()), m_kind(kind == KindAssessments ? KindAssessments : KindCommitments)
{
    setQueries();
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormCollegaFin::~TFormCollegaFin() = default;

// Both kinds share one pair of SQL texts, with views and key columns put in through placeholders,
// so an edit to either text changes commitments and assessments alike.
void TFormCollegaFin::setQueries()
{
    const bool imp = Commitments();
    // The columns of CFGENERAFATFIN that hold a chosen detail. NOT EXISTS compares them with IDFIN
    // and NUMDETTFIN for this session and invoice, so a detail leaves the left list once it has
    // become a working row.
    const QString key = imp ? L("IDIMP") : L("IDACC"), num = imp ? L("NUMDETTIMP") : L("NUMDETTACC");
    // the details of the invoice's party under the centres of its section, not yet among the rows
    CfFatFinGest = lookup("CfFatFinGest",
                          L("SELECT v.*, CAST(v.IDFIN AS VARCHAR(12)) || '/' || CAST(v.NUMDETTFIN AS VARCHAR(12)) AS ID FROM %1 v "
                            "WHERE v.IDCREDDEB = :IDCREDDEB AND v.NUMCDR IN (SELECT s.NUMCDR FROM CFSEZIVACDR s WHERE s.IDSEZIVA = :IDSEZIVA) "
                            "AND NOT EXISTS (SELECT 1 FROM CFGENERAFATFIN g WHERE g.CODSES = :CODSES AND g.IDFATT = :IDFATT "
                            "AND g.%2 = v.IDFIN AND g.%3 = v.NUMDETTFIN) ORDER BY v.ESER, v.NUM, v.NUMDETTFIN")
                              .arg(imp ? L("VWFRMCFFATFINGESTIMP") : L("VWFRMCFFATFINGESTACC"), key, num),
                          {L("OGGETTO")}, &DSFatFinGest, L("IDFIN;NUMDETTFIN"));
    // Rows with IDLIQ filled (IDREV for assessments) are not listed, so they count neither in the
    // total nor for the buttons that remove rows.
    CfGenFatFinImp = lookup("CfGenFatFinImp",
                            L("SELECT v.*, v.IDGENFATFIN AS ID FROM %1 v WHERE v.IDFATT = :IDFATT AND v.CODSES = :CODSES AND v.%2 IS NULL "
                              "ORDER BY v.IDGENFATFIN")
                                .arg(imp ? L("VWFRMCFGENFATFINIMPFAT") : L("VWFRMCFGENFATFINACCFAT"), imp ? L("IDLIQ") : L("IDREV")),
                            {L("OGGETTO")}, &DSGenFatFinImp, L("IDGENFATFIN"));
    TypeColumns(CfFatFinGest);
    TypeColumns(CfGenFatFinImp);
    // The difference is taken in whole cents: IMPGEST 500.00 less IMPFIN 120.00 is set as 50000 -
    // 12000 = 38000.
    CfGenFatFinImp->addCalcField(L("IMPDISP"), FieldType::Amount);
    CfGenFatFinImp->setOnCalcFields([](TDataSet& d) {
        d.fieldByName(L("IMPDISP"))->setValue(QVariant::fromValue<qint64>(d.fieldByName(L("IMPGEST"))->asAmount().cents() -
                                                                           d.fieldByName(L("IMPFIN"))->asAmount().cents()));
    });
    // This sets the condition alone. Prepara switches the filter on, and the check box switches it
    // off and on again.
    CfFatFinGest->setFilter(L("DISPONIB > 0"));
}

void TFormCollegaFin::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    const auto pair = [&](QLabel** caption, QLabel** value, const char* name) {
        *caption = new QLabel(this);
        *value = Named(new QLabel(this), name);
        (*value)->setFrameShape(QFrame::StyledPanel);
        head->addWidget(*caption);
        head->addWidget(*value);
    };
    pair(&m_lblEser, &LEser, "LEser");
    pair(&m_lblData, &LData, "LData");
    pair(&m_lblCredDeb, &LCredDeb, "LCredDeb");
    head->setStretchFactor(LCredDeb, 1);
    pair(&m_lblImpFatt, &LImpFatt, "LImpFatt");
    outer->addLayout(head);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    LTitDisp = Named(new QLabel(this), "LTitDisp");
    left->addWidget(LTitDisp);
    DBGridDisp = Named(new controls::TCVwwDBGrid(this), "DBGridDisp");
    DBGridDisp->SetDataSource(DSFatFinGest);
    DBGridDisp->setMinimumSize(420, 220);
    left->addWidget(DBGridDisp, 1);
    ChkSenzaDisp = Named(new QCheckBox(this), "ChkSenzaDisp");
    left->addWidget(ChkSenzaDisp);
    lists->addLayout(left, 1);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    // autoDefault is turned off because Qt makes push buttons in a dialog auto-default, and Return
    // pressed in the amount editor could then fire an arrow.
    const auto arrow = [&](const char* name, const char* text, void (TFormCollegaFin::*click)()) {
        auto* b = Named(new QPushButton(L(text), this), name);
        b->setAutoDefault(false);
        b->setFixedWidth(40);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        arrows->addWidget(b);
        return b;
    };
    BtnAggiungi = arrow("BtnAggiungi", ">", &TFormCollegaFin::BtnAggiungiClick);
    BtnAggiungiTutti = arrow("BtnAggiungiTutti", ">>", &TFormCollegaFin::BtnAggiungiTuttiClick);
    BtnTogli = arrow("BtnTogli", "<", &TFormCollegaFin::BtnTogliClick);
    BtnTogliTutti = arrow("BtnTogliTutti", "<<", &TFormCollegaFin::BtnTogliTuttiClick);
    arrows->addStretch(1);
    lists->addLayout(arrows);

    auto* right = new QVBoxLayout;
    LTitColl = Named(new QLabel(this), "LTitColl");
    right->addWidget(LTitColl);
    DBGridColl = Named(new controls::TCVwwDBGrid(this), "DBGridColl");
    DBGridColl->SetDataSource(DSGenFatFinImp);
    DBGridColl->setMinimumSize(420, 220);
    right->addWidget(DBGridColl, 1);
    LFooterColl = Named(new QLabel(this), "LFooterColl");
    LFooterColl->setAlignment(Qt::AlignRight);
    right->addWidget(LFooterColl);
    lists->addLayout(right, 1);
    outer->addLayout(lists, 1);

    auto* g = new QGridLayout;
    const auto value = [&](QLabel** caption, QLabel** shown, const char* name, int row, int column) {
        *caption = new QLabel(this);
        *shown = Named(new QLabel(this), name);
        (*shown)->setFrameShape(QFrame::StyledPanel);
        (*shown)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*shown)->setMinimumWidth(120);
        g->addWidget(*caption, row, column);
        g->addWidget(*shown, row, column + 1);
    };
    value(&m_lblTotColl, &LTotColl, "LTotColl", 0, 0);
    value(&m_lblRimanenza, &LRimanenza, "LRimanenza", 1, 0);
    m_lblImpColl = new QLabel(this);
    EdtImpColl = Named(new controls::TCVCurrencyEdit(this), "EdtImpColl");
    g->addWidget(m_lblImpColl, 0, 2);
    g->addWidget(EdtImpColl, 0, 3);
    value(&m_lblDisponib, &LDisponib, "LDisponib", 1, 2);
    value(&m_lblDaFatturare, &LDaFatturare, "LDaFatturare", 2, 2);
    g->setColumnStretch(4, 1);
    outer->addLayout(g);
    OwnButtons(this, outer, BtnConferma, BtnAnnulla, "BtnAnnulla");
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(ChkSenzaDisp, &QCheckBox::toggled, this, [this] { ChkSenzaDispClick(); });
    // Qt sends editingFinished on Return as well as on loss of focus, so one edit may report
    // twice. EdtImpCollExit drops the repeat by comparing with the stored amount.
    connect(EdtImpColl, &QLineEdit::editingFinished, this, [this] { EdtImpCollExit(); });
    // Moving to another linked row reloads the editor and its cap, except while the code itself
    // walks or refreshes the lists.
    connect(DSGenFatFinImp, &TDataSource::scrolled, this, [this] {
        if (!m_busy)
            showLinkedRow();
    });
}

void TFormCollegaFin::retranslateUi()
{
    setWindowTitle(tr("Fatture ( Collegamento a Finanziaria  )"));
    m_lblEser->setText(tr("Eser."));
    m_lblData->setText(tr("Data"));
    m_lblCredDeb->setText(tr("Creditore/Debitore"));
    m_lblImpFatt->setText(tr("Importo fattura :"));
    LTitDisp->setText(Commitments() ? tr("Impegni non ancora completamente fatturati") : tr("Accertamenti non ancora completamente fatturati"));
    LTitColl->setText(Commitments() ? tr("Impegni collegati alla seguente fattura") : tr("Accertamenti collegati alla seguente fattura"));
    ChkSenzaDisp->setText(tr("Visualizza anche movimenti senza disponibilita'"));
    m_lblTotColl->setText(tr("Totale collegato alla fattura :"));
    m_lblRimanenza->setText(tr("Rimanenza :"));
    m_lblImpColl->setText(tr("Importo Collegato :"));
    m_lblDisponib->setText(tr("Disponibilita' per aggancio fatture :"));
    m_lblDaFatturare->setText(tr("Da Fatturare :"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Annulla"));
    movements::form::SetColumnTitles(DBGridDisp, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                                  {"NUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                                  {"NUMDETTFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dett.")},
                                                  {"DTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                                  {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                                  {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                                  {"DISPONIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disponibilità")},
                                                  {"CAPITOLO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capitolo")},
                                                  {"CDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.R.")}});
    movements::form::SetColumnTitles(DBGridColl, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                                  {"NUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                                  {"NUMDETTFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dett.")},
                                                  {"DTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                                  {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                                  {"IMPFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Collegato")}});
}

// The steps build on one another: the package loads the working rows, the head query reads the
// invoice, its fields feed the list parameters, and then the lists open. From the load onwards
// each failure calls Scarta before returning, to drop what was loaded.
bool TFormCollegaFin::Prepara()
{
    const QString caption = Commitments() ? tr("Collegamento Impegni su Fattura") : tr("Collegamento Accertamenti su Fattura");
    QStringList load{m_idFatt, GetSessionCode()};
    if (!CallStoredFunction(proc(), kPackage, L("fnCaricaCFGeneraFatFin"), load))
        return false;
    // The LEFT JOIN lets an invoice open even when its party is not in the view; DENOMINAZIONE is
    // then null. An invoice without a row counts as a failure.
    TCVOraQuery head(CfFatFinGest->session(),
                     L("SELECT f.ESERREG, f.DTAFAT, f.IDCREDDEB, f.IDSEZIVA, f.IMPFATT, c.DENOMINAZIONE FROM CIFATTURE f "
                       "LEFT JOIN VWFRMCFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB WHERE f.IDFATT = :IDFATT"));
    head.setColumnType(L("IMPFATT"), FieldType::Amount);
    head.setColumnType(L("DTAFAT"), FieldType::Date);
    head.paramByName(L("IDFATT")).setValue(m_idFatt.toLongLong());
    if (!movements::form::OpenSafe(&head, caption) || head.isEmpty()) {
        Scarta();
        return false;
    }
    LEser->setText(Field(&head, "ESERREG"));
    LData->setText(head.fieldByName(L("DTAFAT"))->displayText());
    LCredDeb->setText(Field(&head, "IDCREDDEB") + L(" - ") + Field(&head, "DENOMINAZIONE"));
    m_invoice = AmountOf(&head, "IMPFATT");
    LImpFatt->setText(FormatCurrency(m_invoice));
    for (TCVOraQuery* q : {CfFatFinGest, CfGenFatFinImp}) {
        // Apart from CODSES and IDFATT, a parameter takes the head column of the same name, as
        // IDCREDDEB and IDSEZIVA do. A new parameter in a list query therefore needs its column in
        // the head SELECT.
        for (const QString& p : q->paramNames()) {
            if (p == QLatin1String("CODSES"))
                q->paramByName(p).setValue(GetSessionCode().toLongLong());
            else if (p == QLatin1String("IDFATT"))
                q->paramByName(p).setValue(m_idFatt.toLongLong());
            else
                q->paramByName(p).setValue(head.fieldByName(p)->value());
        }
    }
    CfFatFinGest->setFiltered(true);
    if (!movements::form::OpenSafe(CfFatFinGest, caption) || !movements::form::OpenSafe(CfGenFatFinImp, caption)) {
        Scarta();
        return false;
    }
    // One list with rows is enough to go on: with nothing left to add, rows already linked can
    // still be changed or removed.
    if (CfFatFinGest->isEmpty() && CfGenFatFinImp->isEmpty()) {
        ShowMsgDlg(caption,
                   Commitments() ? tr("Non esistono impegni da poter collegare a questa fattura") : tr("Non esistono accertamenti da poter collegare a questa fattura"),
                   IconInfo, BtnOk);
        Scarta();
        CfFatFinGest->close();
        CfGenFatFinImp->close();
        return false;
    }
    DBGridDisp->SetColumns({L("ESER"), L("NUM"), L("NUMDETTFIN"), L("DTA"), L("OGGETTO"), L("IMPINI"), L("DISPONIB"), L("CAPITOLO"), L("CDR")},
                           {5, 6, 4, 10, 30, 12, 12, 20, 20});
    DBGridColl->SetColumns({L("ESER"), L("NUM"), L("NUMDETTFIN"), L("DTA"), L("OGGETTO"), L("IMPFIN")}, {5, 6, 4, 10, 30, 12});
    computeTotals();
    return true;
}

// An invoice of 1000.00 with rows of 300.00 and 500.00 gives a total of 800.00 and a remainder of
// 200.00. Both must be set before showLinkedRow, which reads m_remainder.
void TFormCollegaFin::computeTotals()
{
    m_total = movements::SumColumn(CfGenFatFinImp, L("IMPFIN"));
    m_remainder = m_invoice - m_total;
    LTotColl->setText(FormatCurrency(m_total));
    LFooterColl->setText(FormatCurrency(m_total));
    LRimanenza->setText(FormatCurrency(m_remainder));
    showLinkedRow();
    enableArrows();
}

// Without a linked row the editor is disabled and zeroed and the labels are blanked, so nothing of
// a removed row stays on show.
void TFormCollegaFin::showLinkedRow()
{
    const bool rows = movements::form::HasRows(CfGenFatFinImp);
    EdtImpColl->SetEnabled(rows);
    if (!rows) {
        EdtImpColl->SetMaxValue(0);
        EdtImpColl->SetAmount(Amount());
        LDisponib->clear();
        LDaFatturare->clear();
        return;
    }
    const Amount linked = AmountOf(CfGenFatFinImp, "IMPFIN");
    // the row may take what the invoice has left besides what it holds already
    const Amount cap = m_remainder + linked;
    // With a remainder of 200.00 and 300.00 on this row the cap is 50000 cents, passed as 500.0.
    // It falls below zero when the other rows alone exceed the invoice, and then 0 is used. The
    // maximum goes in before the amount, so the amount meets its own row's limit and not that of
    // the row shown before.
    EdtImpColl->SetMaxValue(double(cap.cents() > 0 ? cap.cents() : 0) / 100.0);
    EdtImpColl->SetAmount(linked);
    LDisponib->setText(FormatCurrency(AmountOf(CfGenFatFinImp, "IMPGEST")));
    LDaFatturare->setText(FormatCurrency(linked));
}

void TFormCollegaFin::enableArrows()
{
    const bool available = movements::form::HasRows(CfFatFinGest), linked = movements::form::HasRows(CfGenFatFinImp);
    BtnAggiungi->setEnabled(available);
    BtnAggiungiTutti->setEnabled(available);
    BtnTogli->setEnabled(linked);
    BtnTogliTutti->setEnabled(linked);
}

// A detail moves from one list to the other, so both are read again. The scroll reaction is held
// back meanwhile because m_remainder is still the old one and would give an outdated cap.
void TFormCollegaFin::refreshLists()
{
    m_busy = true;
    table::RefreshKeepingPosition(CfFatFinGest);
    table::RefreshKeepingPosition(CfGenFatFinImp);
    m_busy = false;
    computeTotals();
}

bool TFormCollegaFin::addCurrent() { return addDetail(Field(CfFatFinGest, "IDFIN"), Field(CfFatFinGest, "NUMDETTFIN")); }

// The function tells the kinds apart by position. Commitments send invoice, empty, empty, id,
// number, session, S; assessments send invoice, id, number, empty, empty, session, S.
bool TFormCollegaFin::addDetail(const QString& id, const QString& num)
{
    QStringList args{m_idFatt};
    if (Commitments())
        args << QString() << QString() << id << num;
    else
        args << id << num << QString() << QString();
    args << GetSessionCode() << L("S");
    return CallStoredFunction(proc(), kPackage, L("fnCFGeneraFatFinIns"), args);
}

// Acts on the row under the cursor of the right list, so callers must place it first. The check
// call goes before the delete, and its refusal leaves the row alone.
bool TFormCollegaFin::removeCurrent()
{
    const QString row = Field(CfGenFatFinImp, "IDGENFATFIN");
    QStringList check{row, GetSessionCode(), L("?")};
    if (!CallStoredFunction(proc(), kPackage, L("fnCFGeneraFatFinContrDel"), check))
        return false;
    QStringList del{row, GetSessionCode()};
    return CallStoredFunction(proc(), kPackage, L("fnCFGeneraFatFinDel"), del);
}

void TFormCollegaFin::BtnAggiungiClick()
{
    if (!movements::form::HasRows(CfFatFinGest))
        return;
    // The grids are disabled during the call so that the user cannot move the current row, and
    // enabled again whatever the outcome.
    DBGridDisp->setEnabled(false);
    DBGridColl->setEnabled(false);
    const bool done = addCurrent();
    DBGridDisp->setEnabled(true);
    DBGridColl->setEnabled(true);
    if (done)
        refreshLists();
}

void TFormCollegaFin::BtnAggiungiTuttiClick()
{
    if (!movements::form::HasRows(CfFatFinGest))
        return;
    // the keys first: every link changes the list
    QList<QPair<QString, QString>> keys;
    m_busy = true;
    CfFatFinGest->first();
    while (!CfFatFinGest->eof()) {
        keys << qMakePair(Field(CfFatFinGest, "IDFIN"), Field(CfFatFinGest, "NUMDETTFIN"));
        CfFatFinGest->next();
    }
    // The first refusal ends the loop. Links made before it stay, and refreshLists then shows
    // them.
    for (const auto& [id, num] : keys)
        if (!addDetail(id, num))
            break;
    m_busy = false;
    refreshLists();
}

void TFormCollegaFin::BtnTogliClick()
{
    if (!movements::form::HasRows(CfGenFatFinImp))
        return;
    DBGridDisp->setEnabled(false);
    DBGridColl->setEnabled(false);
    const bool done = removeCurrent();
    DBGridDisp->setEnabled(true);
    DBGridColl->setEnabled(true);
    if (done)
        refreshLists();
}

// The ids are collected first and each one is located again, since removeCurrent works on the
// cursor row. m_busy covers the walk and the locating, which would otherwise reload the editor at
// each move. A refusal stops the loop and keeps the removals already made.
void TFormCollegaFin::BtnTogliTuttiClick()
{
    if (!movements::form::HasRows(CfGenFatFinImp))
        return;
    QStringList rows;
    m_busy = true;
    CfGenFatFinImp->first();
    while (!CfGenFatFinImp->eof()) {
        rows << Field(CfGenFatFinImp, "IDGENFATFIN");
        CfGenFatFinImp->next();
    }
    for (const QString& r : rows) {
        locateText(CfGenFatFinImp, L("IDGENFATFIN"), r);
        if (!removeCurrent())
            break;
    }
    m_busy = false;
    refreshLists();
}

// Just the left list changes here, so the totals stand and the arrows alone are set again.
void TFormCollegaFin::ChkSenzaDispClick()
{
    m_busy = true;
    CfFatFinGest->setFiltered(!ChkSenzaDisp->isChecked());
    m_busy = false;
    enableArrows();
}

// Runs when the field is left and again from BtnConfermaClick. An amount equal to the stored
// IMPFIN returns early, so the repeated call does not write.
void TFormCollegaFin::EdtImpCollExit()
{
    if (m_busy || !movements::form::HasRows(CfGenFatFinImp))
        return;
    if (EdtImpColl->GetAmount() == AmountOf(CfGenFatFinImp, "IMPFIN"))
        return;
    QStringList args{Field(CfGenFatFinImp, "IDGENFATFIN"), EdtImpColl->GetText(), GetSessionCode()};
    // a refused amount stays typed; the lists are as they were
    if (!CallStoredFunction(proc(), kPackage, L("fnCFGeneraFatFinUpd"), args))
        return;
    m_busy = true;
    table::RefreshKeepingPosition(CfGenFatFinImp);
    m_busy = false;
    computeTotals();
}

void TFormCollegaFin::BtnConfermaClick()
{
    // an amount typed and not yet left counts
    EdtImpCollExit();
    // The keys are copied before the confirm call because the loop over the confirmed links needs
    // them afterwards.
    QList<QPair<QString, QString>> linked;
    m_busy = true;
    if (movements::form::HasRows(CfGenFatFinImp)) {
        CfGenFatFinImp->first();
        while (!CfGenFatFinImp->eof()) {
            linked << qMakePair(Field(CfGenFatFinImp, "IDFIN"), Field(CfGenFatFinImp, "NUMDETTFIN"));
            CfGenFatFinImp->next();
        }
    }
    m_busy = false;
    const bool changeYear = movements::form::ReadOptions(CfFatFinGest->session()).value(L("FLCAMBIOESERECONCOLLFAT")).trimmed() == QLatin1String("S");
    // A refusal here returns with the dialog still open and nothing discarded, so the user can
    // correct the rows and confirm again.
    QStringList confirm{m_idFatt, GetSessionCode(), L("?")};
    if (!CallStoredFunction(proc(), kPackage, L("fnConfCFGeneraFatFin"), confirm))
        return;
    // Runs after the confirm call and for commitments alone. A detail without a CFFATFIN row for
    // this invoice is passed over, as is one whose query does not open.
    if (changeYear && Commitments()) {
        TCVOraQuery links(CfFatFinGest->session(),
                          L("SELECT IDFATFIN FROM CFFATFIN WHERE IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP AND IDFATT = :IDFATT"));
        for (const auto& [imp, dett] : linked) {
            links.close();
            links.paramByName(L("IDIMP")).setValue(imp.toLongLong());
            links.paramByName(L("NUMDETTIMP")).setValue(dett.toLongLong());
            links.paramByName(L("IDFATT")).setValue(m_idFatt.toLongLong());
            if (!movements::form::OpenSafe(&links, windowTitle()) || links.isEmpty())
                continue;
            // The same function is called twice with the same keys: C has to succeed before M is
            // sent. A refused C skips this detail and the loop goes on with the next.
            QStringList check{imp, dett, m_idFatt, L("C"), GetSessionCode(), L("?")};
            if (CallStoredFunction(proc(), kPackage, L("fnCollFatModEserEcon"), check)) {
                QStringList change{imp, dett, m_idFatt, L("M"), GetSessionCode(), L("?")};
                CallStoredFunction(proc(), kPackage, L("fnCollFatModEserEcon"), change);
            }
        }
    }
    finish(1);
}

void TFormCollegaFin::BtnAnnullaClick() { finish(2); }

// Escape in a QDialog arrives here, so it discards the working rows just as the cancel button
// does.
void TFormCollegaFin::reject() { finish(2); }

// The session code is the sole argument. The flag is set on success alone, so after a refusal the
// next way out tries again.
bool TFormCollegaFin::Scarta()
{
    QStringList args{GetSessionCode()};
    if (!CallStoredFunction(proc(), kPackage, L("fnAnnCFGeneraFatFin"), args))
        return false;
    m_discarded = true;
    return true;
}

// Serves confirm and cancel alike. The dialog ends once the discard has succeeded, now or earlier;
// on refusal it stays, with its queries open.
void TFormCollegaFin::finish(int result)
{
    if (!m_discarded && !Scarta())
        return;
    CfFatFinGest->close();
    CfGenFatFinImp->close();
    done(result);
}

// The discard comes before the base class handles the close, and a refusal ignores the event so
// that the window stays. Should the base class go on to reject, finish finds m_discarded set and
// makes no second call.
void TFormCollegaFin::closeEvent(QCloseEvent* event)
{
    if (!m_discarded && !Scarta()) {
        event->ignore();
        return;
    }
    TAttributeDialog::closeEvent(event);
}

int TFormCollegaFin::ShowForm(const QString& idFatt, int kind)
{
    TFormCollegaFin dialog(idFatt, kind);
    if (!dialog.Prepara())
        return 2;
    const int result = dialog.run();
    // a dialog closed without its buttons discards as well
    if (!dialog.m_discarded)
        dialog.Scarta();
    return result == 1 ? 1 : 2;
}

} // namespace corvan::invoices
