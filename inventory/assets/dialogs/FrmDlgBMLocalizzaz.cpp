/*
 * Edits where a quantity of a movable asset stands and for how long. The hidden EdtCodLoc holds
 * the key of the chosen location: the search, the clear button and the location editor write to
 * it, and its textChanged signal makes locationChanged() fill the read-only labels from the shared
 * PILocalizzazioni query. When an existing period is edited, the fields are loaded from the
 * current row of PIBMLocalizzaz, and rowKey() reads that same row again for saving and releasing.
 * That row must therefore stay current while the dialog is open. check() runs on the fields before
 * save() turns them into a positional list of values.
 */
#include "inventory/assets/dialogs/FrmDlgBMLocalizzaz.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/FrmDlgLocaliz.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

TFormDlgBMLocalizzaz::TFormDlgBMLocalizzaz(const QString& mode, const QString& key, QWidget* parent)
    : TCardDialog("FormDlgBMLocalizzaz", mode, key, KindMovable, parent)
{
    TrCaption(this, QT_TR_NOOP("Gestione Localizzazioni"), tr, CaptionRole::WindowTitle);
    TDMInventario* dm = inv();
    // The base table has to be open before a key reaches EdtCodLoc, because locationChanged()
    // leaves the labels blank on an inactive query.
    OpenIfClosed(dm->PILocalizzazioni);

    auto* top = new QVBoxLayout(this);
    auto* place = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati locazione"), tr);
    auto* grid = new QGridLayout(place);
    // The field is never shown but keeps its name, since Ricerca() tells the lookup by that name
    // where to put the chosen key.
    EdtCodLoc = Named(new controls::TCVEdit(place), "EdtCodLoc");
    EdtCodLoc->hide();
    struct Shown_ {
        QLabel** label;
        const char* name;
        const char* caption;
    };
    // two columns: the street's part on the left, the building's on the right
    const Shown_ shown[] = { { &EdtToponim, "EdtToponim", QT_TR_NOOP("Toponimo") }, { &EdtStrada, "EdtStrada", QT_TR_NOOP("Strada") },
        { &EdtNCivico, "EdtNCivico", QT_TR_NOOP("N° Civico") }, { &EdtLettera, "EdtLettera", QT_TR_NOOP("Lettera") },
        { &EdtScala, "EdtScala", QT_TR_NOOP("Scala") }, { &EdtPiano, "EdtPiano", QT_TR_NOOP("Piano") },
        { &EdtInterno, "EdtInterno", QT_TR_NOOP("Interno") }, { &EdtEdificio, "EdtEdificio", QT_TR_NOOP("Edificio") },
        { &EdtLocale, "EdtLocale", QT_TR_NOOP("Locale") }, { &EdtCitta, "EdtCitta", QT_TR_NOOP("Citta'") },
        { &EdtFrazione, "EdtFrazione", QT_TR_NOOP("Frazione") } };
    int i = 0;
    for (const Shown_& s : shown) {
        *s.label = Named(new QLabel(place), s.name);
        (*s.label)->setFrameShape(QFrame::StyledPanel);
        (*s.label)->setMinimumWidth(180);
        // Six captions fill one pair of columns before the next pair begins. Piano, with i = 5,
        // lands in row 5, column 0; Interno, with i = 6, in row 0, column 2; Frazione, with i =
        // 10, in row 4, column 2.
        const int row = i % 6, column = (i / 6) * 2;
        grid->addWidget(TrCaption(new QLabel(place), s.caption, tr), row, column);
        grid->addWidget(*s.label, row, column + 1);
        ++i;
    }
    auto* choose = new QHBoxLayout;
    BtnLkLoc = TrCaption(Named(new QPushButton(place), "BtnLkLoc"), QT_TR_NOOP("Ricerca"), tr);
    TrCaption(BtnLkLoc, QT_TR_NOOP("Seleziona locazione esistente"), tr, CaptionRole::ToolTip);
    BtnDelLoc = TrCaption(Named(new QPushButton(place), "BtnDelLoc"), QT_TR_NOOP("Svuota"), tr);
    TrCaption(BtnDelLoc, QT_TR_NOOP("Elimina la selezione"), tr, CaptionRole::ToolTip);
    choose->addWidget(BtnLkLoc);
    choose->addWidget(BtnDelLoc);
    choose->addStretch();
    auto* base = TrCaption(new QGroupBox(place), QT_TR_NOOP("Tabella di base localizzazioni"), tr);
    auto* baseRow = new QHBoxLayout(base);
    BtnInsLoc = TrCaption(Named(new QPushButton(base), "BtnInsLoc"), QT_TR_NOOP("Nuova"), tr);
    TrCaption(BtnInsLoc, QT_TR_NOOP("Inserisci una nuova locazione"), tr, CaptionRole::ToolTip);
    BtnUpdLoc = TrCaption(Named(new QPushButton(base), "BtnUpdLoc"), QT_TR_NOOP("Modifica"), tr);
    TrCaption(BtnUpdLoc, QT_TR_NOOP("Modifica locazione selezionata"), tr, CaptionRole::ToolTip);
    baseRow->addWidget(BtnInsLoc);
    baseRow->addWidget(BtnUpdLoc);
    choose->addWidget(base);
    // Row 6 is the first one free below the six label rows; the buttons span all four columns. A
    // longer list of labels would need the divisor above and this row changed together.
    grid->addLayout(choose, 6, 0, 1, 4);
    top->addWidget(place);

    auto* period = new QGroupBox(this);
    auto* form = new QFormLayout(period);
    EdtQta = Named(new QSpinBox(period), "EdtQta");
    // The lower bound keeps a period from being saved with no units at all.
    EdtQta->setRange(1, 10000000);
    EdtQta->setValue(1);
    form->addRow(TrCaption(new QLabel(period), QT_TR_NOOP("Quantita'"), tr), EdtQta);
    EdtDataInizio = Named(new controls::TCVDBDateTime(period), "EdtDataInizio");
    EdtDataFine = Named(new controls::TCVDBDateTime(period), "EdtDataFine");
    auto* dates = new QHBoxLayout;
    dates->addWidget(EdtDataInizio);
    dates->addWidget(TrCaption(new QLabel(period), QT_TR_NOOP("Data fine"), tr));
    dates->addWidget(EdtDataFine);
    dates->addStretch();
    form->addRow(TrCaption(new QLabel(period), QT_TR_NOOP("Data inizio"), tr), dates);
    top->addWidget(period);
    finishLayout(top);
    FollowDateColour(EdtDataInizio);
    FollowDateColour(EdtDataFine);

    // Connected before the row is loaded, so that setting the key further down also fills the
    // labels.
    connect(EdtCodLoc, &QLineEdit::textChanged, this, [this] { locationChanged(); });
    connect(BtnLkLoc, &QPushButton::clicked, this, [this] { Ricerca(); });
    connect(BtnDelLoc, &QPushButton::clicked, this, [this] { Svuota(); });
    connect(BtnInsLoc, &QPushButton::clicked, this, [this] { Nuova(); });
    connect(BtnUpdLoc, &QPushButton::clicked, this, [this] { ModificaLocalizzazione(); });

    // A new period gets a proposed start date, worked out from the asset's key and the table of
    // periods, and the default quantity of 1. Returning here keeps values of whatever row is
    // current out of the new one.
    if (!Editing()) {
        EdtDataInizio->SetText(NextStartDate(dm->Session(), L("PIBENIMOBLOCALIZZ"), KindMovable, key));
        return;
    }
    TDataSet* row = dm->PIBMLocalizzaz;
    EdtCodLoc->SetText(Field(row, "IDLOCALIZZAZ"));
    // An empty or unreadable quantity converts to 0 and is raised to 1, the smallest value the
    // spin box accepts.
    EdtQta->setValue(qMax(1, Field(row, "QUANTITA").toInt()));
    EdtDataInizio->SetText(Shown(row, "DTAINIZIO"));
    EdtDataFine->SetText(Shown(row, "DTAFINE"));
    // an ended period keeps where it stood and how many: only its end changes
    if (!Field(row, "DTAFINE").isEmpty())
        for (QWidget* w : std::initializer_list<QWidget*> { EdtDataInizio, EdtQta, BtnLkLoc, BtnDelLoc, BtnInsLoc, BtnUpdLoc })
            w->setEnabled(false);
}

int TFormDlgBMLocalizzaz::ShowForm(const QString& mode, const QString& key) { return Open<TFormDlgBMLocalizzaz>(mode, key); }

// Reads the key from the shared dataset at each call instead of keeping a copy, so moving that
// dataset's cursor would change which row save() and release() address.
QString TFormDlgBMLocalizzaz::rowKey() const { return Field(inv()->PIBMLocalizzaz, "IDBENEMOBLOCAL"); }

// Looks the key up in the open base table and copies the columns into the labels. An empty key, a
// closed table or a key not found blanks all of them, so no address of an earlier choice is left
// standing.
void TFormDlgBMLocalizzaz::locationChanged()
{
    const QString key = EdtCodLoc->GetText().trimmed();
    TCVOraQuery* places = inv()->PILocalizzazioni;
    // the location editor takes its lock stamp from the row this leaves current
    const bool found = !key.isEmpty() && places->active() && places->locate(L("IDLOCALIZZAZ"), key.toLongLong());
    const std::pair<QLabel*, const char*> shown[] = { { EdtToponim, "DESTOPONIMO" }, { EdtStrada, "DESSTRADA" }, { EdtNCivico, "NUMCIVICO" },
        { EdtLettera, "LETTERA" }, { EdtScala, "SCALA" }, { EdtPiano, "PIANO" }, { EdtInterno, "INTERNO" }, { EdtEdificio, "DESEDIFICIO" },
        { EdtLocale, "DESLOCALE" }, { EdtCitta, "DESCITTA" }, { EdtFrazione, "DESFRAZIONE" } };
    for (const auto& [label, column] : shown)
        label->setText(found ? Shown(places, column) : QString());
}

bool TFormDlgBMLocalizzaz::Ricerca()
{
    // INOUT sends the present key to the lookup and brings the chosen one back into EdtCodLoc,
    // whose change signal then refreshes the labels.
    table::TPar p;
    p.AddParam(L("EdtCodLoc"), L("IDLOCALIZZAZ"), EdtCodLoc->GetText().trimmed(), L("INOUT"));
    return table::ShowLookUp(this, p, inv()->DSLocalizzazioni, windowTitle(), QString());
}

// Opens the location editor for a new base record. The key goes in by reference and whatever it
// holds afterwards is written to EdtCodLoc, also when nothing was made.
bool TFormDlgBMLocalizzaz::Nuova()
{
    QString key = EdtCodLoc->GetText().trimmed();
    const bool made = TFormDlgLocaliz::ShowForm(QString(), L("INSERIMENTO"), key) == mrOk;
    // The refresh comes before the key is set, because locationChanged() can only find the new
    // location once the query has read it.
    if (made)
        table::RefreshKeepingPosition(inv()->PILocalizzazioni);
    EdtCodLoc->SetText(key);
    // Setting a text equal to the present one emits no textChanged, so the labels are also filled
    // directly.
    if (made)
        locationChanged();
    return made;
}

// Edits the base record of the chosen location, which is not the period itself. Without a chosen
// key there is nothing to edit, so the user gets a message and the editor stays closed.
bool TFormDlgBMLocalizzaz::ModificaLocalizzazione()
{
    QString key = EdtCodLoc->GetText().trimmed();
    if (key.isEmpty()) {
        say(tr("Nessun dato specificato"), IconInfo);
        return false;
    }
    if (TFormDlgLocaliz::ShowForm(QString(), L("MODIFICA"), key) != mrOk)
        return false;
    table::RefreshKeepingPosition(inv()->PILocalizzazioni);
    // The editor may hand back another key. In that case the change signal fills the labels; with
    // the same key no signal comes.
    if (key != EdtCodLoc->GetText().trimmed())
        EdtCodLoc->SetText(key);
    else
        locationChanged(); // the same location, its data perhaps changed
    return true;
}

// Empties the choice in this dialog and, through the signal, the labels; the record in the base
// table is not touched.
void TFormDlgBMLocalizzaz::Svuota() { EdtCodLoc->SetText(QString()); }

// Start date and location are mandatory. The end date may stay blank, which leaves the period
// open, and the quantity needs no test because the spin box bounds it.
bool TFormDlgBMLocalizzaz::check()
{
    if (EdtDataInizio->IsEmpty() || EdtCodLoc->GetText().trimmed().isEmpty()) {
        say(tr("Dati obbligatori non inseriti o errati."), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgBMLocalizzaz::save()
{
    // The values carry no names, so their order matters: asset, location, quantity, start, end,
    // session. Both dates pass through BlankEmptyDate() first.
    const QStringList values { AssetKey(), EdtCodLoc->GetText().trimmed(), QString::number(EdtQta->value()), BlankEmptyDate(EdtDataInizio->GetText()),
        BlankEmptyDate(EdtDataFine->GetText()), GetSessionCode() };
    return insertOrUpdate("PkInventario", "PIBeniMobLocalizz", values, rowKey());
}

bool TFormDlgBMLocalizzaz::release() { return releaseRow("PkInventario", "PIBeniMobLocalizz", rowKey()); }

} // namespace corvan::inventory::dialogs
