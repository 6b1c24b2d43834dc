#include "treasury/FrmExpDist.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "database/treasury/StagingCalls.h"
#include "print/FrmStampaTabBase.h"
#include "treasury/CashSupport.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include "base/SaveFileDialog.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

constexpr const char* kContext = "corvan::treasury::TFormExpDist";

TFormExpDist::Driver g_driver;
TFormExpDist::FileChooser g_chooser;

// What differs between the two forms.
struct ExpKind {
    const char* kind; // the staging kind
    const char* function;
    const char* ordersItem;
    const char* ordersGroup;
    const char* listsSql;
    const char* ordersSql;
    const char* number;
    const char* standardFile;
    const char* variantFile;
};

const ExpKind& KindOf(TFormExpDist::Kind kind)
{
    // the payment orders' lists are read from the orders, as the collection orders' are
    static const ExpKind payments{"M",
                                  "fnTracMand",
                                  QT_TRANSLATE_NOOP("corvan::treasury::TFormExpDist", "Mandati"),
                                  QT_TRANSLATE_NOOP("corvan::treasury::TFormExpDist", "  Mandati "),
                                  "SELECT DISTINCT ESER, NUMDISTINTA, DTADISTINTA, NUMDISTINTA AS ID FROM CFMANDATI "
                                  "WHERE NUMDISTINTA IS NOT NULL AND DTADISTINTA IS NOT NULL AND ESER = :ESER ORDER BY NUMDISTINTA",
                                  // the order's own key: a list's number would stand for all its orders
                                  "SELECT DISTINCT ESER, NUMMAND, DTADISTINTA, NUMDISTINTA, IDMAND AS ID FROM CFMANDATI "
                                  "WHERE NUMDISTINTA IS NOT NULL AND ESER = :ESER ORDER BY NUMMAND",
                                  "NUMMAND",
                                  "TEMan401.dat",
                                  "MaOut.dat"};
    static const ExpKind collections{"R",
                                     "fnTracRev",
                                     QT_TRANSLATE_NOOP("corvan::treasury::TFormExpDist", "Reversali"),
                                     QT_TRANSLATE_NOOP("corvan::treasury::TFormExpDist", "  Reversali "),
                                     "SELECT DISTINCT NUMDISTINTA, DTADISTINTA, ESER, NUMDISTINTA AS ID FROM CFREVERSALI "
                                     "WHERE NUMDISTINTA IS NOT NULL AND DTADISTINTA IS NOT NULL AND ESER = :ESER ORDER BY NUMDISTINTA",
                                     "SELECT DISTINCT ESER, NUMREV, DTADISTINTA, NUMDISTINTA, IDREV AS ID FROM CFREVERSALI "
                                     "WHERE NUMDISTINTA IS NOT NULL AND DTADISTINTA IS NOT NULL AND ESER = :ESER ORDER BY NUMREV",
                                     "NUMREV",
                                     "TERev401.dat",
                                     "ReOut.dat"};
    return kind == TFormExpDist::Reversali ? collections : payments;
}

std::optional<QDate> DateOf(const controls::TCVEdit* edit) { return ParseDate(BlankEmptyDate(edit->GetText()).trimmed()); }

std::optional<qint64> NumberOf(const controls::TCVEdit* edit)
{
    bool ok = false;
    const qint64 n = edit->GetText().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString ChooseFile(QWidget* parent, const QString& proposed)
{
    if (g_chooser)
        return g_chooser(parent, proposed);
    // the overwrite question is the form's own
    return forms::AskSaveFileName(
        parent, {QString(), proposed, QCoreApplication::translate("corvan::treasury::TFormExpDist", "File dati (*.dat);;File di testo (*.txt)"),
                 QString(), false});
}

} // namespace

TFormExpDist::Driver TFormExpDist::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormExpDist::FileChooser TFormExpDist::SetFileChooser(FileChooser chooser)
{
    FileChooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

void TFormExpDist::Show(Kind kind, const QString& caption, const QString& user)
{
    std::unique_ptr<TFormExpDist> form;
    if (kind == Reversali)
        form = std::make_unique<TFormExpDistRev>();
    else
        form = std::make_unique<TFormExpDistMand>();
    form->Setup(caption, user);
    if (g_driver) {
        form->FormShow();
        g_driver(*form);
        form->done(QDialog::Rejected);
    } else {
        form->exec();
    }
}

TFormExpDist::TFormExpDist(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind == Reversali ? Reversali : Mandati)
{
    setObjectName(kind == Reversali ? L("FormExpDistRev") : L("FormExpDistMand"));
    const ExpKind& k = KindOf(m_kind);
    TCVOraSession* session = TreasurySession();
    QDistinte = new TCVOraQuery(session, L(k.listsSql), this);
    QDistinte->setObjectName(L("QDistinte"));
    QDistinte->setColumnType(L("DTADISTINTA"), FieldType::Date);
    DSDistinte = new TDataSource(QDistinte, this);
    QOrdinativi = new TCVOraQuery(session, L(k.ordersSql), this);
    QOrdinativi->setObjectName(L("QOrdinativi"));
    QOrdinativi->setColumnType(L("DTADISTINTA"), FieldType::Date);
    DSOrdinativi = new TDataSource(QOrdinativi, this);

    auto* root = new QVBoxLayout(this);
    RGScelta = new controls::TCVRadioGroup(this);
    RGScelta->setObjectName(L("RGScelta"));
    TrCaption(RGScelta, QT_TR_NOOP(" Selezione "), tr);
    RGScelta->SetItems({QString(), QString()});
    RGScelta->SetColumns(2);
    TrCaption(RGScelta->ItemButton(0), QT_TR_NOOP("Distinte"), tr);
    SetTrCaptionIn(RGScelta->ItemButton(1), kContext, k.ordersItem);
    RGScelta->Values = {L("D"), L("O")};
    root->addWidget(RGScelta);

    const auto dateEdit = [](QWidget* parent, controls::TCVEdit*& e, const char* name) {
        e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        e->SetEditMask(L("!99/99/9999"));
        e->SetMandatory(true);
    };
    GBDate = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Periodo "), tr);
    GBDate->setObjectName(L("GBDate"));
    auto* dates = new QGridLayout(GBDate);
    dateEdit(GBDate, EdtDataInizio, "EdtDataInizio");
    dateEdit(GBDate, EdtDataFine, "EdtDataFine");
    dates->addWidget(TrCaption(new QLabel(GBDate), QT_TR_NOOP("Dal"), tr), 0, 0);
    dates->addWidget(EdtDataInizio, 0, 1);
    dates->addWidget(TrCaption(new QLabel(GBDate), QT_TR_NOOP("Al"), tr), 0, 2);
    dates->addWidget(EdtDataFine, 0, 3);
    dates->setColumnStretch(4, 1);
    root->addWidget(GBDate);

    // a range of numbers with the links that open its look-up
    const auto range = [this](QGroupBox* box, TDataSource* source, const QString& field, controls::TCVEdit*& first, controls::TCVEdit*& last,
                              QPushButton*& firstLink, QPushButton*& lastLink, const char* firstName, const char* lastName,
                              const char* firstLinkName, const char* lastLinkName) {
        auto* g = new QGridLayout(box);
        const auto edit = [&](controls::TCVEdit*& e, const char* name) {
            e = new controls::TCVEdit(box);
            e->setObjectName(L(name));
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
            e->setMaxLength(9);
            e->SetMandatory(true);
            e->SetLookupSource(source);
            e->SetLookupField(field);
        };
        edit(first, firstName);
        edit(last, lastName);
        firstLink = LookUpLink(box, firstLinkName, QT_TR_NOOP("Da"), tr);
        lastLink = LookUpLink(box, lastLinkName, QT_TR_NOOP("A"), tr);
        g->addWidget(firstLink, 0, 0);
        g->addWidget(first, 0, 1);
        g->addWidget(lastLink, 0, 2);
        g->addWidget(last, 0, 3);
        g->setColumnStretch(4, 1);
    };
    GBDistinte = TrCaption(new QGroupBox(this), QT_TR_NOOP("  Distinte "), tr);
    GBDistinte->setObjectName(L("GBDistinte"));
    range(GBDistinte, DSDistinte, L("NUMDISTINTA"), EdtDaDistinta, EdtADistinta, LblDaDistinta, LblADistinta, "EdtDaDistinta", "EdtADistinta",
          "LblDaDistinta", "LblADistinta");
    root->addWidget(GBDistinte);
    GBOrdinativi = new QGroupBox(this);
    GBOrdinativi->setObjectName(L("GBOrdinativi"));
    SetTrCaptionIn(GBOrdinativi, kContext, k.ordersGroup);
    range(GBOrdinativi, DSOrdinativi, L(k.number), EdtDaNumero, EdtANumero, LblDaNumero, LblANumero, "EdtDaNumero", "EdtANumero",
          "LblDaNumero", "LblANumero");
    root->addWidget(GBOrdinativi);
    root->addStretch(1);
    QHBoxLayout* buttons = ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla);
    root->addLayout(buttons);

    connect(RGScelta, &controls::TCVRadioGroup::OnChange, this, [this] { SceltaChange(); });
    connect(LblDaDistinta, &QPushButton::clicked, this, [this] { lookUp(EdtDaDistinta, true); });
    connect(LblADistinta, &QPushButton::clicked, this, [this] { lookUp(EdtADistinta, true); });
    connect(LblDaNumero, &QPushButton::clicked, this, [this] { lookUp(EdtDaNumero, false); });
    connect(LblANumero, &QPushButton::clicked, this, [this] { lookUp(EdtANumero, false); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormExpDist::~TFormExpDist() { closeData(); }

void TFormExpDist::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

void TFormExpDist::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

QString TFormExpDist::InstallationCode()
{
    QSettings ini(InstallationSettings::defaultIniFile(), QSettings::IniFormat);
    const QString code = ini.value(L("Tesoreria/CodiceInstallazione")).toString().trimmed();
    static const QRegularExpression sixDigits(L("^[0-9]{6}$"));
    return sixDigits.match(code).hasMatch() ? code : QString();
}

void TFormExpDist::FormShow()
{
    m_shown = true;
    m_closed = false;
    m_year = CurrentWorkDate().year();
    for (TCVOraQuery* q : {QDistinte, QOrdinativi}) {
        q->close();
        q->paramByName(L("ESER")).setValue(m_year);
        q->open();
    }
    m_onlyLists = print::PrintOptions().option(L("FLEXPTRACMANREV")).value_or(QString()).trimmed() == QLatin1String("N");
    // the installation is told by its user name, never by the password
    const QString code = InstallationCode();
    TCVOraSession* session = TreasurySession();
    m_variant = !code.isEmpty() && session && session->userName().mid(6, 6) == code;
    const ExpKind& k = KindOf(m_kind);
    m_defaultName = L(m_variant ? k.variantFile : k.standardFile);

    RGScelta->setHidden(m_onlyLists);
    GBOrdinativi->setHidden(m_onlyLists);
    RGScelta->SetItemIndex(0);
    SceltaChange();
    forms::HideWaitFrame();
}

void TFormExpDist::yearDates()
{
    EdtDataInizio->SetText(QDate(m_year, 1, 1).toString(L("dd/MM/yyyy")));
    EdtDataFine->SetText(QDate(m_year, 12, 31).toString(L("dd/MM/yyyy")));
}

bool TFormExpDist::ByLists() const { return m_onlyLists || RGScelta->ItemIndex() != 1; }

void TFormExpDist::SceltaChange()
{
    const bool lists = ByLists();
    controls::TCVEdit* const listEdits[] = {EdtDaDistinta, EdtADistinta};
    controls::TCVEdit* const orderEdits[] = {EdtDaNumero, EdtANumero};
    for (controls::TCVEdit* e : lists ? orderEdits : listEdits) {
        e->SetText(QString());
        e->setEnabled(false);
    }
    for (controls::TCVEdit* e : lists ? listEdits : orderEdits)
        e->setEnabled(true);
    GBOrdinativi->setEnabled(!lists);
    GBDistinte->setEnabled(lists);
    (lists ? EdtDaDistinta : EdtDaNumero)->SelectFirstValue();
    (lists ? EdtADistinta : EdtANumero)->SelectLastValue();
    yearDates();
    EdtDataInizio->setEnabled(lists);
    EdtDataFine->setEnabled(lists);
}

void TFormExpDist::lookUp(controls::TCVEdit* edit, bool list)
{
    if (!edit->isEnabled())
        return;
    table::TPar par;
    par.AddParam(edit->objectName(), list ? L("NUMDISTINTA") : L(KindOf(m_kind).number), edit->GetText(), L("OUT"));
    table::ShowLookUp(this, par, list ? DSDistinte : DSOrdinativi, m_caption, m_user);
}

bool TFormExpDist::ControllaValori()
{
    const std::optional<QDate> from = DateOf(EdtDataInizio), to = DateOf(EdtDataFine);
    const bool lists = ByLists();
    const std::optional<qint64> first = NumberOf(lists ? EdtDaDistinta : EdtDaNumero), last = NumberOf(lists ? EdtADistinta : EdtANumero);
    if (from && to && *from <= *to && first && last && *first <= *last)
        return true;
    ShowMsgDlg(windowTitle(), tr("Dati errati o incompleti"), IconWarning, BtnOk);
    return false;
}

bool TFormExpDist::Conferma()
{
    if (!ControllaValori())
        return false;
    const ExpKind& k = KindOf(m_kind);
    const bool lists = ByLists();
    const QString none;
    const QString sessionCode = GetSessionCode();
    QStringList args{BlankEmptyDate(EdtDataInizio->GetText()).trimmed(),
                     BlankEmptyDate(EdtDataFine->GetText()).trimmed(),
                     lists ? EdtDaDistinta->GetText().trimmed() : none,
                     lists ? EdtADistinta->GetText().trimmed() : none,
                     lists ? none : EdtDaNumero->GetText().trimmed(),
                     lists ? none : EdtANumero->GetText().trimmed(),
                     sessionCode};
    if (!CallStoredFunction(TreasuryProc(), L("pkTracTesor"), L(k.function), args))
        return false;
    QStringList lines;
    try {
        QList<qint64> codOrd;
        lines = datafiles::SelectStagedLines(TreasurySession(), L(k.kind), sessionCode.toLongLong(), &codOrd);
        lines = OrdinaRighe(lines, codOrd, m_variant);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), tr("Lettura delle righe del tracciato non riuscita: %1").arg(e.message()), IconError, BtnOk);
        return false;
    }
    // the file's name is asked once there is something to write in it
    const QString path = ChooseFile(this, m_defaultName);
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path) &&
        ShowMsgDlg(windowTitle(), tr("Il File ") + QDir::toNativeSeparators(path) + tr(" è esistente. Sovrascrivere? "), IconWarning,
                   BtnSi | BtnNo) != ResultYes)
        return false;
    QString error;
    if (!datafiles::ScriviRigheTracciato(path, lines, &error)) {
        // the staged lines stay until the form closes: the user may choose another file
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        return false;
    }
    ShowMsgDlg(windowTitle(), tr("Esportazione completata"), IconInfo, BtnOk);
    accept();
    return true;
}

QStringList TFormExpDist::OrdinaRighe(const QStringList& lines, const QList<qint64>& codOrd, bool variant)
{
    if (!variant)
        return lines;
    // every header first, in its order; no empty line when there is none
    QStringList heads, rest;
    for (qsizetype i = 0; i < lines.size(); ++i)
        (i < codOrd.size() && codOrd.at(i) == 0 ? heads : rest) << lines.at(i);
    return heads + rest;
}

void TFormExpDist::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    QDistinte->close();
    QOrdinativi->close();
    if (!TreasuryProc())
        return;
    Call<sf::fnCTTracciatiDel>(TreasuryProc(), {});
}

void TFormExpDist::done(int result)
{
    closeData();
    QDialog::done(result);
}

void TFormExpDist::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
}

void TFormExpDist::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
