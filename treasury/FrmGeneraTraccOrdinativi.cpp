// The generation of an electronic order flow. The flow is recorded only after its file is written:
// the generation stages the lines and numbers the flow, the data module writes the file, and a last
// call records the flow under the name written. A write that fails (or a save dialog given up) keeps
// the calculation and its staged lines, so the user can generate again or cancel; a flow left so is
// given up on the server when the dialog closes.

#include "treasury/FrmGeneraTraccOrdinativi.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "treasury/CashSupport.h"
#include "treasury/DMOrdinativi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Empty by default, in which case ShowForm runs the modal loop. Shared by all dialogs of the
// process, so a test that sets it must put the old one back.
TFormGeneraTraccOrdinativi::Driver g_driver;
TFormGeneraTraccOrdinativi::Clock g_clock;

// Counted as QString counts, in UTF-16 units, so a character outside the basic plane takes two.
constexpr int InfoLength = 150;

const QString Package = QStringLiteral("pkManRevInform");

// An option of the body, read from the options of the main data module.
QString Option(const char* name)
{
    // Without the main data module an option reads as empty, the same as one that has no text.
    if (!DMMain)
        return QString();
    // The options are opened on first need, and only over a live connection.
    if (!DMMain->CFOpzioni->active() && DMMain->Connection && DMMain->Connection->connected())
        DMMain->CFOpzioni->open();
    return DMMain->OptionText(L(name));
}

bool HasOption(const char* name)
{
    // Called for its side effect: it opens the options if they are still closed, so that the test
    // below does not run on a closed set. The text is dropped.
    Option(name);
    return DMMain && DMMain->HasOption(L(name));
}

// What differs between the two kinds.
struct KindTexts {
    // Both tables below fill these members by position, so a new member needs its value at the
    // same place in each of them.
    const char* letter;
    const char* prefix;       // of the file name
    const char* checkBox;     // "Mandati "
    const char* calculate;    // the calculate button
    const char* hint;         // the exclusion hint
    const char* calcFunction; // fnCalcManInform
    const char* exclude;
    const char* generate;
    const char* confirm;
    const char* key;        // IDMAND
    const char* flowKey;    // IDMANINFORM
    const char* number;     // NUMMAND
    const char* date;       // DTAMAND
    const char* orderWord;  // "Mandato: "
    const char* dateWord;   // " - Data Mandato: "
};
// The captions are only marked for translation here and are translated by Tr when shown, so a
// change of language needs no new table.
const KindTexts kPayments{"M",
                          "Mandati",
                          QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Mandati "),
                          QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "CALCOLA I MANDATI DA INSERIRE NEL TRACCIATO"),
                          QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Selezionare i mandati da escludere dal tracciato"),
                          "fnCalcManInform",
                          "fnCheckManInform",
                          "fnManInform",
                          "fnConfermaManInform",
                          "IDMAND",
                          "IDMANINFORM",
                          "NUMMAND",
                          "DTAMAND",
                          QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Mandato: "),
                          QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", " - Data Mandato: ")};
const KindTexts kCollections{"R",
                             "Reversali",
                             QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Reversali "),
                             QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "CALCOLA LE REVERSALI DA INSERIRE NEL TRACCIATO"),
                             QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Selezionare le reversali da escludere dal tracciato"),
                             "fnCalcRevInform",
                             "fnCheckRevInform",
                             "fnRevInform",
                             "fnConfermaRevInform",
                             "IDREV",
                             "IDREVINFORM",
                             "NUMREV",
                             "DTAREV",
                             QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Reversale: "),
                             QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", " - Data Reversale: ")};

// Kind 1 is payments and any other number is collections.
const KindTexts& Texts(int kind) { return kind == 1 ? kPayments : kCollections; }
// The default is the other way round from Texts: only R, in either case and with blanks around it,
// is collections, and any other letter is payments.
const KindTexts& TextsOfLetter(const QString& letter) { return letter.trimmed().toUpper() == QLatin1String("R") ? kCollections : kPayments; }

// The context has to be the one given in the QT_TRANSLATE_NOOP marks, or the look-up finds nothing
// and the source text is shown.
QString Tr(const char* text) { return QCoreApplication::translate("corvan::treasury::TFormGeneraTraccOrdinativi", text); }

// The flow types of the variant of the body's treasury (option MITIPO, upper-cased): captions and values.
struct FlowType {
    const char* caption;
    const char* value;
};
// Each variant lists the issue first, and ImpostaTipologie relies on that when it selects index 0.
std::vector<FlowType> FlowTypes()
{
    const auto t = [](const char* caption, const char* value) { return FlowType{caption, value}; };
    const FlowType issue = t(QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Emissione"), "I");
    const FlowType annul = t(QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Annullo"), "A");
    const FlowType replace = t(QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Sostituzione"), "S");
    // A body without the option gets the two basic types, while an option that is there but empty
    // falls through to the four types at the end.
    if (!HasOption("MITIPO"))
        return {issue, annul};
    const QString variant = Option("MITIPO").trimmed().toUpper();
    if (variant == QLatin1String("ZALTO"))
        return {issue, annul};
    if (variant == QLatin1String("MIRAVESCO"))
        return {issue, t(QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Var altri dati"), "VA"),
                t(QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Var dati finanz"), "VB"), annul, replace};
    return {issue, t(QT_TRANSLATE_NOOP("corvan::treasury::TFormGeneraTraccOrdinativi", "Variazione"), "V"), annul, replace};
}

} // namespace

TFormGeneraTraccOrdinativi::Driver TFormGeneraTraccOrdinativi::SetDriver(Driver driver)
{
    // The old driver is moved out and handed back, so that a caller can restore it after its own
    // run.
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormGeneraTraccOrdinativi::Clock TFormGeneraTraccOrdinativi::SetClock(Clock clock)
{
    Clock old = std::move(g_clock);
    g_clock = std::move(clock);
    return old;
}

bool TFormGeneraTraccOrdinativi::ShowForm(int kind, QString* year)
{
    // the register's data module, or one of the dialog's own
    std::unique_ptr<TDMOrdinativi> own;
    TDMOrdinativi* data = TDMOrdinativi::instance();
    if (!data) {
        // Declared before the form and therefore destroyed after it: the form's destructor may
        // still run cleanUp, which uses the data module.
        own = std::make_unique<TDMOrdinativi>(TreasurySession());
        data = own.get();
    }
    data->ImpostaTipoOrdinativo(kind);
    TFormGeneraTraccOrdinativi form(data);
    // The kind comes first because it resets the state and loads the lists; the flow types do not
    // depend on it.
    form.ImpostaTipo(kind);
    form.ImpostaTipologie();
    if (g_driver) {
        // The number returned by the driver is ignored: the outcome is read from Generated, as
        // after the modal loop.
        g_driver(form);
        // A driver that did not close the dialog gets it closed here, so a pending flow is given
        // up as it would be for a user.
        if (!form.m_cleaned)
            form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
    // The caller's year is left untouched when no flow was recorded.
    if (form.Generated() && year)
        *year = form.ResultYear();
    return form.Generated();
}

QString TFormGeneraTraccOrdinativi::NomeBaseTracciato(const QString& kindLetter, const QString& workDate)
{
    // "dd/mm/yyyy" read as year_month_day
    const QStringList parts = workDate.trimmed().split(QLatin1Char('/'));
    // "01/02/2010" splits into 01, 02 and 2010 and gives "2010_02_01". Text that does not split
    // into three parts gives an empty date, and the name is then the prefix alone.
    const QString date = parts.size() == 3 ? parts[2] + L("_") + parts[1] + L("_") + parts[0] : QString();
    return L(TextsOfLetter(kindLetter).prefix) + date;
}

bool TFormGeneraTraccOrdinativi::ComponiNomeTracciato(const QString& kindLetter, QString& fileName)
{
    // The working date of the session has precedence; the fallback is put in the same
    // day/month/year form because NomeBaseTracciato splits on the slashes.
    QString workDate = DMMain ? DMMain->WorkDate.trimmed() : QString();
    if (workDate.isEmpty())
        workDate = CurrentWorkDate().toString(L("dd/MM/yyyy"));
    const QString base = NomeBaseTracciato(kindLetter, workDate);
    const QString folder = Option("MIPATHABS").trimmed();
    // A configured folder means that the user is not asked for a name; the save dialog serves only
    // when the option is empty.
    if (!folder.isEmpty()) {
        if (!QDir(folder).exists()) {
            ShowMsgDlg(tr("Generazione Tracciati Ordinativi"), tr("Path di rete per i tracciati inesistente."), IconError, BtnOk);
            return false;
        }
        // the time in decimal without leading zeros, joined without separators
        const QTime t = (g_clock ? g_clock() : QDateTime::currentDateTime()).time();
        // At 14:05:03.007 the parts are 14, 5, 3 and 7 and the stamp is "14537", so its length
        // varies with the time.
        const QString stamp = QString::number(t.hour()) + QString::number(t.minute()) + QString::number(t.second()) + QString::number(t.msec());
        fileName = QDir(folder).filePath(base + L("_") + stamp + L(".txt"));
        return true;
    }
    TDMOrdinativi* data = TDMOrdinativi::instance();
    if (!data)
        return false;
    // The same field carries the proposal in and the chosen name out, so it must be set before
    // Execute and read after it.
    data->SaveDialog.fileName = base + L(".txt");
    if (!data->SaveDialog.Execute(data->parent()))
        return false;
    fileName = data->SaveDialog.fileName;
    return true;
}

// The data module is borrowed, never deleted here, and must outlive the dialog. The dialog is not
// ready after construction: ImpostaTipo and ImpostaTipologie have to follow, as ShowForm does.
TFormGeneraTraccOrdinativi::TFormGeneraTraccOrdinativi(TDMOrdinativi* data, QWidget* parent) : QDialog(parent), m_data(data)
{
    setObjectName(L("FormGeneraTraccOrdinativi"));
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormGeneraTraccOrdinativi::~TFormGeneraTraccOrdinativi()
{
    // Covers a dialog destroyed without passing through done, whose pending flow would otherwise
    // stay on the server.
    if (!m_cleaned)
        cleanUp();
}

void TFormGeneraTraccOrdinativi::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    GbAnno = TrCaption(new QGroupBox(this), QT_TR_NOOP("Esercizio"), tr);
    GbAnno->setObjectName(L("GbAnno"));
    auto* year = new QHBoxLayout(GbAnno);
    EdtAnno = new controls::TCVEdit(GbAnno);
    EdtAnno->setObjectName(L("EdtAnno"));
    // Up to four digits, and an empty text is accepted too; BtnCalcolaClick is what insists on a
    // year.
    EdtAnno->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), EdtAnno));
    year->addWidget(EdtAnno);
    left->addWidget(GbAnno);

    // One row of a range: its look-up link and its number edit, in columns 0 and 1 of the group's grid.
    const auto rangeRow = [&](QGroupBox* box, int row, QPushButton*& link, const char* linkName, const char* caption,
                              controls::TCVEdit*& edit, const char* editName) {
        link = LookUpLink(box, linkName, caption, tr);
        edit = new controls::TCVEdit(box);
        edit->setObjectName(L(editName));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), edit));
        // The cast is unchecked, so the group must have been given its QGridLayout before its
        // first row is added.
        auto* grid = static_cast<QGridLayout*>(box->layout());
        grid->addWidget(link, row, 0);
        grid->addWidget(edit, row, 1);
    };
    ChkDistinte = TrCaption(new QCheckBox(this), QT_TR_NOOP("Distinte"), tr);
    ChkDistinte->setObjectName(L("ChkDistinte"));
    left->addWidget(ChkDistinte);
    GbDistinte = new QGroupBox(this);
    GbDistinte->setObjectName(L("GbDistinte"));
    // Constructing the layout with the group as parent installs it there, and rangeRow finds it
    // again through layout().
    new QGridLayout(GbDistinte);
    rangeRow(GbDistinte, 0, LblDaNum, "LblDaNum", QT_TR_NOOP("Da Num."), EdtDaNum, "EdtDaNum");
    rangeRow(GbDistinte, 1, LblANum, "LblANum", QT_TR_NOOP("A  Num."), EdtANum, "EdtANum");
    left->addWidget(GbDistinte);

    ChkOrdinativi = new QCheckBox(this);
    ChkOrdinativi->setObjectName(L("ChkOrdinativi"));
    // The dialog starts with the choice by order numbers; the box for lists starts clear, since
    // the two exclude each other.
    ChkOrdinativi->setChecked(true);
    left->addWidget(ChkOrdinativi);
    GbOrdinativi = new QGroupBox(this);
    GbOrdinativi->setObjectName(L("GbOrdinativi"));
    auto* orders = new QGridLayout(GbOrdinativi);
    rangeRow(GbOrdinativi, 0, LblDa, "LblDa", QT_TR_NOOP("Da"), EdtDa, "EdtDa");
    rangeRow(GbOrdinativi, 1, LblA, "LblA", QT_TR_NOOP("A"), EdtA, "EdtA");
    LblDesDa = new QLabel(GbOrdinativi);
    LblDesDa->setObjectName(L("LblDesDa"));
    LblDesA = new QLabel(GbOrdinativi);
    LblDesA->setObjectName(L("LblDesA"));
    for (QLabel* l : {LblDesDa, LblDesA})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a long object must not widen the dialog
    orders->addWidget(LblDesDa, 0, 2);
    orders->addWidget(LblDesA, 1, 2);
    orders->setColumnStretch(2, 1);
    left->addWidget(GbOrdinativi);

    RGTipologia = new controls::TCVRadioGroup(this);
    RGTipologia->setObjectName(L("RGTipologia"));
    TrCaption(RGTipologia, QT_TR_NOOP("Tipologia Tracciato"), tr);
    left->addWidget(RGTipologia);
    left->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Informazioni al tesoriere"), tr));
    MemInfTes = new controls::TCVMemo(this);
    MemInfTes->setObjectName(L("MemInfTes"));
    MemInfTes->setMaximumHeight(70);
    left->addWidget(MemInfTes);
    // at most 150 characters for the treasurer
    connect(MemInfTes, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MemInfTes->toPlainText();
        if (text.size() > InfoLength) {
            // setPlainText would emit textChanged and enter this handler again. A pasted text of
            // 160 characters is cut to its first 150.
            const QSignalBlocker block(MemInfTes);
            MemInfTes->setPlainText(text.left(InfoLength));
            // Replacing the text sends the cursor to the start, so it is put back at the end,
            // where typing can go on.
            QTextCursor end = MemInfTes->textCursor();
            end.movePosition(QTextCursor::End);
            MemInfTes->setTextCursor(end);
        }
    });
    BtnCalcola = new QPushButton(this);
    BtnCalcola->setObjectName(L("BtnCalcola"));
    // Push buttons in a QDialog are auto-default, and Enter in an edit would press one of them.
    // The buttons of the bottom row are set the same way.
    BtnCalcola->setAutoDefault(false);
    left->addWidget(BtnCalcola);
    left->addStretch(1);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    LblHint = new QLabel(this);
    LblHint->setObjectName(L("LblHint"));
    right->addWidget(LblHint);
    DBTreeOrdini = new controls::TCVDBTreeView(this);
    DBTreeOrdini->setObjectName(L("DBTreeOrdini"));
    // Each click toggles one order without clearing the others. A selected order is one to leave
    // out, not one to send.
    DBTreeOrdini->setSelectionMode(QAbstractItemView::MultiSelection);
    DBTreeOrdini->setMinimumWidth(420);
    right->addWidget(DBTreeOrdini, 1);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    buttons->addStretch(1);
    button(BtnGenera, "BtnGenera", QT_TR_NOOP("GENERA TRACCIATO"));
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("ANNULLA CALCOLO"));
    button(BtnEsci, "BtnEsci", QT_TR_NOOP("Esci"));
    root->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    // retranslateUi writes to panel 0, so the panel must exist before the constructor calls it.
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);

    connect(EdtAnno, &controls::TCVEdit::OnExit, this, [this] { EdtAnnoExit(); });
    // Bound to clicked and not to toggled: setChecked does not emit clicked, so a handler can
    // clear the other box without setting off the other handler.
    connect(ChkDistinte, &QCheckBox::clicked, this, [this] { ChkDistinteClick(); });
    connect(ChkOrdinativi, &QCheckBox::clicked, this, [this] { ChkOrdinativiClick(); });
    connect(LblDaNum, &QPushButton::clicked, this, [this] { LblDaNumClick(); });
    connect(LblANum, &QPushButton::clicked, this, [this] { LblANumClick(); });
    connect(LblDa, &QPushButton::clicked, this, [this] { LblDaClick(); });
    connect(LblA, &QPushButton::clicked, this, [this] { LblAClick(); });
    connect(BtnCalcola, &QPushButton::clicked, this, [this] { BtnCalcolaClick(); });
    connect(BtnGenera, &QPushButton::clicked, this, [this] { BtnGeneraClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { BtnEsciClick(); });
}

QString TFormGeneraTraccOrdinativi::KindLetter() const { return L(Texts(m_kind).letter); }

// Puts the dialog back to its starting state for a kind. It forgets a flow id without giving the
// flow up on the server, so it belongs before a calculation and not after one.
void TFormGeneraTraccOrdinativi::ImpostaTipo(int kind)
{
    // Normalised to 1 or 0, so that the comparison below and the tests for 1 elsewhere agree.
    m_kind = kind == 1 ? 1 : 0;
    if (m_data->TipoOrdinativo() != m_kind)
        m_data->ImpostaTipoOrdinativo(m_kind);
    m_calculated = m_generated = m_awaitingFile = false;
    m_flowId.clear();
    m_resultYear.clear();
    EdtAnno->SetText(Option("ESERCORSO").trimmed());
    // The starting point for EdtAnnoExit: leaving the edit with the same year must not clear the
    // ranges.
    m_lastYear = EdtAnno->GetText();
    for (TCVOraQuery* q : {m_data->CFDistinte, m_data->CFLookupNumero}) {
        // Closed first so that the open reads the rows afresh, even when the register already had
        // the query open.
        q->close();
        q->open();
    }
    filterYear();
    retranslateUi();
    // With the flags just reset this loads nothing and clears the tree of an earlier flow.
    CaricaOrdini();
    AggiornaControlli();
}

void TFormGeneraTraccOrdinativi::ImpostaTipologie()
{
    const std::vector<FlowType> types = FlowTypes();
    // Filled in one loop so that index i stands for the same type in both lists; the value, not
    // the caption, is for the server.
    QStringList captions, values;
    for (const FlowType& t : types) {
        captions << Tr(t.caption);
        values << L(t.value);
    }
    RGTipologia->SetItems(captions);
    for (int i = 0; i < int(types.size()); ++i)
        TrCaptionIn(RGTipologia->ItemButton(i), types[size_t(i)].caption, "corvan::treasury::TFormGeneraTraccOrdinativi");
    RGTipologia->Values = values;
    RGTipologia->SetColumns(int(types.size()));
    // Selects the issue, so that a calculation has a flow type even if the user never touches the
    // group.
    RGTipologia->SetItemIndex(0);
}

void TFormGeneraTraccOrdinativi::EdtAnnoExit()
{
    const QString year = EdtAnno->GetText().trimmed();
    // Leaving the edit without a change keeps the ranges already typed.
    if (year == m_lastYear)
        return;
    m_lastYear = year;
    // List and order numbers are looked up within a year, so the ranges chosen for the old one are
    // dropped together with their descriptions.
    for (controls::TCVEdit* e : {EdtDaNum, EdtANum, EdtDa, EdtA})
        e->SetText(QString());
    LblDesDa->clear();
    LblDesA->clear();
    filterYear();
}

void TFormGeneraTraccOrdinativi::filterYear()
{
    // the lists and orders of the year in the edit (the edit takes digits only)
    bool ok = false;
    // An empty edit fails the conversion and ok stays false: the filter is then removed and the
    // look-ups show every year. "2010" gives "ESER = 2010".
    const qint64 year = EdtAnno->GetText().trimmed().toLongLong(&ok);
    for (TCVOraQuery* q : {m_data->CFDistinte, m_data->CFLookupNumero}) {
        // The filter is switched off while its text changes and goes on again only with a valid
        // year.
        q->setFiltered(false);
        q->setFilter(ok ? L("ESER = %1").arg(year) : QString());
        q->setFiltered(ok);
    }
}

void TFormGeneraTraccOrdinativi::ChkDistinteClick()
{
    // Checking this box clears the other one. Unchecking it checks nothing, so both may be clear;
    // BtnCalcolaClick then refuses to start.
    if (ChkDistinte->isChecked()) {
        ChkOrdinativi->setChecked(false);
        for (controls::TCVEdit* e : {EdtDaNum, EdtANum, EdtDa, EdtA})
            e->SetText(QString());
        LblDesDa->clear();
        LblDesA->clear();
    }
    AggiornaControlli();
}

void TFormGeneraTraccOrdinativi::ChkOrdinativiClick()
{
    // Only the list range is emptied, so an order range outlives unchecking and checking this box
    // again.
    if (ChkOrdinativi->isChecked()) {
        ChkDistinte->setChecked(false);
        EdtDaNum->SetText(QString());
        EdtANum->SetText(QString());
    }
    AggiornaControlli();
}

// Picks one end of the list range and then moves the focus to the other end, whether or not a row
// was chosen.
void TFormGeneraTraccOrdinativi::lookUpList(bool first)
{
    controls::TCVEdit* edit = first ? EdtDaNum : EdtANum;
    table::TPar par;
    // The year goes in as a condition and the list number comes back. The parameters name their
    // controls by objectName, so buildUi must have named them.
    par.AddParam(EdtAnno->objectName(), L("ESER"), EdtAnno->GetText(), L("IN"));
    par.AddParam(edit->objectName(), L("NUMDISTINTA"), edit->GetText(), L("OUT"));
    table::ShowLookUp(this, par, m_data->DSDistinte, windowTitle(), QString());
    (first ? EdtANum : EdtDaNum)->setFocus();
}

void TFormGeneraTraccOrdinativi::lookUpOrder(bool first)
{
    controls::TCVEdit* edit = first ? EdtDa : EdtA;
    QLabel* label = first ? LblDesDa : LblDesA;
    table::TPar par;
    par.AddParam(EdtAnno->objectName(), L("ESER"), EdtAnno->GetText(), L("IN"));
    par.AddParam(edit->objectName(), L("NUM"), edit->GetText(), L("OUT"));
    // The order's object comes back with its number and fills the label beside the edit.
    par.AddParam(label->objectName(), L("OGGETTO"), label->text(), L("OUT"));
    table::ShowLookUp(this, par, m_data->DSLookupNumero, windowTitle(), QString());
    (first ? EdtA : EdtDa)->setFocus();
}

void TFormGeneraTraccOrdinativi::LblDaNumClick() { lookUpList(true); }
void TFormGeneraTraccOrdinativi::LblANumClick() { lookUpList(false); }
void TFormGeneraTraccOrdinativi::LblDaClick() { lookUpOrder(true); }
void TFormGeneraTraccOrdinativi::LblAClick() { lookUpOrder(false); }

bool TFormGeneraTraccOrdinativi::BtnCalcolaClick()
{
    // A second calculation would overwrite the id of the pending flow, which could then no longer
    // be given up.
    if (m_calculated)
        return false;
    const auto filled = [](controls::TCVEdit* e) { return !e->GetText().trimmed().isEmpty(); };
    // Both ends of a range are required, and a range counts only if its own box is checked.
    const bool byLists = ChkDistinte->isChecked() && filled(EdtDaNum) && filled(EdtANum);
    const bool byOrders = ChkOrdinativi->isChecked() && filled(EdtDa) && filled(EdtA);
    if (!filled(EdtAnno) || (!byLists && !byOrders)) {
        ShowMsgDlg(windowTitle(), tr("Attenzione!Dati obbligatori non avvalorati."), IconWarning, BtnOk);
        return false;
    }
    // Shown only after the checks, since the returns above do not hide it.
    forms::ShowWaitFrame(StatusBar, 1);
    const KindTexts& k = Texts(m_kind);
    // The order is that of the stored function's parameters. The two question marks hold the
    // places of its results, read below as args[7], the flow id, and args[8], the note. The range
    // that is not in use goes as empty strings.
    QStringList args{byLists ? EdtDaNum->GetText() : QString(),
                     byLists ? EdtANum->GetText() : QString(),
                     byOrders ? EdtDa->GetText() : QString(),
                     byOrders ? EdtA->GetText() : QString(),
                     EdtAnno->GetText(),
                     RGTipologia->GetValue(),
                     GetSessionCode(),
                     L("?"),
                     L("?")};
    if (CallStoredFunction(TreasuryProc(), Package, L(k.calcFunction), args)) {
        // Set together with the id before CaricaOrdini runs, because that loads a flow only when
        // both are there.
        m_calculated = true;
        m_awaitingFile = false;
        m_flowId = args[7].trimmed();
        // a calculation with a note is kept pending and not shown
        if (args[8].trimmed().isEmpty())
            CaricaOrdini();
    }
    // Also after a note: the calculation counts as made, so the inputs lock and the generate and
    // cancel buttons open.
    AggiornaControlli();
    forms::HideWaitFrame();
    return m_calculated;
}

// Brings the tree into line with the current state: the orders of the pending flow, or nothing. It
// is called after each step that may have changed m_calculated or m_flowId.
void TFormGeneraTraccOrdinativi::CaricaOrdini()
{
    const KindTexts& k = Texts(m_kind);
    TCVOraQuery* q = m_data->CTTracciato;
    q->close();
    q->setFiltered(false);
    // For payments and flow 15 the filter is IDMANINFORM = '15'. Without a pending flow the query
    // stays closed, which is what empties the tree.
    if (m_calculated && !m_flowId.isEmpty()) {
        // the flow's orders only, kept by the client
        q->setFilter(L("%1 = '%2'").arg(L(k.flowKey), QString::number(m_flowId.toLongLong())));
        q->setFiltered(true);
        q->open();
        q->fetchAll();
    }
    // Quotes set fixed text apart from field names. The trim takes the outer blanks off, so
    // "Mandato: " goes in as 'Mandato:' and is followed by the field NUMMAND.
    const auto literal = [](const QString& text) { return L("'") + text.trimmed() + L("'"); };
    DBTreeOrdini->SetDataSource(m_data->DSTracciato, {literal(Tr(k.orderWord)), L(k.number), literal(Tr(k.dateWord)), L(k.date),
                                                      literal(tr(" - Oggetto: ")), L("OGGETTO")});
    DBTreeOrdini->Rebuild();
    // the node that is current is not chosen: only what the user selects is left out
    DBTreeOrdini->clearSelection();
}

QStringList TFormGeneraTraccOrdinativi::Excluded() const
{
    const QString key = L(Texts(m_kind).key);
    QList<qint64> ids;
    for (QTreeWidgetItem* item : DBTreeOrdini->selectedItems()) {
        bool ok = false;
        // The id is read from the row values kept in the node, under IDMAND or IDREV. A node
        // without a numeric id is skipped.
        const qint64 id = DBTreeOrdini->NodeOf(item).values.value(key).toLongLong(&ok);
        if (ok && !ids.contains(id))
            ids << id;
    }
    // Sorted as numbers before they become text: 9 comes before 10, where a sort of strings would
    // put "10" first.
    std::sort(ids.begin(), ids.end());
    QStringList out;
    for (const qint64 id : ids)
        out << QString::number(id);
    return out;
}

// Runs exclusions, generation, file and confirmation in this order, each step only if the one
// before succeeded. True means that the flow is recorded and the dialog is closing.
bool TFormGeneraTraccOrdinativi::BtnGeneraClick()
{
    if (!m_calculated)
        return false;
    QString fileName;
    // The name is settled before the server is called, so giving up the save dialog leaves the
    // calculation and the selection as they were.
    if (!ComponiNomeTracciato(KindLetter(), fileName))
        return false;
    forms::ShowWaitFrame(StatusBar, 1);
    const KindTexts& k = Texts(m_kind);
    const QString session = GetSessionCode();
    bool generated = true;
    // a generation after a failed write stages the same flow again: its exclusions are made
    if (!m_awaitingFile) {
        // One call per order, and it must come before the generation, which stages the lines of
        // the orders still in the flow.
        for (const QString& id : Excluded()) {
            QStringList args{m_flowId, id, L("N"), session};
            if (!CallStoredFunction(TreasuryProc(), Package, L(k.exclude), args)) {
                // nothing generated with an order the user wanted out
                generated = false;
                // The first refusal ends the exclusions, and generated being false skips the
                // generation below.
                break;
            }
        }
    }
    bool done = false;
    if (generated) {
        // The inputs have been locked since the calculation, so the box and the edits still hold
        // the range it was made with.
        const bool byLists = ChkDistinte->isChecked();
        QStringList args{m_flowId,
                         byLists ? EdtDaNum->GetText() : QString(),
                         byLists ? EdtANum->GetText() : QString(),
                         byLists ? QString() : EdtDa->GetText(),
                         byLists ? QString() : EdtA->GetText(),
                         EdtAnno->GetText(),
                         RGTipologia->GetValue(),
                         MemInfTes->GetMLText(),
                         fileName,
                         session};
        generated = CallStoredFunction(TreasuryProc(), Package, L(k.generate), args);
    }
    if (generated) {
        // Set before the write, so that a failure at any later step leaves the dialog ready to
        // write again without repeating the exclusions.
        m_awaitingFile = true;
        QString written;
        if (m_data->EsportaTracciato(KindLetter(), fileName, &written)) {
            // The name confirmed is the one the export reports as written, which need not be the
            // one asked for.
            QStringList args{m_flowId, written, session};
            if (CallStoredFunction(TreasuryProc(), Package, L(k.confirm), args)) {
                // From here AnnullaCalcolo leaves the flow alone, although its id is still set.
                m_generated = true;
                m_awaitingFile = false;
                m_calculated = false;
                // Kept for ShowForm, which hands it to the caller after the dialog has closed.
                m_resultYear = EdtAnno->GetText().trimmed();
                // Comes after the confirmation: until then the staged lines are needed for another
                // write.
                m_data->CancellaTracciati();
                done = true;
            } else {
                // a file without its flow would reach the treasurer unrecorded
                QFile::remove(written);
            }
        }
        // a write that failed keeps the calculation and its lines: generate again or cancel
    } else {
        // The inputs open again, but the flow id stays set, so closing the dialog now still gives
        // the flow up on the server.
        m_calculated = false;
        m_awaitingFile = false;
    }
    CaricaOrdini();
    AggiornaControlli();
    // Hidden before accept, which closes the dialog and runs cleanUp through done.
    forms::HideWaitFrame();
    if (done)
        accept();
    return done;
}

bool TFormGeneraTraccOrdinativi::AnnullaCalcolo()
{
    // With no flow, or with one already recorded, there is nothing to give up, and that counts as
    // success.
    if (m_flowId.isEmpty() || m_generated)
        return true;
    const bool payment = m_kind == 1;
    // One function serves both kinds and tells them apart by which place is filled: flow 15 goes
    // as "15" and "" for payments, as "" and "15" for collections.
    QStringList args{payment ? m_flowId : QString(), payment ? QString() : m_flowId, GetSessionCode()};
    if (!CallStoredFunction(TreasuryProc(), Package, L("fnAnnullaGeneraz"), args))
        return false;
    // Forgotten only after the server has agreed; on a failure the id and the flags stay, so the
    // user can cancel again.
    m_flowId.clear();
    m_calculated = m_awaitingFile = false;
    return true;
}

void TFormGeneraTraccOrdinativi::BtnAnnullaClick()
{
    // The button is disabled without a calculation, so this branch serves calls made from code and
    // simply closes the dialog.
    if (!m_calculated) {
        reject();
        return;
    }
    forms::ShowWaitFrame(StatusBar, 1);
    // If the server refuses, the orders stay in the tree and the calculation stays pending.
    if (AnnullaCalcolo())
        CaricaOrdini();
    AggiornaControlli();
    forms::HideWaitFrame();
}

void TFormGeneraTraccOrdinativi::BtnEsciClick()
{
    // The accept below reaches cleanUp a second time through done, and m_cleaned makes that call
    // return at once. The result is Accepted even without a flow, so Generated is what tells the
    // outcome.
    cleanUp();
    accept();
}

// Ends the dialog's use of the server and of the data module. It is reached from the exit button,
// done and the destructor, and does its work once.
void TFormGeneraTraccOrdinativi::cleanUp()
{
    if (m_cleaned)
        return;
    // Set before the work, so a cancellation that fails here is not tried again by a later call.
    m_cleaned = true;
    // The result is ignored: the dialog closes even if the server does not give the flow up.
    AnnullaCalcolo();
    if (m_generated)
        m_data->CancellaTracciati();
    // The queries belong to the data module, which may be the register's own, so neither the year
    // filter nor the flow filter may be left behind on them.
    for (TCVOraQuery* q : {m_data->CFDistinte, m_data->CFLookupNumero, m_data->CTTracciato}) {
        q->close();
        q->setFiltered(false);
        q->setFilter(QString());
    }
    forms::HideWaitFrame();
}

// Accept and reject both end here, as do Escape and the window's close button by way of reject, so
// the clean-up precedes each of these ways out.
void TFormGeneraTraccOrdinativi::done(int result)
{
    cleanUp();
    QDialog::done(result);
}

void TFormGeneraTraccOrdinativi::reject() { done(QDialog::Rejected); }

// Derives what is enabled from the flags and the two boxes alone, so it has to be called after
// each change to them.
void TFormGeneraTraccOrdinativi::AggiornaControlli()
{
    const bool input = !m_calculated;
    GbAnno->setEnabled(input);
    ChkDistinte->setEnabled(input);
    ChkOrdinativi->setEnabled(input);
    // A range is open only while its box is checked, and no range is open once a calculation is
    // pending.
    GbDistinte->setEnabled(input && ChkDistinte->isChecked());
    GbOrdinativi->setEnabled(input && ChkOrdinativi->isChecked());
    RGTipologia->setEnabled(input);
    MemInfTes->setEnabled(input);
    BtnCalcola->setEnabled(input);
    // Stays enabled after a failed write, which is how the user writes the same flow again.
    BtnGenera->setEnabled(m_calculated);
    BtnAnnulla->setEnabled(m_calculated);
    // Once the flow is generated its exclusions have been made, and a new selection would have no
    // effect on a repeated write.
    DBTreeOrdini->setEnabled(m_calculated && !m_awaitingFile);
}

void TFormGeneraTraccOrdinativi::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Generazione  Tracciato"));
    // These texts depend on the kind, so they are set here from its table, and ImpostaTipo calls
    // this method again after changing the kind.
    const KindTexts& k = Texts(m_kind);
    ChkOrdinativi->setText(Tr(k.checkBox));
    BtnCalcola->setText(Tr(k.calculate));
    LblHint->setText(Tr(k.hint));
    StatusBar->Panel(0)->setText(Tr(k.hint));
}

void TFormGeneraTraccOrdinativi::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The words before number, date and object are part of the nodes, so the tree has to be
        // built again in the new language.
        if (m_calculated)
            CaricaOrdini();
    }
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
