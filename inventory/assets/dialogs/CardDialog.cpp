#include "inventory/assets/dialogs/CardDialog.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "inventory/assets/FrmDMInventario.h"
#include "movements/DMGestGenerale.h"
#include "movements/DialogHelpers.h"

#include <QDate>
#include <QEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory::dialogs {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TCardDialog::Driver g_driver;

struct KindRow {
    int kind;
    const char* column;
    const char* table;
};
// in the order of the owner arguments
const KindRow kKinds[] = { { KindBuilding, "IDFABBRICATO", "PIFABBRICATI" }, { KindLand, "IDTERRENO", "PITERRENI" },
    { KindPublicWork, "IDOPERAPUBBL", "PIOPEREPUBBL" }, { KindRoad, "IDRETEVIARIA", "PIRETEVIARIA" },
    { KindMovable, "IDBENEMOBILE", "PIBENIMOBILI" } };

const KindRow* RowOf(int kind)
{
    for (const KindRow& r : kKinds)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// The first value of a query with the asset key bound, null when it fails (a table not in this schema).
QVariant FirstValue(TCVOraSession* session, const QString& sql, const QString& key)
{
    if (!session)
        return {};
    QSqlQuery q(session->database());
    if (!q.prepare(sql))
        return {};
    q.addBindValue(key.trimmed().toLongLong());
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

} // namespace

QString OwnerColumn(int kind)
{
    const KindRow* r = RowOf(kind);
    return r ? L(r->column) : QString();
}

QString AssetTable(int kind)
{
    const KindRow* r = RowOf(kind);
    return r ? L(r->table) : QString();
}

QStringList OwnerArguments(int kind, const QString& key)
{
    QStringList out;
    for (const KindRow& r : kKinds)
        out << (r.kind == kind ? key.trimmed() : QString());
    return out;
}

QStringList InsuranceOwnerArguments(int kind, const QString& key)
{
    return { kind == KindBuilding ? key.trimmed() : QString(), kind == KindPublicWork ? key.trimmed() : QString(),
        kind == KindMovable ? key.trimmed() : QString() };
}

QString NextStartDate(TCVOraSession* session, const QString& table, int kind, const QString& key)
{
    const KindRow* r = RowOf(kind);
    if (!r || key.trimmed().isEmpty())
        return {};
    // the names come from the kinds' table above, never from input
    const QVariant latest = FirstValue(session, L("SELECT MAX(DTAFINE) FROM %1 WHERE %2 = ?").arg(table, L(r->column)), key);
    if (const QDate end = QDate::fromString(latest.toString().left(10), Qt::ISODate); end.isValid())
        return end.addDays(1).toString(L("dd/MM/yyyy"));
    const QVariant origin = FirstValue(session, L("SELECT DTAPROVEN FROM %1 WHERE %2 = ?").arg(L(r->table), L(r->column)), key);
    const QDate day = QDate::fromString(origin.toString().left(10), Qt::ISODate);
    return day.isValid() ? day.toString(L("dd/MM/yyyy")) : QString();
}

void FollowDateColour(controls::TCVDBDateTime* date) { date->SetMandatory(true); }

TCardDialog::Driver TCardDialog::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

TCardDialog::TCardDialog(const char* objectName, const QString& mode, const QString& key, int kind, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_key(key.trimmed()), m_kind(kind)
{
    setObjectName(L(objectName));
}

bool TCardDialog::Editing() const { return m_mode == QLatin1String("MODIFICA"); }

void TCardDialog::finishLayout(QVBoxLayout* body)
{
    movements::dialogs::AddButtonsAndStatus(this, body, BtnConferma, BtnAnnulla, StatusBar);
    TrCaption(BtnConferma, QT_TR_NOOP("Conferma"), tr);
    TrCaption(BtnAnnulla, QT_TR_NOOP("Annulla"), tr);
    StatusBar->Panel(2)->setText(m_mode);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
}

int TCardDialog::run()
{
    if (g_driver)
        return g_driver(*this) == mrOk ? mrOk : mrCancel;
    return exec() == mrOk ? mrOk : mrCancel;
}

bool TCardDialog::Conferma()
{
    if (!check() || !save())
        return false;
    if (releasesOnEveryClose() && !release())
        return false;
    // the update released the row itself: nothing is left to release on the way out
    m_closing = true;
    QDialog::done(mrOk);
    m_closing = false;
    return true;
}

bool TCardDialog::Annulla()
{
    const bool every = releasesOnEveryClose();
    const bool released = (!Editing() && !every) || release();
    if (!released && (annullaNeedsRelease() || every))
        return false;
    m_closing = true;
    QDialog::done(mrCancel);
    m_closing = false;
    return true;
}

// The close box and Escape: the row is released whatever the release answers, unless the dialog
// holds its own lock.
void TCardDialog::reject()
{
    if (!releaseBeforeClose())
        return;
    m_closing = true;
    QDialog::done(mrCancel);
    m_closing = false;
}

void TCardDialog::done(int result)
{
    if (!m_closing && result != mrOk && !releaseBeforeClose())
        return;
    QDialog::done(result);
}

bool TCardDialog::releaseBeforeClose()
{
    if (releasesOnEveryClose())
        return release();
    if (Editing())
        release();
    return true;
}

TCVStoredProc* TCardDialog::Proc()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

bool TCardDialog::call(const char* package, const char* function, QStringList& args)
{
    TCVStoredProc* proc = Proc();
    return proc && CallStoredFunction(proc, L(package), L(function), args);
}

bool TCardDialog::insertOrUpdate(const char* package, const char* entity, QStringList values, const QString& rowKey)
{
    const QByteArray fn = QByteArray("fn") + entity + (Editing() ? "Upd" : "Ins");
    if (Editing())
        values.prepend(rowKey);
    else
        values << L("?");
    return call(package, fn.constData(), values);
}

bool TCardDialog::releaseRow(const char* package, const char* entity, const QString& rowKey)
{
    QStringList args { rowKey, GetSessionCode() };
    return !rowKey.isEmpty() && call(package, (QByteArray("fn") + entity + "Rls").constData(), args);
}

void TCardDialog::say(const QString& text, int icon) { ShowMsgDlg(windowTitle(), text, icon, BtnOk); }

TDMInventario* TCardDialog::inv() const { return TDMInventario::instance(); }

void TCardDialog::retranslateUi() { RetranslateCaptions(this); }

void TCardDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::inventory::dialogs
