#include "creditors/FrmRegioni.h"

#include "creditors/FrmDMServizi.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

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
    auto* group = new QGroupBox(QStringLiteral(" Gestione Regioni "), EditPanel);
    EditGrid()->addWidget(group, 0, 0);
    auto* g = new QGridLayout(group);
    EdtRegione = PlaceEdit(group, "EdtRegione", 200);
    EdtRegione->SetMultiLanguage(true);
    EdtRegione->SetMandatory(true);
    ChkAutonoma = new QCheckBox(QStringLiteral("Autonoma"), group);
    ChkAutonoma->setObjectName(QStringLiteral("ChkAutonoma"));
    g->addWidget(new QLabel(QStringLiteral("Regione"), group), 0, 0);
    g->addWidget(EdtRegione, 0, 1);
    g->addWidget(ChkAutonoma, 0, 2);

    SetEntity(kPlacesPackage, QStringLiteral("CPRegione"));
    SetMainDataSet(DM()->CPRegioni);
    AddField(EdtRegione, QStringLiteral("DESREGIONE"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(ChkAutonoma, QStringLiteral("INDAUTONOMA"), 0);
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        if (Mode() == table::ModeRicerca)
            LoadRecord();
    });
    DBGrid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #C6DBE7; background: #FFFFFF; "
                                         "selection-color: blue; selection-background-color: #FFFFCE; }"));
    DBGrid->setAlternatingRowColors(true);
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QStringList cols{QStringLiteral("DESREGIONE"), QStringLiteral("INDAUTONOMA")};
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
    SetLabels(DM()->CPRegioni, {{QStringLiteral("DESREGIONE"), QStringLiteral("Regione")},
                                {QStringLiteral("INDAUTONOMA"), QStringLiteral("Autonoma")}});
    DBGrid->SetColumns({QStringLiteral("DESREGIONE"), QStringLiteral("INDAUTONOMA")});
    DM()->CPRegioni->first();
    LoadRecord();
}

void TFormRegioni::UpdateControls()
{
    TFormPlaceTable::UpdateControls();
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
        const QString name = EdtRegione->GetText().trimmed();
        if (!name.isEmpty() && PlaceRowExists(QStringLiteral("SELECT 1 FROM CPREGIONE WHERE UPPER(DESREGIONE) = UPPER(?)"), {name})) {
            EdtRegione->Valid = false;
            ShowMsgDlg(Caption(), QStringLiteral("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
            return false;
        }
        EdtRegione->Valid = true;
    }
    return true;
}

QStringList TFormRegioni::InsArgs() const
{
    return {kItaly, EdtRegione->GetText(), ChkAutonoma->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), GetSessionCode(),
            QStringLiteral("?")};
}

QStringList TFormRegioni::UpdArgs() const
{
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    args << kItaly << EdtRegione->GetText() << (ChkAutonoma->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
         << GetSessionCode();
    return args;
}

} // namespace corvan::creditors
