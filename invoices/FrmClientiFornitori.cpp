/*
 * Edits the yearly list of customer and supplier documents behind a tax communication: the year's
 * header on the first tab, issued documents on the second, received ones on the third. The open
 * tab decides, through current(), which data set is shown, locked and saved. ImpostaModo takes the
 * row's lock on entering MODIFICA and gives it back on leaving, then has AbilitaControlli set
 * buttons and tabs. MostraRecord copies the row into the controls; SalvaTestata and SalvaDocumento
 * send the controls to stored functions. While code fills controls, m_loading silences the change
 * handlers that would take it for user input.
 */
#include "invoices/FrmClientiFornitori.h"
#include "core/controls/CommandBar.h"
#include "core/controls/ScrollPage.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "base/SaveFileDialog.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "creditors/FrmDebCred.h"
#include "invoices/DMClientiFornitori.h"
#include "invoices/FrmExpTracIVA.h"
#include "invoices/VatMiscForms.h"
#include "invoices/VatNumberChecks.h"
#include "invoices/VatTableForms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Holds the functions that lock, release, save and delete rows and prepare the export lines; only
// the clean-up at the end of GeneraTracciato calls another package.
const QString kPackage = QStringLiteral("pkElencoCliForn");
// Translation context for the captions stored in kHeaderEdits. It has to equal the context written
// in their QT_TRANSLATE_NOOP entries, or the lookup finds no translation.
const char* const kCtx = "corvan::invoices::TFormClientiFornitori";

// The row number is also the index in CBTipoCampo: 0 and 1 are the received types, 2 and 3 the
// issued ones. PulisciCampi and tipoCampoChanged select 2 for FE and 0 for FR as bare numbers, so
// changing the order here means changing them as well.
const char* const kTipoCampo[][2] = {{"FR", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "FR - Fatture Ricevute")},
                                     {"NR", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "NR - Note di variazione Ricevute")},
                                     {"FE", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "FE - Fatture Emesse")},
                                     {"NE", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "NE - Note di variazione Emesse")}};
// Paired by position with CBNoleLeas, so index 0 stores A and index 3 stores D. PulisciCampi
// selects row 5, the last one, for a new document, and the loops and range checks count six rows.
const char* const kNoleLeas[][2] = {{"A", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "A - Autovettura")},
                                    {"B", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "B - Caravan")},
                                    {"C", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "C - Altri veicoli")},
                                    {"D", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "D - Unità da diporto")},
                                    {"E", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "E - Aeromobili")},
                                    {"", ""}};
// The position is the stored code: item 7 of the combo is saved as 7 and a stored 7 selects item 7
// again. Position 0 means no code, and retranslateUi gives it a blank item, reading the texts here
// from 1 to 12.
const char* const kCariche[] = {
    "",
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "1) Rappresentante legale, negoziale o di fatto, socio amministratore"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "2) Rappresentante di minore, inabilitato o interdetto, amministratore di sostegno, ovvero curatore dell'eredità giacente, amministratore di eredità devoluta sotto condizione sospensiva o in favore di nascituro non ancora concepito"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "3) Curatore fallimentare"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "4) Commissario liquidatore (liquidazione coatta amministrativa ovvero amministrazione straordinaria)"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "5) Custode giudiziario (custodia giudiziaria), ovvero amministratore giudiziario in qualità di rappresentante dei beni sequestrati"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "6) Rappresentante fiscale di soggetto non residente"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "7) Erede"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "8) Liquidatore (liquidazione volontaria)"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "9) Soggetto tenuto a presentare la dichiarazione ai fini IVA per conto del soggetto estinto a seguito di operazioni straordinarie o altre trasformazioni sostanziali soggettive (cessionario d'azienda, società beneficiaria, incorporante, conferitaria, ecc.)"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "10) Rappresentante fiscale di soggetto non residente con le limitazioni di cui all'art. 44, comma 3, del D.L. n. 331/1993"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "11) Soggetto esercente l'attività tutoria del minore o interdetto in relazione alla funzione istituzionale rivestita"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "12) Liquidatore (liquidazione volontaria di ditta individuale - periodo ante messa in liquidazione)")};
// Each code is the key of its check box in Quadri. MostraRecord looks the boxes up with the
// document types found for the year, so a code changed here would no longer be ticked.
const char* const kQuadri[][2] = {
    {"FE", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Fatture emesse Documenti riepilogativi (FE)")},
    {"FR", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Fatture ricevute Documenti riepilogativi (FR)")},
    {"NE", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Note di variazioni emesse (NE)")},
    {"NR", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Note di variazioni ricevute (NR)")},
    {"DF", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Operazioni senza fattura (DF)")},
    {"FN", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Operazioni con soggetti non residenti (FN)")},
    {"TU", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Operazioni legate al turismo -      Art. 3 comma 2 bis DL 16/2012 (TU)")},
    {"SE", QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Acquisti di servizi da non residenti - Acquisti da operatori di San Marino (SE)")}};

// The header's edits: control, field, length, caption, page of PCIntestazione, group box (none: the page).
struct HeaderEdit {
    // The field is both the column read from the header query and the key of the control in
    // m_header. It must be in capitals, because HeaderControl raises its argument to capitals
    // before looking it up.
    const char *name, *field;
    int length;
    const char *caption;
    // Counts from 0 in the order in which buildUi adds the tabs of PCIntestazione.
    int page;
    const char* group;
};
// The order of the rows is the order on screen, as each edit goes below the last one. Some rows
// also act as anchors: buildHeaderPage adds further controls when it meets CODMESETRIMRIF,
// DESNOTESERVTELFORN, CFSINTERMEDIARIO or the first row of GBPersFisicaDich. Moving one of these
// moves the added control, and removing it leaves that control unmade although later code uses it.
const HeaderEdit kHeaderEdits[] = {
    {"EdtCFSFornitore", "CFSFORNITORE", 16, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice fiscale fornitore"), 0, nullptr},
    {"EdtCODFornitura", "CODFORNITURA", 5, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice fornitura"), 0, nullptr},
    {"MemoDESNoteServTelForn", "DESNOTESERVTELFORN", 200, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Spazio riservato al Servizio Telematico"), 0, nullptr},
    {"EdtCFSProdSoftware", "CFSPRODSOFTWARE", 16, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice fiscale produttore software"), 0, nullptr},
    {"EdtCODAnnoRif", "CODANNORIF", 4, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Anno di riferimento"), 0, nullptr},
    {"EdtCODMeseTrimRif", "CODMESETRIMRIF", 2, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Mese/Trimestre di riferimento"), 0, nullptr},
    {"CVEdtCODProtComSostAnn", "CODPROTCOMSOSTANN", 17, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Protocollo della comunicazione da sostituire / annullare"), 0, nullptr},
    {"CVEdtCODProtDocSostAnn", "CODPROTDOCSOSTANN", 6, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Protocollo del documento da sostituire / annullare"), 0, nullptr},
    {"EdtDESCognome", "DESCOGNOME", 24, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Cognome"), 1, "GBPersFisicaContr"},
    {"EdtDESNome", "DESNOME", 20, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Nome"), 1, "GBPersFisicaContr"},
    {"EdtCODSesso", "CODSESSO", 1, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Sesso"), 1, "GBPersFisicaContr"},
    {"CVDTANascita", "DTANASCITA", 10, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Data di nascita"), 1, "GBPersFisicaContr"},
    {"EdtDESCittaNascita", "DESCITTANASCITA", 40, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Comune di nascita"), 1, "GBPersFisicaContr"},
    {"EdtDESProvNascita", "DESPROVNASCITA", 2, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Provincia"), 1, "GBPersFisicaContr"},
    {"EdtDESDenominazione", "DESDENOMINAZIONE", 60, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Denominazione o ragione sociale"), 1, "GBPersGiuridicaContr"},
    {"CVEdtCODIva", "CODIVA", 11, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Partita IVA"), 1, nullptr},
    {"EdtDESEmail", "DESEMAIL", 50, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Indirizzo di posta elettronica"), 1, nullptr},
    {"EdtCFSSoggContr", "CFSSOGGCONTR", 16, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice fiscale"), 1, nullptr},
    {"CVEdtCODTelefono", "CODTELEFONO", 12, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Telefono"), 1, nullptr},
    {"CVEdtCODFax", "CODFAX", 12, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Fax"), 1, nullptr},
    {"EdtCODAttivita", "CODATTIVITA", 6, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice attività prevalente"), 1, nullptr},
    {"EdtCFSSoggDich", "CFSSOGGDICH", 16, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice fiscale"), 1, "GBDichiarante"},
    {"CVDTAInizioProc", "DTAINIZIOPROC", 10, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Data inizio procedura"), 1, "GBDichiarante"},
    {"CVDTAFineProc", "DTAFINEPROC", 10, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Data fine procedura"), 1, "GBDichiarante"},
    {"EdtDESCognomeDich", "DESCOGNOMEDICH", 24, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Cognome"), 1, "GBPersFisicaDich"},
    {"EdtDESNomeDich", "DESNOMEDICH", 20, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Nome"), 1, "GBPersFisicaDich"},
    {"EdtCODSessoDich", "CODSESSODICH", 1, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Sesso"), 1, "GBPersFisicaDich"},
    {"CVDTANascitaDich", "DTANASCITADICH", 10, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Data di nascita"), 1, "GBPersFisicaDich"},
    {"EdtDESCittaNascitaDich", "DESCITTANASCITADICH", 40, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Comune di nascita"), 1, "GBPersFisicaDich"},
    {"EdtDESProvNascitaDich", "DESPROVNASCITADICH", 2, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Provincia"), 1, "GBPersFisicaDich"},
    {"EdtDESDenominazioneDich", "DESDENOMINAZIONEDICH", 60, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Denominazione o ragione sociale"), 1, "GBPersGiuridicaDich"},
    {"EdtCFSIntermediario", "CFSINTERMEDIARIO", 16, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Codice fiscale"), 2, nullptr},
    {"CVEdtCODIscrizCAF", "CODISCRIZCAF", 5, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Numero iscrizione albo C.A.F."), 2, nullptr},
    {"CVDTAImpegnoTel", "DTAIMPEGNOTEL", 10, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Data dell'impegno"), 2, nullptr},
    {"EdtDESNoteServTelFront", "DESNOTESERVTELFRONT", 20, QT_TRANSLATE_NOOP("corvan::invoices::TFormClientiFornitori", "Spazio riservato al Servizio Telematico"), 2, nullptr},
};

// The arguments of fnCTComPolRecABInsUpd, in order.
const char* const kHeaderArgs[] = {
    "CODFORNITURA",     "CODTPFORNITORE", "CFSFORNITORE",    "DESNOTESERVTELFORN", "CFSSOGGCONTR",        "CFSPRODSOFTWARE",
    "INDCOMORD",        "INDCOMSOST",     "INDCOMANN",       "CODPROTCOMSOSTANN",  "CODPROTDOCSOSTANN",   "CODIVA",
    "CODATTIVITA",      "CODTELEFONO",    "CODFAX",          "DESEMAIL",           "DESCOGNOME",          "DESNOME",
    "CODSESSO",         "DTANASCITA",     "DESCITTANASCITA", "DESPROVNASCITA",     "DESDENOMINAZIONE",    "CODANNORIF",
    "CODMESETRIMRIF",   "CFSSOGGDICH",    "CODCARICADICH",   "DTAINIZIOPROC",      "DTAFINEPROC",         "DESCOGNOMEDICH",
    "DESNOMEDICH",      "CODSESSODICH",   "DTANASCITADICH",  "DESCITTANASCITADICH", "DESPROVNASCITADICH", "DESDENOMINAZIONEDICH",
    "CFSINTERMEDIARIO", "CODISCRIZCAF",   "CODIMPEGNOTEL",   "DTAIMPEGNOTEL",      "DESNOTESERVTELFRONT"};

// Dates are told by their column prefix alone, so DTANASCITA is one. It decides the placeholder of
// the edit and whether headerValue trims the text.
bool IsDate(const QString& field) { return field.startsWith(QLatin1String("DTA")); }

QString Field(TDataSet* d, const char* f)
{
    return table::Field(d, f);
}

} // namespace

// An index outside the table, such as the -1 of a combo with no selection, gives an empty code
// instead of a read past the end. Index 2 gives FE.
QString TFormClientiFornitori::TipoCampoCode(int index) { return index >= 0 && index < 4 ? L(kTipoCampo[index][0]) : QString(); }
QString TFormClientiFornitori::NoleLeasCode(int index) { return index >= 0 && index < 6 ? L(kNoleLeas[index][0]) : QString(); }

// Builds the controls without opening any query; Open does that and must run before the form is
// shown. The data module is kept as a plain pointer and has to outlive the form.
TFormClientiFornitori::TFormClientiFornitori(TDMClientiFornitori* dm, const QString& caption, const QString& user, const QString& rights,
                                             QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user), m_rights(rights)
{
    setObjectName(L("FormClientiFornitori"));
    buildUi();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// The grids are child widgets and are destroyed only after this body has run. They let go of the
// data sources first, so that neither side is left pointing at the other.
TFormClientiFornitori::~TFormClientiFornitori()
{
    DBTreeClienti->SetDataSource(nullptr);
    DBTreeFornitori->SetDataSource(nullptr);
}

QWidget* TFormClientiFornitori::HeaderControl(const QString& field) const { return m_header.value(field.toUpper()); }

// Builds one of the three header pages from the rows of kHeaderEdits with that page number, and
// enters each control in m_header under its column name. Combos and radio groups that the table
// does not describe are created here too, placed beside the row they belong with.
QWidget* TFormClientiFornitori::buildHeaderPage(int page)
{
    auto* w = new QWidget(PCIntestazione);
    auto* g = new QGridLayout(w);
    QHash<QString, QGridLayout*> groups;
    // Gives the layout a row goes into: the page's own when no group is named, else that of the
    // group box, created at the bottom of the page on first use. The box therefore stands where
    // its first row appears in the table, and later rows of the same group join it there.
    const auto groupLayout = [&](const char* name) -> QGridLayout* {
        if (!name)
            return g;
        if (!groups.contains(L(name))) {
            auto* box = new QGroupBox(w);
            box->setObjectName(L(name));
            g->addWidget(box, g->rowCount(), 0, 1, 4);
            groups.insert(L(name), new QGridLayout(box));
        }
        return groups.value(L(name));
    };
    // Appends a row, using rowCount as the next free number. The control spans three columns
    // beside its label, to fill the same four columns that the group boxes take.
    const auto place = [](QGridLayout* layout, QWidget* label, QWidget* control) {
        const int row = layout->rowCount();
        if (label)
            layout->addWidget(label, row, 0);
        layout->addWidget(control, row, 1, 1, 3);
    };
    // Made before the loop because the DESNOTESERVTELFORN row places it. It is no TCVEdit, so
    // MostraRecord and headerValue treat its column separately.
    if (page == 0) {
        CBCODTpFornitore = new QComboBox(w);
        CBCODTpFornitore->setObjectName(L("CBCODTpFornitore"));
        m_header.insert(L("CODTPFORNITORE"), CBCODTpFornitore);
    }
    // Takes row 0 outright; the first edit then lands in row 1, since rowCount is 1 by now.
    if (page == 1) {
        RGTipoContribuente = new controls::TCVRadioGroup(w);
        RGTipoContribuente->setObjectName(L("RGTipoContribuente"));
        g->addWidget(RGTipoContribuente, 0, 0, 1, 4);
    }
    for (const HeaderEdit& e : kHeaderEdits) {
        if (e.page != page)
            continue;
        // On reaching the first row of the declarant's personal data, the choice between person
        // and other subject and the office code are added to GBDichiarante. They end up below the
        // edits already in that box. The null test makes this happen once, although several rows
        // share the group.
        if (page == 1 && e.group && L(e.group) == QLatin1String("GBPersFisicaDich") && !RGTipoDichiarante) {
            RGTipoDichiarante = new controls::TCVRadioGroup(w);
            RGTipoDichiarante->setObjectName(L("RGTipoDichiarante"));
            groupLayout("GBDichiarante")->addWidget(RGTipoDichiarante, groupLayout("GBDichiarante")->rowCount(), 0, 1, 4);
            CBCODCaricaDich = new QComboBox(w);
            CBCODCaricaDich->setObjectName(L("CBCODCaricaDich"));
            m_header.insert(L("CODCARICADICH"), CBCODCaricaDich);
            place(groupLayout("GBDichiarante"), TrCaption(new QLabel(w), QT_TR_NOOP("Codice carica"), tr), CBCODCaricaDich);
        }
        auto* edit = new controls::TCVEdit(w);
        edit->setObjectName(L(e.name));
        edit->setMaxLength(e.length);
        if (IsDate(L(e.field)))
            edit->setPlaceholderText(L("gg/mm/aaaa"));
        m_header.insert(L(e.field), edit);
        auto* label = new QLabel(w);
        SetTrCaptionIn(label, kCtx, e.caption);
        label->setBuddy(edit);
        place(groupLayout(e.group), label, edit);
        // The kind of communication follows the month or quarter directly; its position comes from
        // this row and not from a coordinate.
        if (L(e.field) == QLatin1String("CODMESETRIMRIF")) {
            RGFlagTipoCom = new controls::TCVRadioGroup(w);
            RGFlagTipoCom->setObjectName(L("RGFlagTipoCom"));
            RGFlagTipoCom->SetColumns(3);
            g->addWidget(RGFlagTipoCom, g->rowCount(), 0, 1, 4);
        }
        if (L(e.field) == QLatin1String("DESNOTESERVTELFORN"))
            place(g, TrCaption(new QLabel(w), QT_TR_NOOP("Tipo fornitore"), tr), CBCODTpFornitore);
        if (L(e.field) == QLatin1String("CODATTIVITA"))
            edit->setToolTip(tr("Deve essere uno di quelli previsti dalla codifica ATECO 2007"));
        if (L(e.field) == QLatin1String("CFSINTERMEDIARIO")) {
            CBCODImpegnoTel = new QComboBox(w);
            CBCODImpegnoTel->setObjectName(L("CBCODImpegnoTel"));
            m_header.insert(L("CODIMPEGNOTEL"), CBCODImpegnoTel);
            place(g, TrCaption(new QLabel(w), QT_TR_NOOP("Impegno a presentare in via telematica"), tr), CBCODImpegnoTel);
        }
    }
    // These boxes only show which sections the year contains. The group is disabled and
    // MostraRecord sets the ticks, so nothing here is saved.
    if (page == 0) {
        auto* box = TrCaption(new QGroupBox(w), QT_TR_NOOP("QUADRI COMPILATI"), tr);
        box->setObjectName(L("GBQuadri"));
        box->setEnabled(false);
        auto* q = new QGridLayout(box);
        int i = 0;
        for (const auto& quadro : kQuadri) {
            auto* chk = new QCheckBox(box);
            chk->setObjectName(L("CHKQuadro") + L(quadro[0]));
            chk->setFocusPolicy(Qt::NoFocus);
            Quadri.insert(L(quadro[0]), chk);
            // Two boxes to a row: number 5 goes to row 2, column 1.
            q->addWidget(chk, i / 2, i % 2);
            ++i;
        }
        g->addWidget(box, g->rowCount(), 0, 1, 4);
    }
    // The empty row after the last one takes the spare height and keeps the fields together at the
    // top.
    g->setRowStretch(g->rowCount(), 1);
    // The four boxes were created by name inside the loop. They are picked up here for
    // ImpostaVisibilita, which enables one of each pair.
    if (page == 1) {
        GBPersFisicaContr = w->findChild<QGroupBox*>(L("GBPersFisicaContr"));
        GBPersGiuridicaContr = w->findChild<QGroupBox*>(L("GBPersGiuridicaContr"));
        GBPersFisicaDich = w->findChild<QGroupBox*>(L("GBPersFisicaDich"));
        GBPersGiuridicaDich = w->findChild<QGroupBox*>(L("GBPersGiuridicaDich"));
    }
    controls::ScrollPageContents(w);
    return w;
}

// Creates the controls and connects them. Handlers that would act on a change made by code test
// m_loading, either in the connection or in the method they call; the radio groups for the kind of
// person are the exception explained below.
void TFormClientiFornitori::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    const auto tool = [&](const char* name, const char* text) {
        auto* b = TrCaption(new QToolButton(this), text, tr);
        b->setObjectName(L(name));
        tools->addWidget(b);
        return b;
    };
    btnExit = tool("btnExit", QT_TR_NOOP("Esci"));
    BtnExport = tool("BtnExport", QT_TR_NOOP("Genera tracciato"));
    BtnRefresh = tool("BtnRefresh", QT_TR_NOOP("Aggiorna"));
    btnFirst = tool("btnFirst", QT_TR_NOOP("|<"));
    btnPrior = tool("btnPrior", QT_TR_NOOP("<"));
    btnNext = tool("btnNext", QT_TR_NOOP(">"));
    btnLast = tool("btnLast", QT_TR_NOOP(">|"));
    tools->addStretch();
    root->addLayout(tools);
    connect(btnExit, &QToolButton::clicked, this, [this] { close(); });
    connect(BtnExport, &QToolButton::clicked, this, [this] { GeneraTracciato(); });
    connect(BtnRefresh, &QToolButton::clicked, this, [this] { Aggiorna(); });
    // The data set is asked for at each click and not when connecting, so the same four buttons
    // serve the issued and the received documents.
    for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        connect(b, &QToolButton::clicked, this, [this, b] {
            TDataSet* d = current();
            if (!d || !d->active())
                return;
            if (b == btnFirst)
                d->first();
            else if (b == btnPrior)
                d->prior();
            else if (b == btnNext)
                d->next();
            else
                d->last();
        });

    auto* body = new QHBoxLayout;
    MainBar = new QToolBox(this);
    FitBarToTitles(MainBar);
    MainBar->setObjectName(L("MainBar"));
    const auto barButton = [&](QWidget* page, const char* name, const char* text) {
        auto* b = TrCaption(new QPushButton(page), text, tr);
        b->setObjectName(L(name));
        static_cast<QVBoxLayout*>(page->layout())->addWidget(b);
        return b;
    };
    auto* gestione = new QWidget(MainBar);
    new QVBoxLayout(gestione);
    BtnInserimento = barButton(gestione, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = barButton(gestione, "BtnModifica", QT_TR_NOOP("Modifica"));
    btnRicerche = barButton(gestione, "btnRicerche", QT_TR_NOOP("Ricerca"));
    BtnConferma = barButton(gestione, "BtnConferma", QT_TR_NOOP("Conferma"));
    BtnAnnulla = barButton(gestione, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    BtnCancella = barButton(gestione, "BtnCancella", QT_TR_NOOP("Cancella "));
    static_cast<QVBoxLayout*>(gestione->layout())->addStretch();
    auto* speciali = new QWidget(MainBar);
    new QVBoxLayout(speciali);
    BtnContabMan = barButton(speciali, "BtnContabMan", QT_TR_NOOP("Genera Elenco"));
    BtnExportElenco = barButton(speciali, "BtnExportElenco", QT_TR_NOOP("Esporta Elenco"));
    static_cast<QVBoxLayout*>(speciali->layout())->addStretch();
    auto* tabelle = new QWidget(MainBar);
    new QVBoxLayout(tabelle);
    BtnAnagrCred = barButton(tabelle, "BtnAnagrCred", QT_TR_NOOP("Anagr. Creditori"));
    static_cast<QVBoxLayout*>(tabelle->layout())->addStretch();
    MainBar->addItem(gestione, QString());
    MainBar->addItem(speciali, QString());
    MainBar->addItem(tabelle, QString());
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(btnRicerche, &QPushButton::clicked, this, [this] { Ricerca(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnContabMan, &QPushButton::clicked, this, [this] { GeneraElenco(); });
    connect(BtnExportElenco, &QPushButton::clicked, this, [this] { EsportaElenco(); });
    // The button is disabled while the creditor form is handled, so a second click cannot start it
    // again. A new form is shown only if OpenInstance brings up none. The creditors are then read
    // again, to take in what was changed there.
    connect(BtnAnagrCred, &QPushButton::clicked, this, [this] {
        BtnAnagrCred->setEnabled(false);
        if (!creditors::TFormDebCred::OpenInstance())
            creditors::TFormDebCred::ShowForm(m_caption, m_user, m_rights);
        table::RefreshKeepingPosition(m_dm->CfAnagrCredDeb);
        BtnAnagrCred->setEnabled(true);
    });

    auto* main = new QVBoxLayout;
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Anno di riferimento  :"), tr));
    DBEser = new QComboBox(this);
    DBEser->setObjectName(L("DBEser"));
    yearRow->addWidget(DBEser);
    yearRow->addStretch();
    main->addLayout(yearRow);
    // Filling the combo in Open and GeneraElenco also changes its text. The flag keeps those
    // changes from moving the header query while it is being walked.
    connect(DBEser, &QComboBox::currentTextChanged, this, [this](const QString& year) {
        if (!m_loading)
            ChooseYear(year);
    });

    // The tab numbers are used as bare numbers throughout: 0 header, 1 issued, 2 received.
    // current(), the visibility rules and SalvaDocumento all depend on this order.
    PCDettagli = new QTabWidget(this);
    PCDettagli->setObjectName(L("PCDettagli"));
    PCIntestazione = new QTabWidget(PCDettagli);
    PCIntestazione->setObjectName(L("PCIntestazione"));
    for (int page = 0; page < 3; ++page)
        PCIntestazione->addTab(buildHeaderPage(page), QString());
    PCDettagli->addTab(PCIntestazione, QString());
    DBTreeClienti = ListGrid(PCDettagli, "DBTreeClienti", m_dm->DSClienti,
                             {L("TIPOCAMPO"), L("DTAREG"), L("DTAFAT"), L("NUMFAT"), L("PARTIVA"), L("CODFISC"), L("DESCREDDEB")});
    PCDettagli->addTab(DBTreeClienti, QString());
    auto* received = new QWidget(PCDettagli);
    auto* receivedLayout = new QVBoxLayout(received);
    DBTreeFornitori = ListGrid(received, "DBTreeFornitori", m_dm->DSFornitori,
                               {L("TIPOCAMPO"), L("DTAREG"), L("DTAFAT"), L("PARTIVA"), L("DESCREDDEB")});
    receivedLayout->addWidget(DBTreeFornitori);
    // Never shown. Ricerca passes its object name to the look-up as the place for the chosen
    // IDCREDDEB and reads it back, for the issued tab as well as for this one.
    Edit1 = new controls::TCVEdit(received);
    Edit1->setObjectName(L("Edit1"));
    Edit1->hide();
    PCDettagli->addTab(received, QString());
    main->addWidget(PCDettagli, 1);
    // MostraRecord has to come first, because it sets the document type from which
    // ImpostaVisibilita works out the visible controls.
    connect(PCDettagli, &QTabWidget::currentChanged, this, [this] {
        if (m_loading)
            return;
        MostraRecord();
        ImpostaVisibilita();
        AbilitaControlli();
    });
    // A scroll refreshes the panel only if it comes from the open tab's data set and nothing is
    // being edited. Without the mode test, a refresh or a locate during an edit would overwrite
    // what the user has typed.
    for (TDataSource* s : {m_dm->DSClienti, m_dm->DSFornitori})
        connect(s, &TDataSource::scrolled, this, [this, s] {
            if (!m_loading && current() == s->dataSet() && (m_mode == QLatin1String("VISTE") || m_mode == QLatin1String("RICERCA"))) {
                MostraRecord();
                ImpostaVisibilita();
            }
        });

    // the document panel
    PnlCampi = new QWidget(this);
    PnlCampi->setObjectName(L("PnlCampi"));
    auto* p = new QGridLayout(PnlCampi);
    FramCliente = new creditors::TFramCredDeb(PnlCampi);
    FramCliente->setObjectName(L("FramCliente"));
    FramCliente->SetSession(SharedSession());
    p->addWidget(FramCliente, 0, 0, 1, 6);
    // A length of 0 leaves the edit without its own limit. The fiscal code and the VAT number are
    // made that way and take theirs from the mask, of 16 and 11 positions.
    const auto edit = [&](const char* name, int length) {
        auto* e = new controls::TCVEdit(PnlCampi);
        e->setObjectName(L(name));
        if (length)
            e->setMaxLength(length);
        return e;
    };
    EdtCodFis = edit("EdtCodFis", 0);
    EdtCodFis->SetEditMask(L(">nnnnnnnnnnnnnnnn"));
    EdtParIva = edit("EdtParIva", 0);
    EdtParIva->SetEditMask(L("99999999999"));
    BtnControlloCFClienti = new QPushButton(L("?"), PnlCampi);
    BtnControlloCFClienti->setObjectName(L("BtnControlloCFClienti"));
    BtnControlloPIClienti = new QPushButton(L("?"), PnlCampi);
    BtnControlloPIClienti->setObjectName(L("BtnControlloPIClienti"));
    EdtDataDoc = edit("EdtDataDoc", 10);
    EdtDataReg = edit("EdtDataReg", 10);
    EdtNumFat = edit("EdtNumFat", 32);
    Imponibile = edit("Imponibile", 16);
    Imposta = edit("Imposta", 16);
    LblCodFis = TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("CODICE FISCALE"), tr);
    LblNumFat = TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("Numero Fattura"), tr);
    LblNoleLeas = TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("Noleggio Leasing"), tr);
    p->addWidget(LblCodFis, 1, 0);
    p->addWidget(EdtCodFis, 1, 1);
    p->addWidget(BtnControlloCFClienti, 1, 2);
    p->addWidget(TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("PARTITA IVA"), tr), 1, 3);
    p->addWidget(EdtParIva, 1, 4);
    p->addWidget(BtnControlloPIClienti, 1, 5);
    p->addWidget(TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("Data del documento"), tr), 2, 0);
    p->addWidget(EdtDataDoc, 2, 1);
    p->addWidget(TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("Data di registrazione"), tr), 2, 3);
    p->addWidget(EdtDataReg, 2, 4);
    p->addWidget(LblNumFat, 3, 0);
    p->addWidget(EdtNumFat, 3, 1);
    p->addWidget(TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("Imponibile"), tr), 4, 0);
    p->addWidget(Imponibile, 4, 1);
    p->addWidget(TrCaption(new QLabel(PnlCampi), QT_TR_NOOP("Imposta"), tr), 4, 3);
    p->addWidget(Imposta, 4, 4);
    const auto check = [&](const char* name, const char* text) {
        auto* c = TrCaption(new QCheckBox(PnlCampi), text, tr);
        c->setObjectName(L(name));
        return c;
    };
    CBDocRiep = check("CBDocRiep", QT_TR_NOOP("Documento Riepilogativo"));
    CBIVANoFat = check("CBIVANoFat", QT_TR_NOOP("IVA non esposta in Fattura"));
    CBAutoFattura = check("CBAutoFattura", QT_TR_NOOP("Auto fattura"));
    CBRevCharge = check("CBRevCharge", QT_TR_NOOP("Oper. in Reverse Charge"));
    p->addWidget(CBDocRiep, 5, 0);
    p->addWidget(CBIVANoFat, 5, 1);
    p->addWidget(CBAutoFattura, 5, 3);
    p->addWidget(CBRevCharge, 5, 4);
    CBNoleLeas = new QComboBox(PnlCampi);
    CBNoleLeas->setObjectName(L("CBNoleLeas"));
    CBTipoCampo = new QComboBox(PnlCampi);
    CBTipoCampo->setObjectName(L("CBTipoCampo"));
    p->addWidget(LblNoleLeas, 6, 0);
    p->addWidget(CBNoleLeas, 6, 1);
    p->addWidget(CBTipoCampo, 6, 3, 1, 2);
    DesFat = new QLabel(PnlCampi);
    DesFat->setObjectName(L("DesFat"));
    p->addWidget(DesFat, 7, 0, 1, 6);
    controls::ScrollPageContents(PnlCampi);
    main->addWidget(PnlCampi);
    body->addWidget(MainBar);
    body->addLayout(main, 1);
    root->addLayout(body, 1);
    // Silent while loading: showing a stored row or clearing the panel must not bring up the
    // warning about a type that does not belong to the tab.
    connect(CBTipoCampo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            tipoCampoChanged();
    });
    // Guarded as well, so that showing a substitute communication does not ask the user for its
    // protocol numbers.
    connect(RGFlagTipoCom, &controls::TCVRadioGroup::OnChange, this, [this] {
        if (!m_loading)
            tipoComClicked();
    });
    // No guard is needed here, since ImpostaVisibilita changes only what is enabled or visible and
    // no values. A group set by MostraRecord may therefore switch its boxes at once.
    for (controls::TCVRadioGroup* rg : {RGTipoContribuente, RGTipoDichiarante})
        connect(rg, &controls::TCVRadioGroup::OnChange, this, [this] { ImpostaVisibilita(); });
    connect(FramCliente, &creditors::TFramCredDeb::creditorChanged, this, [this] { subjectChanged(); });
    connect(BtnControlloPIClienti, &QPushButton::clicked, this, [this] { checkVat(); });
    connect(BtnControlloCFClienti, &QPushButton::clicked, this, [this] { checkFiscalCode(); });

    // Created last on purpose of order: changeEvent takes its existence as the sign that the other
    // controls are there.
    StatusBar = table::NewRightsStatusBar(this);
    table::ShowRightsAndUser(StatusBar, m_rights, m_user, table::UserBlanks::Two);
    root->addWidget(StatusBar);
    setWindowTitle(m_caption);
}

// Sets the texts and refills the lists in the current language without losing the choices made.
// The constructor calls it, Open calls it again once the queries have their fields, and a language
// change repeats it. It ends with m_loading false, so it does not belong inside a section that
// still needs the flag.
void TFormClientiFornitori::retranslateUi()
{
    MainBar->setItemText(0, tr("Menù Gestione"));
    MainBar->setItemText(1, tr("Funzioni Speciali"));
    MainBar->setItemText(2, tr("Tabelle Collegate"));
    BtnRefresh->setToolTip(tr("Aggiorna"));
    PCDettagli->setTabText(0, tr("Intestazione"));
    PCDettagli->setTabText(1, tr("Documenti Emessi (FE - NE)"));
    PCDettagli->setTabText(2, tr("Documenti Ricevuti (FR - NR)"));
    PCIntestazione->setTabText(0, tr("Fornitura/Comunicazione"));
    PCIntestazione->setTabText(1, tr("Contribuente/Dichiarante"));
    PCIntestazione->setTabText(2, tr("Trasmissione"));
    StatusBar->Panel(1)->setText(table::UserPanelText(m_user, table::UserBlanks::Two));
    BtnControlloCFClienti->setToolTip(tr("Controlla la correttezza della Partita IVA"));
    BtnControlloPIClienti->setToolTip(tr("Controlla la correttezza della Partita IVA"));
    // Clearing and refilling a combo changes its index, which would otherwise run the type handler
    // and its warning.
    m_loading = true;
    // The index is saved and put back because it stands for the stored code, whatever the language
    // of the text. With nothing selected before, as on the first call, the first item is taken.
    const auto refill = [](QComboBox* combo, const QStringList& items) {
        const int index = combo->currentIndex();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(index < 0 ? 0 : index);
    };
    QStringList items;
    for (const auto& t : kTipoCampo)
        items << tr(t[1]);
    refill(CBTipoCampo, items);
    items.clear();
    for (const auto& n : kNoleLeas)
        items << (*n[1] ? tr(n[1]) : QString());
    refill(CBNoleLeas, items);
    refill(CBCODTpFornitore, {tr("(01) Soggetti che inviano le propria comunicazione"), tr("(10) Intermediari")});
    // The blank item at 0 shifts the offices to 1 up to 12, so that index and stored code stay
    // equal.
    items = {QString()};
    for (int i = 1; i < 13; ++i)
        items << tr(kCariche[i]);
    refill(CBCODCaricaDich, items);
    refill(CBCODImpegnoTel, {QString(), tr("1) comunicazione predisposta dal soggetto obbligato"), tr("2) comunicazione predisposta dall'intermediario")});
    // The same care as for the combos: the chosen item survives the new captions, and a group
    // without a choice starts at 0.
    const auto radio = [](controls::TCVRadioGroup* rg, const QString& title, const QStringList& captions) {
        const int index = rg->ItemIndex();
        rg->setTitle(title);
        rg->SetItems(captions);
        rg->SetItemIndex(index < 0 ? 0 : index);
    };
    radio(RGFlagTipoCom, tr("TIPO DI COMUNICAZIONE"), {tr("Ordinaria"), tr("Sostitutiva"), tr("Annullamento")});
    radio(RGTipoContribuente, QString(), {tr("Persona Fisica"), tr("Persona Non Fisica")});
    radio(RGTipoDichiarante, QString(), {tr("Persona Fisica"), tr("Persona Non Fisica")});
    for (const auto& q : kQuadri)
        Quadri.value(L(q[0]))->setText(tr(q[1]));
    m_loading = false;
    // The titles live on the fields, so both grids take them from there. A field that is not found
    // is passed over, which covers the first call, before the queries are opened.
    const std::pair<const char*, QString> titles[] = {{"TIPOCAMPO", tr("Tipo Doc.")},  {"DTAREG", tr("Data Reg.")}, {"DTAFAT", tr("Data Doc.")},
                                                      {"NUMFAT", tr("Numero Doc.")},   {"PARTIVA", tr("Part. IVA")}, {"CODFISC", tr("C.F.")}};
    for (TCVOraQuery* q : {m_dm->CTClienti, m_dm->CTFornitori}) {
        for (const auto& [field, title] : titles)
            if (TField* f = q->findField(L(field)))
                f->setDisplayLabel(title);
        // The same column holds the other party in both lists: the customer of an issued document,
        // the supplier of a received one.
        if (TField* f = q->findField(L("DESCREDDEB")))
            f->setDisplayLabel(q == m_dm->CTClienti ? tr("Cliente") : tr("Fornitore"));
    }
}

// A language change can arrive while buildUi is still at work; it is then passed over, as the
// constructor translates everything afterwards anyway.
void TFormClientiFornitori::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && StatusBar)
        retranslateUi();
}

// The module is declared before the form and is therefore destroyed after it, which the form's
// destructor needs for detaching its grids. Open runs before the form is shown, so it appears with
// its data in place.
void TFormClientiFornitori::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    auto dm = std::make_unique<TDMClientiFornitori>(SharedSession());
    TFormClientiFornitori form(dm.get(), caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    RunVatForm(form);
}

// Opens the queries, fills the year combo and starts in VISTE on the first header. The flag is up
// until the tabs and combos are set, and the record is shown once at the end instead of at every
// step.
void TFormClientiFornitori::Open()
{
    m_loading = true;
    for (TCVOraQuery* q : {m_dm->CTComPolRecAB, m_dm->CTClienti, m_dm->CTFornitori, m_dm->CfAnagrCredDeb, m_dm->CTTipoCampo})
        q->open();
    DBEser->clear();
    TCVOraQuery* headers = m_dm->CTComPolRecAB;
    for (headers->first(); !headers->eof(); headers->next())
        DBEser->addItem(Field(headers, "CODANNORIF"));
    // The walk left the query past its last row. Going back to the first makes it agree with the
    // combo, whose entry 0 is that same row.
    headers->first();
    DBEser->setCurrentIndex(DBEser->count() ? 0 : -1);
    // Without a header there is nothing to manage yet, so the bar opens on its second page, where
    // the list can be generated.
    MainBar->setCurrentIndex(headers->isEmpty() ? 1 : 0);
    m_mode = L("VISTE");
    FramCliente->Inizializza(L("T"));
    PCDettagli->setCurrentIndex(0);
    PCIntestazione->setCurrentIndex(0);
    PnlCampi->hide();
    m_loading = false;
    // With the queries open their fields can be found, so the column titles missed by the
    // constructor's call are set now.
    retranslateUi();
    MostraRecord();
    ImpostaVisibilita();
    AbilitaControlli();
    StatusBar->Panel(2)->setText(m_mode);
    forms::HideWaitFrame();
}

// The single place where a tab becomes a data set. Locking, releasing and saving each ask again,
// so the tab must not change during an edit; AbilitaControlli hides the other tabs for that
// reason.
TDataSet* TFormClientiFornitori::current() const
{
    switch (PCDettagli->currentIndex()) {
    case 1: return m_dm->CTClienti;
    case 2: return m_dm->CTFornitori;
    default: return m_dm->CTComPolRecAB;
    }
}

// Moves the header query to the year and shows the record of the open tab again. An empty text, as
// with no header at all, moves nothing.
void TFormClientiFornitori::ChooseYear(const QString& year)
{
    if (!year.isEmpty())
        m_dm->CTComPolRecAB->locate(L("CODANNORIF"), year.toLongLong());
    MostraRecord();
}

// Changes the mode if the rights and the lock allow it. A refused mode leaves m_mode as it was, so
// Inserimento and Modifica look at m_mode afterwards to learn whether they may go on.
void TFormClientiFornitori::ImpostaModo(const QString& mode)
{
    const table::TRights r = table::TRights::FromText(m_rights);
    // The lock belongs to the row under the cursor, so it is released before anything moves the
    // data set. Conferma and Cancella set m_mode to VISTE themselves after a successful call,
    // which skips this second release.
    if (m_mode == QLatin1String("MODIFICA") && mode != m_mode)
        RilasciaRecord();
    bool take = false;
    // INSERIMENTO needs the right alone, since no row exists yet to lock. MODIFICA needs the right
    // to modify or delete and then the lock, which is not asked for without the right. The two
    // browsing modes are free, and an unknown text is refused.
    if (mode == QLatin1String("INSERIMENTO"))
        take = r.insert;
    else if (mode == QLatin1String("MODIFICA"))
        take = (r.modify || r.del) && BloccaRecord();
    else
        take = mode == QLatin1String("RICERCA") || mode == QLatin1String("VISTE");
    if (take)
        m_mode = mode;
    AbilitaControlli();
    StatusBar->Panel(2)->setText(m_mode);
}

// Derives the state of buttons, tabs and panels from the mode, the rights and the open tab. It
// reads no record, so it can be called again at any time after one of these has changed.
void TFormClientiFornitori::AbilitaControlli()
{
    const table::TRights r = table::TRights::FromText(m_rights);
    const int p = PCDettagli->currentIndex();
    const bool viste = m_mode == QLatin1String("VISTE");
    const bool browsing = viste || m_mode == QLatin1String("RICERCA");
    btnRicerche->setEnabled(viste);
    BtnInserimento->setEnabled(r.insert && browsing && p != 0);
    BtnModifica->setEnabled(r.modify && browsing);
    // Deleting is offered only from MODIFICA, when the row's lock is held, and only for documents:
    // a header cannot be deleted here.
    BtnCancella->setEnabled(r.del && m_mode == QLatin1String("MODIFICA") && p != 0);
    BtnAnnulla->setEnabled(!viste);
    BtnConferma->setEnabled(true);
    // During an edit only the open tab stays visible, on both levels. A header edited on one page
    // is still saved whole: the hidden pages keep the values that MostraRecord put there when the
    // edit began.
    for (QTabWidget* tabs : {PCDettagli, PCIntestazione})
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabVisible(i, browsing || i == tabs->currentIndex());
    for (int i = 0; i < PCIntestazione->count(); ++i)
        PCIntestazione->widget(i)->setEnabled(!viste);
    PnlCampi->setEnabled(!viste);
    PnlCampi->setVisible(p != 0);
    // The grids are disabled outside VISTE, so the user cannot move away from the row being edited
    // and locked.
    DBTreeClienti->setEnabled(viste);
    DBTreeFornitori->setEnabled(viste);
    for (QToolButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setEnabled((p == 1 || p == 2) && browsing);
    // The type is chosen when a document is entered and cannot be changed later.
    CBTipoCampo->setEnabled(m_mode == QLatin1String("INSERIMENTO"));
    // The year is the key by which a header is located, locked and released, so it is shown but
    // not edited.
    m_header.value(L("CODANNORIF"))->setEnabled(false);
}

// Fills the controls of the open tab from the current row: all three header pages on tab 0, the
// document panel on the others. It clears m_loading at the end whatever it was before, so a caller
// that still needs the flag has to raise it again. Visibility is left to ImpostaVisibilita.
void TFormClientiFornitori::MostraRecord()
{
    m_loading = true;
    TDataSet* d = current();
    if (d == m_dm->CTComPolRecAB) {
        // Only the edits are filled in this loop; the cast skips the combos, whose index is worked
        // out from the stored code below.
        for (auto it = m_header.cbegin(); it != m_header.cend(); ++it)
            if (auto* e = qobject_cast<controls::TCVEdit*>(it.value()))
                e->SetText(Field(d, it.key().toLatin1().constData()));
        CBCODTpFornitore->setCurrentIndex(Field(d, "CODTPFORNITORE").trimmed() == QLatin1String("10") ? 1 : 0);
        const char* const flags[] = {"INDCOMORD", "INDCOMSOST", "INDCOMANN"};
        // The communication kind is stored as three flags and shown as one choice: INDCOMSOST at 1
        // selects item 1. headerValue turns the choice back into flags.
        for (int i = 0; i < 3; ++i)
            if (Field(d, flags[i]) == QLatin1String("1"))
                RGFlagTipoCom->SetItemIndex(i);
        // Text that is no number converts to 0, and so does a blank, which selects the blank item.
        // A code from 1 to 12 is the index itself; anything beyond falls back to 0 too.
        const int carica = Field(d, "CODCARICADICH").trimmed().toInt();
        CBCODCaricaDich->setCurrentIndex(carica >= 1 && carica <= 12 ? carica : 0);
        const int impegno = Field(d, "CODIMPEGNOTEL").trimmed().toInt();
        CBCODImpegnoTel->setCurrentIndex(impegno >= 1 && impegno <= 2 ? impegno : 0);
        // The kind of taxpayer is not read from a column of its own but inferred: a company name
        // means item 1, its absence a natural person.
        RGTipoContribuente->SetItemIndex(Field(d, "DESDENOMINAZIONE").trimmed().isEmpty() ? 0 : 1);
        // every type of the year marks its section
        TCVOraQuery* types = m_dm->CTTipoCampo;
        // The ticks of the previous year are cleared first, then each type found sets its own; a
        // type with no box is passed over. The query goes back to its first row for the next
        // reader.
        if (types->active() && !types->isEmpty()) {
            for (QCheckBox* c : Quadri)
                c->setChecked(false);
            for (types->first(); !types->eof(); types->next())
                if (QCheckBox* c = Quadri.value(Field(types, "TIPOCAMPO").trimmed()))
                    c->setChecked(true);
            types->first();
        }
        // The month or quarter can be entered only when the year has a section SE. This comes
        // after the ticks, on which it depends.
        m_header.value(L("CODMESETRIMRIF"))->setEnabled(Quadri.value(L("SE"))->isChecked());
    } else {
        DesFat->setText(Field(d, "DESCRFATT"));
        FramCliente->EdtIdCredDeb->SetText(Field(d, "IDCREDDEB"));
        FramCliente->EdtDenominazione->SetText(Field(d, "DESCREDDEB"));
        EdtCodFis->SetText(Field(d, "CODFISC"));
        EdtParIva->SetText(Field(d, "PARTIVA"));
        EdtDataDoc->SetText(Field(d, "DTAFAT"));
        EdtDataReg->SetText(Field(d, "DTAREG"));
        CBDocRiep->setChecked(Field(d, "CBDOCRIEP") == QLatin1String("1"));
        CBIVANoFat->setChecked(Field(d, "CBIVANOFATT") == QLatin1String("1"));
        CBAutoFattura->setChecked(Field(d, "CBAUTOFAT") == QLatin1String("1"));
        CBRevCharge->setChecked(Field(d, "CBREVCHARGE") == QLatin1String("1"));
        const QString leasing = Field(d, "ANNOLLEAS").trimmed();
        for (int i = 0; i < 6; ++i)
            if (NoleLeasCode(i) == leasing)
                CBNoleLeas->setCurrentIndex(i);
        // The stored code is searched for in the table to find the index: NE is found at 3.
        const QString type = Field(d, "TIPOCAMPO").trimmed();
        for (int i = 0; i < 4; ++i)
            if (TipoCampoCode(i) == type)
                CBTipoCampo->setCurrentIndex(i);
        EdtNumFat->SetText(Field(d, "NUMFAT"));
        // Amounts show as zero when the list has no row, in the decimal comma form that
        // SalvaDocumento also uses for a blank amount.
        Imponibile->SetText(d->active() && !d->isEmpty() ? Field(d, "IMPONIBILE") : L("0,00"));
        Imposta->SetText(d->active() && !d->isEmpty() ? Field(d, "IMPOSTA") : L("0,00"));
    }
    m_loading = false;
}

// Shows or enables what suits the record now in the controls. On the header tab it picks one of
// each pair of group boxes; on the document tabs it goes by the tab and the chosen type. It has to
// run after MostraRecord or PulisciCampi, since both change the type with its handler silenced.
void TFormClientiFornitori::ImpostaVisibilita()
{
    const int p = PCDettagli->currentIndex();
    if (p == 0) {
        m_header.value(L("CODANNORIF"))->setEnabled(false);
        // Anything but item 1 counts as a natural person, including no choice at all, so exactly
        // one box of the pair is enabled.
        const bool person = RGTipoContribuente->ItemIndex() != 1;
        if (GBPersFisicaContr)
            GBPersFisicaContr->setEnabled(person);
        if (GBPersGiuridicaContr)
            GBPersGiuridicaContr->setEnabled(!person);
        const bool declarant = RGTipoDichiarante->ItemIndex() != 1;
        if (GBPersFisicaDich)
            GBPersFisicaDich->setEnabled(declarant);
        if (GBPersGiuridicaDich)
            GBPersGiuridicaDich->setEnabled(!declarant);
        return;
    }
    // For FE the leasing choice and the three common boxes are visible; FR has those three boxes
    // and reverse charge; NR and NE have none of these.
    const QString t = TipoCampoCode(CBTipoCampo->currentIndex());
    // Fiscal code and invoice number belong to issued documents only. SalvaDocumento follows the
    // same rule and sends both empty for a received one.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodFis, LblCodFis, BtnControlloCFClienti, EdtNumFat, LblNumFat})
        w->setVisible(p == 1);
    CBNoleLeas->setVisible(t == QLatin1String("FE"));
    LblNoleLeas->setVisible(t == QLatin1String("FE"));
    for (QWidget* w : std::initializer_list<QWidget*>{CBAutoFattura, CBIVANoFat, CBDocRiep})
        w->setVisible(t == QLatin1String("FR") || t == QLatin1String("FE"));
    CBRevCharge->setVisible(t == QLatin1String("FR"));
}

// Prepares the panel for a new document. The type is set silently, and therefore ImpostaVisibilita
// is called by hand after the flag is down.
void TFormClientiFornitori::PulisciCampi()
{
    m_loading = true;
    DesFat->clear();
    FramCliente->EdtIdCredDeb->SetText(QString());
    FramCliente->EdtDenominazione->SetText(QString());
    for (controls::TCVEdit* e : {EdtCodFis, EdtParIva, EdtDataDoc, EdtDataReg, EdtNumFat, Imponibile, Imposta})
        e->SetText(QString());
    for (QCheckBox* c : {CBDocRiep, CBIVANoFat, CBAutoFattura, CBRevCharge})
        c->setChecked(false);
    CBNoleLeas->setCurrentIndex(5);
    // The first type allowed on the tab: FE at 2 for issued documents, FR at 0 for received ones.
    CBTipoCampo->setCurrentIndex(PCDettagli->currentIndex() == 1 ? 2 : 0);
    m_loading = false;
    ImpostaVisibilita();
}

// Locks the current row for this session. Without a row it answers false, and ImpostaModo then
// stays in its old mode. A header is identified by its year, a document by year and PRG, and each
// has its own function; TMSLOCK goes along as it was last read, one reason why Conferma refreshes
// after saving.
bool TFormClientiFornitori::BloccaRecord()
{
    TDataSet* d = current();
    if (!d->active() || d->isEmpty())
        return false;
    QStringList args;
    QString fn;
    if (d == m_dm->CTComPolRecAB) {
        args = {Field(d, "CODANNORIF"), GetSessionCode(), Field(d, "TMSLOCK"), L("?")};
        fn = L("fnCTComPolRecABRLkDph");
    } else {
        args = {Field(d, "ESER"), Field(d, "PRG"), GetSessionCode(), Field(d, "TMSLOCK"), L("?")};
        fn = L("fnCTELECLIFORNRlkDph");
    }
    return CallStoredFunction(SharedProc(), kPackage, fn, args);
}

// Releases the row under the cursor with the same key that BloccaRecord used. It must therefore
// run while the data set is open and still on the locked row.
void TFormClientiFornitori::RilasciaRecord()
{
    TDataSet* d = current();
    if (!d->active() || d->isEmpty())
        return;
    QStringList args;
    if (d == m_dm->CTComPolRecAB) {
        args = {Field(d, "CODANNORIF"), GetSessionCode()};
        CallStoredFunction(SharedProc(), kPackage, L("fnCTComPolRecABRls"), args);
    } else {
        args = {Field(d, "ESER"), Field(d, "PRG"), GetSessionCode()};
        CallStoredFunction(SharedProc(), kPackage, L("fnCTELECLIFORNRls"), args);
    }
}

// Asks only that a subject has been chosen. It looks at the key and not at the name, so a name
// without a key is refused. Blank amounts pass, as SalvaDocumento turns them into zero.
bool TFormClientiFornitori::ControllaCampi()
{
    if (FramCliente->EdtIdCredDeb->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(m_caption, table::MandatoryMessage(), IconWarning, BtnOk);
        return false;
    }
    return true;
}

// The way back from control to stored text, matching what MostraRecord does. Columns not handled
// by name are taken to be edits, without a check: each such name in kHeaderArgs needs its row in
// kHeaderEdits.
QString TFormClientiFornitori::headerValue(const QString& field) const
{
    if (field == QLatin1String("CODTPFORNITORE"))
        return CBCODTpFornitore->currentIndex() == 1 ? L("10") : L("01");
    // One choice becomes three flags: with the second item selected the columns INDCOMORD,
    // INDCOMSOST and INDCOMANN give 0, 1 and 0.
    if (field == QLatin1String("INDCOMORD") || field == QLatin1String("INDCOMSOST") || field == QLatin1String("INDCOMANN")) {
        const int index = field == QLatin1String("INDCOMORD") ? 0 : field == QLatin1String("INDCOMSOST") ? 1 : 2;
        return RGFlagTipoCom->ItemIndex() == index ? L("1") : L("0");
    }
    // The index is the code, and the blank item at 0 is stored as an empty text and not as the
    // digit 0.
    if (field == QLatin1String("CODCARICADICH") || field == QLatin1String("CODIMPEGNOTEL")) {
        const int index = static_cast<QComboBox*>(m_header.value(field))->currentIndex();
        return index > 0 ? QString::number(index) : QString();
    }
    const QString text = static_cast<controls::TCVEdit*>(m_header.value(field))->GetText();
    return IsDate(field) ? text : text.trimmed();
}

// Sends the whole header by position, in the order of kHeaderArgs with the session last. Adding a
// column means adding it to that list at the place the function expects. Fields in disabled boxes
// are read and sent like the others.
bool TFormClientiFornitori::SalvaTestata()
{
    QStringList args;
    for (const char* field : kHeaderArgs)
        args << headerValue(L(field));
    args << GetSessionCode();
    return CallStoredFunction(SharedProc(), kPackage, L("fnCTComPolRecABInsUpd"), args);
}

// Inserts or updates a document with one shared list of values, so both functions receive them in
// the same order. Only what surrounds the list differs: the update adds the row's PRG after the
// year, the insert asks for the new key at the end. The caller checks the subject beforehand.
bool TFormClientiFornitori::SalvaDocumento(bool insert)
{
    const bool received = PCDettagli->currentIndex() == 2;
    QStringList values{TipoCampoCode(CBTipoCampo->currentIndex()),
                       FramCliente->EdtIdCredDeb->GetText().trimmed(),
                       EdtParIva->GetText().trimmed(),
                       received ? QString() : EdtCodFis->GetText().trimmed(),
                       CBDocRiep->isChecked() ? L("1") : L("0"),
                       CBIVANoFat->isChecked() ? L("1") : L("0"),
                       NoleLeasCode(CBNoleLeas->currentIndex()),
                       CBRevCharge->isChecked() ? L("1") : L("0"),
                       CBAutoFattura->isChecked() ? L("1") : L("0"),
                       EdtDataDoc->GetText().trimmed(),
                       EdtDataReg->GetText().trimmed(),
                       received ? QString() : EdtNumFat->GetText().trimmed(),
                       Imponibile->GetText().trimmed().isEmpty() ? L("0,00") : Imponibile->GetText(),
                       Imposta->GetText().trimmed().isEmpty() ? L("0,00") : Imposta->GetText()};
    if (insert) {
        QStringList args = QStringList{DBEser->currentText()} + values + QStringList{GetSessionCode(), L("?"), L("?")};
        if (!CallStoredFunction(SharedProc(), kPackage, L("fnCTELECLIFORNIns"), args))
            return false;
        // The call writes results over the "?" places. With the year, 14 values, the session and
        // two such places the list has 18 entries, and the key is at 16, the first of the two.
        m_insertedKey = args.at(args.size() - 2);
        return true;
    }
    QStringList args = QStringList{DBEser->currentText(), Field(current(), "PRG")} + values + QStringList{GetSessionCode(), L("?")};
    return CallStoredFunction(SharedProc(), kPackage, L("fnCTELECLIFORNUpd"), args);
}

// Headers are not entered by hand, so the first tab is refused. The fields are cleared only once
// the mode has been granted; without the right the shown record remains.
void TFormClientiFornitori::Inserimento()
{
    if (PCDettagli->currentIndex() == 0)
        return;
    ImpostaModo(L("INSERIMENTO"));
    if (m_mode == QLatin1String("INSERIMENTO"))
        PulisciCampi();
}

// With the lock obtained, the row is shown again, so the edit starts from its values.
void TFormClientiFornitori::Modifica()
{
    ImpostaModo(L("MODIFICA"));
    if (m_mode == QLatin1String("MODIFICA"))
        MostraRecord();
}

// Saves according to mode and tab, then reads the data again and goes back to VISTE. A failed
// check or save returns early with mode, lock and typed values untouched, so the user can correct
// and retry. In the browsing modes nothing is saved and only the refresh takes place.
void TFormClientiFornitori::Conferma()
{
    const bool header = PCDettagli->currentIndex() == 0;
    bool inserted = false;
    if (m_mode == QLatin1String("MODIFICA")) {
        // a header is saved without a subject: it has none
        if (header ? !SalvaTestata() : (!ControllaCampi() || !SalvaDocumento(false)))
            return;
    } else if (m_mode == QLatin1String("INSERIMENTO")) {
        if (!ControllaCampi() || !SalvaDocumento(true))
            return;
        inserted = true;
    }
    const bool wasModify = m_mode == QLatin1String("MODIFICA");
    if (wasModify)
        m_mode = L("VISTE"); // the save released the lock
    // Brings in what the database now holds for the row, including its new TMSLOCK, before
    // anything is displayed.
    table::RefreshKeepingPosition(current());
    if (header)
        table::RefreshKeepingPosition(m_dm->CTTipoCampo);
    // A new document need not be where the cursor was, so it is looked up by the key that the
    // insert gave back.
    if (inserted && !m_insertedKey.isEmpty())
        current()->locate(L("PRG"), m_insertedKey.toLongLong());
    // Needed after an insert in particular: the mode is still INSERIMENTO during the locate, so
    // the scroll handler ignored it.
    MostraRecord();
    ImpostaModo(L("VISTE"));
    ImpostaVisibilita();
}

// The lock is released first, while the cursor is on the edited row. Showing the record again then
// discards what was typed, both in an edit and in a new document.
void TFormClientiFornitori::Abbandona()
{
    ImpostaModo(L("VISTE"));
    MostraRecord();
    ImpostaVisibilita();
}

// Re-reads the header, both document lists and the year's types, each keeping its position. The
// creditors are left out, as no function of this form writes them.
void TFormClientiFornitori::refreshAll()
{
    for (TCVOraQuery* q : {m_dm->CTComPolRecAB, m_dm->CTClienti, m_dm->CTFornitori, m_dm->CTTipoCampo})
        table::RefreshKeepingPosition(q);
}

// Deletes the document whose lock MODIFICA holds. Answering no leaves the edit as it was, lock
// included.
void TFormClientiFornitori::Cancella()
{
    TDataSet* d = current();
    if (!d->active() || d->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Non ci sono Documenti da cancellare"), IconWarning, BtnOk);
        return;
    }
    if (ShowMsgDlg(m_caption,
                   tr("ATTENZIONE! Questa operazione comporta la cancellazione della riga selezionata dal tracciato. Procedere ugualmente?"),
                   IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args{Field(d, "ESER"), Field(d, "PRG"), GetSessionCode()};
    if (CallStoredFunction(SharedProc(), kPackage, L("fnCTELECLIFORNDel"), args))
        m_mode = L("VISTE"); // the deletion released the lock
    // Everything is read again whether or not the call succeeded. After a failure m_mode is still
    // MODIFICA, so the next line also releases the lock.
    refreshAll();
    ImpostaModo(L("VISTE"));
    MostraRecord();
    ImpostaVisibilita();
}

// Looks for a document by its subject. RICERCA lasts only for this call: the form goes back to
// VISTE whether something was chosen or not, and on the header tab no look-up is shown.
void TFormClientiFornitori::Ricerca()
{
    if (m_mode != QLatin1String("VISTE"))
        return;
    ImpostaModo(L("RICERCA"));
    if (PCDettagli->currentIndex() != 0) {
        table::TPar par;
        // Names the control that receives the result, the column to take it from and the starting
        // value, so the last subject searched for is proposed again.
        par.AddParam(L("Edit1"), L("IDCREDDEB"), Edit1->GetText().trimmed(), L("OUT"));
        if (table::ShowLookUp(this, par, m_dm->DSAnagrCredDeb, m_caption, m_user)) {
            // The scroll caused by the locate is silenced and the record shown once afterwards.
            // The old value is put back rather than a plain false.
            const bool was = m_loading;
            m_loading = true;
            current()->locate(L("IDCREDDEB"), Edit1->GetText().trimmed().toLongLong());
            m_loading = was;
            MostraRecord();
        }
    }
    ImpostaModo(L("VISTE"));
}

// Generating can add a year, so everything is read again and the combo rebuilt with its handler
// silent. The chosen year is kept if it is still there.
void TFormClientiFornitori::GeneraElenco()
{
    TFormExpTracIVA::ShowForm(L("GENERA"));
    refreshAll();
    m_loading = true;
    const QString year = DBEser->currentText();
    DBEser->clear();
    TCVOraQuery* headers = m_dm->CTComPolRecAB;
    for (headers->first(); !headers->eof(); headers->next())
        DBEser->addItem(Field(headers, "CODANNORIF"));
    const int at = DBEser->findText(year);
    // Falls back to the first year when the old one is gone, and to no selection when the list is
    // empty.
    DBEser->setCurrentIndex(at >= 0 ? at : (DBEser->count() ? 0 : -1));
    m_loading = false;
    // The loop left the header query past its end and the combo's handler was silent, so the query
    // is moved to the chosen year explicitly.
    ChooseYear(DBEser->currentText());
}

void TFormClientiFornitori::EsportaElenco() { TFormExpTracIVA::ShowForm(L("EXPORT")); }

void TFormClientiFornitori::Aggiorna() { refreshAll(); }

// Has the database prepare the lines of the year's communication, reads those of this session and
// writes them to a file chosen by the user. The prepared lines are deleted only after the file has
// been written; a cancelled dialog or a failed write leaves them.
void TFormClientiFornitori::GeneraTracciato()
{
    const QString year = DBEser->currentText().trimmed();
    // The second argument is A for a cancellation, the third item of the group, and empty for the
    // other two kinds.
    QStringList args{year, RGFlagTipoCom->ItemIndex() == 2 ? L("A") : QString(), GetSessionCode()};
    if (!CallStoredFunction(SharedProc(), kPackage, L("fnTracciatoComPol"), args))
        return;
    TCVOraQuery* lines = m_dm->CTTracciati;
    // Closed before the parameter is set, because a run that was broken off leaves it open with
    // the earlier lines; reopening reads the new ones.
    lines->close();
    lines->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
    lines->open();
    const QString path
        = forms::ChooseSaveFile(this, m_caption, L("Spesometro.txt"), tr("File di testo (*.txt)"));
    if (path.isEmpty())
        return;
    QStringList text;
    // A query just opened stands on its first row, so the loop needs no call of first.
    for (; !lines->eof(); lines->next())
        text << lines->fieldByName(L("TRACCIATO"))->asString();
    if (!WriteLinesFile(this, m_caption, path, text, tr("Il file %1 esiste già. Sovrascrivere? ")))
        return; // the staged lines stay for another try
    lines->close();
    // written, the session's lines of the communication go, so that no other file meets them
    for (const char* kind : { "AS", "BS", "CS", "DS", "ES", "ZS" }) {
        QStringList clear { L(kind), GetSessionCode() };
        CallStoredFunction(SharedProc(), L("pkTracTesor"), L("fnCTTracciatiDelTipo"), clear);
    }
    ShowMsgDlg(m_caption, tr("Creazione del tracciato completata."), IconInfo, BtnOk);
}

// Refuses a type of the other tab: FR or NR among the issued documents, FE or NE among the
// received. After the warning the tab's first type is selected, and in either case the visible
// fields are adjusted to the type now chosen.
void TFormClientiFornitori::tipoCampoChanged()
{
    const QString t = TipoCampoCode(CBTipoCampo->currentIndex());
    const int p = PCDettagli->currentIndex();
    const bool wrong = (p == 1 && (t == QLatin1String("FR") || t == QLatin1String("NR"))) ||
                       (p == 2 && (t == QLatin1String("FE") || t == QLatin1String("NE")));
    if (wrong) {
        ShowMsgDlg(m_caption, tr("Tipo documento non consentito in questa scheda"), IconWarning, BtnOk);
        // Without the flag, the correction would call this method again from inside itself.
        m_loading = true;
        CBTipoCampo->setCurrentIndex(p == 1 ? 2 : 0);
        m_loading = false;
    }
    ImpostaVisibilita();
}

// Reminds the user of the two protocol numbers when the kind of communication changes during an
// edit. It only warns: the choice stands, and Conferma does not repeat the test.
void TFormClientiFornitori::tipoComClicked()
{
    if (m_mode != QLatin1String("MODIFICA"))
        return;
    const bool first = headerValue(L("CODPROTCOMSOSTANN")).isEmpty();
    const bool second = headerValue(L("CODPROTDOCSOSTANN")).isEmpty();
    QStringList parts;
    // The two cases are opposites. An ordinary communication complains of each number that is
    // filled in, the other kinds of each that is missing. Both branches add exactly two entries,
    // possibly empty, on which the at(0) and at(1) below rely.
    if (RGFlagTipoCom->ItemIndex() == 0) {
        parts << (first ? QString() : tr("Per la Comunicazione Ordinaria non inserire il valore del \"Protocollo della comunicazione da sostituire o annullare\"."))
              << (second ? QString() : tr("Per la Comunicazione Ordinaria non inserire il valore del \"Protocollo documento da sostituire o da annullare\"."));
    } else {
        parts << (first ? tr("Inserire il valore del \"Protocollo della comunicazione da sostituire o annullare\".") : QString())
              << (second ? tr("Inserire il valore del \"Protocollo documento da sostituire o da annullare\".") : QString());
    }
    if (parts.at(0).isEmpty() && parts.at(1).isEmpty())
        return;
    const QString text = parts.at(0) + (parts.at(1).isEmpty() ? QString() : L("   ") + parts.at(1));
    ShowMsgDlg(m_caption, text, IconWarning, BtnOk);
}

// Copies the codes of the newly chosen subject into the document. While MostraRecord loads a row
// this is skipped, so that the codes stored with the document are not replaced by the subject's
// current ones.
void TFormClientiFornitori::subjectChanged()
{
    if (m_loading)
        return;
    // The fiscal code is visible only for issued documents. Asking relative to the form gives the
    // right answer even before the form itself is on screen.
    if (EdtCodFis->isVisibleTo(this))
        EdtCodFis->SetText(FramCliente->CodFisc);
    EdtParIva->SetText(FramCliente->PartIva);
}

// Shows the text of the check for whatever is typed and does nothing on a blank. It is advice on
// request: saving does not call it.
void TFormClientiFornitori::checkVat()
{
    const QString text = EdtParIva->GetText().trimmed();
    if (!text.isEmpty())
        ShowMsgDlg(m_caption, ControllaPartitaIva(text), IconWarning, BtnOk);
}

void TFormClientiFornitori::checkFiscalCode()
{
    const QString text = EdtCodFis->GetText().trimmed();
    if (!text.isEmpty())
        ShowMsgDlg(m_caption, ControllaCodiceFiscale(text), IconWarning, BtnOk);
}

// Asks only when an edit or a new entry would be lost. Once closing has been agreed,
// m_closeConfirmed keeps a further close event from asking again.
bool TFormClientiFornitori::mayClose()
{
    if (m_closeConfirmed || (m_mode != QLatin1String("MODIFICA") && m_mode != QLatin1String("INSERIMENTO")))
        return true;
    return ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) == ResultYes;
}

// Refusing the question keeps the form open with its edit intact. Otherwise the lock is released
// and the queries closed before the dialog ends.
void TFormClientiFornitori::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    m_closeConfirmed = true;
    FramCliente->Chiudi();
    // Has to come before the queries are closed, because the key of the locked row is read from
    // them. With its query closed, RilasciaRecord would return without doing anything.
    if (m_mode == QLatin1String("MODIFICA"))
        RilasciaRecord();
    m_mode = L("VISTE");
    for (TCVOraQuery* q : {m_dm->CTTipoCampo, m_dm->CfAnagrCredDeb, m_dm->CTClienti, m_dm->CTFornitori, m_dm->CTComPolRecAB})
        q->close();
    QDialog::closeEvent(event);
    done(QDialog::Rejected);
}

} // namespace corvan::invoices
