/*
 * Links a real-estate asset to a cadastre record, or changes such a link, for four kinds of asset
 * and two cadastres with the same code. A new link takes its record from the current row of a
 * register query opened here and shown in a grid; an existing one takes it from the caller's links
 * query. The names of the stored functions are composed from the kind, the cadastre and the
 * action. The links query is not owned and must stay on its row until the dialog has closed,
 * because saving and releasing read the key from it.
 */
#include "inventory/real_estate/FrmDlgCatasto.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory {

namespace {

// The same column name identifies the record in the register and in the links query, which lets
// recordKey read either one.
const char* KeyOf(bool urban) { return urban ? "IDCATASTOURBANO" : "IDCATASTOTERRENI"; }

} // namespace

// Only buildings use PkInventario. A public work with the urban cadastre gives "PkInventarioBis"
// and "PIOpereCatUrb". Another kind gives two empty strings, and callers test the package for that
// before calling anything.
std::pair<QString, QString> TFormDlgCatasto::Functions(int kind, bool urban)
{
    const char* stem = kind == dialogs::KindBuilding ? "Fabbr"
        : kind == dialogs::KindLand                  ? "Terreni"
        : kind == dialogs::KindRoad                  ? "ReteViar"
        : kind == dialogs::KindPublicWork            ? "Opere"
                                                     : nullptr;
    if (!stem)
        return {};
    return { kind == dialogs::KindBuilding ? L("PkInventario") : L("PkInventarioBis"), L("PI%1%2").arg(L(stem), urban ? L("CatUrb") : L("CatTerr")) };
}

TFormDlgCatasto::TFormDlgCatasto(int kind, bool urban, const QString& mode, const QString& assetKey, TDataSet* links, QWidget* parent)
    : TCardDialog("FormDlgCatasto", mode, assetKey, kind, parent), m_urban(urban), m_links(links)
{
    TrCaption(this, QT_TR_NOOP("Catasto"), tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    LbRecord = Named(new QLabel(this), "LbRecord");
    top->addWidget(LbRecord);
    if (!Editing()) {
        // the register to choose the record from
        const QString key = L(KeyOf(urban));
        // The key is selected twice, as ID and under its own name, which recordKey needs. Sorting
        // by 8 and 9 means city and cadastral district, counted from ID as 1, so a column inserted
        // before them changes the order. The outer joins keep records that have no city or
        // district.
        QString text = L("SELECT r.%1 AS ID, r.%1, r.PARTITA, r.FOGLIO, r.PARTICELLA, r.SUBPARTICELLA, r.CLASSE, ").arg(key) +
            sql::Joined(L("c"), L("DESCITTA")) + L(", ") + sql::Joined(L("q"), L("DESCATQUARTIERE")) +
            (urban ? L(", r.IMPRENDITA FROM PICATASTOURBANO r") : L(", r.IMPREDDITOAGR, r.IMPREDDITODOM FROM PICATASTOTERRENI r")) +
            L(" LEFT JOIN CPCITTA c ON c.IDRCITTA = r.IDRCITTA LEFT JOIN PICATQUARTIERI q ON q.IDCATQUARTIERE = r.IDCATQUARTIERE") +
            sql::Separator() + L(" ORDER BY 8, 9, r.PARTITA, r.FOGLIO, r.PARTICELLA");
        TDataSource* source = nullptr;
        m_register = sql::Make(this, movements::TDMGestGenerale::instance() ? movements::TDMGestGenerale::instance()->Session() : nullptr,
            urban ? "PICatastoUrbano" : "PICatastoTerreni", text, &source, { L("DESCITTA"), L("DESCATQUARTIERE") }, KeyOf(urban));
        // One list serves both cadastres: the urban query has only the first of these columns, the
        // land query the other two.
        for (const char* a : { "IMPRENDITA", "IMPREDDITOAGR", "IMPREDDITODOM" })
            m_register->setColumnType(L(a), FieldType::Amount);
        DBGridCatasto = Named(new controls::TCVwwDBGrid(this), "DBGridCatasto");
        DBGridCatasto->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGridCatasto->SetColumns({ L("DESCITTA"), L("DESCATQUARTIERE"), L("PARTITA"), L("FOGLIO"), L("PARTICELLA"), L("SUBPARTICELLA"), L("CLASSE"),
            urban ? L("IMPRENDITA") : L("IMPREDDITOAGR") });
        DBGridCatasto->SetColumnTitles({ { "DESCITTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Com.") },
            { "DESCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comune Cat.") },
            { "PARTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita") }, { "FOGLIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Foglio") },
            { "PARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Part.lla") },
            { "SUBPARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "SubPart.lla") }, { "CLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") },
            { "IMPRENDITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rend.") }, { "IMPREDDITOAGR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Red.Agr.") } });
        top->addWidget(DBGridCatasto, 1);
        m_register->open();
        DBGridCatasto->SetDataSource(source);
        // Connected after the open, so the first record does not arrive through this signal; the
        // end of the constructor shows it explicitly.
        connect(m_register, &TDataSet::afterScroll, this, [this] { showRecord(m_register); });
    }
    auto* group = new QGroupBox(this);
    auto* form = new QFormLayout(group);
    EdtDataI = Named(new controls::TCVDBDateTime(group), "EdtDataI");
    EdtDataI->SetMandatory(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data inizio"), tr), EdtDataI);
    EdtDataF = Named(new controls::TCVDBDateTime(group), "EdtDataF");
    EdtDataF->setToolTip(tr("Data esecutività"));
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data fine"), tr), EdtDataF);
    EdtPerc = Named(new controls::TCVCurrencyEdit(group), "EdtPerc");
    EdtPerc->SetPercentage(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Percentuale"), tr), EdtPerc);
    top->addWidget(group);
    finishLayout(top);

    if (Editing() && m_links) {
        showRecord(m_links);
        EdtDataI->SetText(Shown(m_links, "DTAINIZIO"));
        EdtDataF->SetText(Shown(m_links, "DTAFINE"));
        // The share is shown with a decimal comma: "33.5" becomes "33,5", and save sends the text
        // in that form.
        EdtPerc->SetText(Field(m_links, "PERCAPPARTEN").replace(QLatin1Char('.'), QLatin1Char(',')));
        // an ended link changes only its end
        const bool ended = !Field(m_links, "DTAFINE").isEmpty();
        // Disabled fields still feed save, so an ended link sends its stored start and share back
        // along with the new end.
        EdtDataI->setEnabled(!ended);
        EdtPerc->setEnabled(!ended);
    } else if (m_register) {
        // Shows the record that is current on opening, which is the one saved if the user never
        // moves in the grid.
        showRecord(m_register);
    }
}

// The child widgets and queries are destroyed after this body. Detaching the grid first keeps it
// from using a source that may go before it. When a link is being changed there is no grid.
TFormDlgCatasto::~TFormDlgCatasto()
{
    if (DBGridCatasto)
        DBGridCatasto->SetDataSource(nullptr);
}

// Empty fields leave double blanks in the joined text, which simplified() removes: "Roma", "",
// "12", "3", "45", "" reads "Roma 12 3 45". With no current record the label is cleared, so it
// cannot keep the previous one.
void TFormDlgCatasto::showRecord(TDataSet* from)
{
    if (!from || !from->active() || from->isEmpty()) {
        LbRecord->clear();
        return;
    }
    LbRecord->setText(QStringList { Shown(from, "DESCITTA"), Shown(from, "DESCATQUARTIERE"), Field(from, "PARTITA"), Field(from, "FOGLIO"),
        Field(from, "PARTICELLA"), Field(from, "SUBPARTICELLA") }
                          .join(L(" "))
                          .simplified());
}

// For a new link the grid's current row is the choice, with no separate selection step. In a
// change the record stays that of the link.
QString TFormDlgCatasto::recordKey() const
{
    return Field(Editing() ? m_links : static_cast<TDataSet*>(m_register), KeyOf(m_urban));
}

// The kind is tested before the dialog is built, since without function names it could neither
// save nor release.
int TFormDlgCatasto::ShowForm(int kind, bool urban, const QString& mode, const QString& assetKey, TDataSet* links)
{
    if (Functions(kind, urban).first.isEmpty())
        return dialogs::mrCancel;
    TFormDlgCatasto dialog(kind, urban, mode, assetKey, links);
    return dialog.run();
}

// A new link needs a register that is open and not empty, so that there is a current record to
// take. The start date is mandatory, while the end date and the share may be left empty.
bool TFormDlgCatasto::check()
{
    const bool chosen = Editing() || (m_register && m_register->active() && !m_register->isEmpty());
    if (!chosen || EdtDataI->IsEmpty()) {
        say(tr("Errore : dati obbligatori non inseriti o errati"), IconInfo);
        return false;
    }
    return true;
}

bool TFormDlgCatasto::save()
{
    const auto [package, stem] = Functions(Kind(), m_urban);
    if (package.isEmpty())
        return false;
    // Insert and update take the same six arguments in the same order, so only the function name
    // differs.
    QStringList args { AssetKey(), recordKey(), EdtPerc->GetText().trimmed(), BlankEmptyDate(EdtDataI->GetText()), BlankEmptyDate(EdtDataF->GetText()),
        GetSessionCode() };
    // A change of a land asset's link to the land cadastre calls "fnPITerreniCatTerrUpd". The
    // UTF-8 temporaries live until the end of this statement, so their pointers must not be stored
    // for later use.
    return call(package.toUtf8().constData(), (L("fn") + stem + (Editing() ? L("Upd") : L("Ins"))).toUtf8().constData(), args);
}

// A new link holds no lock, so it succeeds without a call. For a change the asset, the record and
// the session identify the lock, and an unknown kind gives false.
bool TFormDlgCatasto::release()
{
    if (!Editing())
        return true;
    const auto [package, stem] = Functions(Kind(), m_urban);
    QStringList args { AssetKey(), recordKey(), GetSessionCode() };
    return !package.isEmpty() && call(package.toUtf8().constData(), (L("fn") + stem + L("Rls")).toUtf8().constData(), args);
}

} // namespace corvan::inventory
