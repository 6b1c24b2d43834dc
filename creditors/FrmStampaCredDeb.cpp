/*
 * Prints or previews the creditors and debtors within a range of codes, narrowed by two radio
 * groups and sorted by name or code. Anteprima and Stampa both go through runStep, which has
 * Prepare open CFTestata with the chosen conditions, has Report turn its rows into pipelines for
 * the template, and passes the finished document on. The range edits are checked against the
 * database as their text changes and can be filled from a lookup. That lookup uses the list
 * CFDesAnCredDeb of the shared data module, whose filter is lifted while the form lives and put
 * back by done.
 */
#include "creditors/FrmStampaCredDeb.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/controls/Captions.h"

#include "creditors/CreditorsOptions.h"
#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/PrintClass.h"

#include <QRadioButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::creditors {

namespace {

const QString kTemplate = QStringLiteral("RptCredDeb.rtm");
// Values of these columns can hold several language versions in one string, joined by the
// character U+2021; Pipeline picks one of them. A column left out of this list would be printed
// with its versions and separators together.
const QStringList kLanguageColumns = {
    QStringLiteral("INDIRIZZO"), QStringLiteral("NOTE"), QStringLiteral("DESTIPOPAG"), QStringLiteral("DESBANCA"),
    QStringLiteral("DESAGENZIA"), QStringLiteral("DESINDIRIZZO"), QStringLiteral("DESCOMUNE"), QStringLiteral("NOTEPAG"),
    QStringLiteral("DESPAGAMENTO"), QStringLiteral("DESCITTAQTZ"), QStringLiteral("DESCITTARESQTZ"), QStringLiteral("INDIRIZZOCC"),
    QStringLiteral("DESCITTACC"), QStringLiteral("DESSIGLAPROVCC")};
const QStringList kDateColumns = {QStringLiteral("DTANAS"), QStringLiteral("DTANASQTZ")};

// Override cursors are stacked by Qt, so each set needs one restore. Tying the pair to a scope
// keeps them balanced on the early returns of runStep too.
struct CursorGuard {
    CursorGuard() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorGuard() { QApplication::restoreOverrideCursor(); }
};

// The rows of the print data that pass the test, as the template's pipeline: language columns in
// the language of the print, dates as dates.
std::unique_ptr<report::MemoryPipeline> Pipeline(const QString& name, TDataSet* ds, QChar language,
                                                 const std::function<bool(int row)>& take)
{
    std::vector<report::MemoryPipeline::Field> fields;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        TField* f = ds->fieldAt(i);
        // Calculated fields are left out, so a position in fields can differ from the field's
        // index in the dataset. That is why the row loop below looks each field up by name again.
        if (f->isCalculated())
            continue;
        report::ValueType t = report::ValueType::Text;
        if (kDateColumns.contains(f->fieldName(), Qt::CaseInsensitive))
            t = report::ValueType::Date;
        else if (f->dataType() == FieldType::Integer)
            t = report::ValueType::Integer;
        fields.push_back({f->fieldName(), t});
    }
    auto p = std::make_unique<report::MemoryPipeline>(name, fields);
    // The loop runs to the count of fetched rows, so the whole result has to be fetched first or
    // the print would stop short.
    ds->fetchAll();
    // The language is a digit used as an index into the versions: '1' picks the second one. A
    // character that is not a digit, such as a null QChar, gives 0, the first version.
    const int version = language.isDigit() ? language.digitValue() : 0;
    for (int r = 0; r < ds->fetchedRecordCount(); ++r) {
        if (!take(r))
            continue;
        std::vector<report::Value> row;
        for (const auto& fd : fields) {
            const QVariant v = ds->valueAt(r, ds->fieldByName(fd.name)->index());
            if (v.isNull() || !v.isValid()) {
                // A null still takes its place in the row; skipping it would shift the later
                // values under the wrong fields.
                row.emplace_back();
                continue;
            }
            if (fd.type == report::ValueType::Date) {
                // Only the first ten characters are read, so "1970-05-21T00:00:00" gives 21 May
                // 1970 and the time is dropped.
                row.emplace_back(QDate::fromString(v.toString().left(10), Qt::ISODate));
            } else if (fd.type == report::ValueType::Integer) {
                row.emplace_back(std::int64_t(v.toLongLong()));
            } else if (kLanguageColumns.contains(fd.name, Qt::CaseInsensitive)) {
                const QStringList parts = v.toString().split(QChar(0x2021));
                // A version that is absent or empty falls back to the first. With two parts "Via
                // Roma" and "Romstrasse", version 1 gives "Romstrasse" and version 2 gives "Via
                // Roma".
                const QString text = version < parts.size() && !parts.at(version).isEmpty() ? parts.at(version) : parts.value(0);
                row.emplace_back(text);
            } else {
                row.emplace_back(v.toString());
            }
        }
        p->addRow(std::move(row));
    }
    return p;
}

} // namespace

TFormStampaCredDeb::TFormStampaCredDeb(const QString& title, const QString& user, QWidget* parent)
    : QDialog(parent), m_title(title), m_user(user)
{
    setObjectName(QStringLiteral("FormStampaCredDeb"));
    setWindowTitle(tr("Stampa ") + title);
    // Acquire is paired with the Release in the destructor. It comes before the first use of the
    // module's session and of its datasets.
    m_dm = TDMServizi::Acquire();
    CFTestata = new TCVOraQuery(TDMServizi::Session(), QStringLiteral("select * from VWPRNCFANAGRCREDDEB"), this);
    CFTestata->setObjectName(QStringLiteral("CFTestata"));

    auto* root = new QHBoxLayout(this);
    auto* side = TrCaption(new QGroupBox(this), QT_TR_NOOP("Menù Gestione"), tr);
    auto* sl = new QVBoxLayout(side);
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, const QString& hint) {
        b = new QPushButton(caption, side);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        sl->addWidget(b);
    };
    button(BtnAbbandona, "BtnAbbandona", tr("Abbandona"), tr("Annulla digitazione"));
    button(BtnAnteprima, "BtnAnteprima", tr("Anteprima"), QString());
    button(BtnStampa, "BtnStampa", tr("Stampa"), tr("Invio della stampa"));
    button(BtnEsci, "BtnEsci", tr("Esci"), QString());
    sl->addStretch();
    root->addWidget(side);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { reject(); });

    auto* body = new QVBoxLayout();
    auto* range = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Creditori/Debitori "), tr);
    auto* rl = new QGridLayout(range);
    auto rangeEnd = [&](controls::TCVEdit*& edit, QLabel*& label, QLabel*& description, const char* name, const QString& caption,
                        int row) {
        label = new QLabel(QStringLiteral("<u>") + caption + QStringLiteral("</u>"), range);
        label->setObjectName(QStringLiteral("Lbl") + caption);
        label->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the form watches the label's events and opens the
        // lookup from eventFilter.
        label->installEventFilter(this);
        edit = new controls::TCVEdit(range);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(9);
        // At most nine digits can be typed, so the conversions to a 64-bit number in validateRange
        // and Prepare cannot overflow.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
        edit->SetMandatory(true);
        description = new QLabel(range);
        description->setObjectName(QStringLiteral("LblDes") + caption);
        rl->addWidget(label, row, 0);
        rl->addWidget(edit, row, 1);
        rl->addWidget(description, row, 2);
        // textChanged also fires when code changes the text, so the defaults and a code picked
        // from the lookup are checked like a typed one.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, description] { validateRange(edit, description); });
    };
    rangeEnd(EdtDa, LblDa, LblDesDa, "EdtDa", tr("Da"), 0);
    rangeEnd(EdtA, LblA, LblDesA, "EdtA", QStringLiteral("A"), 1);
    rl->setColumnStretch(2, 1);
    body->addWidget(range);

    auto* order = new QHBoxLayout();
    order->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Ordinamento"), tr));
    CmbOrdinamento = new QComboBox(this);
    CmbOrdinamento->setObjectName(QStringLiteral("CmbOrdinamento"));
    CmbOrdinamento->addItems({tr("Descrizione del deb./cred."), tr("Codice del deb./cred.")});
    // The items are added before this connection, so index 0 is already current and no signal has
    // reached applyOrder. Prepare therefore applies the order itself.
    connect(CmbOrdinamento, &QComboBox::currentIndexChanged, this, [this] { applyOrder(); });
    order->addWidget(CmbOrdinamento, 1);
    body->addLayout(order);

    auto radios = [&](controls::TCVRadioGroup*& g, const char* name, const std::vector<const char*>& captions, const QStringList& values) {
        g = new controls::TCVRadioGroup(this);
        g->setObjectName(QString::fromLatin1(name));
        TrCaption(g, QT_TR_NOOP(" Tipo del soggetto "), tr);
        // The items start blank and get their captions one by one through TrCaption, which
        // retranslateUi relies on to set them again in another language. Values runs parallel to
        // the captions; its first entry is empty and means no condition in Prepare.
        g->SetItems(QStringList(int(captions.size()), QString()));
        for (int i = 0; i < int(captions.size()); ++i)
            TrCaption(g->ItemButton(i), captions[i], tr);
        g->Values = values;
        g->SetColumns(int(captions.size()));
        g->SetItemIndex(0);
        body->addWidget(g);
    };
    radios(RgTipoSogg, "RgTipoSogg", {QT_TR_NOOP("Tutti"), QT_TR_NOOP("Debitori"), QT_TR_NOOP("Creditori"), QT_TR_NOOP("Entrambi")},
           {QString(), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("E")});
    radios(RgFormaSogg, "RgFormaSogg", {QT_TR_NOOP("Tutti"), QT_TR_NOOP("Fisica"), QT_TR_NOOP("Giuridica")},
           {QString(), QStringLiteral("F"), QStringLiteral("G")});
    body->addStretch();
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(QStringLiteral("Utente"), 200);
    StatusBar->AddPanel(QStringLiteral("Stato"));
    body->addWidget(StatusBar);
    root->addLayout(body, 1);
    // This must follow the two AddPanel calls, because retranslateUi writes to panels 0 and 1.
    retranslateUi();

    // The range pickers see every subject, disabled and substituted ones too.
    TCVOraQuery* list = m_dm->CFDesAnCredDeb;
    // The list belongs to the shared data module, so its filter is kept here for done to put back.
    m_keptFilter = list->filterSql();
    list->close();
    list->setFilterSql(QString());
    list->open();
    // With no subject at all there is nothing to choose from: the defaults are skipped, and
    // ShowForm gives a message instead of running the dialog.
    m_ready = !list->isEmpty();
    CmbOrdinamento->setCurrentIndex(0);
    if (m_ready)
        SetDefaults();
}

TFormStampaCredDeb::~TFormStampaCredDeb()
{
    // This covers a form that was never run, as when ShowForm finds it not ready: the shared
    // filter must still be put back. It has to come before Release, since done works on the
    // module's list.
    done(result());
    TDMServizi::Release();
}

void TFormStampaCredDeb::done(int r)
{
    // done runs when the dialog closes and again from the destructor; the flag lets the restoring
    // happen once. The list is reopened only if it was open.
    if (!m_restored && m_dm) {
        m_restored = true;
        TCVOraQuery* list = m_dm->CFDesAnCredDeb;
        const bool wasOpen = list->active();
        list->close();
        list->setFilterSql(m_keptFilter);
        if (wasOpen)
            list->open();
        CFTestata->close();
    }
    // By the time of the destructor the dialog is normally hidden, and the base class must not
    // finish it a second time.
    if (isVisible())
        QDialog::done(r);
}

void TFormStampaCredDeb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    forms::HideWaitFrame();
}

void TFormStampaCredDeb::ShowForm(const QString& title, const QString& user)
{
    TFormStampaCredDeb form(title, user);
    if (!form.Ready()) {
        ShowMsgDlg(form.windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return;
    }
    form.exec();
}

// Sets the range to the lowest and highest code, so that it spans the whole table. An aggregate
// query returns a row even from an empty table; both values are then null and the edits become
// empty. Without a session, or if the query fails, the edits stay as they are.
void TFormStampaCredDeb::SetDefaults()
{
    TCVOraSession* s = TDMServizi::Session();
    if (!s)
        return;
    QSqlQuery q(s->database());
    if (q.exec(QStringLiteral("SELECT MIN(IDCREDDEB) IDMIN, MAX(IDCREDDEB) IDMAX FROM CFANAGRCREDDEB ")) && q.next()) {
        EdtDa->SetText(q.value(0).toString());
        EdtA->SetText(q.value(1).toString());
    }
}

// Puts the choices back to their starting state and leaves the dialog open; closing is up to
// BtnEsci.
void TFormStampaCredDeb::Abbandona()
{
    RgTipoSogg->SetItemIndex(0);
    RgFormaSogg->SetItemIndex(0);
    CmbOrdinamento->setCurrentIndex(0);
    SetDefaults();
}

// Looks up the code on each change of the text, so typing "12" asks first for 1 and then for 12.
// It sets the edit's Valid flag and shows the subject's name, which is blank when nothing is
// found.
void TFormStampaCredDeb::validateRange(controls::TCVEdit* edit, QLabel* description)
{
    const QString code = edit->GetText().trimmed();
    QString name;
    bool found = false;
    if (!code.isEmpty() && TDMServizi::Session()) {
        QSqlQuery q(TDMServizi::Session()->database());
        q.prepare(QStringLiteral("SELECT DENOMINAZIONE FROM VWFRMCFDESANCREDDEB WHERE IDCREDDEB = ?"));
        q.addBindValue(code.toLongLong());
        if (q.exec() && q.next()) {
            found = true;
            name = q.value(0).toString();
        }
    }
    edit->Valid = found;
    // An empty edit is not valid either, but it is not coloured: red is kept for a code that does
    // not exist.
    edit->setStyleSheet(found || code.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #FF9B9B; }"));
    description->setText(name);
}

bool TFormStampaCredDeb::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == LblDa || watched == LblA))
        PickRange(watched == LblDa);
    // The release is passed on rather than swallowed, so the label still handles it as usual.
    return QDialog::eventFilter(watched, event);
}

void TFormStampaCredDeb::PickRange(bool from)
{
    controls::TCVEdit* edit = from ? EdtDa : EdtA;
    QLabel* description = from ? LblDesDa : LblDesA;
    edit->setFocus();
    table::TPar par;
    // The code goes in and comes back, while the name only comes back. The lookup is told the
    // target controls by their object names, so renaming a control affects this call.
    par.AddParam(edit->objectName(), QStringLiteral("IDCREDDEB"), edit->GetText().trimmed(), QStringLiteral("INOUT"));
    par.AddParam(description->objectName(), QStringLiteral("DENOMINAZIONE"), QString(), QStringLiteral("OUT"));
    // After a choice the focus moves on to the next control: from the first code to the second,
    // and from the second to the order. The casts give both branches of the conditional a common
    // type.
    if (table::ShowLookUp(this, par, m_dm->DSDesAnCredDeb, m_title, m_user))
        (from ? static_cast<QWidget*>(EdtA) : static_cast<QWidget*>(CmbOrdinamento))->setFocus();
}

void TFormStampaCredDeb::applyOrder()
{
    // The code follows the name in the sort so that namesakes stay apart: two subjects called
    // "Rossi", with codes 15 and 40, give the rows of 15 by NUMPAG and then those of 40, not a
    // mixture.
    CFTestata->setOrderBy(CmbOrdinamento->currentIndex() == 1 ? QStringLiteral("IDCREDDEB, NUMPAG")
                                                              : QStringLiteral("DENOMINAZIONE, IDCREDDEB, NUMPAG"));
}

bool TFormStampaCredDeb::Prepare()
{
    // Taking the focus away from the range edits first lets whatever they do on losing it happen
    // before they are checked.
    CmbOrdinamento->setFocus();
    if (!table::CheckMandatoryEdits(this))
        return false;
    applyOrder();
    // The range and the kinds reach the database as bound values.
    QString cond = QStringLiteral("IDCREDDEB >= :PDA AND IDCREDDEB <= :PA");
    // The match is exact: "D" selects the rows marked D and leaves out those marked E, which have
    // their own choice. An empty value adds no condition.
    const QString kind = RgTipoSogg->GetValue();
    const QString form = RgFormaSogg->GetValue();
    if (!kind.isEmpty())
        cond += QStringLiteral(" AND FLCREDDEB = :PFLCREDDEB");
    if (!form.isEmpty())
        cond += QStringLiteral(" AND FLTIPOSOGG = :PFLTIPOSOGG");
    // The query is closed before its filter changes. The values come after setFilterSql, because
    // the parameters are named in that text; the two optional ones are set under the same tests
    // that added them, so no value is set for a parameter the text lacks.
    CFTestata->close();
    CFTestata->setSession(TDMServizi::Session());
    CFTestata->setFilterSql(cond);
    // A first code above the second is not refused: no row meets both conditions, and the user is
    // told that no data was found.
    CFTestata->paramByName(QStringLiteral("PDA")).setValue(EdtDa->GetText().trimmed().toLongLong());
    CFTestata->paramByName(QStringLiteral("PA")).setValue(EdtA->GetText().trimmed().toLongLong());
    if (!kind.isEmpty())
        CFTestata->paramByName(QStringLiteral("PFLCREDDEB")).setValue(kind);
    if (!form.isEmpty())
        CFTestata->paramByName(QStringLiteral("PFLTIPOSOGG")).setValue(form);
    CFTestata->open();
    return true;
}

report::RunResult TFormStampaCredDeb::Report()
{
    report::RunResult none;
    if (!CFTestata->active())
        return none;
    // Rows are checked before the template is looked for, so an empty range is reported as such
    // even when the template cannot be found.
    if (CFTestata->isEmpty()) {
        none.empty = true;
        return none;
    }
    const TServiziOptions options;
    // the language of the print is the one the session works in
    TCVOraSession* session = TDMServizi::Session();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(session ? CurrentLanguageDigit(session->multiLangOrd()) : QChar());
    const QString path = print::TemplatePath(options, kTemplate, &menu, false, false);
    // When no template path is found, the explanation travels in the error of the result, so the
    // test below treats it like a template that failed to load.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, kTemplate, &menu, false, false)}
                                              : report::loadTemplate(path);
    if (!t) {
        none.error = t.error;
        return none;
    }
    // The coat of arms and the heading are optional: a template without these components is
    // printed without them.
    if (report::Component* arms = t.report->component(QStringLiteral("ppImgStemma")))
        print::CaricaStemma(options, *arms);
    if (report::Component* heading = t.report->component(QStringLiteral("LabelComune")))
        heading->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    const QChar language = print::GetLinguaMenu(&menu);
    TField* kindField = CFTestata->findField(QStringLiteral("CODENTEPAG"));
    TField* payee = CFTestata->findField(QStringLiteral("QUIETANZANTE"));
    auto kindIs = [&](int row, const QString& kinds) {
        const QString k = kindField ? CFTestata->valueAt(row, kindField->index()).toString() : QString();
        // The test for an empty kind is needed because contains() is true for an empty string;
        // without it, rows with no kind would enter each of the groups below.
        return !k.isEmpty() && kinds.contains(k);
    };
    // The main pipeline takes all the rows. The others take the part of them whose CODENTEPAG
    // fits: B, P, Q or C with a payee present, and S. A row of kind Q with an empty QUIETANZANTE
    // thus appears in main only.
    auto main = Pipeline(QStringLiteral("main"), CFTestata, language, [](int) { return true; });
    auto bank = Pipeline(QStringLiteral("banca"), CFTestata, language, [&](int r) { return kindIs(r, QStringLiteral("B")); });
    auto post = Pipeline(QStringLiteral("posta"), CFTestata, language, [&](int r) { return kindIs(r, QStringLiteral("P")); });
    auto payees = Pipeline(QStringLiteral("quietanzante"), CFTestata, language, [&](int r) {
        return kindIs(r, QStringLiteral("QC")) && payee && !CFTestata->valueAt(r, payee->index()).toString().isEmpty();
    });
    auto assigned = Pipeline(QStringLiteral("cessione"), CFTestata, language, [&](int r) { return kindIs(r, QStringLiteral("S")); });
    report::ReportRunner runner(t.report);
    // The runner receives plain pointers while the unique_ptrs above keep ownership, so those must
    // live until run() has returned.
    for (report::DataPipeline* p : {static_cast<report::DataPipeline*>(main.get()), static_cast<report::DataPipeline*>(bank.get()),
                                    static_cast<report::DataPipeline*>(post.get()), static_cast<report::DataPipeline*>(payees.get()),
                                    static_cast<report::DataPipeline*>(assigned.get())})
        runner.setPipeline(p);
    return runner.run();
}

// Calls deliver once, and only when there is a document to hand over. A false return means that
// the mandatory check failed or that a message has been shown here.
bool TFormStampaCredDeb::runStep(const std::function<void(report::RunResult&)>& deliver)
{
    CursorGuard cursor;
    if (!Prepare())
        return false;
    report::RunResult r = Report();
    // The error comes first so that its own text is shown; a result that is merely without data
    // gets the general message below.
    if (!r.error.isEmpty()) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    if (!r) {
        ShowMsgDlg(QString(), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    deliver(r);
    return true;
}

bool TFormStampaCredDeb::Anteprima()
{
    // Stays false when runStep stops early; otherwise it takes the answer of the preview.
    bool printed = false;
    runStep([&](report::RunResult& r) {
        printed = report::showPreview(r.document, this, [](report::ReportPreview& w) {
            w.setZoom(report::ReportPreview::Zoom::Percent, 100);
        });
    });
    return printed;
}

report::PrintOutcome TFormStampaCredDeb::Stampa()
{
    // Cancelled is also the answer when runStep stops before printing, so a caller cannot tell
    // that from a print cancelled by the user.
    report::PrintOutcome outcome = report::PrintOutcome::Cancelled;
    runStep([&](report::RunResult& r) {
        QString error;
        outcome = report::printDocument(*r.document, this, true, &error);
        if (outcome == report::PrintOutcome::Failed)
            ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    });
    return outcome;
}


void TFormStampaCredDeb::retranslateUi()
{
    RetranslateCaptions(this);
    // These two texts are composed here and not registered through TrCaption, so they are written
    // again on each language change.
    StatusBar->Panel(0)->setText(table::UserPanelText(m_user));
    StatusBar->Panel(1)->setText(tr("Gestione Stampa"));
}

void TFormStampaCredDeb::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::creditors
