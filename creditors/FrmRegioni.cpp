/*
 * Edits the regions through a name edit and an autonomy check box, tied to the columns DESREGIONE
 * and INDAUTONOMA of DM()->CPRegioni, the dataset the form works on. Open fills the grid and loads
 * the first row; afterwards, scrolling reloads the edits while the form is in search mode.
 * OwnChecks turns down a repeated name on insertion, and InsArgs and UpdArgs hand over the values
 * to be written as plain ordered lists.
 */
#include "creditors/FrmRegioni.h"
#include "core/controls/Captions.h"

#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace corvan::creditors {

namespace {
const QString kItaly = QStringLiteral("1");
}

TFormRegioni::TFormRegioni(QWidget* parent) : TFormPlaceTable(parent)
{
    setObjectName(QStringLiteral("FormRegioni"));
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Regioni "), tr);
    EditGrid()->addWidget(group, 0, 0);
    auto* g = new QGridLayout(group);
    EdtRegione = PlaceEdit(group, "EdtRegione", 200);
    EdtRegione->SetMultiLanguage(true);
    EdtRegione->SetMandatory(true);
    ChkAutonoma = TrCaption(new QCheckBox(group), QT_TR_NOOP("Autonoma"), tr);
    ChkAutonoma->setObjectName(QStringLiteral("ChkAutonoma"));
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Regione"), tr), 0, 0);
    g->addWidget(EdtRegione, 0, 1);
    g->addWidget(ChkAutonoma, 0, 2);

    SetEntity(kPlacesPackage, QStringLiteral("CPRegione"));
    SetMainDataSet(DM()->CPRegioni);
    AddField(EdtRegione, QStringLiteral("DESREGIONE"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(ChkAutonoma, QStringLiteral("INDAUTONOMA"), 0);
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        // Outside search mode a scroll must not reload the record, or it would overwrite what the
        // user is typing.
        if (Mode() == table::ModeRicerca)
            LoadRecord();
    });
    DBGrid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #C6DBE7; background: #FFFFFF; "
                                         "selection-color: blue; selection-background-color: #FFFFCE; }"));
    DBGrid->setAlternatingRowColors(true);
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Header sections are matched to columns by position, so this list must keep the order
        // given to SetColumns in Open: section 0 sorts by the name, section 1 by INDAUTONOMA.
        const QStringList cols{QStringLiteral("DESREGIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "INDAUTONOMA")};
        if (section >= 0 && section < cols.size())
            table::SortDataSetBy(DM()->CPRegioni, cols[section]);
    });
}

void TFormRegioni::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowPlaceForm<TFormRegioni>(caption, user, rights);
}

void TFormRegioni::Open()
{
    OpenOwned(DM()->CPRegioni);
    SetLabels(DM()->CPRegioni, {{QStringLiteral("DESREGIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Regione")},
                                {QStringLiteral("INDAUTONOMA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Autonoma")}});
    DBGrid->SetColumns({QStringLiteral("DESREGIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "INDAUTONOMA")});
    DM()->CPRegioni->first();
    LoadRecord();
}

void TFormRegioni::UpdateControls()
{
    TFormPlaceTable::UpdateControls();
    // The pointer is null until the constructor creates the check box; a call before that stops
    // after the base class's part.
    if (!ChkAutonoma)
        return;
    ChkAutonoma->setEnabled(Rights().read && Mode() != table::ModeRicerca);
    // "Conferma" in "RICERCA" searches: both stay available.
    BtnAnnulla->setEnabled(true);
    BtnConferma->setEnabled(true);
}

bool TFormRegioni::OwnChecks()
{
    // A new region must not repeat the name of another.
    if (Mode() == table::ModeInserimento) {
        // The name is compared trimmed and without regard to case, so " lazio" is refused when the
        // column holds "Lazio". An empty name is not looked up.
        const QString name = EdtRegione->GetText().trimmed();
        if (!name.isEmpty() && PlaceRowExists(QStringLiteral("SELECT 1 FROM CPREGIONE WHERE UPPER(DESREGIONE) = UPPER(?)"), {name})) {
            EdtRegione->Valid = false;
            table::ShowMandatoryMissing(Caption(), EdtRegione);
            return false;
        }
        EdtRegione->Valid = true;
    }
    return true;
}

// The values carry no names, so their order matters: nation, region name, S or N for the check
// box, session code and a closing "?".
QStringList TFormRegioni::InsArgs() const
{
    return {kItaly, EdtRegione->GetText(), ChkAutonoma->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), GetSessionCode(),
            QStringLiteral("?")};
}

QStringList TFormRegioni::UpdArgs() const
{
    // The key goes first, taken from the locked row when there is one and from the current row
    // otherwise. The values then follow in the order of InsArgs, without the closing "?".
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    args << kItaly << EdtRegione->GetText() << (ChkAutonoma->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
         << GetSessionCode();
    return args;
}

} // namespace corvan::creditors
