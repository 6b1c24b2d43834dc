/*
 * Runs the three pages that split a chapter among programmes, cost centres and destinations.
 * LoadChapter has stored functions fill working copies for the chapter and session, then opens the
 * data sets that the grids show. The buttons lead to Impl's actions, which first bring the form
 * into "MODIFICA", then open a dialog or call a delete function, reload the rows and end in
 * RefreshSubPages. That method sets the programme and cost-centre footers and decides which
 * buttons are enabled, while destination footers come from their own queries. DiscardSessionCopies
 * drops the copies again.
 */
#include "budget/structure/PegSplitPages.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmDlgPEGCDC.h"
#include "budget/structure/FrmDlgPEGDEST.h"
#include "budget/structure/FrmDlgPEGPRG.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A grid with the text shown instead of it while its data set has no rows, and a line of footers.
struct GridPage {
    // These pointers only refer to widgets that belong to their Qt parents, so a GridPage can be
    // copied and dropped freely.
    QWidget* page = nullptr;
    QStackedWidget* stack = nullptr;
    controls::TCVwwDBGrid* grid = nullptr;
    QLabel* empty = nullptr;
    QHash<QString, QLabel*> footers;
    QHBoxLayout* buttons = nullptr;

    // Index 0 is the grid and 1 the text, which follows from the order in which MakeGridPage adds
    // them to the stack.
    void showGrid(bool on) { stack->setCurrentIndex(on ? 0 : 1); }
    // A field without a footer label is ignored, because value() gives a null pointer for an
    // unknown key.
    void setFooter(const QString& field, const QString& text)
    {
        if (QLabel* l = footers.value(field))
            l->setText(text);
    }
};

// Builds the page from top to bottom: a titled box holding the stack, the row of footer labels and
// an empty row that Button fills later. The destinations page adds more widgets to the same box
// afterwards, so its layout has to remain a vertical one.
GridPage MakeGridPage(QWidget* parent, const char* pageName, const char* title, const char* gridName, const char* emptyText,
                      const QStringList& footerFields, TrFunction tr)
{
    GridPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QString::fromLatin1(pageName));
    auto* v = new QVBoxLayout(p.page);
    auto* box = TrCaption(new QGroupBox(p.page), title, tr);
    v->addWidget(box);
    auto* bv = new QVBoxLayout(box);
    p.stack = new QStackedWidget(box);
    p.grid = new controls::TCVwwDBGrid(p.stack);
    p.grid->setObjectName(QString::fromLatin1(gridName));
    p.empty = TrCaption(new QLabel(p.stack), emptyText, tr);
    p.empty->setAlignment(Qt::AlignCenter);
    p.stack->addWidget(p.grid);
    p.stack->addWidget(p.empty);
    bv->addWidget(p.stack);
    auto* fl = new QHBoxLayout;
    fl->addStretch();
    for (const QString& f : footerFields) {
        auto* l = new QLabel(box);
        l->setObjectName(QString::fromLatin1(gridName) + L("Footer") + f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fl->addWidget(l);
        // The key is the column name, which RefreshSubPages also passes to SumField to find the
        // column to add up.
        p.footers.insert(f, l);
    }
    bv->addLayout(fl);
    p.buttons = new QHBoxLayout;
    bv->addLayout(p.buttons);
    return p;
}

QPushButton* Button(GridPage& p, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(p.page), caption, tr);
    b->setObjectName(QString::fromLatin1(name));
    p.buttons->addWidget(b);
    return b;
}

// The sum of an amount column over the rows the data set shows.
Amount SumField(TDataSet* ds, const QString& field)
{
    Amount total;
    if (!ds->active())
        return total;
    // The loop is bounded by the fetched record count, so rows not yet fetched would be left out
    // of the sum without this.
    ds->fetchAll();
    const int index = ds->fieldByName(field)->index();
    for (int r = 0; r < ds->fetchedRecordCount(); ++r)
        total += Amount::fromCents(ds->valueAt(r, index).toLongLong());
    return total;
}

// The active check comes first so that isEmpty is asked only of an open data set; the actions and
// the button states rely on this to treat closed and empty alike.
bool HasRows(TDataSet* ds) { return ds->active() && !ds->isEmpty(); }

} // namespace

// Holds the state and the actions behind the pages. It owns none of the widgets or data sets it
// points to; chapter and side are the ones last given to LoadChapter.
struct TPegSplitPages::Impl {
    // The way back to the public object, needed to emit destinationsChanged and to call
    // RefreshSubPages.
    TPegSplitPages* q = nullptr;
    TDMPEG* peg = nullptr;
    PegSplitContext ctx;
    QWidget* parent = nullptr;
    GridPage prg, cdc, dest;
    controls::TCVwwDBGrid* gridDestE = nullptr;
    QWidget* pGestDest = nullptr;
    QPushButton *btnInsPrg = nullptr, *btnUpdPrg = nullptr, *btnDelPrg = nullptr, *btnInsCdc = nullptr, *btnUpdCdc = nullptr,
                *btnDelCdc = nullptr, *btnInsDes = nullptr, *btnUpdDes = nullptr, *btnDelDes = nullptr;
    controls::TCVCurrencyEdit* edtImpAccDest = nullptr;
    // Footers of the revenue grid, kept apart from dest.footers because both use names such as
    // IMPDEST and only one set is visible at a time.
    QHash<QString, QLabel*> footersE;
    QString chapter, side;

    QString session() const { return GetSessionCode(); }
    QString mode() const { return ctx.mode ? ctx.mode() : QString(); }
    // The second character of the rights string decides: "01" grants the right, "10" does not, and
    // a string shorter than two characters counts as no right. RefreshSubPages applies it to the
    // modify and delete buttons.
    bool insertRight() const { return ctx.rights.size() >= 2 && ctx.rights.at(1) == QLatin1Char('1'); }
    // The same test that the split dialog uses to choose between adjusted and proposed amounts;
    // here it opens the destination buttons. Callbacks that are not set count as false.
    bool planOpen() const
    {
        return (ctx.planApproved && ctx.planApproved()) || (ctx.planConfirmed && ctx.planConfirmed());
    }
    // Every action runs under the chapter's lock: the form enters "MODIFICA" first.
    bool inModify()
    {
        if (mode() == L("MODIFICA"))
            return true;
        // A successful enterModify is not enough: the mode is read again, and the action goes on
        // only if the form really stands in "MODIFICA". Without the callback the answer is false.
        return ctx.enterModify && ctx.enterModify() && mode() == L("MODIFICA");
    }
    // The arguments are taken by value, so whatever the stored call does to the list stays in this
    // copy and the caller's strings are untouched.
    bool call(const char* package, const char* function, QStringList args)
    {
        return CallStoredFunction(BudgetProc(), L(package), L(function), args);
    }
    // Shown when the row chosen before the mode change can't be found after it. The flag only adds
    // the final full stop, which the cost-centre messages have and the programme ones don't.
    void gone(bool fullStop)
    {
        ShowMsgDlg(ctx.caption,
                   TPegSplitPages::tr("Attenzione : record nel frattempo modificato o cancellato da un altro utente") + (fullStop ? L(".") : QString()),
                   IconWarning, BtnOk);
    }
    // Despite its name this only sets the filter; opening is left to reopen. Chapter 42 in session
    // 7 gives "IDCAPITOLO = 42 AND CODSES = 7". Both codes pass through toLongLong, so only digits
    // and a sign can reach the filter text, and an empty chapter becomes 0. The chapter member has
    // to be set before the call.
    void openCopy(TDataSet* ds)
    {
        ds->setFilter(L("IDCAPITOLO = %1 AND CODSES = %2").arg(chapter.toLongLong()).arg(session().toLongLong()));
        ds->setFiltered(true);
    }
    // An open data set is refreshed in place so that the user's current row is kept; a closed one
    // is simply opened.
    void reopen(TDataSet* ds)
    {
        if (ds->active())
            table::RefreshKeepingPosition(ds);
        else
            ds->open();
    }

    // Both views are reloaded whatever the side of the chapter, then the footers, and listeners
    // are told last, so they find the new figures in place.
    void refreshDestinations()
    {
        reopen(peg->VwFrmCfDestUsoTmp);
        reopen(peg->VwFrmCfDestUsoTmpE);
        destinationFooters();
        emit q->destinationsChanged();
    }
    // The sums over the session's destination copies, one query per side.
    void destinationFooters()
    {
        // Runs one query and hands each sum to `put`, which knows the labels of its side. The view
        // name has to be put into the text because a table name can't be a bound parameter; the
        // session code is bound. COALESCE turns the null that SUM gives over no rows into 0.
        auto sums = [this](const QString& view, bool assessed, const std::function<void(const QString&, Amount)>& put) {
            TCVOraQuery query(BudgetSession(),
                              L("SELECT COALESCE(SUM(IMPDEST), 0) AS IMPDEST, %1 COALESCE(SUM(IMPIMPEGNATODEST), 0) AS IMPIMPEGNATODEST "
                                "FROM %2 WHERE CODSES = :CODSES")
                                  .arg(assessed ? L("COALESCE(SUM(IMPACCERTATODEST), 0) AS IMPACCERTATODEST,") : QString(), view));
            query.paramByName(L("CODSES")).setAsInteger(session().toLongLong());
            query.open();
            // IMPACCERTATODEST is selected only when `assessed` is true, so findField gives null
            // for it on the other view and the field is skipped.
            for (const char* f : {"IMPDEST", "IMPACCERTATODEST", "IMPIMPEGNATODEST"})
                if (TField* field = query.findField(L(f)))
                    put(L(f), Amount::fromCents(field->asInteger()));
            query.close();
        };
        sums(L("VWFRMCFDESTUSOTMPS"), true, [this](const QString& f, Amount a) { dest.setFooter(f, FormatAmount(a, 2)); });
        sums(L("VWFRMCFDESTUSOTMPE"), false, [this](const QString& f, Amount a) {
            if (QLabel* l = footersE.value(f))
                l->setText(FormatAmount(a, 2));
        });
    }

    // The box contains both variants of the destinations, and this shows one at most. Side "E"
    // gets its own grid, footers and button panel, any other side gets the stack and its footers,
    // and in "INSERIMENTO" both are hidden.
    void sideLayout()
    {
        const bool shown = mode() != L("INSERIMENTO");
        const bool revenue = side == L("E");
        pGestDest->setVisible(shown && revenue);
        gridDestE->setVisible(shown && revenue);
        dest.stack->setVisible(shown && !revenue);
        for (QLabel* l : dest.footers)
            l->setVisible(shown && !revenue);
        for (QLabel* l : footersE)
            l->setVisible(shown && revenue);
    }

    // --- programmes
    void insertProgramme()
    {
        if (!inModify())
            return;
        if (TFormDlgPEGPRG::ShowForm(peg, ctx, L("INSERIMENTO"), chapter, QString(), parent) == 1)
            reopen(peg->CfPEGPrg);
        // Run whether the dialog was confirmed or not, since entering the modify mode may already
        // have changed the rows.
        q->RefreshSubPages();
    }
    // The row chosen before the mode change, found again after it (the lock may have refreshed it).
    bool relocate(TDataSet* ds, const QString& field, const QVariant& key)
    {
        return HasRows(ds) && ds->locate(field, key);
    }
    // The key is read before inModify and searched for after it. Three cases follow: no rows left
    // turns the request into an insertion, a row that has disappeared gives the warning, and a row
    // found again opens the dialog with its chapter and TMSLOCK. Reading those two after the
    // relocation makes them belong to the row as it is now.
    void modifyProgramme()
    {
        const QVariant id = HasRows(peg->CfPEGPrg) ? peg->CfPEGPrg->fieldByName(L("ID"))->value() : QVariant();
        if (!inModify())
            return;
        if (!HasRows(peg->CfPEGPrg)) {
            if (TFormDlgPEGPRG::ShowForm(peg, ctx, L("INSERIMENTO"), chapter, QString(), parent) == 1)
                reopen(peg->CfPEGPrg);
        } else if (!relocate(peg->CfPEGPrg, L("ID"), id)) {
            gone(false);
        } else if (TFormDlgPEGPRG::ShowForm(peg, ctx, L("MODIFICA"), peg->CfPEGPrg->fieldByName(L("IDCAPITOLO"))->asString(),
                                            peg->CfPEGPrg->fieldByName(L("TMSLOCK"))->asString(), parent) == 1) {
            reopen(peg->CfPEGPrg);
        }
        q->RefreshSubPages();
    }
    void deleteProgramme()
    {
        const QVariant id = HasRows(peg->CfPEGPrg) ? peg->CfPEGPrg->fieldByName(L("ID"))->value() : QVariant();
        if (!inModify())
            return;
        // An empty list ends here too, because relocate is false without rows, so the question
        // below is asked only about an existing row.
        if (!relocate(peg->CfPEGPrg, L("ID"), id)) {
            gone(false);
        } else if (ShowMsgDlg(TPegSplitPages::tr("Capitoli Peg"), TPegSplitPages::tr("Vuoi cancellare il progetto selezionato ?"), IconWarning, BtnSi | BtnNo) ==
                   ResultYes) {
            TDataSet* r = peg->CfPEGPrg;
            // The row is identified by chapter, programme project and session; its TMSLOCK goes
            // along as it stands after the relocation.
            if (call("PkContCap", "FnCfPegPerProgrTmpDel",
                     {r->fieldByName(L("IDCAPITOLO"))->asString(), r->fieldByName(L("IDPROGETTO"))->asString(), session(),
                      r->fieldByName(L("TMSLOCK"))->asString()}))
                reopen(r);
        }
        // Done also after a "No", a failed call or a row not found, so that the grid shows what
        // the copy holds now.
        reopen(peg->CfPEGPrg);
        q->RefreshSubPages();
    }

    // --- cost centres
    void insertCostCentre()
    {
        if (!inModify())
            return;
        // With no cost centres in the copy, a stored function is run on this chapter and session
        // before the dialog opens, and the data set is reloaded only if it succeeds. When rows
        // exist already the step is skipped.
        if (!HasRows(peg->CfPEGCdc) && call("PkContCAP", "fnCFPEGPerCDCTmpAllinea", {chapter, session(), L("?")}))
            reopen(peg->CfPEGCdc);
        // Refreshed before the dialog as well, so that rows brought in by the step above replace
        // the empty text while the dialog is open.
        q->RefreshSubPages();
        if (TFormDlgPEGCDC::ShowForm(peg, ctx, L("INSERIMENTO"), chapter, QString(), parent) == 1)
            reopen(peg->CfPEGCdc);
        q->RefreshSubPages();
    }
    // Follows the same order as modifyProgramme, with CODCDC as the key: remember the centre,
    // enter the modify mode, then find the centre again. No rows after the mode change means an
    // insertion.
    void modifyCostCentre()
    {
        const QVariant centre = HasRows(peg->CfPEGCdc) ? peg->CfPEGCdc->fieldByName(L("CODCDC"))->value() : QVariant();
        if (!inModify())
            return;
        if (!HasRows(peg->CfPEGCdc)) {
            TFormDlgPEGCDC::ShowForm(peg, ctx, L("INSERIMENTO"), chapter, QString(), parent);
        } else if (!relocate(peg->CfPEGCdc, L("CODCDC"), centre)) {
            gone(true);
        } else {
            TFormDlgPEGCDC::ShowForm(peg, ctx, L("MODIFICA"), peg->CfPEGCdc->fieldByName(L("IDCAPITOLO"))->asString(),
                                     peg->CfPEGCdc->fieldByName(L("TMSLOCK"))->asString(), parent);
        }
        q->RefreshSubPages();
    }
    void deleteCostCentre()
    {
        const QVariant centre = HasRows(peg->CfPEGCdc) ? peg->CfPEGCdc->fieldByName(L("CODCDC"))->value() : QVariant();
        if (!inModify())
            return;
        // The centre has to be found again before the question is asked, because the values passed
        // to the delete function are read from the current row.
        if (!relocate(peg->CfPEGCdc, L("CODCDC"), centre)) {
            gone(true);
        } else if (ShowMsgDlg(TPegSplitPages::tr("Centro di Costo e Ricavo"), TPegSplitPages::tr("Vuoi cancellare il Centro di Costo selezionato ?"), IconDel,
                              BtnSi | BtnNo) == ResultYes) {
            TDataSet* r = peg->CfPEGCdc;
            if (call("PkContCap", "FnCfPegPerCDCTmpDel",
                     {chapter, r->fieldByName(L("CODCDC"))->asString(), session(), r->fieldByName(L("TMSLOCK"))->asString()}))
                reopen(r);
        }
        reopen(peg->CfPEGCdc);
        q->RefreshSubPages();
    }

    // --- destinations of a revenue chapter
    void insertDestination()
    {
        // Leaving here opens no dialog and changes no copy, so there is nothing to refresh.
        if (!inModify())
            return;
        if (TFormDlgPEGDEST::ShowForm(peg, ctx, L("INSERIMENTO"), chapter, QString(), QString(), parent->window()) == 1)
            refreshDestinations();
        q->RefreshSubPages();
    }
    void modifyDestination()
    {
        // Works on the revenue view only, so a request for a chapter of another side ends here
        // before the form's mode is touched.
        if (side != L("E"))
            return;
        TDataSet* rows = peg->VwFrmCfDestUsoTmpE;
        const QString id = HasRows(rows) ? rows->fieldByName(L("IDDESTUSOTMP"))->asString() : QString();
        // The order of the conditions matters: an empty list stops before inModify, so the form
        // does not enter the modify mode for nothing, and the dialog opens only once that mode is
        // reached.
        if (HasRows(rows) && inModify()
            && TFormDlgPEGDEST::ShowForm(peg, ctx, L("MODIFICA"), chapter, id, rows->fieldByName(L("IDCAPITOLO"))->asString(),
                                         parent->window()) == 1)
            refreshDestinations();
        q->RefreshSubPages();
    }
    void deleteDestination()
    {
        TDataSet* rows = peg->VwFrmCfDestUsoTmpE;
        // Rows, then mode, then the user's answer: the question appears only if the deletion could
        // go ahead, and a "No" leaves the form in the modify mode it has just entered.
        if (HasRows(rows) && inModify()
            && ShowMsgDlg(TPegSplitPages::tr("Destinazioni d`uso"), TPegSplitPages::tr("Vuoi cancellare questa destinazione ?"), IconDel, BtnSi | BtnNo) == ResultYes) {
            QStringList args{rows->fieldByName(L("IDDESTUSOTMP"))->asString(), chapter, session(), rows->fieldByName(L("TMSLOCK"))->asString()};
            // Both destination views, their footers and the listeners are updated only after a
            // successful deletion.
            if (CallStoredDel(*BudgetProc(), L("PkContCap"), L("CfDestUsoTmp"), args))
                refreshDestinations();
        }
        q->RefreshSubPages();
    }
};

// Builds the pages under `parent`, which owns the widgets, and binds the grids to the data sources
// of `peg`. Since `peg` is used without a check it must not be null, and it has to outlive this
// object because the actions and refreshes keep using its data sets.
TPegSplitPages::TPegSplitPages(TDMPEG* peg, PegSplitContext ctx, QWidget* parent) : QObject(parent), d(new Impl)
{
    d->q = this;
    d->peg = peg;
    d->ctx = std::move(ctx);
    d->parent = parent;
    const auto tr = &TPegSplitPages::tr;
    d->prg = MakeGridPage(parent, "TSPrg", QT_TR_NOOP("Gestione Programmi"), "DBGridPrg",
                          QT_TR_NOOP("Nessuna programma assegnato al capitolo di P.E.G."),
                          {L("STANZINI"), L("VARAUM"), L("VARDIM"), L("ASSESTANNPLUR")}, tr);
    d->btnInsPrg = Button(d->prg, "BtnInsPrg", QT_TR_NOOP("Inserisci"), tr);
    d->btnUpdPrg = Button(d->prg, "BtnUpdPrg", QT_TR_NOOP("Modifica"), tr);
    d->btnDelPrg = Button(d->prg, "BtnDelPrg", QT_TR_NOOP("Cancella"), tr);
    d->cdc = MakeGridPage(parent, "TSCdc", QT_TR_NOOP("Gestione Centri di Costo"), "DBGridCdc",
                          QT_TR_NOOP("Nessun centro di costo assegnato al capitolo di P.E.G."),
                          {L("IMPSTA"), L("IMPVARAUM"), L("IMPVARDIM"), L("ASSESTANNPREC"), L("ASSESTANNPLUR")}, tr);
    d->btnInsCdc = Button(d->cdc, "BtnInsCdc", QT_TR_NOOP("Inserisci"), tr);
    d->btnUpdCdc = Button(d->cdc, "BtnUpdCdc", QT_TR_NOOP("Modifica"), tr);
    d->btnDelCdc = Button(d->cdc, "BtnDelCdc", QT_TR_NOOP("Cancella"), tr);
    // The empty text is not used here: showGrid is not called for this page, so its stack stays on
    // the grid, the first widget added.
    d->dest = MakeGridPage(parent, "TSDest", QT_TR_NOOP("Gestione Destinazioni"), "DBGridDest", "",
                           {L("IMPDEST"), L("IMPACCERTATODEST"), L("IMPIMPEGNATODEST")}, tr);
    // the revenue side: its own grid and the panel of buttons
    auto* box = d->dest.stack->parentWidget();
    d->gridDestE = new controls::TCVwwDBGrid(box);
    d->gridDestE->setObjectName(L("DbGridDestE"));
    box->layout()->addWidget(d->gridDestE);
    auto* fe = new QHBoxLayout;
    fe->addStretch();
    for (const char* f : {"IMPDEST", "IMPIMPEGNATODEST"}) {
        auto* l = new QLabel(box);
        l->setObjectName(L("DbGridDestEFooter") + L(f));
        fe->addWidget(l);
        d->footersE.insert(L(f), l);
    }
    // The cast is valid because MakeGridPage gives the box a QVBoxLayout; addLayout is not
    // available through the QLayout base.
    static_cast<QVBoxLayout*>(box->layout())->addLayout(fe);
    d->pGestDest = new QWidget(box);
    d->pGestDest->setObjectName(L("PGestDest"));
    auto* ph = new QHBoxLayout(d->pGestDest);
    auto destButton = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(d->pGestDest), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        ph->addWidget(b);
        return b;
    };
    d->btnInsDes = destButton("BtnInsDes", QT_TR_NOOP("Inserisci"));
    d->btnUpdDes = destButton("BtnUpdDes", QT_TR_NOOP("Modifica"));
    d->btnDelDes = destButton("BtnDelDes", QT_TR_NOOP("Cancella"));
    ph->addStretch();
    ph->addWidget(TrCaption(new QLabel(d->pGestDest), QT_TR_NOOP("Accertato Destinato"), tr));
    d->edtImpAccDest = new controls::TCVCurrencyEdit(d->pGestDest);
    d->edtImpAccDest->setObjectName(L("EdtImpAccDest"));
    // A display field only, like the figures in the split dialogs.
    d->edtImpAccDest->SetEnabled(false);
    ph->addWidget(d->edtImpAccDest);
    box->layout()->addWidget(d->pGestDest);

    d->prg.grid->SetDataSource(peg->DSPEGPrg);
    d->cdc.grid->SetDataSource(peg->DSPEGCdc);
    d->dest.grid->SetDataSource(peg->DsVwDestUsoTmp);
    d->gridDestE->SetDataSource(peg->DsVwDestUsoTmpE);
    d->prg.grid->SetColumns({L("NUMPGM"), L("NOMPGM"), L("NUMPGT"), L("NOMPGT"), L("TIPO"), L("STANZINI"), L("VARAUM"), L("VARDIM"),
                             L("ASSESTANNPLUR")});
    d->cdc.grid->SetColumns({L("CODCDC"), L("DESCDC"), L("IMPSTA"), L("IMPVARAUM"), L("IMPVARDIM"), L("ASSESTANNPREC"), L("ASSESTANNPLUR")});
    d->dest.grid->SetColumns({L("DESDEST"), L("APP"), L("CAP"), L("ART"), L("UEB"), L("DESANAGRCAP"), L("ASSESTATO"), L("IMPDEST"),
                              L("IMPACCERTATODEST"), L("IMPIMPEGNATODEST")});
    // The same columns as the other grid except IMPACCERTATODEST, which the footer query of this
    // side does not select either.
    d->gridDestE->SetColumns({L("DESDEST"), L("APP"), L("CAP"), L("ART"), L("UEB"), L("DESANAGRCAP"), L("ASSESTATO"), L("IMPDEST"),
                              L("IMPIMPEGNATODEST")});
    // The titles are only marked for translation here, in a context shared by the grids, and are
    // given to the grid in their source form.
    d->prg.grid->SetColumnTitles({{"NUMPGM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Pgm.")},
                                  {"NOMPGM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nom. Pmg.")},
                                  {"NUMPGT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Pgt.")},
                                  {"NOMPGT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nom. Pgt.")},
                                  {"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
                                  {"STANZINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Stanziato")},
                                  {"VARAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Aum.")},
                                  {"VARDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Dim.")},
                                  {"ASSESTANNPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Anno Plur.")}});
    d->cdc.grid->SetColumnTitles({{"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
                                  {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                                  {"IMPSTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Stanziato")},
                                  {"IMPVARAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Aum.")},
                                  {"IMPVARDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Dim.")},
                                  {"ASSESTANNPREC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Anno Prec.")},
                                  {"ASSESTANNPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Anno Plur.")}});
    // One table of titles serves both grids, keyed by column name.
    for (controls::TCVwwDBGrid* grid : {d->dest.grid, d->gridDestE})
        grid->SetColumnTitles({{"DESDEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Destinazione")},
                               {"APP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "App.")},
                               {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                               {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                               {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")},
                               {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.")},
                               {"ASSESTATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato")},
                               {"IMPDEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Dest.")},
                               {"IMPACCERTATODEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accertato Dest")},
                               {"IMPIMPEGNATODEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Impegn. dest.")}});

    connect(d->btnInsPrg, &QPushButton::clicked, this, [this] { d->insertProgramme(); });
    connect(d->btnUpdPrg, &QPushButton::clicked, this, [this] { d->modifyProgramme(); });
    connect(d->btnDelPrg, &QPushButton::clicked, this, [this] { d->deleteProgramme(); });
    connect(d->btnInsCdc, &QPushButton::clicked, this, [this] { d->insertCostCentre(); });
    connect(d->btnUpdCdc, &QPushButton::clicked, this, [this] { d->modifyCostCentre(); });
    connect(d->btnDelCdc, &QPushButton::clicked, this, [this] { d->deleteCostCentre(); });
    connect(d->btnInsDes, &QPushButton::clicked, this, [this] { d->insertDestination(); });
    connect(d->btnUpdDes, &QPushButton::clicked, this, [this] { d->modifyDestination(); });
    connect(d->btnDelDes, &QPushButton::clicked, this, [this] { d->deleteDestination(); });
    connect(d->dest.grid, &QAbstractItemView::doubleClicked, this, [this] { d->modifyDestination(); });
    retranslateUi();
    // Gives the buttons and the empty texts a first state before a chapter is loaded.
    RefreshSubPages();
}

// Frees only the private state; the pages remain with the parent widget they were created under.
TPegSplitPages::~TPegSplitPages() { delete d; }

QWidget* TPegSplitPages::pagePrg() const { return d->prg.page; }
QWidget* TPegSplitPages::pageCdc() const { return d->cdc.page; }
QWidget* TPegSplitPages::pageDest() const { return d->dest.page; }

void TPegSplitPages::retranslateUi()
{
    for (QWidget* page : {d->prg.page, d->cdc.page, d->dest.page})
        RetranslateCaptions(page);
}

// Prepares the copies for a chapter and shows them. The two members are set first because openCopy
// builds its filter from the chapter and sideLayout reads the side. Each data set is reloaded only
// when its copy function succeeds.
void TPegSplitPages::LoadChapter(const QString& chapterId, const QString& side)
{
    d->chapter = chapterId;
    d->side = side;
    const QString session = GetSessionCode();
    // In "INSERIMENTO" the programme and cost-centre copies are left alone; the destination views
    // below are prepared in either case.
    if (d->mode() != L("INSERIMENTO")) {
        // The filter goes on before the reload, so that the data set opens with the rows of this
        // chapter and session.
        d->openCopy(d->peg->CfPEGCdc);
        if (d->call("PkContPEG", "fnCFPEGPerCDCTmpCopy", {chapterId, session}))
            d->reopen(d->peg->CfPEGCdc);
        d->openCopy(d->peg->CfPEGPrg);
        if (d->call("PkContPEG", "fnCFPEGPerProgrTmpCopy", {chapterId, session}))
            d->reopen(d->peg->CfPEGPrg);
    }
    // The views are closed before their filter is changed and opened again by refreshDestinations.
    // If the copy function below fails they stay closed, which HasRows reports as no rows, so
    // modify and delete are disabled. The filter names only the session, as do the footer queries.
    for (TCVOraQuery* view : {d->peg->VwFrmCfDestUsoTmp, d->peg->VwFrmCfDestUsoTmpE}) {
        view->close();
        view->setFilterSql(L("CODSES = %1").arg(session.toLongLong()));
    }
    if (d->call("PkContCap", "fnCfDestUsoTmpCopy", {chapterId, session}))
        d->refreshDestinations();
    d->sideLayout();
    RefreshSubPages();
}

// Only stores the string; the buttons follow at the next RefreshSubPages.
void TPegSplitPages::SetRights(const QString& rights) { d->ctx.rights = rights; }

// The three functions take only the session code, not a chapter. Their results are not tested, so
// a failure in one does not keep the others from running.
void TPegSplitPages::DiscardSessionCopies()
{
    const QString session = GetSessionCode();
    d->call("PkContPEG", "fnCFPEGPerCDCTmpAnn", {session});
    d->call("PkContPEG", "fnCFPEGPerProgrTmpAnn", {session});
    d->call("PkContCap", "fnCfDestUsoTmpAnn", {session});
    for (TDataSet* ds : std::initializer_list<TDataSet*>{d->peg->CfPEGCdc, d->peg->CfPEGPrg, d->peg->VwFrmCfDestUsoTmp, d->peg->VwFrmCfDestUsoTmpE})
        if (ds->active())
            table::RefreshKeepingPosition(ds);
    d->chapter.clear();
    RefreshSubPages();
}

// Brings the texts, footers and buttons in line with the data sets. It does not reload rows, so
// actions that change a copy call reopen or refreshDestinations first.
void TPegSplitPages::RefreshSubPages()
{
    TDataSet* cdc = d->peg->CfPEGCdc;
    TDataSet* prg = d->peg->CfPEGPrg;
    const bool hasCdc = HasRows(cdc), hasPrg = HasRows(prg);
    d->cdc.showGrid(hasCdc);
    d->prg.showGrid(hasPrg);
    if (hasCdc)
        for (const QString& f : d->cdc.footers.keys())
            d->cdc.setFooter(f, FormatCurrency(SumField(cdc, f)));
    if (hasPrg)
        for (const QString& f : d->prg.footers.keys())
            d->prg.setFooter(f, FormatCurrency(SumField(prg, f)));
    // With rights "01", programme rows present and a plan neither approved nor confirmed, the
    // programme buttons are all enabled and the destination ones all disabled.
    const bool r2 = d->insertRight();
    // The insert buttons for programmes and cost centres stay enabled even on an empty page; the
    // click itself goes through inModify, which can still refuse.
    d->btnInsPrg->setEnabled(true);
    d->btnInsCdc->setEnabled(true);
    d->btnUpdPrg->setEnabled(r2 && hasPrg);
    d->btnDelPrg->setEnabled(r2 && hasPrg);
    d->btnUpdCdc->setEnabled(r2 && hasCdc);
    d->btnDelCdc->setEnabled(r2 && hasCdc);
    const bool open = d->planOpen();
    // Only the revenue view counts, because modifyDestination and deleteDestination take their row
    // from it.
    const bool hasDest = HasRows(d->peg->VwFrmCfDestUsoTmpE);
    d->btnInsDes->setEnabled(open);
    d->btnUpdDes->setEnabled(open && r2 && hasDest);
    d->btnDelDes->setEnabled(open && r2 && hasDest);
}

} // namespace corvan::budget
