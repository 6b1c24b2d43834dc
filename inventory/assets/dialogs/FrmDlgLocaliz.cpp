/*
 * Edits one location, made of a street with its number and letter, a building with a room, or
 * both. The hidden street key drives the four street labels, and the chosen building decides which
 * rooms the room combo can offer. An edit first locks the row on the server and fills the fields
 * only if the lock is granted; an insert starts blank and learns its key from the stored call.
 * Closing gives back what is held, closes the lookup queries and refreshes the list of locations,
 * while m_location carries the key back to the caller.
 */
#include "inventory/assets/dialogs/FrmDlgLocaliz.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

namespace {

// Makes a named edit whose maximum length is the number of characters given.
controls::TCVEdit* TextEdit(QWidget* parent, const char* name, int size)
{
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->setMaxLength(size);
    return e;
}

} // namespace

TFormDlgLocaliz::TFormDlgLocaliz(const QString& mode, const QString& location, QWidget* parent)
    : TCardDialog("FormDlgLocaliz", mode, QString(), -1, parent), m_location(location.trimmed())
{
    setReleasing(Releasing::EveryClose);
    TrCaption(this, QT_TR_NOOP("Gestione localizzazioni"), tr, CaptionRole::WindowTitle);
    TDMInventario* dm = inv();
    // These queries must be open before the fields are filled: streetChanged() finds a street only
    // in an active query, and the edit reads its row from the locations.
    OpenIfClosed(dm->PIStrade);
    OpenIfClosed(dm->PIEdifici);
    OpenIfClosed(dm->PILocalizzazioni);

    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Dati Localizzazione"), tr);
    auto* form = new QFormLayout(group);
    // This hidden edit is the only holder of the street key. The look-up, the clear button and the
    // loading code all write here, and the labels follow from its change signal.
    EdtIdStrada = Named(new controls::TCVEdit(group), "EdtIdStrada");
    EdtIdStrada->hide();
    LkStrada = TrCaption(Named(new QPushButton(group), "LkStrada"), QT_TR_NOOP("Strada"), tr);
    LkStrada->setFlat(true);
    LkStrada->setStyleSheet(L("QPushButton { color: red; text-decoration: underline; }"));
    BtnDelStrada = Named(new QPushButton(L("X"), group), "BtnDelStrada");
    TrCaption(BtnDelStrada, QT_TR_NOOP("Elimina la selezione"), tr, CaptionRole::ToolTip);
    BtnDelStrada->setFixedWidth(24);
    auto* street = new QHBoxLayout;
    street->addWidget(LkStrada);
    street->addWidget(EdtIdStrada);
    street->addStretch();
    street->addWidget(BtnDelStrada);
    form->addRow(street);
    // Takes the member pointer by reference, so one call both creates the read-only label and
    // stores it in its field.
    const auto shown = [&](QLabel*& label, const char* name, const char* caption) {
        label = Named(new QLabel(group), name);
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(260);
        form->addRow(TrCaption(new QLabel(group), caption, tr), label);
    };
    shown(LblToponimo, "LblToponimo", QT_TR_NOOP("Toponimo"));
    shown(LblStrada, "LblStrada", QT_TR_NOOP("Descrizione"));
    shown(LblFrazione, "LblFrazione", QT_TR_NOOP("Frazione"));
    shown(LblCitta, "LblCitta", QT_TR_NOOP("Citta'"));
    EdtNCivico = TextEdit(group, "EdtNCivico", 10);
    EdtLettera = TextEdit(group, "EdtLettera", 5);
    EdtScala = TextEdit(group, "EdtScala", 10);
    EdtInterno = TextEdit(group, "EdtInterno", 10);
    auto* number = new QHBoxLayout;
    number->addWidget(EdtNCivico);
    number->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Lettera"), tr));
    number->addWidget(EdtLettera);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Num.Civico"), tr), number);
    auto* stair = new QHBoxLayout;
    stair->addWidget(EdtScala);
    stair->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Interno"), tr));
    stair->addWidget(EdtInterno);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Scala"), tr), stair);
    EdtPiano = TextEdit(group, "EdtPiano", 50);
    EdtPiano->SetMultiLanguage(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Piano"), tr), EdtPiano);
    CmBEdificio = Combo(group, "CmBEdificio", dm->DSEdifici, "IDEDIFICIO", { L("DESEDIFICIO\t40\tEdificio") });
    CmBEdificio->SetMultiLanguage(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Edificio"), tr), CmBEdificio);
    CmBLocale = Combo(group, "CmBLocale", dm->DSLocali, "NUMLOCALE", { L("DESLOCALE\t40\tLocale") });
    CmBLocale->SetMultiLanguage(true);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Locale"), tr), CmBLocale);
    top->addWidget(group);
    finishLayout(top);

    // The signals are connected before the row is loaded, so that setting the street key further
    // down also fills the street labels.
    connect(EdtIdStrada, &QLineEdit::textChanged, this, [this] { streetChanged(); });
    connect(LkStrada, &QPushButton::clicked, this, [this] { ScegliStrada(); });
    connect(BtnDelStrada, &QPushButton::clicked, this, [this] { EdtIdStrada->SetText(QString()); });
    connect(CmBEdificio, &controls::TCVDBLookupCombo::OnChange, this, [this] { buildingChanged(); });
    openRooms(QString());

    // An insert stops here: it has no row to load and takes no lock.
    if (!Editing())
        return;
    TCVOraQuery* places = dm->PILocalizzazioni;
    if (Field(places, "IDLOCALIZZAZ") != m_location)
        places->locate(L("IDLOCALIZZAZ"), m_location.toLongLong());
    // The row's TMSLOCK goes to the server as it was read, with the key and the session; the last
    // entry is a slot for an answer.
    QStringList lock { m_location, GetSessionCode(), Field(places, "TMSLOCK"), L("?") };
    m_locked = !m_location.isEmpty() && call("pkInventTabBase", "fnPILocalizzazRLkDph", lock);
    // a location held by another stays empty here and cannot be saved
    BtnConferma->setEnabled(m_locked);
    // The list is positioned again after the lock, because the fields below are read from its
    // current row.
    if (!m_locked || !places->locate(L("IDLOCALIZZAZ"), m_location.toLongLong()))
        return;
    EdtIdStrada->SetText(Field(places, "IDSTRADA"));
    EdtNCivico->SetText(Field(places, "NUMCIVICO"));
    EdtLettera->SetText(Field(places, "LETTERA"));
    EdtScala->SetText(Field(places, "SCALA"));
    EdtPiano->SetText(Field(places, "PIANO"));
    EdtInterno->SetText(Field(places, "INTERNO"));
    // The flag keeps buildingChanged() from reacting to a value set by code. The rooms are then
    // opened explicitly, and the room is set last, once the list for its building is loaded.
    m_syncing = true;
    CmBEdificio->SetLookupValue(Field(places, "IDEDIFICIO"));
    m_syncing = false;
    openRooms(Field(places, "IDEDIFICIO"));
    CmBLocale->SetLookupValue(Field(places, "NUMLOCALE"));
}

int TFormDlgLocaliz::ShowForm(const QString& context, const QString& mode, QString& location)
{
    Q_UNUSED(context)
    TFormDlgLocaliz dialog(mode, location);
    const int result = dialog.run();
    location = dialog.LocationKey();
    return result;
}

// An empty, non-numeric or unknown key, or a closed street query, blanks all four labels, so they
// do not keep the text of an earlier street.
void TFormDlgLocaliz::streetChanged()
{
    const QString key = EdtIdStrada->GetText().trimmed();
    TCVOraQuery* streets = inv()->PIStrade;
    const bool found = !key.isEmpty() && streets->active() && streets->locate(L("IDSTRADA"), key.toLongLong());
    LblToponimo->setText(found ? Shown(streets, "DESTOPONIMO") : QString());
    LblStrada->setText(found ? Shown(streets, "DESSTRADA") : QString());
    LblFrazione->setText(found ? Shown(streets, "DESFRAZIONE") : QString());
    LblCitta->setText(found ? Shown(streets, "DESCITTA") : QString());
}

void TFormDlgLocaliz::buildingChanged()
{
    if (m_syncing)
        return;
    // a room belongs to its building: another building starts without one
    CmBLocale->SetLookupValue(QString());
    openRooms(CmBEdificio->LookupValue());
}

// Reopens the room query for one building, closing it first so that the new parameter takes
// effect. A blank building converts to 0, which is the value the constructor uses for a new
// location.
void TFormDlgLocaliz::openRooms(const QString& building)
{
    TCVOraQuery* rooms = inv()->PILocali;
    rooms->close();
    rooms->paramByName(L("IDEDIFICIO")).setAsInteger(building.trimmed().toLongLong());
    rooms->open();
}

// The look-up returns IDSTRADA into the control named EdtIdStrada; the change of its text then
// updates the labels through streetChanged().
bool TFormDlgLocaliz::ScegliStrada()
{
    table::TPar p;
    p.AddParam(L("EdtIdStrada"), L("IDSTRADA"), QString(), L("OUT"));
    return table::ShowLookUp(this, p, inv()->DSStrade, windowTitle(), QString());
}

// Either key is enough on its own; a civic number or a floor without a street or a building is
// refused.
bool TFormDlgLocaliz::check()
{
    if (EdtIdStrada->GetText().trimmed().isEmpty() && CmBEdificio->LookupValue().isEmpty()) {
        say(tr("Dati obbligatori non inseriti o errati. Bisogna specificare almeno la Strada o l'Edificio."), IconWarning);
        return false;
    }
    return true;
}

bool TFormDlgLocaliz::save()
{
    // The call writes its answer into the list. The values hold ten entries, so the "?" is at
    // index 9, where an insert reads the new key; an update puts m_location in front, which moves
    // the same slot to index 10.
    QStringList values { EdtIdStrada->GetText().trimmed(), EdtNCivico->GetText(), EdtLettera->GetText(), EdtScala->GetText(), EdtPiano->GetText(),
        EdtInterno->GetText(), CmBEdificio->LookupValue(), CmBLocale->LookupValue(), GetSessionCode(), L("?") };
    if (!Editing()) {
        if (!call("pkInventTabBase", "fnPILocalizzazIns", values))
            return false;
        m_location = values.at(9).trimmed();
        return true;
    }
    QStringList args = QStringList { m_location } + values;
    if (!call("pkInventTabBase", "fnPILocalizzazUpd", args))
        return false;
    // With the flag down, release() makes no release call after a successful update.
    m_locked = false;
    // a location others share is not changed under them: the server answers the one to use now
    if (const QString fresh = args.at(10).trimmed(); !fresh.isEmpty() && fresh != QLatin1String("?"))
        m_location = fresh;
    return true;
}

// In an edit only a lock still held is released; in an insert, the key obtained by save() is. A
// failed call returns before the flag and the queries are touched, so closing can be tried again.
bool TFormDlgLocaliz::release()
{
    if (!m_location.isEmpty() && (m_locked || !Editing())) {
        QStringList args { m_location, GetSessionCode() };
        if (!call("pkInventTabBase", "fnPILocalizzazRls", args))
            return false;
    }
    m_locked = false;
    TDMInventario* dm = inv();
    for (TCVOraQuery* q : { dm->PILocali, dm->PIEdifici, dm->PIStrade })
        q->close();
    // The list is read again on every successful release, even without a save, and keeps the
    // user's position.
    table::RefreshKeepingPosition(dm->PILocalizzazioni);
    return true;
}

} // namespace corvan::inventory::dialogs
