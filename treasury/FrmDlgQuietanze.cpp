/*
 * Runs the modal choice of one receipt of a year and hands its id back through a reference.
 * ShowForm builds the data module and the dialog; the constructor loads the year's receipts and
 * shows the one whose id it was given. From then on a typed number or the look-up reopens the same
 * receipts query, and a row found there fills the fields while a miss empties them. The hidden id
 * field carries the answer: ShowForm reads it after the dialog has closed. Closing goes through
 * done, which shuts the queries once and raises the m_closed flag that stops later searches.
 */
#include "treasury/FrmDlgQuietanze.h"

#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "revenue/data/DMQuietanze.h"
#include "treasury/CashSupport.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Shared by the whole process; while it is empty, ShowForm runs the ordinary modal loop.
TFormDlgQuietanze::Driver g_driver;

// The receipt's fields shown beside its number, in the order of the layout.
struct Shown {
    // Pointer to member, so one loop can create, fill or clear the edit of whichever dialog
    // instance is at hand.
    QLineEdit* TFormDlgQuietanze::*edit;
    const char* name;
    const char* field;
    const char* caption;
};

// The constructor, fillFromCurrent and clearFields all walk this table, so a new row needs a
// matching QLineEdit member and a column of the receipts view. Captions are only marked for
// translation here, because a static table is built before any language is chosen; the text is
// looked up later.
const Shown kShown[] = {
    {&TFormDlgQuietanze::EdtDenominazioneTes, "EdtDenominazioneTes", "DENOMINAZIONETES", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Versante")},
    {&TFormDlgQuietanze::EdtCodIstituto, "EdtCodIstituto", "CODISTITUTO", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Cod. Istituto")},
    {&TFormDlgQuietanze::EdtSubNum, "EdtSubNum", "SUBNUM", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Sub. Num.")},
    {&TFormDlgQuietanze::EdtNumDoc, "EdtNumDoc", "NUMDOC", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Num. Doc.")},
    {&TFormDlgQuietanze::EdtCodCausale, "EdtCodCausale", "CODCAUSALE", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Causale")},
    {&TFormDlgQuietanze::EdtDtaValuta, "EdtDtaValuta", "DTAVALUTA", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Data Valuta")},
    {&TFormDlgQuietanze::EdtDtaImport, "EdtDtaImport", "DTAIMPORT", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Data Import.")},
    {&TFormDlgQuietanze::EdtDtaPagInc, "EdtDtaPagInc", "DTAPAGINC", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Data Incasso")},
    {&TFormDlgQuietanze::EdtImporto, "EdtImporto", "IMPORTO", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Importo")},
    {&TFormDlgQuietanze::EdtDesPagInc, "EdtDesPagInc", "DESPAGINC", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Descrizione")},
    {&TFormDlgQuietanze::EdtCodSogg, "EdtCodSogg", "CODSOGG", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Cod. Soggetto")},
    {&TFormDlgQuietanze::EdtIdCredDeb, "EdtIdCredDeb", "IDCREDDEB", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Cod. Debitore")},
    {&TFormDlgQuietanze::EdtDenominazione, "EdtDenominazione", "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Debitore")},
    {&TFormDlgQuietanze::EdtNote, "EdtNote", "NOTE", QT_TRANSLATE_NOOP("corvan::treasury::TFormDlgQuietanze", "Note")},
};

// Digits only, up to the given length. The lower bound 0 matters: Qt emits editingFinished only
// for acceptable input, so an emptied field must pass the validator for CercaNumero to hear of it.
// The longest use is 18 digits, which still fits the signed 64-bit value that toLongLong returns
// (19 digits, about 9.2e18).
controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int digits)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

} // namespace

TFormDlgQuietanze::Driver TFormDlgQuietanze::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

int TFormDlgQuietanze::ShowForm(int year, QString& idRilevRegol)
{
    // The dialog keeps a plain pointer to this module and uses it in done, so the module must
    // outlive it; the inner block destroys the dialog first.
    auto dm = std::make_unique<revenue::TDMQuietanze>(TreasurySession());
    int result = 2;
    {
        TFormDlgQuietanze dialog(dm.get(), year, idRilevRegol);
        forms::HideWaitFrame();
        if (g_driver) {
            g_driver(dialog);
            // A driver may return without pressing a button; closing as "Annulla" then still shuts
            // the queries.
            if (!dialog.m_closed)
                dialog.done(2);
        } else {
            dialog.exec();
        }
        // Esc ends a QDialog with 0, so whatever is not 1 is reported as 2.
        result = dialog.result() == 1 ? 1 : 2;
        // whichever way it closed: the caller looks at the result
        idRilevRegol = dialog.EdtIdRilevRegol->GetText().trimmed();
    }
    return result;
}

TFormDlgQuietanze::TFormDlgQuietanze(revenue::TDMQuietanze* dm, int year, const QString& id, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(L("FormDlgQuietanze"));
    // no border icons: "Conferma" and "Annulla" are the only ways out
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    LblTitolo = TrCaption(new QLabel(this), QT_TR_NOOP("Selezionare la quietanza da assegnare al record del tracciato scelto"), tr);
    LblTitolo->setObjectName(L("LblTitolo"));
    QFont bold = LblTitolo->font();
    bold.setBold(true);
    LblTitolo->setFont(bold);
    root->addWidget(LblTitolo);

    auto* grid = new QGridLayout;
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    EdtEser = DigitsEdit(this, "EdtEser", 4);
    grid->addWidget(EdtEser, 0, 1);
    LblQuietanza = TrCaption(new QPushButton(this), QT_TR_NOOP("Quietanza"), tr);
    LblQuietanza->setObjectName(L("LblQuietanza"));
    LblQuietanza->setFlat(true);
    // An autoDefault button would be pressed by Enter in a field. With it off here and on the two
    // buttons below, Enter only ends the editing and starts the number search.
    LblQuietanza->setAutoDefault(false);
    LblQuietanza->setCursor(Qt::PointingHandCursor);
    grid->addWidget(LblQuietanza, 1, 0);
    EdtNumQuiet = DigitsEdit(this, "EdtNumQuiet", 9);
    grid->addWidget(EdtNumQuiet, 1, 1);
    EdtIdRilevRegol = DigitsEdit(this, "EdtIdRilevRegol", 18);
    EdtIdRilevRegol->hide();
    int row = 2;
    for (const Shown& s : kShown) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(L(s.name));
        edit->setReadOnly(true);
        this->*s.edit = edit;
        grid->addWidget(TrCaptionIn(new QLabel(this), s.caption, "corvan::treasury::TFormDlgQuietanze"), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnConferma = TrCaption(new QPushButton(this), QT_TR_NOOP("Conferma"), tr);
    BtnConferma->setObjectName(L("BtnConferma"));
    BtnAnnulla = TrCaption(new QPushButton(this), QT_TR_NOOP("Annulla"), tr);
    BtnAnnulla->setObjectName(L("BtnAnnulla"));
    for (QPushButton* b : {BtnConferma, BtnAnnulla}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    // There is no check that a receipt is shown: "Conferma" on emptied fields returns 1 with an
    // empty id, which is how the user clears the link.
    connect(BtnConferma, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(LblQuietanza, &QPushButton::clicked, this, [this] { ApriRicerca(); });
    // Leaving the year field repeats the search for the number already typed: with number 120
    // shown, changing 2023 to 2024 looks for 120 among the receipts of 2024.
    for (controls::TCVEdit* e : {EdtNumQuiet, EdtEser, EdtIdRilevRegol})
        connect(e, &QLineEdit::editingFinished, this, [this] { CercaNumero(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();

    // The year must be in its field before openReceipts below, which takes it from there and not
    // from the argument.
    EdtEser->SetText(QString::number(year));
    EdtIdRilevRegol->SetText(id.trimmed());
    m_dm->CFAnno->open();
    m_dm->CFAnno->locate(L("ESER"), year);
    openReceipts();
    // An id that is not among the receipts of this year empties the fields, the id included.
    if (!id.trimmed().isEmpty() && m_dm->CTRilevRegol->locate(L("IDRILEVREGOL"), id.trimmed().toLongLong()))
        fillFromCurrent();
    else
        clearFields(true);
}

TFormDlgQuietanze::~TFormDlgQuietanze() = default;

// The receipts of the year of the year field, whatever the years query stands on; the year is bound.
void TFormDlgQuietanze::openReceipts()
{
    TCVOraQuery* q = m_dm->CTRilevRegol;
    q->close();
    // A master link would tie the rows to the current record of the years query; it is cut so that
    // the bound year alone decides.
    q->setMasterSource(nullptr);
    // The key appears twice: as ID, read by fillFromCurrent, and as IDRILEVREGOL through q.*, used
    // by the locate calls.
    q->setSql(L("SELECT q.IDRILEVREGOL AS ID, q.* FROM VWFRMCTRILEVREGOL021 q WHERE q.ESER = :ESER"));
    // An empty year field converts to 0, so the query then asks for year 0.
    q->paramByName(L("ESER")).setAsInteger(EdtEser->GetText().trimmed().toLongLong());
    q->open();
}

// Expects the query open and standing on the wanted receipt, so callers come here only after a
// successful locate. Number and id are taken as raw text because they are converted back to
// integers later; the other fields are for reading and take the display format.
void TFormDlgQuietanze::fillFromCurrent()
{
    TCVOraQuery* q = m_dm->CTRilevRegol;
    EdtNumQuiet->SetText(q->fieldByName(L("NUMQUIET"))->asString());
    EdtIdRilevRegol->SetText(q->fieldByName(L("ID"))->asString());
    for (const Shown& s : kShown)
        (this->*s.edit)->setText(q->fieldByName(L(s.field))->displayText());
}

// Emptying the id is what makes the dialog answer "no receipt"; withNumber decides whether the
// typed number goes too.
void TFormDlgQuietanze::clearFields(bool withNumber)
{
    if (withNumber)
        EdtNumQuiet->SetText(QString());
    EdtIdRilevRegol->SetText(QString());
    for (const Shown& s : kShown)
        (this->*s.edit)->clear();
}

void TFormDlgQuietanze::CercaNumero()
{
    // Closing can take the focus from a field and fire editingFinished; without this test the
    // search would reopen a query that done has just closed.
    if (m_closed)
        return;
    const QString number = EdtNumQuiet->GetText().trimmed();
    // An emptied number drops the chosen receipt, id included, without a query.
    if (number.isEmpty()) {
        clearFields(true);
        return;
    }
    // Reopened at each search, since the year field may have changed since the last one.
    openReceipts();
    EdtDenominazioneTes->clear();
    // Compared as a number, so "0012" finds receipt 12.
    if (m_dm->CTRilevRegol->locate(L("NUMQUIET"), number.toLongLong()))
        fillFromCurrent();
    else
        clearFields(true);
}

void TFormDlgQuietanze::ApriRicerca()
{
    // The look-up works on the same dataset, so it must first hold the receipts of the year now in
    // the field.
    openReceipts();
    table::TPar par;
    par.AddParam(EdtNumQuiet->objectName(), L("NUMQUIET"), EdtNumQuiet->GetText(), L("OUT"));
    par.AddParam(EdtDenominazioneTes->objectName(), L("DENOMINAZIONETES"), EdtDenominazioneTes->text(), L("OUT"));
    par.AddParam(EdtIdRilevRegol->objectName(), L("IDRILEVREGOL"), EdtIdRilevRegol->GetText(), L("OUT"));
    table::ShowLookUp(this, par, m_dm->DSRilevRegol, QString(), QString());
    // The id field alone decides what is shown afterwards. Its row is located again, and all
    // fields are filled from that row, including those the look-up was not given.
    if (!EdtIdRilevRegol->GetText().trimmed().isEmpty() &&
        m_dm->CTRilevRegol->locate(L("IDRILEVREGOL"), EdtIdRilevRegol->GetText().trimmed().toLongLong()))
        fillFromCurrent();
    else
        clearFields(true);
}

// Both buttons, Esc and the driver's fallback end here. The flag goes up before the queries close,
// so a focus change caused by closing finds it set; a second call skips the clean-up and only
// passes the result on.
void TFormDlgQuietanze::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        m_dm->CTRilevRegol->close();
        m_dm->CTRilevRegol->setFilterSql(QString());
        m_dm->CFAnno->close();
    }
    QDialog::done(result);
}

void TFormDlgQuietanze::retranslateUi()
{
    // The window title is not one of the registered captions, so it is set apart.
    RetranslateCaptions(this);
    setWindowTitle(tr("Quietanza Agganciata"));
}

void TFormDlgQuietanze::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open dialog changes
    // language too.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
