/*
 * Builds both pages of the dialog in code and runs a small state machine over the link between two
 * orders. runForm translates the dialog, loads one page, runs it and closes the data sets. Editing
 * goes from requestState through lock into an insert or modify state; confirming, deleting or
 * cancelling then writes or drops the choice, releases the lock and returns to StateView. Three
 * members must stay in step: EdtIdAnn holds the link on screen, m_idSost the stored one, and
 * m_tmsLock the stamp the next lock sends. Whatever differs by kind of order comes from m_kind and
 * kindTexts.
 */
#include "movements/FrmDlgSostitutivo.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

// Returns the widget it names, so creation and naming fit in one expression. The name is copied
// into a QString, so a pointer into a temporary QByteArray is fine as the argument.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A display-only edit: besides being read-only it takes no focus, so Tab passes over it.
controls::TCVEdit* ReadOnly(QWidget* parent, const char* name)
{
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The field as the user should read it. A closed or empty data set, or one without the field,
// gives an empty string, so callers need no checks of their own. A field listed as multi-language
// goes through languageDisplayText, because its raw value is not what should be shown; the rest
// use the plain display text.
QString Text(TDataSet* d, const QString& field)
{
    TField* f = d && d->active() && !d->isEmpty() ? d->findField(field) : nullptr;
    if (!f)
        return {};
    const auto* ora = dynamic_cast<TCVOraDataSet*>(d);
    if (ora && ora->multiLanguageFields().contains(field, Qt::CaseInsensitive))
        return ora->languageDisplayText(f->asString());
    return f->displayText();
}
} // namespace

TFormDlgSostitutivo::TFormDlgSostitutivo(const QString& name, TSubstituteKind kind, QWidget* parent)
    : forms::TAttributeDialog(name, parent)
    , m_kind(std::move(kind))
{
    // Read from m_kind and not from the kind parameter, which has been moved from by now.
    const QByteArray prefix(m_kind.prefix);
    auto* outer = new QVBoxLayout(this);
    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    // Panel numbers follow the order of these calls; setState writes the current state into the
    // last one, panel 2.
    StatusBar->AddPanel(QString(), 160);
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(QString(), 0);
    outer->addWidget(StatusBar);
    PageControl = Named(new QStackedWidget(this), "PageControl");
    outer->addWidget(PageControl, 1);

    // --- data: the orders of the year under the page's condition, their details and chapter
    CFOrders = lookup(m_kind.ordersName.toUtf8().constData(), L("SELECT * FROM ") + m_kind.view, {L("DESESTESA"), L("OGGETTO")}, &DSOrders,
                      m_kind.idField);
    // The data source takes the data set's name with its first two letters swapped: "CFReversali"
    // gives mid(2) = "Reversali", hence "DSReversali".
    DSOrders->setObjectName(L("DS") + m_kind.ordersName.mid(2));
    CFOrders->setColumnType(L("IMPINI"), FieldType::Amount);
    CFOrders->setColumnType(m_kind.dateField, FieldType::Date);
    CFDett = lookup(m_kind.detailName.toUtf8().constData(), m_kind.detailSql, {m_kind.detailNameField}, &DSDett, m_kind.detailKey);
    DSDett->setObjectName(L("DS") + m_kind.detailName.mid(2));
    // The details hang on the current row of the orders, so moving CFOrders is enough to change
    // what both trees show. The chapter query below is tied to the orders in the same way.
    CFDett->setMasterSource(DSOrders);
    CFDett->setColumnType(L("IMPINI"), FieldType::Amount);
    CFDett->setColumnType(L("DTAMOV"), FieldType::Date);
    CfAnagraficaCapitoli = lookup("CfAnagraficaCapitoli", L("SELECT * FROM VWFRMCAPPEGDES WHERE IDCAPITOLO = :IDCAPITOLO"),
                                  {L("DESANAGRCAP")}, &DSAnagraficaCapitoli, L("IDCAPITOLO"));
    DSAnagraficaCapitoli->setObjectName(L("DSAnagraficaCapitoli"));
    CfAnagraficaCapitoli->setMasterSource(DSOrders);

    // --- page 0: the replaced order
    TSSostituito = Named(new QWidget(PageControl), "TSSostituito");
    auto* p0 = new QVBoxLayout(TSSostituito);
    GrpOrder = Named(new QGroupBox(TSSostituito), ("Grp" + prefix).constData());
    auto* g = new QGridLayout(GrpOrder);
    LblLookup = Named(new QLabel(GrpOrder), "LblLookup");
    // QLabel has no clicked signal, so eventFilter catches the mouse release on it.
    LblLookup->installEventFilter(this);
    EdtEser = ReadOnly(GrpOrder, "EdtEser");
    LblSlash = Named(new QLabel(L("/"), GrpOrder), "LblSlash");
    EdtNum = ReadOnly(GrpOrder, "EdtNum");
    LblDel = Named(new QLabel(GrpOrder), "LblDel");
    EdtData = ReadOnly(GrpOrder, "EdtData");
    LblImporto = Named(new QLabel(GrpOrder), "LblImporto");
    EdtImporto = ReadOnly(GrpOrder, "EdtImporto");
    LblCap = Named(new QLabel(GrpOrder), "LblCap");
    EdtCap = ReadOnly(GrpOrder, "EdtCap");
    LblSlashCap = Named(new QLabel(L("/"), GrpOrder), "LblSlashCap");
    EdtArt = ReadOnly(GrpOrder, "EdtArt");
    EdtDesAnagrCap = ReadOnly(GrpOrder, "EdtDesAnagrCap");
    LblAtto = Named(new QLabel(GrpOrder), "LblAtto");
    EdtAtto = ReadOnly(GrpOrder, "EdtAtto");
    LblOggetto = Named(new QLabel(GrpOrder), "LblOggetto");
    EdtOggetto = ReadOnly(GrpOrder, "EdtOggetto");
    LblAnnullata = Named(new QLabel(GrpOrder), "LblAnnullata");
    QPalette red = LblAnnullata->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    LblAnnullata->setPalette(red);
    // A hidden edit that carries the id of the linked order. Its object name also serves as the
    // parameter name in LblLookupClick; with the prefix "Rev" it is "EdtIdRevAnn".
    EdtIdAnn = Named(new controls::TCVEdit(GrpOrder), ("EdtId" + prefix + "Ann").constData());
    EdtIdAnn->setVisible(false);
    g->addWidget(LblLookup, 0, 0);
    g->addWidget(EdtEser, 0, 1);
    g->addWidget(LblSlash, 0, 2);
    g->addWidget(EdtNum, 0, 3);
    g->addWidget(LblDel, 0, 4);
    g->addWidget(EdtData, 0, 5);
    g->addWidget(LblImporto, 0, 6);
    g->addWidget(EdtImporto, 0, 7);
    g->addWidget(LblAnnullata, 0, 8);
    g->addWidget(LblCap, 1, 0);
    g->addWidget(EdtCap, 1, 1);
    g->addWidget(LblSlashCap, 1, 2);
    g->addWidget(EdtArt, 1, 3);
    g->addWidget(EdtDesAnagrCap, 1, 4, 1, 5);
    g->addWidget(LblAtto, 2, 0);
    g->addWidget(EdtAtto, 2, 1, 1, 8);
    g->addWidget(LblOggetto, 3, 0);
    g->addWidget(EdtOggetto, 3, 1, 1, 8);
    g->addWidget(EdtIdAnn, 4, 0);
    p0->addWidget(GrpOrder);
    PSubjects = Named(new QGroupBox(TSSostituito), "PDebitori");
    auto* d0 = new QVBoxLayout(PSubjects);
    DBTreeCred = Named(new controls::TCVDBTreeView(PSubjects), "DBTreeCred");
    d0->addWidget(DBTreeCred);
    p0->addWidget(PSubjects, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](const char* name, void (TFormDlgSostitutivo::*click)()) {
        auto* b = Named(new QPushButton(TSSostituito), name);
        // Without this a push button in a dialog may become the default one, and Enter could start
        // a command the user did not choose.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        buttons->addWidget(b);
        return b;
    };
    BtnIns = button("BtnIns", &TFormDlgSostitutivo::BtnInsClick);
    BtnUpd = button("BtnUpd", &TFormDlgSostitutivo::BtnUpdClick);
    BtnDel = button("BtnDel", &TFormDlgSostitutivo::BtnDelClick);
    BtnAnnulla = button("BtnAnnulla", &TFormDlgSostitutivo::BtnAnnullaClick);
    BtnConferma = button("BtnConferma", &TFormDlgSostitutivo::BtnConfermaClick);
    p0->addLayout(buttons);
    PageControl->addWidget(TSSostituito);

    // --- page 1: the replacing orders
    TSSostitutivi = Named(new QWidget(PageControl), "TSSostitutivi");
    auto* p1 = new QVBoxLayout(TSSostitutivi);
    POrdersSost = Named(new QGroupBox(TSSostitutivi), ("P" + prefix + "Sost").constData());
    auto* r1 = new QVBoxLayout(POrdersSost);
    DBGrid = Named(new controls::TCVwwDBGrid(POrdersSost), "DBGrid");
    // The grid reads the same data set as page 0; showPage decides by its filter which orders are
    // in it.
    DBGrid->SetDataSource(DSOrders);
    DBGrid->SetColumns({L("ESER"), m_kind.numField, m_kind.dateField, L("DESESTESA"), L("IMPINI")});
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    r1->addWidget(DBGrid, 1);
    LblTotImporto = Named(new QLabel(POrdersSost), "LblTotImporto");
    LblTotImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r1->addWidget(LblTotImporto);
    p1->addWidget(POrdersSost, 1);
    PSubjectsSost = Named(new QGroupBox(TSSostitutivi), "PDebitoriSost");
    auto* d1 = new QVBoxLayout(PSubjectsSost);
    DBTreeCredSost = Named(new controls::TCVDBTreeView(PSubjectsSost), "DBTreeCredSost");
    d1->addWidget(DBTreeCredSost);
    p1->addWidget(PSubjectsSost, 1);
    // Added second, so it has index 1. The page argument of runForm is used directly as this
    // index, so the two pages must keep their order.
    PageControl->addWidget(TSSostitutivi);

    // the grid's titles follow each opening
    connect(CFOrders, &TDataSet::afterOpen, this, [this] { retranslateUi(); });
    // the captions name the kind: the derived dialog translates once it is whole
}

// Needs the derived object, since kindTexts is pure virtual here: calling it from this class's
// constructor would fail. It runs from runForm and again after each opening of CFOrders, as the
// column titles can only be set on fields that exist.
void TFormDlgSostitutivo::retranslateUi()
{
    const TSubstituteTexts texts = kindTexts();
    LblLookup->setText(texts.lookup);
    LblDel->setText(tr("del"));
    LblImporto->setText(tr("Importo"));
    LblCap->setText(tr("Cap."));
    LblAtto->setText(tr("Atto"));
    LblOggetto->setText(tr("Ogg."));
    LblAnnullata->setText(texts.cancelled);
    PSubjects->setTitle(texts.subjects);
    PSubjectsSost->setTitle(texts.subjects);
    POrdersSost->setTitle(texts.replacing);
    BtnIns->setText(tr("Inserimento"));
    BtnUpd->setText(tr("Modifica"));
    BtnDel->setText(tr("Cancella"));
    BtnConferma->setText(tr("Conferma"));
    // The state is still empty when runForm translates before open; that counts as the view state,
    // so the button reads "Chiudi".
    BtnAnnulla->setText(m_state.isEmpty() || m_state == StateView ? tr("Chiudi") : tr("Annulla"));
    // the tree puts a blank between the parts
    const QStringList node{L("IDCREDDEB"), L("'-'"), m_kind.detailNameField, L("'") + tr("Data") + L("'"), L("DTAMOV"),
                           L("'") + tr("- Importo") + L("'"), L("IMPINI")};
    // In the node list the parts in single quotes are literal text and the others are field names.
    DBTreeCred->SetDataSource(DSDett, node);
    DBTreeCredSost->SetDataSource(DSDett, node);
    const struct {
        QString field;
        QString label;
    } titles[] = {{L("ESER"), tr("Eser.")}, {m_kind.numField, tr("N°")}, {m_kind.dateField, tr("Data")}, {L("DESESTESA"), tr("Descrizione")},
                  {L("IMPINI"), tr("Importo")}};
    for (const auto& t : titles)
        if (TField* f = CFOrders->findField(t.field))
            f->setDisplayLabel(t.label);
}

bool TFormDlgSostitutivo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblLookup && event->type() == QEvent::MouseButtonRelease)
        LblLookupClick();
    return forms::TAttributeDialog::eventFilter(watched, event);
}

// Looks at the link on screen, not at m_idSost. Code that changes EdtIdAnn must therefore do so
// before calling setState, or the buttons are enabled for the old link.
bool TFormDlgSostitutivo::linked() const { return !EdtIdAnn->GetText().trimmed().isEmpty(); }

void TFormDlgSostitutivo::open(const QString& eser, const QString& id, const QString& tmsLock, const QString& idSost, int page,
                                  const QString& caption, const QString& user, const QString& rights)
{
    m_eser = eser.trimmed();
    m_id = id.trimmed();
    m_tmsLock = tmsLock;
    m_idSost = idSost.trimmed();
    m_rights = rights;
    // Any value other than 1 falls back to page 0, so the stack never gets an index it lacks.
    m_page = page == 1 ? 1 : 0;
    EdtIdAnn->SetText(m_idSost);
    PageControl->setCurrentIndex(m_page);
    table::ShowRightsAndUser(StatusBar, rights, user, table::UserBlanks::Two);
    setWindowTitle(caption);
    showPage();
}

// Reloads the orders for the current page. Page 0 takes the cancelled orders of the year, the
// candidates for a link, and then shows the linked one. Page 1 takes the orders that replace m_id
// and adds up their amounts. Both end in the view state.
void TFormDlgSostitutivo::showPage()
{
    CFOrders->close();
    // the year and the order are bound, never spelled into the text
    if (m_page == 0) {
        CFOrders->setFilterSql(L("ESER = :ESER AND DTAANN IS NOT NULL"));
    } else {
        // Both %1 marks become the same field name, so a field X gives "X = :X"; the parameter
        // bound on the next line therefore carries the field's name.
        CFOrders->setFilterSql(L("ESER = :ESER AND %1 = :%1").arg(m_kind.replacedField));
        CFOrders->paramByName(m_kind.replacedField).setValue(m_id.toLongLong());
    }
    CFOrders->paramByName(L("ESER")).setValue(m_eser.toLongLong());
    CFOrders->open();
    if (m_page == 0) {
        CfAnagraficaCapitoli->open();
        CFDett->open();
        DisplayLinked();
        setState(StateView);
        return;
    }
    CFDett->open();
    // The loop below counts only fetched records, so without this the total could miss the rows
    // not yet read.
    CFOrders->fetchAll();
    const TField* amount = CFOrders->fieldByName(L("IMPINI"));
    // Summed as whole cents, so there is no rounding: 1050 and 250 give 1300, shown as 13 units.
    // No rows give zero.
    qint64 total = 0;
    for (int rec = 0; rec < CFOrders->fetchedRecordCount(); ++rec)
        total += CFOrders->valueAt(rec, amount->index()).toLongLong();
    LblTotImporto->setText(FormatCurrency(Amount::fromCents(total)));
    setState(StateView);
}

void TFormDlgSostitutivo::closePage()
{
    // The dependent sets are closed before the orders they follow.
    CFDett->close();
    CfAnagraficaCapitoli->close();
    CFOrders->close();
}

// Leaves EdtIdAnn alone: DisplayLinked clears the visible fields first and still needs the id to
// fill them again.
void TFormDlgSostitutivo::clearFields()
{
    for (controls::TCVEdit* e : {EdtEser, EdtNum, EdtData, EdtImporto, EdtCap, EdtArt, EdtDesAnagrCap, EdtAtto, EdtOggetto})
        e->SetText(QString());
}

void TFormDlgSostitutivo::DisplayLinked()
{
    const QString id = EdtIdAnn->GetText().trimmed();
    clearFields();
    if (id.isEmpty()) {
        CFDett->close();
        return;
    }
    if (!CFDett->active())
        CFDett->open();
    // Locating moves the current order, and with it the chapter row read below. If the id is not
    // among the orders loaded, the fields stay empty, as they were cleared above.
    if (!locateText(CFOrders, m_kind.idField, id))
        return;
    EdtEser->SetText(Text(CFOrders, L("ESER")));
    EdtNum->SetText(Text(CFOrders, m_kind.numField));
    EdtData->SetText(Text(CFOrders, m_kind.dateField));
    EdtAtto->SetText(Text(CFOrders, L("DESESTESA")));
    EdtOggetto->SetText(Text(CFOrders, L("OGGETTO")));
    EdtImporto->SetText(Text(CFOrders, L("IMPINI")));
    EdtCap->SetText(Text(CfAnagraficaCapitoli, L("CAP")));
    EdtArt->SetText(Text(CfAnagraficaCapitoli, L("ART")));
    EdtDesAnagrCap->SetText(Text(CfAnagraficaCapitoli, L("DESANAGRCAP")));
}

// The one place where buttons, link label and status bar are brought in line with the state. In
// view, either insert or modify is enabled depending on whether a link exists; outside it only
// confirm is, plus delete when modifying an existing link.
void TFormDlgSostitutivo::setState(const QString& state)
{
    m_state = state;
    const bool view = state == StateView;
    BtnIns->setEnabled(view && !linked());
    BtnUpd->setEnabled(view && linked());
    BtnDel->setEnabled(state == table::ModeModifica && linked());
    BtnConferma->setEnabled(!view);
    // the label opens the look-up outside the view state, and looks like a link there
    QFont font = LblLookup->font();
    font.setUnderline(!view);
    LblLookup->setFont(font);
    QPalette p = LblLookup->palette();
    p.setColor(QPalette::WindowText, view ? QColor(Qt::black) : QColor(Qt::blue));
    LblLookup->setPalette(p);
    LblLookup->setCursor(view ? Qt::ArrowCursor : Qt::PointingHandCursor);
    StatusBar->Panel(2)->setText(state);
    BtnAnnulla->setText(view ? tr("Chiudi") : tr("Annulla"));
}

// Takes the order's lock before any editing. The list is passed by reference and its outputs come
// back in place, so after a successful call the last entry is the new stamp, which replaces the
// one sent. On failure the old stamp is kept and the caller stays in its state.
bool TFormDlgSostitutivo::lock()
{
    if (m_id.isEmpty()) {
        const TSubstituteTexts texts = kindTexts();
        ShowMsgDlg(texts.noOrderCaption, texts.noOrder, IconInfo, BtnOk);
        return false;
    }
    QStringList args = QStringList{m_id, GetSessionCode(), m_tmsLock} + m_kind.lockTail;
    if (!CallStoredFunction(proc(), m_kind.package, m_kind.lockFunction, args))
        return false;
    m_tmsLock = args.last();
    return true;
}

// The write gives the order a new stamp: the next lock compares that one.
void TFormDlgSostitutivo::rereadStamp()
{
    TCVOraQuery* q =
        lookup("CFStamp", L("SELECT TMSLOCK FROM %1 WHERE %2 = :%2").arg(m_kind.table, m_kind.idField), {}, nullptr, L("TMSLOCK"));
    q->paramByName(m_kind.idField).setValue(m_id.toLongLong());
    q->open();
    // If the order's row is not found, the stamp already held is kept.
    if (!q->isEmpty())
        m_tmsLock = q->fieldByName(L("TMSLOCK"))->asString();
    delete q;
}

// The result is ignored: callers go on whether or not there was a lock to give back. The named
// list is needed because the call may write into its arguments.
void TFormDlgSostitutivo::release()
{
    QStringList args{m_id, GetSessionCode(), L("S")};
    CallStoredFunction(proc(), m_kind.package, m_kind.releaseFunction, args);
}

void TFormDlgSostitutivo::requestState(const QString& state)
{
    const table::TRights rights = table::TRights::FromText(m_rights);
    // Inserting needs the insert right and no link yet; for modifying, either the modify or the
    // delete right is enough, since deletion is also done from the modify state.
    const bool allowed = state == table::ModeInserimento ? rights.insert && !linked() : rights.modify || rights.del;
    // The lock comes last, so a refused right or a wrong state never takes one. A refusal sets the
    // current state again, which only refreshes the buttons.
    if (allowed && m_state == StateView && lock())
        setState(state);
    else
        setState(m_state);
}

void TFormDlgSostitutivo::BtnInsClick()
{
    if (BtnIns->isEnabled())
        requestState(table::ModeInserimento);
}

void TFormDlgSostitutivo::BtnUpdClick()
{
    if (BtnUpd->isEnabled())
        requestState(table::ModeModifica);
}

void TFormDlgSostitutivo::LblLookupClick()
{
    if (m_state == StateView || m_page != 0)
        return;
    table::TPar par;
    // The look-up works on EdtIdAnn through its object name; DisplayLinked then reads the edit
    // again and fills the visible fields. Nothing is stored until the user confirms.
    par.AddParam(EdtIdAnn->objectName(), m_kind.idField, EdtIdAnn->GetText(), L("OUT"));
    table::ShowLookUp(this, par, DSOrders, table::LastLookUpCaption(), table::LastLookUpUser());
    DisplayLinked();
}

void TFormDlgSostitutivo::BtnConfermaClick()
{
    if (!BtnConferma->isEnabled())
        return;
    const QString chosen = EdtIdAnn->GetText().trimmed();
    if (chosen.isEmpty()) {
        ShowMsgDlg(windowTitle(), kindTexts().chooseOne, IconError, BtnOk);
        return;
    }
    QStringList args{m_id, chosen, GetSessionCode()};
    if (!CallStoredFunction(proc(), m_kind.package, m_kind.writeFunction, args))
        return;
    // Reached only after a successful write; on failure the dialog stays in its editing state with
    // the lock held, so the user can retry or cancel. The stamp is reread before the release,
    // while the order is still locked.
    m_idSost = chosen;
    rereadStamp();
    release();
    setState(StateView);
    DisplayLinked();
}

void TFormDlgSostitutivo::BtnDelClick()
{
    if (!BtnDel->isEnabled())
        return;
    if (ShowMsgDlg(windowTitle(), tr("Sei sicuro di voler cancellare?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // Deleting uses the same stored function as confirming, with an empty id in place of the
    // chosen one.
    QStringList args{m_id, QString(), GetSessionCode()};
    if (!CallStoredFunction(proc(), m_kind.package, m_kind.writeFunction, args))
        return;
    m_idSost.clear();
    // Emptied before setState, so that insertion is enabled again and modification is not.
    EdtIdAnn->SetText(QString());
    rereadStamp();
    release();
    clearFields();
    setState(StateView);
}

// From the view state this closes the dialog with result 2. While editing it drops the choice,
// puts back the stored link, frees the lock and leaves the dialog open. As reject comes here too,
// Esc while editing needs a second press to close.
void TFormDlgSostitutivo::BtnAnnullaClick()
{
    // the release runs also when no lock was taken
    if (m_state == StateView || m_state.isEmpty()) {
        release();
        done(2);
        return;
    }
    EdtIdAnn->SetText(m_idSost);
    setState(StateView);
    DisplayLinked();
    release();
}

// The order matters: the language is set first, then the captions, which the constructor could not
// set, and only then the data. closePage runs once the dialog has ended, whatever its result.
void TFormDlgSostitutivo::runForm(const QString& eser, const QString& id, const QString& tmsLock, const QString& idSost, int page,
                                  const QString& caption, const QString& user, const QString& rights)
{
    forms::ApplySessionLanguage(this);
    retranslateUi();
    open(eser, id, tmsLock, idSost, page, caption, user, rights);
    run();
    closePage();
}

} // namespace corvan::movements
