/*
 * Builds the provinces form on top of TFormPlaceTable, with three edits and a combo for the
 * region, which is sent by its ID. Open loads the regions before the provinces, then gives the
 * combo its rows again and loads the first record. OwnChecks refuses duplicates on insert and a
 * missing region in either mode, after which values() feeds InsArgs and UpdArgs for the stored
 * calls. The combo's background follows its value through colourRegion, called on each change and
 * after loading.
 */
#include "creditors/FrmProvince.h"
#include "core/controls/Captions.h"

#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace corvan::creditors {

TFormProvince::TFormProvince(QWidget* parent) : TFormPlaceTable(parent)
{
    setObjectName(QStringLiteral("FormProvince"));
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Province"), tr);
    EditGrid()->addWidget(group, 0, 0);
    auto* g = new QGridLayout(group);
    EdtProvincia = PlaceEdit(group, "EdtProvincia", 200);
    EdtProvincia->SetMultiLanguage(true);
    EdtProvincia->SetMandatory(true);
    EdtCodIstat = PlaceEdit(group, "EdtCodIstat", 3, QStringLiteral("[0-9]{0,3}"));
    EdtCodIstat->SetMandatory(true);
    // Lower case may be typed here; values() and the duplicate query both turn it to upper case.
    EdtSigla = PlaceEdit(group, "EdtSigla", 2, QStringLiteral("[A-Za-z]{0,2}"));
    EdtSigla->SetMandatory(true);
    CmbRegione = new controls::TCVDBLookupCombo(group);
    CmbRegione->setObjectName(QStringLiteral("CmbRegione"));
    // The regions may still be closed at this point, so Open sets the same table again once they
    // are loaded.
    CmbRegione->SetLookupTable(DM()->DSRegioni);
    // LookupValue therefore returns the region's ID, the value bound to IDRREGIONE and sent first
    // by values().
    CmbRegione->SetLookupField(QStringLiteral("ID"));
    CmbRegione->SetSelected({QStringLiteral("DESREGIONE\t30\tRegione"), QStringLiteral("INDAUTONOMA\t8\tAutonoma")});
    connect(CmbRegione, &controls::TCVDBLookupCombo::OnChange, this, [this] { colourRegion(); });
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Codice ISTAT"), tr), 0, 0);
    g->addWidget(EdtCodIstat, 0, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Sigla"), tr), 0, 2);
    g->addWidget(EdtSigla, 0, 3);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Provincia"), tr), 1, 0);
    g->addWidget(EdtProvincia, 1, 1, 1, 3);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Regione"), tr), 2, 0);
    g->addWidget(CmbRegione, 2, 1, 1, 3);

    SetEntity(kPlacesPackage, QStringLiteral("CPProvincia"));
    SetMainDataSet(DM()->CPProvince);
    AddField(EdtCodIstat, QStringLiteral("CODISTATPROV"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtSigla, QStringLiteral("DESSIGLAPROV"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtProvincia, QStringLiteral("DESPROVINCIA"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(CmbRegione, QStringLiteral("IDRREGIONE"), 0);
    // The edits follow the grid only in ModeRicerca, so that a move of the record does not replace
    // values being entered.
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        if (Mode() == table::ModeRicerca)
            LoadRecord();
    });
    DBGrid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #C6DBE7; background: #FFFFFF; "
                                         "selection-color: blue; selection-background-color: #FFFFCE; }"));
    // The alternate colour in the style sheet has no effect unless alternating rows are switched
    // on.
    DBGrid->setAlternatingRowColors(true);
    DBGrid->setSortingEnabled(false);
    // The combo starts empty without a change event, so its first colour is set by hand.
    colourRegion();
}

void TFormProvince::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowPlaceForm<TFormProvince>(caption, user, rights);
}

void TFormProvince::Open()
{
    // The regions are opened first because the combo needs their rows to show the region of the
    // province loaded below.
    OpenOwned(DM()->CPRegioni);
    OpenOwned(DM()->CPProvince);
    SetLabels(DM()->CPProvince, {{QStringLiteral("CODISTATPROV"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice ISTAT")},
                                 {QStringLiteral("DESSIGLAPROV"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sigla Provincia")},
                                 {QStringLiteral("DESPROVINCIA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. Provincia")},
                                 {QStringLiteral("DESREGIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Regione")}, {QStringLiteral("INDATTIVO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Attivo")}});
    DBGrid->SetColumns({QStringLiteral("CODISTATPROV"), QStringLiteral("DESSIGLAPROV"), QStringLiteral("DESPROVINCIA")});
    CmbRegione->SetLookupTable(DM()->DSRegioni); // reloads the rows now open
    DM()->CPProvince->first();
    LoadRecord();
    // Repeated after the load so that the colour does not depend on the combo reporting a change.
    colourRegion();
}

void TFormProvince::colourRegion()
{
    // Pale yellow while no region is chosen.
    CmbRegione->setStyleSheet(CmbRegione->LookupValue().isEmpty() ? QStringLiteral("QComboBox { background: #FFFFCF; }")
                                                                  : QString());
}

void TFormProvince::UpdateControls()
{
    TFormPlaceTable::UpdateControls();
    // The combo is null until the constructor creates it, and a call before that must not go
    // further.
    if (!CmbRegione)
        return;
    CmbRegione->setEnabled(Rights().read && Mode() != table::ModeRicerca);
    // Set after the base class's call, so these two buttons end up enabled whatever the mode or
    // the rights.
    BtnAnnulla->setEnabled(true);
    BtnConferma->setEnabled(true);
}

bool TFormProvince::OwnChecks()
{
    if (Mode() == table::ModeInserimento) {
        // A new province repeats neither the ISTAT code, nor the abbreviation, nor the name of another.
        struct Check { controls::TCVEdit* edit; const char* sql; };
        // Each entry pairs an edit with the query that looks for its value. The abbreviation is
        // compared in upper case, so "mi" meets a stored "MI"; the name ignores case on both
        // sides, so "Roma" meets "ROMA". The ISTAT code is compared as typed.
        const Check checks[] = {
            {EdtCodIstat, "SELECT 1 FROM CPPROVINCIA WHERE CODISTATPROV = ?"},
            {EdtSigla, "SELECT 1 FROM CPPROVINCIA WHERE DESSIGLAPROV = UPPER(?)"},
            {EdtProvincia, "SELECT 1 FROM CPPROVINCIA WHERE UPPER(DESPROVINCIA) = UPPER(?)"},
        };
        for (const Check& c : checks) {
            const QString v = c.edit->GetText().trimmed();
            // An empty value counts as valid here and costs no query. Valid is written on both
            // outcomes, so an edit refused earlier is cleared once its value passes.
            c.edit->Valid = v.isEmpty() || !PlaceRowExists(QString::fromLatin1(c.sql), {v});
            if (!c.edit->Valid) {
                table::ShowMandatoryMissing(Caption(), c.edit);
                // The first refusal ends the check, so the user gets one message at a time.
                return false;
            }
        }
    }
    // Outside the insert branch, so an update without a region is refused as well.
    if (CmbRegione->LookupValue().isEmpty()) {
        table::ShowMandatoryMissing(Caption(), CmbRegione);
        return false;
    }
    return true;
}

QStringList TFormProvince::values() const
{
    // Sent by position: region ID, name, ISTAT code, abbreviation. The order differs from the one
    // on screen, and a new value must go where the stored call expects it.
    return {CmbRegione->LookupValue(), EdtProvincia->GetText(), EdtCodIstat->GetText().trimmed(),
            EdtSigla->GetText().trimmed().toUpper()};
}

QStringList TFormProvince::InsArgs() const
{
    // Four values, the session code and a closing "?" make six arguments.
    QStringList args = values();
    args << GetSessionCode() << QStringLiteral("?");
    return args;
}

QStringList TFormProvince::UpdArgs() const
{
    // The key comes first, from LockedKey if it holds one and from KeyValues if not; the values
    // and the session code follow.
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    args << values() << GetSessionCode();
    return args;
}

} // namespace corvan::creditors
