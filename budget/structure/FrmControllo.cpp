/*
 * Shows the outcome of the server's budget checks as a two-level tree and, below it, a grid that
 * compares the fund amounts of successive years. On first show RunChecks() has the server compute
 * the checks, OpenTree() reads the rows stored under the session code, and FillFundPanel() asks
 * another function for the name of a view and loads it into the grid. Refreshing runs the checks
 * again and redraws the tree, while the choice between forecast and adjusted amounts refills the
 * grid. Printing reads the same check rows through a query of its own, so it depends on the checks
 * having run in this session.
 */
#include "budget/structure/FrmControllo.h"

#include "budget/structure/BaseTablePrints.h"
#include "budget/structure/DMTabBase.h"
#include "values/Errors.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "platform/report/ReportPreview.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Values of RIGA in the order of the panel's rows; the index is shared with kRowNames and with the
// first index of Edt. A record with RIGA 50 is at index 2 and so fills Edt[2], the edits named
// "EdtS1...".
const int kRows[6] = {10, 20, 50, 60, 70, 80};
const char* const kRowNames[6] = {"E1", "E2", "S1", "S2", "S3", "S4"};
// Columns of the view, in step with kColumnNames and the second index of Edt: Edt[0][1] is named
// "EdtE1Prev" and shows PREV.
const char* const kColumns[5] = {"PREC", "PREV", "PLUR1", "PLUR2", "SUCC"};
const char* const kColumnNames[5] = {"Prec", "Prev", "Plur1", "Plur2", "Succ"};

// SQL that turns the outcome code of the given table alias into the printed word; a null or
// unknown code gives an empty text.
QString Outcome(const char* alias)
{
    return QStringLiteral("CASE %1.ESITO WHEN 'P' THEN 'POSITIVO' WHEN 'N' THEN 'NEGATIVO' WHEN 'A' THEN 'VERIFICARE' ELSE '' END").arg(L(alias));
}

} // namespace

// Builds the two levels without opening them: rows with no LIVELLO are the top checks, and rows
// whose LIVELLO equals a top row's IDCONTROLLO are its details. With a top row 3, the details are
// those with LIVELLO 3. The caller sets CODSES on both queries, and the owner deletes everything
// returned.
BudgetCheckQueries CreateBudgetCheckQueries(QObject* owner)
{
    TCVOraSession* s = BudgetSession();
    BudgetCheckQueries q;
    q.top = new TCVOraQuery(s, L("SELECT * FROM CFCONTROLLOBILPREV WHERE CODSES = :CODSES AND LIVELLO IS NULL ORDER BY IDCONTROLLO"), owner);
    q.top->setObjectName(L("CfContrBilPrev"));
    q.topSource = new TDataSource(q.top, owner);
    q.details = new TCVOraQuery(s, L("SELECT * FROM CFCONTROLLOBILPREV WHERE CODSES = :CODSES AND LIVELLO = :IDCONTROLLO ORDER BY IDCONTROLLO"),
                                owner);
    q.details->setObjectName(L("CfContrBilPrev1"));
    // Supplies :IDCONTROLLO from the current top row, which is why OpenTree() sets no value for
    // it.
    q.details->setMasterSource(q.topSource);
    q.detailSource = new TDataSource(q.details, owner);
    for (TCVOraQuery* query : {q.top, q.details}) {
        query->setMultiLanguageFields({L("DESVERIFICA")});
        query->setKeyFields(L("IDCONTROLLO"));
    }
    return q;
}

TFormControllo::TFormControllo(const QString& year, QWidget* parent) : QDialog(parent), m_year(year.trimmed())
{
    setObjectName(L("FormControllo"));
    TCVOraSession* s = BudgetSession();
    const BudgetCheckQueries checks = CreateBudgetCheckQueries(this);
    CfContrBilPrev = checks.top;
    CfContrBilPrev1 = checks.details;
    m_dsTop = checks.topSource;
    m_dsSub = checks.detailSource;
    QFPV = new TCVOraQuery(s, QString(), this);
    QFPV->setObjectName(L("QFPV"));
    // The SQL is not known yet, but the amount columns are declared now; FillFundPanel() reads
    // their values as whole cents.
    for (const char* c : kColumns)
        QFPV->setColumnType(L(c), FieldType::Amount);
    QStampa = new TCVOraQuery(s, QString(), this);
    QStampa->setObjectName(L("QStampa"));
    buildUi();
    retranslateUi();
}

TFormControllo::~TFormControllo()
{
    // The queries and sources are children of the form too and were created before the widgets.
    // Taking the widgets down here means the tree is gone before the data it is attached to.
    forms::DeleteChildWidgets(this);
}

void TFormControllo::ShowForm(const QString& year)
{
    TFormControllo form(year);
    form.exec();
}

void TFormControllo::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name, const char* text) {
        auto* b = TrCaption(new QToolButton(this), text, tr);
        b->setObjectName(L(name));
        tools->addWidget(b);
        return b;
    };
    btnExit = tool("btnExit", QT_TR_NOOP("Esci"));
    btnRefresh = tool("btnRefresh", QT_TR_NOOP("Aggiorna"));
    BtnStampa = tool("BtnStampa", QT_TR_NOOP("Stampa"));
    tools->addStretch();
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    tools->addWidget(FrmFramLang1);
    root->addLayout(tools);
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { Aggiorna(); });
    connect(BtnStampa, &QToolButton::clicked, this, [this] { Stampa(); });

    DBTContBilPrev = new controls::TCVDBTreeView(this);
    DBTContBilPrev->setObjectName(L("DBTContBilPrev"));
    DBTContBilPrev->setHeaderHidden(true);
    DBTContBilPrev->SetDataSource(m_dsTop, {L("DESVERIFICA")});
    DBTContBilPrev->AddLevel(m_dsSub, {L("DESVERIFICA")});
    root->addWidget(DBTContBilPrev, 1);

    auto* panel = TrCaption(new QGroupBox(this), QT_TR_NOOP("Controllo F.P.V."), tr);
    auto* g = new QGridLayout(panel);
    RGPrevAssest = new controls::TCVRadioGroup(panel);
    RGPrevAssest->setObjectName(L("RGPrevAssest"));
    RGPrevAssest->SetItems({tr("Previsione"), tr("Assestato")});
    RGPrevAssest->Values = {L("P"), L("A")};
    RGPrevAssest->SetColumns(2);
    // Set before the signal is connected: a change reported at this point would run
    // FillFundPanel() while the amount edits do not exist yet.
    RGPrevAssest->SetItemIndex(0);
    connect(RGPrevAssest, &controls::TCVRadioGroup::OnChange, this, [this] { FillFundPanel(); });
    g->addWidget(RGPrevAssest, 0, 0, 1, 2);
    QLabel** heads[5] = {&LbEserPrec, &LbEser, &LbEserPlur1, &LbEserPlur2, &Label4};
    const char* headNames[5] = {"LbEserPrec", "LbEser", "LbEserPlur1", "LbEserPlur2", "Label4"};
    for (int c = 0; c < 5; ++c) {
        *heads[c] = new QLabel(panel);
        (*heads[c])->setObjectName(L(headNames[c]));
        // Amounts stand in the even grid columns 2, 4, 6, 8 and 10, which leaves the odd ones
        // between them for the arrows.
        g->addWidget(*heads[c], 1, 2 + c * 2);
    }
    const char* rowCaptions[6] = {QT_TR_NOOP("Competenza"),        QT_TR_NOOP("Entrata da F.P.V.  (a)"), QT_TR_NOOP("Competenza"),
                                  QT_TR_NOOP("Coperta da F.P.V.  (b)"), QT_TR_NOOP("da Competenza"),      QT_TR_NOOP("Coperto da F.P.V.  (c)")};
    const char* groups[3] = {QT_TR_NOOP("Entrata"), QT_TR_NOOP("Spesa"), QT_TR_NOOP("F.P.V.")};
    // Grid rows 0 and 1 are taken by the choice and the year headings.
    int line = 2;
    // wide enough for an amount to the hundreds of millions
    const auto amountEdit = [panel] {
        auto* e = new controls::TCVCurrencyEdit(panel);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("\u20AC 999.999.999,99")) + 16);
        e->setReadOnly(true);
        return e;
    };
    for (int r = 0; r < 6; ++r) {
        // The group caption stands on the first row of each pair: r = 0 "Entrata", r = 2 "Spesa",
        // r = 4 "F.P.V.".
        if (r % 2 == 0 && r != 4) {
            g->addWidget(TrCaption(new QLabel(panel), groups[r == 0 ? 0 : 1], tr), line, 0);
        } else if (r == 4) {
            g->addWidget(TrCaption(new QLabel(panel), groups[2], tr), line, 0);
        }
        g->addWidget(TrCaption(new QLabel(panel), rowCaptions[r], tr), line, 1);
        for (int c = 0; c < 5; ++c) {
            auto* e = amountEdit();
            e->setObjectName(QStringLiteral("Edt%1%2").arg(L(kRowNames[r]), L(kColumnNames[c])));
            Edt[r][c] = e;
            g->addWidget(e, line, 2 + c * 2);
        }
        ++line;
        // the arrows from the fund of one column to the revenue from the fund of the next
        if (r == 5) {
            g->addWidget(TrCaption(new QLabel(panel), QT_TR_NOOP("Totale F.P.V."), tr), line, 1);
            // Four totals for five columns: the last column, "Successivi", has none.
            controls::TCVCurrencyEdit** totals[4] = {&EdtTotFPVPrec, &EdtTotFPV, &EdtTotFPVP1, &EdtTotFPVP2};
            const char* totalNames[4] = {"EdtTotFPVPrec", "EdtTotFPV", "EdtTotFPVP1", "EdtTotFPVP2"};
            for (int c = 0; c < 4; ++c) {
                *totals[c] = amountEdit();
                (*totals[c])->setObjectName(L(totalNames[c]));
                g->addWidget(*totals[c], line, 2 + c * 2);
            }
            ++line;
        }
    }
    g->addWidget(TrCaption(new QLabel(panel), QT_TR_NOOP("(a) = (b) + (c)"), tr), line, 1);
    // Arrow a goes into column 3 + 2a, between two amounts: arrow 0 in column 3, between the
    // columns 2 and 4 of the first two years. Its labels are three dashes and a head, and the
    // exclamation mark stays hidden until MarkArrow() finds a difference.
    for (int a = 0; a < 3; ++a) {
        auto* arrow = new QHBoxLayout;
        for (int k = 0; k < 4; ++k) {
            auto* l = new QLabel(k == 3 ? QStringLiteral("\u25B6") : QStringLiteral("\u2500\u2500"), panel);
            l->setObjectName(QStringLiteral("L%1_%2").arg(a + 1).arg(k + 1));
            Arrow[a][k] = l;
            arrow->addWidget(l);
        }
        Escl[a] = new QLabel(QStringLiteral("!"), panel);
        Escl[a]->setObjectName(QStringLiteral("Escl%1").arg(a + 1));
        Escl[a]->setStyleSheet(L("color: red; font-weight: bold;"));
        Escl[a]->hide();
        arrow->addWidget(Escl[a]);
        // from the total of column a to the revenue row of column a + 1
        g->addLayout(arrow, line, 3 + a * 2);
    }
    root->addWidget(panel);
}

void TFormControllo::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Controllo Bilancio"));
    // For "2025" the headings read 2024 (as adjusted), 2025, 2026 and 2027.
    const int y = m_year.toInt();
    LbEserPrec->setText(tr("Assestato ") + QString::number(y - 1));
    LbEser->setText(QString::number(y));
    LbEserPlur1->setText(QString::number(y + 1));
    LbEserPlur2->setText(QString::number(y + 2));
    Label4->setText(tr("Successivi"));
}

void TFormControllo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormControllo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events in its life; the checks are run on the first one
    // only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Closing the window also ends here, through QDialog's reject(), so the queries are closed on
// every normal way out. The details go before the top query that drives them.
void TFormControllo::done(int result)
{
    CfContrBilPrev1->close();
    CfContrBilPrev->close();
    QDialog::done(result);
}

// Has the server compute the checks for the year under this session's code, the same code by which
// the queries find the rows. Both callers go on to the tree whatever the result.
bool TFormControllo::RunChecks()
{
    QStringList args{m_year, L("S"), GetSessionCode()};
    return CallStoredFunction(BudgetProc(), L("PkContPeg"), L("FnCfContrBilPrev"), args);
}

void TFormControllo::OpenTree()
{
    try {
        CfContrBilPrev->paramByName(L("CODSES")).setAsInteger(GetSessionCode().toLongLong());
        CfContrBilPrev1->paramByName(L("CODSES")).setAsInteger(GetSessionCode().toLongLong());
        CfContrBilPrev->open();
        CfContrBilPrev1->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    // Also done after a failed opening, so that the tree shows the state the queries are really
    // in.
    DBTContBilPrev->Rebuild();
    PictureNodes();
}

// Each check shows its outcome: positive, negative, or to be verified.
void TFormControllo::PictureNodes()
{
    QStyle* st = style();
    const QIcon icons[3] = {st->standardIcon(QStyle::SP_DialogApplyButton), st->standardIcon(QStyle::SP_MessageBoxCritical),
                            st->standardIcon(QStyle::SP_MessageBoxWarning)};
    // A std::function because the lambda calls itself for the children, which a plain auto lambda
    // cannot do by its own name.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        const QString esito = DBTContBilPrev->NodeOf(item).values.value(L("ESITO")).toString();
        // Any other code gives -1, which clears the icon instead of leaving an old one.
        const int picture = esito == L("P") ? 0 : esito == L("N") ? 1 : esito == L("A") ? 2 : -1;
        item->setIcon(0, picture < 0 ? QIcon() : icons[picture]);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < DBTContBilPrev->NodeCount(); ++i)
        walk(DBTContBilPrev->NodeAt(i));
}

void TFormControllo::FormShow()
{
    // Closed before the checks run, so that OpenTree() really executes the queries again and reads
    // the new rows.
    CfContrBilPrev1->close();
    CfContrBilPrev->close();
    RunChecks();
    OpenTree();
    retranslateUi();
    FillFundPanel();
}

void TFormControllo::Aggiorna()
{
    RunChecks();
    // The top query is inactive here when an earlier opening failed; refreshing then becomes
    // another attempt to open.
    if (!CfContrBilPrev->active()) {
        OpenTree();
        return;
    }
    table::RefreshKeepingPosition(CfContrBilPrev);
    table::RefreshKeepingPosition(CfContrBilPrev1);
    // The rebuilt nodes have no outcome icons yet, so PictureNodes() has to follow.
    DBTContBilPrev->Rebuild();
    PictureNodes();
}

// Loads the fund amounts for the chosen kind, "P" or "A". The function returns the name of a view
// in the last argument, and that name must pass as an SQL identifier before it is used.
void TFormControllo::FillFundPanel()
{
    QStringList args{m_year, RGPrevAssest->GetValue(), GetSessionCode(), L("?")};
    // a failed call leaves the panel as it was
    if (!CallStoredFunction(BudgetProc(), L("pkViewForm"), L("fnControlloFPV"), args) || !IsSqlIdentifier(args.at(3).trimmed(), true))
        return;
    try {
        QFPV->close();
        // A table name cannot be a bound parameter, so the checked name is joined into the text.
        QFPV->setSql(L("SELECT * FROM ") + args.at(3).trimmed() + L(" ORDER BY RIGA"));
        QFPV->open();
        for (QFPV->first(); !QFPV->eof(); QFPV->next()) {
            // A record goes to the row whose kRows entry matches, and a RIGA not listed there is
            // skipped: RIGA 70 is index 4, so its PREV lands in Edt[4][1]. A null column puts a
            // default Amount in the edit.
            const int riga = QFPV->fieldByName(L("RIGA"))->value().toInt();
            for (int r = 0; r < 6; ++r)
                if (kRows[r] == riga)
                    for (int c = 0; c < 5; ++c) {
                        TField* f = QFPV->fieldByName(L(kColumns[c]));
                        Edt[r][c]->SetAmount(f->isNull() ? Amount() : Amount::fromCents(f->value().toLongLong()));
                    }
        }
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        return;
    }
    // The whole fund of a column is the sum of its last two rows, (b) and (c). With 150000 and
    // 50000 cents the total is 200000 cents, shown as 2.000,00. It is computed from the edits, so
    // they must be filled first.
    controls::TCVCurrencyEdit* totals[4] = {EdtTotFPVPrec, EdtTotFPV, EdtTotFPVP1, EdtTotFPVP2};
    for (int c = 0; c < 4; ++c)
        totals[c]->SetAmount(Amount::fromCents(Edt[4][c]->GetAmount().cents() + Edt[5][c]->GetAmount().cents()));
    // the revenue from the fund of a column against the whole fund of the column before
    for (int a = 0; a < 3; ++a)
        MarkArrow(a + 1, Edt[1][a + 1]->GetAmount().cents() != totals[a]->GetAmount().cents());
}

// Arrows are numbered from 1 here and in ArrowWarns(), while the arrays start at 0.
void TFormControllo::MarkArrow(int arrow, bool differ)
{
    const QString colour = differ ? L("#ff0000") : L("#008000");
    for (QLabel* l : Arrow[arrow - 1])
        l->setStyleSheet(L("color: ") + colour + L(";"));
    Escl[arrow - 1]->setVisible(differ);
}

// Asks isHidden() and not isVisible(), because the latter is false for every label while the form
// itself is not on screen.
bool TFormControllo::ArrowWarns(int arrow) const { return !Escl[arrow - 1]->isHidden(); }

// Builds the print document from the check rows of the session. The pointer is empty when the
// query fails or finds nothing, and the user has then already seen a message.
std::shared_ptr<report::Document> TFormControllo::Prepare()
{
    print::LanguageMenu menu{{{0, FrmFramLang1->Italiano->isChecked()}, {1, FrmFramLang1->Tedesco->isChecked()}}};
    const QChar language = print::GetLinguaMenu(&menu);
    // the print language's version of each description, the Italian one where it has none
    auto des = [language](const char* alias) {
        // NULLIF turns an empty translation into a null, so that COALESCE falls back to the
        // Italian text for it as well.
        return language == QLatin1Char('1') ? QStringLiteral("COALESCE(NULLIF(%1.DESVERIFICA__1, ''), %1.DESVERIFICA)").arg(L(alias))
                                            : QStringLiteral("%1.DESVERIFICA").arg(L(alias));
    };
    QStampa->close();
    // The left join keeps a top check without details as one row with null detail columns. The
    // order by both identifiers keeps the details of a group together, as grouping in the report
    // needs.
    QStampa->setSql(L("SELECT p.IDCONTROLLO AS IDGRUPPO, ") + des("p") + L(" AS DESGRUPPO, ") + Outcome("p") + L(" AS ESITOGRUPPO, ") +
                    L("c.IDCONTROLLO, ") + des("c") + L(" AS DESVERIFICA, ") + Outcome("c") +
                    L(" AS ESITO FROM CFCONTROLLOBILPREV p LEFT JOIN CFCONTROLLOBILPREV c ON c.CODSES = p.CODSES AND c.LIVELLO = p.IDCONTROLLO "
                      "WHERE p.CODSES = :CODSES AND p.LIVELLO IS NULL ORDER BY p.IDCONTROLLO, c.IDCONTROLLO"));
    try {
        QStampa->paramByName(L("CODSES")).setAsInteger(GetSessionCode().toLongLong());
        QStampa->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        return {};
    }
    if (QStampa->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    return RunTablePrint(windowTitle(), L("RptControlloBil.rtm"), QStampa, language);
}

void TFormControllo::Stampa()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::shared_ptr<report::Document> doc = Prepare();
    // The normal cursor is back before the preview opens, since the user works in it.
    QApplication::restoreOverrideCursor();
    if (doc)
        report::showPreview(doc, this);
    // Closes the query on every outcome, including those where Prepare() returned no document.
    QStampa->close();
}

} // namespace corvan::budget
