/*
 * Edits one accounting movement, on a commitment or assessment or on a chapter alone, and in a
 * second dialog collects an act and a due date for several movements without writing them. The
 * first dialog opens its lists, chooses the kind of movement and, for MODIFICA, loads the row it
 * was given. Choosing a commitment or a chapter sets off handlers that fill the management code
 * and the cost centres; m_showing silences them while a row is being loaded. Conferma checks the
 * entries and passes them by position to an insert or update stored function.
 */
#include "treasury/FrmDlgMovContab.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/FrmDlgCodGest.h"
#include "treasury/CashSupport.h"
#include "treasury/DMVwContabPaghe.h"
#include "treasury/FrmDlgRicImpAcc.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

using namespace table;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormDlgMovContab::Driver g_movDriver;
TFormDlgAttoContStip::Driver g_actDriver;
// Holds the management code between dialogs: the constructor copies it into m_codGest and ShowForm
// stores the dialog's code back.
QString g_codGest;

// With digits at 0 any text is accepted. With 9 the pattern becomes [0-9]{0,9}: up to nine digits,
// and the empty text is valid too.
QLineEdit* Edit(QWidget* parent, const char* name, int digits = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(L(name));
    if (digits > 0)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

// One value of the body's session, or the empty text.
QString Lookup(const QString& sql, const QVariantList& values)
{
    // The values bind by position to :P0, :P1 and so on, so the statement must use those names.
    TCVOraQuery q(TreasurySession(), sql);
    for (int i = 0; i < values.size(); ++i)
        q.paramByName(QStringLiteral("P%1").arg(i)).setValue(values.at(i));
    q.open();
    const QString v = q.isEmpty() ? QString() : q.fieldAt(0)->asString();
    q.close();
    // Keeps what precedes the first U+2021 character, or the whole text when there is none: abc,
    // U+2021, def gives abc.
    return v.section(QChar(0x2021), 0, 0);
}

// Reads the year from the ESERCORSO option and falls back on the computer's clock when the option
// is missing or blank. It queries the database at each call.
QString CurrentYear()
{
    const QString y = Lookup(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = :P0"), {L("ESERCORSO")}).trimmed();
    return y.isEmpty() ? QString::number(QDate::currentDate().year()) : y;
}

} // namespace

// Returns the driver being replaced, which the caller can install again afterwards. While one is
// set, ShowForm calls it in place of exec.
TFormDlgMovContab::Driver TFormDlgMovContab::SetDriver(Driver driver)
{
    Driver old = std::move(g_movDriver);
    g_movDriver = std::move(driver);
    return old;
}

void TFormDlgMovContab::SetCurrentCodGest(const QString& code) { g_codGest = code; }

// `id` is written only when the dialog is accepted, so after a cancel the caller still has its old
// value. The management code is stored back in both cases.
int TFormDlgMovContab::ShowForm(const QString& mode, const TMovimentoContesto& ctx, qint64& id, QWidget* parent)
{
    TFormDlgMovContab dialog(mode, ctx, parent);
    const int result = g_movDriver ? g_movDriver(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        id = dialog.WrittenId();
    // the current code is shared with the wizard
    g_codGest = dialog.CodGest();
    return result;
}

// The order of the steps matters. Controls and connections come first, then ImpostaModo, which
// works out the unresolved flags that the choice of kind depends on. MostraMovimento comes after
// that choice, because choosing a kind clears what it fills.
TFormDlgMovContab::TFormDlgMovContab(const QString& mode, const TMovimentoContesto& ctx, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_ctx(ctx), m_codGest(g_codGest)
{
    setObjectName(L("FormDlgMovContab"));
    // An existing data module is shared together with its open queries; otherwise the dialog makes
    // its own, and m_ownData frees it with the dialog.
    Data = TDMVwContabPaghe::instance();
    if (!Data) {
        m_ownData = std::make_unique<TDMVwContabPaghe>(TreasurySession());
        Data = m_ownData.get();
    }
    // An open CFCredDeb is taken to mean that the lists are already loaded, so a shared module is
    // not opened again.
    if (!Data->CFCredDeb->active())
        Data->ApriPerParte(m_ctx.side);
    // Side "E" is revenue, with assessments and debtors; any other value is handled as spending,
    // with commitments and creditors.
    const bool revenue = m_ctx.side == QLatin1String("E");

    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    LblTitolo = Named(new QLabel(this), "LblTitolo");
    LblModo = Named(new QLabel(this), "LblModo");
    head->addWidget(LblTitolo);
    head->addStretch(1);
    head->addWidget(LblModo);
    root->addLayout(head);
    auto* kinds = new QHBoxLayout;
    RbImpAcc = Named(new QRadioButton(this), "RbImpAcc");
    RbCap = Named(TrCaption(new QRadioButton(this), QT_TR_NOOP("Movimentazione da capitolo"), tr), "RbCap");
    kinds->addWidget(RbImpAcc);
    kinds->addWidget(RbCap);
    kinds->addStretch(1);
    root->addLayout(kinds);

    // the commitment or assessment
    auto* mov = new QGridLayout;
    LKImpAcc = LookUpLink(this, "LKImpAcc", revenue ? QT_TR_NOOP("Accertamento") : QT_TR_NOOP("Impegno"), tr);
    CBAnno = Named(new QComboBox(this), "CBAnno");
    LblNumImpAcc = Named(new QLabel(this), "LblNumImpAcc");
    // The key lives in this hidden edit while the labels beside it show what it refers to, so they
    // have to change together.
    EdtIdImpAcc = Named(new controls::TCVEdit(this), "EdtIdImpAcc");
    EdtIdImpAcc->hide();
    LblDataCaption = Named(TrCaption(new QLabel(this), QT_TR_NOOP("Data"), tr), "LblDataCaption");
    LblDataImpAcc = Named(new QLabel(this), "LblDataImpAcc");
    LblImportoCaption = Named(new QLabel(this), "LblImportoCaption");
    LblImportoImpAcc = Named(new QLabel(this), "LblImportoImpAcc");
    LblOggettoCaption = Named(TrCaption(new QLabel(this), QT_TR_NOOP("Oggetto"), tr), "LblOggettoCaption");
    LblOggettoImpAcc = Named(new QLabel(this), "LblOggettoImpAcc");
    LblOggettoImpAcc->setWordWrap(true);
    mov->addWidget(LKImpAcc, 0, 0);
    mov->addWidget(CBAnno, 0, 1);
    mov->addWidget(LblNumImpAcc, 0, 2);
    mov->addWidget(LblDataCaption, 0, 3);
    mov->addWidget(LblDataImpAcc, 0, 4);
    mov->addWidget(LblImportoCaption, 0, 5);
    mov->addWidget(LblImportoImpAcc, 0, 6);
    mov->addWidget(LblOggettoCaption, 1, 0);
    mov->addWidget(LblOggettoImpAcc, 1, 1, 1, 6);
    mov->setColumnStretch(6, 1);
    root->addLayout(mov);

    FramCapArt = Named(new budget::TFramCapArt(TreasurySession(), TreasuryProc(), this), "FramCapArt");
    root->addWidget(FramCapArt);

    auto* g = new QGridLayout;
    // Controls on one line share the value of `row`; the last one placed on the line advances it.
    int row = 0;
    LKCodGest = LookUpLink(this, "LKCodGest", QT_TR_NOOP("Cod. Gest."), tr);
    LKCodGest->setToolTip(tr("Modifica Codice Gestionale"));
    LblCodGest = Named(new QLabel(this), "LblCodGest");
    g->addWidget(LKCodGest, row, 0);
    g->addWidget(LblCodGest, row++, 1, 1, 2);
    LKCredDeb = LookUpLink(this, "LKCredDeb", revenue ? QT_TR_NOOP("Debitore") : QT_TR_NOOP("Creditore"), tr);
    EdtCredDeb = Named(new controls::TCVEdit(this), "EdtCredDeb");
    EdtCredDeb->SetEditMask(L("999999999"));
    EdtCredDeb->SetMandatory(true);
    EdtDenominazione = Combo(this, "EdtDenominazione", Data->DSCredDeb, "IDCREDDEB", {L("DENOMINAZIONE\t50\t")});
    g->addWidget(LKCredDeb, row, 0);
    g->addWidget(EdtCredDeb, row, 1);
    g->addWidget(EdtDenominazione, row++, 2);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Centro di costo"), tr), row, 0);
    EdtCdc = Named(new controls::TCVEdit(this), "EdtCdc");
    EdtCdc->SetEditMask(L("9999"));
    CmbCdc = Combo(this, "CmbCdc", Data->DSCentriCosto, "CODCDC", {L("DESCDC\t40\t")});
    g->addWidget(EdtCdc, row, 1);
    g->addWidget(CmbCdc, row++, 2);
    LKAtto = LookUpLink(this, "LKAtto", QT_TR_NOOP("Atto Esecutivo"), tr);
    LKAtto->setToolTip(tr("Atto con data esecutivita' avvalorata"));
    EdtIdAtto = Named(new controls::TCVEdit(this), "EdtIdAtto");
    EdtIdAtto->hide();
    BtnCancAtto = Named(TrCaption(new QPushButton(this), QT_TR_NOOP("Cancella"), tr), "BtnCancAtto");
    BtnCancAtto->setAutoDefault(false);
    MemoAtto = Named(new QPlainTextEdit(this), "MemoAtto");
    MemoAtto->setReadOnly(true);
    MemoAtto->setMaximumHeight(44);
    g->addWidget(LKAtto, row, 0);
    g->addWidget(MemoAtto, row, 1, 1, 2);
    g->addWidget(BtnCancAtto, row++, 3);
    EdtDtaScad = Named(new QLineEdit(this), "EdtDtaScad");
    // With this mask an unfilled date reads as "//" and not as an empty text, which Conferma takes
    // into account.
    EdtDtaScad->setInputMask(L("99/99/9999"));
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Data Scadenza"), tr), row, 0);
    g->addWidget(EdtDtaScad, row++, 1);
    EdtImporto = Named(new controls::TCVCurrencyEdit(this), "EdtImporto");
    EdtImporto->SetMandatory(true);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Importo"), tr), row, 0);
    g->addWidget(EdtImporto, row++, 1);
    MemoCausale = Named(new QPlainTextEdit(this), "MemoCausale");
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Causale"), tr), row, 0);
    g->addWidget(MemoCausale, row++, 1, 1, 3);
    g->setColumnStretch(2, 1);
    root->addLayout(g);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnConferma = CommandButton(this, buttons, "BtnConferma", QT_TR_NOOP("Conferma"), tr);
    BtnAnnulla = CommandButton(this, buttons, "BtnAnnulla", QT_TR_NOOP("Annulla"), tr);
    root->addLayout(buttons);

    // A refused check or a failed call keeps the dialog open with what was typed.
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        if (Conferma())
            accept();
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires for the user and not for setChecked, so setting the buttons from code does not
    // start the kind over again.
    connect(RbImpAcc, &QRadioButton::clicked, this, [this] { ImpostaTipoMovimento(L("ImpAcc")); });
    connect(RbCap, &QRadioButton::clicked, this, [this] { ImpostaTipoMovimento(L("Cap")); });
    connect(LKImpAcc, &QPushButton::clicked, this, [this] { LKImpAccClick(); });
    connect(LKCredDeb, &QPushButton::clicked, this, [this] { LKCredDebClick(); });
    connect(LKAtto, &QPushButton::clicked, this, [this] { LKAttoClick(); });
    connect(LKCodGest, &QPushButton::clicked, this, [this] { LKCodGestClick(); });
    // Clearing the id is enough: the textChanged connection that follows empties the description.
    connect(BtnCancAtto, &QPushButton::clicked, this, [this] { EdtIdAtto->SetText(QString()); });
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { mostraAtto(); });
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { capitoloChange(); });
    // The chosen commitment goes with its year, so picking another year drops it before the
    // chapters move to the new year.
    connect(CBAnno, &QComboBox::currentTextChanged, this, [this](const QString& year) {
        if (m_showing)
            return;
        pulisciImpAcc();
        FramCapArt->ImpostaEsercizio(year);
    });
    MirrorCodeAndCombo(this, EdtCredDeb, EdtDenominazione, m_syncing);
    MirrorCodeAndCombo(this, EdtCdc, CmbCdc, m_syncing);

    // the years up to the current one
    Data->CFAnno->close();
    Data->CFAnno->paramByName(L("ESER")).setAsInteger(CurrentYear().toLongLong());
    Data->CFAnno->open();
    {
        // Filling the list must not start the year handler. The blank entry sits at index 0, where
        // a failed search lands later: findText gives -1 and std::max(0, -1) gives 0.
        const QSignalBlocker block(CBAnno);
        CBAnno->addItem(QString());
        for (Data->CFAnno->first(); !Data->CFAnno->eof(); Data->CFAnno->next())
            CBAnno->addItem(Data->CFAnno->fieldByName(L("ESER"))->asString());
    }
    FramCapArt->Inizializza(m_ctx.side, QString());
    ImpostaModo();
    // a new movement starts on a chapter; one being corrected on what its row names
    QString start = L("Cap");
    if (m_mode == QLatin1String("MODIFICA")) {
        if (!rowText("IDACCIMP").isEmpty() || m_impUnresolved)
            start = L("ImpAcc");
        else if (!(!rowText("IDCAPITOLO").isEmpty() || m_capUnresolved))
            start.clear();
    }
    if (!start.isEmpty())
        ImpostaTipoMovimento(start);
    // Runs the query again for the CODCDR of the chapter the frame stands on, so it comes after
    // the steps that position the chapter.
    Data->CFDesCdrResp->close();
    Data->CFDesCdrResp->paramByName(L("CODCDR"))
        .setAsString(table::Field(FramCapArt->CfCapitoliPeg, "CODCDR"));
    Data->CFDesCdrResp->open();
    if (m_mode == QLatin1String("MODIFICA") && m_ctx.movements)
        MostraMovimento();
    else
        LblCodGest->setText(QString());
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// The module may be shared, so these two queries are closed explicitly and its other lists are
// left as they are. A module owned by the dialog is still alive here, since members are destroyed
// after this body.
TFormDlgMovContab::~TFormDlgMovContab()
{
    for (TCVOraQuery* q : {Data->CFCentriCosto, Data->CFAnno})
        q->close();
    FramCapArt->ChiudiDataset();
}

// Gives the empty text unless an existing row is being corrected, so a new movement takes none of
// these values from the list even when `movements` is set.
QString TFormDlgMovContab::rowText(const char* field) const
{
    if (!m_ctx.movements || m_mode != QLatin1String("MODIFICA"))
        return QString();
    const TField* x = m_ctx.movements->findField(L(field));
    return x && !x->isNull() ? x->asString().trimmed() : QString();
}

// The empty text means that neither button is on, a state in which the constructor can leave the
// dialog.
QString TFormDlgMovContab::kind() const
{
    return RbImpAcc->isChecked() ? L("ImpAcc") : RbCap->isChecked() ? L("Cap") : QString();
}

void TFormDlgMovContab::ImpostaModo()
{
    LblModo->setText(m_mode);
    if (m_mode != QLatin1String("MODIFICA") || !m_ctx.movements)
        return;
    // Unresolved means that the row names its commitment or chapter by number but has no id for
    // it: CAP 100 and ART 2 with an empty IDCAPITOLO set m_capUnresolved. The constructor and
    // MostraMovimento both rely on these flags.
    m_impUnresolved = rowText("IDACCIMP").isEmpty() && !rowText("NUMACCIMP").isEmpty() && !rowText("ESERACCIMP").isEmpty();
    m_capUnresolved = rowText("IDCAPITOLO").isEmpty() && !rowText("CAP").isEmpty() && !rowText("ART").isEmpty();
    EdtIdImpAcc->SetText(rowText("IDACCIMP"));
    EdtIdAtto->SetText(rowText("IDATTO"));
    FramCapArt->PosizionaCapitolo(rowText("IDCAPITOLO"));
}

// Switches between the two kinds. Unless a row is being loaded, it first discards the commitment,
// the chapter and the management code, since what was chosen under one kind does not carry over to
// the other.
void TFormDlgMovContab::ImpostaTipoMovimento(const QString& kind)
{
    const bool onMovement = kind == QLatin1String("ImpAcc");
    if (!m_showing) {
        pulisciImpAcc();
        FramCapArt->PosizionaCapitolo(QString());
        m_codGest.clear();
        LblCodGest->setText(QString());
    }
    {
        const QSignalBlocker a(RbImpAcc), b(RbCap);
        RbImpAcc->setChecked(onMovement);
        RbCap->setChecked(!onMovement);
    }
    const QString current = CurrentYear();
    if (onMovement) {
        // A commitment may come from an earlier year and so may its chapter, while a movement
        // straight on a chapter stays in the current year. With ESERCORSO at 2024, a 2022 chapter
        // passes this filter and fails the other one.
        FramCapArt->FiltraCapitoli(
            L("( ESER <= ( SELECT CAST(OPZIONE AS INTEGER) FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO' ) )"));
    } else {
        FramCapArt->FiltraCapitoli(
            L("( ESER = ( SELECT CAST(OPZIONE AS INTEGER) FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO' ) )"));
        // The year handler would clear and reposition what this method sets itself. A current year
        // missing from the list selects the blank entry.
        const QSignalBlocker block(CBAnno);
        CBAnno->setCurrentIndex(std::max(0, CBAnno->findText(current)));
    }
    // A commitment uses the year picked in CBAnno; a blank year, or a movement on a chapter, uses
    // the current one.
    if (!m_showing)
        FramCapArt->ImpostaEsercizio(onMovement && !CBAnno->currentText().isEmpty() ? CBAnno->currentText() : current);
    // on a commitment the chapter is the commitment's
    FramCapArt->setEnabled(!onMovement);
    LKImpAcc->setEnabled(onMovement);
    for (QWidget* w : std::initializer_list<QWidget*>{CBAnno, LblNumImpAcc, LblDataCaption, LblDataImpAcc, LblImportoCaption, LblImportoImpAcc,
                                                      LblOggettoCaption, LblOggettoImpAcc})
        w->setEnabled(onMovement);
}

// Empties the id together with its labels, so that no description outlives its key. CBAnno keeps
// its year, which lets the year handler call this method.
void TFormDlgMovContab::pulisciImpAcc()
{
    EdtIdImpAcc->SetText(QString());
    for (QLabel* l : {LblNumImpAcc, LblDataImpAcc, LblImportoImpAcc, LblOggettoImpAcc})
        l->clear();
}

// Reads the current row of the list, so the caller must have located the commitment just before.
// With `found` false the labels stay as they are.
void TFormDlgMovContab::mostraImpAcc(bool found)
{
    TCVOraQuery* list = Data->Movimenti(m_ctx.side);
    if (!found)
        return;
    LblNumImpAcc->setText(Shown(list, "NUMERO"));
    LblDataImpAcc->setText(Shown(list, "DATA"));
    LblImportoImpAcc->setText(FormatCurrency(AmountOf(list, "IMPINI")));
    LblOggettoImpAcc->setText(Shown(list, "OGGETTO"));
}

// Fills the controls with m_showing on, because the setters fire the same handlers as the user's
// edits. Without it, setting the chapter would look up the chapter's management code again and the
// year handler would clear the commitment. A return added halfway must reset the flag, or the
// handlers would stay silent afterwards.
void TFormDlgMovContab::MostraMovimento()
{
    m_showing = true;
    if (kind() == QLatin1String("ImpAcc")) {
        const QString year = rowText("ESERACCIMP");
        CBAnno->setCurrentIndex(std::max(0, CBAnno->findText(year)));
        FramCapArt->ImpostaEsercizio(year);
        if (m_impUnresolved) {
            // what the payroll gave, though no commitment answers to it
            LblNumImpAcc->setText(rowText("NUMACCIMP"));
            // The amount is the row's own, as there is no commitment to read one from. The hidden
            // id stays empty, so ControllaDati refuses the movement until a commitment is picked.
            LblImportoImpAcc->setText(FormatCurrency(m_ctx.movements->fieldByName(L("IMPMANREV"))->asAmount()));
        } else {
            EdtIdImpAcc->SetText(rowText("IDACCIMP"));
            TCVOraQuery* list = Data->Movimenti(m_ctx.side);
            OpenIfClosed(list);
            // An empty id skips the search; otherwise locate places the list on the row that
            // mostraImpAcc reads.
            mostraImpAcc(!EdtIdImpAcc->GetText().isEmpty() && list->locate(L("IDACCIMP"), EdtIdImpAcc->GetText().toLongLong()));
        }
    }
    if (m_capUnresolved) {
        // There is no id to position the frame by, so chapter and article are written as the row
        // gives them.
        FramCapArt->SetCap(rowText("CAP"));
        FramCapArt->SetArt(rowText("ART"));
    } else {
        FramCapArt->PosizionaCapitolo(rowText("IDCAPITOLO"));
    }
    // The cost centres depend on the chapter, so they are loaded after it and before the row's own
    // code is set.
    Data->CaricaCentriCosto(FramCapArt->IdCapitolo->GetText());
    EdtCdc->SetText(rowText("CODCDC"));
    EdtCredDeb->SetText(rowText("IDDEBBEN"));
    EdtIdAtto->SetText(rowText("IDATTO"));
    // Called directly because ImpostaModo has already set this same id, and an unchanged text does
    // not emit textChanged.
    mostraAtto();
    MemoCausale->setPlainText(rowText("DESELAB"));
    const QDate due = m_ctx.movements->fieldByName(L("DTASCADENZA"))->asDate();
    if (due.isValid())
        EdtDtaScad->setText(FormatDate(due));
    EdtImporto->SetAmount(m_ctx.movements->fieldByName(L("IMPMANREV"))->asAmount());
    // Taken from the row and not from the chapter, since another code may have been chosen through
    // LKCodGest.
    m_codGest = rowText("CODGEST");
    LblCodGest->setText(m_codGest.isEmpty() ? QString() : m_codGest + L("  ") + rowText("DESGEST"));
    m_showing = false;
}

// A new chapter invalidates what hung on the old one: the cost centre is cleared and the code
// looked up again, even when the chapter has become empty. The list of cost centres is reloaded
// only if the chapter is found in CFCapitoliPeg.
void TFormDlgMovContab::capitoloChange()
{
    if (m_showing)
        return;
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    EdtCdc->SetText(QString());
    CaricaCodGest();
    if (!id.isEmpty() && Data->CFCapitoliPeg->active() && Data->CFCapitoliPeg->locate(L("IDCAPITOLO"), id.toLongLong()))
        CaricaCentriCosto();
}

void TFormDlgMovContab::CaricaCentriCosto() { Data->CaricaCentriCosto(FramCapArt->IdCapitolo->GetText()); }

// Proposes the chapter's code, replacing one chosen by hand. When the lookup finds none, the value
// and its label are both emptied.
void TFormDlgMovContab::CaricaCodGest()
{
    QString code, description;
    if (Data->CodGestCapitolo(m_ctx.side, FramCapArt->IdCapitolo->GetText(), code, description)) {
        m_codGest = code;
        LblCodGest->setText(code + L(" - ") + description);
    } else {
        m_codGest.clear();
        LblCodGest->setText(QString());
    }
}

// `id` goes in with the present choice and comes back with the new one; a cancelled search changes
// nothing here.
void TFormDlgMovContab::LKImpAccClick()
{
    if (kind() != QLatin1String("ImpAcc"))
        return;
    const bool revenue = m_ctx.side == QLatin1String("E");
    QString id = EdtIdImpAcc->GetText();
    if (TFormDlgRicImpAcc::ShowForm(revenue ? L("A") : L("I"), CBAnno->currentText(), id, this) != QDialog::Accepted)
        return;
    EdtIdImpAcc->SetText(id.trimmed());
    TCVOraQuery* list = Data->Movimenti(m_ctx.side);
    OpenIfClosed(list);
    const bool found = !id.trimmed().isEmpty() && list->locate(L("IDACCIMP"), id.trimmed().toLongLong());
    mostraImpAcc(found);
    if (!found)
        return;
    const QString chapter = Field(list, "IDCAPITOLO").trimmed();
    FramCapArt->PosizionaCapitolo(chapter);
    // Positioning the frame triggers capitoloChange when the text of the chapter id changes. The
    // calls below also cover a commitment on the same chapter as before, where the text stays
    // equal and no signal comes.
    if (Data->CFCapitoliPeg->active() && Data->CFCapitoliPeg->locate(L("IDCAPITOLO"), chapter.toLongLong())) {
        CaricaCentriCosto();
        CaricaCodGest();
    }
}

// The code edit and the name combo both take IDCREDDEB, since the combo is keyed by the id as
// well; each starts from the current code.
void TFormDlgMovContab::LKCredDebClick()
{
    table::TPar par;
    par.AddParam(L("EdtCredDeb"), L("IDCREDDEB"), EdtCredDeb->GetText().trimmed(), L("OUT"));
    par.AddParam(L("EdtDenominazione"), L("IDCREDDEB"), EdtCredDeb->GetText().trimmed(), L("OUT"));
    table::ShowLookUp(this, par, Data->DSCredDeb, table::LastLookUpCaption(), table::LastLookUpUser());
}

void TFormDlgMovContab::LKAttoClick() { movements::ChooseAct(EdtIdAtto, [this] { mostraAtto(); }); }

// The description comes from the act list of TDMGestGenerale. With no instance, no list or no such
// act the memo is emptied, while the id stays in EdtIdAtto.
void TFormDlgMovContab::mostraAtto()
{
    const QString id = EdtIdAtto->GetText().trimmed();
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    QString text;
    if (!id.isEmpty() && g && g->CfAtti) {
        OpenIfClosed(g->CfAtti);
        if (g->CfAtti->locate(L("IDATTO"), id.toLongLong()))
            text = Shown(g->CfAtti, "DESESTESA");
    }
    MemoAtto->setPlainText(text);
}

void TFormDlgMovContab::LKCodGestClick()
{
    const bool revenue = m_ctx.side == QLatin1String("E");
    const bool onMovement = kind() == QLatin1String("ImpAcc");
    // Side and kind together pick the level: revenue gives REV on an assessment and ACC on a
    // chapter, spending gives MAN on a commitment and IMP on a chapter.
    const QString level = revenue ? (onMovement ? L("REV") : L("ACC")) : (onMovement ? L("MAN") : L("IMP"));
    QString code = m_codGest, description;
    if (movements::TFormDlgCodGest::ShowForm(FramCapArt->IdCapitolo->GetText().trimmed(), EdtIdImpAcc->GetText().trimmed(), m_ctx.side,
                                             level, code, description) != 1)
        return;
    m_codGest = code.trimmed();
    LblCodGest->setText(m_codGest + L(" - ") + description);
}

// Shows no message itself; Conferma gives one for all the cases. It asks for a kind, a commitment
// id if the kind calls for one, a valid chapter, a known creditor and an amount other than zero:
// -10 passes, 0 does not.
bool TFormDlgMovContab::ControllaDati()
{
    const QString k = kind();
    if (k.isEmpty())
        return false;
    const bool onMovement = k == QLatin1String("ImpAcc");
    // the creditor must be one of the register's, as the code edit checks it
    const QString subject = EdtCredDeb->GetText().trimmed();
    const bool known = !subject.isEmpty() && Data->CFCredDeb->active() && Data->CFCredDeb->locate(L("IDCREDDEB"), subject.toLongLong());
    return (!onMovement || !EdtIdImpAcc->GetText().trimmed().isEmpty()) && FramCapArt->CapitoloValido() && known &&
        EdtImporto->GetAmount().cents() != 0;
}

// Returns true only after the stored function has succeeded, and m_id is set at that point. The
// values are gathered as text in the order in which the function receives them, so a field moved
// here would land in another parameter.
bool TFormDlgMovContab::Conferma()
{
    if (!ControllaDati()) {
        ShowMsgDlg(windowTitle(), tr("Dati errati o incompleti"), IconWarning, BtnOk);
        return false;
    }
    if (!table::CheckMandatoryEdits(this))
        return false;
    const bool onMovement = kind() == QLatin1String("ImpAcc");
    // the cost centre only when the code names one of the list
    const bool cdcFound = !EdtCdc->GetText().trimmed().isEmpty() && Data->CFCentriCosto->active() &&
        Data->CFCentriCosto->locate(L("CODCDC"), EdtCdc->GetText().trimmed());
    // A code missing from the list is sent as empty, with an empty name, and does not stop the
    // confirmation.
    const QString cdc = cdcFound ? EdtCdc->GetText().trimmed() : QString();
    const QString cdcName = cdcFound ? Field(Data->CFCentriCosto, "DESCDC") : QString();
    // locate leaves the cursor on the creditor's row, from which DENOMINAZIONE is then read.
    const bool subjectFound = Data->CFCredDeb->active() && Data->CFCredDeb->locate(L("IDCREDDEB"), EdtCredDeb->GetText().trimmed().toLongLong());
    const QString name = subjectFound ? Field(Data->CFCredDeb, "DENOMINAZIONE").trimmed() : QString();
    QString due = EdtDtaScad->text();
    // A masked edit returns its separators even when no digit was typed, so "//" stands for no
    // date.
    if (due.trimmed() == QLatin1String("//"))
        due.clear();
    const QString amount = EdtImporto->GetText().isEmpty() ? L("0,00") : EdtImporto->GetText();
    const QString chapter = FramCapArt->IdCapitolo->GetText().trimmed();
    const QString movement = onMovement ? EdtIdImpAcc->GetText().trimmed() : QString();
    const QString number = onMovement ? LblNumImpAcc->text().trimmed() : QString();
    const QString year = CBAnno->currentText().trimmed();
    QStringList fields{chapter, m_ctx.side, FramCapArt->GetCap(), FramCapArt->GetArt(), m_codGest, cdc, cdcName};
    const QString session = GetSessionCode();
    // Both branches add three values, so the later arguments keep their places. For a movement on
    // a chapter with 2024 in CBAnno, MODIFICA or context kind 1 sends three empty texts, while an
    // insertion under another context kind sends two empty texts and 2024.
    if (m_mode == QLatin1String("MODIFICA") || m_ctx.kind == 1) {
        // a movement on a chapter alone carries no commitment
        if (onMovement)
            fields << movement << number << year;
        else
            fields << QString() << QString() << QString();
    } else {
        fields << movement << number << year;
    }
    fields << name << EdtCredDeb->GetText().trimmed() << due.trimmed() << amount << MemoCausale->toPlainText() << EdtIdAtto->GetText().trimmed();
    if (m_mode == QLatin1String("MODIFICA")) {
        const qint64 id = m_ctx.movements->fieldByName(L("IDDISPONIB"))->asInteger();
        // The group year of the row, and further on its FLSELEZIONE, are passed back as read,
        // since the dialog has no control for either.
        QStringList args{QString::number(id), m_ctx.movements->fieldByName(L("CODANNOGRUPPOCONT"))->asString()};
        args << fields << m_ctx.movements->fieldByName(L("FLSELEZIONE"))->asString() << session;
        if (!CallStoredFunction(TreasuryProc(), m_ctx.package, L("fnCPDisponibMandRevUpd"), args))
            return false;
        m_id = id;
        return true;
    }
    QStringList args;
    // Except under context kind 1, two group values come before the fields. The first is taken
    // from the current row of the movements, or from the context when the list is absent, closed
    // or empty.
    if (m_ctx.kind != 1) {
        QString group = m_ctx.year;
        if (m_ctx.movements && m_ctx.movements->active() && !m_ctx.movements->isEmpty())
            group = m_ctx.movements->fieldByName(L("CODANNOGRUPPOCONT"))->asString();
        args << group << m_ctx.group;
    }
    // The "?" must stay last: the call puts the id of the new movement in its place, and
    // args.last() reads it from there.
    args << fields << session << L("?");
    if (!CallStoredFunction(TreasuryProc(), m_ctx.package, L("fnCPDisponibMandRevIns"), args))
        return false;
    m_id = args.last().toLongLong();
    return true;
}

// Texts that depend on the side are chosen here each time, after the registered captions, so that
// they follow the language as well.
void TFormDlgMovContab::retranslateUi()
{
    RetranslateCaptions(this);
    const bool revenue = m_ctx.side == QLatin1String("E");
    setWindowTitle(revenue ? tr("Movimento di Entrata") : tr("Movimento di Spesa"));
    LblTitolo->setText(windowTitle());
    LblModo->setText(m_mode);
    RbImpAcc->setText(revenue ? tr("Movimentazione da accertamento") : tr("Movimentazione da impegno"));
    LblImportoCaption->setText(revenue ? tr("Importo Accertamento") : tr("Importo Impegno"));
}

void TFormDlgMovContab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// ---------------------------------------------------------------- TFormDlgAttoContStip

TFormDlgAttoContStip::Driver TFormDlgAttoContStip::SetDriver(Driver driver)
{
    Driver old = std::move(g_actDriver);
    g_actDriver = std::move(driver);
    return old;
}

// The four texts are set whatever the result, so the caller must look at the result before using
// them; their incoming values are not read. With ChkCancAtto ticked by the user, `act` comes back
// empty and `clearAct` is "S".
int TFormDlgAttoContStip::ShowForm(QString& act, QString& clearAct, QString& clearDate, QString& due, bool withDate, QWidget* parent)
{
    TFormDlgAttoContStip dialog(withDate, parent);
    const int result = g_actDriver ? g_actDriver(dialog) : dialog.exec();
    act = dialog.EdtIdAttoEsec->text().trimmed();
    clearAct = dialog.ChkCancAtto->isChecked() ? L("S") : L("N");
    clearDate = dialog.ChkCancDta->isChecked() ? L("S") : L("N");
    due = dialog.EdtDtaScad->text().trimmed() == QLatin1String("//") ? QString() : dialog.EdtDtaScad->text().trimmed();
    return result;
}

TFormDlgAttoContStip::TFormDlgAttoContStip(bool withDate, QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormDlgAttoContStip"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Selezionare l'Atto Esecutivo da assegnare a tutti i Movimenti scelti"), tr));
    auto* g = new QGridLayout;
    EdtIdAttoEsec = Edit(this, "EdtIdAttoEsec", 9);
    LblAtto = new QLabel(this);
    LblAtto->setObjectName(L("LblAtto"));
    LblAtto->setWordWrap(true);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Atto Esecutivo"), tr), 0, 0);
    g->addWidget(EdtIdAttoEsec, 0, 1);
    g->addWidget(LblAtto, 1, 0, 1, 2);
    ChkCancAtto = TrCaption(new QCheckBox(this), QT_TR_NOOP("Cancellazione atto nei movimenti selezionati"), tr);
    ChkCancAtto->setObjectName(L("ChkCancAtto"));
    g->addWidget(ChkCancAtto, 2, 0, 1, 2);
    EdtDtaScad = Edit(this, "EdtDtaScad");
    EdtDtaScad->setInputMask(L("99/99/9999"));
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP(" Data Scadenza "), tr), 3, 0);
    g->addWidget(EdtDtaScad, 3, 1);
    ChkCancDta = TrCaption(new QCheckBox(this), QT_TR_NOOP("Cancellazione data scadenza nei movimenti selezionati"), tr);
    ChkCancDta->setObjectName(L("ChkCancDta"));
    g->addWidget(ChkCancDta, 4, 0, 1, 2);
    // Hidden controls are still read by ShowForm: left untouched, they give "N" for the date flag
    // and an empty due date.
    EdtDtaScad->setVisible(withDate);
    ChkCancDta->setVisible(withDate);
    root->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(L("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(L("BtnAnnulla"));
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnAnnulla);
    root->addLayout(buttons);
    connect(BtnConferma, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing the act and assigning one exclude each other, so ticking the box empties and
    // disables the edit. Unticking enables it again but does not bring the old id back.
    connect(ChkCancAtto, &QCheckBox::toggled, this, [this](bool on) {
        EdtIdAttoEsec->setEnabled(!on);
        if (on)
            EdtIdAttoEsec->clear();
    });
    // The same exclusion for the due date; clearing leaves the bare mask, which ShowForm turns
    // into an empty text.
    connect(ChkCancDta, &QCheckBox::toggled, this, [this](bool on) {
        EdtDtaScad->setEnabled(!on);
        if (on)
            EdtDtaScad->clear();
    });
    // Looks the description up at each change: typing 123 runs queries for 1, 12 and 123. An id
    // that matches no act shows an empty description and does not prevent confirming.
    connect(EdtIdAttoEsec, &QLineEdit::textChanged, this, [this](const QString& id) {
        LblAtto->setText(id.trimmed().isEmpty() ? QString()
                                                : Lookup(L("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = :P0"), {id.trimmed().toLongLong()}));
    });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

void TFormDlgAttoContStip::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Modifica Atto"));
}

// Qt sends LanguageChange when the installed translators change, so a dialog already open switches
// its texts; the base class still receives the event.
void TFormDlgAttoContStip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
