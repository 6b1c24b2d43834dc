/*
 * Shows the result of one fixed query in a grid that can be exported from its context menu.
 * ReclassifiedSql composes the query from a small table of sides, titles and classes, and the
 * constructor ties it to the grid without running it. Open must come before exec, as it is what
 * loads the rows and restores the grid's layout; done saves the layout and closes the query on the
 * way out.
 */
#include "budget/preparation/FrmDlgVociEconomiche.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/table/DataSetHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Codes of one or two digits are both found in the plans of those years.
QString Code(const char* column, int value)
{
    // Code("CODTIT", 1) gives c.CODTIT IN ('1', '01'). The zero is simply put in front, so the
    // value is meant to have one digit, as those in the table below do.
    return QStringLiteral("c.%1 IN ('%2', '0%2')").arg(QString::fromLatin1(column)).arg(value);
}

// Turns the table into one OR condition. Its first row becomes (c.APP = 'E' AND c.CODTIT IN ('1',
// '01') AND c.CODCAT IN ('1', '01')). A new class needs just a new row.
QString ReclassifiedSql()
{
    // The column is part of the row because the sides are classed differently: the "E" rows test
    // CODCAT, the "S" rows CODINT.
    const struct {
        const char* app;
        int title;
        const char* column;
        int code;
    } classes[] = {{"E", 1, "CODCAT", 1}, {"E", 1, "CODCAT", 2}, {"E", 3, "CODCAT", 2}, {"E", 3, "CODCAT", 5}, {"E", 4, "CODCAT", 1},
                   {"E", 5, "CODCAT", 4}, {"S", 1, "CODINT", 7}, {"S", 2, "CODINT", 5}, {"S", 3, "CODINT", 4}};
    QStringList any;
    for (const auto& k : classes)
        any << QStringLiteral("(c.APP = '%1' AND %2 AND %3)").arg(QString::fromLatin1(k.app), Code("CODTIT", k.title), Code(k.column, k.code));
    // The brackets round the joined conditions are needed, since AND binds tighter than OR:
    // without them the limit on the year would hold for the first class alone. VOCE_NUOVA is the
    // fourth and fifth character of CODVOCE. The inner joins drop a chapter whose centre or
    // responsible person has no row.
    return L("SELECT c.ESER AS ESERCIZIO, c.APP, c.UEB, c.CAP, c.ART, a.NUMCDR, r.DESRESP, 0 AS VOCE_VECCHIA, "
             "SUBSTR(c.CODVOCE, 4, 2) AS VOCE_NUOVA, c.PROPOSTA AS PROPOSTO, c.STANZINI AS STANZIATO "
             "FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
             "WHERE c.ESER >= 2003 AND (") +
        any.join(L(" OR ")) + L(") ORDER BY c.ESER, c.APP, c.UEB, c.CAP, c.ART");
}

} // namespace

TFormDlgVociEconomiche::TFormDlgVociEconomiche(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormDlgVociEconomiche"));
    QVociEc = new TCVOraQuery(BudgetSession(), ReclassifiedSql(), this);
    QVociEc->setObjectName(L("QVociEc"));
    m_source = new TDataSource(QVociEc, this);

    auto* root = new QVBoxLayout(this);
    VociEconomiche = new controls::TCVwwDBGrid(this);
    VociEconomiche->setObjectName(L("VociEconomiche"));
    VociEconomiche->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VociEconomiche->SetDataSource(m_source);
    VociEconomiche->SetColumns({L("ESERCIZIO"), L("APP"), L("UEB"), L("CAP"), L("ART"), L("NUMCDR"), L("DESRESP"), L("VOCE_VECCHIA"),
                                L("VOCE_NUOVA"), L("PROPOSTO"), L("STANZIATO")});
    VociEconomiche->Model()->setColumnTitles({{L("APP"), QByteArray("APP.")}, {L("CAP"), QByteArray("CAP.")}, {L("ART"), QByteArray("ART.")},
                                              {L("NUMCDR"), QByteArray("C.d.RESP.")}, {L("DESRESP"), QByteArray("RESPONSABILE")}});
    // Without this policy Qt does not emit customContextMenuRequested, and the menu below would
    // not open.
    VociEconomiche->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu = new QMenu(this);
    Html = TrCaption(PopupMenu->addAction(QString()), QT_TR_NOOP("Html"), tr);
    Html->setObjectName(L("Html"));
    Excel = TrCaption(PopupMenu->addAction(QString()), QT_TR_NOOP("Excel"), tr);
    Excel->setObjectName(L("Excel"));
    // For a scroll area the point comes in viewport coordinates, so it is mapped from the viewport
    // and not from the grid, whose header would shift the menu.
    connect(VociEconomiche, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(VociEconomiche->viewport()->mapToGlobal(at)); });
    connect(Html, &QAction::triggered, this, [this] { table::ExportGridNamed(VociEconomiche, table::GridExportKind::Html); });
    connect(Excel, &QAction::triggered, this, [this] { table::ExportGridNamed(VociEconomiche, table::GridExportKind::Slk); });
    root->addWidget(VociEconomiche);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Premendo il tasto destro del mouse sulla griglia i dati vengono esportati su file."), tr));
    bottom->addStretch(1);
    auto* esci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    esci->setObjectName(L("BtnEsci"));
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(esci);
    root->addLayout(bottom);
    resize(900, 450);
    retranslateUi();
}

TFormDlgVociEconomiche::~TFormDlgVociEconomiche() = default;

void TFormDlgVociEconomiche::ShowForm()
{
    TFormDlgVociEconomiche dialog;
    dialog.Open();
    dialog.exec();
}

// Loads the rows before the saved layout is applied. Kept apart from the constructor, so building
// the dialog runs no query.
void TFormDlgVociEconomiche::Open()
{
    QVociEc->open();
    VociEconomiche->RestoreLayout();
}

void TFormDlgVociEconomiche::done(int result)
{
    // The layout is saved while the query is still open, the reverse of the order in Open.
    VociEconomiche->SaveLayout();
    QVociEc->close();
    QDialog::done(result);
}

void TFormDlgVociEconomiche::retranslateUi()
{
    setWindowTitle(tr("Voci Economiche "));
    RetranslateCaptions(this);
}

void TFormDlgVociEconomiche::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
