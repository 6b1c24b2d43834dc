/*
 * Builds the nations form on top of TFormPlaceTable: the constructor lays out the edits and binds
 * them to columns of the CPNazioni query, Open reopens that query without a filter, and the
 * overrides supply the duplicate check and the argument lists for the stored calls. Data goes from
 * the current row into the edits through LoadRecord, and back through values(), which InsArgs and
 * UpdArgs complete with the session code and, for an update, the key. The query belongs to the
 * shared data module, so Open has to run before there are rows to show.
 */
#include "creditors/FrmNazioni.h"
#include "core/controls/Captions.h"

#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace corvan::creditors {

namespace {

// Nations that are no longer in use are drawn struck out.
class InactiveDelegate : public QStyledItemDelegate {
public:
    InactiveDelegate(TDataSet* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) { }
    // The base call comes first because it fills the option from the model; the strike-out is then
    // added to the font it left. The flag is read by row number, without moving the current
    // record, so grid rows must stay in the same order as the dataset rows. If the query has no
    // INDATTIVO column, nothing is struck out.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        TField* f = m_ds->findField(QStringLiteral("INDATTIVO"));
        if (f && m_ds->valueAt(index.row(), f->index()).toString() == QLatin1String("N"))
            option->font.setStrikeOut(true);
    }

private:
    // Not owned; the dataset has to live as long as the grid that paints with this delegate.
    TDataSet* m_ds;
};

} // namespace

TFormNazioni::TFormNazioni(QWidget* parent) : TFormPlaceTable(parent)
{
    setObjectName(QStringLiteral("FormNazioni"));
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP("Nazione"), tr);
    EditGrid()->addWidget(group, 0, 0);
    auto* g = new QGridLayout(group);
    // The pattern accepts zero to three digits, so a shorter code can be typed. The code stays
    // text, and one such as 008 keeps its zeros.
    EdtCodIstat = PlaceEdit(group, "EdtCodIstat", 3, QStringLiteral("[0-9]{0,3}"));
    EdtCodIstat->SetMandatory(true);
    EdtNazione = PlaceEdit(group, "EdtNazione", 200);
    EdtNazione->SetMultiLanguage(true);
    EdtNazione->SetMandatory(true);
    EdtBelfiore = PlaceEdit(group, "EdtBelfiore", 4);
    EdtSiglaStato = PlaceEdit(group, "EdtSiglaStato", 3);
    EdtCittadinanza = PlaceEdit(group, "EdtCittadinanza", 200);
    EdtCittadinanza->SetMultiLanguage(true);
    EdtCodStato = PlaceEdit(group, "EdtCodStato", 3);
    ChkExtraCom = TrCaption(new QCheckBox(group), QT_TR_NOOP("Extra Comunitaria"), tr);
    ChkExtraCom->setObjectName(QStringLiteral("ChkExtraCom"));
    auto* iban = TrCaption(new QGroupBox(group), QT_TR_NOOP("Codifica IBAN"), tr);
    auto* ib = new QGridLayout(iban);
    EdtCodPaese = PlaceEdit(iban, "EdtCodPaese", 2, QStringLiteral("[A-Za-z]{0,2}"));
    EdtLungBBAN = PlaceEdit(iban, "EdtLungBBAN", 2, QStringLiteral("[0-9]{0,2}"));
    ib->addWidget(TrCaption(new QLabel(iban), QT_TR_NOOP("Codice Paese"), tr), 0, 0);
    ib->addWidget(EdtCodPaese, 0, 1);
    ib->addWidget(TrCaption(new QLabel(iban), QT_TR_NOOP("Lunghezza BBAN"), tr), 1, 0);
    ib->addWidget(EdtLungBBAN, 1, 1);
    int row = 0;
    // Puts a label at the given column and its widget one column to the right, so column 2 fills
    // cells 2 and 3. The row is captured by reference, which is why each ++row moves the calls
    // after it.
    auto line = [&](const QString& caption, QWidget* w, int col = 0) {
        g->addWidget(new QLabel(caption, group), row, col);
        g->addWidget(w, row, col + 1);
    };
    line(tr("Codice ISTAT"), EdtCodIstat);
    line(tr("Codice Belfiore"), EdtBelfiore, 2);
    ++row;
    line(tr("Nazione"), EdtNazione);
    line(tr("Sigla Stato"), EdtSiglaStato, 2);
    ++row;
    line(tr("Cittadinanza"), EdtCittadinanza);
    line(tr("Codice Stato"), EdtCodStato, 2);
    ++row;
    g->addWidget(ChkExtraCom, row, 1);
    g->addWidget(iban, row, 2, 1, 2);

    SetEntity(kPlacesPackage, QStringLiteral("CPNazione"));
    SetMainDataSet(DM()->CPNazioni);
    // Loaded from the row; the search offers the codes, the name and the IBAN figures.
    using table::FieldSearch;
    // Six of the nine bindings carry FieldSearch and the OUT direction; the state abbreviation,
    // the citizenship and the extra-EU box are bound with no flag.
    AddField(EdtCodIstat, QStringLiteral("CODISTATNAZ"), FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtBelfiore, QStringLiteral("CODBELFIORE"), FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtNazione, QStringLiteral("DESNAZIONE"), FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtSiglaStato, QStringLiteral("DESSIGLASTATO"), 0);
    AddField(EdtCittadinanza, QStringLiteral("DESCITTADIN"), 0);
    AddField(ChkExtraCom, QStringLiteral("CODCEEEXTRA"), 0);
    AddField(EdtCodPaese, QStringLiteral("CODPAESE"), FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtCodStato, QStringLiteral("CODSTATO"), FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtLungBBAN, QStringLiteral("LUNGBBAN"), FieldSearch).direction = QStringLiteral("OUT");
    SetEditsOnlyWhileEditing(false);
    // A view does not take ownership of its delegate, so the grid is also given as its parent and
    // deletes it.
    DBGrid->setItemDelegate(new InactiveDelegate(DM()->CPNazioni, DBGrid));
    // Moving through the grid refreshes the edits only in ModeRicerca; in another mode a reload
    // would overwrite what the user is typing.
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        if (Mode() == table::ModeRicerca)
            LoadRecord();
    });
}

void TFormNazioni::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowPlaceForm<TFormNazioni>(caption, user, rights);
}

void TFormNazioni::Open()
{
    TCVOraQuery* n = DM()->CPNazioni;
    // The query is shared, so it is closed and its filter emptied before opening; a condition left
    // by an earlier use would otherwise hide nations.
    n->close();
    n->setFilterSql(QString());
    OpenOwned(n);
    // Eleven columns get a title but the grid shows eight. INDATTIVO is not among the eight, yet
    // InactiveDelegate still finds it because it reads the dataset and not the grid.
    SetLabels(n, {{QStringLiteral("CODISTATNAZ"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "ISTAT")}, {QStringLiteral("CODBELFIORE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Belfiore")},
                  {QStringLiteral("DESSIGLASTATO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sigla")}, {QStringLiteral("DESNAZIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nazione")},
                  {QStringLiteral("CODSTATO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Stato")}, {QStringLiteral("DESCITTADIN"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cittadinanza")},
                  {QStringLiteral("CODPAESE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Paese")}, {QStringLiteral("LUNGBBAN"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "BBAN")},
                  {QStringLiteral("CODCEEEXTRA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CEE / Extra CEE")}, {QStringLiteral("INDESTERO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Estero")},
                  {QStringLiteral("INDATTIVO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Attivo")}});
    DBGrid->SetColumns({QStringLiteral("CODISTATNAZ"), QStringLiteral("CODBELFIORE"), QStringLiteral("DESSIGLASTATO"),
                        QStringLiteral("DESNAZIONE"), QStringLiteral("CODSTATO"), QStringLiteral("DESCITTADIN"),
                        QStringLiteral("CODPAESE"), QStringLiteral("LUNGBBAN")});
    n->first();
    // Called directly because the scrolled handler loads nothing outside ModeRicerca.
    LoadRecord();
}

void TFormNazioni::UpdateControls()
{
    TFormPlaceTable::UpdateControls();
    // The pointer is null until the constructor creates the box; a call before that ends with the
    // base class's part.
    if (!ChkExtraCom)
        return;
    ChkExtraCom->setEnabled(Rights().read && Mode() != table::ModeRicerca);
}

bool TFormNazioni::OwnChecks()
{
    // Only an insert is checked, since on an update the row's own code would be found and refused.
    // An empty code skips the query.
    if (Mode() == table::ModeInserimento) {
        const QString istat = EdtCodIstat->GetText().trimmed();
        if (!istat.isEmpty() && PlaceRowExists(QStringLiteral("SELECT 1 FROM CPNAZIONE WHERE CODISTATNAZ = ?"), {istat})) {
            ShowMsgDlg(Caption(), tr("esiste già il codice istat"), IconWarning, BtnOk);
            return false;
        }
    }
    return true;
}

QStringList TFormNazioni::values() const
{
    // The order is that of the stored call's parameters, not of the screen, and the three empty
    // strings hold the 7th, 8th and 10th places. Removing one would shift the values after it. The
    // box becomes S or N, and the IBAN country code is sent in upper case, so "it" goes as "IT".
    return {EdtCodIstat->GetText(),
            EdtNazione->GetText(),
            EdtBelfiore->GetText(),
            EdtSiglaStato->GetText(),
            ChkExtraCom->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
            EdtCittadinanza->GetText(),
            QString(),
            QString(),
            EdtCodPaese->GetText().trimmed().toUpper(),
            QString(),
            EdtCodStato->GetText().trimmed(),
            EdtLungBBAN->GetText().trimmed()};
}

QStringList TFormNazioni::InsArgs() const
{
    // Twelve values, the session code and a closing "?" make fourteen arguments.
    QStringList args = values();
    args << GetSessionCode() << QStringLiteral("?");
    return args;
}

QStringList TFormNazioni::UpdArgs() const
{
    // The key goes before the values. LockedKey is preferred when it holds one, and KeyValues is
    // used otherwise; there is no closing "?" here.
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    args << values() << GetSessionCode();
    return args;
}

} // namespace corvan::creditors
