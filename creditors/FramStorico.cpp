/*
 * Shows the accounting history of one subject as two sides, expenditure and revenue, each with
 * tabs of main grids and, under each main grid, tabs of grids linked to its current row. A table
 * of definitions drives it: the constructor turns each definition into a data set, a grid and a
 * tab, so the widgets and the lookups by data set name follow from that table. Enter is the way
 * in: it closes what was open, stores the subject, then opens the ticked main grids, and these
 * open their linked ones. The year criteria are read when a main grid is opened, so a change in
 * them shows after the next opening. Totals and the choice between grid and "no data" label are
 * worked out afterwards from the rows read.
 */
#include "creditors/FramStorico.h"

#include "core/controls/Captions.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "creditors/FrmDettOrdinativo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::creditors {

namespace {

// Chooses which year boxes openGrid applies to a main grid: YearFilter compares the ESER column,
// InvoiceFilter compares the years inside DTAFAT and DTAREG. Linked grids carry NoFilter, as their
// rows are already bound to the main row.
enum Filter { NoFilter, YearFilter, InvoiceFilter };
// Decides the tab widget a main grid goes to and whether it may open for the subject: Spesa is
// closed to kind "D", Entrata to kind "C".
enum Side { Spesa, Entrata };

// One grid of the page: its data set, the grid it links to (empty for a main grid), its columns
// ("FIELD=Caption|..."), the fields summed in its footer and whether annulled rows are left out.
struct Def {
    // Key of the grid throughout the page: indexOf finds it by this name, the object names of the
    // grid, labels and tabs are built from it, and ApplicaSelezione maps it to a check box.
    // Renaming one here means changing the string comparisons in buildGrid, ApplicaSelezione and
    // the two detail commands too.
    const char* dataSet;
    const char* caption;
    Side side;
    // Name of the main grid this one hangs under. It must stand earlier in the list, because
    // buildGrid looks it up among the grids already built.
    const char* master;
    Filter filter;
    // A main grid's query takes :IDCREDDEB from openGrid. The parameters of a linked grid bear the
    // names of columns of the main row, such as :IDIMP and :NUMDETTIMP, and are served through the
    // master source, so the main query has to return those columns.
    const char* sql;
    const char* columns;
    // Field names separated by blanks. They should also be in the columns, since the footer
    // caption is taken from there; a field not found there is captioned with its own name.
    const char* sums;
    // Acts on the totals alone: updateFooter skips rows with DTAANN filled, while the grid goes on
    // showing them.
    bool withoutAnnulled;
};

// Ends in an open "IMPDAPAG=" on purpose: Defs() appends the caption of that last column, which is
// spelled differently for the two sides. Anything added after it here would become part of that
// caption.
const QString kInvoiceCols = QStringLiteral(
    "ESERREG=Eser. Reg.|CODAERARIA=Sez.|NUMPROT=N° Prot.|NUMFAT=N° Fat.|DTAFAT=Data Fat.|NUMCDR=C. di R.|NOTE=Note|"
    "IMPFATT=Imp.Fattura|IMPPAG=Imp.Pag.IVA|IMPPAGMAND=Imp.Pagato|IMPDAPAG=");
// IMPFIN is the share of the invoice tied to the linked row, next to IMPFATT for the whole
// invoice.
const char* const kLinkedInvoiceCols = "NUMPROT=N° Prot.|NUMFAT=N° Fat.|DTAFAT=Data Fat.|DTASCAD=Data Scad.|IMPFATT=Imp.Fattura|"
                                       "IMP=Imp. con Note|IMPFIN=Imp. Collegato";
const char* const kOrderCols = "ESER=Eser.|NUMMAND=N°|DTAMAND=Data|DESESTESA=Atto|OGGETTO=Oggetto|IMPINI=Importo|IMPDETT=Imp. Dett.|"
                               "DTAANN=Annullato il";
const char* const kRevCols = "ESER=Eser.|NUMREV=N°|DTAREV=Data|DESESTESA=Atto|OGGETTO=Oggetto|IMPINI=Importo|IMPDETT=Imp. Dett.|"
                             "DTAANN=Annullata il";
const char* const kNoteCols = "NUMPROT=N° Prot.|NUMFAT=N° Fat.|DTAFAT=Data Fat.|NOTE=Note|IMPFATT=Imp.Fattura|IMPPAG=Imp.Pag.IVA";
const char* const kVoucherCols = "ESER=Eser.|NUMERO=Numero|DTABEC=Data|OGGETTO=Oggetto|DESCASSA=Cassa|NUMREND=Rendiconto|NOTE=Note";
const char* const kVoucherDetCols = "OGGETTO=Oggetto Dett. Buono|IMPORTO=Importo Dett.|NUMFAT=Num. Fat.|DTAFAT=Data Fat.|"
                                    "DTASCAD=Data Scad. Fat.|IMPFATT=Imp. Fat.";
// The column titles above, for the translation (the grids show them through their context).
[[maybe_unused]] const char* const kColumnTitles[] = {
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Reg."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sez."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Prot."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fat."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fat."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C. di R."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Fattura"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Pag.IVA"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Pagato"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Scad."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. con Note"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Dett."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rendiconto"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Dett."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Fat."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Scad. Fat."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Fat."),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Collegato"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Annullato il"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Annullata il"),
    QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto Dett. Buono"),
};

// Common start of the linked invoice queries. It ends in "AND ", so a further condition has to
// follow. Here :IDCREDDEB comes from the main row, because openGrid sets that parameter for main
// grids only.
const QString kInvoiceLink = QStringLiteral("SELECT * FROM VWFRMCFFATTFIN WHERE IDCREDDEB = :IDCREDDEB AND IDFATTCRED IS NULL AND ");

// The grids in page order; a linked grid follows its main grid.
const QList<Def>& Defs() {
    // Built once, at the first call. The order matters twice: a main grid must precede its linked
    // ones for buildGrid, and the linked ones must follow it without a gap for openGrid.
    static const QList<Def> defs = [] {
        // The byte arrays are static because Def keeps bare pointers into them through
        // constData(). As plain locals they would be gone when the lambda returns, leaving the
        // queries and columns pointing at freed memory.
        static const QByteArray invS = (kInvoiceCols + QStringLiteral("Da pagare")).toUtf8();
        static const QByteArray invE = (kInvoiceCols + QStringLiteral("Da Pagare")).toUtf8();
        // "IDLIQ IS NULL" keeps to the invoices tied to the commitment itself and leaves out rows
        // that already carry a liquidation; those appear under the liquidation grid, which in turn
        // requires IDMAND to be null.
        static const QByteArray fattImp = (kInvoiceLink + QStringLiteral("IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP AND IDLIQ IS NULL")).toUtf8();
        static const QByteArray fattLiq = (kInvoiceLink + QStringLiteral("IDLIQ = :IDLIQ AND NUMDETTLIQ = :NUMDETTLIQ AND IDMAND IS NULL")).toUtf8();
        static const QByteArray fattMan = (kInvoiceLink + QStringLiteral(
            "IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP AND IDLIQ = :IDLIQ AND NUMDETTLIQ = :NUMDETTLIQ AND "
            "IDMAND = :IDMAND AND NUMDETTMAND = :NUMDETTMAND")).toUtf8();
        static const QByteArray fattAcc = (kInvoiceLink + QStringLiteral("IDACC = :IDACC AND NUMDETTACC = :NUMDETTACC AND IDREV IS NULL")).toUtf8();
        static const QByteArray fattRev = (kInvoiceLink + QStringLiteral("IDREV = :IDREV AND NUMDETTREV = :NUMDETTREV")).toUtf8();
        return QList<Def> {
            {"CFImpCred", "Impegni", Spesa, "", YearFilter,
             "SELECT DISTINCT * FROM VWFRMIMPEGNIPERCRED WHERE IDCREDDEB = :IDCREDDEB ORDER BY IDCREDDEB, ESER, NUMIMP",
             "ESER=Eser.|NUMIMP=N°|DTAIMP=Data|CAP=Cap.|ART=Art.|UEB=UEB|DESESTESA=Atto|OGGETTO=Oggetto|IMPINI=Importo Impegno|"
             "IMPCRED=Importo Dettaglio", "IMPINI IMPCRED", false},
            {"VWFRMCFLIQ", "Liquidazioni collegate", Spesa, "CFImpCred", NoFilter,
             "SELECT l.*, d.IMPINI AS IMPDETT FROM VWFRMCFLIQ l JOIN CFDETTLIQUIDAZIONI d ON d.IDLIQ = l.IDLIQ "
             "WHERE d.IDIMP = :IDIMP AND d.NUMDETTIMP = :NUMDETTIMP ORDER BY l.ESER, l.NUMLIQ",
             "ESER=Eser.|NUMLIQ=N°|DTALIQ=Data|DESESTESA=Atto|OGGETTO=Oggetto|IMPINI=Importo|IMPDETT=Imp. Dett.", "", false},
            {"VWFRMCFMANDIMP", "Mandati collegati", Spesa, "CFImpCred", NoFilter,
             "SELECT m.*, d.IMPINI AS IMPDETT FROM VWFRMCFMAND m JOIN CFDETTMANDATI d ON d.IDMAND = m.IDMAND "
             "WHERE d.IDIMP = :IDIMP AND d.NUMDETTIMP = :NUMDETTIMP ORDER BY m.ESER, m.NUMMAND", kOrderCols, "", false},
            {"CFFattImp", "Fatture collegate", Spesa, "CFImpCred", NoFilter, fattImp.constData(), kLinkedInvoiceCols, "", false},

            {"CfLiqCred", "Liquidazioni", Spesa, "", YearFilter,
             "SELECT * FROM VWFRMCFLIQESERCRED WHERE IDCREDDEB = :IDCREDDEB ORDER BY IDCREDDEB, ESER, NUMLIQ",
             "ESERIMP=Eser.Imp.|NUMIMP=Num.Imp.|ESER=Eser.Liq.|NUMLIQ=Num.Liq.|DTALIQ=Data|DESESTESA=Atto|OGGETTO=Oggetto|"
             "IMPINI=Importo", "IMPINI", false},
            {"VWFRMCFMAND", "Mandati collegati", Spesa, "CfLiqCred", NoFilter,
             "SELECT m.*, d.IMPINI AS IMPDETT FROM VWFRMCFMAND m JOIN CFDETTMANDATI d ON d.IDMAND = m.IDMAND "
             "WHERE d.IDLIQ = :IDLIQ AND d.NUMDETTLIQ = :NUMDETTLIQ ORDER BY m.ESER, m.NUMMAND", kOrderCols, "", false},
            {"CFFattLiq", "Fatture collegate", Spesa, "CfLiqCred", NoFilter, fattLiq.constData(), kLinkedInvoiceCols, "", false},

            {"CFManCred", "Mandati", Spesa, "", YearFilter,
             "SELECT DISTINCT * FROM VWFRMCFMANDESERCRED WHERE IDCREDDEB = :IDCREDDEB ORDER BY IDCREDDEB, ESER, NUMMAND",
             "ESERIMP=Eser.Imp.|NUMIMP=Num.Imp.|ESERLIQ=Eser.Liq.|NUMLIQ=Num.Liq.|ESER=Eser.Mand.|NUMMAND=Num.Mand.|"
             "DTAMAND=Data Mand.|DESESTESA=Atto|OGGETTO=Oggetto|IMPINI=Importo|IMPDETTMAND=Imp. Dett.", "IMPINI", true},
            {"CFFattMan", "Fatture collegate", Spesa, "CFManCred", NoFilter, fattMan.constData(), kLinkedInvoiceCols, "", false},

            {"CFFattCred", "Fatture", Spesa, "", InvoiceFilter,
             "SELECT * FROM VWFRMCIFATTURE WHERE IDCREDDEB = :IDCREDDEB AND FLACQVEN = 'A' AND IDFATTCRED IS NULL "
             "ORDER BY ESER, NUMPROT", invS.constData(), "IMPFATT IMPPAG IMPPAGMAND IMPDAPAG", false},
            {"VWFRMFATTIMP", "Impegni collegati", Spesa, "CFFattCred", NoFilter,
             "SELECT * FROM VWFRMFATTIMP WHERE IDFATT = :IDFATT ORDER BY ESER, NUMIMP",
             "ESER=Eser.|NUMIMP=N°|DTAMOV=Data|CAP=Cap.|ART=Art.|UEB=UEB|OGGETTOTEST=Oggetto|IMPTEST=Importo|IMPDETT=Imp. Dett.", "", false},
            {"VWFRMFATTLIQ", "Liquidazioni collegate", Spesa, "CFFattCred", NoFilter,
             "SELECT * FROM VWFRMFATTLIQ WHERE IDFATT = :IDFATT ORDER BY ESER, NUMLIQ",
             "ESER=Eser.|NUMLIQ=N°|DTAMOV=Data|OGGETTOTEST=Oggetto|IMPTEST=Importo|IMPDETT=Imp. Dett.", "", false},
            {"VWFRMFATTMAND", "Mandati collegati", Spesa, "CFFattCred", NoFilter,
             "SELECT * FROM VWFRMFATTMAND WHERE IDFATT = :IDFATT ORDER BY ESER, NUMMAND",
             "ESER=Eser.|NUMMAND=N°|DTAMOV=Data|OGGETTOTEST=Oggetto|IMPTEST=Importo|IMPDETT=Imp. Dett.", "", false},
            {"CINoteCred", "Note di Debito/Credito della Fattura selezionata", Spesa, "CFFattCred", NoFilter,
             "SELECT * FROM VWFRMCIFATTURE WHERE IDFATTCRED = :IDFATT AND FLACQVEN = 'A' ORDER BY ESER, NUMPROT", kNoteCols,
             "IMPFATT IMPPAG", false},

            {"ECBecS", "Buoni di Economato", Spesa, "", YearFilter,
             "SELECT * FROM VWFRMECBECSPESA WHERE IDCREDDEB = :IDCREDDEB ORDER BY ESER, NUMERO", kVoucherCols, "", false},
            {"ECDettBECS", "Dettagli del buono", Spesa, "ECBecS", NoFilter,
             "SELECT * FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA = :IDBECSPESA ORDER BY NUMDETTBEC", kVoucherDetCols, "", false},

            {"CFAccDeb", "Accertamenti", Entrata, "", YearFilter,
             "SELECT * FROM VWFRMACCERTPERDEB WHERE IDCREDDEB = :IDCREDDEB ORDER BY IDCREDDEB, ESER, NUMACC",
             "ESER=Eser.|NUMACC=N°|DTAACC=Data|CAP=Cap.|ART=Art.|UEB=UEB|DESESTESA=Atto|OGGETTO=Oggetto|IMPINI=Importo Acc.|"
             "IMPCRED=Importo Dettaglio", "IMPINI IMPCRED", false},
            {"VWFRMCFACC", "Reversali collegate", Entrata, "CFAccDeb", NoFilter,
             "SELECT r.*, d.IMPINI AS IMPDETT FROM VWFRMCFREV r JOIN CFDETTREVERSALI d ON d.IDREV = r.IDREV "
             "WHERE d.IDACC = :IDACC AND d.NUMDETTACC = :NUMDETTACC ORDER BY r.ESER, r.NUMREV", kRevCols, "", false},
            {"CFFattCollAcc", "Fatture collegate", Entrata, "CFAccDeb", NoFilter, fattAcc.constData(), kLinkedInvoiceCols, "", false},

            {"CfRevDeb", "Reversali", Entrata, "", YearFilter,
             "SELECT * FROM VWFRMCFREVESERDEB WHERE IDCREDDEB = :IDCREDDEB ORDER BY IDCREDDEB, ESER, NUMREV",
             "ESERACC=Eser. Acc.|NUMACC=Num.Acc.|ESER=Eser.Rev.|NUMREV=Num.Rev.|DTAREV=Data|DESESTESA=Atto|OGGETTO=Oggetto|"
             "IMPINI=Importo", "IMPINI", true},
            {"CfFattCollRev", "Fattue collegate", Entrata, "CfRevDeb", NoFilter, fattRev.constData(), kLinkedInvoiceCols, "", false},

            {"CFFattDeb", "Fatture", Entrata, "", InvoiceFilter,
             "SELECT * FROM VWFRMCIFATTURE WHERE IDCREDDEB = :IDCREDDEB AND FLACQVEN = 'V' AND IDFATTCRED IS NULL "
             "ORDER BY ESER, NUMPROT", invE.constData(), "IMPFATT IMPPAG IMPPAGMAND IMPDAPAG", false},
            {"VWFRMFATTACC", "Accertamenti collegati", Entrata, "CFFattDeb", NoFilter,
             "SELECT * FROM VWFRMFATTACC WHERE IDFATT = :IDFATT ORDER BY ESER, NUMACC",
             "ESER=Eser.|NUMACC=N°|DTAMOV=Data|CAP=Cap.|ART=Art.|UEB=UEB|OGGETTOTEST=Oggetto|IMPTEST=Importo|IMPDETT=Imp. Dett.", "", false},
            {"VWFRMFATTREV", "Reversali collegate", Entrata, "CFFattDeb", NoFilter,
             "SELECT * FROM VWFRMFATTREV WHERE IDFATT = :IDFATT ORDER BY ESER, NUMREV",
             "ESER=Eser.|NUMREV=N°|DTAMOV=Data|OGGETTOTEST=Oggetto|IMPTEST=Importo|IMPDETT=Imp. Dett.", "", false},
            {"CINoteDeb", "Note di Debito/Credito della Fattura selezionata", Entrata, "CFFattDeb", NoFilter,
             "SELECT * FROM VWFRMCIFATTURE WHERE IDFATTCRED = :IDFATT AND FLACQVEN = 'V' ORDER BY ESER, NUMPROT", kNoteCols,
             "IMPFATT IMPPAG", false},

            {"ECBecE", "Buoni di Economato", Entrata, "", YearFilter,
             "SELECT * FROM VWFRMECBECENTRATA WHERE IDCREDDEB = :IDCREDDEB ORDER BY ESER, NUMERO", kVoucherCols, "", false},
            {"ECDettBECE", "Dettagli del buono", Entrata, "ECBecE", NoFilter,
             "SELECT * FROM VWFRMECDETTBECENTRATA WHERE IDBECENTRATA = :IDBECENTRATA ORDER BY NUMDETTBEC", kVoucherDetCols, "", false},
        };
    }();
    return defs;
}

// Splits "FIELD=Caption|FIELD=Caption" into pairs in display order: "NUMFAT=N° Fat.|NOTE=Note"
// gives (NUMFAT, N° Fat.) and (NOTE, Note). The text is read as UTF-8 because captions hold
// characters such as "°". Empty items are dropped, and an item without "=" gets an empty caption.
QList<QPair<QString, QString>> ParseColumns(const char* text) {
    QList<QPair<QString, QString>> out;
    for (const QString& item : QString::fromUtf8(text).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        out.append({item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1)});
    return out;
}

// Tells the type from the start of the name, so a new column must follow the naming to be shown
// properly: IMPFATT is an amount and DTAFAT a date, while NUMIMP and ESERIMP stay Unknown because
// IMP is not at their start. buildGrid leaves Unknown columns without a set type.
FieldType TypeOf(const QString& field) {
    if (field.startsWith(QLatin1String("IMP"))) return FieldType::Amount;
    if (field.startsWith(QLatin1String("DTA"))) return FieldType::Date;
    return FieldType::Unknown;
}

// The validator admits up to four digits and also the empty text, which openGrid takes as "no
// limit on this end". Since fewer than four digits are accepted as well, the text is a number but
// not necessarily a full year.
QLineEdit* YearEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(4);
    e->setMaximumWidth(60);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    return e;
}

// Annulled orders and invoices are drawn in white on light red.
class AnnulledDelegate : public QStyledItemDelegate {
public:
    // The frame is kept as a bare pointer and asked at each painting, so it has to outlive the
    // delegate. The grid owns the delegate and the frame's destructor deletes the grid, which
    // keeps that order.
    AnnulledDelegate(const TFramStorico* frame, QString dataSet, QObject* parent)
        : QStyledItemDelegate(parent), m_frame(frame), m_dataSet(std::move(dataSet)) {}
    // The base call comes first because it fills the option from the model; the colours set before
    // it could be overwritten. HighlightedText is changed along with Text so that the selected row
    // keeps white writing too.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_frame->RowAnnulled(m_dataSet, index.row())) return;
        option->backgroundBrush = QColor(0xFF, 0x80, 0x80);
        option->palette.setColor(QPalette::Text, Qt::white);
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
    }

private:
    const TFramStorico* m_frame;
    QString m_dataSet;
};

} // namespace

// Run-time side of one Def. The frame owns these records through m_grids and frees them itself,
// whereas the widgets and data sets they point to belong to their Qt parents. The position in
// m_grids equals the position in Defs(), and that index is what openGrid, updateFooter and master
// use.
struct TFramStorico::GridInfo {
    Def def;
    // Index in m_grids of the main grid, or -1 for a main grid. The sign is the test used all over
    // the page to tell the two kinds apart.
    int master = -1;
    TCVOraQuery* ds = nullptr;
    TDataSource* source = nullptr;
    controls::TCVwwDBGrid* grid = nullptr;
    // Page 0 is the grid and page 1 the label. Null for linked grids, which have no such label;
    // updateFooter and GridShown test for that.
    QStackedWidget* stack = nullptr; // main grids: the grid or "Dati non presenti"
    QWidget* page = nullptr;         // main grids: the tab
    QTabWidget* tabs = nullptr;      // the tab widget holding page
    // Total labels by field name, one for each entry of sums; updateFooter relies on both holding
    // the same names.
    QHash<QString, QLabel*> footers;
    QList<QPair<QString, QString>> columns;
    QStringList sums;
};

TFramStorico::TFramStorico(TCVOraSession* session, QWidget* parent) : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("FramStorico"));
    buildUi();
}

// The data sets and sources are children of the frame and would otherwise be destroyed by the base
// class in an order not tied to the grids. Deleting a grid also takes it out of its parent page,
// so Qt doesn't delete it a second time.
TFramStorico::~TFramStorico() {
    // The grids go before their data sets.
    for (GridInfo* g : m_grids) {
        delete g->grid;
        g->grid = nullptr;
    }
    qDeleteAll(m_grids);
}

// Builds the fixed part first, then the grids, then the connections. The side tab widgets must
// exist before buildGrid adds pages to them, and connecting currentChanged last keeps
// ComputeFooters from running while tabs are still being added.
void TFramStorico::buildUi() {
    auto* root = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Codice:"), tr));
    LblCodice = new QLabel(this);
    LblCodice->setObjectName(QStringLiteral("LblCodice"));
    head->addWidget(LblCodice);
    head->addSpacing(20);
    head->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Denominazione:"), tr));
    LblDenominazione = new QLabel(this);
    LblDenominazione->setObjectName(QStringLiteral("LblDenominazione"));
    head->addWidget(LblDenominazione, 1);
    BtnEsporta = TrCaption(new QPushButton(this), QT_TR_NOOP("Situazione Contabile"), tr);
    BtnEsporta->setObjectName(QStringLiteral("BtnEsporta"));
    auto* menu = new QMenu(BtnEsporta);
    // These entries export the main grid of the tab in view at the moment of the click; the
    // context menu of a grid, made in buildGrid, exports that very grid, linked ones included.
    TrCaption(menu->addAction(QString(), this, [this] { ExportCurrent(table::GridExportKind::Html); }), QT_TR_NOOP("Html"), tr);
    TrCaption(menu->addAction(QString(), this, [this] { ExportCurrent(table::GridExportKind::Slk); }), QT_TR_NOOP("Excel"), tr);
    TrCaption(menu->addAction(QString(), this, [this] { ExportCurrent(table::GridExportKind::Text); }), QT_TR_NOOP("Testo"), tr);
    BtnEsporta->setMenu(menu);
    head->addWidget(BtnEsporta);
    root->addLayout(head);

    auto* body = new QHBoxLayout;
    PgcLati = new QTabWidget(this);
    PgcLati->setObjectName(QStringLiteral("PgcLati"));
    // The side with index 0 is expenditure and 1 revenue, by the order of addTab below. Enter and
    // ExportCurrent use these numbers, so the order can't change alone.
    PgcSpesa = new QTabWidget(PgcLati);
    PgcSpesa->setObjectName(QStringLiteral("PgcSpesa"));
    PgcEntrata = new QTabWidget(PgcLati);
    PgcEntrata->setObjectName(QStringLiteral("PgcEntrata"));
    PgcLati->addTab(PgcSpesa, QString());
    SetTrCaption(PgcSpesa, QT_TR_NOOP("Spesa"), tr, CaptionRole::TabTitle);
    PgcLati->addTab(PgcEntrata, QString());
    SetTrCaption(PgcEntrata, QT_TR_NOOP("Entrata"), tr, CaptionRole::TabTitle);
    body->addWidget(PgcLati, 1);

    auto* side = new QVBoxLayout;
    auto* search = TrCaption(new QGroupBox(this), QT_TR_NOOP("Criteri di ricerca"), tr);
    auto* sl = new QVBoxLayout(search);
    // The two edit pointers are passed by reference to pointer, so the lambda fills the frame's
    // members themselves. Both rows land in the search group in the order of the calls.
    auto yearRow = [&](const QString& title, QLineEdit*& from, QLineEdit*& to, const char* fromName, const char* toName) {
        auto* g = new QGroupBox(title, search);
        auto* l = new QHBoxLayout(g);
        from = YearEdit(g, fromName);
        to = YearEdit(g, toName);
        l->addWidget(TrCaption(new QLabel(g), QT_TR_NOOP("Da"), tr));
        l->addWidget(from);
        l->addWidget(new QLabel(tr("A"), g));
        l->addWidget(to);
        sl->addWidget(g);
    };
    yearRow(tr(" Esercizio "), EdtEserDa, EdtEserA, "EdtEserDa", "EdtEserA");
    yearRow(tr(" Esercizio Reg. Fattura "), EdtEserRegDa, EdtEserRegA, "EdtEserRegDa", "EdtEserRegA");
    BtnApplicaRicerca = TrCaption(new QPushButton(search), QT_TR_NOOP("Applica Ricerca"), tr);
    BtnApplicaRicerca->setObjectName(QStringLiteral("BtnApplicaRicerca"));
    sl->addWidget(BtnApplicaRicerca);
    side->addWidget(search);

    auto* choose = TrCaption(new QGroupBox(this), QT_TR_NOOP("Criteri di selezione"), tr);
    auto* cl = new QVBoxLayout(choose);
    // Adds to the layout already installed on the group, so a QVBoxLayout must be created on the
    // group before the first call; without it layout() would be null.
    auto box = [&](QGroupBox* g, const QString& text, const char* name) {
        auto* c = new QCheckBox(text, g);
        c->setObjectName(QString::fromLatin1(name));
        g->layout()->addWidget(c);
        return c;
    };
    auto* rev = TrCaption(new QGroupBox(choose), QT_TR_NOOP(" Entrata "), tr);
    new QVBoxLayout(rev);
    ChkAccertamenti = box(rev, tr("Accertamenti"), "ChkAccertamenti");
    ChkReversali = box(rev, tr("Reversali"), "ChkReversali");
    ChkFattureE = box(rev, tr("Fatture"), "ChkFattureE");
    ChkBuoniE = box(rev, tr("Buoni di Economato"), "ChkBuoniE");
    auto* exp = TrCaption(new QGroupBox(choose), QT_TR_NOOP(" Spesa "), tr);
    new QVBoxLayout(exp);
    ChkImpegni = box(exp, tr("Impegni"), "ChkImpegni");
    ChkLiquidazioni = box(exp, tr("Liquidazioni"), "ChkLiquidazioni");
    ChkMandati = box(exp, tr("Mandati"), "ChkMandati");
    ChkFattureS = box(exp, tr("Fatture"), "ChkFattureS");
    ChkBuoniS = box(exp, tr("Buoni di Economato"), "ChkBuoniS");
    cl->addWidget(rev);
    cl->addWidget(exp);
    BtnApplicaSelezione = TrCaption(new QPushButton(choose), QT_TR_NOOP("Applica Selezione"), tr);
    BtnApplicaSelezione->setObjectName(QStringLiteral("BtnApplicaSelezione"));
    cl->addWidget(BtnApplicaSelezione);
    side->addWidget(choose);
    side->addStretch();
    body->addLayout(side);
    root->addLayout(body, 1);

    for (int i = 0; i < Defs().size(); ++i) buildGrid(i);

    connect(BtnApplicaRicerca, &QPushButton::clicked, this, &TFramStorico::ApplicaRicerca);
    connect(BtnApplicaSelezione, &QPushButton::clicked, this, &TFramStorico::ApplicaSelezione);
    connect(PgcLati, &QTabWidget::currentChanged, this, &TFramStorico::ComputeFooters);
    connect(PgcSpesa, &QTabWidget::currentChanged, this, &TFramStorico::ComputeFooters);
    connect(PgcEntrata, &QTabWidget::currentChanged, this, &TFramStorico::ComputeFooters);
}

// Makes the data set, the grid and the tab of one definition and appends its record. Called in
// list order, which makes index the record's position in m_grids. Nothing is queried here: opening
// is left to openGrid.
void TFramStorico::buildGrid(int index) {
    auto* g = new GridInfo;
    g->def = Defs().at(index);
    // Appended before the rest is set up, so indexOf can already see this grid and its
    // predecessors when the master is looked up below.
    m_grids.append(g);
    const QString name = QString::fromLatin1(g->def.dataSet);
    g->columns = ParseColumns(g->def.columns);
    g->sums = QString::fromLatin1(g->def.sums).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    g->ds = new TCVOraQuery(m_session, QString::fromUtf8(g->def.sql), this);
    g->ds->setObjectName(name);
    // The language columns among those shown (each must be in the result).
    static const QStringList languageColumns = {QStringLiteral("OGGETTO"), QStringLiteral("NOTE"), QStringLiteral("DESCASSA"),
                                                QStringLiteral("OGGETTOTEST"), QStringLiteral("OGGETTODETT")};
    QStringList fields;
    QStringList language;
    for (const auto& c : g->columns) {
        fields << c.first;
        if (languageColumns.contains(c.first)) language << c.first;
        if (TypeOf(c.first) != FieldType::Unknown) g->ds->setColumnType(c.first, TypeOf(c.first));
    }
    g->ds->setMultiLanguageFields(language);
    // DTAANN is not among the shown columns of these grids, so the loop over the columns has not
    // given it a type. RowAnnulled and updateFooter need the field to tell annulled rows.
    if (g->def.withoutAnnulled) g->ds->setColumnType(QStringLiteral("DTAANN"), FieldType::Date);
    g->source = new TDataSource(g->ds, this);
    const auto cols = g->columns;
    // Labels are put on again after each opening. A column missing from the result is passed over,
    // so a caption for an absent field does no harm. The lambda keeps its own copy of the column
    // list.
    connect(g->ds, &TDataSet::afterOpen, this, [ds = g->ds, cols] {
        for (const auto& c : cols)
            if (TField* f = ds->findField(c.first)) f->setDisplayLabel(c.second);
    });

    auto* page = new QWidget;
    auto* pl = new QVBoxLayout(page);
    pl->setContentsMargins(2, 2, 2, 2);
    g->grid = new controls::TCVwwDBGrid(page);
    g->grid->setObjectName(QStringLiteral("Grd") + name);
    g->grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->grid->SetDataSource(g->source);
    g->grid->SetColumns(fields);
    // The grids whose rows may be annulled and are coloured for it. Their queries must return
    // DTAANN; where the field is missing RowAnnulled answers false and the rows keep the usual
    // colours.
    if (name == QLatin1String("CFManCred") || name == QLatin1String("CfRevDeb") || name == QLatin1String("CFFattCred") ||
        name == QLatin1String("CFFattDeb")) {
        g->ds->setColumnType(QStringLiteral("DTAANN"), FieldType::Date);
        g->grid->setItemDelegate(new AnnulledDelegate(this, name, g->grid));
    }
    g->grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack because exec() waits for the choice. The name is captured by
    // value, as the local variable is gone by the time the menu is asked for. Positions arrive in
    // viewport coordinates, hence the mapping from the viewport.
    connect(g->grid, &QWidget::customContextMenuRequested, this, [this, name, grid = g->grid](const QPoint& at) {
        QMenu menu;
        menu.addAction(tr("Html"), this, [this, name] { Export(name, table::GridExportKind::Html); });
        menu.addAction(tr("Excel"), this, [this, name] { Export(name, table::GridExportKind::Slk); });
        menu.addAction(tr("Testo"), this, [this, name] { Export(name, table::GridExportKind::Text); });
        menu.exec(grid->viewport()->mapToGlobal(at));
    });

    // An empty master name marks a main grid; the test looks at the first character of the C
    // string.
    const bool main = *g->def.master == 0;
    if (main) {
        g->stack = new QStackedWidget(page);
        g->stack->addWidget(g->grid);
        auto* none = TrCaption(new QLabel(g->stack), QT_TR_NOOP("Dati non presenti"), tr);
        none->setObjectName(QStringLiteral("LblNoData") + name);
        none->setAlignment(Qt::AlignCenter);
        g->stack->addWidget(none);
        // Starts on the label, since no data set is open yet. updateFooter turns to the grid once
        // there are rows.
        g->stack->setCurrentIndex(1);
        pl->addWidget(g->stack, 2);
    } else {
        pl->addWidget(g->grid, 1);
    }
    if (!g->sums.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        // One caption and one value label for each summed field. The caption is the title of the
        // column with the same field name: IMPCRED in CFImpCred gives "Importo Dettaglio:".
        for (const QString& f : g->sums) {
            QString caption = f;
            for (const auto& c : cols)
                if (c.first == f) caption = c.second;
            row->addWidget(new QLabel(caption + QStringLiteral(":"), page));
            auto* l = new QLabel(page);
            l->setObjectName(QStringLiteral("LblTot") + name + QLatin1Char('_') + f);
            l->setMinimumWidth(90);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->footers.insert(f, l);
            row->addWidget(l);
        }
        pl->addLayout(row);
    }
    // The detail button goes only with payment orders and collection orders, as DettagliMandato
    // and DettagliReversale read the current row of exactly these two data sets.
    if (main && (name == QLatin1String("CFManCred") || name == QLatin1String("CfRevDeb"))) {
        const bool orders = name == QLatin1String("CFManCred");
        auto* row = new QHBoxLayout;
        auto* btn = TrCaption(new QPushButton(page), QT_TR_NOOP("dettagli"), tr);
        btn->setObjectName(orders ? QStringLiteral("BtnDettagliMandato") : QStringLiteral("BtnDettagliReversale"));
        row->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Premere"), tr));
        row->addWidget(btn);
        row->addWidget(new QLabel(orders ? tr("per visualizzare ulteriori informazioni del mandato")
                                         : tr("per visualizzare ulteriori informazioni della reversale"),
                                  page));
        row->addStretch();
        pl->addLayout(row);
        connect(btn, &QPushButton::clicked, this, orders ? &TFramStorico::DettagliMandato : &TFramStorico::DettagliReversale);
    }

    if (main) {
        auto* linked = new QTabWidget(page);
        linked->setObjectName(QStringLiteral("PgcCollegati") + name);
        pl->addWidget(linked, 1);
        // The tab widget for linked grids is left as a property of the main page, from where the
        // linked grids built next pick it up. It is stored as QObject*, so the reader has to cast
        // it back.
        page->setProperty("linkedTabs", QVariant::fromValue<QObject*>(linked));
        g->page = page;
        g->tabs = g->def.side == Spesa ? PgcSpesa : PgcEntrata;
        g->tabs->addTab(page, tr(g->def.caption));
    } else {
        // The result is used without a check: a misspelled master name, or one placed later in the
        // list, would give -1 and an invalid index here. Setting the master source ties the
        // parameters of this query to the current main row.
        g->master = indexOf(QString::fromLatin1(g->def.master));
        GridInfo* m = m_grids.at(g->master);
        g->ds->setMasterSource(m->source);
        auto* linked = qobject_cast<QTabWidget*>(m->page->property("linkedTabs").value<QObject*>());
        linked->addTab(page, tr(g->def.caption));
        g->page = page;
        g->tabs = linked;
    }
    // Linked grids reopen when their main row is loaded, outside ComputeFooters, which handles
    // main grids alone. Their totals are therefore computed on their own opening.
    if (!g->sums.isEmpty() && !main)
        connect(g->ds, &TDataSet::afterOpen, this, [this, index] { updateFooter(index); });
}

// Position of a data set by name, ignoring case, or -1. The names in Defs() must stay different
// even without regard to case, as the first match wins.
int TFramStorico::indexOf(const QString& dataSet) const {
    for (int i = 0; i < m_grids.size(); ++i)
        if (QString::fromLatin1(m_grids.at(i)->def.dataSet).compare(dataSet, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TCVOraQuery* TFramStorico::DataSet(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_grids.at(i)->ds;
}

controls::TCVwwDBGrid* TFramStorico::Grid(const QString& dataSet) const {
    const int i = indexOf(dataSet);
    return i < 0 ? nullptr : m_grids.at(i)->grid;
}

// Null for an unknown data set and also for a field that is not summed there, since the hash
// returns a null pointer for a missing key.
QLabel* TFramStorico::Footer(const QString& dataSet, const QString& field) const {
    const int i = indexOf(dataSet);
    return i < 0 ? nullptr : m_grids.at(i)->footers.value(field);
}

// False for an unknown name and for linked grids too, which have no stack. For a main grid it
// reflects the last updateFooter, not the data set directly.
bool TFramStorico::GridShown(const QString& dataSet) const {
    const int i = indexOf(dataSet);
    return i >= 0 && m_grids.at(i)->stack && m_grids.at(i)->stack->currentIndex() == 0;
}

// Speaks of the tab within its own tab widget; a tab may count as shown while the whole side is
// hidden for the subject's kind.
bool TFramStorico::TabShown(const QString& dataSet) const {
    const int i = indexOf(dataSet);
    if (i < 0) return false;
    const GridInfo* g = m_grids.at(i);
    return g->tabs->isTabVisible(g->tabs->indexOf(g->page));
}

// A row is annulled when its DTAANN is filled. Called by the delegate while painting, so it
// answers false, without reading more, for a closed data set, a result without DTAANN or a row not
// fetched yet.
bool TFramStorico::RowAnnulled(const QString& dataSet, int row) const {
    const int i = indexOf(dataSet);
    if (i < 0) return false;
    TCVOraQuery* ds = m_grids.at(i)->ds;
    const TField* f = ds->active() ? ds->findField(QStringLiteral("DTAANN")) : nullptr;
    return f && row >= 0 && row < ds->fetchedRecordCount() && !ds->isNullAt(row, f->index());
}

// Kind "C" has expenditure alone, "D" revenue alone, and another kind both. With an empty code
// both are false, which closes the two sides.
bool TFramStorico::expenditure() const { return !m_code.isEmpty() && m_kind != QLatin1String("D"); }
bool TFramStorico::revenue() const { return !m_code.isEmpty() && m_kind != QLatin1String("C"); }

// Sets the year range to the working year at both ends, so 2024 gives "from 2024 to 2024", and
// lifts the limits on the invoice registration year. It opens nothing: the values count from the
// next Enter or Applica command. Boxes left unticked save their queries when the subject is
// entered.
void TFramStorico::ResetCriteria(int workingYear) {
    EdtEserDa->setText(QString::number(workingYear));
    EdtEserA->setText(QString::number(workingYear));
    EdtEserRegDa->clear();
    EdtEserRegA->clear();
    for (QCheckBox* c : {ChkAccertamenti, ChkFattureE, ChkImpegni, ChkFattureS}) c->setChecked(true);
    for (QCheckBox* c : {ChkReversali, ChkLiquidazioni, ChkMandati}) c->setChecked(false);
}

// Leave must come first: with the previous subject's data sets still open, ApplicaSelezione would
// find them active and keep showing the old rows. As they are closed, ApplicaRicerca reopens none
// and merely refreshes the footers, and the first queries come from ApplicaSelezione.
void TFramStorico::Enter(const QString& code, const QString& kind, const QString& name) {
    Leave();
    m_code = code.trimmed();
    m_kind = kind;
    LblCodice->setText(m_code);
    LblDenominazione->setText(name);
    if (m_code.isEmpty()) return; // a subject not saved yet has no history
    // Boxes of the side the subject doesn't have are disabled but keep their tick, so the choice
    // is still there for the next subject. The tick opens nothing meanwhile, because openGrid
    // checks the side itself.
    for (QCheckBox* c : {ChkAccertamenti, ChkReversali, ChkFattureE, ChkBuoniE}) c->setEnabled(kind != QLatin1String("C"));
    for (QCheckBox* c : {ChkImpegni, ChkLiquidazioni, ChkMandati, ChkFattureS, ChkBuoniS}) c->setEnabled(kind != QLatin1String("D"));
    PgcLati->setTabVisible(0, expenditure());
    PgcLati->setTabVisible(1, revenue());
    ApplicaRicerca();
    ApplicaSelezione();
}

void TFramStorico::Leave() {
    for (GridInfo* g : m_grids) g->ds->close();
}

// Opens or reopens one grid for the current subject, reading the criteria afresh, and for a main
// grid goes on to its linked ones. It does nothing without a code or when the subject lacks that
// side, so callers needn't check. Database errors end here in a message.
void TFramStorico::openGrid(int index) {
    GridInfo* g = m_grids.at(index);
    if (m_code.isEmpty()) return;
    if ((g->def.side == Spesa && !expenditure()) || (g->def.side == Entrata && !revenue())) return;
    try {
        // Closed before the filter and parameters change, so that the opening below runs the query
        // again instead of keeping the old rows.
        g->ds->close();
        if (g->master < 0) {
            // The criteria are bound values; only the shape of the condition is spelled here.
            QStringList cond;
            QVariantList values;
            const QString from = EdtEserDa->text().trimmed();
            const QString to = EdtEserA->text().trimmed();
            // An empty box adds no condition. Years 2022 and 2024 give "( ESER >= :ESERDA ) and (
            // ESER <= :ESERA )"; with the second box empty only the first part remains, and with
            // both empty the filter text is empty, which also clears that of an earlier search.
            if (g->def.filter == YearFilter) {
                if (!from.isEmpty()) cond << QStringLiteral("( ESER >= :ESERDA )");
                if (!to.isEmpty()) cond << QStringLiteral("( ESER <= :ESERA )");
            } else if (g->def.filter == InvoiceFilter) {
                // Dates are ISO text: the year is their first four characters.
                if (!from.isEmpty()) cond << QStringLiteral("( SUBSTR(DTAFAT,1,4) >= :FATDA )");
                if (!to.isEmpty()) cond << QStringLiteral("( SUBSTR(DTAFAT,1,4) <= :FATA )");
                if (!EdtEserRegDa->text().trimmed().isEmpty()) cond << QStringLiteral("( SUBSTR(DTAREG,1,4) >= :REGDA )");
                if (!EdtEserRegA->text().trimmed().isEmpty()) cond << QStringLiteral("( SUBSTR(DTAREG,1,4) <= :REGA )");
            }
            g->ds->setFilterSql(cond.join(QStringLiteral(" and ")));
            g->ds->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(m_code.toLongLong());
            // Looks each parameter up first, so the whole list can be offered to every main grid:
            // those not spelled in the filter just built are skipped. An empty year becomes 0 in
            // toLongLong(), but then its condition is not there and the 0 is not used.
            auto set = [&](const char* p, const QVariant& v) {
                if (TParam* par = g->ds->findParam(QString::fromLatin1(p))) par->setValue(v);
            };
            set("ESERDA", from.toLongLong());
            set("ESERA", to.toLongLong());
            set("FATDA", from);
            set("FATA", to);
            set("REGDA", EdtEserRegDa->text().trimmed());
            set("REGA", EdtEserRegA->text().trimmed());
        }
        g->ds->open();
        // Walks on from the main grid while the master index matches and stops at the first that
        // differs: CFImpCred at 0 opens 1, 2 and 3 and stops at CfLiqCred, whose master is -1. It
        // comes after open() because the linked queries need a main row. Each call has its own
        // try, so an error in one linked grid doesn't stop its siblings; an error in the main grid
        // skips them.
        if (g->master < 0)
            for (int i = index + 1; i < m_grids.size() && m_grids.at(i)->master == index; ++i) openGrid(i);
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(tr("Situazione Contabile"), e.message(), IconError, BtnOk);
    }
}

// Reopens with the new years the main grids already open, including those whose tab has since been
// hidden, so that they are up to date when ticked again. Those never opened stay closed until
// ApplicaSelezione asks for them.
void TFramStorico::ApplicaRicerca() {
    for (int i = 0; i < m_grids.size(); ++i)
        if (m_grids.at(i)->master < 0 && m_grids.at(i)->ds->active()) openGrid(i);
    update();
    ComputeFooters();
}

// Shows the tabs of the ticked boxes and opens those not open yet. Unticking hides the tab but
// leaves its data set open, so ticking it again costs no query. Changed years are not applied here
// to grids already open; that is the work of ApplicaRicerca.
void TFramStorico::ApplicaSelezione() {
    // The keys are compared exactly, unlike in indexOf, and must cover every main grid: the box
    // found is used at once below, so a main grid added to Defs() without an entry here would give
    // a null pointer.
    const QHash<QString, QCheckBox*> boxes = {
        {QStringLiteral("CFAccDeb"), ChkAccertamenti}, {QStringLiteral("CfRevDeb"), ChkReversali},
        {QStringLiteral("CFFattDeb"), ChkFattureE},    {QStringLiteral("ECBecE"), ChkBuoniE},
        {QStringLiteral("CFImpCred"), ChkImpegni},     {QStringLiteral("CfLiqCred"), ChkLiquidazioni},
        {QStringLiteral("CFManCred"), ChkMandati},     {QStringLiteral("CFFattCred"), ChkFattureS},
        {QStringLiteral("ECBecS"), ChkBuoniS}};
    for (int i = 0; i < m_grids.size(); ++i) {
        GridInfo* g = m_grids.at(i);
        if (g->master >= 0) continue;
        const bool on = boxes.value(QString::fromLatin1(g->def.dataSet))->isChecked();
        g->tabs->setTabVisible(g->tabs->indexOf(g->page), on);
        if (on && !g->ds->active()) openGrid(i);
    }
    ComputeFooters();
}

// Brings a grid's "no data" label and totals in line with its data set. A closed data set shows
// the label and totals of zero. The stack is settled before the early return, so main grids
// without sums, such as the vouchers, are handled too.
void TFramStorico::updateFooter(int index) {
    GridInfo* g = m_grids.at(index);
    if (g->stack) g->stack->setCurrentIndex(g->ds->active() && !g->ds->isEmpty() ? 0 : 1);
    if (g->sums.isEmpty()) return;
    QHash<QString, qint64> totals;
    if (g->ds->active()) {
        // The rest of the rows is read first, since the loop runs over fetched records; a partial
        // read would give partial totals. With many rows this is the costly step.
        g->ds->fetchAll();
        const TField* annulled = g->def.withoutAnnulled ? g->ds->findField(QStringLiteral("DTAANN")) : nullptr;
        for (int rec = 0; rec < g->ds->fetchedRecordCount(); ++rec) {
            // Annulled orders stay in the grid but not in the totals.
            if (annulled && !g->ds->isNullAt(rec, annulled->index())) continue;
            for (const QString& f : g->sums)
                if (const TField* field = g->ds->findField(f)) totals[f] += g->ds->valueAt(rec, field->index()).toLongLong();
        }
    }
    for (const QString& f : g->sums) g->footers.value(f)->setText(FormatCurrency(Amount::fromCents(totals.value(f))));
}

// Goes over the main grids on both sides, not just the tab in view, and so reads the open ones to
// their end. It also runs on every change of tab.
void TFramStorico::ComputeFooters() {
    for (int i = 0; i < m_grids.size(); ++i)
        if (m_grids.at(i)->master < 0) updateFooter(i);
}

// Exports the grid named, main or linked, and returns what ExportGridNamed gives back. An unknown
// name yields an empty string silently, a closed or empty data set a warning and an empty string.
QString TFramStorico::Export(const QString& dataSet, table::GridExportKind kind) {
    const int i = indexOf(dataSet);
    if (i < 0) return {};
    GridInfo* g = m_grids.at(i);
    if (!g->ds->active() || g->ds->isEmpty()) {
        ShowMsgDlg(tr("Situazione Contabile"), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    return table::ExportGridNamed(g->grid, kind);
}

// Finds the main grid by comparing its page with the page in view, so linked grids are left to
// their context menu. An empty string comes back if no main grid owns that page.
QString TFramStorico::ExportCurrent(table::GridExportKind kind) {
    QTabWidget* side = PgcLati->currentIndex() == 0 ? PgcSpesa : PgcEntrata;
    QWidget* page = side->currentWidget();
    for (const GridInfo* g : m_grids)
        if (g->master < 0 && g->page == page) return Export(QString::fromLatin1(g->def.dataSet), kind);
    return {};
}

void TFramStorico::DettagliMandato() {
    TCVOraQuery* q = DataSet(QStringLiteral("CFManCred"));
    // The button can be pressed with nothing loaded; leaving here avoids reading IDMAND without a
    // current record.
    if (!q->active() || q->isEmpty()) return;
    TFormDlgDettMan::ShowForm(m_session, q->fieldByName(QStringLiteral("IDMAND"))->asString(), m_code, this);
}

// Same path as DettagliMandato for collection orders: it takes IDREV from the row selected in
// CfRevDeb and hands it on with the subject's code.
void TFramStorico::DettagliReversale() {
    TCVOraQuery* q = DataSet(QStringLiteral("CfRevDeb"));
    if (!q->active() || q->isEmpty()) return;
    TFormDlgDettRev::ShowForm(m_session, q->fieldByName(QStringLiteral("IDREV"))->asString(), m_code, this);
}


// Sets again the captions registered with TrCaption and SetTrCaption under this widget.
void TFramStorico::retranslateUi() { RetranslateCaptions(this); }

void TFramStorico::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed. The event is passed on to
    // the base class in every case, so its own handling still takes place.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::creditors
