/*
 * Edits the front page of form 770 (CF770RECB) and its supply record (CF770RECA) on five tabs, and
 * saves both with one stored function. The table kFront drives the front page: build makes the
 * controls from it, CaricaFrontespizio fills them and ValoriFrontespizio reads them back in the
 * same order. Controls are shared through m_controls, keyed by column, with a prefix such as
 * "RES." or "PF." where one column has several edits. Editing needs the lock that ImpostaModo
 * takes, and going back to consultation releases it. Open, Abbandona and a successful Salva reload
 * both records.
 */
#include "withholding/FrmFront770.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "invoices/VatTableForms.h"
#include "withholding/DM770RecH.h"
#include "withholding/FormParts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace corvan::withholding {

namespace {

// Latin-1 is enough for the ASCII column names, kinds and queries passed here. The captions hold
// accented letters, so they are read with fromUtf8 or tr instead.
QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPk = QStringLiteral("pk770");

// Record B's values in the order of the call: column, kind (T<width> text, D date, C box, N number,
// L<list> coded list, R the shared address, X a blank the call carries, V the currency, S and M the
// software producer and the reserved space, I the identifier), page, caption.
struct Field {
    // Serves both as the column looked up in the stored row and as the key in m_controls. The "-"
    // rows carry no column, so nothing may look them up.
    const char* column;
    // The part after the first letter is read too: "T16" makes an edit of at most 16 characters,
    // and "Lnatgiur" a combo box on the list "natgiur". A "D" edit takes 10 characters and an "N"
    // edit 9.
    const char* kind;
    // Index of the tab, from 0 to 3. The rows with -1 get no control from this table, though they
    // still supply a value to the call.
    int page;
    // Source text in UTF-8, kept untranslated as a widget property so that retranslateUi can
    // translate it again for each language.
    const char* caption;
};
// The order of the rows is the order of the arguments, because ValoriFrontespizio adds exactly one
// value for each row. Moving, adding or dropping a row shifts all the values after it, so it must
// go with the same change in the stored function. The "X" rows exist to hold their position with
// an empty value.
const Field kFront[] = {
    {"ID770RECB", "I", -1, ""},
    {"CFSSOGGDICH", "T16", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale")},
    {"-", "X", -1, ""},
    {"CFSPRODSOFTWARE", "S", -1, ""},
    {"INDCONFERMA", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Dichiarazione confermata")},
    {"CODVALUTA", "V", -1, ""},
    {"INDDICCORR", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Correttiva nei termini")},
    {"INDDICPARZ", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Correttiva/integrativa parziale")},
    {"INDDICINT", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Dichiarazione integrativa")},
    {"INDEXCEPT", "Lexcept", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Eventi eccezionali")},
    {"DESCOGNOME", "T24", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Cognome")},
    {"DESNOME", "T20", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Nome")},
    {"DESDENOM", "T60", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Denominazione")},
    {"CODATTIVITA", "T6", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice attività")},
    {"NUMTEL", "T12", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Telefono")},
    {"NUMFAX", "T12", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Fax")},
    {"DESEMAIL", "T100", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo di posta elettronica")},
    {"DESCITTANAS", "T40", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune (o Stato estero) di nascita")},
    {"DESPROVNAS", "T2", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia di nascita")},
    {"DTANASC", "D", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data di nascita")},
    {"CODSESSO", "T1", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Sesso")},
    {"DESCITTA", "R", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune")},
    {"DESPROV", "R", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia")},
    {"DESINDIR", "R", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo")},
    {"CODCAP", "R", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "C.A.P.")},
    {"CODBELFIORE", "R", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice comune")},
    {"DTAVARDOM", "R", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data variazione")},
    {"CODNATGIUR", "Lnatgiur", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Natura Giuridica")},
    {"DTAVARSEDE", "D", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data variazione sede")},
    {"DESCITTASEDE", "T40", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune sede legale")},
    {"DESPROVSEDE", "T2", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia sede legale")},
    {"DESINDIRSEDE", "T35", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo sede legale")},
    {"CODCAPSEDE", "T5", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "C.A.P. sede legale")},
    {"CODBELFIORESEDE", "T4", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice comune sede legale")},
    {"CODSTATO", "Lstato", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Stato")},
    {"CODSITUAZ", "Lsituaz", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Situazione")},
    {"CFSDICASTERO", "T11", 0, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale del dicastero di appartenenza")},
    {"CODFISRF", "T16", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale del rappresentante")},
    {"CODCARICARF", "Lcarica", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice carica")},
    {"DTACARICARF", "D", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data carica")},
    {"DESCOGNOMERF", "T24", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Cognome del rappresentante")},
    {"DESNOMERF", "T20", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Nome del rappresentante")},
    {"CODSESSORF", "T1", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Sesso del rappresentante")},
    {"DTANASRF", "D", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data di nascita del rappresentante")},
    {"DESCITTANASRF", "T40", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune di nascita del rappresentante")},
    {"DESPROVNASRF", "T2", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia di nascita del rappresentante")},
    {"CODSTATORF", "T3", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice Stato estero")},
    {"DESSTATORF", "T24", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Stato federato, provincia, contea")},
    {"DESCITTARESRF", "T40", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Località di residenza")},
    {"DESINDIRRESRF", "T35", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo estero")},
    {"TELRECAPITORF", "T12", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Telefono del rappresentante")},
    {"DTAFALLIMENTORF", "D", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data di apertura del fallimento")},
    {"CFSDICHRF", "T11", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale della società o ente dichiarante")},
    {"CODSEZIONE", "Lsezione", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Sezione")},
    {"-", "X", -1, ""},
    {"QTACOMCERTLAVAUT", "N", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Numero certificazioni lavoro autonomo")},
    {"INDQUADROSS", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SS")},
    {"INDQUADROST", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro ST")},
    {"INDQUADROSV", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SV")},
    {"INDQUADROSX", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SX")},
    {"INDQUADROSY", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SY")},
    {"IND770ORD", "C", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Presenza di modello 770 ordinario")},
    {"CFSOGGDICHREST", "T16", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale di chi presenta il resto della dichiarazione")},
    {"CODSITPART", "T2", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice situazioni particolari")},
    {"INDFIRMA", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Firma del dichiarante")},
    {"CFSSOGG1", "T16", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 1: codice fiscale")},
    {"CODSOGG1", "Lsogg", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 1: soggetto")},
    {"INDFIRMASOGG1", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 1: firma")},
    {"CFSSOGG2", "T16", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 2: codice fiscale")},
    {"CODSOGG2", "Lsogg", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 2: soggetto")},
    {"INDFIRMASOGG2", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 2: firma")},
    {"CFSSOGG3", "T16", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 3: codice fiscale")},
    {"CODSOGG3", "Lsogg", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 3: soggetto")},
    {"INDFIRMASOGG3", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 3: firma")},
    {"CFSSOGG4", "T16", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 4: codice fiscale")},
    {"CODSOGG4", "Lsogg", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 4: soggetto")},
    {"INDFIRMASOGG4", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 4: firma")},
    {"CFSSOGG5", "T16", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 5: codice fiscale")},
    {"CODSOGG5", "Lsogg", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 5: soggetto")},
    {"INDFIRMASOGG5", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Soggetto 5: firma")},
    {"CODNOTRASM", "Lnotrasm", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Casi di non trasmissione dei prospetti ST, SV e/o SX")},
    {"INDCASATT", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Attestazione")},
    {"INDINVIO", "C", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Invio avviso telematico all'intermediario")},
    {"INDRICTEL", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Ricezione avviso telematico")},
    {"CODFISINTER", "T16", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale dell'intermediario")},
    {"CODISCRIZCAF", "T5", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Numero di iscrizione all'albo dei C.A.F.")},
    {"CODIMPTEL", "Limptel", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Impegno a presentare in via telematica")},
    {"DTAIMPEGNO", "D", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data dell'impegno")},
    {"INDFIRMAINT", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Firma dell'intermediario")},
    {"CODFISRESPCAF", "T16", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale del responsabile del C.A.F.")},
    {"CODFISCAF", "T16", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale del C.A.F.")},
    {"CODFISPROF", "T16", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Codice fiscale del professionista")},
    {"INDFIRMAVISTO", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Firma del Responsabile del C.A.F. o del professionista")},
    {"QTAPROGPROT", "T17", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Protocollo telematico della dichiarazione corretta")},
    {"QTAPROT", "T6", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Progressivo della dichiarazione corretta")},
    {"INDQUADROSSPAR", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SS parziale")},
    {"INDQUADROSTPAR", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro ST parziale")},
    {"INDQUADROSVPAR", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SV parziale")},
    {"INDQUADROSXPAR", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SX parziale")},
    {"INDQUADROSYPAR", "C", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Quadro SY parziale")},
    {"-", "X", -1, ""},
    {"QTACOMCERTLAVAUTPAR", "N", 3, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Numero certificazioni della dichiarazione parziale")},
    {"DESSERTEL", "M", -1, ""},
};

// The supply's columns of each kind of supplier, with their captions.
struct SupplyField {
    // Column of CF770RECA. A name starting with "DTA" is loaded as a date in the form dd/MM/yyyy.
    const char* column;
    // Longest text the edit accepts. DTANASCITA has 10, which is the length of a date such as
    // 31/12/2010.
    int width;
    const char* caption;
};
// DESCITTARES, DESPROVRES, DESINDIRRES and CODCAPRES are also in kPersonaNonFisica, with other
// captions. The edits are therefore keyed "PF." here and "PNF." there, and the two kinds never
// share a control.
const SupplyField kPersonaFisica[] = {
    {"DESCOGNOME", 24, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Cognome")},
    {"DESNOME", 20, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Nome")},
    {"CODSESSO", 1, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Sesso")},
    {"DTANASCITA", 10, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Data di nascita")},
    {"DESCITTANASCITA", 40, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune (o Stato estero) di nascita")},
    {"DESPROVNAS", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia di nascita")},
    {"DESCITTARES", 40, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune")},
    {"DESPROVRES", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia")},
    {"DESINDIRRES", 35, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo")},
    {"CODCAPRES", 5, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "C.A.P.")}};
// The first column, DESDENOMIN, is also the one CaricaFornitura tests to recognise this kind of
// supplier. The order here sets the layout alone, since ValoriFornitura lists the columns again in
// the order of the call.
const SupplyField kPersonaNonFisica[] = {
    {"DESDENOMIN", 60, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Denominazione")},
    {"DESCITTARES", 40, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune sede legale")},
    {"DESPROVRES", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia sede legale")},
    {"DESINDIRRES", 35, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo sede legale")},
    {"CODCAPRES", 5, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "C.A.P. sede legale")},
    {"DESCITTADOMFIS", 40, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune domicilio fiscale")},
    {"DESPROVDOMFIS", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia domicilio fiscale")},
    {"DESINDIRDOMFIS", 35, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo domicilio fiscale")},
    {"CAPDOMFIS", 5, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "C.A.P. domicilio fiscale")}};
const SupplyField kCaf[] = {
    {"DESCITTACAF", 40, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Comune")},
    {"DESPROVCAF", 2, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Provincia")},
    {"DESINDIRCAF", 35, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "Indirizzo")},
    {"CAPCAF", 5, QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "C.A.P.")}};

// These texts run parallel to kTpFornCodes: the item at a position stores the code at the same
// position. Four different descriptions store the same code, "10", so the item chosen cannot be
// told from the stored code alone.
const char* const kTpForn[] = { QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
                                    "01 - Soggetti che inviano le proprie dichiarazioni."),
    QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "06 - Amministrazione dello Stato."),
    QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "07 - C.A.F. dipendenti e pensionati;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "08 - C.A.F. imprese;"),
    QT_TRANSLATE_NOOP(
        "corvan::withholding::TFormFront770", "10 - Altri intermediari: iscritti negli albi professionali;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "10 - Associazioni sindacali di categoria;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "10 - Altri soggetti abilitati;"),
    QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "10 - Società di servizi.") };
// the codes the items store, fixed by position; each item shows the code it stores
const char* const kTpFornCodes[] = {"01", "06", "07", "08", "10", "10", "10", "10"};

// The items of a coded list after its empty one (none for the section), each its code.
QStringList Codes(const QString& list)
{
    // The order matters: the position of a code here decides its combo item, and the description
    // arrays follow the same sequence. The codes may have gaps, so an item number must not be
    // taken for a code. A list name that matches no branch gives an empty list.
    QStringList c;
    // Adds the numbers from the first to the last, both included.
    const auto range = [&c](int from, int to) {
        for (int i = from; i <= to; ++i)
            c << QString::number(i);
    };
    if (list == QLatin1String("stato"))
        range(1, 4);
    else if (list == QLatin1String("natgiur")) {
        // Codes 46 to 49 do not exist, so the list has 45 + 10 = 55 codes. CodiceNatGiur and
        // ItemNatGiur repeat this gap as a shift of 4 and have to change together with these two
        // ranges.
        range(1, 45);
        range(50, 59);
    } else if (list == QLatin1String("situaz"))
        c << L("1") << L("2") << L("3") << L("5") << L("6");
    else if (list == QLatin1String("carica"))
        range(1, 15);
    else if (list == QLatin1String("except"))
        c << L("1") << L("3") << L("4");
    else if (list == QLatin1String("sezione"))
        c << L("1") << L("2") << L("4");
    else if (list == QLatin1String("notrasm") || list == QLatin1String("imptel"))
        range(1, 2);
    else if (list == QLatin1String("sogg"))
        range(1, 4);
    // For example, "situaz" gives 1, 2, 3, 5, 6: code 5 is at index 3, and with the empty item in
    // front of it becomes combo item 4.
    return c;
}

// The item texts of the coded lists that show a description beside the code, by list, in the
// order of Codes(); a list not named here shows its bare codes.
const char* const* Descriptions(const QString& list)
{
    // Each array must hold as many texts as Codes gives for the same list. retranslateUi reads
    // them by index up to the number of codes, with no check on the array, so a code added without
    // its text would be read past the end.
    static const char* const stato[] = {QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "1 - Soggetto in normale attività"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "2 - Soggetto in liquidazione per cessazione di attività"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "3 - Soggetto in fallimento o in liquidazione coatta amministrativa"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "4 - Soggetto estinto")};
    // The three texts answer to codes 1, 2 and 4, in that order. The third item therefore stands
    // for code 4.
    static const char* const sezione[] = {QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "SEZIONE I - Trasmissione integrale modello 770 Semplificato"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "SEZIONE II - Trasmissione modello 770 Semplificato con successivo invio di ST, SV e SX nel modello 770 Ordinario"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "SEZIONE IV - Trasmissione modello 770 Semplificato per le sole Comunicazioni Dati Certificazioni Lavoro Autonomo")};
    static const char* const sogg[] = {QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "(1) - Revisore Contabile iscritto presso il Registro istituito presso il Ministero della giustizia"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "(2) - Responsabile della revisione (ad esempio il socio o l’amministratore) se trattasi di società di revisione iscritta nel Registro istituito presso il Ministero della giustizia"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "(3) - Da compilare, se è stato selezionato un Soggetto con codice (2) ed indicare solo il codice fiscale della società di revisione, senza compilare il campo firma"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "(4) - Collegio sindacale")};
    static const char* const imptel[] = {QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "(1) - La dichiarazione è stata predisposta dal contribuente"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "(2) - La dichiarazione è stata predisposta da chi effettua l'invio")};
    static const char* const carica[] = {QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "1 - Rappresentante legale, negoziale o di fatto, socio amministratore"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "2 - Rappresentante di minore, inabilitato o interdetto, amministratore di sostegno, curatore dell'eredità giacente, amministratore di eredità devoluta sotto condizione sospensiva o in favore di nascituro"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "3 - Curatore fallimentare"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "4 - Commissario liquidatore (liquidazione coatta amministrativa ovvero amministrazione straordinaria)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "5 - Custode giudiziario, ovvero amministratore giudiziario in qualità di rappresentante dei beni sequestrati"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "6 - Rappresentante fiscale di soggetto non residente"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "7 - Erede"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "8 - Liquidatore (liquidazione volontaria)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "9 - Soggetto tenuto a presentare la dichiarazione per conto del soggetto estinto a seguito di operazioni straordinarie o altre trasformazioni sostanziali soggettive"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "10 - Rappresentante fiscale di soggetto non residente con le limitazioni di cui all'art. 44, comma 3, del D.L. n. 331/1993"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "11 - Soggetto esercente l'attività tutoria del minore o interdetto in relazione alla funzione istituzionale rivestita"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "12 - Liquidatore (liquidazione volontaria di ditta individuale - periodo ante messa in liquidazione)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "13 - Amministratore di condominio"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "14 - Soggetto che sottoscrive la dichiarazione per conto di una pubblica amministrazione"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "15 - Commissario liquidatore di una pubblica amministrazione")};
    // Fifty-five texts: natures 1 to 45, then 50 to 59, with nothing for the gap between them. The
    // text of code 50 is thus at index 45, the same index Codes gives it.
    static const char* const natgiur[] = { QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
                                               "1 - Società in accomandita per azioni"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "2 - Società a responsabilità limitata"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "3 - Società per azioni"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "4 - Società cooperative e loro consorzi iscritti nell'Albo nazionale delle società cooperative"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "5 - Altre società cooperative"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "6 - Mutue assicuratrici"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "7 - Consorzi con personalità giuridica"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "8 - Associazioni riconosciute"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "9 - Fondazioni"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "10 - Altri enti ed istituti con personalità giuridica"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "11 - Consorzi senza personalità giuridica"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "12 - Associazioni non riconosciute e comitati"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "13 - Altre organizzazioni di persone o di beni senza personalità giuridica (escluse le "
            "comunioni)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "14 - Enti pubblici economici"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "15 - Enti pubblici non economici"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "16 - Casse mutue e fondi di previdenza, assistenza, pensioni o simili con o senza personalità "
            "giuridica"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "17 - Opere pie e società di mutuo soccorso"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "18 - Enti ospedalieri"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "19 - Enti ed istituti di previdenza e di assistenza sociale"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "20 - Aziende autonome di cura, soggiorno e turismo"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "21 - Aziende regionali, provinciali, comunali e loro consorzi"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "22 - Società, organizzazioni ed enti costituiti all'estero non altrimenti classificabili con "
            "sede dell'amministrazione od oggetto principale in Italia"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "23 - Società semplici, irregolari e di fatto"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "24 - Società in nome collettivo"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "25 - Società in accomandita semplice"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "26 - Società di armamento"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "27 - Associazioni fra artisti e professionisti"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "28 - Aziende coniugali"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "29 - GEIE (Gruppi europei di interesse economico)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "30 - Non residenti: società semplici, irregolari e di fatto"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "31 - Non residenti: società in nome collettivo"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "32 - Non residenti: società in accomandita semplice"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "33 - Non residenti: società di armamento"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "34 - Non residenti: associazioni fra professionisti"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "35 - Non residenti: società in accomandita per azioni"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "36 - Non residenti: società a responsabilità limitata"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "37 - Non residenti: società per azioni"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "38 - Non residenti: consorzi"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "39 - Non residenti: altri enti ed istituti"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "40 - Non residenti: associazioni riconosciute, non riconosciute e di fatto"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "41 - Non residenti: fondazioni"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "42 - Non residenti: opere pie e società di mutuo soccorso"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "43 - Non residenti: altre organizzazioni di persone e di beni"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "44 - Non residenti: trust"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "45 - Non residenti: GEIE (Gruppi europei di interesse economico)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "50 - Società per azioni, aziende speciali e consorzi degli enti locali (artt. 31, 113, 114, 115 "
            "e 116 del D.Lgs. n. 267/2000)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "51 - Condomìni"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "52 - Depositi I.V.A."),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "53 - Società sportive dilettantistiche costituite in società di capitali senza fine di lucro"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "54 - Trust"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "55 - Amministrazioni pubbliche"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "56 - Fondazioni bancarie"),
        QT_TRANSLATE_NOOP(
            "corvan::withholding::TFormFront770", "57 - Società europea (Regolamento CE n. 2157/2001)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770",
            "58 - Società cooperativa europea (Regolamento CE n. 1435/2003)"),
        QT_TRANSLATE_NOOP("corvan::withholding::TFormFront770", "59. Rete di imprese") };
    // A null result tells retranslateUi to show the bare codes, which is the case for "situaz",
    // "except" and "notrasm".
    return list == QLatin1String("stato")  ? stato
        : list == QLatin1String("sezione") ? sezione
        : list == QLatin1String("sogg")    ? sogg
        : list == QLatin1String("imptel")  ? imptel
        : list == QLatin1String("carica")  ? carica
        : list == QLatin1String("natgiur") ? natgiur
                                           : nullptr;
}

// Loading and saving both depend on this. With an empty item in front, item i stands for the code
// at i - 1; in the section list item i is the code at i, and its first code is what a cleared form
// shows.
bool HasEmptyItem(const QString& list) { return list != QLatin1String("sezione"); }

// Needs at least one digit and nothing but digits, so an empty text, a sign or an inner blank
// fails. Callers trim the stored value first.
bool IsNumerico(const QString& s)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(s).hasMatch();
}

// Only the first ten characters are parsed, so a time after the date does no harm:
// "2010-03-31T00:00:00" becomes "31/03/2010". A null or unreadable value gives an empty text,
// which clears the edit.
QString DateText(const QVariant& v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}


// The first row of a table as its columns' values.
QVariantHash FirstRow(TCVOraSession* session, const QString& table)
{
    // Uses the connection of the given session, found by name, so the read sees that session's own
    // data. The table name is put straight into the statement; the callers pass fixed names.
    QSqlQuery q(QSqlDatabase::database(session->connectionName()));
    q.exec(QStringLiteral("SELECT * FROM %1").arg(table));
    QVariantHash row;
    // Column names are stored in upper case so that lookups do not depend on the case the driver
    // reports. When there is no row the hash stays empty, every lookup gives an invalid value, and
    // the form shows empty fields instead of failing.
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toUpper(), q.value(i));
    return row;
}

} // namespace

// build has to come first: it creates the controls and leaves source captions in their properties,
// and retranslateUi then finds those widgets, writes the texts and fills the combo boxes, which
// are empty until that moment.
TFormFront770::TFormFront770(TDM770RecH* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormFront770"));
    build();
    retranslateUi();
}

TFormFront770::~TFormFront770() = default;

void TFormFront770::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowModal<TFormFront770, TDM770RecH>(caption, user, rights);
}

// Gives null when the key is unknown or belongs to another kind of control. Most callers use the
// result without a test, so a key must be one that build registered, prefix included:
// "RES.DESCITTA" exists, plain "DESCITTA" does not.
controls::TCVEdit* TFormFront770::Edit(const QString& key) const { return qobject_cast<controls::TCVEdit*>(Control(key)); }
QComboBox* TFormFront770::Combo(const QString& key) const { return qobject_cast<QComboBox*>(Control(key)); }
QCheckBox* TFormFront770::Box(const QString& key) const { return qobject_cast<QCheckBox*>(Control(key)); }

// Builds the tool row, the four front-page tabs from kFront, the supply tab and the status bar.
// Fields of the first tab are collected in three groups and laid out after the loop, because their
// order and headings are known only once all are gathered. Those of the other tabs are laid out at
// once.
void TFormFront770::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    BtnModifica = CaptionedButton(this, "BtnModifica", QT_TR_NOOP("Modifica"));
    BtnConferma = CaptionedButton(this, "BtnConferma", QT_TR_NOOP("Conferma"));
    BtnAnnulla = CaptionedButton(this, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    btnExport = CaptionedButton(this, "btnExport", QT_TR_NOOP("Genera Certificazioni Lavoro Autonomo"));
    for (QPushButton* b : {BtnModifica, BtnConferma, BtnAnnulla, btnExport})
        tools->addWidget(b);
    // the prints read the stored rows: they do not depend on the mode
    PMStampe = new QMenu(this);
    PMStampe->setObjectName(QStringLiteral("PMStampe"));
    StampaFrontespizioItem = TrCaption(PMStampe->addAction(QString()), QT_TR_NOOP("Stampa Frontespizio"), &TFormFront770::tr);
    StampaFornituraItem = TrCaption(PMStampe->addAction(QString()), QT_TR_NOOP("Stampa Fornitura"), &TFormFront770::tr);
    StampaFrontespizioItem->setObjectName(QStringLiteral("StampaFrontespizio"));
    StampaFornituraItem->setObjectName(QStringLiteral("StampaFornitura"));
    connect(StampaFrontespizioItem, &QAction::triggered, this, [this] { StampaFrontespizio(); });
    connect(StampaFornituraItem, &QAction::triggered, this, [this] { StampaFornitura(); });
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    TrCaption(SpeedButton3, QT_TR_NOOP("Stampa"), &TFormFront770::tr);
    SpeedButton3->setMenu(PMStampe);
    SpeedButton3->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(SpeedButton3);
    tools->addStretch(1);
    auto* year = TrCaption(new QLabel(this), QT_TR_NOOP("Anno Dich."), tr);
    // The year is not put in m_controls, so ImpostaModo does not disable it and it can be typed in
    // either mode. Both the check of the supply code and the generation of the certificates read
    // it.
    EdtCodAnno = new controls::TCVEdit(this);
    EdtCodAnno->setObjectName(QStringLiteral("EdtCodAnno"));
    EdtCodAnno->setMaxLength(16);
    year->setBuddy(EdtCodAnno);
    tools->addWidget(year);
    tools->addWidget(EdtCodAnno);
    outer->addLayout(tools);
    connect(BtnModifica, &QPushButton::clicked, this, [this] { ImpostaModo(table::ModeModifica); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Salva(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormFront770::Abbandona);
    connect(btnExport, &QPushButton::clicked, this, [this] { GeneraCertificazioni(); });

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    outer->addWidget(Pages, 1);
    QGridLayout* grids[4];
    // Next free slot of each tab, counted in label and control pairs and not in grid rows.
    int rows[4] = {0, 0, 0, 0};
    const char* const pageNames[] = {QT_TR_NOOP("Ente"), QT_TR_NOOP("Dati Dichiarazione"), QT_TR_NOOP("Firma Dichiarazione"),
                                     QT_TR_NOOP("Trasmissione")};
    for (int p = 0; p < 4; ++p) {
        auto* scroll = new QScrollArea(Pages);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget(scroll);
        // The name "Page0" to "Page3" is how retranslateUi finds the page again, to translate its
        // caption into the title of the tab.
        page->setObjectName(QStringLiteral("Page%1").arg(p));
        page->setProperty("caption", QString::fromUtf8(pageNames[p]));
        grids[p] = new QGridLayout(page);
        scroll->setWidget(page);
        Pages->addTab(scroll, QString());
    }
    // the "Ente" page in its three groups: the declarant, the natural person's birth and residence,
    // the other subject's registered office, fiscal domicile and state
    struct Placed {
        // A control of the first tab waiting for its place: the widget, its untranslated caption
        // and its key in m_controls, by which it is grouped, ranked and put under a heading.
        QWidget* w;
        const char* caption;
        QString key;
    };
    std::vector<Placed> groups[3];
    QGroupBox** boxes[3] = {&GBSostituto, &GBPersoneFisiche, &GBAltriSoggetti};
    const char* const groupCaptions[3] = {QT_TR_NOOP("Dati relativi al Sostituto"), QT_TR_NOOP("Persone Fisiche"), QT_TR_NOOP("Altri Soggetti")};
    const char* const groupNames[3] = {"GBSostituto", "GBPersoneFisiche", "GBAltriSoggetti"};
    for (int g = 0; g < 3; ++g) {
        *boxes[g] = TrCaption(new QGroupBox(grids[0]->parentWidget()), groupCaptions[g], &TFormFront770::tr);
        (*boxes[g])->setObjectName(QString::fromLatin1(groupNames[g]));
        // The three boxes take rows 0 to 2 of the tab, one below the other. Row 3, empty, later
        // takes the spare height so that the boxes stay at the top.
        grids[0]->addWidget(*boxes[g], g, 0);
    }
    // Chooses the box by key: 0 for the declarant's own data, 1 for a natural person's birth data
    // and "RES." address, 2 for all the rest. So "RES.DESCITTA" goes to box 1, while
    // "DOM.DESCITTA", "DESCITTASEDE" and "CODSTATO" go to box 2. A new column of the first tab
    // that is in neither list falls into box 2.
    const auto groupOf = [](const QString& key) {
        static const QStringList declarant{L("CFSSOGGDICH"), L("DESCOGNOME"), L("DESNOME"), L("DESDENOM"), L("CODATTIVITA"),
                                           L("NUMTEL"), L("NUMFAX"), L("DESEMAIL")};
        static const QStringList natural{L("DESCITTANAS"), L("DESPROVNAS"), L("DTANASC"), L("CODSESSO")};
        if (declarant.contains(key))
            return 0;
        return natural.contains(key) || key.startsWith(QLatin1String("RES.")) ? 1 : 2;
    };
    // Two pairs share a grid row, so four columns are used. Slot 5, for example, lands in row 2,
    // with the label in column 2 and the control in column 3.
    const auto pairAt = [](QGridLayout* grid, int r, QLabel* l, QWidget* w) {
        grid->addWidget(l, r / 2, (r % 2) * 2);
        grid->addWidget(w, r / 2, (r % 2) * 2 + 1);
    };
    // Places one control. On the first tab it is only queued, since the order inside the boxes is
    // settled after the loop. On the other tabs it takes the next slot at once, with a label whose
    // caption stays a property until retranslateUi writes it.
    const auto place = [&](int p, QWidget* w, const char* caption, const QString& key) {
        if (p == 0) {
            groups[groupOf(key)].push_back({w, caption, key});
            return;
        }
        QWidget* page = grids[p]->parentWidget();
        w->setParent(page);
        auto* l = new QLabel(page);
        l->setObjectName(QStringLiteral("Lbl") + QString(key).replace(QLatin1Char('.'), QLatin1Char('_')));
        l->setProperty("caption", QString::fromUtf8(caption));
        l->setBuddy(w);
        pairAt(grids[p], rows[p]++, l, w);
    };
    // One pass over the record: the kind of each row decides the control, which is then registered
    // under its column and placed.
    for (const Field& f : kFront) {
        const QString kind = L(f.kind);
        const QString column = L(f.column);
        QWidget* w = nullptr;
        if (kind.startsWith(QLatin1Char('T')) || kind == QLatin1String("D") || kind == QLatin1String("N")) {
            auto* e = new controls::TCVEdit(this);
            // "T16" gives 16 by reading the digits after the letter. A date has room for
            // dd/MM/yyyy, and a number for nine characters.
            e->setMaxLength(kind.startsWith(QLatin1Char('T')) ? kind.mid(1).toInt() : kind == QLatin1String("D") ? 10 : 9);
            w = e;
        } else if (kind == QLatin1String("C")) {
            w = new QCheckBox(this);
        } else if (kind.startsWith(QLatin1Char('L'))) {
            auto* c = new QComboBox(this);
            c->setProperty("list", kind.mid(1));
            // a long description stays whole in the open list, never widening the page
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // The closed box is sized for 24 characters whatever its items hold. The open list
            // gets its own width in retranslateUi, from the longest item.
            c->setMinimumContentsLength(24);
            c->view()->setTextElideMode(Qt::ElideNone);
            w = c;
        } else if (kind == QLatin1String("R")) {
            // the residence of a natural declarant and the fiscal domicile of any other
            for (const char* prefix : {"RES.", "DOM."}) {
                // One stored address column gets two edits, "RES." and "DOM.". Loading fills one
                // of them and empties the other, and saving sends one of the two, so that the
                // record still receives a single address.
                auto* e = new controls::TCVEdit(this);
                e->setObjectName(QStringLiteral("Edt") + L(prefix).chopped(1) + column);
                m_controls.insert(L(prefix) + column, e);
                place(0, e, f.caption, L(prefix) + column);
            }
            // Both edits are already registered and placed here. Going on would reach the common
            // code below with a null widget.
            continue;
        } else {
            // The identifier, the blanks and the currency have no control at all. The software
            // producer and the reserved space are edited in edtCFSoftware and MemoTrasmissione,
            // which are made apart.
            continue;
        }
        w->setObjectName(QStringLiteral("Edt") + column);
        m_controls.insert(column, w);
        place(f.page, w, f.caption, column);
    }
    // inside each group: the registered office before the fiscal domicile, each under its heading
    const auto rank = [](const QString& key) {
        // Sorts the last box into registered office, fiscal domicile and the rest. The ending also
        // catches DTAVARSEDE, which kFront lists before the seat's town.
        if (key.endsWith(QLatin1String("SEDE")))
            return 0;
        return key.startsWith(QLatin1String("DOM.")) ? 1 : 2;
    };
    // The sort must be stable: fields of equal rank keep the order of kFront, which is the order
    // the user reads them in.
    std::stable_sort(groups[2].begin(), groups[2].end(), [&](const Placed& a, const Placed& b) { return rank(a.key) < rank(b.key); });
    for (int g = 0; g < 3; ++g) {
        auto* grid = new QGridLayout(*boxes[g]);
        // Counts pairs, as in the other tabs, so a heading has to move it by whole rows.
        int r = 0;
        QString section;
        for (const Placed& item : groups[g]) {
            const char* heading = nullptr;
            // The section comes from the key alone. An item that belongs to none gives an empty
            // text, gets no heading and leaves the section in force unchanged.
            const QString now = item.key.startsWith(QLatin1String("RES.")) ? L("RES")
                                : item.key.startsWith(QLatin1String("DOM."))  ? L("DOM")
                                : item.key.endsWith(QLatin1String("SEDE"))    ? L("SEDE")
                                                                               : QString();
            if (now != section && !now.isEmpty())
                heading = now == QLatin1String("RES")   ? QT_TR_NOOP("Residenza anagrafica o  (se diverso) Domicilio fiscale")
                          : now == QLatin1String("DOM") ? QT_TR_NOOP("Domicilio fiscale (se diverso dalla sede legale)")
                                                        : QT_TR_NOOP("Sede legale");
            section = now.isEmpty() ? section : now;
            if (heading) {
                // A heading starts on a fresh row. With seven pairs placed, r goes from 7 to 8,
                // the heading spans the four columns of row 4, and r becomes 10, so the next pair
                // begins row 5. Without the rounding the heading would cover the last pair of a
                // half-filled row.
                r += r % 2;
                auto* h = TrCaption(new QLabel(*boxes[g]), heading, &TFormFront770::tr);
                h->setObjectName(QStringLiteral("LblTitolo") + now);
                QFont f = h->font();
                f.setItalic(true);
                h->setFont(f);
                grid->addWidget(h, r / 2, 0, 1, 4);
                r += 2;
            }
            // The control was made with the form as parent; it is moved into the box that now
            // shows it.
            item.w->setParent(*boxes[g]);
            auto* l = new QLabel(*boxes[g]);
            l->setObjectName(QStringLiteral("Lbl") + QString(item.key).replace(QLatin1Char('.'), QLatin1Char('_')));
            l->setProperty("caption", QString::fromUtf8(item.caption));
            l->setBuddy(item.w);
            pairAt(grid, r++, l, item.w);
        }
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
    }
    grids[0]->setRowStretch(3, 1);

    // the warnings of the representative and of the auditor sections, on the user's own changes
    connect(Edit(L("CODFISRF")), &controls::TCVEdit::textEdited, this, &TFormFront770::representativeCodeEdited);
    // The five auditor sections differ only in the digit that ends their column names. The number
    // is captured by value, since the handlers run long after the loop is over. The signals used
    // come from the user's actions, so setting a combo box or a check box from code while loading
    // raises no warning.
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        connect(Edit(L("CFSSOGG") + n), &controls::TCVEdit::editingFinished, this, [this, i] { auditorCodeLeft(i); });
        connect(Combo(L("CODSOGG") + n), &QComboBox::activated, this, [this, i] { auditorSubjectChosen(i); });
        connect(Box(L("INDFIRMASOGG") + n), &QCheckBox::clicked, this, [this, i] { auditorSignatureChecked(i); });
    }

    MemoTrasmissione = new QPlainTextEdit(grids[3]->parentWidget());
    MemoTrasmissione->setObjectName(QStringLiteral("MemoTrasmissione"));
    // Row 100 is below the rows pairAt can reach with fewer than 200 fields, so the memo stays
    // last on the tab even when kFront grows.
    grids[3]->addWidget(MemoTrasmissione, 100, 0, 1, 4);
    Edit(L("CODSESSO"))->setObjectName(QStringLiteral("EdtCODSESSO"));
    // textChanged, unlike textEdited, also answers to text set from code. These handlers therefore
    // run while a record is loaded as well, and the order in which CaricaFrontespizio writes the
    // fields depends on it.
    connect(Edit(L("DESDENOM")), &controls::TCVEdit::textChanged, this, &TFormFront770::denominationChanged);
    connect(Edit(L("DESCOGNOME")), &controls::TCVEdit::textChanged, this, &TFormFront770::nameChanged);
    connect(Edit(L("DESNOME")), &controls::TCVEdit::textChanged, this, &TFormFront770::nameChanged);

    // the supply
    auto* supply = new QWidget(Pages);
    supply->setObjectName(QStringLiteral("PageFornitura"));
    auto* sl = new QVBoxLayout(supply);
    auto* head = new QGridLayout;
    edtCodFornitura = new controls::TCVEdit(supply);
    edtCodFornitura->setObjectName(QStringLiteral("edtCodFornitura"));
    // Room for exactly the code checkSupplyCode expects: "77S" and the last two digits of the
    // year.
    edtCodFornitura->setMaxLength(5);
    // Its items are added in retranslateUi, so until then the box is empty and has no selection.
    cmbTpForn = new QComboBox(supply);
    cmbTpForn->setObjectName(QStringLiteral("cmbTpForn"));
    edtCFForn = new controls::TCVEdit(supply);
    edtCFForn->setObjectName(QStringLiteral("edtCFForn"));
    edtCFForn->setMaxLength(16);
    edtCFSoftware = new controls::TCVEdit(supply);
    edtCFSoftware->setObjectName(QStringLiteral("edtCFSoftware"));
    edtCFSoftware->setMaxLength(16);
    // These four controls are outside m_controls, as the members are used directly. ImpostaModo
    // and PulisciCampi have to name them one by one.
    const std::pair<const char*, QWidget*> heads[] = {{QT_TR_NOOP("Codice Fornitura"), edtCodFornitura},
                                                      {QT_TR_NOOP("Tipo fornitore"), cmbTpForn},
                                                      {QT_TR_NOOP("Codice fiscale fornitore"), edtCFForn},
                                                      {QT_TR_NOOP("Codice fiscale produttore software"), edtCFSoftware}};
    int r = 0;
    for (const auto& [caption, w] : heads) {
        auto* l = TrCaption(new QLabel(supply), caption, tr);
        l->setBuddy(w);
        head->addWidget(l, r, 0);
        head->addWidget(w, r++, 1);
    }
    sl->addLayout(head);
    auto* kinds = TrCaption(new QGroupBox(supply), QT_TR_NOOP("Fornitura effettuata da: "), tr);
    kinds->setObjectName(QStringLiteral("rgrpFornitore"));
    auto* kl = new QHBoxLayout(kinds);
    const char* const kindNames[] = {QT_TR_NOOP("Persona fisica"), QT_TR_NOOP("Persona non fisica"), QT_TR_NOOP("Ufficio periferico del C.A.F.")};
    SupplierPages = new QStackedWidget(supply);
    // The number k is at once the radio button, the stacked page and the Supplier value. The pages
    // must be added in this order, since setSupplier uses one value as the index of both.
    for (int k = 0; k < 3; ++k) {
        rgrpFornitore[k] = TrCaption(new QRadioButton(kinds), kindNames[k], tr);
        kl->addWidget(rgrpFornitore[k]);
        // clicked reports the user's choice and not setChecked, so setSupplier can check the
        // button without being called again by it.
        connect(rgrpFornitore[k], &QRadioButton::clicked, this, [this, k] { setSupplier(Supplier(k)); });
        auto* page = new QWidget(SupplierPages);
        auto* pg = new QGridLayout(page);
        const char* prefix = k == 0 ? "PF." : k == 1 ? "PNF." : "CAF.";
        // Lays out the edits of one kind of supplier, one per row, and registers them under prefix
        // and column, such as "PF.DESCOGNOME". They are in m_controls, so clearing and enabling
        // reach them together with the front page.
        const auto add = [&](const SupplyField* fields, int count) {
            for (int i = 0; i < count; ++i) {
                auto* e = new controls::TCVEdit(page);
                e->setObjectName(QStringLiteral("Edt") + L(prefix).chopped(1) + L(fields[i].column));
                e->setMaxLength(fields[i].width);
                m_controls.insert(L(prefix) + L(fields[i].column), e);
                auto* l = new QLabel(page);
                l->setProperty("caption", QString::fromUtf8(fields[i].caption));
                l->setBuddy(e);
                pg->addWidget(l, i, 0);
                pg->addWidget(e, i, 1);
            }
        };
        if (k == 0)
            add(kPersonaFisica, int(std::size(kPersonaFisica)));
        else if (k == 1)
            add(kPersonaNonFisica, int(std::size(kPersonaNonFisica)));
        else
            add(kCaf, int(std::size(kCaf)));
        SupplierPages->addWidget(page);
    }
    sl->addWidget(kinds);
    sl->addWidget(SupplierPages);
    MemoFornitura = new QPlainTextEdit(supply);
    MemoFornitura->setObjectName(QStringLiteral("MemoFornitura"));
    sl->addWidget(MemoFornitura);
    Pages->addTab(supply, QString());

    StatusBar = new controls::TCVStatusBar(this);
    // Three panels are needed because ImpostaModo writes the mode in Panel(2).
    for (int i = 0; i < 3; ++i)
        StatusBar->AddPanel();
    outer->addWidget(StatusBar);
    // Gives the form its starting values. The combo boxes have no items yet, so they stay without
    // a selection until retranslateUi fills them and picks the first item.
    PulisciCampi();
}

// The rights have to be read before ImpostaModo, which ends by setting the buttons from them.
// Setup only prepares the form; the records are read by Open.
void TFormFront770::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    const table::TRights r = table::TRights::FromText(rights);
    m_modify = r.modify;
    m_delete = r.del;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user, table::UserBlanks::Two);
    ImpostaModo(ModeConsultazione);
}

// Reads both records and the year, then goes to consultation, which disables the fields just
// filled.
void TFormFront770::Open()
{
    CaricaFornitura();
    CaricaFrontespizio();
    QSqlQuery q(QSqlDatabase::database(m_dm->Session()->connectionName()));
    // The year offered is the option ESERCORSO. When the option is not there the edit is empty,
    // and a save is refused until a year of four digits is typed.
    q.exec(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    EdtCodAnno->SetText(q.next() ? q.value(0).toString().trimmed() : QString());
    ImpostaModo(ModeConsultazione);
}

// The single point where the mode changes, which keeps m_mode, the lock, the enabled controls and
// the buttons in step. A false result means that the mode was left as it was.
bool TFormFront770::ImpostaModo(const QString& mode)
{
    if (mode == table::ModeModifica) {
        if (!m_modify && !m_delete)
            return false;
        // The lock is taken once, however many times the mode is asked for again. It is recorded
        // in m_locked, which later tells whether there is anything to release.
        if (!m_locked) {
            // the two records are saved under one lock: another user's changes are refused, named
            QStringList args{L("CF770RECB"), GetSessionCode()};
            // A refused lock returns before m_mode is touched, so the form stays in consultation
            // with its fields disabled.
            if (!CallStoredFunction(
                    SharedProc(), QStringLiteral("pkUtilityCont"), QStringLiteral("fnRLkTab"), args))
                return false;
            m_locked = true;
        }
    } else if (m_locked) {
        // Any mode other than a change gives the lock back. This is why Salva, Abbandona and
        // reject have no release of their own and simply go back to consultation.
        QStringList args{L("CF770RECB"), GetSessionCode()};
        CallStoredFunction(SharedProc(), QStringLiteral("pkUtilityCont"), QStringLiteral("fnRlsTab"), args);
        m_locked = false;
    }
    m_mode = mode;
    StatusBar->Panel(2)->setText(m_mode);
    const bool editing = m_mode == table::ModeModifica;
    for (QWidget* w : std::as_const(m_controls))
        w->setEnabled(editing);
    // These controls are not in m_controls and would otherwise stay editable in consultation. A
    // new control made outside that map has to be added here.
    for (QWidget* w : std::initializer_list<QWidget*>{edtCodFornitura, cmbTpForn, edtCFForn, edtCFSoftware, MemoFornitura, MemoTrasmissione,
                                                      rgrpFornitore[0], rgrpFornitore[1], rgrpFornitore[2]})
        w->setEnabled(editing);
    abilitaPulsanti();
    return true;
}

// "Modifica" and the pair "Conferma" and "Abbandona" are never enabled together. The generation
// button is not touched, so it does not follow the mode.
void TFormFront770::abilitaPulsanti()
{
    BtnModifica->setEnabled(m_mode == ModeConsultazione && m_modify);
    BtnConferma->setEnabled(m_mode != ModeConsultazione);
    BtnAnnulla->setEnabled(m_mode != ModeConsultazione);
}

// An item outside the list, such as the -1 of an empty selection, gives an empty code.
QString TFormFront770::CodiceTpForn(int item) { return item >= 0 && item < 8 ? L(kTpFornCodes[item]) : QString(); }

// Only the first five codes are searched, because the other three repeat "10". A stored "10" thus
// comes back as item 4, the first with that code, whichever of the four was chosen. An unknown or
// empty code gives -1, which leaves the box without a selection.
int TFormFront770::ItemTpForn(const QString& code)
{
    for (int i = 0; i < 5; ++i)
        if (code == QLatin1String(kTpFornCodes[i]))
            return i;
    return -1;
}

// Item 0 is the empty one and has no code. Items 1 to 45 are their own code, and from 46 on the
// missing codes 46 to 49 are skipped: item 46 gives "50" and item 55 gives "59".
QString TFormFront770::CodiceNatGiur(int item) { return item <= 0 ? QString() : QString::number(item <= 45 ? item : item + 4); }

// The reverse of CodiceNatGiur: "45" gives item 45 and "50" gives item 46. An empty or unreadable
// text, and a number in the gap such as "47", give 0, the empty item.
int TFormFront770::ItemNatGiur(const QString& code)
{
    if (!IsNumerico(code))
        return 0;
    const int c = code.toInt();
    return c >= 1 && c <= 45 ? c : c >= 50 && c <= 59 ? c - 4 : 0;
}

// The button and the page change together here, so the page shown is the one whose values
// supplier() will send.
void TFormFront770::setSupplier(Supplier s)
{
    rgrpFornitore[s]->setChecked(true);
    SupplierPages->setCurrentIndex(s);
}

// With no button checked, as when the stored supply names no supplier, the answer is
// PersonaFisica.
TFormFront770::Supplier TFormFront770::supplier() const
{
    for (int k = 0; k < 3; ++k)
        if (rgrpFornitore[k]->isChecked())
            return Supplier(k);
    return PersonaFisica;
}

// A declarant is either a body or a natural person. Typing or loading a denomination therefore
// empties the name, the birth data and the "RES." address, as nameChanged does the other way
// round.
void TFormFront770::denominationChanged()
{
    // The destructor calls abilitaGruppi at whichever return the method leaves by, after the
    // fields have been changed.
    struct Groups {
        TFormFront770* f;
        ~Groups() { f->abilitaGruppi(); }
    } groups{this};
    // An empty denomination clears nothing. When nameChanged empties this edit, the signal comes
    // back here, and without this return it would erase the name just typed.
    if (Edit(L("DESDENOM"))->GetText().trimmed().isEmpty())
        return;
    for (const char* c : {"DESCOGNOME", "DESNOME", "DESCITTANAS", "DESPROVNAS", "DTANASC", "CODSESSO"})
        Edit(L(c))->SetText(QString());
    for (const char* c : {"DESCITTA", "DESPROV", "DESINDIR", "CODCAP", "CODBELFIORE", "DTAVARDOM"})
        Edit(L("RES.") + L(c))->SetText(QString());
}

// The opposite of denominationChanged: a surname or a first name empties the denomination, the
// registered office, the "DOM." address and the three lists of the other subjects.
void TFormFront770::nameChanged()
{
    struct Groups {
        TFormFront770* f;
        ~Groups() { f->abilitaGruppi(); }
    } groups{this};
    // One of the two names is enough to make the declarant a natural person. With both empty it
    // stops, so that the clearing done by denominationChanged does not wipe the denomination in
    // its turn.
    if (Edit(L("DESCOGNOME"))->GetText().trimmed().isEmpty() && Edit(L("DESNOME"))->GetText().trimmed().isEmpty())
        return;
    Edit(L("DESDENOM"))->SetText(QString());
    for (const char* c : {"DESCITTASEDE", "DESPROVSEDE", "CODCAPSEDE", "CODBELFIORESEDE", "DESINDIRSEDE", "DTAVARSEDE", "CFSDICASTERO"})
        Edit(L(c))->SetText(QString());
    for (const char* c : {"DESCITTA", "DESPROV", "DESINDIR", "CODCAP", "CODBELFIORE", "DTAVARDOM"})
        Edit(L("DOM.") + L(c))->SetText(QString());
    // Item 0 is the empty item in all three lists, so this leaves no code selected.
    for (const char* c : {"CODSTATO", "CODNATGIUR", "CODSITUAZ"})
        Combo(L(c))->setCurrentIndex(0);
}

// Puts back the values of an empty form without touching the stored rows or the identifiers in
// m_idA and m_idB.
void TFormFront770::PulisciCampi()
{
    m_loading = true;
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        // An empty form is not all blank: "Dichiarazione confermata" starts ticked, and the
        // section list, which has no empty item, falls on its first code.
        if (auto* e = qobject_cast<controls::TCVEdit*>(it.value()))
            e->SetText(QString());
        else if (auto* b = qobject_cast<QCheckBox*>(it.value()))
            b->setChecked(it.key() == QLatin1String("INDCONFERMA"));
        else if (auto* c = qobject_cast<QComboBox*>(it.value()))
            c->setCurrentIndex(0);
    }
    for (controls::TCVEdit* e : {edtCodFornitura, edtCFForn, edtCFSoftware})
        e->SetText(QString());
    // The supplier type has no empty item either, so no choice is shown as -1.
    cmbTpForn->setCurrentIndex(-1);
    MemoFornitura->clear();
    MemoTrasmissione->clear();
    m_loading = false;
}

// Loads the first row of CF770RECA. The kind of supplier is worked out from the columns that are
// filled, and only the page of that kind receives the values.
void TFormFront770::CaricaFornitura()
{
    const QVariantHash a = FirstRow(m_dm->Session(), L("CF770RECA"));
    // Kept to be sent back as the first value of the supply. It is empty when the table has no
    // row.
    m_idA = a.value(L("ID770RECA")).toString();
    edtCodFornitura->SetText(a.value(L("CODFORNITURA")).toString());
    cmbTpForn->setCurrentIndex(ItemTpForn(a.value(L("CODTPFORNITORE")).toString().trimmed()));
    edtCFForn->SetText(a.value(L("CFSFORNITORE")).toString());
    const auto fill = [&](const char* prefix, const SupplyField* fields, int count) {
        for (int i = 0; i < count; ++i) {
            const QVariant v = a.value(L(fields[i].column));
            // The prefix leads to the edit of this kind, while the value comes from the plain
            // column. A column starting with "DTA" is turned into a date as the user types it.
            Edit(L(prefix) + L(fields[i].column))->SetText(QString::fromLatin1(fields[i].column).startsWith(QLatin1String("DTA")) ? DateText(v) : v.toString());
        }
    };
    // The tests go in order and the first that succeeds wins: a surname means a natural person,
    // then a denomination any other person, then a C.A.F. town its local office. With none of them
    // the selection is left alone and no page is filled.
    if (!a.value(L("DESCOGNOME")).toString().trimmed().isEmpty()) {
        setSupplier(PersonaFisica);
        fill("PF.", kPersonaFisica, int(std::size(kPersonaFisica)));
    } else if (!a.value(L("DESDENOMIN")).toString().trimmed().isEmpty()) {
        setSupplier(PersonaNonFisica);
        fill("PNF.", kPersonaNonFisica, int(std::size(kPersonaNonFisica)));
    } else if (!a.value(L("DESCITTACAF")).toString().trimmed().isEmpty()) {
        setSupplier(Caf);
        fill("CAF.", kCaf, int(std::size(kCaf)));
    }
    MemoFornitura->setPlainText(a.value(L("DESNOTE")).toString());
}

// Fills the front page from the first row of CF770RECB. The order of the steps matters, because
// writing a name or a denomination sets off the handlers that empty the fields of the other kind
// of declarant.
void TFormFront770::CaricaFrontespizio()
{
    m_loading = true;
    const QVariantHash b = FirstRow(m_dm->Session(), L("CF770RECB"));
    // Kept for ValoriFrontespizio, which sends it in the "I" position. It is empty when there is
    // no stored row.
    m_idB = b.value(L("ID770RECB")).toString();
    edtCFSoftware->SetText(b.value(L("CFSPRODSOFTWARE")).toString());
    // surname and name before the body's name: a row holding both shows the body's name
    for (const char* c : {"DESCOGNOME", "DESNOME"})
        Edit(L(c))->SetText(b.value(L(c)).toString());
    // The names were written before this loop because nameChanged empties the seat, the "DOM."
    // address and three lists. Those are filled from here on; written after them, a name would
    // wipe what had just been loaded.
    for (const Field& f : kFront) {
        const QString column = L(f.column), kind = L(f.kind);
        const QString v = b.value(column).toString().trimmed();
        // Already written above. Doing it again in the loop would bring back a name that the
        // denomination has to replace.
        if (column == QLatin1String("DESCOGNOME") || column == QLatin1String("DESNOME"))
            continue;
        if (kind == QLatin1String("D"))
            Edit(column)->SetText(DateText(b.value(column)));
        else if (kind.startsWith(QLatin1Char('T')) || kind == QLatin1String("N")) {
            // The fiscal code and the denomination are written only when the stored value is not
            // empty. All the other texts are written even when empty, which clears what was there.
            if (column != QLatin1String("CFSSOGGDICH") && column != QLatin1String("DESDENOM") ? true : !v.isEmpty())
                Edit(column)->SetText(v);
        } else if (kind == QLatin1String("C"))
            Box(column)->setChecked(v == QLatin1String("1"));
        else if (kind.startsWith(QLatin1Char('L'))) {
            const QString list = kind.mid(1);
            QComboBox* c = Combo(column);
            // The two branches count differently: ItemNatGiur already gives an item, with 0 for no
            // code, while indexOf gives a position in Codes, with -1 for not found. An empty or
            // non-numeric value is not looked up.
            const int at = list == QLatin1String("natgiur") ? ItemNatGiur(v) : IsNumerico(v) ? int(Codes(list).indexOf(v)) : -1;
            // The position becomes an item by adding 1 for the empty item. CODSITUAZ "5" is at
            // position 3 and gives item 4; CODNATGIUR "50" is already item 46 and gets no shift.
            // The section has no empty item, so "4" at position 2 gives item 2, and an unknown
            // section falls on item 0.
            c->setCurrentIndex(HasEmptyItem(list) ? (at < 0 ? 0 : at + (list == QLatin1String("natgiur") ? 0 : 1)) : qMax(0, at));
        }
    }
    // The record has one address but does not say whose it is. The town of birth points to a
    // natural person and the town of the registered office to another subject.
    const bool natural = !b.value(L("DESCITTANAS")).toString().trimmed().isEmpty();
    const bool office = !b.value(L("DESCITTASEDE")).toString().trimmed().isEmpty();
    for (const char* c : {"DESCITTA", "DESPROV", "DESINDIR", "CODCAP", "CODBELFIORE", "DTAVARDOM"}) {
        const QString v = QLatin1String(c) == QLatin1String("DTAVARDOM") ? DateText(b.value(L(c))) : b.value(L(c)).toString();
        // The two conditions are exact opposites, so one set of edits gets the address and the
        // other is emptied. It goes to "RES." only with a town of birth and no registered office;
        // with both towns, or with neither, it goes to "DOM.".
        Edit(L("RES.") + L(c))->SetText(natural && !office ? v : QString());
        Edit(L("DOM.") + L(c))->SetText(office || !natural ? v : QString());
    }
    MemoTrasmissione->setPlainText(b.value(L("DESSERTEL")).toString());
    // Comes after the stored values because it fills only what they left empty.
    OfferBodysData();
    m_loading = false;
    // Called once all the fields have their final values, whatever the handlers did during the
    // loading.
    abilitaGruppi();
}

void TFormFront770::OfferBodysData()
{
    // the body is the declarant: its fiscal code, name and seat from its own options fill what the
    // front page leaves empty; a natural declarant keeps its own data
    QSqlQuery q(QSqlDatabase::database(m_dm->Session()->connectionName()));
    q.exec(L("SELECT DESOPZIONE, OPZIONE FROM CFOPZIONI WHERE DESOPZIONE IN ('CODFISCENTE', 'TIPENTE', 'NOMENTE', 'INDENTE', 'CAPENTE', "
             "'COMUNEENTE', 'PROVENTE')"));
    QHash<QString, QString> body;
    // Option names become upper-case keys and the values lose their blanks. An option that is not
    // in the table reads as an empty text, and offer then leaves the edit alone.
    while (q.next())
        body.insert(q.value(0).toString().trimmed().toUpper(), q.value(1).toString().trimmed());
    // Writes only into an empty edit and only a value that is not empty, so stored data always
    // wins. The text is cut to what the edit accepts: a seat address longer than 35 characters
    // keeps its first 35. The proposal stays in the form and reaches the record only with a save.
    const auto offer = [this](const char* column, const QString& value) {
        controls::TCVEdit* e = Edit(L(column));
        if (e && e->GetText().trimmed().isEmpty() && !value.isEmpty())
            e->SetText(value.left(e->maxLength() > 0 ? e->maxLength() : value.size()));
    };
    offer("CFSSOGGDICH", body.value(L("CODFISCENTE")));
    // The fiscal code above is offered to any declarant, but the rest stops here for a natural
    // one. Offering a denomination would make denominationChanged erase that person's name and
    // birth data.
    if (!Edit(L("DESCOGNOME"))->GetText().trimmed().isEmpty() || !Edit(L("DESNOME"))->GetText().trimmed().isEmpty())
        return;
    // The outer trim removes the joining blank when either part is missing: type "Comune" and name
    // "Esempio" give "COMUNE ESEMPIO", and the name alone gives "ESEMPIO".
    offer("DESDENOM", (body.value(L("TIPENTE")) + L(" ") + body.value(L("NOMENTE"))).trimmed().toUpper());
    offer("DESCITTASEDE", body.value(L("COMUNEENTE")).toUpper());
    offer("DESPROVSEDE", body.value(L("PROVENTE")).toUpper());
    offer("DESINDIRSEDE", body.value(L("INDENTE")).toUpper());
    offer("CODCAPSEDE", body.value(L("CAPENTE")));
}

// Gives the 26 values of the supply in the order of the call, whatever the kind of supplier. The
// columns of the other kinds are sent empty, so what was typed on their pages is not saved and a
// changed supplier leaves no old data in the record.
QStringList TFormFront770::ValoriFornitura() const
{
    const Supplier s = supplier();
    const auto text = [&](const char* key) { return Edit(L(key))->GetText(); };
    QStringList v{m_idA, edtCodFornitura->GetText(), CodiceTpForn(cmbTpForn->currentIndex()), edtCFForn->GetText()};
    const char* const natural[] = {"DESCOGNOME", "DESNOME", "CODSESSO", "DTANASCITA", "DESCITTANASCITA", "DESPROVNAS"};
    for (const char* c : natural)
        v << (s == PersonaFisica ? text((std::string("PF.") + c).c_str()) : QString());
    // These four columns belong to both kinds of person. The value comes from the "PF." or the
    // "PNF." edit as the supplier is, and is empty for a C.A.F.
    for (const char* c : {"DESCITTARES", "DESPROVRES", "DESINDIRRES", "CODCAPRES"})
        v << (s == PersonaFisica ? text((std::string("PF.") + c).c_str()) : s == PersonaNonFisica ? text((std::string("PNF.") + c).c_str()) : QString());
    v << (s == PersonaNonFisica ? text("PNF.DESDENOMIN") : QString());
    for (const char* c : {"DESCITTADOMFIS", "DESPROVDOMFIS", "DESINDIRDOMFIS", "CAPDOMFIS"})
        v << (s == PersonaNonFisica ? text((std::string("PNF.") + c).c_str()) : QString());
    for (const char* c : {"DESCITTACAF", "DESPROVCAF", "DESINDIRCAF", "CAPCAF"})
        v << (s == Caf ? text((std::string("CAF.") + c).c_str()) : QString());
    // Two positions that always carry "0"; the notes close the supply part.
    v << L("0") << L("0") << MemoFornitura->toPlainText();
    return v;
}

// Gives one value for each row of kFront, in its order, so the result lines up with the parameters
// of the stored function. A kind without its own control still adds its value, empty if need be.
QStringList TFormFront770::ValoriFrontespizio() const
{
    QStringList v;
    // The town of birth now in the edit decides which of the two addresses is sent, "RES." when it
    // is filled and "DOM." when it is empty. The other one does not enter the values.
    const bool natural = !Edit(L("DESCITTANAS"))->GetText().trimmed().isEmpty();
    for (const Field& f : kFront) {
        const QString column = L(f.column), kind = L(f.kind);
        if (kind == QLatin1String("I"))
            v << m_idB;
        else if (kind == QLatin1String("X"))
            v << QString();
        else if (kind == QLatin1String("S"))
            v << edtCFSoftware->GetText().trimmed();
        else if (kind == QLatin1String("V"))
            v << L("E");
        else if (kind == QLatin1String("M"))
            v << MemoTrasmissione->toPlainText();
        else if (kind == QLatin1String("R"))
            v << Edit((natural ? L("RES.") : L("DOM.")) + column)->GetText().trimmed();
        else if (kind == QLatin1String("C"))
            v << (Box(column)->isChecked() ? L("1") : L("0"));
        else if (kind.startsWith(QLatin1Char('L'))) {
            // The reverse of the loading. CODSITUAZ item 4 reads position 3 and gives "5"; section
            // item 2 reads position 2 and gives "4". The empty item asks for position -1, for
            // which value() returns an empty text. For "imptel" the codes are 1 and 2, so the item
            // number is itself the code.
            const QString list = kind.mid(1);
            const int i = Combo(column)->currentIndex();
            if (list == QLatin1String("natgiur"))
                v << CodiceNatGiur(i);
            else if (list == QLatin1String("imptel"))
                v << (i > 0 ? QString::number(i) : QString());
            else
                v << Codes(list).value(HasEmptyItem(list) ? i - 1 : i);
        } else
            v << Edit(column)->GetText().trimmed();
    }
    return v;
}

// Ties the supply code to the declaration year. True means the code agrees, either as typed or
// because the user accepted the correct one; false stops the save with the input untouched.
bool TFormFront770::checkSupplyCode()
{
    const QString year = EdtCodAnno->GetText().trimmed();
    static const QRegularExpression four(QStringLiteral("^\\d{4}$"));
    // Exactly four digits are needed, because the expected code takes the third and fourth of
    // them.
    if (!four.match(year).hasMatch()) {
        ShowMsgDlg(m_caption, tr("Indicare l'anno della dichiarazione con quattro cifre."), IconWarning, BtnOk);
        return false;
    }
    const QString code = edtCodFornitura->GetText().trimmed();
    // The year 2010, for example, expects "77S10".
    const QString expected = QStringLiteral("77S") + year.mid(2, 2);
    if (code == expected)
        return true;
    // the code the year expects is said and offered: Si puts it in and the save goes on
    const QString wrong = code.isEmpty()
        ? tr("Il Codice Fornitura non è congruente con il modello 770S corrente.")
        : tr("Il Codice Fornitura \"%1\" non è congruente con il modello 770S corrente.").arg(code);
    // Any answer other than Si, closing the question included, refuses the save and leaves the
    // code as it was.
    if (ShowMsgDlg(m_caption,
            wrong + QLatin1Char(' ')
                + tr("Il codice del modello 770S del %1 è \"%2\": inserirlo e salvare?").arg(year, expected),
            IconWarning, BtnSi | BtnNo)
        != ResultYes)
        return false;
    // The correction goes into the edit, from which ValoriFornitura reads it. Salva therefore has
    // to run this check before it gathers the values.
    edtCodFornitura->SetText(expected);
    return true;
}

// Checks the input, sends both records in one call and, when it succeeds, reloads them and goes
// back to consultation. Every false result leaves the mode, the lock and the input in place, so
// the user can correct and try again.
bool TFormFront770::Salva()
{
    if (m_mode != table::ModeModifica)
        return false;
    // a section other than the first signed with code 4 asks the first to be 4 too; the save goes on
    bool four = false;
    // Item 4 is code 4 here, since the list has an empty item followed by the codes 1 to 4. This
    // would no longer hold if a code were left out of the list.
    for (int i = 2; i <= 5; ++i)
        four = four || Combo(QStringLiteral("CODSOGG%1").arg(i))->currentIndex() == 4;
    if (four && Combo(L("CODSOGG1"))->currentIndex() != 4)
        ShowMsgDlg(m_caption,
                   tr("Attenzione: selezionare la casella \"Soggetto\" a \"4\" perchè esiste un'altra sezione 'Soggetto # che sottoscrive la "
                      "relazione di revisione' con la casella \"Soggetto\" a \"4\"."),
                   IconWarning, BtnOk);
    if (!checkSupplyCode())
        return false;
    // The supply values come first, then those of the front page, then the session code and a
    // final "?". The call goes by position, so the two lists must not be swapped.
    QStringList args = ValoriFornitura() + ValoriFrontespizio();
    args << GetSessionCode() << QStringLiteral("?");
    // both records or neither; a refused save keeps the input and the mode
    if (!CallStoredFunction(SharedProc(), kPk, QStringLiteral("fnCF770FrontInsUpd"), args))
        return false;
    // Reading the rows again brings back what was really stored, identifiers included. After a
    // first save, m_idA and m_idB would otherwise still be empty and the next save would send them
    // so.
    CaricaFrontespizio();
    CaricaFornitura();
    // Also releases the lock, now that the new values are stored and shown.
    ImpostaModo(ModeConsultazione);
    ShowMsgDlg(m_caption, tr("Frontespizio e fornitura del modello 770 salvati."), IconInfo, BtnOk);
    return true;
}

// Drops the input and shows the stored rows again. The clearing in between is needed because
// loading does not write every field: an empty stored fiscal code or denomination is skipped, and
// only one supplier page is filled.
void TFormFront770::Abbandona()
{
    ImpostaModo(ModeConsultazione);
    PulisciCampi();
    CaricaFornitura();
    CaricaFrontespizio();
}

// Has the server generate the certificates for the year in the edit. It asks first, since the
// changes made in the certificates form are lost, and returns false both when the user declines
// and when the call fails.
bool TFormFront770::GeneraCertificazioni()
{
    // BtnAnnulla is qualified with its namespace because the form has a button member of the same
    // name, which would hide the constant.
    if (ShowMsgDlg(m_caption,
                   tr("Attenzione: tale operazione comporta la perdita delle modifiche effettuate nella maschera \"Certificazioni Lavoro "
                      "Autonomo Modello 770S\". Proseguire?"),
                   IconInfo, BtnOk | corvan::BtnAnnulla) != ResultOk)
        return false;
    // The year is the one now in the edit, which the user may have changed from the one Open
    // offered.
    QStringList args{EdtCodAnno->GetText().trimmed(), GetSessionCode()};
    if (!CallStoredFunction(SharedProc(), kPk, QStringLiteral("fnVwFrm770RECHIns"), args))
        return false;
    ShowMsgDlg(m_caption, tr(" Generazione completata. Controllare i dati generati nella maschera \"Certificazioni Lavoro Autonomo Modello 770S.\" "),
               IconInfo, BtnOk);
    return true;
}

// Outside a change it closes at once. During a change the user must confirm, and a refusal keeps
// the form open with its input.
void TFormFront770::reject()
{
    // unsaved input asks before it is lost
    if (m_mode == table::ModeModifica) {
        if (ShowMsgDlg(m_caption, tr(" Annullare l'operazione in corso ?"), IconWarning, BtnOk | corvan::BtnAnnulla) != ResultOk)
            return;
        // Going back to consultation before closing is what releases the lock; closing directly
        // would leave the table locked for the other users.
        ImpostaModo(ModeConsultazione);
    }
    QDialog::reject();
}

// Qt sends this event when a translator is installed or removed, so an open form changes language
// without being made again.
void TFormFront770::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Writes all the texts again from the source captions, and can run any number of times. The
// properties keep the untranslated text; translating the text already shown would find no match
// from the second language on.
void TFormFront770::retranslateUi()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant caption = w->property("caption");
        // Most child widgets, such as edits and layouts' containers, have no caption and must keep
        // their text.
        if (!caption.isValid())
            continue;
        const QString text = tr(caption.toString().toUtf8().constData());
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
    }
    // The titles of the first four tabs come from the caption of the page inside each scroll area.
    // The supply page is added apart and has a fixed title at index 4.
    for (int p = 0; p < 4; ++p)
        if (QWidget* page = findChild<QWidget*>(QStringLiteral("Page%1").arg(p)))
            Pages->setTabText(p, tr(page->property("caption").toString().toUtf8().constData()));
    Pages->setTabText(4, tr("Fornitura"));
    // clear() drops the selection, so the index is saved before and set again after. It stays
    // right because a translation changes the texts and not their order; -1 is restored as no
    // choice.
    const int tp = cmbTpForn->currentIndex();
    cmbTpForn->clear();
    for (const char* t : kTpForn)
        cmbTpForn->addItem(tr(t));
    cmbTpForn->setCurrentIndex(tp);
    for (const Field& f : kFront) {
        const QString kind = L(f.kind);
        if (!kind.startsWith(QLatin1Char('L')))
            continue;
        QComboBox* c = Combo(L(f.column));
        // The same saving of the index for each coded list. Nothing is connected to the change of
        // index, so emptying and refilling the box sets off no warning.
        const int i = c->currentIndex();
        c->clear();
        const QString list = kind.mid(1);
        if (HasEmptyItem(list))
            c->addItem(QString());
        const char* const* texts = Descriptions(list);
        const QStringList codes = Codes(list);
        // Runs over the codes and takes the text at the same position, or the code itself when the
        // list has no descriptions. The empty item added before shifts all of them by one, as the
        // loading and the saving expect.
        for (int k = 0; k < codes.size(); ++k)
            c->addItem(texts ? tr(texts[k]) : codes[k]);
        // On the first call the box had no items and the index is -1, which becomes 0: the empty
        // item, or the first section in the list without one.
        c->setCurrentIndex(qMax(0, i));
        // Widens only the open list to its longest text, so the long descriptions can be read
        // whole while the closed box keeps its 24 characters.
        c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0));
    }
}

} // namespace corvan::withholding
