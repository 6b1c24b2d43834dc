/*
 * Builds four code-and-description maintenance dialogs from constant descriptors. One shared
 * constructor turns a TCodeTable into edits, a validator and field bindings, while small
 * subclasses add the query, the stored procedure object and extras such as printing. Control runs
 * from a dispatcher command through a ShowForm to Show, which calls Setup, Open and exec on a
 * local dialog. Each subclass acquires the data module that owns its query while constructing its
 * base, and its destructor closes the query, detaches it and releases the module, in that order.
 */
#include "movements/FrmTabellePagamenti.h"

#include "budget/structure/BaseTablePrints.h"
#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/GridColours.h"
#include "creditors/FrmDMServizi.h"

#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace corvan::movements {

namespace {

const QString kPkGestSpeseMand = QStringLiteral("pkGestSpeseMand");

QString L(const char* s) { return QString::fromLatin1(s); }

// After the column names come code width, digits only, code required and multi-language: here ten
// letters or digits, a required code and a description in several languages. QT_TRANSLATE_NOOP
// only marks the caption; the constructor translates it through tr, so the context written here
// must stay the name of the class whose tr is used.
const TCodeTable kVersamenti{"FormCodiceVersamento", QT_TRANSLATE_NOOP("corvan::movements::TFormCodiciPagamento", "  Gestione Codici di Versamento "),
                             L("CFVersamenti"), L("IDVERS"), L("CODVERS"), L("DESVERS"), 10, false, true, true};
const TCodeTable kCup{"FormCup", QT_TRANSLATE_NOOP("corvan::movements::TFormCodiciPagamento", "  Gestione Codici unici di progetto"),
                      L("CFCUP"), L("IDCUP"), L("CODCUP"), L("DESCUP"), 15, false, true, false};
const TCodeTable kCig{"FormCig", QT_TRANSLATE_NOOP("corvan::movements::TFormCodiciPagamento", "  Gestione Codici indentificativo gara"),
                      L("CFCIG"), L("IDCIG"), L("CODCIG"), L("DESCIG"), 10, false, true, false};
// The only descriptor limited to digits and the only one whose code may stay empty.
const TCodeTable kAllegPag{"FormAllegPag", QT_TRANSLATE_NOOP("corvan::movements::TFormCodiciPagamento", " Gestione allegati pagamenti"),
                           L("CFAllegPag"), L("IDALLEGPAG"), L("CODALLEG"), L("DESALLEG"), 9, true, false, true};

// The form is a local object, so its destructor, and with it the release of the data module, runs
// as soon as exec returns.
template <typename Form>
void Show(const QString& caption, const QString& user, const QString& rights)
{
    Form form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace

// The descriptor is copied into m_table, but the query is only borrowed. Subclasses call Acquire
// in the argument list of this constructor, so the module is held before the base form is built.
TFormCodiciPagamento::TFormCodiciPagamento(const TCodeTable& t, TCVOraQuery* data, QWidget* parent)
    : table::TFormTable(parent), m_table(t), m_data(data)
{
    setObjectName(QString::fromLatin1(t.formName));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), t.groupCaption, tr);
    (new QHBoxLayout(EditPanel))->addWidget(group);
    auto* g = new QGridLayout(group);
    // Recognised by entity name, not by a descriptor flag; it decides object names, description
    // length, title sorting and field order below, so renaming the entity changes all of them.
    const bool allegati = t.entity == QLatin1String("CFAllegPag");
    EdtCodice = new controls::TCVEdit(group);
    EdtCodice->setObjectName(allegati ? QStringLiteral("EdtCodAllegPag") : QStringLiteral("EdtCodice"));
    EdtCodice->setMaxLength(t.codeWidth);
    // A width of 10 gives [A-Za-z0-9]{0,10}; the attachments give [0-9]{0,9}. The lower bound of 0
    // lets the edit be emptied, which is why a required code is tested separately in OwnChecks.
    // The edit is the validator's parent and deletes it.
    EdtCodice->setValidator(new QRegularExpressionValidator(
        QRegularExpression(t.digitsOnly ? QStringLiteral("[0-9]{0,%1}").arg(t.codeWidth) : QStringLiteral("[A-Za-z0-9]{0,%1}").arg(t.codeWidth)),
        EdtCodice));
    EdtDescrizione = new controls::TCVEdit(group);
    EdtDescrizione->setObjectName(allegati ? QStringLiteral("EdtDesAlleg") : QStringLiteral("EdtDescrizione"));
    EdtDescrizione->setMaxLength(allegati ? 4000 : 255);
    EdtDescrizione->SetMandatory(true);
    EdtDescrizione->SetMultiLanguage(t.multiLanguage);
    auto line = [&](int row, const char* caption, QWidget* w) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
    };
    line(0, QT_TR_NOOP("Codice"), EdtCodice);
    line(1, QT_TR_NOOP("Descrizione"), EdtDescrizione);

    // only the attachments sort by a clicked title
    DBGrid->TitleSort = allegati;
    SetEntity(kPkGestSpeseMand, t.entity);
    SetMainDataSet(data);
    SetEditsOnlyWhileEditing(true);
    using table::FieldIns;
    using table::FieldSearch;
    using table::FieldUpd;
    // the attachments take the description first
    if (allegati) {
        // TFormAllegPag::UpdArgs finds the description by its position before the code, so this
        // order and the index used there must change together.
        AddField(EdtDescrizione, t.descColumn, FieldIns | FieldUpd | FieldSearch);
        AddField(EdtCodice, t.codeColumn, FieldIns | FieldUpd | FieldSearch);
    } else {
        AddField(EdtCodice, t.codeColumn, FieldIns | FieldUpd | FieldSearch);
        AddField(EdtDescrizione, t.descColumn, FieldIns | FieldUpd | FieldSearch);
    }
}

void TFormCodiciPagamento::Open()
{
    m_data->open();
    budget::SetColumnTitles(m_data);
    // Set after SetColumnTitles so that these two labels are the ones that remain. The query is
    // already open here, and the grid takes its columns afterwards.
    m_data->fieldByName(m_table.codeColumn)->setDisplayLabel(tr("Codice"));
    m_data->fieldByName(m_table.descColumn)->setDisplayLabel(tr("Descrizione"));
    DBGrid->SetColumns({m_table.codeColumn, m_table.descColumn});
    LoadRecord();
}

// A code of nothing but blanks counts as empty. Attachments pass with an empty code because their
// codeRequired is false; the description is not looked at here, having been marked mandatory in
// the constructor.
bool TFormCodiciPagamento::OwnChecks()
{
    if (m_table.codeRequired && EdtCodice->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati."), IconWarning, BtnOk);
        return false;
    }
    return true;
}

// --- payment codes ---------------------------------------------------------------------------------

TFormCodiceVersamento::TFormCodiceVersamento(QWidget* parent)
    : TFormCodiciPagamento(kVersamenti, creditors::TDMServizi::Acquire()->CFVersamenti, parent)
{
    // The module was acquired in the base initialiser above, so its call object is asked for only
    // while the module is held.
    SetStoredProc(creditors::TDMServizi::Proc());
    SetHasPrint(true);
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
}

TFormCodiceVersamento::~TFormCodiceVersamento()
{
    // The base destructors still run after this body. Detaching the data set first keeps them from
    // reaching a query whose module this form no longer holds.
    Data()->close();
    SetMainDataSet(nullptr);
    creditors::TDMServizi::Release();
}

void TFormCodiceVersamento::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Show<TFormCodiceVersamento>(caption, user, rights);
}

void TFormCodiceVersamento::Stampa()
{
    if (!Rights().print)
        return;
    TCVOraSession* s = creditors::TDMServizi::Session();
    // The report takes a single language digit; without a session it falls back to '0'.
    const QChar language = s ? CurrentLanguageDigit(s->multiLangOrd()) : QLatin1Char('0');
    budget::PreviewTablePrint(this, DBGrid, Caption(), QStringLiteral("RptCodiciVersamenti.rtm"), Data(), language);
}

TFormCup::TFormCup(QWidget* parent) : TFormCodiciPagamento(kCup, creditors::TDMServizi::Acquire()->CfCup, parent)
{
    SetStoredProc(creditors::TDMServizi::Proc());
}

TFormCup::~TFormCup()
{
    Data()->close();
    SetMainDataSet(nullptr);
    creditors::TDMServizi::Release();
}

void TFormCup::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show<TFormCup>(caption, user, rights); }

TFormCig::TFormCig(QWidget* parent) : TFormCodiciPagamento(kCig, creditors::TDMServizi::Acquire()->CfCig, parent)
{
    SetStoredProc(creditors::TDMServizi::Proc());
}

TFormCig::~TFormCig()
{
    Data()->close();
    SetMainDataSet(nullptr);
    creditors::TDMServizi::Release();
}

void TFormCig::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show<TFormCig>(caption, user, rights); }

// --- payment attachments ---------------------------------------------------------------------------

TFormAllegPag::TFormAllegPag(QWidget* parent) : TFormCodiciPagamento(kAllegPag, budget::TDMTabBase::Acquire()->CfAllegPag, parent)
{
    SetStoredProc(budget::BudgetProc());
    SetHasRefresh(true);
}

// The description goes to the database as typed, its language versions joined.
QStringList TFormAllegPag::InsArgs() const
{
    // Built from scratch instead of from the base list: description, trimmed code, session code,
    // then "?" in last place. Unlike the update list, it has no id in front.
    return {EdtDescrizione->GetText(), EdtCodice->GetText().trimmed(), GetSessionCode(), QStringLiteral("?")};
}

QStringList TFormAllegPag::UpdArgs() const
{
    QStringList args = TFormCodiciPagamento::UpdArgs(); // id, description, code, session
    // Counted from the end: with four arguments the index is 4 - 3 = 1, the description right
    // after the id. The base list must therefore keep code and session as its last two entries.
    args[args.size() - 3] = EdtDescrizione->GetText();
    return args;
}

TFormAllegPag::~TFormAllegPag()
{
    Data()->close();
    SetMainDataSet(nullptr);
    // Pairs with the Acquire in this form's constructor; the other three forms hold TDMServizi
    // instead.
    budget::TDMTabBase::Release();
}

void TFormAllegPag::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Show<TFormAllegPag>(caption, user, rights);
}

// Accepting and rejecting a QDialog both end here, so Escape and the window's close button meet
// the same question. In ModeRicerca nothing is pending and the test stops before asking; in
// another mode any answer but OK returns early and leaves the dialog open.
void TFormAllegPag::done(int result)
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnOk | corvan::BtnAnnulla) != ResultOk)
        return;
    table::TFormTable::done(result);
}

void RegisterPaymentTableForms()
{
    auto& d = CommandDispatcher::instance();
    // The function pointer is captured by value because the dispatcher keeps the handler after
    // this function has returned. Each handler yields an empty QVariant, as the dialogs give no
    // result back.
    auto reg = [&](const char* code, void (*show)(const QString&, const QString&, const QString&)) {
        d.RegisterCommand(QString::fromLatin1(code), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            return QVariant();
        });
    };
    reg("ALLEGPAG", &TFormAllegPag::ShowForm);
    reg("CODICIVERS", &TFormCodiceVersamento::ShowForm);
    reg("CUP", &TFormCup::ShowForm);
    reg("CIG", &TFormCig::ShowForm);
}

} // namespace corvan::movements
